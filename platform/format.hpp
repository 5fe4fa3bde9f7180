// Records under run-time format texts.
//
// A format text such as "(1X,I3,2(1X,F13.5),A8)" is parsed once into a
// Format and then drives any number of writes and reads. Writes append
// records to a text buffer, each record ended by '\n'; reads take records
// from a RecordSource. A FormatCache keeps parsed formats by their text, so
// a writer that names its format by text pays for the parse only once.
//
// Edit descriptors: Iw Iw.m Fw.d Ew.d Ew.dEe ESw.d ENw.d Dw.d Gw.d Lw A Aw
// nX Tn TLn TRn / : kP SP SS S BN BZ, repeat groups n(...) and (...),
// apostrophe and double-quote literals (a doubled quote, or a backslash
// before a double quote, stands for the quote) and repeated literals
// n('..'). Upper or lower case; blanks outside literals carry no meaning.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/status.hpp"

namespace platform {

// One item of a write list.
struct Value {
    enum class Kind : std::uint8_t { integer, real4, real8, logical, text };
    Kind kind;
    std::int64_t i = 0;
    double d = 0.0;
    bool b = false;
    std::string_view s;

    Value(int v) : kind(Kind::integer), i(v) {}
    Value(long v) : kind(Kind::integer), i(v) {}
    Value(long long v) : kind(Kind::integer), i(v) {}
    Value(float v) : kind(Kind::real4), d(v) {}
    Value(double v) : kind(Kind::real8), d(v) {}
    Value(bool v) : kind(Kind::logical), b(v) {}
    Value(std::string_view v) : kind(Kind::text), s(v) {}
    Value(const char* v) : kind(Kind::text), s(v) {}
    Value(const std::string& v) : kind(Kind::text), s(v) {}
};

// One item of a read list: where the value read goes. A text target has a
// declared length, as a fixed-length character variable has: the text read
// is cut or blank-padded to it. A target made from a std::string takes the
// string's current size as that length.
struct Target {
    enum class Kind : std::uint8_t { int32, int64, real4, real8, logical, text };
    Kind kind;
    void* p;
    std::size_t len = 0;

    Target(int& v) : kind(Kind::int32), p(&v) {}
    Target(long long& v) : kind(Kind::int64), p(&v) {}
    Target(float& v) : kind(Kind::real4), p(&v) {}
    Target(double& v) : kind(Kind::real8), p(&v) {}
    Target(bool& v) : kind(Kind::logical), p(&v) {}
    Target(std::string& v) : kind(Kind::text), p(&v), len(v.size()) {}
    Target(std::string& v, std::size_t declared)
        : kind(Kind::text), p(&v), len(declared) {}
};

// Where a read takes its records from. next() gives the following record
// (without its line end) or returns Status::end_of_file.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual Status next(std::string_view& record) = 0;
};

// Records held in memory: one text (an internal file) or several.
class TextSource final : public RecordSource {
public:
    explicit TextSource(std::string_view one) : recs_{one} {}
    explicit TextSource(std::vector<std::string_view> recs) : recs_(std::move(recs)) {}
    Status next(std::string_view& record) override;

private:
    std::vector<std::string_view> recs_;
    std::size_t pos_ = 0;
};

// Deepest nesting of groups a format text may have.
inline constexpr std::size_t max_group_depth = 32;

// Most work one pass through a format may ask for: one unit for each edit
// step and one for each column it writes, skips or reads, every repetition
// of a repeated item or group counted. A format beyond it is refused, so
// that no format text can keep a statement busy for hours or build records
// of gigabytes; real record formats stay below a thousandth of it.
inline constexpr std::uint64_t max_format_work = 1000000;

// One parsed item of a format text.
struct Node {
    enum class Op : std::uint8_t {
        I, F, E, ES, EN, D, G, L, A,     // data edit descriptors
        X, T, TL, TR, Slash, Colon,      // positioning and control
        P, SP, SS, S, BN, BZ,            // modes
        Lit,                             // quoted text
        Open, Close                      // group parentheses
    };
    Op op;
    int w = -1;      // width; -1 when not given
    int d = -1;      // digits after the point, or minimum digits of Iw.m
    int e = -1;      // exponent digits of Ew.dEe; -1 when not given
    int n = 1;       // repeat count of a group, count of X/T/TL/TR/P
    std::size_t match = 0;  // index of the other parenthesis of a group
    std::string lit;        // text of a literal
    bool is_data() const { return op <= Op::A; }
};

// A parsed format text.
class Format {
public:
    // Parses text; on failure returns nullptr and sets *st to bad_format.
    static std::unique_ptr<Format> parse(std::string_view text, Status* st);

    ~Format();
    Format(const Format&) = delete;
    Format& operator=(const Format&) = delete;

    const std::vector<Node>& nodes() const { return nodes_; }
    std::size_t reversion_point() const { return revert_; }
    bool has_data_descriptor() const { return has_data_; }
    // The part that reversion re-enters holds a data edit descriptor: only
    // then can a statement go on taking items after the end of the format.
    bool reversion_has_data() const { return revert_data_; }

private:
    Format() = default;
    std::vector<Node> nodes_;
    std::size_t revert_ = 0;
    bool has_data_ = false;
    bool revert_data_ = false;
    friend struct FormatParser;
};

// Appends to out the records that the items make under fmt, each ended by
// '\n'. A value too wide for its field is written as asterisks and is no
// error; an item that does not suit its descriptor (a real under I, a text
// under F) returns bad_value, with asterisks in its field and the rest of
// the records written all the same. When overflowed is given it tells
// whether any field was written as asterisks.
Status write_formatted(const Format& fmt, std::span<const Value> items, std::string& out,
                       bool* overflowed = nullptr);

// Free-format write: appends one record (ended by '\n') holding the
// items, each after one blank except a text that follows a text. An
// integer takes 11 columns (20 beyond the 32-bit range), a logical 1 and a
// text its length; a double takes 25 columns, fixed with 17 significant
// digits from 0.1 up to 1e17 (and for 0), else in exponent form
// d.dddE+ddd with 16 decimals; a float takes 16 columns, with 9 digits up
// to 1e9, else d.ddddddddE+dd (the layout of Fortran list-directed output).
// Every item has its layout, so nothing can fail.
void write_list(std::span<const Value> items, std::string& out);

// Reads the items under fmt from the records of src.
Status read_formatted(const Format& fmt, std::span<const Target> items, RecordSource& src);

// Free-format read: values separated by blanks or commas, r*value repeats,
// r* and empty fields leave their items unchanged, a slash ends the read,
// quoted texts; further records are read while items remain.
Status read_list(std::span<const Target> items, RecordSource& src);

// Parsed formats kept by their text. Belongs to a run's state; not shared
// between threads.
class FormatCache {
public:
    // The parsed format of text, or nullptr (with *st = bad_format).
    const Format* get(std::string_view text, Status* st = nullptr);
    std::size_t size() const { return map_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<Format>, Hash, std::equal_to<>> map_;
};

// Writes into and reads from internal files (character variables). The
// record is blank-padded to len; a write longer than len, or of a second
// record into a single text, returns end_of_record.
Status write_internal(FormatCache& cache, std::string& buf, std::size_t len,
                      std::string_view fmt, std::initializer_list<Value> items);
Status read_internal(FormatCache& cache, std::string_view buf, std::string_view fmt,
                     std::initializer_list<Target> items);

// Convenience: format items into a std::string of records (each ended by
// '\n'); the status goes to *st when given.
std::string format_records(FormatCache& cache, std::string_view fmt,
                           std::initializer_list<Value> items, Status* st = nullptr);

}  // namespace platform
