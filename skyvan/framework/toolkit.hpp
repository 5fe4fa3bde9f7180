// The record toolkit of skyvan's keyword handlers: a message of the
// current record under a format text, one field extracted through getwrd,
// a number read off a text under a format, and the field-count check of a
// keyword with its E04 messages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text_io.hpp"
#include "platform/format.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// A message for the record kount from routine modnam, written under the
// format fmt; the pathway is ipath, or the current one when ipath is 0.
struct Report {
    State& s;
    long long kount;
    std::string_view modnam;
    int ipath = 0;

    void operator()(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) const
    {
        errhdl(s, kount, pathwd(ipath == 0 ? s.pos.IPATH : ipath), code, modnam,
               common::write_text<120>(s.io.formats, fmt, items).view());
    }
};

// Field ifld of card in width columns (ijust 1 right, 2 left); true when
// it was extracted.
inline bool word(State& s, int ifld, int kount, std::string_view card, int minlen, int width, int ijust,
                 std::string_view label, std::string& value)
{
    value.assign(static_cast<std::size_t>(width), ' ');
    int st = 0;
    getwrd(s, ifld, kount, card, minlen, width, ijust, label, value, st);
    value.resize(static_cast<std::size_t>(width), ' ');
    return st == 2;
}

// The number that text reads as under fmt; false when it does not read.
template <typename T>
bool read_as(State& s, std::string_view text, std::string_view fmt, T& value)
{
    T v{};
    if (!platform::ok(platform::read_internal(s.io.formats, text, fmt, {v}))) return false;
    value = v;
    return true;
}

// The field count of the keyword within lo to hi, else the E04 message
// " Too few (many) fields on 'keyword' keyword.".
inline bool count_fits(const Report& report, int nfld, int lo, int hi, std::string_view keyword)
{
    if (nfld >= lo && nfld <= hi) return true;
    std::string fmt(nfld < lo ? "(' Too few fields on ''" : "(' Too many fields on ''");
    report("E04", fmt.append(keyword).append("'' keyword.')"));
    return false;
}

}  // namespace skyvan
