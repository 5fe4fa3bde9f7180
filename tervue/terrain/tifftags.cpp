// The TIFF and GeoTIFF tag reader: the header, the first image directory
// and the GeoKey directory of a NED GeoTIFF file, read byte by byte at
// explicit positions through 1-byte direct-access records and decoded in
// the file's own byte order, into the tag records of s.tif. Every count and
// offset is checked against the file's size before anything is allocated
// or read, and every GeoKey against the values of the tag it points into.
#include "tervue/terrain/tifftags.hpp"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"
#include "platform/format.hpp"
#include "platform/units.hpp"
#include "tervue/framework/outfile.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "TIFFTAGS";
constexpr std::string_view PATHWY = "RN";

// Indexed by the TIFF field type. The names are padded to nine characters to fill the A9 column of
// the debug listing.
constexpr std::array<std::string_view, 13> TYPELIST = {"undefined", "byte     ", "ascii    ", "short    ",
                                                       "long     ", "rational ", "sbyte    ", "undefined",
                                                       "sshort   ", "slong    ", "srational", "float    ",
                                                       "double   "};
// Bytes per value, indexed by the same field type; entry() multiplies it by the count to find how
// much to read.
constexpr std::array<int, 13> TYPELENGTHS = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// The tags of the GeoTIFF standard that hold the key directory, the keys' real values and their
// texts. The last two also appear as the FIELDTYPE of a key, naming the tag where its values lie.
constexpr std::int64_t GEOKEYS = 34735, GEODOUBLES = 34736, GEOASCII = 34737;

// Type 7, opaque bytes in TIFF, is refused along with unknown numbers. The test comes before
// TYPELENGTHS is indexed, so the index stays within the table.
bool defined_type(std::int64_t t) { return t >= 1 && t <= 12 && t != 7; }

std::string i_w(long long v, int w)
{
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    return b;
}

// Where the values of a GeoTIFF tag start and how many bytes they take.
struct Noted {
    // Stays false for a tag that is absent or has no values, which key() and run() treat alike.
    bool noted = false;
    std::int64_t start = 0, bytes = 0;
};

// One reading of one file: the open units, the file's order, and whether
// a failure has ended it.
class Reader {
public:
    // The names are copied into strings of the reader's own, so the caller's views need not
    // outlive the constructor.
    Reader(State& s, std::string_view file, int unit, std::string_view detail_file, int detail_unit, bool debug,
           std::string_view debug_file, int debug_unit)
        : s_(s), t_(s.tif), file_(common::trimr(file)), unit_(unit), detail_file_(common::trimr(detail_file)),
          detail_(detail_unit), debug_(debug), debug_file_(common::trimr(debug_file)), dbg_(debug_unit)
    {
    }

    void run();

private:
    // Output. Each returns false once the reading has failed.
    bool detail(std::string_view line);
    bool detail_fmt(std::string_view fmt, std::initializer_list<platform::Value> items);
    bool dbg(std::string_view line);
    bool dbg_fmt(std::string_view fmt, std::initializer_list<platform::Value> items);
    bool dbg_free(std::string_view line) { return dbg_fmt("(1X,A)", {line}); }
    // A problem text: an empty line and its lines, on the screen and in the
    // map-detail file (a failure to write it there ignored when quiet).
    void problem(std::initializer_list<std::string> lines, bool quiet = false);
    // Both end the reading by setting failed_, after which the output and read methods return
    // false at once. fail_read raises TIFFERR and closes the input; fail_alloc raises ALLERR and
    // leaves the closing to read_tifftags.
    void fail_read();
    void fail_alloc();

    // Bytes n from pos into buf: false (and the read failure) when they do
    // not all lie in the file or cannot be read.
    bool bytes(std::int64_t pos, std::int64_t n);
    // Decodes len bytes, at most 8, from place at of buf_, not of the file; the caller must have
    // read that far with bytes().
    std::uint64_t number(std::size_t at, int len) const;
    bool u16(std::int64_t pos, std::int64_t& v);
    bool obtain(std::int64_t n);

    bool entry(TagRec& r, std::int64_t q);
    bool key(TagRec& r, std::int64_t q);
    bool list_values(const TagRec& r, bool key);

    State& s_;
    TiffTags& t_;
    std::string file_;
    int unit_;
    std::string detail_file_;
    int detail_;
    bool debug_;
    std::string debug_file_;
    int dbg_;
    bool big_ = false;     // the file is big-endian
    bool failed_ = false;  // TIFFERR or ALLERR ended the reading
    // The bytes of the last read only. Each call of bytes(), also through u16(), replaces them, so
    // whatever is needed must be decoded before the next read.
    std::vector<std::uint8_t> buf_;
    // Filled by entry() as the tags go by and used once all of them are read, so the keys do not
    // depend on the order of the tags in the file.
    Noted keys_, doubles_, ascii_;
};

bool Reader::detail(std::string_view line) { return detail_fmt("(A)", {line}); }

bool Reader::detail_fmt(std::string_view fmt, std::initializer_list<platform::Value> items)
{
    if (failed_) return false;
    if (platform::ok(s_.io.write(detail_, fmt, items))) return true;
    // Quiet, because this text also goes to the map-detail file that has just failed; otherwise
    // problem() would call detail() and come back here without end. It comes before failed_ is
    // set, since problem() keeps to the screen after that.
    problem({" There was a problem writing to the file:", " " + detail_file_}, true);
    common::errhdl(s_, PATHWY, MODNAM, "E", "520", "  MAPDET");
    t_.TIFFERR = true;
    failed_ = true;
    platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
    return false;
}

bool Reader::dbg(std::string_view line) { return dbg_fmt("(A)", {line}); }

bool Reader::dbg_fmt(std::string_view fmt, std::initializer_list<platform::Value> items)
{
    if (failed_) return false;
    // Without a debug listing each write counts as done, so callers can chain these calls without
    // asking for debug_ first.
    if (!debug_ || platform::ok(s_.io.write(dbg_, fmt, items))) return true;
    problem({" There was a problem writing to the file:", " " + debug_file_}, true);
    common::errhdl(s_, PATHWY, MODNAM, "E", "520", " TIFFDBG");
    t_.TIFFERR = true;
    failed_ = true;
    platform::ignore(s_.io.units.close(dbg_), "the failure is reported above");
    return false;
}

void Reader::problem(std::initializer_list<std::string> lines, bool quiet)
{
    common::putline(s_.io, platform::screen_unit, "");
    for (const std::string& l : lines) common::putline(s_.io, platform::screen_unit, l);
    // The screen has the text in any case; the map-detail file is left alone once the reading has
    // ended.
    if (failed_) return;
    bool ok = platform::ok(common::write_line(s_.io, detail_, ""));
    // The first line that cannot be written stops the rest, as ok is tested before each write.
    for (const std::string& l : lines) ok = ok && platform::ok(common::write_line(s_.io, detail_, l));
    // The lines above bypass detail(), so a failure among them has set no flag yet. Writing once
    // more through detail() lets it raise E520 and TIFFERR if the file still refuses.
    if (!ok && !quiet) detail("");  // records the write failure
}

void Reader::fail_read()
{
    problem({" There was a problem reading the file:", " " + file_}, true);
    common::errhdl(s_, PATHWY, MODNAM, "E", "510", "TIF File");
    t_.TIFFERR = true;
    failed_ = true;
    platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
}

void Reader::fail_alloc()
{
    // Not quiet: if the map-detail file refuses this text, TIFFERR is raised besides ALLERR.
    problem({" An allocation error occurred while processing the file:", file_});
    t_.ALLERR = true;
    failed_ = true;
}

bool Reader::bytes(std::int64_t pos, std::int64_t n)
{
    if (failed_) return false;
    buf_.clear();
    // Subtracting pos from the size avoids a sum that could overflow, and the tests before it keep
    // the difference from being negative. In a file of 100 bytes, 4 bytes from 96 pass and 5 do
    // not; 0 bytes from 100 are allowed.
    if (pos < 0 || n < 0 || pos > t_.FILESIZE || n > t_.FILESIZE - pos) {
        fail_read();
        return false;
    }
    if (n == 0) return true;
    // File positions count from 0 and records from 1, so the byte at pos is record pos + 1.
    const platform::Status st =
        s_.io.units.read_direct_records(unit_, pos + 1, static_cast<std::size_t>(n), buf_);
    // A read that ends early is a failure too, so callers may decode all n bytes without looking
    // at the size again.
    if (!platform::ok(st) || static_cast<std::int64_t>(buf_.size()) != n) {
        fail_read();
        return false;
    }
    return true;
}

std::uint64_t Reader::number(std::size_t at, int len) const
{
    std::uint64_t v = 0;
    for (int k = 0; k < len; ++k) {
        // The most significant byte is taken first whichever order the file has: 2A 00 in a
        // little-endian file and 00 2A in a big-endian one both give 42. The processor's own order
        // plays no part.
        const std::size_t b = big_ ? at + static_cast<std::size_t>(k) : at + static_cast<std::size_t>(len - 1 - k);
        v = (v << 8) | buf_[b];
    }
    return v;
}

bool Reader::u16(std::int64_t pos, std::int64_t& v)
{
    if (!bytes(pos, 2)) return false;
    v = static_cast<std::int64_t>(number(0, 2));
    return true;
}

// A value list of n elements: refused past the run's element limit (the
// test hook of the memory cap), as a failed allocation.
bool Reader::obtain(std::int64_t n)
{
    // A limit of 0 or less means no limit.
    if (s_.sz.ALLOC_LIMIT > 0 && n > s_.sz.ALLOC_LIMIT) {
        fail_alloc();
        return false;
    }
    return true;
}

// Entry i at position q into r: false when the reading has failed.
bool Reader::entry(TagRec& r, std::int64_t q)
{
    // An entry takes 12 bytes: ID, type, count and a 4-byte field. The last is read separately, as
    // it holds either the values or their position.
    if (!bytes(q, 8)) return false;
    r.TAGID = static_cast<std::int64_t>(number(0, 2));
    // Types above 32767 turn negative here, 65535 into -1; defined_type() refuses them and run()
    // guards its name lookup against them.
    r.FIELDTYPE = static_cast<std::int16_t>(static_cast<std::uint16_t>(number(2, 2)));
    r.NVALUES = static_cast<std::int64_t>(number(4, 4));
    if (!defined_type(r.FIELDTYPE)) {
        problem({" The file: " + file_, " contains an undefined data type for tag ID: " + i_w(r.TAGID, 8)});
        t_.TIFFWRN = true;
        r.PROBLEM = true;
        // An entry of unknown type is only marked and warned of, and the reading goes on with the
        // next one, unless writing the warning itself failed.
        return !failed_;
    }
    const int len = TYPELENGTHS[static_cast<std::size_t>(r.FIELDTYPE)];
    std::int64_t start = q + 8;
    // A count of 2^32 - 1 values of 8 bytes stays within 64 bits.
    const std::int64_t total = r.NVALUES * len;
    // Up to 4 bytes of values lie in the entry itself; more lie elsewhere and the field gives
    // their position. Two shorts take 4 bytes and are read in place, three take 6 and are looked
    // up.
    if (total > 4) {
        if (!bytes(q + 8, 4)) return false;
        r.VALOFFSET = static_cast<std::int64_t>(number(0, 4));
        start = r.VALOFFSET;
    }
    if (!bytes(start, total)) return false;
    // The values were read before anything is sized by NVALUES, so a false count has already
    // failed against the file's size.
    if (!obtain(r.NVALUES)) return false;
    const std::size_t n = static_cast<std::size_t>(r.NVALUES);
    switch (r.FIELDTYPE) {
    case 2:
        r.CHARS.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const char c = static_cast<char>(buf_[k]);
            // A null ends each string of an ASCII tag, which may hold several; the bar keeps the
            // ends visible, and a line feed becomes a blank so that the text stays on one line in
            // the listing.
            r.CHARS[k] = c == '\0' ? '|' : c == '\n' ? ' ' : c;
        }
        break;
    case 5:
    case 10:
        r.RATIOS.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint64_t a = number(8 * k, 4), b = number(8 * k + 4, 4);
            // Type 5 is a pair of unsigned numbers and type 10 a pair of signed ones: the bytes FF
            // FF FF FF are 4294967295 in the first and -1 in the second.
            if (r.FIELDTYPE == 5)
                r.RATIOS[k] = {static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)};
            else
                r.RATIOS[k] = {static_cast<std::int32_t>(static_cast<std::uint32_t>(a)),
                               static_cast<std::int32_t>(static_cast<std::uint32_t>(b))};
        }
        break;
    case 11:
    case 12:
        r.REALS.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // number() has already put the bytes in order, so the bit pattern is taken over as it
            // is; a 4-byte value is then widened without loss.
            if (r.FIELDTYPE == 11)
                r.REALS[k] = std::bit_cast<float>(static_cast<std::uint32_t>(number(4 * k, 4)));
            else
                r.REALS[k] = std::bit_cast<double>(number(8 * k, 8));
        }
        break;
    default:
        r.INTS.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint64_t v = number(k * static_cast<std::size_t>(len), len);
            // Right as it stands for the unsigned types 1, 3 and 4. The signed ones are narrowed
            // to their own width first to bring out the sign: the byte FE of type 6 is 254 here
            // and -2 after the cast.
            std::int64_t x = static_cast<std::int64_t>(v);
            if (r.FIELDTYPE == 6) x = static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
            if (r.FIELDTYPE == 8) x = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
            if (r.FIELDTYPE == 9) x = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
            r.INTS[k] = x;
        }
        break;
    }
    if (r.NVALUES > 0) {
        // The extent is kept in bytes, whatever type the tag declares; key() tests its own ranges
        // against it.
        Noted* note = r.TAGID == GEOKEYS ? &keys_ : r.TAGID == GEODOUBLES ? &doubles_ : r.TAGID == GEOASCII ? &ascii_ : nullptr;
        if (note) *note = {true, start, total};
    }
    return true;
}

// Key j at position q into r: false when the reading has failed.
bool Reader::key(TagRec& r, std::int64_t q)
{
    // A key takes 8 bytes, four 2-byte numbers. The last is a value or an offset depending on the
    // second, so it is left for the branches below.
    if (!bytes(q, 6)) return false;
    r.TAGID = static_cast<std::int64_t>(number(0, 2));
    r.FIELDTYPE = static_cast<std::int64_t>(number(2, 2));
    r.NVALUES = static_cast<std::int64_t>(number(4, 2));
    if (r.FIELDTYPE != 0 && r.FIELDTYPE != GEODOUBLES && r.FIELDTYPE != GEOASCII) {
        problem({" The file: " + file_, " contains an undefined data type for GeoKey ID: " + i_w(r.TAGID, 8)});
        t_.TIFFWRN = true;
        r.PROBLEM = true;
        return !failed_;
    }
    // A location of 0 means that the key's single value stands in the entry itself.
    if (r.FIELDTYPE == 0) {
        std::int64_t v = 0;
        if (!u16(q + 6, v)) return false;
        if (r.NVALUES == 0) return true;
        if (!obtain(1)) return false;
        r.INTS.assign(1, v);
        // The first value is kept even so; the odd count brings a warning and does not end the
        // reading.
        if (r.NVALUES != 1)
            problem({" More than one value for GeoKey " + i_w(r.TAGID, 6) + " ; expecting only 1 value.",
                     " The file may not be a valid GeoTIFF.", " File: " + file_});
        if (r.NVALUES != 1) t_.TIFFWRN = true;
        return !failed_;
    }
    if (!u16(q + 6, r.VALOFFSET)) return false;
    const Noted& tag = r.FIELDTYPE == GEODOUBLES ? doubles_ : ascii_;
    // Unlike an undefined type, a key that points to an absent tag ends the reading with TIFFERR.
    if (!tag.noted) {
        problem({" Georeferencing information could not be found for GeoKey " + i_w(r.TAGID, 5) + ".",
                 " The file may not be a valid GeoTIFF.", " File: " + file_});
        t_.TIFFERR = true;
        failed_ = true;
        platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
        return false;
    }
    const int len = r.FIELDTYPE == GEODOUBLES ? 8 : 1;
    // A key's offset counts values, not bytes. Offset 2 and 3 reals give from = 16 and n = 24, so
    // the tag must hold at least 40 bytes. Both factors come from 2-byte fields, so the products
    // stay small.
    const std::int64_t from = r.VALOFFSET * len, n = r.NVALUES * len;
    // Tested against the tag and not left to bytes(), which would accept values that lie past the
    // tag but still inside the file.
    if (from + n > tag.bytes) {  // the key's values pass the end of its tag's
        fail_read();
        return false;
    }
    if (!bytes(tag.start + from, n) || !obtain(r.NVALUES)) return false;
    const std::size_t count = static_cast<std::size_t>(r.NVALUES);
    if (r.FIELDTYPE == GEODOUBLES) {
        r.REALS.resize(count);
        for (std::size_t k = 0; k < count; ++k) r.REALS[k] = std::bit_cast<double>(number(8 * k, 8));
    } else {
        r.CHARS.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            const char c = static_cast<char>(buf_[k]);
            r.CHARS[k] = c == '\0' ? '|' : c == '\n' ? ' ' : c;
        }
    }
    return true;
}

std::string real_item(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%24.15E", v);
    return b;
}

// The value lines of a record in the debug listing.
bool Reader::list_values(const TagRec& r, bool is_key)
{
    auto value = [&](std::size_t k, const std::string& v) {
        return dbg_free("   Value " + i_w(static_cast<long long>(k + 1), 11) + " : " + v);
    };
    // For a tag the type number tells a text, for a key the tag its values lie in.
    const bool ascii = is_key ? r.FIELDTYPE == GEOASCII : r.FIELDTYPE == 2;
    if (ascii) return dbg_free("   Value: " + r.CHARS);
    // A record has at most one of the three lists filled, so only one of the loops prints; a
    // record without values prints nothing.
    for (std::size_t k = 0; k < r.INTS.size(); ++k)
        if (!value(k, i_w(r.INTS[k], 20))) return false;
    for (std::size_t k = 0; k < r.REALS.size(); ++k)
        if (!value(k, real_item(r.REALS[k]))) return false;
    for (std::size_t k = 0; k < r.RATIOS.size(); ++k)
        if (!value(k, i_w(r.RATIOS[k][0], 20) + " " + i_w(r.RATIOS[k][1], 20))) return false;
    return true;
}

void Reader::run()
{
    // The processor's byte order.
    const char cpu = cpuend();
    if (cpu != 'L' && cpu != 'B') {
        problem({" The byte order of the processor could not be determined."});
        t_.TIFFERR = true;
        return;
    }
    // The file as 1-byte records.
    if (!open_bytes(s_, unit_, file_)) {
        problem({" There was a problem opening the file:", " " + file_}, true);
        common::errhdl(s_, PATHWY, MODNAM, "E", "500", "TIF File");
        t_.TIFFERR = true;
        platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
        return;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A size that cannot be had counts as 0, so the header read below fails as a read failure and
    // no later test runs against a false size.
    t_.FILESIZE = ec ? 0 : static_cast<std::int64_t>(size);
    // The first detail lines, and the debug file when asked for.
    if (!detail("") || !detail(" Attempting to read TIFF file header.")) return;
    // A debug unit that is open already is written on where it stands; opening it again would
    // replace the listing.
    if (debug_ && !s_.io.units.inquire_unit(dbg_).opened) {
        platform::OpenSpec d;
        d.file = debug_file_;
        d.status = platform::FileStatus::replace;
        if (!open_output(s_, dbg_, d, "TIFDEBUG", true)) {
            problem({" There was a problem opening the file:", " " + debug_file_}, true);
            common::errhdl(s_, PATHWY, MODNAM, "E", "500", "TIFDEBUG");
            t_.TIFFERR = true;
            platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
            return;
        }
    }
    // The header: byte order, magic number, first directory offset.
    if (!bytes(0, 8)) return;
    const char b0 = static_cast<char>(buf_[0]), b1 = static_cast<char>(buf_[1]);
    if (!((b0 == 'I' && b1 == 'I') || (b0 == 'M' && b1 == 'M'))) {
        problem({" The byte order of the TIFF file: " + file_, " could not be determined."});
        t_.TIFFERR = true;
        return;
    }
    // Must be set before the first number() call, as every decoding from here on depends on it.
    big_ = b0 == 'M';
    if (!detail("") || !detail(std::string(" Byte order: ") + (big_ ? "Big Endian    " : "Little Endian "))) return;
    // Recorded for users of s.tif; the decoding here goes by big_ alone.
    t_.SWAPBYTES = (big_ ? 'B' : 'L') != cpu;
    const std::int64_t magic = static_cast<std::int64_t>(number(2, 2));
    const std::int64_t ifd = static_cast<std::int64_t>(number(4, 4));
    if (magic != 42) {
        problem({" The file: " + file_, " is not correctly identified as a TIFF file."});
        t_.TIFFERR = true;
        return;
    }
    if (!detail_fmt("(A23,I12)", {" IFD Offset (bytes): ", ifd})) return;
    // The first directory.
    std::int64_t n = 0;
    if (!u16(ifd, n)) return;
    // Emptied before it is sized, so each record starts from its defaults and keeps nothing of an
    // earlier file. The count comes from two bytes and cannot pass 65535.
    t_.TTAGS.clear();
    if (!obtain(n)) return;
    t_.TTAGS.resize(static_cast<std::size_t>(n));
    if (!detail_fmt("(/,A30,/)", {" Attempting to read TIFF tags."})) return;
    if (debug_ && (!dbg_free("TIFF Debug Data for File: ") || !dbg("") || !dbg(" " + file_) || !dbg("") ||
                   !dbg_free("**** TIFF Tags:")))
        return;
    // Its entries.
    std::int64_t q = ifd + 2;
    for (TagRec& r : t_.TTAGS) {
        if (!entry(r, q)) return;
        if (debug_) {
            // A record marked as a problem is listed as well, and its type may lie outside the
            // table, even below 0.
            const std::string_view name = r.FIELDTYPE >= 0 && r.FIELDTYPE <= 12
                                              ? TYPELIST[static_cast<std::size_t>(r.FIELDTYPE)]
                                              : TYPELIST[0];
            if (!dbg("") || !dbg_fmt("(A15,I12)", {"   Tag ID:", r.TAGID}) ||
                !dbg_fmt("(A15,I12,2X,A9)", {"Data Type:", r.FIELDTYPE, name}) ||
                !dbg_fmt("(A15,I12)", {" # Values:", r.NVALUES}) ||
                !dbg_fmt("(A15,I12)", {"   Offset:", r.VALOFFSET}))
                return;
            if (r.PROBLEM ? !dbg_free("Problem encountered with this Tag!") : !list_values(r, false)) return;
            if (!dbg("")) return;
        }
        q += 12;
    }
    // The GeoKey directory.
    if (!keys_.noted) {
        const std::string head = " Georeferencing information could not be found in the file: ";
        problem({head, " " + file_, " The file may not be a valid GeoTIFF file."});
        // problem() may itself have ended the reading by failing to write, hence the second test.
        if (debug_ && !failed_) {
            if (!dbg("") || !dbg(head) || !dbg(" " + file_) || !dbg(" The file may not be a valid GeoTIFF file."))
                return;
        }
        t_.TIFFERR = true;
        failed_ = true;
        return;
    }
    if (keys_.bytes < 8) {  // no room for the directory's header in the tag's values
        fail_read();
        return;
    }
    if (!bytes(keys_.start, 8)) return;
    // The last of the header's four 2-byte numbers is the count of keys; the three before it are
    // not looked at.
    const std::int64_t k = static_cast<std::int64_t>(number(6, 2));
    // The header and each key take 8 bytes, so 10 keys need 88. With this held, every key read
    // below lies inside the tag.
    if (8 + 8 * k > keys_.bytes) {  // keys past the end of the tag's values
        fail_read();
        return;
    }
    t_.GKEYS.clear();
    if (!obtain(k)) return;
    t_.GKEYS.resize(static_cast<std::size_t>(k));
    if (debug_ && (!dbg("") || !dbg_free("**** GeoKeys:"))) return;
    // The keys.
    q = keys_.start + 8;
    for (TagRec& r : t_.GKEYS) {
        if (!key(r, q)) return;
        if (debug_) {
            if (!dbg("") || !dbg_fmt("(A15,I12)", {"GeoKey ID:", r.TAGID}) ||
                !dbg_fmt("(A15,I12)", {"Data Type:", r.FIELDTYPE}) ||
                !dbg_fmt("(A15,I12)", {" # Values:", r.NVALUES}) ||
                !dbg_fmt("(A15,I12)", {"   Offset:", r.VALOFFSET}))
                return;
            if (!r.PROBLEM && !list_values(r, true)) return;
            if (!dbg("")) return;
        }
        q += 8;
    }
    // Done: the files closed.
    platform::ignore(s_.io.units.close(unit_), "an input: nothing to lose at its close");
    if (debug_) platform::ignore(s_.io.units.close(dbg_), "a failed close is recorded as a refused write");
}

}  // namespace

bool open_bytes(State& s, int unit, const std::string& file)
{
    platform::OpenSpec o;
    o.file = file;
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.form = platform::Form::unformatted;
    o.access = platform::Access::direct;
    // Records of one byte make any position in the file reachable, which bytes() relies on.
    o.recl = 1;
    o.regular_only = true;
    return platform::ok(s.io.units.open(unit, o));
}

char cpuend()
{
    // The low byte of a 16-bit 1 holds the 1: it comes first in memory on a little-endian
    // processor and second on a big-endian one. Any other result gives 'X', which run() refuses.
    const std::uint16_t one = 1;
    unsigned char b[2];
    std::memcpy(b, &one, 2);
    if (b[0] == 1) return 'L';
    if (b[1] == 1) return 'B';
    return 'X';
}

void read_tifftags(State& s, std::string_view file, int unit, std::string_view detail_file, int detail_unit,
                   bool debug, std::string_view debug_file, int debug_unit)
{
    TiffTags& t = s.tif;
    t.TIFFERR = t.TIFFWRN = t.ALLERR = false;
    Reader r(s, file, unit, detail_file, detail_unit, debug, debug_file, debug_unit);
    r.run();
    // Several returns of run() leave the input open, so it is closed here whatever the outcome.
    platform::ignore(s.io.units.close(unit), "an input: nothing to lose at its close");
}

}  // namespace tervue
