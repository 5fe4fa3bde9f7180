// The NED store builder (initer_ned): every NED GeoTIFF file that reaches
// into the user domain read, strip by strip or tile by tile, into a raster
// of elevations in metres with the south row first, and written, within
// the domain, profile by profile into the file's elevation store; the
// files' elevation ranges go to the map-parameters file and, with a
// domain, a summary of each store to the domain-detail file.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/allocate.hpp"
#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/units.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/terrain/domain.hpp"
#include "tervue/terrain/ned.hpp"
#include "tervue/terrain/store.hpp"
#include "tervue/terrain/tifftags.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "INITER_NED";
// Metres in one foot; convert() multiplies by it, so 1000 ft becomes 304.8 m.
constexpr double FEET = 0.3048;

// A fatal message also raises RUNERR, which is how a failed file is recorded for the run; a
// warning leaves the flag as it is.
void message(State& s, std::string_view code, const std::string& hint, bool fatal = true)
{
    common::errhdl(s, s.rs.PATH.view(), MODNAM, fatal ? "E" : "W", code, hint);
    if (fatal) s.msg.RUNERR = true;
}

// File i lies wholly outside the domain (every comparison with equality).
bool outside(const State& s, int i, const Limits& l)
{
    // A side of the file counts as beyond the domain when both corners on it are, because the
    // file's edges need not run parallel to the domain's. With the domain's west edge at 100,
    // eastern corners at 90 and 100 put the file outside, while 90 and 101 do not.
    const Domain& d = s.dom;
    const Corners& c = s.cnr;
    if (s.cnr.TYPDEM == "LAT")
        return (d.XDMNSHFT >= c.SELON_ARCS(i) && d.XDMNSHFT >= c.NELON_ARCS(i)) ||
               (c.SWLON_ARCS(i) >= d.XDMXSHFT && c.NWLON_ARCS(i) >= d.XDMXSHFT) ||
               (d.YDMNSHFT >= c.NELAT_ARCS(i) && d.YDMNSHFT >= c.NWLAT_ARCS(i)) ||
               (c.SELAT_ARCS(i) >= d.YDMXSHFT && c.SWLAT_ARCS(i) >= d.YDMXSHFT);
    // Eastings of different UTM zones cannot be compared, so the zone decides first and the
    // eastings count just where the file's edge lies in the same zone as the domain's. Northings
    // are compared whatever the zone.
    return c.SE_UTMZ(i) < l.west_zone ||
           (c.SE_UTMZ(i) == l.west_zone && d.XDMNSHFT >= c.SEE_MTRS(i) && d.XDMNSHFT >= c.NEE_MTRS(i)) ||
           c.SW_UTMZ(i) > l.east_zone ||
           (c.SW_UTMZ(i) == l.east_zone && c.SWE_MTRS(i) >= d.XDMXSHFT && c.NWE_MTRS(i) >= d.XDMXSHFT) ||
           (d.YDMNSHFT >= c.NEN_MTRS(i) && d.YDMNSHFT >= c.NWN_MTRS(i)) ||
           (c.SEN_MTRS(i) >= d.YDMXSHFT && c.SWN_MTRS(i) >= d.YDMXSHFT);
}

// The samples of one file as its header describes them.
struct Samples {
    int bytes = 2;
    std::int64_t format = 1;
    bool big = false;  // the file's order is most significant byte first

    // The sample at b, in metres or not yet: -9999.0 for a value below it
    // or not a number, and for an infinite one (a no-data mark like NaN).
    double decode(const std::uint8_t* b) const
    {
        // The bytes are gathered most significant first, whichever end the file starts with, so
        // the result does not depend on the machine's own order. The pair 01 F4 with big set and
        // the pair F4 01 without it both give 500.
        std::uint64_t v = 0;
        for (int k = 0; k < bytes; ++k) v = (v << 8) | b[big ? k : bytes - 1 - k];
        double x = 0;
        switch (bytes) {
        case 1: x = format == 1 ? static_cast<double>(v) : static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); break;
        case 2:
            // The narrowing casts restore the sign: the bytes FF FE are 65534 as an unsigned
            // sample and -2 as a signed one.
            x = format == 1 ? static_cast<double>(v) : static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
            break;
        case 4:
            if (format == 3)
                x = std::bit_cast<float>(static_cast<std::uint32_t>(v));
            else
                x = format == 1 ? static_cast<double>(v) : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
            break;
        default: x = std::bit_cast<double>(v); break;
        }
        // The finite test is needed beside the comparison: NaN compares false with everything and
        // would otherwise pass as an elevation.
        return !std::isfinite(x) || x < MISSING_ELEV ? MISSING_ELEV : x;
    }
};

class Builder {
public:
    Builder(State& s, int i) : s_(s), d_(s.dem), i_(i) {}
    // False when the file failed (RUNERR is set).
    bool run(bool& listed_head);

private:
    // Uses the unit that run() has opened and the sample layout it has set in samples_; false
    // stands for a failed or a short read.
    bool read_row(std::int64_t offset, std::int64_t count, std::int64_t row, std::int64_t col0);
    bool read_raster();
    bool convert();
    bool write_store();
    void summary(bool& listed_head);
    // Reports the failure and returns false, so that a caller can return its result directly. It
    // neither closes the unit nor releases the raster; that stays with the caller.
    bool fail_read()
    {
        common::putline(s_.io, platform::screen_unit, "");
        common::putline(s_.io, platform::screen_unit, " There was a problem reading the NED file:");
        free_line(s_, platform::screen_unit, d_.DEMFIL(i_).trimmed());
        message(s_, "510", ned_hint(i_));
        return false;
    }
    // Both indices start at 1, and row 1 is the southernmost.
    double& at(std::int64_t col, std::int64_t row) { return raster_(col, row); }

    State& s_;
    Terrain& d_;
    int i_;
    Samples samples_;
    // Set at the start of run(), before the outside test and the profile tests that depend on it.
    Limits limits_;
    long long none_ = 0;            // values that are no elevation, stored missing
    common::Array<double> raster_;  // GEOELEV: (column, row from the south)
    std::vector<std::uint8_t> buf_;
};

// count samples of raster row `row` (from the south), from column col0 on,
// at byte offset in the file.
bool Builder::read_row(std::int64_t offset, std::int64_t count, std::int64_t row, std::int64_t col0)
{
    const std::int64_t n = count * samples_.bytes;
    // Offsets in a TIFF file count from 0 and the records here from 1, so the byte at offset 8 is
    // asked for as record 9.
    const platform::Status st =
        s_.io.units.read_direct_records(d_.IDMUNT(i_), offset + 1, static_cast<std::size_t>(n), buf_);
    // A read that ends early is a failure too; decoding a short buffer would run past its end.
    if (!platform::ok(st) || static_cast<std::int64_t>(buf_.size()) != n) return false;
    for (std::int64_t l = 0; l < count; ++l)
        at(col0 + l, row) = samples_.decode(buf_.data() + l * samples_.bytes);
    return true;
}

bool Builder::read_raster()
{
    const std::int64_t ncols = d_.NCOLS(i_), nrows = d_.NROWS(i_), bps = samples_.bytes;
    const std::vector<std::int64_t>& os = d_.DATAOS(i_);
    if (d_.TIFFTYPE(i_) == "strip") {
        // One above the top row, because the loop lowers it before each use. The file starts with
        // the north row, so rows are filled downwards: with 5 rows and 2 per strip, the strips
        // fill rows 5 and 4, then 3 and 2, then 1.
        std::int64_t target = nrows + 1;
        for (const std::int64_t o : os) {
            for (std::int64_t j = 1; j <= d_.ROWSPERSTRIP(i_); ++j) {
                // The last strip may be shorter than the others; stopping here keeps the rows it
                // lacks from being read.
                if (--target < 1) return true;
                if (!read_row(o + (j - 1) * ncols * bps, ncols, target, 1)) return false;
            }
        }
        return true;
    }
    const std::int64_t tw = d_.TILEWID(i_), tl = d_.TILELEN(i_);
    // Tiles in one row of tiles, rounded up so that a partly filled one at the east edge counts:
    // 10 columns in tiles 4 wide need 3.
    const std::int64_t across = (ncols + tw - 1) / tw;
    for (std::size_t k = 0; k < os.size(); ++k) {
        // The division comes before the multiplication, which gives the first raster row of the
        // tile, counted from the north. With 3 tiles across, each 4 by 4, the tile k = 4 starts at
        // row 5 and column 5.
        const std::int64_t r0 = static_cast<std::int64_t>(k) / across * tl + 1;
        const std::int64_t c0 = static_cast<std::int64_t>(k) % across * tw + 1;
        // Tiles at the east edge are padded to full width. With 10 columns and a tile starting at
        // column 9, 2 of its 4 samples are kept.
        const std::int64_t count = std::min(tw, ncols - c0 + 1);
        for (std::int64_t j = 1; j <= tl; ++j) {
            // Turns row r0 + j - 1 from the north into a row from the south: with 10 rows, r0 = 5
            // and j = 1 give row 6. Below 1 lies the padding under the south edge, and the rest of
            // the tile is passed over.
            const std::int64_t target = nrows - r0 - j + 2;
            if (target < 1) break;
            // The step between rows is the full tile width, not count, since the padding is stored
            // in the file as well.
            if (count > 0 && !read_row(os[k] + (j - 1) * tw * bps, count, target, c0)) return false;
        }
    }
    return true;
}

// False, with the extremes left as they were, when a converted value is
// no storable elevation. A value beyond the ground any terrain has (a
// no-data mark without its tag) becomes missing, counted in none_.
bool Builder::convert()
{
    // ELUNIT 1 marks elevations in feet.
    const bool feet = d_.ELUNIT(i_) == 1;
    const double dci = d_.DCI(i_), z0 = d_.TIEPTZ(i_);
    const bool scaled = feet || dci != 1 || z0 != 0;
    const std::int64_t ncols = d_.NCOLS(i_), nrows = d_.NROWS(i_);
    none_ = 0;
    for (std::int64_t r = 1; r <= nrows; ++r)
        for (std::int64_t c = 1; c <= ncols; ++c) {
            double& v = at(c, r);
            // The missing mark must not be scaled: taken as feet, -9999 would become about -3047.7
            // and no longer be recognised. The exact comparison works because decode() returns the
            // constant itself.
            if (v == MISSING_ELEV) continue;
            if (scaled) {
                // Scale and offset are applied in the file's own unit, before the change to
                // metres. With a scale of 0.1, no offset and feet, a sample of 12340 becomes 1234
                // ft and then 376.1232 m.
                v = z0 + dci * v;
                if (feet) v *= FEET;
            }
            if (!storable_elevation(v)) return false;
            if (!ground_elevation(v)) {
                v = MISSING_ELEV;
                ++none_;
            }
        }
    // A separate pass, begun after every value has converted, so that a failure above leaves the
    // stored extremes alone. Element (1, 1) exists because run() refuses a raster without rows or
    // columns.
    double lo = at(1, 1), hi = at(1, 1);
    for (std::int64_t r = 1; r <= nrows; ++r)
        for (std::int64_t c = 1; c <= ncols; ++c) {
            lo = std::min(lo, at(c, r));
            hi = std::max(hi, at(c, r));
        }
    d_.ELEVMN(i_) = lo;
    d_.ELEVMX(i_) = hi;
    return true;
}

bool Builder::write_store()
{
    Profiles& p = s_.prf;
    const Corners& c = s_.cnr;
    // With IPLAN 0 the profile bases are in arc-seconds, otherwise in metres.
    const bool geo = d_.IPLAN(i_) == 0;
    const bool domain = s_.dom.GOTDOMFLG;
    const std::int64_t ncols = d_.NCOLS(i_), nrows = d_.NROWS(i_);
    // The profile arrays are shared by all files and may be longer than this raster is wide, so
    // counts left by an earlier file are cleared. summary() relies on 0 meaning a profile without
    // nodes.
    for (int k = 1; k <= p.MAXPRF; ++k) p.NODES(k) = 0;
    p.NUMPRF(i_) = 0;
    if (!open_store(s_, i_, MODNAM)) return false;
    // Numbers the elevation records through the whole store, starting at 1; it is not reset from
    // one profile to the next.
    std::int64_t counter = 0;
    bool ok = true;
    for (int col = 1; ok && col <= static_cast<int>(ncols); ++col) {
        p.XBASE(col) = (geo ? c.SWLON_ARCS(i_) : c.SWE_MTRS(i_)) + (col - 1) * d_.DXM(i_);
        p.YBASE(col) = geo ? c.SWLAT_ARCS(i_) : c.SWN_MTRS(i_);
        if (domain) {
            // A skipped column keeps NODES at 0; an end verdict leaves out this column and all
            // those east of it.
            const Verdict v = profile_test(s_, i_, p.XBASE(col), p.YBASE(col), limits_);
            if (v == Verdict::skip) continue;
            if (v == Verdict::end) break;
        }
        // Copies of the unclipped base. YBASE is moved below to the first node kept, while y must
        // go on being stepped from the raster's south edge.
        const double x = p.XBASE(col), y0 = p.YBASE(col);
        double maxel = 0;
        for (std::int64_t r = 1; ok && r <= nrows; ++r) {
            const double y = y0 + static_cast<double>(r - 1) * d_.DYM(i_);
            if (domain) {
                const Verdict v = node_test(s_, i_, x, y);
                // Ends this profile only; the next column is still tried.
                if (v == Verdict::end) break;
                if (v == Verdict::skip) continue;
            }
            const double e = at(col, r);
            // The first node inside the domain becomes the base of the profile. With y0 = 0, a
            // spacing of 10 and three nodes skipped, YBASE becomes 30. maxel starts from this
            // node's value and not from 0, so a profile wholly below sea level keeps a negative
            // maximum.
            if (++p.NODES(col) == 1) {
                p.XBASE(col) = x;
                p.YBASE(col) = y;
                maxel = e;
                ++p.NUMPRF(i_);
            } else {
                maxel = std::max(maxel, e);
            }
            ok = writez(s_, i_, ++counter, e);
        }
        // The index entry follows its nodes because the node count and the maximum are known just
        // then; a profile without nodes gets none.
        if (ok && p.NODES(col) > 0)
            ok = write_index(s_, i_, p.XBASE(col), p.YBASE(col), p.NODES(col), d_.IZO(i_), maxel);
    }
    // The store is closed even after a failed write, and a failed close makes the result false as
    // well.
    const bool closed = close_store(s_, i_);
    return ok && closed;
}

// Reads the profile counts and bases that write_store() left, so it has to run before the next
// file clears them. listed_head belongs to the caller, which keeps the heading to one per run.
void Builder::summary(bool& listed_head)
{
    const int u = s_.fil.DOMK;
    Profiles& p = s_.prf;
    if (!listed_head) {
        s_.io.put(u,
                  "('From INITER_NED:',//'Information on Direct Access Files Within ','User-specified Domain:',"
                  "//'No. of NED Files = ',I6/)",
                  {s_.dem.NUMDEM});
        listed_head = true;
    }
    s_.io.put(u, "('Direct Access File for NED File No. ',I6,' Contains ',I7,' Profiles.')", {i_, p.NUMPRF(i_)});
    if (p.NUMPRF(i_) < 1) {
        common::putline(s_.io, u, "");
        return;
    }
    const int ncols = static_cast<int>(d_.NCOLS(i_));
    auto last = [&](int col) {
        s_.io.put(u, "(' XBASE, YBASE and NODES for Last ',' Profile: ',2F16.4,I7/)",
                  {p.XBASE(col), p.YBASE(col), p.NODES(col)});
    };
    int first = 0;
    // Looks for the first unbroken run of profiles with nodes; the empty profile after it shows
    // that the one before was the last.
    for (int col = 1; col <= ncols; ++col) {
        if (first == 0 && p.NODES(col) > 0) {
            first = col;
            s_.io.put(u, "(/' XBASE, YBASE and NODES for First',' Profile: ',2F16.4,I7)",
                      {p.XBASE(col), p.YBASE(col), p.NODES(col)});
            if (col == ncols) return;
        } else if (first != 0 && p.NODES(col) == 0) {
            last(col - 1);
            return;
        }
    }
    // The run reached the east edge, so no empty profile ended it.
    if (first != 0) last(ncols);
}

// Takes one file through the domain test, the allocation, the reading, the conversion and the
// store, in that order. Once the raster is allocated, each way out releases it.
bool Builder::run(bool& listed_head)
{
    limits_ = domain_limits(s_, i_);
    if (s_.dom.GOTDOMFLG && outside(s_, i_, limits_)) {
        // Being outside is a warning and not a failure: no store is opened, and L_NEDSKIP tells
        // ranges() that there are no elevations to list.
        message(s_, "380", detail_i8(i_), false);
        d_.L_NEDSKIP(i_) = true;
        s_.prf.NUMPRF(i_) = 0;
        return true;
    }
    // A header that describes no raster the check would pass (the file was
    // not checked) cannot be read.
    const std::int64_t ncols = d_.NCOLS(i_), nrows = d_.NROWS(i_), bps = d_.BYTESPERSAMPLE(i_);
    const bool strips = d_.TIFFTYPE(i_) == "strip", tiles = d_.TIFFTYPE(i_) == "tile";
    // The column number is held in an int from here on, hence the INT_MAX bound; the sample sizes
    // let through are those decode() handles. Nothing has been allocated or opened yet, so a plain
    // return is enough.
    if (ncols < 1 || nrows < 1 || ncols > INT_MAX || (bps != 1 && bps != 2 && bps != 4 && bps != 8) ||
        (!strips && !tiles) || (strips && d_.ROWSPERSTRIP(i_) < 1) ||
        (tiles && (d_.TILEWID(i_) < 1 || d_.TILELEN(i_) < 1)))
        return fail_read();
    // The raster and the profile arrays.
    Profiles& p = s_.prf;
    bool sized = common::allocate_array(s_.sz, raster_, {ncols, nrows});
    // The profile arrays are kept from file to file and replaced just when a wider raster comes:
    // after one of 10 columns, one of 5 reuses them and one of 12 allocates anew. Their old
    // contents may go, as write_store() fills them again.
    if (sized && p.MAXPRF < ncols) {
        for (common::Array<double>* a : {&p.XBASE, &p.YBASE, &p.MAXEL}) common::release_array(s_.sz, *a);
        for (common::Array<int>* a : {&p.NODES, &p.IZONP}) common::release_array(s_.sz, *a);
        sized = common::allocate_array(s_.sz, p.XBASE, {ncols}) && common::allocate_array(s_.sz, p.YBASE, {ncols}) &&
                common::allocate_array(s_.sz, p.MAXEL, {ncols}) && common::allocate_array(s_.sz, p.NODES, {ncols}) &&
                common::allocate_array(s_.sz, p.IZONP, {ncols});
        // After a failure 0 makes the next file allocate the arrays afresh.
        p.MAXPRF = sized ? static_cast<int>(ncols) : 0;
    }
    if (!sized) {
        common::putline(s_.io, platform::screen_unit, "");
        common::putline(s_.io, platform::screen_unit, " An allocation error occurred for the raster of the NED file:");
        free_line(s_, platform::screen_unit, d_.DEMFIL(i_).trimmed());
        message(s_, "482", ned_hint(i_));
        common::release_array(s_.sz, raster_);
        return false;
    }
    for (std::int64_t r = 1; r <= nrows; ++r)
        for (std::int64_t c = 1; c <= ncols; ++c) at(c, r) = 0;
    // The samples.
    const std::string file(d_.DEMFIL(i_).trimmed());
    if (!open_bytes(s_, d_.IDMUNT(i_), file)) {
        platform::ignore(s_.io.units.close(d_.IDMUNT(i_)), "an input: nothing to lose at its close");
        common::putline(s_.io, platform::screen_unit, "");
        common::putline(s_.io, platform::screen_unit, " There was a problem opening the NED file:");
        free_line(s_, platform::screen_unit, file);
        message(s_, "500", ned_hint(i_));
        common::release_array(s_.sz, raster_);
        return false;
    }
    const char cpu = cpuend();
    samples_.bytes = static_cast<int>(d_.BYTESPERSAMPLE(i_));
    samples_.format = s_.tif.SAMPLEFORMAT(i_);
    // BYTESWAP says that the file's order differs from the machine's, so a swapped file on a
    // little-endian machine ('L') is big-endian, and so is an unswapped one on a big-endian
    // machine ('B').
    samples_.big = d_.BYTESWAP(i_) ? cpu == 'L' : cpu == 'B';
    const bool read = read_raster();
    // Closed before the result is looked at, so the unit is released whether or not the read
    // succeeded.
    platform::ignore(s_.io.units.close(d_.IDMUNT(i_)), "an input: nothing to lose at its close");
    if (!read) {
        fail_read();
        common::release_array(s_.sz, raster_);
        return false;
    }
    // A raster holding a value that is no elevation fails like one that
    // cannot be read: no store is written for it.
    if (!convert()) {
        fail_read();
        common::release_array(s_.sz, raster_);
        return false;
    }
    warn_no_elevation(s_, i_, MODNAM, none_);
    const bool stored = write_store();
    // Written even when the store failed, since it reads the profile arrays and not the store.
    if (s_.dom.GOTDOMFLG) summary(listed_head);
    common::release_array(s_.sz, raster_);
    return stored;
}

// The elevation ranges of every NED file, appended to the map-parameters
// file.
void ranges(State& s)
{
    const int u = s.fil.MAPK;
    platform::OpenSpec o;
    o.file = std::string(s.fil.MAPPARAMS_FILE.trimmed());
    // The file must already exist; the ranges are added after what it holds.
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::write;
    o.position = platform::Position::append;
    if (!platform::ok(s.io.units.open(u, o))) {
        platform::ignore(s.io.units.close(u), "the failure is reported below");
        message(s, "500", "MAPPARMS");
        return;
    }
    const Terrain& d = s.dem;
    s.io.put(u, "(//1X,'From INITER_NED:',//1X,'MIN and MAX Elevations for NED files:')");
    for (int i = 1; i <= d.NUMDEM; ++i) {
        s.io.put(u, "(/1X,'NED File #: ',I6,/1X,A40)", {i, d.MAPN(i).view()});
        if (d.L_NEDSKIP(i)) {
            s.io.put(u, "(3X,'This file is outside the domain.',/3X,'Elevation data were not processed.')");
        } else if (d.L_USERELEVUNITS(i)) {
            // The values are metres, whatever unit the file's samples had.
            s.io.put(u,
                     "(3X,'Min. Elevation: ',F8.1, 1X, A11,/3X,'Max. Elevation: ',F8.1, 1X, A11,"
                     "/3X,'Based on user-specified units.')",
                     {d.ELEVMN(i), "meters", d.ELEVMX(i), "meters"});
        } else {
            s.io.put(u, "(3X,'Min. Elevation: ',F8.1, 1X, A6/3X,'Max. Elevation: ',F8.1, 1X, A6)",
                     {d.ELEVMN(i), LVLN[2], d.ELEVMX(i), LVLN[2]});
        }
    }
    platform::ignore(s.io.units.close(u), "a failed close is recorded as a refused write");
}

}  // namespace

void initer_ned(State& s)
{
    // Makes the first raster that is read allocate the profile arrays, whatever their size was
    // before.
    s.prf.MAXPRF = 0;
    bool listed_head = false;
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        s.dem.IDEM = i;
        // The result is not needed here: a failure is already recorded in RUNERR, and the
        // remaining files are still processed so that their errors are reported in the same run.
        Builder(s, i).run(listed_head);
    }
    platform::ignore(s.io.units.close(s.fil.DOMK), "a failed close is recorded as a refused write");
    ranges(s);
    common::putline(s.io, platform::screen_unit, " Exiting INITER_NED");
}

}  // namespace tervue
