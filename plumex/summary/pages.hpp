// The pages of the input summary, and the line helpers they share.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

void prtopt(State& s, int unit);  // model-options page on unit
void prtmet(State& s, int unit);  // meteorological page on unit
void prto3vals(State& s, int sector);  // ozone values of one sector
void prtsrc(State& s);                 // source pages
void prtbkg(State& s, int sector);     // background values of one sector
void prtrec(State& s);                 // receptor pages
void chkrec(State& s);                 // source-receptor proximity check

// A line of one blank and the texts one after the other.
void text_line(State& s, int unit, std::initializer_list<std::string_view> texts);
// The same followed by a blank and T or F.
void text_line(State& s, int unit, std::initializer_list<std::string_view> texts, bool value);
// A write of a list of values built at run time under fmt.
void write_values(State& s, int unit, std::string_view fmt, std::span<const platform::Value> values);
// The line of two blanks between sections.
void spacer_line(State& s, int unit);
// Counts one more entry of a listing on the report with per_page entries
// to a page: before entries 1, per_page + 1, ... a page begins, the page
// header, then the title under its format with the items.
void page_entry(State& s, int& count, int per_page, std::string_view title,
                std::initializer_list<platform::Value> items = {});

}  // namespace plumex
