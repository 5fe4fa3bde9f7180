// What the SAMSON and HUSWO readers share: the split of a header line
// into its blank-delimited fields (def256, getfld), the numbers of the
// fields of a record, the once-only warning about dates outside the
// format's years, and the message lines of a reader.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/format.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// The fields of a header line (bank5): the first and last column
// (1-based) of each, at most MAX of them.
struct HeaderFields {
    static constexpr int MAX = 30;
    static constexpr std::size_t WIDTH = 40;  // of an element of FIELD
    std::array<int, MAX> first{}, last{};
    int count = 0;
    std::array<std::string, MAX> FIELD;
};

// The blank-delimited fields in the first n columns of line into f
// (f.count of them, at most 30); fewer than 5 give E45 and mark the
// SURFACE pathway. Returns f.count.
int def256(State& s, int n, std::string_view line, HeaderFields& f);

// Copies each field that def256 found into f.FIELD, cut or padded to 40
// characters.
void getfld(std::string_view line, HeaderFields& f);

// A message of the SURFACE pathway from routine modnam, its text written
// with fmt.
void textarc_say(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
                 std::initializer_list<platform::Value> items = {});

// A number read from a record's field with "(Fw.0)", w its width: blank
// when the field holds nothing, bad when it is no number.
enum class Field { value, blank, bad };
Field read_number(State& s, std::string_view field, float& v);

// The date's first report of dates outside from-to (YYYYMMDD) in this
// run (W40, two lines under routine modnam); true when it was made now.
bool warn_date_range(State& s, std::string_view modnam, long long key, int yyyymmdd, int from, int to);

}  // namespace skyvan
