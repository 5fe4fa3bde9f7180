// The check of the USGS DEM files named on CO DATAFILE (demchk): for every
// file a census of its first characters that tells its physical type, its
// header record (Record A) read into the terrain-file header arrays and
// listed in the map-detail file, and the checks of the codes that the
// later steps depend on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/format.hpp"
#include "platform/units.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/terrain/checks.hpp"
#include "tervue/terrain/demfile.hpp"

namespace tervue {

namespace {

// Checks the DEM files 1 to NUMDEM one after another in check_file, which takes a readable text
// file through two passes. The first opens it as one-byte records and counts characters to settle
// its type; the second reopens it by that type, reads Record A into s.dem, then lists and tests
// its codes. A failure sets s.ctl.DEMERR and the loop still goes on to the next file. demchk opens
// the map-detail file before the loop, as all the listing goes there, and sizes the profile arrays
// after it, from the largest NPROF met.
constexpr std::string_view MODNAM = "DEMCHK";
// Serves twice: without the full check the census stops at this many characters, and with it a
// first line end found beyond this position still leaves the file typed as one continuous record.
constexpr long long CENSUS_LIMIT = 10240;

constexpr std::array<std::string_view, 5> CDLVL = {"DEM-1", "DEM-2", "DEM-3", "DEM-4", " NED "};
// Indexed by FT - 1, so the order is tied to the values of FT: 1 continuous, 2 delimited, 4
// binary. The third entry keeps the fourth in its place.
constexpr std::array<std::string_view, 4> FTYPE = {
    "One Continuous Record - ASCII File", "Delimited File - DOS or UNIX", "not used", "Binary"};
constexpr std::array<std::string_view, 2> ELVPATN = {"regular", "random"};
constexpr std::array<std::string_view, 3> IPLANN = {"Geographic (lat/lon)", "UTM", "State Plane"};
constexpr std::array<std::string_view, 2> ACCUN = {"unknown accuracy", "See record type C for info"};
constexpr std::array<std::string_view, 4> SVOID = {"none", "suspect areas", "void areas",
                                                   "suspect and void areas"};
constexpr std::array<std::string_view, 4> VDATN = {
    "N.A.", "local mean sea level", "National Geodetic Vertical Datum 1929 (NGVD 29)",
    "North American Vertical Datum 1988 (NAVD 88)"};
constexpr std::array<std::string_view, 32> CHR = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The name of code v in a table of names w characters wide, blank beyond it.
template <std::size_t N>
std::string name_of(const std::array<std::string_view, N>& t, long long v, std::size_t w, long long first = 0)
{
    // With first = 1, a DEM level of 4 picks t[3], "DEM-4". The test against first must come
    // before the cast to an unsigned index, where a negative difference would turn into a huge
    // one.
    if (v < first || v - first >= static_cast<long long>(N)) return std::string(w, ' ');
    return common::fit(t[static_cast<std::size_t>(v - first)], w);
}

std::string num(long long v) { return std::to_string(v); }

void both(State& s, std::string_view line)
{
    common::putline(s.io, s.fil.DEMK, line);
    common::putline(s.io, platform::screen_unit, line);
}

// What the census found in the first characters of a file.
struct Census {
    // Position, counted from 1, at which the census ended: the line end, the character at the
    // limit, or one past the last character when the file runs out, so an empty file gives 1.
    // After a read error it is the first position of the request that failed.
    long long FLEN = 0;
    int FT = 1;
    bool binary = false;
    std::array<long long, 256> count{};
    platform::Status status = platform::Status::ok;  // a read error, else ok
};

// Reads the file on unit one character at a time, as far as the first line
// end, the end of the file, or (without check) the census limit.
Census census(State& s, int unit, bool check)
{
    Census c;
    constexpr std::size_t CHUNK = 65536;
    std::vector<std::uint8_t> bytes;
    long long j = 0;
    for (;;) {
        // Without the full check the first request asks for all 10240 characters. A full answer
        // returns inside the loop below, at the limit or at a line end, so a second request of
        // size zero is never made.
        const std::size_t want = check ? CHUNK : static_cast<std::size_t>(CENSUS_LIMIT - j);
        const platform::Status st = s.io.units.read_direct_records(unit, j + 1, want, bytes);
        if (st != platform::Status::ok && st != platform::Status::end_of_file) {
            c.FLEN = j + 1;
            c.status = st;
            return c;
        }
        // At the end of the file whatever bytes holds is not counted; the emptied buffer then
        // meets the short-read test below, which ends the loop.
        if (st == platform::Status::end_of_file) bytes.clear();
        for (const std::uint8_t b : bytes) {
            ++j;
            if (b == '\n' || b == '\r') {
                // In a DOS file the CR ends the census before its LF is seen. With the full check,
                // a first line end at position 1025 gives type 2 and one at 20000 gives type 1.
                c.FT = (check && j > CENSUS_LIMIT) ? 1 : 2;
                c.FLEN = j;
                return c;
            }
            ++c.count[b];
            if (!check && j == CENSUS_LIMIT) {
                c.FLEN = j;
                return c;
            }
        }
        if (bytes.size() < want) {  // the read after the last character meets the end
            c.FLEN = j + 1;
            return c;
        }
    }
}

// The first byte value counted more than once that is a control value or
// above 126 makes the file binary.
bool is_binary(const Census& c)
{
    // One stray character is tolerated: a single tab before the first line end leaves the file a
    // text file, two make it binary. CR and LF have no counts here, because the census returns
    // before counting them.
    for (int v = 0; v < 256; ++v)
        if (c.count[static_cast<std::size_t>(v)] > 1 && (v < 32 || v > 126)) return true;
    return false;
}

// Options for an input: an existing regular file, opened for reading. check_file adds the one-byte
// direct access that the census needs.
platform::OpenSpec reading(const std::string& file)
{
    platform::OpenSpec o;
    o.file = file;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;
    return o;
}

void report_census(State& s, int i, const Census& c)
{
    const Terrain& d = s.dem;
    const std::string_view ft = FTYPE[static_cast<std::size_t>(c.FT - 1)];
    both(s, "    Number of bytes read: " + num(c.FLEN));
    both(s, "    File Type:            " + std::string(ft));
    const int u = s.fil.DEMK;
    common::putline(s.io, u, "");
    s.io.put(u, "(42X,'   Length    File            ')");
    s.io.put(u, "(' File Name (w/o path up to 40 characters) ','    Read     Type     Binary?')");
    common::putline(s.io, u, "");
    // The type column is ten wide, so the name is cut to ten characters: the continuous type shows
    // as "One Contin".
    s.io.put(u, "(1X,A40,I10,2X,A10,3X,A3)",
             {d.FLN(i).view(), c.FLEN, ft.substr(0, 10), c.binary ? "YES" : "NO "});
    common::putline(s.io, u, "");
}

void report_binary(State& s, const Census& c)
{
    both(s, "    This may be a compressed or binary file.");
    const int u = s.fil.DEMK;
    common::putline(s.io, u, "");
    s.io.put(u, "('   Breakdown of the file by ASCII code',' count based on ',I9,' bytes:')", {c.FLEN});
    common::putline(s.io, u, "");
    common::putline(s.io, u, "      ASC  SYM    COUNT");
    for (int v = 0; v < 256; ++v) {
        const long long n = c.count[static_cast<std::size_t>(v)];
        if (n == 0) continue;
        // CHR has names for 0 to 31 only, so from 32 up the character itself is printed.
        std::string sym = v < 32 ? std::string(CHR[static_cast<std::size_t>(v)]) : std::string(1, static_cast<char>(v));
        s.io.put(u, "(6X,I3,3X,A3,I9)", {v, common::right(sym, 3), n});
    }
}

// Record A of file i into the header arrays: false when it cannot be read.
bool read_record_a(State& s, int i, int unit, int ft)
{
    std::string rec;
    if (ft == 1) {
        std::vector<std::uint8_t> bytes;
        // A continuous file has no early line end to mark off the header, so its first direct
        // record is taken instead. A record shorter than RECORD_A_COLUMNS counts as unreadable.
        if (!platform::ok(s.io.units.read_direct(unit, 1, bytes)) || bytes.size() < RECORD_A_COLUMNS)
            return false;
        rec.assign(bytes.begin(), bytes.end());
    } else {
        if (!platform::ok(s.io.units.read_line(unit, rec, DEM_RECL))) return false;
        // A DOS line may still carry its CR, which is cut off here with anything after it. Without
        // a CR, find gives npos and substr keeps the whole line.
        rec = rec.substr(0, rec.find('\r'));
    }
    return read_header(s, i, rec);
}

// A failed check of file i: E510 and the three error lines.
void check_failed(State& s, int i, std::string_view text)
{
    // check_file looks at this flag after list_codes to decide whether the listing goes on.
    s.ctl.DEMERR = true;
    common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "510", dem_hint(i));
    const int u = s.fil.DEMK;
    common::putline(s.io, u, " ERROR!");
    common::putline(s.io, u, std::string(text) + num(i));
    common::putline(s.io, u, " ");
}

// A code check: the normal line when v lies in [lo, hi], else E510 and the
// three error lines.
bool code_ok(State& s, int i, long long v, long long lo, long long hi, std::string_view text)
{
    // Both bounds are accepted values. Callers write the normal line only on true, so for a bad
    // code the error lines stand where that line would have been.
    if (v >= lo && v <= hi) return true;
    check_failed(s, i, text);
    return false;
}

// A spacing or vertical-scale check: a node spacing or elevation step that
// is not a positive number places every node on one spot or makes every
// elevation the same, so the file is refused rather than read.
bool resolution_ok(State& s, int i, double v)
{
    // The finite test turns away infinity, which would pass the comparison with zero.
    if (std::isfinite(v) && v > 0) return true;
    check_failed(s, i, " !!Invalid Spatial Resolution in DEM File: ");
    return false;
}

// The edges of UTM zone z as "  :from 84W to 78W": zone numbers taken by
// their size, longitudes west of Greenwich with W and east of it with E.
std::string zone_edges(int z)
{
    // Four columns for the degrees and one for the letter; a longer number becomes stars with the
    // letter kept. 180 counts as west and 0 as east, so zone 31 runs from 0E to 6E and zone 60
    // from 174E to 180W.
    auto edge = [](long long lon) {
        char b[32];
        const bool west = lon < 0 || lon == 180;
        std::snprintf(b, sizeof b, "%4lld%s", lon < 0 ? -lon : lon, west ? "W" : "E");
        std::string t(b);
        return t.size() > 5 ? std::string("****") + t.back() : t;
    };
    // Zone 17 gives 6 * 17 - 186 = -84 and 6 * 17 - 180 = -78, that is 84W to 78W, and zone -17
    // gives the same. The widening comes before the sign change because the smallest int has no
    // positive counterpart in int.
    const long long a = z < 0 ? -static_cast<long long>(z) : z;
    return "  :from" + edge(6 * a - 186) + " to" + edge(6 * a - 180);
}

// The first table of the listing, to "Number of map sides".
void list_codes(State& s, int i)
{
    const Terrain& d = s.dem;
    const int u = s.fil.DEMK;
    common::putline(s.io, u, "");
    s.io.put(u, "(4X,'File:        ',A)", {d.DEMFIL(i).trimmed()});
    s.io.put(u, "(4X,'Map Name:    ',A40)", {d.MAPN(i).view()});
    s.io.put(u, "(4X,'Addtl Data:  ',A40)", {d.FREEF(i).view()});
    s.io.put(u, "(4X,'Filler:      ',A55)", {d.FILR1(i).view()});
    s.io.put(u, "(4X,'Process Code:',A1)", {d.PROCODE(i).view()});
    s.io.put(u, "(4X,'Filler:      ',A1)", {d.FILR2(i).view()});
    s.io.put(u, "(4X,'Sectional Indicator:       ',A3)", {d.SECTNL(i).view()});
    s.io.put(u, "(4X,'Mapping Center origin Code:',A4)", {d.MCTR(i).view()});
    // A failed code does not return from here: the codes after it are still tested, so the bad
    // codes of this table are reported together before check_file stops.
    if (code_ok(s, i, d.DEMLVL(i), 1, 4, " !!Invalid DEM Level Code in DEM File: "))
        s.io.put(u, "(4X,'DEM Level Code:       ',I3,'  :',A5)", {d.DEMLVL(i), name_of(CDLVL, d.DEMLVL(i), 5, 1)});
    if (code_ok(s, i, d.ELEVPAT(i), 1, 2, " !!Invalid Elevation Pattern Code in DEM File: "))
        s.io.put(u, "(4X,'Elevation Pattern:    ',I3,'  :',A7)",
                 {d.ELEVPAT(i), name_of(ELVPATN, d.ELEVPAT(i), 7, 1)});
    if (code_ok(s, i, d.IPLAN(i), 0, 2, " !!Invalid Planimetric Reference Code in DEM File: "))
        s.io.put(u, "(4X,'Planimetric Ref. Sys: ',I3,'  :',A20)", {d.IPLAN(i), name_of(IPLANN, d.IPLAN(i), 20)});
    // Zone 0 gets no edges, since the formula would give 186W to 180W for it.
    const std::string edges = d.IZO(i) != 0 ? zone_edges(d.IZO(i)) : "";
    s.io.put(u, "(4X,'Coordinate Zone:      ',I3,A)", {d.IZO(i), edges});
    s.io.put(u, "(4X,'Map Projection Params:')");
    for (int r = 0; r < 3; ++r) {
        // The parameters are numbered from 1, five to a row: the rows start at 1, 6 and 11.
        const int k = 5 * r + 1;
        s.io.put(u, "(6X,5F12.4)",
                 {d.MPROJ(i, k), d.MPROJ(i, k + 1), d.MPROJ(i, k + 2), d.MPROJ(i, k + 3), d.MPROJ(i, k + 4)});
    }
    if (code_ok(s, i, d.CUNIT(i), 0, 3, " !!Invalid Planimetric Coordinates Code in DEM File: "))
        s.io.put(u, "(4X,'Coordinate Units:   ',I2,'  :',A11)", {d.CUNIT(i), name_of(CUNITN, d.CUNIT(i), 11)});
    if (code_ok(s, i, d.ELUNIT(i), 1, 2, " !!Invalid Elevation Units Code in DEM File: "))
        s.io.put(u, "(4X,'Elevation Units:    ',I2,'  :',A6)", {d.ELUNIT(i), name_of(LVLN, d.ELUNIT(i), 6)});
    s.io.put(u, "(4X,'Number of map sides:',I2)", {d.SIDZ(i)});
}

// The second table of the listing, from the corners on.
void list_extent(State& s, int i)
{
    const Terrain& d = s.dem;
    const int u = s.fil.DEMK;
    // check_file gets here only if list_codes accepted both codes, so these lookups see a CUNIT of
    // 0 to 3 and an ELUNIT of 1 or 2.
    const std::string cu = name_of(CUNITN, d.CUNIT(i), 11);
    const std::string eu = name_of(LVLN, d.ELUNIT(i), 6);
    static constexpr std::array<std::string_view, 4> corner = {"SW", "NW", "NE", "SE"};
    // k takes the corners clockwise from the southwest. The second index of DMCNR is 1 for easting
    // or longitude and 2 for northing or latitude.
    for (int k = 1; k <= 4; ++k) {
        const std::string c(corner[static_cast<std::size_t>(k - 1)]);
        s.io.put(u, "(4X,A,' Corner Easting  or Lon:  ',F12.4,'  :',A11)", {c, d.DMCNR(i, 1, k), cu});
        s.io.put(u, "(4X,A,' Corner Northing or Lat:  ',F12.4,'  :',A11)", {c, d.DMCNR(i, 2, k), cu});
    }
    s.io.put(u, "(4X,'Elevation - Min: ',F12.2,'  :',A6)", {d.ELEVMN(i), eu});
    s.io.put(u, "(4X,'Elevation - Max: ',F12.2,'  :',A6)", {d.ELEVMX(i), eu});
    s.io.put(u, "(4X,'CClockwise angle:',F12.2,'  :',A11)", {d.CNTRC(i), common::fit(CUNITN[0], 11)});
    s.io.put(u, "(4X,'Accuracy elevation code: ',I2,'  :',A26)", {d.ACCUC(i), name_of(ACCUN, d.ACCUC(i), 26)});
    // A refused spacing sets DEMERR, but the rest of this table and check_system still run, as
    // nothing after this point in check_file tests the flag.
    if (resolution_ok(s, i, d.DXM(i))) s.io.put(u, "(4X,'Spatial Res. X:   ',F9.4,'  :',A11)", {d.DXM(i), cu});
    if (resolution_ok(s, i, d.DYM(i))) s.io.put(u, "(4X,'Spatial Res. Y:   ',F9.4,'  :',A11)", {d.DYM(i), cu});
    if (resolution_ok(s, i, d.DCI(i))) s.io.put(u, "(4X,'Spatial Res. Z:   ',F9.4,'  :',A6)", {d.DCI(i), eu});
    s.io.put(u, "(4X,'Number of Rows:         ',I5)", {d.NROW(i)});
    s.io.put(u, "(4X,'Number of Profiles/Row: ',I5)", {d.NPROF(i)});
    s.io.put(u, "(4X,'Largest Primary Contour Interval: ',I4)", {d.LPRIM(i)});
    const char* contour = " !!Invalid Contour Units Code in DEM File: ";
    // Unlike the elevation unit, which must be 1 or 2, a contour unit of 0 is accepted here.
    if (code_ok(s, i, d.LPINT(i), 0, 2, contour))
        s.io.put(u, "(4X,'Contour Unit:                     ',I4,'  :',A6)", {d.LPINT(i), name_of(LVLN, d.LPINT(i), 6)});
    s.io.put(u, "(4X,'Smallest Primary Contour Interval:',I4)", {d.SPRIM(i)});
    if (code_ok(s, i, d.SPINT(i), 0, 2, contour))
        s.io.put(u, "(4X,'Contour Unit:                     ',I4,'  :',A6)", {d.SPINT(i), name_of(LVLN, d.SPINT(i), 6)});
    s.io.put(u, "(4X,'Data Source Date:        ',I4,'  :YYMM')", {d.DDATE(i)});
    s.io.put(u, "(4X,'Data Insp/Rev Date:      ',I4,'  :YYMM')", {d.DINSP(i)});
    s.io.put(u, "(4X,'Insp/Rev. Flag:          ',A1)", {d.INSPF(i).view()});
    s.io.put(u, "(4X,'Data Validation Flg:     ',I4)", {d.DVALD(i)});
    if (code_ok(s, i, d.SUSF(i), 0, 3, " !!Invalid Suspect & Void Flag in DEM File: "))
        s.io.put(u, "(4X,'Suspect & Void area flag:',I4,'  :',A22)", {d.SUSF(i), name_of(SVOID, d.SUSF(i), 22)});
    if (code_ok(s, i, d.VDAT(i), 0, 3, " !!Invalid Vertical Datum Code in DEM File: "))
        s.io.put(u, "(4X,'Vertical Datum:          ',I4,'  :',A47)", {d.VDAT(i), name_of(VDATN, d.VDAT(i), 47)});
    if (code_ok(s, i, d.NADD(i), 0, 7, " !!Invalid Horizontal Datum Code in DEM File: "))
        s.io.put(u, "(4X,'Horizontal Datum:        ',I4,'  :',A40)", {d.NADD(i), name_of(NADN, d.NADD(i), 40)});
    s.io.put(u, "(4X,'Data Edition:            ',I4)", {d.EDITN(i)});
    s.io.put(u,
             "(4X,'Percent Void:            ',I4,'  :If greater than zero, please refer to USGS Standards for',"
             "' Digital Elevation Models')",
             {d.PVOID(i)});
}

// The two groups share no code and together cover 1 to 7. Code 0 is in neither, so on either side
// of the comparison it leaves L_NEEDNADCON as it was.
bool datum_group_1(int n) { return n == 1 || n == 5 || n == 6 || n == 7; }
bool datum_group_2(int n) { return n == 2 || n == 3 || n == 4; }

// The datum group and the coordinate-system checks of file i.
void check_system(State& s, int i)
{
    const Terrain& d = s.dem;
    const int nadd = d.NADD(i), nada = s.anc.NADA;
    // NADA 1 with a file datum of 2 crosses the groups and raises the flag; NADA 1 with 5 does
    // not. The flag is not lowered for later files, so one such file is enough for the run.
    if (nadd >= 0 && nadd <= 7 &&
        ((datum_group_1(nada) && datum_group_2(nadd)) || (datum_group_2(nada) && datum_group_1(nadd))))
        s.ctl.L_NEEDNADCON = true;
    const std::string hint = detail_i8(i);
    auto fatal = [&](std::string_view code) {
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", code, hint);
        s.ctl.DEMERR = true;
    };
    // The units are tested before the zone, so a file gets one message at most: a UTM file with
    // CUNIT 3 and zone 0 gives 445 and not 446. A zone on a geographic file is only a warning,
    // while a UTM file needs a zone of 1 to 60 with either sign.
    if (d.IPLAN(i) == 0) {
        if (d.CUNIT(i) != 3)
            fatal("445");
        else if (d.IZO(i) != 0)
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "447", hint);
    } else if (d.IPLAN(i) == 1) {
        if (d.CUNIT(i) != 2)
            fatal("445");
        else if (d.IZO(i) == 0 || d.IZO(i) > 60 || d.IZO(i) < -60)
            fatal("446");
    } else {
        // Values outside 0 to 2 were refused in list_codes, so what arrives here is 2, State
        // Plane: a valid code for the listing, but an error for the run.
        fatal("448");
    }
}

// The check of file i.
void check_file(State& s, int i)
{
    Terrain& d = s.dem;
    const int u = s.fil.DEMK, unit = d.IDMUNT(i);
    const bool check = d.L_DEMCHECK(i);
    const std::string file(d.DEMFIL(i).trimmed());
    for (int to : {u, platform::screen_unit}) {
        common::putline(s.io, to, "");
        common::putline(s.io, to, "***********************");
        common::putline(s.io, to, " OPENING FILE: ");
        common::putline(s.io, to, "");
        s.io.put(to, "('   DEM File #:    ',I6)", {i});
        common::putline(s.io, to, "   DEM File Name: " + file);
        common::putline(s.io, to, "");
        if (check)
            common::putline(s.io, to, "   Full analysis of file structure on a byte-by-byte basis.");
        else
            s.io.put(to, "('   Partial analysis of file structure ','using first ',I8,' characters.')",
                     {CENSUS_LIMIT});
        common::putline(s.io, to, "");
    }

    platform::OpenSpec o = reading(file);
    o.form = platform::Form::unformatted;
    o.access = platform::Access::direct;
    // With one-byte records a record number is a character position, the unit in which census
    // counts and the read-error message below reports.
    o.recl = 1;
    if (!platform::ok(s.io.units.open(unit, o))) {
        platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "500", dem_hint(i));
        s.ctl.DEMERR = true;
        return;
    }
    d.FLN(i) = short_name(file);
    Census c = census(s, unit, check);
    // The census connection ends here because the file is opened again below, by its type, on the
    // unit that the later reads and closes use.
    platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
    if (c.status != platform::Status::ok) {
        common::putline(s.io, u, "");
        s.io.put(u, "('Error occurred reading DEM file at ','record (character) number: ',I10)", {c.FLEN});
        s.io.put(u, "('   IOSTAT = ',I10)", {static_cast<int>(c.status)});
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "510", dem_hint(i));
        s.ctl.DEMERR = true;
        return;
    }
    c.binary = is_binary(c);
    if (c.binary) c.FT = 4;
    // Binary overrides the type found from line ends. The result is stored before open_dem is
    // called, which is handed only s and i.
    d.FT(i) = c.FT;
    report_census(s, i, c);
    if (c.binary) {
        report_binary(s, c);
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "362", dem_hint(i));
        s.ctl.DEMERR = true;
        return;
    }

    if (!open_dem(s, i)) {
        s.io.put(u, "(1X,'    Problem Opening ',A,' as a particular file type (eg DOS)')", {file});
        platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "500", dem_hint(i));
        s.ctl.DEMERR = true;
        return;
    }
    common::putline(s.io, u, "");
    common::putline(s.io, u, " Attempt to read file using USGS Record Type A format.");
    if (!read_record_a(s, i, unit, c.FT)) {
        common::putline(s.io, u, "    Problem Reading Appendix A data from:" + file);
        platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "510", dem_hint(i));
        s.ctl.DEMERR = true;
        return;
    }
    // DEMERR is not cleared between files, so an error in an earlier file also ends a later file's
    // listing after this table, before list_extent, check_system and the profile maximum.
    list_codes(s, i);
    // The listing stops here after a failed code, but the file is closed:
    // left connected, it could not be opened for a later DATAFILE that
    // names it again.
    if (s.ctl.DEMERR) {
        platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
        return;
    }
    list_extent(s, i);
    check_system(s, i);
    // Only files that get past the DEMERR test count towards the maximum.
    s.prf.MAXPRF = std::max(s.prf.MAXPRF, d.NPROF(i));
    platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
    both(s, "");
    both(s, "CLOSING THE FILE.");
}

}  // namespace

void demchk(State& s)
{
    // Both are reset once per run, before the loop, because the files only raise them.
    s.ctl.L_NEEDNADCON = false;
    s.prf.MAXPRF = 0;
    // Without the map-detail file there is nowhere to list to, so no DEM file is checked and
    // close_mapdet is not called.
    if (!open_mapdet(s, MODNAM)) {
        s.ctl.DEMERR = true;
        return;
    }
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        s.dem.IDEM = i;
        check_file(s, i);
    }

    const long long n = s.prf.MAXPRF;
    Profiles& p = s.prf;
    // Every array gets the same length n, enough for the file with the most profiles: files of 300
    // and 450 profiles give 450. The chain stops at the first refused allocation, leaving the
    // arrays after it untouched.
    const bool sized = common::allocate_array(s.sz, p.XBASE, {n}) && common::allocate_array(s.sz, p.YBASE, {n}) &&
                       common::allocate_array(s.sz, p.NODES, {n}) && common::allocate_array(s.sz, p.IZONP, {n}) &&
                       common::allocate_array(s.sz, p.LOCEL, {n}) && common::allocate_array(s.sz, p.MINEL, {n}) &&
                       common::allocate_array(s.sz, p.MAXEL, {n});
    if (!sized) {  // a run past its memory cap
        both(s, " Not enough memory for the profiles of the largest DEM file");
        s.ctl.DEMERR = true;
    }
    // Reached after a memory failure too, so the map-detail file is still closed and the exit
    // lines are written.
    close_mapdet(s, MODNAM);
}

}  // namespace tervue
