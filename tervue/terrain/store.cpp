// The elevation store of a terrain file: building, index loading and the
// single-node operations.
#include "tervue/terrain/store.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/errhdl.hpp"
#include "platform/units.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/input/codata.hpp"

namespace tervue {

namespace {

// "IDR" or "IDX" and the unit in five digits (at most 99999), as
// "IDR00102".
std::string store_hint(std::string_view kind, int unit)
{
    // The precision of 3 stops the copy after three characters, so kind needs no closing null,
    // only three characters to read. Unit 102 gives "IDR00102", and a unit of 123456 is cut to
    // 99999 to keep the width.
    char b[24];
    std::snprintf(b, sizeof b, "%.3s%05d", kind.data(), std::min(unit, 99999));
    return b;
}

void store_error(State& s, std::string_view routine, std::string_view code, std::string_view kind, int unit)
{
    common::errhdl(s, s.rs.PATH.view(), routine, "E", code, store_hint(kind, unit));
    s.msg.RUNERR = true;
}

platform::OpenSpec elevation_file(const State& s, int i, platform::FileStatus status)
{
    platform::OpenSpec o;
    o.file = std::string(s.dem.DIRFIL(i).trimmed());
    o.status = status;
    // Reading an existing store asks for read access only; the builder's open, with status
    // unknown, asks for both.
    o.action = status == platform::FileStatus::old_file ? platform::Action::read : platform::Action::readwrite;
    o.form = platform::Form::unformatted;
    o.access = platform::Access::direct;
    o.recl = STORE_RECL;
    return o;
}

}  // namespace

bool open_store(State& s, int i, std::string_view routine)
{
    const Terrain& d = s.dem;
    // Cleared before anything is opened or written, so that a later open_index cannot take
    // overwritten arrays for the index of a file and skip its read.
    s.prf.LOADED = 0;  // the profile arrays are the builder's from here
    if (static_cast<std::size_t>(i) <= s.prf.BLOCKS.size()) s.prf.BLOCKS[static_cast<std::size_t>(i - 1)] = {};
    // The run's folder of the stores is made for the first store opened.
    const bool folder = s.fil.SCRATCH_DIR.blank() || make_scratch(s);
    // The test hook counts opens only while FAIL_STORE_OPEN is positive: with 3, the third store
    // opened fails as if the system had refused it, and the ones before and after are untouched.
    const bool hooked = s.fil.FAIL_STORE_OPEN > 0 && ++s.fil.STORE_OPENS == s.fil.FAIL_STORE_OPEN;
    if (!folder || hooked ||
        !platform::ok(s.io.units.open(d.IDRUNT(i), elevation_file(s, i, platform::FileStatus::unknown)))) {
        store_error(s, routine, "500", "IDR", d.IDRUNT(i));
        return false;
    }
    platform::OpenSpec o;
    o.file = std::string(d.IDXFIL(i).trimmed());
    o.status = platform::FileStatus::replace;
    o.action = platform::Action::write;
    if (!platform::ok(s.io.units.open(d.IDXUNT(i), o))) {
        // A store is open with both files or not at all, so the elevation file opened above is
        // given up when the index cannot be opened.
        platform::ignore(s.io.units.close(d.IDRUNT(i)), "the failure is reported below");
        store_error(s, routine, "500", "IDX", d.IDXUNT(i));
        return false;
    }
    return true;
}

void warn_no_elevation(State& s, int i, std::string_view routine, long long count)
{
    if (count <= 0) return;
    // The two limits keep the detail within 12 characters: four digits, the slash and seven
    // digits.
    const std::string detail =
        std::to_string(std::min(i, 9999)) + "/" + std::to_string(std::min(count, 9999999LL));
    common::errhdl(s, s.rs.PATH.view(), routine, "W", "390", detail);
}

bool writez(State& s, int i, std::int64_t r, double e)
{
    std::array<std::uint8_t, STORE_RECL> b;
    // The eight bytes are stored in the processor's own order and readz and read_nodes copy them
    // back the same way, so no conversion is needed on either side.
    std::memcpy(b.data(), &e, STORE_RECL);
    const bool hooked = s.fil.FAIL_STORE_WRITE > 0 && ++s.fil.STORE_WRITES == s.fil.FAIL_STORE_WRITE;
    if (!hooked && platform::ok(s.io.units.write_direct(s.dem.IDRUNT(i), r, b))) return true;
    store_error(s, "WRITEZ", "520", "IDR", s.dem.IDRUNT(i));
    return false;
}

bool write_index(State& s, int i, double x, double y, int nodes, int zone, double maxel)
{
    const int u = s.dem.IDXUNT(i);
    // The items stand in the order in which open_index reads them back. The line carries no
    // profile number: line k becomes profile k of the arrays, so profiles must be written in their
    // stored order.
    if (platform::ok(s.io.write(u, IDXFRM, {x, y, nodes, zone, maxel}))) return true;
    store_error(s, "WRITEZ", "520", "IDX", u);
    return false;
}

bool close_store(State& s, int i)
{
    bool ok = true;
    for (const auto& [unit, kind] : {std::pair{s.dem.IDRUNT(i), "IDR"}, std::pair{s.dem.IDXUNT(i), "IDX"}}) {
        // After a first failed flush the other file is not flushed, only closed, so one E520 is
        // reported for the store and both units are released in any case.
        if (ok && !platform::ok(s.io.units.flush(unit))) {
            store_error(s, "WRITEZ", "520", kind, unit);
            ok = false;
        }
        platform::ignore(s.io.units.close(unit), "flushed and checked above");
    }
    return ok;
}

namespace {

// Both files of the store of file i open for reading: those still open
// from an earlier load are kept as they are.
bool open_for_reading(State& s, int i)
{
    const Terrain& d = s.dem;
    platform::Units& u = s.io.units;
    // Each file is tested by itself, so a second try after a partial failure opens just what is
    // still closed. A failure may leave one file open; open_index closes it.
    if (!u.is_open(d.IDXUNT(i))) {
        platform::OpenSpec o;
        o.file = std::string(d.IDXFIL(i).trimmed());
        o.status = platform::FileStatus::old_file;
        o.action = platform::Action::read;
        if (!platform::ok(u.open(d.IDXUNT(i), o))) return false;
    }
    return u.is_open(d.IDRUNT(i)) ||
           platform::ok(u.open(d.IDRUNT(i), elevation_file(s, i, platform::FileStatus::old_file)));
}

}  // namespace

IndexLoad open_index(State& s, int i)
{
    const Terrain& d = s.dem;
    Profiles& p = s.prf;
    // The stores stay open for the run. Should the system refuse one more
    // open file, the other stores are closed (to be opened again when
    // needed) and the open is tried once more.
    bool opened = open_for_reading(s, i);
    if (!opened) {
        // Store i is passed over, since one of its files may have been opened by the first try.
        // The loop keeps within both the number of terrain files and the length of the unit list.
        for (int k = 1; k <= d.NUMDEM && k <= static_cast<int>(d.IDXUNT.size()); ++k)
            if (k != i) close_index(s, k);
        opened = open_for_reading(s, i);
    }
    if (!opened) {
        close_index(s, i);
        return IndexLoad::not_opened;
    }
    // close_index leaves LOADED alone, so a store that was closed to make room and is opened again
    // here still finds its index in the arrays and needs no second read.
    if (p.LOADED == i) return IndexLoad::loaded;
    // From here the arrays are a mixture until the last line is read. With LOADED at 0, a failure
    // on the way cannot pass for a loaded index.
    p.LOADED = 0;
    // The index is read from its first line, wherever an earlier load left
    // the file.
    if (!platform::ok(s.io.units.rewind(d.IDXUNT(i)))) {
        close_index(s, i);
        return IndexLoad::not_opened;
    }
    const int n = p.NUMPRF(i);
    // The size is tested before the first line is read, as the arrays are filled by position. With
    // n of 0 the loop does nothing and the empty store counts as loaded; load_store refuses it.
    bool ok = n <= static_cast<int>(p.XBASE.size());
    for (int k = 1; ok && k <= n; ++k)
        ok = platform::ok(s.io.read(d.IDXUNT(i), IDXFRM, {p.XBASE(k), p.YBASE(k), p.NODES(k), p.IZONP(k), p.MAXEL(k)}));
    if (!ok) {
        close_index(s, i);
        return IndexLoad::not_read;
    }
    p.LOADED = i;
    return IndexLoad::loaded;
}

bool load_store(State& s, int i, std::string_view routine)
{
    const Terrain& d = s.dem;
    const IndexLoad load = open_index(s, i);
    if (load == IndexLoad::not_opened) {
        char b[16];
        std::snprintf(b, sizeof b, "DIR:%4d", std::min(d.IDXUNT(i), 9999));
        common::errhdl(s, s.rs.PATH.view(), routine, "E", "500", b);
        s.msg.RUNERR = true;
        return false;
    }
    // An empty store comes back from open_index as loaded and with its files open, so it is tested
    // for here and closed here. After not_read the files are closed already.
    if (s.prf.NUMPRF(i) < 1) {
        close_index(s, i);
        const std::string text = "Direct Access File Empty, IDEM = " + free_int(i);
        free_line(s, s.fil.IOUNIT, text);
        free_line(s, platform::screen_unit, text);
        store_error(s, routine, "510", "IDR", d.IDRUNT(i));
        return false;
    }
    if (load == IndexLoad::not_read) {
        store_error(s, routine, "510", "IDX", d.IDXUNT(i));
        return false;
    }
    return true;
}

void close_index(State& s, int i)
{
    platform::ignore(s.io.units.close(s.dem.IDXUNT(i)), "an input: nothing to lose at its close");
    platform::ignore(s.io.units.close(s.dem.IDRUNT(i)), "an input: nothing to lose at its close");
}

double readz(State& s, int i, std::int64_t r)
{
    std::vector<std::uint8_t> b;
    if (!platform::ok(s.io.units.read_direct(s.dem.IDRUNT(i), r, b)) || b.size() < STORE_RECL) return MISSING_ELEV;
    double e = 0;
    std::memcpy(&e, b.data(), STORE_RECL);
    return e;
}

void read_nodes(State& s, int i, std::int64_t r, int n, std::vector<double>& z, std::vector<std::uint8_t>& buf)
{
    // Every node starts as missing and is overwritten only by a whole record that was read. If 20
    // bytes arrive for n of 4, two nodes are filled and the last two stay missing; n of 0 or less
    // leaves z empty.
    z.assign(static_cast<std::size_t>(std::max(n, 0)), MISSING_ELEV);
    if (n <= 0 || !platform::ok(s.io.units.read_direct_records(s.dem.IDRUNT(i), r, static_cast<std::size_t>(n), buf)))
        return;
    const std::size_t have = std::min(z.size(), buf.size() / STORE_RECL);
    for (std::size_t k = 0; k < have; ++k) std::memcpy(&z[k], buf.data() + k * STORE_RECL, STORE_RECL);
}

void recnum(State& s)
{
    Profiles& p = s.prf;
    // The records ahead of profile jp are the nodes of all profiles before it, so NODES must hold
    // the index of the file in use. The sum is kept in 64 bits.
    auto before = [&](int jp) {
        long long n = 0;
        for (int k = 1; k < jp; ++k) n += p.NODES(k);
        return n;
    };
    const long long west = before(p.NX[0]), east = before(p.NX[1]);
    // With 10 and 12 nodes in the first two profiles, NX[0] of 3 and NY1[0] of 5, the corner is
    // record 22 + 5 = 27. The corners run around the cell: lower and upper node pairs share the
    // sums, 0 and 3 on the first profile, 1 and 2 on the second.
    p.JREC[0] += static_cast<int>(west + p.NY1[0]);
    p.JREC[1] += static_cast<int>(east + p.NY1[1]);
    p.JREC[2] += static_cast<int>(east + p.NY2[1]);
    p.JREC[3] += static_cast<int>(west + p.NY2[0]);
}

void getnod(State& s, int jp, int jn)
{
    Profiles& p = s.prf;
    p.XNODE = p.XBASE(jp);
    // Only node 1 sets y afresh; another jn is not looked at and moves y one step from the last
    // call. With YBASE 100 and DYM 30, nodes 1, 2 and 3 give 100, 130 and 160.
    if (jn == 1)
        p.YNODE = p.YBASE(jp);
    else
        p.YNODE += s.dem.DYM(s.dem.IDEM);
}

}  // namespace tervue
