// The source parameter tables: one table per source type in a fixed order,
// 40 rows a page, each page opened by the page header and the table's
// title; the buoyant lines in one table with their averages. Then the
// group and building pages and the emission-factor pages.
#include <string>
#include <vector>

#include "plumex/framework/slots.hpp"
#include "plumex/summary/pages.hpp"
#include "plumex/summary/srcpages.hpp"

namespace plumex {

namespace {

using platform::Value;

constexpr int ROWS_PER_PAGE = 40;

// The titles and rows are Fortran-style formats. Each title takes one text item, the unit label of
// 12 characters. A12 prints it whole here, while the A11 of the area, line and pit titles cuts off
// its closing parenthesis, so that the /METER**2) on the line below completes it.
constexpr std::string_view POINT_TITLE =
    "(//50X,'*** POINT SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',20X,"
    "'BASE     STACK   STACK',4X,'STACK     STACK    BLDG   URBAN  CAP/  EMIS RATE',"
    "/3X,'SOURCE',7X,'PART. ',A12,5X,'X',8X,'Y',6X,'ELEV.    ',"
    "'HEIGHT  TEMP.   EXIT VEL. DIAMETER',2X,'EXISTS SOURCE ','HOR   SCALAR',"
    "/4X,' ID         CATS.              ',1X,2('(METERS) (METERS) '),'(DEG.K) ',' (M/SEC) ',"
    "1X,'(METERS)',22X,'VARY BY'/65(' -')/)";
constexpr std::string_view POINT_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,4F9.2,4X,A3,5X,A3,2X,A3,2X,A7)";

constexpr std::string_view VOLUME_TITLE =
    "(//50X,'*** VOLUME SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',20X,"
    "'BASE    RELEASE    INIT.',4X,'INIT.   URBAN  EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A12,5X,'X',8X,'Y',6X,'ELEV.   ',"
    "'HEIGHT      SY       SZ     SOURCE  SCALAR VARY',"
    "/4X,' ID         CATS.              ',1X,3('(METERS) (METERS) '),13X,'BY'/61(' -')/)";
constexpr std::string_view VOLUME_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,F9.2,1X,F8.2,1X,F8.2,5X,A3,3X,A7)";

constexpr std::string_view AREA_TITLE =
    "(//50X,'*** AREA SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',2X,"
    "'COORD (SW CORNER)',2X,'BASE     RELEASE  X-DIM     Y-DIM    ORIENT.',4X,"
    "'INIT.   URBAN  ','EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,7X,'X',8X,'Y',6X,'ELEV.    ',"
    "'HEIGHT  OF AREA   OF AREA   OF AREA     SZ     SOURCE ',' SCALAR VARY',"
    "/4X,' ID         CATS.   /METER**2)  ',1X,2('(METERS) (METERS) '),2('(METERS)',2X),"
    "' (DEG.)  (METERS)',14X,'BY'/66(' -')/)";
constexpr std::string_view AREA_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,F9.2,3(1X,F9.2),1X,F8.2,5X,A3,3X,A7)";

constexpr std::string_view AREACIRC_TITLE =
    "(//48X,'*** AREACIRC SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',4X,"
    "'CENTER OF AREA',3X,'BASE     RELEASE  RADIUS     NUMBER     INIT.',3X,"
    "'URBAN  EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,7X,'X',8X,'Y',6X,'ELEV.    ',"
    "'HEIGHT   OF AREA   OF VERTS.    SZ     SOURCE  SCALAR VARY',"
    "/4X,' ID         CATS.   /METER**2)  ',1X,2('(METERS) (METERS) '),21X,'(METERS)',14X,'BY'"
    "/63(' -')/)";
constexpr std::string_view AREACIRC_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,F9.2,2X,F9.2,4X,I4,4X,F8.2,5X,A3,3X,A7)";

constexpr std::string_view AREAPOLY_TITLE =
    "(//48X,'*** AREAPOLY SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',3X,"
    "'LOCATION OF AREA',2X,'BASE     RELEASE  NUMBER      INIT.',3X,'URBAN  EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,7X,'X',8X,'Y',6X,'ELEV.    ',"
    "'HEIGHT  OF VERTS.     SZ     SOURCE  SCALAR VARY',"
    "/4X,' ID         CATS.   /METER**2)  ',1X,2('(METERS) (METERS) '),11X,"
    "'(METERS)              BY'/63(' -')/)";
constexpr std::string_view AREAPOLY_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,F9.2,4X,I4,5X,F8.2,5X,A3,3X,A7)";

constexpr std::string_view LINE_TITLE =
    "(//50X,'*** LINE SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',5X,'FIRST COORD',8X,"
    "'SECOND COORD',5X,'BASE    RELEASE    WIDTH    INIT.   URBAN  EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,8X,'X',7X,'Y',11X,'X',7X,'Y',6X,'ELEV.   ',"
    "'HEIGHT    OF LINE    SZ     SOURCE SCALAR VARY',"
    "/4X,' ID         CATS.   /METER**2)  ',1X,'(METERS) (METERS) ',2X,'(METERS) (METERS) ',"
    "2('(METERS)',1X),1X,'(METERS) (METERS)',13X,'BY'/66(' -')/)";
constexpr std::string_view LINE_ROW =
    "(1X,A12,2X,A5,2X,E11.5,4F10.1,A8,F9.2,1X,F9.2,1X,F8.2,5X,A3,3X,A7)";

constexpr std::string_view OPENPIT_TITLE =
    "(//50X,'*** OPENPIT SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',2X,"
    "'COORD (SW CORNER)',2X,'BASE     RELEASE  X-DIM     Y-DIM    ORIENT.',4X,'VOLUME',3X,"
    "'URBAN  EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,7X,'X',8X,'Y',6X,'ELEV.    ',"
    "'HEIGHT  OF PIT    OF PIT    OF PIT     OF PIT   ','SOURCE  SCALAR VARY',"
    "/4X,' ID         CATS.   /METER**2)  ',1X,2('(METERS) (METERS) '),2('(METERS)',2X),"
    "' (DEG.) ',3X,'(M**3)               BY'/66(' -')/)";
constexpr std::string_view OPENPIT_ROW =
    "(1X,A12,2X,A5,2X,E11.5,2F10.1,A8,F9.2,3(1X,F9.2),3X,E10.5,2X,A3,3X,A7)";

// A11 drops the last character of the label and the literal ')' puts it back, since the line below
// has no /METER**2) to close it.
constexpr std::string_view BUOYLINE_TITLE =
    "(//50X,'*** BUOYANT LINE SOURCE DATA ***'//15X,'NUMBER EMISSION RATE',5X,'FIRST COORD',8X,"
    "'SECOND COORD',5X,'BASE    RELEASE    URBAN   EMISSION RATE',"
    "/3X,'SOURCE',7X,'PART. ',A11,')',7X,'X',7X,'Y',11X,'X',7X,'Y',6X,'ELEV.   ','HEIGHT',5X,"
    "'SOURCE',2X,'SCALAR VARY',"
    "/4X,' ID         CATS.               ',1X,('(METERS) (METERS)'),3X,('(METERS) (METERS)'),"
    "1X,('(METERS) (METERS)'),16X,'BY'/66(' -')/)";
constexpr std::string_view BUOYLINE_ROW = "(1X,A12,2X,A5,2X,E11.5,4F10.1,A8,F9.2,7X,A3,3X,A7)";
constexpr std::string_view BUOYLINE_AVERAGES_HEAD =
    "(/15X,'AVG BLDG',3X,'AVG BLDG',3X,'AVG BLDG',3X,'AVG LINE',3X,'AVG SEPARATION',5X,"
    "'AVG BUOYANCY',/16X,'LENGTH',5X,'HEIGHT',5X,'WIDTH',6X,'WIDTH',5X,'BETWEEN LINES',7X,"
    "'PARAMETER',1X,/15X,'(METERS)',3X,'(METERS)',3X,'(METERS)',3X,'(METERS)',6X,'(METERS)',6X,"
    "'(METER**4/SEC**3)',1X/66(' -')/)";
constexpr std::string_view BUOYLINE_AVERAGES =
    "(13X,F8.1,3X,F8.1,3X,F8.1,3X,F8.1,6X,F8.1,10X,F8.1)";

enum class Table { point, volume, area, areacirc, areapoly, line, openpit };

struct TableLayout {
    Table table;
    std::string_view type;  // the source type it lists (POINT: every type beginning so)
    std::string_view title, row;
};

constexpr TableLayout TABLES[] = {
    {Table::point, "POINT", POINT_TITLE, POINT_ROW},
    {Table::volume, "VOLUME", VOLUME_TITLE, VOLUME_ROW},
    {Table::area, "AREA", AREA_TITLE, AREA_ROW},
    {Table::areacirc, "AREACIRC", AREACIRC_TITLE, AREACIRC_ROW},
    {Table::areapoly, "AREAPOLY", AREAPOLY_TITLE, AREAPOLY_ROW},
    {Table::line, "LINE", LINE_TITLE, LINE_ROW},
    {Table::openpit, "OPENPIT", OPENPIT_TITLE, OPENPIT_ROW},
};

// The point table goes by prefix, so POINT, POINTCAP and POINTHOR all land in it. The other tables
// hand the whole name to common::same, because AREACIRC and AREAPOLY also begin with AREA and a
// prefix test would list them twice.
bool selects(const TableLayout& t, std::string_view srctyp)
{
    if (t.table == Table::point) return srctyp.substr(0, 5) == "POINT";
    return common::same(srctyp, t.type);
}

// The text fields of one row, for source i.
struct RowFields {
    // Already padded to the widths the rows use: five characters for A5 and eight for A8.
    std::string part, elev;
    // These are views: qual normally refers to the text of QFLAG(i), which must stay unchanged
    // until the row is written.
    std::string_view urban, qual;
};

// Gives METH2 for a source with L_METHOD2, otherwise the count INPD(i) in four columns and a
// blank, so 3 becomes three blanks, the digit and one blank.
std::string particle_field(State& s, int i)
{
    if (s.dep.L_METHOD2(i)) return "METH2";
    std::string f;
    platform::ignore(platform::write_internal(s.io.formats, f, 5, "(I4,1X)", {s.dep.INPD(i)}),
                     "five columns");
    return f;
}

// The elevation field of source i, with elevation z when not FLAT.
std::string elevation_field(State& s, int i, double z)
{
    // Padded on the left to eight characters, so that the word ends in the same column as an F8.1
    // number.
    if (s.src.L_FLATSRC(i)) return "    FLAT";
    std::string f;
    platform::ignore(platform::write_internal(s.io.formats, f, 8, "(F8.1)", {z}), "eight columns");
    return f;
}

// Works out the text fields that all the tables share. z is passed in because the buoyant lines
// keep their elevation in their own record; State is not const because numbers are formatted
// through s.io.formats.
RowFields row_fields(State& s, int i, double z, bool hourly_sigmas)
{
    RowFields f{particle_field(s, i), elevation_field(s, i, z), "NO ", s.src.QFLAG(i).view()};
    if (s.src.URBSRC(i).view() == "Y") f.urban = "YES";
    // HRLYSIG replaces HOURLY only when the caller's table allows it; with hourly_sigmas false the
    // column keeps HOURLY even if L_HRLYSIG(i) is set.
    if (hourly_sigmas && s.src.QFLAG(i).trimmed() == "HOURLY" && s.src.L_HRLYSIG(i)) {
        f.qual = "HRLYSIG";
    }
    return f;
}

// Builds the items of one row in the order of the table's row format. Adding or moving an item
// means changing the format at the same position: under Fortran rules surplus items restart the
// format on a new line.
std::vector<Value> row_items(const State& s, Table t, int i, const RowFields& f)
{
    const Sources& c = s.src;
    switch (t) {
    case Table::point: {
        std::string_view cap = " NO";
        if (c.SRCTYP(i).trimmed() == "POINTCAP") cap = "CAP";
        if (c.SRCTYP(i).trimmed() == "POINTHOR") cap = "HOR";
        const std::string_view bldg = has_building(s, i) ? "YES" : "NO ";
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i), c.ATS(i),
                c.AVS(i), c.ADS(i), bldg, f.urban, cap, f.qual};
    }
    case Table::volume:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i),
                c.ASYINI(i), c.ASZINI(i), f.urban, f.qual};
    case Table::area:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i),
                c.AXINIT(i), c.AYINIT(i), c.AANGLE(i), c.ASZINI(i), f.urban, f.qual};
    case Table::areacirc:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i),
                c.RADIUS(i), c.NVERTS(i), c.ASZINI(i), f.urban, f.qual};
    case Table::areapoly:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i),
                c.NVERTS(i), c.ASZINI(i), f.urban, f.qual};
    // Two end points instead of one location, hence 4F10.1 in LINE_ROW where the other tables of
    // this function have 2F10.1.
    case Table::line:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS1(i), c.AYS1(i), c.AXS2(i), c.AYS2(i),
                f.elev, c.AHS(i), c.AWIDTH(i), c.ASZINI(i), f.urban, f.qual};
    case Table::openpit:
        return {c.SRCID(i).view(), f.part, c.AQS(i), c.AXS(i), c.AYS(i), f.elev, c.AHS(i),
                c.AXINIT(i), c.AYINIT(i), c.AANGLE(i), c.AVOLUM(i), f.urban, f.qual};
    }
    return {};
}

// All buoyant lines in one table, each row with the fields of its own
// source, then the averages of BLPINPUT.
void buoyant_lines(State& s, std::string_view unit_label)
{
    const BuoyantLine& b = s.bl;
    int rows = 0;
    for (int l = 1; l <= b.NBLINES; ++l) {
        const BlineParms& p = b.BLINEPARMS(l);
        // LN_SRCNUM leads back to the source arrays for the particle, FLAT, urban and qualifier
        // fields, while the rate, coordinates, height and elevation come from the line's own
        // record.
        const RowFields f = row_fields(s, p.LN_SRCNUM, p.LN_ELEV, false);
        page_entry(s, rows, ROWS_PER_PAGE, BUOYLINE_TITLE, {unit_label});
        const Value items[] = {p.LN_SRCID.view(), f.part, p.LN_QS, p.LN_X1, p.LN_Y1, p.LN_X2,
                               p.LN_Y2, f.elev, p.LN_HS, f.urban, f.qual};
        report_items(s, BUOYLINE_ROW, items);
    }
    // page_entry advances rows, so zero means that no line was listed and there is nothing to
    // average.
    if (rows == 0) return;
    // Written without page_entry, so the averages follow the last row on its page even when that
    // row was the fortieth.
    s.io.put(s.fil.IOUNIT, BUOYLINE_AVERAGES_HEAD);
    s.io.put(s.fil.IOUNIT, BUOYLINE_AVERAGES,
             {b.BLAVGBLEN, b.BLAVGBHGT, b.BLAVGBWID, b.BLAVGLWID, b.BLAVGBSEP, b.BLAVGFPRM});
}

}  // namespace

void report_items(State& s, std::string_view fmt, std::span<const Value> items)
{
    write_values(s, s.fil.IOUNIT, fmt, items);
}

// True when at least one sector has height, width and length all non-zero; a height in one sector
// and a width in another do not add up to a building. The test is for non-zero, not positive, so a
// negative height counts too.
bool has_building(const State& s, int isrc)
{
    const Sources& c = s.src;
    // Without sectors or a height array there is nothing to index. The width and length arrays are
    // not tested: they must be allocated, with as many sectors, whenever ADSBH is.
    if (s.sz.NSEC <= 0 || !c.ADSBH.allocated()) return false;
    const auto bh = c.ADSBH.column(isrc), bw = c.ADSBW.column(isrc), bl = c.ADSBL.column(isrc);
    for (std::size_t k = 0; k < bh.size(); ++k) {
        if (bh[k] != 0.0 && bw[k] != 0.0 && bl[k] != 0.0) return true;
    }
    return false;
}

// Scans all sources once for each table, so the sources in a table keep their index order and a
// type with no sources prints no page.
void prtsrc(State& s)
{
    // One non-zero counter among the three is enough to switch the label. Both labels are 12
    // characters long, which the A12 and A11 fields of the titles rely on.
    const bool user_units = counter(s, SoSlot::EMISUNIT) != 0 || counter(s, SoSlot::CONCUNIT) != 0 ||
                            counter(s, SoSlot::DEPOUNIT) != 0;
    const std::string_view unit_label = user_units ? "(USER UNITS)" : " (GRAMS/SEC)";
    const int n = s.src.NUMSRC;

    for (const TableLayout& t : TABLES) {
        // Starting from zero makes each table open its own page: 45 volume sources fill one page
        // and put five rows on the next, and the area table does not continue there.
        int rows = 0;
        for (int i = 1; i <= n; ++i) {
            if (!selects(t, s.src.SRCTYP(i).view())) continue;
            const bool sigmas = t.table != Table::point && t.table != Table::openpit;
            const RowFields f = row_fields(s, i, s.src.AZS(i), sigmas);
            // Must come before the row is written, since it puts out the header and title when a
            // page is due, and after the type test, so that skipped sources do not count as rows.
            page_entry(s, rows, ROWS_PER_PAGE, t.title, {unit_label});
            const std::vector<Value> items = row_items(s, t.table, i, f);
            report_items(s, t.row, items);
        }
    }
    // The first BUOYLINE source triggers the table, which lists all NBLINES lines itself; without
    // the break it would be printed again for each further one.
    for (int i = 1; i <= n; ++i) {
        if (s.src.SRCTYP(i).trimmed() == "BUOYLINE") {
            buoyant_lines(s, unit_label);
            break;
        }
    }

    group_pages(s);
    factor_pages(s);
}

}  // namespace plumex
