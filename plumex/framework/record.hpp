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
    // number with a repeat prefix n*) records E208 with the keyword and
    // returns false, leaving v unchanged.
    bool real(int i, double& v, int width = ILEN_FLD) const;  // double precision
    bool real(int i, float& v, int width = ILEN_FLD) const;   // single precision
    // A single-precision number taken to the nearest integer (halves away
    // from zero, held within the integer range).
    bool integer(int i, int& v, int width = ILEN_FLD) const;
    // The same read of a text that is not a whole field (a part of a field
    // split at a delimiter, say).
    bool integer_in(std::string_view text, int& v) const;
    // A double-precision value that may carry a repeat prefix: repeat is
    // its count (0 or more, 1 without a prefix). E208 only for a field that
    // is no number.
    bool repeated(int i, double& v, int& repeat) const;

    // Field i as a file name, case kept. False after E291 (detail 200)
    // when it is longer than the 200 characters of a file name; name is
    // then unchanged.
    bool file_name(int i, Text<200>& name) const;

    // Messages.
    void error(Code code, Detail detail = {}) const { message("E", code, detail); }
    void warning(Code code, Detail detail = {}) const { message("W", code, detail); }
    void info(Code code, Detail detail = {}) const { message("I", code, detail); }
    // ok, after an error when it is false.
    bool require(bool ok, Code code, Detail detail = {}) const;

    // A detail made of items under a format, such as "('NAVE=',I7)".
    Text<12> detail(std::string_view fmt, std::initializer_list<platform::Value> items) const;

private:
    void message(std::string_view type, Code code, const Detail& detail) const;

    std::string_view modnam_;
};

}  // namespace plumex
