// The check of the NED GeoTIFF files named on CO DATAFILE (nedchk): for
// every file its tags and GeoKeys read by the TIFF reader, the fourteen
// tags that the raster conversion needs checked and stored in the
// terrain-file header arrays, the raster's organisation in strips or tiles
// (which must cover the raster and lie within the file), and then the
// file's georeferencing (nedgeo). Everything found is listed in the
// map-detail file.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/allocate.hpp"
#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/units.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/terrain/checks.hpp"
#include "tervue/terrain/demfile.hpp"
#include "tervue/terrain/ned.hpp"
#include "tervue/terrain/tifftags.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "NEDCHK";
constexpr std::array<std::string_view, 3> FORMS = {"unsigned integer", "signed integer", "floating point"};

void block(State& s, std::initializer_list<std::string> lines) { ned_block(s, lines); }

void message(State& s, std::string_view type, std::string_view code, const std::string& hint)
{
    ned_message(s, type, code, hint);
}

// A record holds what the check reads of its tag: the integer tags at
// least one integer, the model tags their three or six reals.
bool usable(const TagRec& r, int code)
{
    if (r.PROBLEM) return false;
    if (code == 33550) return r.REALS.size() >= 3;
    if (code == 33922) return r.REALS.size() >= 6;
    return !r.INTS.empty();
}

// Marks every table entry found in the records, the later of two records
// of one code winning.
template <std::size_t N>
void match(std::array<NedItem, N>& table, const std::vector<TagRec>& recs)
{
    for (NedItem& t : table) t.pos = -1;
    for (std::size_t p = 0; p < recs.size(); ++p)
        for (NedItem& t : table)
            if (recs[p].TAGID == t.code && usable(recs[p], t.code)) t.pos = static_cast<int>(p);
}

std::string tag_head(const NedItem& t, std::string_view lead)
{
    return std::string(lead) + iw(t.code, 5) + ": " + std::string(t.name);
}

void not_found_warning(State& s, int i, const NedItem& t, std::string_view default_line)
{
    message(s, "W", "450", detail_i8(t.code));
    block(s, {"", tag_head(t, " WARNING: TIFF Tag ") + " was not found - default used for",
              "          NED file: " + iw(i, 6) + ".", std::string(default_line), ""});
}

void unsupported(State& s, int i, const NedItem& t, long long v)
{
    message(s, "E", "455", detail_i8(t.code));
    block(s, {"", tag_head(t, "   ERROR: TIFF Tag ") + " had an unsupported value (" + iw(v, 10) + ")",
              "          for NED file: " + iw(i, 6) + ".", ""});
}

// E455 for a model tag (pixel scale or tie point) whose value v cannot
// place or scale the raster.
void unsupported_real(State& s, int i, const NedItem& t, double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%10.4G", v);
    message(s, "E", "455", detail_i8(t.code));
    block(s, {"", tag_head(t, "   ERROR: TIFF Tag ") + " had an unsupported value (" + b + ")",
              "          for NED file: " + iw(i, 6) + ".", ""});
}

// The first value of a model tag that is not a number or is infinite, or
// for the pixel scale a pixel size that is not positive (the raster read
// north-west first would be mirrored or of no extent) or a negative
// vertical scale (the terrain upside down); 0 when every value is usable.
const double* unusable_real(const TagRec& r, int code)
{
    const std::size_t n = code == 33550 ? 3 : 6;
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(r.REALS[k])) return &r.REALS[k];
    if (code != 33550) return nullptr;
    for (std::size_t k = 0; k < 2; ++k)
        if (r.REALS[k] <= 0) return &r.REALS[k];
    return r.REALS[2] < 0 ? &r.REALS[2] : nullptr;
}

// The tag step: every tag of the table stored or reported.
void tag_step(State& s, int i, NedCheck& c, bool& strips, bool& tiles)
{
    Terrain& d = s.dem;
    const std::vector<TagRec>& tt = s.tif.TTAGS;
    const int u = s.fil.DEMK;
    for (const NedItem& t : c.tags) {
        if (!t.found()) {
            switch (t.code) {
            case 259: not_found_warning(s, i, t, "          Compression = 1; uncompressed"); break;
            case 274:
                not_found_warning(s, i, t, "          Orientation = 1; row-major with (0,0) = NW corner");
                break;
            case 277: not_found_warning(s, i, t, "          SamplesPerPixel = 1"); break;
            case 339:
                not_found_warning(s, i, t, "          SampleFormat = 1; unsigned integer");
                s.tif.SAMPLEFORMAT(i) = 1;
                break;
            case 256:
            case 257:
            case 258:
            case 33550:
            case 33922:
                message(s, "E", "450", detail_i8(t.code));
                block(s, {"", tag_head(t, "   ERROR: TIFF Tag ") + " was not found for NED file: " + iw(i, 6) + ".",
                          ""});
                break;
            default: break;
            }
            continue;
        }
        const TagRec& r = tt[static_cast<std::size_t>(t.pos)];
        const std::int64_t v = r.INTS.empty() ? 0 : r.INTS[0];
        switch (t.code) {
        case 256:
            d.NCOLS(i) = v;
            d.NPROF(i) = static_cast<int>(std::min<std::int64_t>(v, INT_MAX));
            s.io.put(u, "(A,I8)", {" Columns (profiles):   ", v});
            break;
        case 257:
            d.NROWS(i) = v;
            s.io.put(u, "(A,I8)", {" Rows (nodes/profile): ", v});
            break;
        case 278: d.ROWSPERSTRIP(i) = v; break;
        case 322: d.TILEWID(i) = v; break;
        case 323: d.TILELEN(i) = v; break;
        case 258:
            if (v != 8 && v != 16 && v != 32 && v != 64) {
                unsupported(s, i, t, v);
                break;
            }
            d.BYTESPERSAMPLE(i) = v / 8;
            if (v == 8) {
                message(s, "W", "455", detail_i8(t.code));
                block(s, {"", tag_head(t, " WARNING: TIFF Tag ") + " had an unexpected value (" + iw(v, 10) + ")",
                          "          for NED file: " + iw(i, 6) + ";",
                          "          Bytes per sample = 1; limited data range", ""});
            }
            break;
        case 259:
            if (v != 1) {
                unsupported(s, i, t, v);
                c.compressed = true;
            }
            break;
        case 274:
        case 277:
            if (v != 1) unsupported(s, i, t, v);
            break;
        case 339:
            if (v >= 1 && v <= 3)
                s.tif.SAMPLEFORMAT(i) = v;
            else
                unsupported(s, i, t, v);
            break;
        case 273:
            d.DATAOS(i) = r.INTS;
            strips = true;
            break;
        case 324:
            // A file with both lists is read as strips: the strip offsets stay.
            if (!strips) d.DATAOS(i) = r.INTS;
            tiles = true;
            break;
        case 33550:
            d.PXLSCALEX(i) = r.REALS[0];
            d.PXLSCALEY(i) = r.REALS[1];
            d.PXLSCALEZ(i) = r.REALS[2];
            d.DCI(i) = r.REALS[2] != 0 ? r.REALS[2] : 1.0;
            if (const double* bad = unusable_real(r, t.code)) unsupported_real(s, i, t, *bad);
            break;
        case 33922:
            c.tie_i = r.REALS[0];
            c.tie_j = r.REALS[1];
            c.tie_k = r.REALS[2];
            d.TIEPTX(i) = r.REALS[3];
            d.TIEPTY(i) = r.REALS[4];
            d.TIEPTZ(i) = r.REALS[5];
            if (const double* bad = unusable_real(r, t.code)) unsupported_real(s, i, t, *bad);
            break;
        default: break;
        }
    }
}

void layout_error(State& s, int i, const std::string& why)
{
    message(s, "E", "475", std::string(s.dem.TIFFTYPE(i).view()));
    block(s, {"", "   ERROR: GeoTIFF data organization (strips or tiles) " + why,
              "          for NED file: " + iw(i, 6) + ".", ""});
}

// The strips or tiles must cover the raster and each lie within the file:
// E475 for a layout that does not, E510 for a piece past the file's end.
void layout_check(State& s, int i, const NedCheck& c)
{
    const Terrain& d = s.dem;
    if (!c.tag(256).found() || !c.tag(257).found() || d.BYTESPERSAMPLE(i) == 0) return;  // reported already
    if (c.compressed) return;  // E455 already; compressed pieces cannot be measured as raw
    const std::int64_t ncols = d.NCOLS(i), nrows = d.NROWS(i), bps = d.BYTESPERSAMPLE(i);
    if (ncols < 1 || nrows < 1) {
        layout_error(s, i, "is empty: the raster has no column or no row");
        return;
    }
    const bool strip = d.TIFFTYPE(i) == "strip";
    const std::int64_t across = strip ? 1 : d.TILEWID(i), down = strip ? d.ROWSPERSTRIP(i) : d.TILELEN(i);
    if (across < 1 || down < 1) {
        layout_error(s, i, strip ? "has strips of no row" : "has tiles of no width or length");
        return;
    }
    const std::int64_t pieces_down = (nrows + down - 1) / down;
    const std::int64_t pieces_across = strip ? 1 : (ncols + across - 1) / across;
    const std::int64_t n = static_cast<std::int64_t>(d.DATAOS(i).size());
    if (n / pieces_across < pieces_down) {
        layout_error(s, i, "has too few " + std::string(strip ? "strips" : "tiles") + " for the raster");
        return;
    }
    // Bytes of a full piece; the last strip is shorter. A piece larger than
    // the file cannot lie in it.
    const std::int64_t size = s.tif.FILESIZE;
    const std::int64_t width = strip ? ncols : across;
    for (std::int64_t k = 0; k < pieces_across * pieces_down; ++k) {
        const std::int64_t rows = strip ? std::min(down, nrows - k * down) : down;
        const std::int64_t off = d.DATAOS(i)[static_cast<std::size_t>(k)];
        const bool inside = width <= size / bps && rows <= size / (width * bps) && off >= 0 &&
                            off <= size - rows * width * bps;
        if (!inside) {
            message(s, "E", "510", ned_hint(i));
            block(s, {"", "   ERROR: " + std::string(strip ? "Strip " : "Tile ") + std::to_string(k + 1) +
                              " lies beyond the end of NED file: " + iw(i, 6) + ".",
                      ""});
            return;
        }
    }
}

// The organisation step: strips, strips of the whole raster, or tiles.
void organisation(State& s, int i, const NedCheck& c, bool strips, bool tiles)
{
    Terrain& d = s.dem;
    const int u = s.fil.DEMK;
    if (strips && c.tag(278).found()) {
        d.TIFFTYPE(i) = "strip";
        common::putline(s.io, u, " TIFF Data Organization: Strips");
        s.io.put(u, "(A,I6)", {"           RowsPerStrip: ", d.ROWSPERSTRIP(i)});
    } else if (strips) {
        d.TIFFTYPE(i) = "strip";
        common::putline(s.io, u, " TIFF Data Organization: Strips");
        d.ROWSPERSTRIP(i) = d.NROWS(i);
        not_found_warning(s, i, c.tag(278), "          RowsPerStrip = file length (nRows)");
    } else if (tiles && c.tag(322).found() && c.tag(323).found()) {
        d.TIFFTYPE(i) = "tile";
        common::putline(s.io, u, " TIFF Data Organization:  Tiles");
        s.io.put(u, "(A,I6)", {"            Tile Length: ", d.TILELEN(i)});
        s.io.put(u, "(A,I6)", {"             Tile Width: ", d.TILEWID(i)});
    } else {
        message(s, "E", "475", std::string(d.TIFFTYPE(i).view()));
        block(s, {"", "   ERROR: GeoTIFF data organization scheme (strips or tiles)",
                  "          could not be determined for NED file: " + iw(i, 6) + ".", ""});
        return;
    }
    layout_check(s, i, c);
}

// The check of file i; false when its tags could not be read, which ends
// the check of the run's files.
bool check_file(State& s, int i, NedCheck& c)
{
    Terrain& d = s.dem;
    const int u = s.fil.DEMK;
    d.FLN(i) = short_name(d.DEMFIL(i).view());
    d.MAPN(i) = "NED:" + std::string(d.FLN(i).view().substr(0, 36));
    for (int to : {u, platform::screen_unit}) {
        common::putline(s.io, to, "");
        common::putline(s.io, to, "***********************");
        common::putline(s.io, to, " OPENING FILE: ");
        common::putline(s.io, to, "");
        s.io.put(to, "('   NED File #:    ',I6)", {i});
        s.io.put(to, "('   NED File Name: ',A200)", {d.DEMFIL(i).view()});
        common::putline(s.io, to, "");
    }

    read_tifftags(s, d.DEMFIL(i).view(), d.IDMUNT(i), s.fil.MAPDET_FILE.view(), u, d.L_TIFFDEBUG(i),
                  d.TIFFDBGFIL(i).view(), d.ITIFFDBG_UNT(i));
    const TiffTags& t = s.tif;
    if (t.TIFFWRN) message(s, "W", "480", detail_i8(i));
    if (t.TIFFERR) message(s, "E", "481", detail_i8(i));
    if (t.ALLERR) message(s, "E", "482", detail_i8(i));
    if (t.TIFFERR || t.ALLERR) return false;
    d.DEMLVL(i) = 5;
    d.BYTESWAP(i) = t.SWAPBYTES;

    match(c.tags, t.TTAGS);
    match(c.keys, t.GKEYS);
    c.tie_i = c.tie_j = c.tie_k = 0;
    c.compressed = false;
    bool strips = false, tiles = false;
    tag_step(s, i, c, strips, tiles);
    organisation(s, i, c, strips, tiles);
    const std::int64_t f = t.SAMPLEFORMAT(i);
    if (f >= 1 && f <= 3)
        common::putline(s.io, u, " TIFF Data SampleFormat: " + std::string(FORMS[static_cast<std::size_t>(f - 1)]));
    s.io.put(u, "(A,I6)", {"         BytesPerSample: ", d.BYTESPERSAMPLE(i)});
    nedgeo(s, i, c);
    return true;
}

}  // namespace

void ned_message(State& s, std::string_view type, std::string_view code, const std::string& hint)
{
    common::errhdl(s, s.rs.PATH.view(), MODNAM, type, code, hint);
    if (type == "E") s.ctl.NEDERR = true;
}

void ned_block(State& s, std::initializer_list<std::string> lines)
{
    for (int to : {platform::screen_unit, s.fil.DEMK})
        for (const std::string& l : lines) common::putline(s.io, to, l);
}

void nedchk(State& s)
{
    s.ctl.L_NEEDNADCON = false;
    common::Array<std::int64_t>& f = s.tif.SAMPLEFORMAT;
    if (f.allocated()) common::release_array(s.sz, f);
    if (!common::allocate_array(s.sz, f, {std::max(s.sz.NDEM, 1)})) {
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "482", detail_i8(0));
        s.ctl.NEDERR = true;
        return;
    }
    for (int i = 1; i <= std::max(s.sz.NDEM, 1); ++i) f(i) = 1;
    NedCheck c;

    if (!open_mapdet(s, MODNAM)) {
        s.ctl.NEDERR = true;
        return;
    }
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        s.dem.IDEM = i;
        if (!check_file(s, i, c)) {
            s.ctl.NEDERR = true;
            break;
        }
    }

    close_mapdet(s, MODNAM);
}

}  // namespace tervue
