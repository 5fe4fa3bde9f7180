// What the NED file check (nedchk) hands its georeferencing steps for one
// file: the tags and keys it looks for, each with whether it was found and
// where in s.tif, and the raster position of the tie point.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdio>
#include <string>
#include <string_view>

#include "tervue/framework/state.hpp"

namespace tervue {

// A tag (or key) of the check table: code, 20-character name, and the
// position of the matching record in TTAGS (or GKEYS), -1 when absent.
struct NedItem {
    int code = 0;
    std::string_view name;
    int pos = -1;
    bool found() const { return pos >= 0; }
};

struct NedCheck {
    std::array<NedItem, 14> tags{{{256, "ImageWidth          "},
                                  {257, "ImageLength         "},
                                  {258, "BitsPerSample       "},
                                  {259, "Compression         "},
                                  {273, "StripOffsets        "},
                                  {274, "Orientation         "},
                                  {277, "SamplesPerPixel     "},
                                  {278, "RowsPerStrip        "},
                                  {322, "TileWidth           "},
                                  {323, "TileLength          "},
                                  {324, "TileOffsets         "},
                                  {339, "SampleFormat        "},
                                  {33550, "ModelPixelScale     "},
                                  {33922, "ModelTiePoint       "}}};
    std::array<NedItem, 9> keys{{{1024, "GTModelType         "},
                                 {1025, "GTRasterType        "},
                                 {2048, "GeographicType      "},
                                 {2050, "GeogGeodeticDatum   "},
                                 {2054, "GeogAngularUnits    "},
                                 {2056, "GeogEllipsoid       "},
                                 {3072, "ProjectedCSType     "},
                                 {3076, "ProjLinearUnits     "},
                                 {4099, "VerticalUnits       "}}};
    // The raster column, row and vertical position of the tie point.
    double tie_i = 0, tie_j = 0, tie_k = 0;
    // The file's Compression was refused: its strips or tiles hold
    // compressed bytes, whose sizes the raster's do not give.
    bool compressed = false;

    const NedItem& tag(int code) const
    {
        for (const NedItem& t : tags)
            if (t.code == code) return t;
        return tags[0];
    }
    const NedItem& key(int code) const
    {
        for (const NedItem& k : keys)
            if (k.code == code) return k;
        return keys[0];
    }
};

// The georeferencing steps of NED file i, the last steps of its check.
void nedgeo(State& s, int i, const NedCheck& c);

// v right-aligned in w columns (Iw), asterisks when it does not fit.
inline std::string iw(long long v, int w)
{
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    const std::string t(b);
    return static_cast<int>(t.size()) > w ? std::string(static_cast<std::size_t>(w), '*') : t;
}

// A message of the NED check (routine NEDCHK); a fatal one sets NEDERR.
void ned_message(State& s, std::string_view type, std::string_view code, const std::string& hint);

// Lines of a warning or error block: first to the screen, then to the
// map-detail file.
void ned_block(State& s, std::initializer_list<std::string> lines);

// "NED#" and the file number in 4 columns (9999 above that).
inline std::string ned_hint(int i)
{
    char b[16];
    std::snprintf(b, sizeof b, "NED#%4d", i > 9999 ? 9999 : i);
    return b;
}

}  // namespace tervue
