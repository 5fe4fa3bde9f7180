// The toolkit of skyvan's keyword handlers: a message of the current
// pathway for the record being handled, a field taken as a word of fixed
// width, a text read as a number under a record format, and the check of
// a keyword's field count:
//
//     void xdtcrd(State& s, int kount, std::string_view card, ...)
//     {
//         const Report report{s, kount, "XDTCRD"};
//         if (!count_fits(report, s.card.NFLD, 3, 4, "XDATES")) ...
//         std::string text;
//         if (!word(s, 2, kount, card, 1, 10, 2, "STARTDAT", text)) report("E07", "(' ERROR ...')");
//         int year = 0;
//         if (!read_as(s, text, "(I4)", year)) report("E06", "(' ... ',A10)", {text});
//     }
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// A message for the record kount, of pathway ipath or, when ipath is 0,
// of the current pathway.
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

// The field count of the keyword within lo to hi, else the E04 message.
inline bool count_fits(const Report& report, int nfld, int lo, int hi, std::string_view keyword)
{
    if (nfld >= lo && nfld <= hi) return true;
    std::string fmt(nfld < lo ? "(' Too few fields on ''" : "(' Too many fields on ''");
    report("E04", fmt.append(keyword).append("'' keyword.')"));
    return false;
}

// The variable names of an AUDIT or NO_MISSING record, fields 2 on (4
// columns, at least minlen): each name that lookup finds (a number, 0 for
// none) is handed to mark, the others get E06 under nomatch. The status is
// the last field's, or with sticky 1 once a field failed.
template <typename Lookup, typename Mark>
int name_list(State& s, const Report& report, std::string_view card, std::string_view keyword, int minlen,
              std::string_view nomatch, bool sticky, Lookup lookup, Mark mark)
{
    if (s.card.NFLD < 2) {
        report("E04", std::string("(' Too few fields on ''").append(keyword).append("'' keyword.')"));
        return 1;
    }
    int istat = 0;
    for (int f = 2; f <= s.card.NFLD; ++f) {
        std::string name;
        int st = 2;
        if (!word(s, f, static_cast<int>(report.kount), card, minlen, 4, 2, "VARIABLE", name)) {
            report("E07", "(' ERROR FROM S.GETWRD: VARIABLE NAME IN FIELD ',I2)", {f});
            st = 1;
        } else if (const int v = lookup(std::string_view(name)); v == 0) {
            report("E06", nomatch, {std::string_view(name)});
            st = 1;
        } else {
            mark(v);
        }
        istat = sticky && istat == 1 ? 1 : st;
    }
    return istat;
}

}  // namespace skyvan
