// The input summary driver: the pages in their order. The summary file
// gets the model-options and meteorological pages only.
#include "plumex/summary/inpsum.hpp"

#include <string>

#include "plumex/framework/header.hpp"
#include "plumex/summary/pages.hpp"

namespace plumex {

// Drives the input summary and supplies the line helpers its pages share. inpsum calls the page
// functions in print order; the options and meteorological pages take a unit, so each is run a
// second time for the summary file when SUMMFILE is set. An event-only run skips the receptor
// pages and the proximity check.
void inpsum(State& s)
{
    const int rpt = s.fil.IOUNIT, sum = s.fil.ISUMUNT;
    prtopt(s, rpt);
    if (s.out.SUMMFILE) prtopt(s, sum);
    for (int i = 1; i <= s.o3.NUMO3SECTS; ++i) {
        if (s.o3.L_O3VALUES[static_cast<std::size_t>(i - 1)]) prto3vals(s, i);
    }
    prtsrc(s);
    if (s.bg.L_BACKGRND) {
        for (int i = 1; i <= s.bg.NUMBGSECTS; ++i) prtbkg(s, i);
    }
    if (!s.sz.EVONLY) {
        prtrec(s);
        chkrec(s);
    }
    prtmet(s, rpt);
    if (s.out.SUMMFILE) prtmet(s, sum);
}

void text_line(State& s, int unit, std::initializer_list<std::string_view> texts)
{
    std::string line = " ";
    for (std::string_view t : texts) line += t;
    s.io.put(unit, "(A)", {line});
}

void text_line(State& s, int unit, std::initializer_list<std::string_view> texts, bool value)
{
    std::string line = " ";
    for (std::string_view t : texts) line += t;
    line += value ? " T" : " F";
    s.io.put(unit, "(A)", {line});
}

void write_values(State& s, int unit, std::string_view fmt, std::span<const platform::Value> values)
{
    // A null format writes nothing, and the caller is not told.
    if (const platform::Format* f = s.io.format(fmt)) s.io.put(unit, *f, values);
}

void spacer_line(State& s, int unit) { s.io.put(unit, "(1X,' ')"); }

void page_entry(State& s, int& count, int per_page, std::string_view title,
                std::initializer_list<platform::Value> items)
{
    // The test comes before the increment, so count must start at 0: with per_page = 40, pages
    // begin at counts 0, 40 and 80.
    if (count % per_page == 0) {
        header(s, s.fil.IOUNIT);
        s.io.put(s.fil.IOUNIT, title, items);
    }
    ++count;
}

}  // namespace plumex
