// What the end-of-run table printers share: the rank label, the source
// list of a group, the two-entry line buffer, the page geometry of a
// gridded network, the ten-highest list, and the page skeleton of the
// receptor tables (networks, then discrete Cartesian and discrete polar
// receptors), which each printer fills with its own title, heads and cells.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The items of one formatted write.
using Items = std::vector<platform::Value>;

// Writes the items under the format text (parsed once, in the run's cache).
void write_items(State& s, int unit, std::string_view fmt, const Items& items);

// The 5-character label of rank n (1 to 999), right-aligned: "  1ST",
// " 10TH", " 11TH", " 21ST", "112TH", "723RD".
Text<5> rank_label(State& s, int n);

// The ranks that RECTABLE selected for averaging period iave, ascending.
std::vector<int> selected_ranks(const State& s, int iave);

// Builds the source list of group igrp in WORKID and returns its count
// (INDGRP): "N/A" under PSDCREDIT, else the ids of the group's sources in
// input order; then "BACKGROUND" for a group with background; more than 29
// entries keep the first 28 and " . . . ".
int source_list(State& s, int igrp);

// The title of a group's table: a title line that ends with the group id,
// then the lines of the group's source list.
struct GroupTitle {
    std::string_view format;  // the title line: its items are head, then GRPID
    Items items;
    int indgrp = 0;           // the count of the source list in WORKID
    // The lines of the source list; empty: "INCLUDING SOURCE(S):" indented
    // 34 columns.
    std::string_view sources = {};
};

// The title of group igrp under the format with the items head: GRPID is
// appended and the source list built in WORKID.
GroupTitle group_title(State& s, int igrp, std::string_view format, Items head);

// Appends the six words of the label of output type ityp.
void append_type_words(const State& s, int ityp, Items& items);

// A 132-column report line that holds two table entries side by side.
class LineBuffer {
public:
    // Writes the entry into columns first to last (from 1), blank-padded.
    void put(State& s, std::string_view fmt, const Items& items, int first, int last);
    // Prints the whole line, blanks included, and blanks it again.
    void print(State& s, int unit);

private:
    std::string line_ = std::string(132, ' ');
    std::string entry_;
};

// Page geometry of a gridded network: columns and rows per page, pages
// across and down.
struct PageGeometry {
    int NCPP = 0, NRPP = 0, NPPX = 0, NPPY = 0;
};
PageGeometry page_geometry(int ncpp, int nrpp, int numxpt, int numypt);

// Enters the values of receptors 1, 2, ... in turn into a list of ten
// values in descending order with their receptors: a value enters when it
// is strictly greater than the tenth, below every entry greater than or
// equal to it, the tenth dropping out.
void enter_top_ten(std::span<double> vals, std::span<int> locs, std::span<const double> values);

// The values of receptors 1 to NUMREC of a receptor column.
std::span<const double> receptor_values(const State& s, std::span<const double> column);

// Writes the units line "** CONC OF pollutant IN label **" of output type
// ityp, indented 40 columns (tables) or 36 (summaries).
void units_line(State& s, int unit, int indent, std::string_view label);

// Columns of the left and right halves of a two-entry line.
struct Halves {
    int left_first, left_last, right_first, right_last;
};

// What one kind of receptor table prints besides its cells.
struct TableLayout {
    int ncpp;                         // columns of a network page
    std::string_view cart_head;       // GRIDCART: head line
    std::string_view cart_coords;     //           line of the x coordinates
    std::string_view polar_head;      // GRIDPOLR: head line
    std::string_view polar_coords;    //           line of the ring distances
    std::string_view row;             // a network row: the row label, then the cells
    std::string_view dc_head;         // discrete Cartesian: column head (CONC word twice)
    std::string_view dc_entry;        //   entry: x, y, then the cell
    Halves dc_halves;
    std::string_view dp_head;         // discrete polar: column head (CONC word twice)
    std::string_view dp_entry;        //   entry: origin id, distance, direction, then the cell
    Halves dp_halves;
};

// What one group's tables print: the title after each page header, the
// units label, and the items of a receptor's cell.
struct TableContent {
    GroupTitle title;
    std::string_view units_label;
    std::function<void(int irec, Items&)> cell;
};

// The layout of the PERIOD/ANNUAL and design-value tables: nine columns to
// a network page, one value to a cell.
inline constexpr TableLayout AVERAGE_VALUES{
    9,
    "(3X,' Y-COORD  |',48X,'X-COORD (METERS)')",
    "(3X,' (METERS) |',1X,9(1X,F12.2,:))",
    "(3X,'DIRECTION |',48X,'DISTANCE (METERS)')",
    "(3X,'(DEGREES) |',1X,9(1X,F12.2,:))",
    "(2X,F10.2,1X,'|',1X,9(F13.5))",
    "(6X,' X-COORD (M)   Y-COORD (M)        ',A4,22X,' X-COORD (M)   Y-COORD (M)        ',A4,/65(' -'))",
    "(6X,2(F12.2,2X),F13.5)",
    {1, 60, 61, 120},
    "(5X,'ORIGIN',59X,'ORIGIN',/5X,' SRCID         DIST (M)   DIR (DEG)        ',A4,18X,"
    "' SRCID         DIST (M)   DIR (DEG)        ',A4,/65(' -'))",
    "(2X,A12,': ',F12.2,2X,F10.2,2X,F13.5)",
    {1, 65, 66, 130},
};

// Begins a page of a table on unit: the page header, then the title
// (with the group's source list, "INCLUDING SOURCE(S):" and up to 5 ids,
// then up to 8 on each of three more lines, every id followed by ", ").
void table_page(State& s, int unit, std::string_view title, const Items& items);
void table_page(State& s, int unit, const GroupTitle& title);

// Prints the tables of one group on the report: the pages of every
// gridded network in network order, then, when the runstream had DISCCART
// or EVALCART records, the discrete Cartesian pages, and, when it had
// DISCPOLR records, the discrete polar pages; 40 rows or lines to a page.
void receptor_tables(State& s, const TableLayout& layout, const TableContent& content);

// The ten lines of a ten-highest list of group igrp on a summary page:
// position, value and receptor (coordinates, elevation, hill height,
// flagpole height, type and network), or five zeros where no receptor
// filled the position.
void top_ten_lines(State& s, int unit, int igrp, std::span<const double> vals, std::span<const int> locs);

// The column head above the ten-highest lists of a summary page, with the
// label words of the current output type.
void summary_column_head(State& s, int unit);

// The receptor-type legend after a summary (summary) or after a
// maximum-value table.
void types_legend(State& s, int unit, bool summary);

// Distance and direction (degrees clockwise from north, in (0, 360]) of
// receptor irec from the origin source of its polar position.
struct PolarPosition {
    double dist, dir;
};
PolarPosition polar_position(const State& s, int irec);

}  // namespace plumex
