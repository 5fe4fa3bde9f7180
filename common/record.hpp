// The toolkit of a keyword handler: the current runstream record as the
// handler sees it, and the handler's messages. A program makes the toolkit
// of its own message table (plumex::Record is common::Record<ERRTAB> with
// the run's state), and a handler makes one Record with its own name and
// does everything through it:
//
//     Record r(s, "FLAGDF");            // the name its messages carry
//     if (!r.fields(2, 3)) return;      // E200 / E201 / E202 with the keyword
//     double height = 0.0;
//     if (!r.real(3, height)) return;   // E208 with the keyword
//     if (!r.require(height >= 0.0, "209", "ZFLAG")) return;
//     ...
//     r.error("290", r.detail("('NAVE=',I7)", {s.sz.NAVE}));
//
// Fields are numbered from 1, as the reader numbers them: field 1 is the
// pathway id, field 2 the keyword, fields 3 to count() the parameters.
// field() is upper case; typed(), file_name() and text_after() give the
// record as typed, case kept.
//
// Messages go to the message recorder with the record's pathway (PATH) and
// line (ILINE). The detail is the keyword unless one is given; the recorder
// keeps its first 12 characters, and detail() writes numbers into 12
// columns under a format, as the programs build their numeric details. A
// code is a literal ("208") checked against the program's message table
// when the program is built: a code that is in no slot of the table does
// not compile, in the toolkit's own messages as in the handler's (a member
// is built only for a program that uses it).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "common/context.hpp"
#include "common/errhdl.hpp"
#include "common/nint.hpp"
#include "common/parse.hpp"
#include "common/recorder.hpp"
#include "common/text.hpp"
#include "platform/format.hpp"

namespace common {

// The detail of a message: a text, or (by default) the keyword.
class Detail {
public:
    Detail() = default;
    Detail(std::string_view text) : text_(text), given_(true) {}
    Detail(const char* text) : text_(text), given_(true) {}
    template <std::size_t N>
    Detail(const Text<N>& text) : text_(text.view()), given_(true) {}

    bool given() const { return given_; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    bool given_ = false;
};

// Whether text equals one of words (trailing blanks not counting).
inline bool one_of(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words) {
        if (same(text, w)) return true;
    }
    return false;
}

template <const auto& TABLE>
class Record {
public:
    using Code = common::Code<TABLE>;

    Record(Context c, std::string_view modnam) : c_(c), modnam_(modnam) {}

    // The name its messages carry.
    std::string_view module() const { return modnam_; }

    // The record.
    int count() const { return c_.rs.IFC; }  // fields, pathway and keyword included
    const Text<ILEN_FLD>& field(int i) const { return c_.rs.FIELD[static_cast<std::size_t>(i - 1)]; }
    bool is(int i, std::string_view word) const { return field(i) == word; }
    const Text<8>& keyword() const { return c_.rs.KEYWRD; }
    // Field i as typed (case kept, from RUNST1 at its columns), at its full
    // length; length(i) is the number of its characters.
    std::string_view typed(int i) const;
    int length(int i) const;
    // The record as typed after field i and the one blank that ends it, up
    // to its last non-blank character (a title, say).
    std::string_view text_after(int i) const;

    // The field-count rule: true when the record has from least to most
    // fields. Otherwise false after E200 (no parameter while least asks for
    // one), E201 (too few parameters) or E202 (too many); E200 and E201
    // carry the detail few.
    bool fields(int least, int most = IFMAX, Detail few = {}) const;

    // Numbers, read from the first width characters of field i. A value is
    // taken only as one plain number; anything else (not a number, or a
    // number with a repeat prefix n*) records E208 with the keyword (or
    // with bad, where given) and returns false, leaving v unchanged.
    bool real(int i, double& v, int width = ILEN_FLD, Detail bad = {}) const;  // double precision
    bool real(int i, float& v, int width = ILEN_FLD) const;   // single precision
    // A single-precision number taken to the nearest integer (halves away
    // from zero, held within the integer range).
    bool integer(int i, int& v, int width = ILEN_FLD) const;
    // The same read of a text that is not a whole field (a part of a field
    // split at a delimiter, say).
    bool integer_in(std::string_view text, int& v) const;
    // A double-precision value that may carry a repeat prefix: repeat is
    // its count (0 or more, 1 without a prefix). E208 (with the keyword, or
    // with bad) only for a field that is no number.
    bool repeated(int i, double& v, int& repeat, Detail bad = {}) const;
    bool repeated(int i, float& v, int& repeat, Detail bad = {}) const;  // single precision

    // The values of fields from to count() filling a table of size
    // entries after the iset entries already taken: each field is one value
    // with its repeat count (E208 for a field that is no number, which is
    // skipped), and each copy takes the next position, given to
    // store(position, value) while it lies within the table; a copy beyond
    // it records the fatal message surplus (with surplus_detail) and is not
    // stored. iset ends at the last position taken (held at the integer
    // maximum); copies beyond the recorder's limit of fatal messages are
    // counted without a message.
    template <class Store>
    void fill(int from, int& iset, int size, Code surplus, Detail surplus_detail, Store&& store) const;

    // Field i as a file name, case kept. False after E291 (detail 200)
    // when it is longer than the 200 characters of a file name; name is
    // then unchanged.
    bool file_name(int i, Text<200>& name) const;
    // The file name of field i, or, on a record that ends before field i,
    // def after W207 (no parameters, default used). False after E291.
    bool name_or_default(int i, Text<200>& name, std::string_view def) const;

    // Messages.
    void error(Code code, Detail detail = {}) const { message("E", code, detail); }
    void warning(Code code, Detail detail = {}) const { message("W", code, detail); }
    void info(Code code, Detail detail = {}) const { message("I", code, detail); }
    // ok, after an error when it is false.
    bool require(bool ok, Code code, Detail detail = {}) const
    {
        if (!ok) error(code, detail);
        return ok;
    }
    // The recorder has passed its limit of fatal messages: a further one
    // is not written, so a loop that only reports may stop.
    bool fatal_limit_passed() const { return c_.msg.NFATAL > NFATAL_LIMIT; }

    // A detail made of items under a format, such as "('NAVE=',I7)".
    Text<12> detail(std::string_view fmt, std::initializer_list<platform::Value> items) const
    {
        std::string text;
        platform::ignore(platform::write_internal(c_.io.formats, text, 12, fmt, items),
                         "the message has 12 columns for it: a longer detail is cut");
        return Text<12>(text);
    }

private:
    void message(std::string_view type, Code code, const Detail& d) const
    {
        errhdl(c_, c_.rs.PATH.view(), modnam_, type, code.view(), d.given() ? d.text() : keyword().view());
    }
    // Field i as one plain number read by reader (stodbl or stonum), or
    // with its repeat count.
    template <class T>
    bool plain(int i, T& v, int width, void (*reader)(std::string_view, int, T&, int&), const Detail& bad) const;
    template <class T>
    bool with_repeat(int i, T& v, int& repeat, const Detail& bad,
                     void (*reader)(std::string_view, int, T&, int&)) const;

    Context c_;
    std::string_view modnam_;
};

template <const auto& TABLE>
int Record<TABLE>::length(int i) const
{
    const auto k = static_cast<std::size_t>(i - 1);
    const int n = c_.rs.LOCE[k] - c_.rs.LOCB[k] + 1;
    return n > 0 && c_.rs.LOCB[k] >= 1 ? n : 0;
}

template <const auto& TABLE>
std::string_view Record<TABLE>::typed(int i) const
{
    const int n = length(i);
    if (n == 0) return {};
    const auto b = static_cast<std::size_t>(c_.rs.LOCB[static_cast<std::size_t>(i - 1)] - 1);
    return c_.rs.RUNST1.view().substr(b, static_cast<std::size_t>(n));
}

template <const auto& TABLE>
std::string_view Record<TABLE>::text_after(int i) const
{
    const auto start = static_cast<std::size_t>(c_.rs.LOCE[static_cast<std::size_t>(i - 1)] + 1);
    const std::size_t last = c_.rs.RUNST1.len_trim();
    if (start >= last) return {};
    return c_.rs.RUNST1.view().substr(start, last - start);
}

template <const auto& TABLE>
bool Record<TABLE>::fields(int least, int most, Detail few) const
{
    const int ifc = count();
    if (ifc < least) {
        error(ifc < 3 ? Code("200") : Code("201"), few);
        return false;
    }
    if (ifc > most) {
        error("202");
        return false;
    }
    return true;
}

template <const auto& TABLE>
template <class T>
bool Record<TABLE>::plain(int i, T& v, int width, void (*reader)(std::string_view, int, T&, int&),
                          const Detail& bad) const
{
    T value{};
    int status = 0;
    reader(field(i).view().substr(0, static_cast<std::size_t>(width)), width, value, status);
    if (!require(status == 1, "208", bad)) return false;
    v = value;
    return true;
}

template <const auto& TABLE>
bool Record<TABLE>::real(int i, double& v, int width, Detail bad) const
{
    return plain(i, v, width, stodbl, bad);
}

template <const auto& TABLE>
bool Record<TABLE>::real(int i, float& v, int width) const
{
    return plain(i, v, width, stonum, {});
}

template <const auto& TABLE>
bool Record<TABLE>::integer(int i, int& v, int width) const
{
    return integer_in(field(i).view().substr(0, static_cast<std::size_t>(width)), v);
}

template <const auto& TABLE>
bool Record<TABLE>::integer_in(std::string_view text, int& v) const
{
    float value = 0.0f;
    int status = 0;
    stonum(text, static_cast<int>(text.size()), value, status);
    if (!require(status == 1, "208")) return false;
    v = nint(value);
    return true;
}

template <const auto& TABLE>
template <class T>
bool Record<TABLE>::with_repeat(int i, T& v, int& repeat, const Detail& bad,
                                void (*reader)(std::string_view, int, T&, int&)) const
{
    T value{};
    int status = 0;
    reader(field(i).view(), ILEN_FLD, value, status);
    if (!require(status != -1, "208", bad)) return false;
    v = value;
    repeat = status;
    return true;
}

template <const auto& TABLE>
bool Record<TABLE>::repeated(int i, double& v, int& repeat, Detail bad) const
{
    return with_repeat(i, v, repeat, bad, stodbl);
}

template <const auto& TABLE>
bool Record<TABLE>::repeated(int i, float& v, int& repeat, Detail bad) const
{
    return with_repeat(i, v, repeat, bad, stonum);
}

template <const auto& TABLE>
template <class Store>
void Record<TABLE>::fill(int from, int& iset, int size, Code surplus, Detail surplus_detail,
                         Store&& store) const
{
    constexpr int most = std::numeric_limits<int>::max();
    for (int i = from; i <= count(); ++i) {
        double v = 0.0;
        int copies = 0;
        if (!repeated(i, v, copies)) continue;
        for (; copies > 0 && iset < size; --copies) store(++iset, v);
        for (; copies > 0 && c_.msg.NFATAL <= NFATAL_LIMIT; --copies) {
            if (iset < most) ++iset;
            error(surplus, surplus_detail);
        }
        iset = copies > most - iset ? most : iset + copies;
    }
}

template <const auto& TABLE>
bool Record<TABLE>::file_name(int i, Text<200>& name) const
{
    constexpr int FILE_NAME_LENGTH = 200;
    if (length(i) > FILE_NAME_LENGTH) {
        error("291", detail("(I8)", {FILE_NAME_LENGTH}));
        return false;
    }
    name = typed(i);
    return true;
}

template <const auto& TABLE>
bool Record<TABLE>::name_or_default(int i, Text<200>& name, std::string_view def) const
{
    if (count() >= i) return file_name(i, name);
    warning("207");
    name = def;
    return true;
}

}  // namespace common
