// The georeferencing of a NED GeoTIFF file (nedgeo), the last steps of its
// check: from the GeoKeys the model type, the datum and zone, the
// horizontal and vertical units (reconciled with a unit word given on CO
// DATAFILE); from the pixel scale and the tie point the corner nodes and
// the node spacing, in metres (UTM) or arc-seconds (geographic); the
// resolution and zone limits, and whether the run needs datum shifts.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"
#include "platform/units.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/terrain/ned.hpp"

namespace tervue {

namespace {

// Works out where a NED grid lies and in which units, and stores the result in slot i of the
// shared terrain arrays. nedgeo() runs one Geo per file: key_step() gathers the codes in Keys,
// projected() or geographic() judges them once the model type is known, elevation_units() settles
// the height unit, and corners() uses all of that to place the nodes. Problems are reported as
// messages along the way, not returned to the caller. Only corners() can end the sequence early,
// and then the datum-shift test is skipped.
constexpr double FEET = 0.3048;

// What the keys of one file said.
struct Keys {
    int model = 0;   // 1 projected, 2 geographic, else none
    int raster = 0;  // 1 pixel is area, 2 pixel is point, else none
    // The seen flags are set even for an unlisted code, so that the datum choice can still report
    // it. The valid flags further down are set only for a supported unit.
    bool gt_seen = false, gd_seen = false, ell_seen = false, pcs_seen = false;
    std::int64_t gt = 0, gd = 0, ell = 0, pcs = 0;
    bool ang_valid = false, lin_valid = false, vert_valid = false;
    std::int64_t ang = 0, lin = 0;
};

// Holds references to the run's state and to the check result, so it must not outlive the nedgeo()
// call that builds it. The key codes live in k_, while units, datum and zone go straight into the
// terrain arrays, where the later steps read them back.
class Geo {
public:
    Geo(State& s, int i, const NedCheck& c) : s_(s), d_(s.dem), i_(i), c_(c) {}
    void run();

private:
    void message(std::string_view type, std::string_view code, const std::string& hint)
    {
        ned_message(s_, type, code, hint);
    }
    void block(std::initializer_list<std::string> lines) { ned_block(s_, lines); }
    void detail(std::string_view line) { common::putline(s_.io, s_.fil.DEMK, line); }
    void detail_fmt(std::string_view fmt, std::initializer_list<platform::Value> items)
    {
        s_.io.put(s_.fil.DEMK, fmt, items);
    }
    std::string file_no() const { return iw(i_, 6); }
    // Valid only for a key whose found() is true, since pos is used directly as a zero-based index
    // into GKEYS. Only the first integer of the key is read.
    std::int64_t value(const NedItem& k) const { return s_.tif.GKEYS[static_cast<std::size_t>(k.pos)].INTS[0]; }

    // Shares message number 465 with key_error(); only the type letter, W or E, and the wording
    // tell the two apart.
    void key_warning(const NedItem& k, std::int64_t v)
    {
        message("W", "465", detail_i8(k.code));
        block({"", " WARNING: GeoKey " + iw(k.code, 5) + ": " + std::string(k.name) + " had an unexpected value (" +
                       iw(v, 8) + ");",
               "          for NED file: " + file_no() + ".", ""});
    }
    void key_error(const NedItem& k, std::int64_t v)
    {
        message("E", "465", detail_i8(k.code));
        block({"", "   ERROR: GeoKey " + iw(k.code, 5) + ": " + std::string(k.name) + " had an unsupported value (" +
                       iw(v, 8) + ");",
               "          for NED file: " + file_no() + ".", ""});
    }
    void not_found(const NedItem& k)
    {
        message("E", "460", detail_i8(k.code));
        block({"", "   ERROR: GeoKey " + iw(k.code, 5) + ": " + std::string(k.name) + " was not found for NED file: " +
                       file_no() + ".",
               ""});
    }
    // Records the datum number (1 NAD27, 2 WGS72, 3 WGS84, 4 NAD83) and lists its name. An empty
    // word marks the expected NAD83 and ends without a warning; any other word is named in W 470.
    void datum(int nadd, std::string_view word)
    {
        d_.NADD(i_) = nadd;
        detail_fmt("(' Horizontal Datum: ',A40)", {common::fit(NADN[static_cast<std::size_t>(nadd)], 40)});
        if (word.empty()) return;
        message("W", "470", common::fit(word, 8));
        block({"", " WARNING: Horizontal Datum " + common::fit(word, 8) + " is unexpected for NED file: " + file_no() + ".",
               "          NED data are normally based on NAD83.", ""});
    }
    // With NADA=0 an unknown datum code is taken as NAD83 with a warning. With any other NADA it
    // is an error, and NADD keeps the 0 that run() gave it.
    void unlisted_datum(std::int64_t v)
    {
        if (s_.anc.NADA == 0) {
            // The datum line comes before the warning.
            d_.NADD(i_) = 4;
            detail_fmt("(' Horizontal Datum: ',A40)", {common::fit(NADN[4], 40)});
            message("W", "471", detail_i8(i_));
            block({"", " WARNING: Datum from GeoKey had an unexpected value: " + iw(v, 6),
                   "          Assuming NAD83 datum since NADA=0 specified.", ""});
        } else {
            message("E", "472", detail_i8(i_));
            block({"", "   ERROR: Datum from GeoKey had an unsupported value: " + iw(v, 6),
                   "          Set NADA=0 on ANCHORXY input to skip NAD conversion.", ""});
        }
    }

    void key_step();
    void projected();
    void geographic();
    void elevation_units();
    bool corners();  // false when the file stops here
    void nadcon_need();

    State& s_;
    Terrain& d_;
    int i_;
    const NedCheck& c_;
    Keys k_;
};

// Sorts the key values into Keys without choosing a datum or zone, because which keys matter
// depends on the model type. For the same reason only 1024 and 1025 are reported here when absent;
// the other keys are judged by the later steps.
void Geo::key_step()
{
    for (const NedItem& k : c_.keys) {
        if (!k.found()) {
            if (k.code == 1024 || k.code == 1025) not_found(k);
            continue;
        }
        const std::int64_t v = value(k);
        switch (k.code) {
        case 1024:
            if (v == 1) {
                k_.model = 1;
                d_.IPLAN(i_) = 1;
                free_line(s_, s_.fil.DEMK, "Coordinate Type:  Projection Coordinate System (UTM)");
            } else if (v == 2) {
                k_.model = 2;
                d_.IPLAN(i_) = 0;
                free_line(s_, s_.fil.DEMK, "Coordinate Type:  Geographic Lat-Lon System");
            } else {
                d_.IPLAN(i_) = 9;
                key_error(k, v);
            }
            // Only the first file sets the run's terrain type word; later files leave it alone
            // even if their model type differs.
            if (i_ == 1) s_.cnr.TYPDEM = v == 1 ? "UTM " : v == 2 ? "LAT " : v == 3 ? "GEO " : "UNK ";
            break;
        case 1025:
            if (v == 1 || v == 2)
                k_.raster = static_cast<int>(v);
            else
                key_error(k, v);
            break;
        case 2048:
            if (v == 4267 || v == 4269 || v == 4322 || v == 4326) {
                k_.gt_seen = true;
                k_.gt = v;
            } else if (v == 4008 || v == 4019 || v == 4030) {
                k_.ell_seen = true;
                k_.ell = v;
            } else {
                // An unlisted code still counts as seen. In geographic() it therefore takes
                // precedence over keys 2050 and 2056 and ends in unlisted_datum().
                k_.gt_seen = true;
                k_.gt = v;
                key_warning(k, v);
            }
            break;
        case 2050:
            if (v == 6267 || v == 6269 || v == 6322 || v == 6326) {
                k_.gd_seen = true;
                k_.gd = v;
            } else if (v == 6008 || v == 6019 || v == 6030) {
                k_.ell_seen = true;
                k_.ell = v;
            } else {
                k_.gd_seen = true;
                k_.gd = v;
                key_warning(k, v);
            }
            break;
        case 2054:
            k_.ang = v;
            // The codes are 9101 radian, 9102 degree and 9104 arc-second.
            k_.ang_valid = v == 9101 || v == 9102 || v == 9104;
            if (!k_.ang_valid) {
                d_.CUNIT(i_) = 9;
                key_warning(k, v);
            }
            break;
        case 2056:
            k_.ell_seen = true;
            k_.ell = v;
            if (v != 7008 && v != 7019 && v != 7030) key_warning(k, v);
            break;
        case 3072: {
            k_.pcs_seen = true;
            k_.pcs = v;
            // These ranges must stay the same as RANGES in projected(). A code accepted here but
            // absent there would pass without this warning and then be handled as an unlisted
            // datum.
            const bool listed = (v >= 26703 && v <= 26722) || (v >= 26903 && v <= 26923) ||
                                (v >= 32201 && v <= 32260) || (v >= 32301 && v <= 32360) ||
                                (v >= 32601 && v <= 32660) || (v >= 32701 && v <= 32760);
            if (!listed) key_warning(k, v);
            break;
        }
        case 3076:
            k_.lin = v;
            k_.lin_valid = v == 9001 || v == 9002;
            if (!k_.lin_valid) {
                d_.CUNIT(i_) = 9;
                key_warning(k, v);
            }
            break;
        case 4099:
            if (v == 9001 || v == 9002) {
                // Code 9001 is metres, stored as 2, and 9002 is feet, stored as 1. An unsupported
                // code stores 9 and leaves vert_valid false, so elevation_units() later replaces
                // the 9 with the user's unit or with metres.
                d_.ELUNIT(i_) = v == 9001 ? 2 : 1;
                k_.vert_valid = true;
                detail(v == 9001 ? " Elevation Units: Meters" : " Elevation Units: Feet");
            } else {
                d_.ELUNIT(i_) = 9;
                message("E", "465", detail_i8(k.code));
                block({"", "   ERROR: Elevation units code is not supported: " + iw(v, 6), ""});
            }
            break;
        default: break;
        }
    }
}

// For a projected file the datum and the zone both come from key 3072 alone; the codes collected
// from 2048, 2050 and 2056 play no part in the choice. Without key 3072 the datum and zone stay 0.
void Geo::projected()
{
    if (k_.lin_valid) {
        if (d_.CUNIT(i_) == 9)
            key_error(c_.key(3076), k_.lin);
        else
            d_.CUNIT(i_) = k_.lin == 9001 ? 2 : 1;
    } else {
        message("W", "478", detail_i8(i_));
        block({"", " WARNING: Projected linear units not found in NED file " + file_no() + ".",
               "          Default units of METERS used for projected file.", ""});
        d_.CUNIT(i_) = 2;
    }
    if (!k_.pcs_seen) {
        not_found(c_.key(3072));
        return;
    }
    const std::int64_t c = k_.pcs;
    // One block of projection codes: the zone is sign * (code - base), with sign -1 for the
    // southern hemisphere.
    struct Range {
        std::int64_t from, to;
        int nadd;
        std::int64_t base;
        int sign;
        std::string_view word;
    };
    static constexpr Range RANGES[] = {{26703, 26722, 1, 26700, 1, "NAD27"}, {26903, 26923, 4, 26900, 1, ""},
                                       {32201, 32260, 2, 32200, 1, "WGS72"}, {32301, 32360, 2, 32300, -1, "WGS72"},
                                       {32601, 32660, 3, 32600, 1, "WGS84"}, {32701, 32760, 3, 32700, -1, "WGS84"}};
    for (const Range& r : RANGES) {
        if (c < r.from || c > r.to) continue;
        // Code 26917 gives 26917 - 26900 = zone 17 on NAD83, and 32733 gives -(32733 - 32700) =
        // zone -33 on WGS84, where the minus means south.
        d_.IZO(i_) = static_cast<int>(r.sign * (c - r.base));
        s_.cnr.IZOND(i_) = d_.IZO(i_);
        datum(r.nadd, r.word);
        return;
    }
    // No zone can be derived from an unlisted code, so IZO stays 0 even when NAD83 is assumed, and
    // the zone test at the end of corners() rejects it with E 486.
    unlisted_datum(c);
}

// Sets the angular unit and the datum only. The zone cannot come from the keys here, so corners()
// derives it from the coordinates.
void Geo::geographic()
{
    if (k_.ang_valid) {
        if (d_.CUNIT(i_) == 9)
            key_error(c_.key(2054), k_.ang);
        else
            d_.CUNIT(i_) = k_.ang == 9101 ? 0 : k_.ang == 9102 ? 4 : 3;
    } else {
        message("W", "479", detail_i8(i_));
        block({"", " WARNING: Geographic angular units not found in NED file " + file_no() + ".",
               "          Default units of DEGREES used for geographic file.", ""});
        d_.CUNIT(i_) = 4;
    }
    auto by_code = [&](std::int64_t v, std::int64_t nad27, std::int64_t nad83, std::int64_t wgs72,
                       std::int64_t wgs84) {
        if (v == nad27)
            datum(1, "NAD27");
        else if (v == nad83)
            datum(4, "");
        else if (v == wgs72)
            datum(2, "WGS72");
        else if (v == wgs84)
            datum(3, "WGS84");
        else
            unlisted_datum(v);
    };
    // The keys are tried from the most to the least specific: coordinate system, then datum, then
    // bare ellipsoid. Only the first kind seen is used, so a listed datum key does not rescue an
    // unlisted 2048 value.
    if (k_.gt_seen) {
        by_code(k_.gt, 4267, 4269, 4322, 4326);
    } else if (k_.gd_seen) {
        by_code(k_.gd, 6267, 6269, 6322, 6326);
    } else if (k_.ell_seen) {
        const std::int64_t e = k_.ell;
        // The same ellipsoid has a code in each key's own series, for example 4019, 6019 and 7019
        // for GRS 1980, and ell may have come from any of the three keys.
        if (e == 4008 || e == 6008 || e == 7008)
            datum(1, "NAD27");
        else if (e == 4019 || e == 6019 || e == 7019)
            datum(4, "");
        else if (e == 4030 || e == 6030 || e == 7030)
            datum(3, "WGS84");
        else
            unlisted_datum(e);
    } else {
        for (int code : {2048, 2050, 2056}) not_found(c_.key(code));
    }
}

// Settles ELUNIT from the key and the user's unit word. The key alone stands as it is, the word
// alone is adopted, both must agree, and with neither the unit is metres. Each path leaves ELUNIT
// set, which corners() relies on for its listing.
void Geo::elevation_units()
{
    const bool word = d_.L_USERELEVUNITS(i_);
    const std::string typed(d_.CHR_USERELEVUNITS(i_).view());
    auto scale_conflict = [&] {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%9.4f", d_.USERDCI(i_));
        std::snprintf(b, sizeof b, "%9.4f", d_.DCI(i_));
        block({"", std::string("   ERROR: User-specified Elevation Scale Factor: ") + a,
               std::string("                 Conflicts with NED file GeoKey: ") + b,
               "                                    in NED file: " + file_no(), ""});
        message("E", "477", detail_i8(i_));
    };
    if (k_.vert_valid && !word) return;
    if (k_.vert_valid) {
        bool conflict = false;
        // Unit and scale factor are compared separately, so one file can draw both E 476 and E
        // 477. The scale factors are compared for exact equality.
        if (d_.ELUNIT(i_) != d_.USERELEVUNITS(i_)) {
            conflict = true;
            const int e = d_.ELUNIT(i_);
            block({"", "   ERROR: User-specified Elevation Units: " + typed,
                   "           Conflict with NED file GeoKey: " + common::fit(e >= 0 && e <= 2 ? LVLN[static_cast<std::size_t>(e)] : "", 6),
                   "                             in NED file: " + file_no(), ""});
            message("E", "476", detail_i8(i_));
        }
        if (d_.USERDCI(i_) != d_.DCI(i_)) {
            conflict = true;
            scale_conflict();
        }
        if (!conflict) {
            // The word adds nothing once it matches the key, so its flag is cleared and the file
            // counts as having its own unit. After a conflict the flag stays set.
            d_.L_USERELEVUNITS(i_) = false;
            block({"", " NOTE: User-specified Elevation Units: " + typed, "       Match NED file Elevation Units  ",
                   "                          in NED file: " + file_no(), ""});
        }
        return;
    }
    if (word) {
        d_.ELUNIT(i_) = d_.USERELEVUNITS(i_);
        if (d_.USERDCI(i_) == d_.DCI(i_)) {
            for (const std::string& l : {std::string(), " WARNING: User-specified Elevation Units used for NED file " +
                                                            file_no() + ".",
                                         "          Elevation Units: " + typed, std::string()})
                detail(l);
            d_.DCI(i_) = d_.USERDCI(i_);
            message("W", "474", detail_i8(i_));
        } else {
            scale_conflict();
        }
        return;
    }
    block({"", " WARNING: Elevation units not found in NED file " + file_no() + ".",
           "          Default units of METERS assumed.", ""});
    message("W", "473", detail_i8(i_));
    d_.ELUNIT(i_) = 2;
}

// Places the four corner nodes and the spacing, then tests resolution and zone. Returning true
// without corners is possible: with a tag, a raster type or a model type lacking, the work ends
// quietly and run() goes on to the datum-shift test. False follows an error message.
bool Geo::corners()
{
    if (!c_.tag(33550).found() || !c_.tag(33922).found() || (k_.raster != 1 && k_.raster != 2)) return true;
    const double sx = d_.PXLSCALEX(i_), sy = d_.PXLSCALEY(i_), sz = d_.PXLSCALEZ(i_);
    const double ti = c_.tie_i, tj = c_.tie_j, tk = c_.tie_k;
    double nwx = 0, nwy = 0;
    if (k_.raster == 1) {
        free_line(s_, s_.fil.DEMK, "GT Raster Type = Pixel Is Area");
        free_line(s_, s_.fil.DEMK, "  Model Tie Point (NW corner) adjusted to midpoint of pixel.");
        // The first node is the centre of the first pixel, half a pixel in from its corner. With
        // ti = 0, a scale of 30 and a tie point at 500000, it lies at 500015. Y runs the other
        // way, since rows go south from the top.
        nwx = d_.TIEPTX(i_) + sx * (0.5 - ti);
        nwy = d_.TIEPTY(i_) - sy * (0.5 - tj);
    } else {
        free_line(s_, s_.fil.DEMK, "GT Raster Type = Pixel Is Point");
        free_line(s_, s_.fil.DEMK, "  Model Tie Point (NW corner) coincides with data point.");
        // Here the node is raster position (0, 0) itself, so a tie point given at column ti and
        // row tj is moved ti spacings west and tj spacings north.
        nwx = d_.TIEPTX(i_) - sx * ti;
        nwy = d_.TIEPTY(i_) + sy * tj;
    }
    d_.DMCNR(i_, 1, 2) = nwx;
    d_.DMCNR(i_, 2, 2) = nwy;
    // Brings the reference elevation back to raster height 0. A zero vertical scale is treated as
    // 1.0, so tk is subtracted as it stands. TIEPTZ is changed in place, so a second pass over the
    // same values would subtract again.
    if (sz != 0)
        d_.TIEPTZ(i_) -= tk * sz;
    else if (tk != 0)
        d_.TIEPTZ(i_) -= tk;

    const int plan = d_.IPLAN(i_), unit = d_.CUNIT(i_);
    if (plan != 0 && plan != 1) return true;  // no model type: nothing more
    // The factor from the file's unit to arc-seconds or metres, and the
    // listing's two units: degrees and arc-seconds, or metres and feet.
    double f = 0;
    if (plan == 0 && unit == 3) f = 1;
    if (plan == 0 && unit == 4) f = 3600;
    if (plan == 0 && unit == 0) f = RTODEG * 3600;
    if (plan == 1 && unit == 2) f = 1;
    if (plan == 1 && unit == 1) f = FEET;
    // The factor is still 0 when no pair of plan and unit matched, for instance when a rejected
    // unit key left CUNIT at 9. Going on would collapse all coordinates to zero.
    if (f == 0) {
        block({" TIFF File Mismatch: IPLAN and CUNIT!", " NED File: " + file_no()});
        message("E", "466", iw(plan, 4) + iw(unit, 4));
        return false;
    }
    const bool geo = plan == 0;
    const int e = d_.ELUNIT(i_);
    const std::string eu = common::fit(e >= 0 && e <= 2 ? LVLN[static_cast<std::size_t>(e)] : "", 6);
    for (const auto& [label, v] : {std::pair<const char*, double>{" X", d_.TIEPTX(i_)}, {" Y", d_.TIEPTY(i_)}}) {
        // The listing converts a copy; TIEPTX and TIEPTY themselves stay in the file's own unit,
        // unlike the corners and the spacing.
        const double base = v * f;  // arc-seconds or metres
        if (geo)
            detail_fmt("(A,' Model Tie Point (NW corner of file):  ',F12.6,' (degrees); ',F12.3,' (arc-seconds)')",
                       {label, base / 3600, base});
        else
            detail_fmt("(A,' Model Tie Point (NW corner of file):  ',F12.3,' (meters); ',F12.3,' (feet)')",
                       {label, base, base / FEET});
    }
    detail_fmt("(' Z Model Tie Point (reference elevation): ',F11.3,2X,A6)", {d_.TIEPTZ(i_), eu});
    if (sz == 0 && tk != 0) {
        std::string k;
        platform::ignore(platform::write_internal(s_.io.formats, k, 24, "(D24.15)", {tk}),
                         "the 24 columns the format writes");
        block({" TIFF file includes zero vertical pixel scale with non-zero vertical anchor point; ",
               "     tiePtAncz = " + k, "Assuming vertical pixel scale of 1.0.", "NED File: " + file_no()});
        message("W", "483", detail_i8(i_));
    }
    for (const auto& [label, v] : {std::pair<const char*, double>{" X", sx}, {" Y", sy}}) {
        const double base = v * f;
        if (geo)
            detail_fmt("(' Spatial Res.',A,': ',F12.9,' (degrees); ',F12.6,' (arc-seconds)')", {label, base / 3600, base});
        else
            detail_fmt("(' Spatial Res.',A,': ',F12.3,' (meters); ',F12.3,' (feet)')", {label, base, base / FEET});
    }
    detail_fmt("(' Spatial Res. Z: ',F12.4,2X,A6)", {d_.DCI(i_), eu});
    nwx *= f;
    nwy *= f;
    d_.DMCNR(i_, 1, 2) = nwx;
    d_.DMCNR(i_, 2, 2) = nwy;
    d_.DXM(i_) = sx * f;
    d_.DYM(i_) = sy * f;
    // From here on CUNIT describes the converted corners and spacing, no longer the unit the file
    // used. It must change together with them, or a reader of these arrays would scale them twice.
    d_.CUNIT(i_) = geo ? 3 : 2;

    // Resolution limits.
    const double dx = d_.DXM(i_);
    std::string dxs;
    platform::ignore(platform::write_internal(s_.io.formats, dxs, 24, "(D24.15)", {dx}),
                     "the 24 columns the format writes");
    const std::string what = geo ? " arc-seconds)" : " meters)";
    // Only the X spacing is tested against the limits. Beyond 60 arc-seconds or 1000 metres the
    // file is refused before its other corners are computed.
    if (dx > (geo ? 60.0 : 1000.0)) {
        block({"", "   ERROR: Horizontal resolution (" + dxs + what + " is too", "          large in NED file " + file_no() + ".",
               ""});
        message("E", "484", detail_i8(i_));
        return false;
    }
    const double lat = nwy / 3600;
    // The limit for geographic files widens with the latitude of the north edge. A spacing of 5
    // arc-seconds draws the warning at latitude 45, where the limit is 3, but not at 60, where it
    // is 6.
    const bool large = geo ? (dx > 3 && lat <= 50) || (dx > 6 && lat <= 70) || (dx > 9 && lat > 70) : dx > 100;
    const bool small = !large && dx < (geo ? 0.1 : 1.0);
    if (large || small) {
        block({"", " WARNING: Horizontal resolution (" + dxs + what + " may be",
               std::string(large ? "          too large in NED file " : "          too small in NED file ") + file_no() + ".",
               ""});
        message("W", "485", detail_i8(i_));
    }

    // The four corners.
    const double sww = nwy - d_.DYM(i_) * static_cast<double>(d_.NROWS(i_) - 1);
    const double nex = nwx + d_.DXM(i_) * static_cast<double>(d_.NCOLS(i_) - 1);
    // Corners are numbered clockwise from the south-west: 1 SW, 2 NW, 3 NE, 4 SE. Number 2 is the
    // one already stored above from the tie point.
    const double xs[4] = {nwx, nwx, nex, nex}, ys[4] = {sww, nwy, nwy, sww};
    static constexpr const char* NAMES[4] = {"SW", "NW", "NE", "SE"};
    for (int k = 1; k <= 4; ++k) {
        d_.DMCNR(i_, 1, k) = xs[k - 1];
        d_.DMCNR(i_, 2, k) = ys[k - 1];
        if (geo) {
            detail_fmt("(1X,A,' Corner Lon (degrees):',F12.6)", {NAMES[k - 1], xs[k - 1] / 3600});
            detail_fmt("(1X,A,' Corner Lat (degrees):',F12.6)", {NAMES[k - 1], ys[k - 1] / 3600});
        } else {
            detail_fmt("(1X,A,' Corner Easting  (meters): ',F12.3)", {NAMES[k - 1], xs[k - 1]});
            detail_fmt("(1X,A,' Corner Northing (meters): ',F12.3)", {NAMES[k - 1], ys[k - 1]});
        }
    }
    if (geo) {
        // The 0.03 arc-second nudge keeps a corner that rounding left just short of a zone
        // boundary on its eastern side: -280800.02 becomes -280799.99, just inside -78 degrees.
        // The same nudge below keeps a south edge at -0.02 in the northern hemisphere.
        const int z = utm_zone((nwx + 0.03) / 3600);
        d_.IZO(i_) = (sww + 0.03) / 3600 < 0 ? -z : z;
        s_.cnr.IZOND(i_) = d_.IZO(i_);
    }
    const int z = d_.IZO(i_);
    // Zone 0 means that none was found, so it fails along with anything beyond 60 in either
    // hemisphere.
    if (z != 0 && z >= -60 && z <= 60) {
        detail_fmt("(' Reference UTM Zone (SW corner): ',I3)", {z});
        return true;
    }
    block({"", "   ERROR: Invalid UTM Zone based on SW corner coordinates ", "          in NED file: " + file_no(),
           "          UTM Zone =  " + iw(z, 12),
           "          Projection may not be supported or file may not be NED data."});
    message("E", "486", detail_i8(i_));
    return false;
}

// Datum numbers fall into two groups, 1 and above 4 on one side, 2 to 4 on the other, and a shift
// is needed only across them. NADA 1 with NADD 4 needs it; NADA 4 with NADD 3 does not. A 0 on
// either side never asks for it. The flag is only raised, so one file is enough for the whole run.
void Geo::nadcon_need()
{
    const int a = s_.anc.NADA, n = d_.NADD(i_);
    if (((a == 1 || a > 4) && n >= 2 && n <= 4) || (a >= 2 && a <= 4 && (n == 1 || n > 4)))
        s_.ctl.L_NEEDNADCON = true;
}

void Geo::run()
{
    // These resets must come before key_step(), which already writes IPLAN and may mark CUNIT with
    // 9.
    d_.NADD(i_) = 0;
    d_.IZO(i_) = 0;
    s_.cnr.IZOND(i_) = 0;
    d_.CUNIT(i_) = 0;
    d_.IPLAN(i_) = 9;  // no model type: no system
    key_step();
    // Without a usable model type neither unit key can be applied, so the unit is marked unknown;
    // corners() then stops after the tie point, as IPLAN is 9.
    if (k_.model == 0) d_.CUNIT(i_) = 9;
    if (k_.model == 1) projected();
    if (k_.model == 2) geographic();
    elevation_units();
    if (!corners()) return;
    nadcon_need();
}

}  // namespace

// A fresh Geo for each file starts with empty Keys, so no code carries over from the file before.
void nedgeo(State& s, int i, const NedCheck& c) { Geo(s, i, c).run(); }

}  // namespace tervue
