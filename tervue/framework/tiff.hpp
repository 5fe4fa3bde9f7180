// The tags of a NED GeoTIFF file as the TIFF reader (read_tifftags) leaves
// them: one record per entry of the file's first image directory, one per
// GeoKey of its GeoKey directory, every value in the processor's terms, and
// the three flags that say how the reading went. The NED file check and
// its georeferencing steps take the tags and keys from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array.hpp"

namespace tervue {

// One directory entry (TTAGS) or one GeoKey (GKEYS). Only the value list
// of the entry's field type (or the key's location) is filled, NVALUES
// long; a record with PROBLEM set has no values.
struct TagRec {
    std::int64_t TAGID = 0;
    std::int64_t FIELDTYPE = 0;  // TIFF field type; for a key: 0, 34736 or 34737
    std::int64_t NVALUES = 0;
    std::int64_t VALOFFSET = 0;  // 0 where the values lie in the entry (or the key)
    bool PROBLEM = false;
    std::string CHARS;
    std::vector<std::int64_t> INTS;
    std::vector<double> REALS;
    std::vector<std::array<std::int64_t, 2>> RATIOS;  // numerator, denominator
};

struct TiffTags {
    std::vector<TagRec> TTAGS;
    std::vector<TagRec> GKEYS;
    common::Array<std::int64_t> SAMPLEFORMAT;  // per terrain file (the NED check fills it)
    bool SWAPBYTES = false;  // the file's byte order differs from the processor's
    bool TIFFERR = false;    // the reading ended early: the records must not be used
    bool TIFFWRN = false;    // an entry or key was unusable or irregular
    bool ALLERR = false;     // a record array or value list could not be obtained
    std::int64_t FILESIZE = 0;  // bytes of the file last read
};

}  // namespace tervue
