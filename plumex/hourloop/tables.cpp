/*
 * Lays out the pages of the end-of-run report and keeps the ten-highest lists. receptor_tables
 * drives the receptor pages: each begins through table_page with header, title and source list,
 * and takes its cells from the caller's callback. The source list passes through the shared array
 * WORKID, which group_title fills and table_page reads, so a group's pages must be printed before
 * the title of another group is built. enter_top_ten fills the lists that top_ten_lines prints, a
 * receptor number of 0 marking an empty position. A format that cannot be had drops its own line
 * and not the page.
 */
#include "plumex/hourloop/tables.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/text_io.hpp"
#include "plumex/framework/header.hpp"

namespace plumex {

namespace {

// Ten labels of exactly five characters each; label_of finds them by position, so the blanks
// matter.
constexpr std::string_view RANK_LABELS = "  1ST  2ND  3RD  4TH  5TH  6TH  7TH  8TH  9TH 10TH";
// Equal to the ids that SOURCE_LINES has room for, 5 + 3 x 8; the two must change together.
constexpr int MAX_LISTED = 29;  // source-list entries printed
constexpr int ROWS_PER_PAGE = 40;
// Must stay even: two entries share a line, and a page may begin only after a complete line.
constexpr int DISCRETE_PER_PAGE = 80;

constexpr std::string_view SOURCE_LINES =
    "(34X,'INCLUDING SOURCE(S):     ',5(A12,', ',:),/17X,8(A12,', ',:)/17X,8(A12,', ',:)/17X,8(A12,', ',:))";
constexpr std::string_view NETWORK_LINE =
    "(/35X,'*** NETWORK ID: ',A8,' ;  NETWORK TYPE: ',A8,' ***')";
// 66 pairs of characters fill the 132 columns of a report line.
constexpr std::string_view RULE_LINE = "(66(' -')/)";
constexpr std::string_view DC_HEADING = "(/45X,'*** DISCRETE CARTESIAN RECEPTOR POINTS ***')";
constexpr std::string_view DP_HEADING = "(/47X,'*** DISCRETE POLAR RECEPTOR POINTS ***')";

// The lines of a ten-highest list: the first with the group id, the
// others indented; a position with a receptor ends with its type and
// network.
constexpr std::string_view TOP_FIRST =
    "(/A8,A5,' HIGHEST VALUE IS',F14.5,' AT ','(',2(F11.2,', '),2(F8.2,', '),F7.2,')',2X,A2,2X,A8)";
constexpr std::string_view TOP_FIRST_EMPTY =
    "(/A8,A5,' HIGHEST VALUE IS',F14.5,' AT ','(',2(F11.2,', '),2(F8.2,', '),F7.2,')')";
constexpr std::string_view TOP_NEXT =
    "(8X,A5,' HIGHEST VALUE IS',F14.5,' AT ','(',2(F11.2,', '),2(F8.2,', '),F7.2,')',2X,A2,2X,A8)";
constexpr std::string_view TOP_NEXT_EMPTY =
    "(8X,A5,' HIGHEST VALUE IS',F14.5,' AT ','(',2(F11.2,', '),2(F8.2,', '),F7.2,')')";

std::string_view label_of(int n)
{
    // Valid for n from 1 to 10 only: rank 2 starts at offset 5 and gives "  2ND".
    return RANK_LABELS.substr(static_cast<std::size_t>(5 * (n - 1)), 5);
}

bool discrete_cartesian(const State& s)
{
    return s.kw.IRSTAT[3] != 0 || s.kw.IRSTAT[7] != 0;  // DISCCART, EVALCART
}

bool discrete_polar(const State& s) { return s.kw.IRSTAT[4] != 0; }  // DISCPOLR

void page_start(State& s, const TableContent& c) { table_page(s, s.fil.IOUNIT, c.title); }

// Prints one network, split into blocks of columns; all the pages down a block come before the
// next block to the right.
void network_pages(State& s, const TableLayout& layout, const TableContent& c, int inet)
{
    const Receptors& r = s.rec;
    const int unit = s.fil.IOUNIT;
    const int nx = r.NUMXPT(inet), ny = r.NUMYPT(inet);
    const bool cart = r.NTTYP(inet) == "GRIDCART";
    const PageGeometry g = page_geometry(layout.ncpp, ROWS_PER_PAGE, nx, ny);
    const platform::Format* row = s.io.format(layout.row);
    const platform::Format* coords = s.io.format(cart ? layout.cart_coords : layout.polar_coords);
    Items items;
    for (int ipx = 1; ipx <= g.NPPX; ++ipx) {
        // The last block may be narrower: 20 x points at nine to a page give the columns 1-9,
        // 10-18 and 19-20.
        const int k0 = g.NCPP * (ipx - 1) + 1, k1 = std::min(g.NCPP * ipx, nx);
        for (int ipy = 1; ipy <= g.NPPY; ++ipy) {
            page_start(s, c);
            s.io.put(unit, NETWORK_LINE, {r.NTID(inet).view(), r.NTTYP(inet).view()});
            units_line(s, unit, 40, c.units_label);
            s.io.put(unit, cart ? layout.cart_head : layout.polar_head);
            items.clear();
            for (int k = k0; k <= k1; ++k) items.emplace_back(r.XCOORD(k, inet));
            if (coords) s.io.put(unit, *coords, items);
            s.io.put(unit, RULE_LINE);
            const int j1 = std::min(g.NRPP * ipy, ny);
            for (int j = g.NRPP * (ipy - 1) + 1; j <= j1; ++j) {
                // A Cartesian grid is printed from its last y point back to
                // its first; a polar grid in the order of its directions.
                const double label = cart ? r.YCOORD(ny - j + 1, inet) : r.YCOORD(j, inet);
                // Receptor number of the first point in the row, the x index or ring running
                // fastest. For a 3 by 2 grid holding receptors 1 to 6, the first Cartesian row
                // printed starts at 6 - 3 + 1 = 4 and the second at 1; a polar network starts at
                // 1, then 4.
                const int r0 = cart ? r.NETEND(inet) - j * nx + 1 : r.NETSTA(inet) + (j - 1) * nx;
                items.clear();
                items.emplace_back(label);
                for (int k = k0; k <= k1; ++k) c.cell(r0 + k - 1, items);
                if (row) s.io.put(unit, *row, items);
            }
        }
    }
}

// The discrete receptors of type "DC" or "DP", two to a line and 80 to a
// page.
void discrete_pages(State& s, const TableLayout& layout, const TableContent& c, bool polar)
{
    const Receptors& r = s.rec;
    const int unit = s.fil.IOUNIT;
    const std::string_view type = polar ? "DP" : "DC";
    const std::string_view head = polar ? layout.dp_head : layout.dc_head;
    const std::string_view entry = polar ? layout.dp_entry : layout.dc_entry;
    const Halves& h = polar ? layout.dp_halves : layout.dc_halves;
    LineBuffer line;
    Items items;
    int count = 0;
    for (int irec = 1; irec <= r.NUMREC; ++irec) {
        if (!(r.RECTYP(irec) == type)) continue;
        ++count;
        // Only receptors of the wanted type are counted, so pages begin at the 1st, 81st and 161st
        // of them, and a type without receptors prints no page.
        if ((count - 1) % DISCRETE_PER_PAGE == 0) {
            page_start(s, c);
            s.io.put(unit, polar ? DP_HEADING : DC_HEADING);
            units_line(s, unit, 40, c.units_label);
            const std::string_view word = s.opt.CHIDEP(3, s.opt.ITYP).view();
            s.io.put(unit, head, {word, word});
        }
        items.clear();
        if (polar) {
            const int origin = r.IREF(irec);
            // IREF comes from the receptor data and may name no source; the id is then left blank,
            // and polar_position measures from (0, 0).
            const bool known = origin >= 1 && origin <= s.src.NUMSRC;
            const PolarPosition p = polar_position(s, irec);
            items.emplace_back(known ? s.src.SRCID(origin).view() : std::string_view());
            items.emplace_back(p.dist);
            items.emplace_back(p.dir);
        } else {
            items.emplace_back(r.AXR(irec));
            items.emplace_back(r.AYR(irec));
        }
        c.cell(irec, items);
        const bool left = count % 2 == 1;
        // An odd entry waits in the left half until the next one fills the right half and the line
        // is printed.
        line.put(s, entry, items, left ? h.left_first : h.right_first, left ? h.left_last : h.right_last);
        if (!left) line.print(s, unit);
    }
    // An odd total leaves the last entry alone in the buffer; without this it would be lost.
    if (count % 2 == 1) line.print(s, unit);
}

}  // namespace

void write_items(State& s, int unit, std::string_view fmt, const Items& items)
{
    if (const platform::Format* f = s.io.format(fmt)) s.io.put(unit, *f, items);
}

Text<5> rank_label(State& s, int n)
{
    if (n < 1) return "*****";
    if (n <= 10) return label_of(n);
    const int last = n % 10;
    // The teens of every hundred end in TH, so 112 becomes "112TH" and not "112ND"; hence the test
    // on n % 100.
    if (n % 100 >= 11 && n % 100 <= 19) {
        return common::write_text<5>(s.io.formats, "(I2,I1,'TH')", {n / 10, last});
    }
    // The last digit and its ending are cut from the table: 21 joins " 2" with "1ST", and 20
    // borrows "0TH" from the label of rank 10.
    const std::string_view tail = label_of(last == 0 ? 10 : last).substr(2);
    return common::write_text<5>(s.io.formats, "(I2,A3)", {n / 10, tail});
}

std::vector<int> selected_ranks(const State& s, int iave)
{
    std::vector<int> ranks;
    const Array<int>& nhiave = s.out.NHIAVE;
    // Without a table of selected ranks, or for a period outside it, the result is empty.
    if (!nhiave.allocated() || iave < 1 || iave > nhiave.extent(2)) return ranks;
    for (int n = 1; n <= nhiave.extent(1); ++n) {
        if (nhiave(n, iave) == 1) ranks.push_back(n);
    }
    return ranks;
}

int source_list(State& s, int igrp)
{
    Array<Text<12>>& id = s.src.WORKID;
    // One slot more than can be listed is enough to detect an overlong list; a smaller WORKID
    // lowers the limit further.
    const int room = static_cast<int>(std::min<long long>(id.allocated() ? id.extent(1) : 0, MAX_LISTED + 1));
    int n = 0;
    auto add = [&](std::string_view v) {
        // Entries beyond the room are counted but not stored, so n can still show that the list is
        // too long.
        if (n < room) id(++n) = v;
        else ++n;
    };
    if (s.opt.PSDCREDIT) {
        add("N/A");
    } else {
        // Stops once n passes 29, since further ids would change nothing in the printed list.
        for (int isrc = 1; isrc <= s.src.NUMSRC && n <= MAX_LISTED; ++isrc) {
            if (s.grp.IGROUP(isrc, igrp) == 1) add(s.src.SRCID(isrc).view());
        }
    }
    if (s.grp.GRP_BACK(igrp)) add("BACKGROUND");
    // With 40 sources the loop ends at n = 30; n is set back to 29 and the 29th id is overwritten
    // by the dots, leaving 28 ids. A "BACKGROUND" entry that falls beyond the limit is dropped
    // too.
    if (n > MAX_LISTED) {
        n = MAX_LISTED;
        if (n <= room) id(n) = " . . . ";
    }
    // The count never exceeds the slots really filled, because table_page reads WORKID up to it.
    return std::min(n, room);
}

GroupTitle group_title(State& s, int igrp, std::string_view format, Items head)
{
    head.emplace_back(s.grp.GRPID(igrp).view());
    return {format, std::move(head), source_list(s, igrp)};
}

void append_type_words(const State& s, int ityp, Items& items)
{
    for (int w = 1; w <= 6; ++w) items.emplace_back(s.opt.CHIDEP(w, ityp).view());
}

void LineBuffer::put(State& s, std::string_view fmt, const Items& items, int first, int last)
{
    entry_.clear();
    if (const platform::Format* f = s.io.format(fmt))
        platform::ignore(platform::write_formatted(*f, items, entry_),
                         "the program's own format, cut to its columns");
    // Only the first line of the formatted text is kept, since a line break would spoil the shared
    // report line.
    const std::size_t end = entry_.find('\n');
    if (end != std::string::npos) entry_.resize(end);
    const auto at = static_cast<std::size_t>(first - 1);
    const auto width = static_cast<std::size_t>(last - first + 1);
    // Pads a short entry and cuts a long one to the exact width, so the replacement leaves line_
    // at 132 characters. Columns 61 to 120 mean offset 60 and width 60.
    entry_.resize(width, ' ');
    line_.replace(at, width, entry_);
}

void LineBuffer::print(State& s, int unit)
{
    s.io.put(unit, "(A132)", {line_});
    // Blanked so that a lone left entry is not printed beside the right half of the line before.
    line_.assign(132, ' ');
}

PageGeometry page_geometry(int ncpp, int nrpp, int numxpt, int numypt)
{
    // Rounds up without an extra page for an exact fit: at nine columns, 18 points give 17 / 9 + 1
    // = 2 pages and 19 give 3.
    return {ncpp, nrpp, (numxpt - 1) / ncpp + 1, (numypt - 1) / nrpp + 1};
}

void enter_top_ten(std::span<double> vals, std::span<int> locs, std::span<const double> values)
{
    // The list is as long as the shorter span; the ten comes from the caller.
    const std::size_t n = std::min(vals.size(), locs.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // A NaN fails the comparison and never enters. In a list cleared to zeros, values of zero
        // or less do not enter either, and their positions keep receptor 0.
        if (!(v > vals[n - 1])) continue;
        std::size_t j = n - 1;
        // Moves smaller entries down one place and stops at an equal one, so the earlier receptor
        // stays ahead: 7 entered into 9, 7, 5 gives 9, 7, 7, the new one last.
        for (; j >= 1 && v > vals[j - 1]; --j) {
            vals[j] = vals[j - 1];
            locs[j] = locs[j - 1];
        }
        vals[j] = v;
        locs[j] = static_cast<int>(i) + 1;
    }
}

std::span<const double> receptor_values(const State& s, std::span<const double> column)
{
    // NUMREC is held between 0 and the column's length, so the view cannot run past the column.
    return column.first(std::min(column.size(), static_cast<std::size_t>(std::max(s.rec.NUMREC, 0))));
}

void units_line(State& s, int unit, int indent, std::string_view label)
{
    // Only 36 selects the summary form; any other indent is printed at 40 columns.
    const std::string_view fmt = indent == 36 ? "(/36X,'** ',A4,' OF ',A8,' IN ',A40,' **'/)"
                                              : "(/40X,'** ',A4,' OF ',A8,' IN ',A40,' **'/)";
    s.io.put(unit, fmt, {s.opt.CHIDEP(3, s.opt.ITYP).view(), s.opt.POLLUT.view(), label});
}

void table_page(State& s, int unit, std::string_view title, const Items& items)
{
    header(s, unit);
    write_items(s, unit, title, items);
}

void table_page(State& s, int unit, const GroupTitle& title)
{
    table_page(s, unit, title.format, title.items);
    Items ids;
    // The ids are read from WORKID at the time of printing, not kept in the title.
    for (int i = 1; i <= title.indgrp; ++i) ids.emplace_back(s.src.WORKID(i).view());
    write_items(s, unit, title.sources.empty() ? SOURCE_LINES : title.sources, ids);
}

void top_ten_lines(State& s, int unit, int igrp, std::span<const double> vals, std::span<const int> locs)
{
    const Receptors& r = s.rec;
    Items items;
    for (std::size_t k = 0; k < vals.size() && k < locs.size(); ++k) {
        const int loc = locs[k];
        const Text<5> label = rank_label(s, static_cast<int>(k) + 1);
        items.clear();
        if (k == 0) items.emplace_back(s.grp.GRPID(igrp).view());
        items.emplace_back(label.view());
        items.emplace_back(vals[k]);
        // Receptors count from 1, so 0 is an unfilled position and must not be used as an index;
        // five zeros stand in for its coordinates and heights.
        if (loc == 0) {
            for (int z = 0; z < 5; ++z) items.emplace_back(0.0);
            write_items(s, unit, k == 0 ? TOP_FIRST_EMPTY : TOP_NEXT_EMPTY, items);
            continue;
        }
        for (double v : {r.AXR(loc), r.AYR(loc), r.AZELEV(loc), r.AZHILL(loc), r.AZFLAG(loc)}) items.emplace_back(v);
        items.emplace_back(r.RECTYP(loc).view());
        items.emplace_back(r.NETID(loc).view());
        write_items(s, unit, k == 0 ? TOP_FIRST : TOP_NEXT, items);
    }
}

void summary_column_head(State& s, int unit)
{
    const Options& o = s.opt;
    s.io.put(unit,
             "(109X,'NETWORK',/'GROUP ID',23X,3A4,16X,'RECEPTOR  (XR, YR, ZELEV, ZHILL, ZFLAG)',"
             "2X,'OF TYPE',2X,'GRID-ID',/60('- '))",
             {o.CHIDEP(1, o.ITYP).view(), o.CHIDEP(2, o.ITYP).view(), o.CHIDEP(3, o.ITYP).view()});
}

void types_legend(State& s, int unit, bool summary)
{
    s.io.put(unit, summary ? "(//' *** RECEPTOR TYPES:  GC = GRIDCART',/22X,'GP = GRIDPOLR',"
                             "/22X,'DC = DISCCART',/22X,'DP = DISCPOLR')"
                           : "(/1X,' *** RECEPTOR TYPES:  GC = GRIDCART',/23X,'GP = GRIDPOLR',"
                             "/23X,'DC = DISCCART',/23X,'DP = DISCPOLR')");
}

void receptor_tables(State& s, const TableLayout& layout, const TableContent& content)
{
    // The networks are printed by number, while the discrete pages depend on the keywords seen in
    // the runstream.
    for (int inet = 1; inet <= s.rec.INNET; ++inet) network_pages(s, layout, content, inet);
    if (discrete_cartesian(s)) discrete_pages(s, layout, content, false);
    if (discrete_polar(s)) discrete_pages(s, layout, content, true);
}

PolarPosition polar_position(const State& s, int irec)
{
    const int origin = s.rec.IREF(irec);
    const bool known = origin >= 1 && origin <= s.src.NUMSRC;
    const double dx = s.rec.AXR(irec) - (known ? s.src.AXS(origin) : 0.0);
    const double dy = s.rec.AYR(irec) - (known ? s.src.AYS(origin) : 0.0);
    // With dx as the first argument the angle runs clockwise from north: a receptor due east (dx =
    // 1, dy = 0) is at 90 degrees.
    double dir = std::atan2(dx, dy) * s.cst.RTODEG;
    // Brings the range to (0, 360]: due west, -90, becomes 270, and due north becomes 360. A
    // receptor on its origin also gets 360, with distance 0.
    if (dir <= 0.0) dir += 360.0;
    return {std::sqrt(dx * dx + dy * dy), dir};
}

}  // namespace plumex
