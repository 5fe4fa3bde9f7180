// The toolkit of a keyword handler: the current runstream record as the
// handler sees it, and the handler's messages. A handler makes one Record
// with its own name and does everything through it:
//
//     void flagdf(State& s)
//     {
//         Record r(s, "FLAGDF");            // the name its messages carry
//         if (!r.fields(2, 3)) return;      // E200 / E201 / E202 with the keyword
//         double height = 0.0;
//         if (!r.real(3, height)) return;   // E208 with the keyword
//         if (!r.require(height >= 0.0, "209", "ZFLAG")) return;
//         ...
//         r.error("290", r.detail("('NAVE=',I7)", {s.sz.NAVE}));
//     }
//
// The pathway's dispatcher (dispatch.hpp) calls the handler after it has
// counted the keyword and applied the repeat, order and option rules.
//
// Fields are numbered from 1, as the reader numbers them: field 1 is the
// pathway id, field 2 the keyword, fields 3 to count() the parameters.
// field() is upper case; typed(), file_name() and text_after() give the
// record as typed, case kept.
//
// Messages go to the message recorder with the record's pathway (PATH) and
// line (ILINE). The detail is the keyword unless one is given; the recorder
// keeps its first 12 characters, and detail() writes numbers into 12
// columns under a format, as the model builds its numeric details. A code
// is a literal ("208") checked against the message table when the program
// is built: a code that is in no slot of the table does not compile.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "platform/format.hpp"
#include "plumex/framework/msgtable.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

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
bool one_of(std::string_view text, std::initializer_list<std::string_view> words);

class Record {
public:
    Record(State& s, std::string_view modnam) : s(s), modnam_(modnam) {}

    State& s;  // the state the handler works on

    // The record.
    int count() const { return s.rs.IFC; }  // fields, pathway and keyword included
    const Text<ILEN_FLD>& field(int i) const;  // upper case, at most 200 characters
    bool is(int i, std::string_view word) const { return field(i) == word; }
    const Text<8>& keyword() const { return s.rs.KEYWRD; }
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

    // Opens the hourly input file name on unit for formatted sequential
    // reading (status old, read only). False after E501 with the keyword
    // when a file of that name or the unit is already open (a second
    // record must not read the file of the first), or after E500 with
    // failed when the file cannot be opened.
    bool open_input(int unit, const Text<200>& name, Detail failed) const;

    // Messages.
    void error(Code code, Detail detail = {}) const { message("E", code, detail); }
    void warning(Code code, Detail detail = {}) const { message("W", code, detail); }
    void info(Code code, Detail detail = {}) const { message("I", code, detail); }
    // An error that stops the run in its processing phase (sets RUNERR).
    void fatal(Code code, Detail detail = {}) const
    {
        error(code, detail);
        s.msg.RUNERR = true;
    }
    // ok, after an error when it is false.
    bool require(bool ok, Code code, Detail detail = {}) const;
    // The recorder has passed its limit of fatal messages: a further one
    // is not written, so a loop that only reports may stop.
    bool fatal_limit_passed() const { return s.msg.NFATAL > NFATAL_LIMIT; }

    // A detail made of items under a format, such as "('NAVE=',I7)".
    Text<12> detail(std::string_view fmt, std::initializer_list<platform::Value> items) const;

private:
    void message(std::string_view type, Code code, const Detail& detail) const;

    std::string_view modnam_;
};

template <class Store>
void Record::fill(int from, int& iset, int size, Code surplus, Detail surplus_detail, Store&& store) const
{
    constexpr int most = std::numeric_limits<int>::max();
    for (int i = from; i <= count(); ++i) {
        double v = 0.0;
        int copies = 0;
        if (!repeated(i, v, copies)) continue;
        for (; copies > 0 && iset < size; --copies) store(++iset, v);
        for (; copies > 0 && s.msg.NFATAL <= NFATAL_LIMIT; --copies) {
            if (iset < most) ++iset;
            error(surplus, surplus_detail);
        }
        iset = copies > most - iset ? most : iset + copies;
    }
}

}  // namespace plumex
