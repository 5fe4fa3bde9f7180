// The DEM store builder (initer_dem): every DEM file's profiles (Record B,
// read by getpro) converted to metres and written, within the user domain,
// into the file's elevation store, with the store summary of each file in
// the domain-detail file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/format.hpp"
#include "platform/units.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/terrain/demfile.hpp"
#include "tervue/terrain/domain.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue {

namespace {

constexpr int FIRST_BLOCK = 146;  // values in the block of a profile's header
constexpr int NEXT_BLOCK = 170;   // values in every further block
constexpr std::size_t HEADER = 144;
constexpr double FEET = 0.3048;

// An I6 field: blanks ignored, all blank zero; false for anything else.
bool parse_i6(std::string_view f, int& v)
{
    std::string t;
    for (char c : f)
        if (c != ' ') t.push_back(c);
    if (t.empty()) {
        v = 0;
        return true;
    }
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Values from..to (1-based, inclusive) of ZDEM from one block whose values
// start at column start. A block that ends before its last value (a file
// cut inside a record or a line) is a read failure: the missing values are
// not there to be read as zero.
bool block_values(State& s, const std::string& block, std::size_t start, int from, int to)
{
    if (to < from) return true;
    if (block.size() < start + static_cast<std::size_t>(to - from + 1) * 6) return false;
    for (int k = from; k <= to; ++k) {
        const std::size_t col = start + static_cast<std::size_t>(k - from) * 6;
        if (!parse_i6(std::string_view(block).substr(col, 6), s.prf.ZDEM(k))) return false;
    }
    return true;
}

// The next block of a profile: record r of a type-1 file, else the next
// line.
bool next_block(State& s, int i, std::int64_t r, std::string& block)
{
    const int unit = s.dem.IDMUNT(i);
    if (s.dem.FT(i) == 1) {
        std::vector<std::uint8_t> b;
        if (!platform::ok(s.io.units.read_direct(unit, r, b))) return false;
        block.assign(b.begin(), b.end());
        return true;
    }
    if (!platform::ok(s.io.units.read_line(unit, block, DEM_RECL))) return false;
    block = block.substr(0, block.find('\r'));
    return true;
}

bool read_profile(State& s, int i, int p, std::int64_t& rec, std::uintmax_t file_bytes)
{
    Profiles& f = s.prf;
    std::string block;
    if (s.dem.FT(i) == 1) ++rec;
    if (!next_block(s, i, rec, block) || block.size() < HEADER) return false;
    int row = 0, col = 0, ncol = 0;
    if (!platform::ok(platform::read_internal(s.io.formats, block, "(4I6,5D24.15)",
                                              {row, col, f.NODES(p), ncol, f.XBASE(p), f.YBASE(p), f.LOCEL(p),
                                               f.MINEL(p), f.MAXEL(p)})))
        return false;
    const int n = std::max(f.NODES(p), 0);
    // A count that the file cannot hold is a damaged profile.
    if (static_cast<std::uintmax_t>(n) * 6 > file_bytes) return false;
    common::release_array(s.sz, f.ZDEM);
    if (!common::allocate_array(s.sz, f.ZDEM, {n})) return false;
    int j2 = std::min(n, FIRST_BLOCK);
    if (!block_values(s, block, HEADER, 1, j2)) return false;
    while (j2 < n) {
        if (s.dem.FT(i) == 1) ++rec;
        if (!next_block(s, i, rec, block)) return false;
        const int to = std::min(j2 + NEXT_BLOCK, n);
        if (!block_values(s, block, 0, j2 + 1, to)) return false;
        j2 = to;
    }
    return true;
}

}  // namespace

// The next profile of file i into position p: false, after E510 and
// RUNERR, when it cannot be read.
bool getpro(State& s, int i, int p, std::int64_t& rec, std::uintmax_t file_bytes)
{
    s.prf.NODES(p) = 0;
    if (read_profile(s, i, p, rec, file_bytes)) return true;
    s.msg.RUNERR = true;
    common::errhdl(s, s.rs.PATH.view(), "GETPRO", "E", "510", dem_hint(i));
    return false;
}

}  // namespace tervue

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "INITER_DEM";

// The elevations a file's Record A admits, in the file's own units: its
// minimum and maximum widened by one elevation step; any, when the header
// gives the minimum equal to the maximum (no range).
struct HeaderRange {
    bool given = false;
    double lo = 0, hi = 0;
    HeaderRange(const Terrain& d, int i)
        : given(d.ELEVMN(i) != d.ELEVMX(i)), lo(d.ELEVMN(i) - std::abs(d.DCI(i))),
          hi(d.ELEVMX(i) + std::abs(d.DCI(i)))
    {
    }
    bool admits(double e) const { return !given || (e >= lo && e <= hi); }
};

// Node value v of profile p in metres for the store: a void as it is; a
// value outside the header's range (compared in the file's units), or
// beyond the ground any terrain has, is no elevation: missing, counted in
// none. A value that the header admits but no store can take is returned
// as it is (it fails the file).
double node_elevation(const State& s, int i, int p, int v, const HeaderRange& range, long long& none)
{
    if (v <= -9000) return v;
    const double native = s.prf.LOCEL(p) + v * s.dem.DCI(i);  // in the file's units
    const double e = s.dem.ELUNIT(i) == 1 ? native * FEET : native;
    if (range.admits(native) && (ground_elevation(e) || !storable_elevation(e))) return e;
    ++none;
    return MISSING_ELEV;
}

// Whether Record A of file i and the profiles read agree: the profiles'
// span from their count and spacing, each profile's position and the span
// of its nodes from their count and spacing lie within the corners, give
// or take one spacing. A spacing that the file's nodes do not have puts
// every node of a profile but its first in the wrong place.
class Layout {
public:
    Layout(const Terrain& d, int i) : dx_(d.DXM(i)), dy_(d.DYM(i))
    {
        x0_ = x1_ = d.DMCNR(i, 1, 1);
        y0_ = y1_ = d.DMCNR(i, 2, 1);
        for (int k = 2; k <= 4; ++k) {
            x0_ = std::min(x0_, d.DMCNR(i, 1, k));
            x1_ = std::max(x1_, d.DMCNR(i, 1, k));
            y0_ = std::min(y0_, d.DMCNR(i, 2, k));
            y1_ = std::max(y1_, d.DMCNR(i, 2, k));
        }
        agree_ = (d.NPROF(i) - 1) * dx_ <= x1_ - x0_ + slack(dx_);
    }
    // Profile p of the profile arrays, as read.
    void profile(const Profiles& f, int p)
    {
        if (!agree_ || f.NODES(p) < 1) return;
        const double x = f.XBASE(p), y = f.YBASE(p), top = y + (f.NODES(p) - 1) * dy_;
        agree_ = x >= x0_ - slack(dx_) && x <= x1_ + slack(dx_) && y >= y0_ - slack(dy_) && top <= y1_ + slack(dy_);
    }
    bool agrees() const { return agree_; }

private:
    // One spacing, and the rounding of the coordinates.
    static double slack(double spacing) { return spacing * (1 + 1e-9); }
    double dx_, dy_, x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    bool agree_ = true;
};

// The store summary of file i in the domain-detail file.
void summary(State& s, int i, const std::vector<int>& kept, const std::vector<std::array<double, 2>>& base)
{
    const int u = s.fil.DOMK;
    const int nprof = static_cast<int>(kept.size()) - 1;
    if (i == 1) {
        common::putline(s.io, u, "From INITER_DEM:");
        common::putline(s.io, u, "");
        common::putline(s.io, u, "Information on Direct Access Files Within User-specified Domain:");
        common::putline(s.io, u, "");
        s.io.put(u, "('No. of DEM Files = ',I6)", {s.dem.NUMDEM});
        common::putline(s.io, u, "");
    }
    s.io.put(u, "('Direct Access File for DEM File No. ',I6,' Contains ',I7,' Profiles.')",
             {i, s.prf.NUMPRF(i)});
    if (s.prf.NUMPRF(i) == 0) {
        common::putline(s.io, u, "");
        return;
    }
    auto line = [&](std::string_view which, int p) {
        s.io.put(u, "(' XBASE, YBASE and NODES for ',A,' Profile: ',2F16.4,I7)",
                 {which, base[static_cast<std::size_t>(p)][0], base[static_cast<std::size_t>(p)][1],
                  kept[static_cast<std::size_t>(p)]});
    };
    int first = 0;
    for (int p = 1; p <= nprof; ++p) {
        const int k = kept[static_cast<std::size_t>(p)];
        if (first == 0 && k > 0) {
            first = p;
            common::putline(s.io, u, "");
            line("First", p);
            if (p == nprof) return;
        } else if (first != 0 && k == 0) {
            line("Last ", p - 1);
            common::putline(s.io, u, "");
            return;
        }
    }
    line("Last ", nprof);
}

// The store of file i: false when a profile could not be read (the run
// stops building).
bool build(State& s, int i)
{
    Terrain& d = s.dem;
    Profiles& f = s.prf;
    f.NUMPRF(i) = 0;
    const std::string file(d.DEMFIL(i).trimmed());
    auto fail = [&](std::string_view code) {
        s.msg.RUNERR = true;
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", code, dem_hint(i));
        for (int unit : {d.IDXUNT(i), d.IDRUNT(i), d.IDMUNT(i)})
            platform::ignore(s.io.units.close(unit), "the failure is reported above");
        return true;
    };
    if (!open_dem(s, i)) return fail("500");
    // Record A again: a file that no longer reads as it did is not stored.
    // The setup's datum and metre values hold for the run.
    std::string rec;
    const bool read = d.FT(i) == 1 ? next_block(s, i, 1, rec) : next_block(s, i, 0, rec);
    const int nadd = d.NADD(i);
    const double elevmn = d.ELEVMN(i), elevmx = d.ELEVMX(i);
    if (!read || !read_header(s, i, rec)) return fail("510");
    const HeaderRange range(d, i);  // Record A's own values, in the file's units
    Layout layout(d, i);
    d.NADD(i) = nadd;
    d.ELEVMN(i) = elevmn;
    d.ELEVMX(i) = elevmx;
    if (d.IZO(i) != 0) s.cnr.IZOND(i) = d.IZO(i);
    if (!open_store(s, i, MODNAM)) {
        platform::ignore(s.io.units.close(d.IDMUNT(i)), "an input: nothing to lose at its close");
        return true;
    }
    if (d.NADD(i) == 0 && d.IPLAN(i) == 0) d.NADD(i) = 2;
    if (d.NADD(i) == 0 && d.IPLAN(i) == 1) d.NADD(i) = 1;
    const Limits lim = domain_limits(s, i);
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    const int nprof = std::min(d.NPROF(i), static_cast<int>(f.XBASE.size()));
    std::vector<int> kept(static_cast<std::size_t>(std::max(nprof, 0)) + 1, 0);
    std::vector<std::array<double, 2>> base(kept.size());
    std::int64_t record = 1, stored = 0;
    double last_x = 0;  // x of the profile stored last
    bool ok = true;
    bool warned = false;  // W391, once for the file
    auto check_layout = [&] {
        if (warned || layout.agrees()) return;
        warned = true;
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "391", detail_i8(i));
    };
    check_layout();
    long long none = 0;  // values read that are no elevation
    std::vector<double> z;
    for (int p = 1; p <= nprof; ++p) {
        if (!getpro(s, i, p, record, ec ? 0 : bytes)) return false;
        base[static_cast<std::size_t>(p)] = {f.XBASE(p), f.YBASE(p)};
        layout.profile(f, p);
        check_layout();
        z.resize(static_cast<std::size_t>(std::max(f.NODES(p), 0)));
        for (int n = 1; n <= f.NODES(p); ++n)
            z[static_cast<std::size_t>(n - 1)] = node_elevation(s, i, p, f.ZDEM(n), range, none);
        f.MAXEL(p) *= d.ELUNIT(i) == 1 ? FEET : 1.0;
        if (s.dom.GOTDOMFLG) {
            const Verdict v = profile_test(s, i, f.XBASE(p), f.YBASE(p), lim);
            if (v == Verdict::skip) continue;
            if (v == Verdict::end) break;
        }
        int count = 0, first = 0;
        double x0 = 0, y0 = 0;
        for (int n = 1; n <= f.NODES(p); ++n) {
            getnod(s, p, n);
            if (s.dom.GOTDOMFLG) {
                const Verdict v = node_test(s, i, f.XBASE(p), f.YNODE);
                if (v == Verdict::end) break;
                if (v == Verdict::skip) continue;
            }
            if (++count == 1) {
                ++f.NUMPRF(i);
                first = n;
                x0 = f.XNODE;
                y0 = f.YNODE;
            }
        }
        kept[static_cast<std::size_t>(p)] = count;
        if (count == 0 || !ok) continue;
        // A profile whose maximum or a kept node is no storable elevation
        // (a damaged scale, datum or value), or that does not lie east of
        // the profile stored before it (the search for a point's profiles
        // walks them west to east), fails the file like one that cannot be
        // read.
        bool storable = storable_elevation(f.MAXEL(p)) && (f.NUMPRF(i) == 1 || x0 > last_x);
        last_x = x0;
        for (int k = 0; storable && k < count; ++k) {
            const double e = z[static_cast<std::size_t>(first - 1 + k)];
            storable = e <= -9000 || storable_elevation(e);
        }
        if (!storable) return fail("510");
        ok = write_index(s, i, x0, y0, count, d.IZO(i), f.MAXEL(p));
        for (int k = 0; ok && k < count; ++k) ok = writez(s, i, ++stored, z[static_cast<std::size_t>(first - 1 + k)]);
    }
    warn_no_elevation(s, i, MODNAM, none);
    if (s.dom.GOTDOMFLG) summary(s, i, kept, base);
    close_store(s, i);
    platform::ignore(s.io.units.close(d.IDMUNT(i)), "an input: nothing to lose at its close");
    return true;
}

}  // namespace

void initer_dem(State& s)
{
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        s.dem.IDEM = i;
        if (!build(s, i)) return;
    }
    platform::ignore(s.io.units.close(s.fil.DOMK), "a failed close is recorded as a refused write");
    common::putline(s.io, platform::screen_unit, " Exiting INITER_DEM");
}

}  // namespace tervue
