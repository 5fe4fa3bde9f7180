// Runstream parameter parsers that plumex and tervue share: the number
// readers with their own fixed syntax, the split of a field at a delimiter
// and the search of a text in a list.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/text.hpp"

namespace common {

// Reads a number from the first count characters of text (single and
// double precision). Status -1 when the text is not a valid number (value
// then unchanged, except for an exponent beyond 30, which gives 0 or
// H x 1.0E30); otherwise the repeat count: 1 without a prefix, n with the
// prefix "n*". stonum takes the exponent letter E, stodbl E or D.
//
// stonum_met reads the met preprocessor's syntax: an exponent without a
// decimal point ("1E3"), both signs cleared when the exponent starts, and a
// repeat count truncated rather than rounded.
void stonum(std::string_view text, int count, float& value, int& status);
void stonum_met(std::string_view text, int count, float& value, int& status);
void stodbl(std::string_view text, int count, double& value, int& status);

// Splits the first len characters of field at the rightmost delimiter:
// found is set, before holds the text up to it and after the text behind
// it (to len). Without a delimiter both parts hold the field. report gets
// the code "203" (delimiter in column 1; before stays blank) or "217"
// (each further delimiter).
void fsplit(std::string_view field, int len, char delim, bool& found, std::string& before,
            std::string& after, const std::function<void(std::string_view code)>& report);

inline std::string_view view_of(std::string_view s) { return s; }
template <std::size_t N>
std::string_view view_of(const Text<N>& t) { return t.view(); }

// Position (from 1) of the first of the first n entries of list that equals
// text, trailing blanks not counting; 0 and false when none does.
template <class List>
void sindex(const List& list, int n, std::string_view text, int& pos, bool& found)
{
    pos = 0;
    found = false;
    int i = 0;
    for (const auto& entry : list) {
        if (i >= n) break;
        ++i;
        if (same(view_of(entry), text)) {
            pos = i;
            found = true;
            return;
        }
    }
}

}  // namespace common
