// The met listings: the first day of the surface file and the first
// profile hour in the report (and the summary file), with the read-ahead
// put back; the sampled hours of the SCIM option in their two files. The
// expected lines are read off the record formats (the layouts checked
// against a Fortran compiler).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "metfile_fixture.hpp"
#include "plumex/met/metdat.hpp"
#include "plumex/met/metext.hpp"

namespace {

using plumex_test::convective_hour;
using plumex_test::hour_of;
using plumex_test::Level;
using plumex_test::MetFileTest;
using plumex_test::SurfaceHour;
using V = std::vector<std::string>;

const std::string TITLE =
    std::string(36, ' ') + "*** UP TO THE FIRST 24 HOURS OF METEOROLOGICAL DATA ***";
const std::string PROFILE_TITLE = " First hour of profile data";
const std::string TOP_NOTE = " F indicates top of profile (=1) or below (=0)";

std::string repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// n hours from 1 January 2010, hour 1, on.
std::vector<SurfaceHour> hours_from_new_year(int n)
{
    std::vector<SurfaceHour> out;
    for (int k = 0; k < n; ++k) out.push_back(hour_of(10, 1, 1 + k / 24, 1 + k / 24, 1 + k % 24));
    return out;
}

class MetdatTest : public MetFileTest {
protected:
    plumex::Met& m() { return s->met; }

    // The first hour read as the hour loop reads it (its listing
    // included).
    void first_hour()
    {
        m().KURDAT = m().KURPFL = m().FULLDATE = 0;
        s->met.ILINE = 0;
        s->met.END_OF_FILE = false;
        plumex::metext(*s);
    }

    // The lines of a listing from its title to the note that ends it.
    static V listing(const V& lines, std::size_t from = 0)
    {
        const auto b = std::find(lines.begin() + static_cast<long>(from), lines.end(), TITLE);
        const auto e = std::find(b, lines.end(), TOP_NOTE);
        return e == lines.end() ? V(b, lines.end()) : V(b, e + 1);
    }
    // The hour rows of a listing: the lines after the dashes below the
    // heads, up to the empty line before the profile.
    static V hour_rows(const V& l)
    {
        auto b = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("- - -", 0) == 0; });
        if (b != l.end()) ++b;
        const auto e = std::find(b, l.end(), "");
        return V(b, e);
    }
    static long pages(const V& lines)
    {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& x) { return !x.empty() && x[0] == '\f'; });
    }
};

// ---------------------------------------------------------------------
// First-day listing.

TEST_F(MetdatTest, LayoutOfTheListingWithAndWithoutDeposition)
{
    // Four-digit years in both files: every year is shown with two digits.
    SurfaceHour h1 = hour_of(2010, 1, 1, 1, 1), h2 = convective_hour();
    h2.year = 2010;
    const std::string profile =
        "2010 1 1 1 10.0 0 250.0 3.1 -5.05 99.0 99.0\n2010 1 1 1 60.0 1 280.0 6.0 -5.3 99.0 99.0\n"
        "2010 1 1 2 10.0 1 275.0 4.2 8.25 99.0 99.0\n";
    const std::string sfc = "met.sfc", pfl = "met.pfl";  // as the ME records name them
    const std::string free = common::fit("FREE", 105);
    // The version is the six characters after "VERSION:" in the header.
    const V files = {"   Surface file:   " + common::fit(sfc, 80) + "   Met Version:  18081",
                     "   Profile file:   " + common::fit(pfl, 80),
                     "   Surface format: " + free, "   Profile format: " + free};
    const V stations = {
        "   Surface station no.:    14735                  Upper air station no.:    54321",
        "                  Name: " + common::fit("UNKNOWN", 40) + "   Name: " + common::fit("UNKNOWN", 40),
        "                  Year:   2010                                     Year:   2010", "",
        " First 24 hours of scalar data"};
    const V profile_part = {
        "", "", PROFILE_TITLE,
        " YR MO DY HR HEIGHT F  WDIR    WSPD AMB_TMP sigmaA  sigmaW  sigmaV",
        " 10 01 01 01   10.0 0  250.    3.10   268.1   99.0  -99.00  -99.00",
        " 10 01 01 01   60.0 1  280.    6.00   267.9   99.0  -99.00  -99.00", "", TOP_NOTE};
    struct Case {
        bool deposition;
        V rows;  // heads, dashes and the two hours
    };
    const Case cases[] = {
        {false,
         {" YR MO DY JDY HR     H0     U*     W*  DT/DZ ZICNV ZIMCH  M-O LEN    Z0  BOWEN ALBEDO  REF WS"
          "   WD     HT  REF TA     HT",
          repeat("- ", 61),
          " 10 01 01   1 01  -12.4  0.214 -9.000 -9.000 -999.  198.     72.5  0.12   0.80   1.00    3.10"
          "  250.   10.0  268.1    2.0",
          " 10 01 01   1 02   35.5  0.450  1.200  0.012  850.  620.    -42.0  0.30   1.50   0.20    4.20"
          "  275.    9.5  281.4    1.8"}},
        {true,
         {" YR MO DY HR     H0     U*     W*  DT/DZ ZICNV ZIMCH  M-O LEN  Z0 BOWEN  ALB  REF WS   WD   HT"
          "  REF TA  HT IPCOD PRATE  RH SFCP CCVR",
          repeat("- ", 66),
          " 10 01 01 01  -12.4  0.214 -9.000 -9.000 -999.  198.     72.5 0.12 0.80 1.00    3.10  250.  10."
          "  268.1   2.  0   0.00   72. 1002.  8",
          " 10 01 01 02   35.5  0.450  1.200  0.012  850.  620.    -42.0 0.30 1.50 0.20    4.20  275.  10."
          "  281.4   2. 11   0.80   55.  990.  4"}},
    };
    for (const Case& c : cases) {
        fresh();
        open_files({h1.text(), h2.text()}, profile);
        s->dep.LDPART = c.deposition;
        first_hour();
        EXPECT_EQ(hour_ids(), V{}) << c.deposition;
        V expected = {TITLE, ""};
        expected.insert(expected.end(), files.begin(), files.end());
        expected.insert(expected.end(), stations.begin(), stations.end());
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        expected.insert(expected.end(), profile_part.begin(), profile_part.end());
        const V lines = report();
        EXPECT_EQ(pages(lines), 1);
        // The page header, then an empty line and the title.
        const auto title = std::find(lines.begin(), lines.end(), TITLE);
        ASSERT_NE(title, lines.begin());
        EXPECT_EQ(*(title - 1), "");
        EXPECT_EQ(listing(lines), expected) << c.deposition;
    }
}

// The read-ahead lists every hour of a short file and puts the file back:
// the surface values hold the first hour again, JDAY is kept, and the
// hours are read from the second on.
TEST_F(MetdatTest, ListsEveryHourOfAShortFileAndPutsTheFirstBack)
{
    std::vector<SurfaceHour> hours = {hour_of(10, 1, 1, 1, 1), convective_hour()};
    for (int h = 3; h <= 5; ++h) hours.push_back(hour_of(10, 1, 1, 1, h));
    open_hours(hours);
    first_hour();
    EXPECT_EQ(hour_rows(listing(report())).size(), 5u);

    // Again, over the hour as completed: the first row shows JDAY, the
    // others the day of their own record.
    m().JDAY = 77;
    plumex::metdat(*s, s->fil.IOUNIT);
    const V rows = hour_rows(listing(report(), 30));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].substr(0, 17), " 10 01 01  77 01 ");
    EXPECT_EQ(rows[1].substr(0, 17), " 10 01 01   1 02 ");
    EXPECT_EQ(rows[4].substr(0, 17), " 10 01 01   1 05 ");
    EXPECT_EQ(m().JDAY, 77);
    const SurfaceHour& h1 = hours[0];
    const plumex::Met& v = m();
    EXPECT_EQ((std::vector<int>{v.IYEAR, v.IMONTH, v.IDAY, v.IHOUR, v.IPCODE, v.NCLOUD}),
              (std::vector<int>{10, 1, 1, 1, h1.ipcode, h1.ncloud}));
    EXPECT_EQ((std::vector<double>{v.SFCHF, v.USTAR, v.WSTAR, v.VPTGZI, v.ZICONV, v.ZIMECH, v.OBULEN,
                                   v.SFCZ0, v.BOWEN, v.ALBEDO, v.UREF, v.WDREF, v.UREFHT, v.TA, v.TREFHT,
                                   v.PRATE, v.RH, v.SFCP}),
              (std::vector<double>{h1.sfchf, h1.ustar, h1.wstar, h1.vptgzi, h1.ziconv, h1.zimech, h1.obulen,
                                   h1.z0, h1.bowen, h1.albedo, h1.uref, h1.wdref, h1.urefht, h1.ta,
                                   h1.trefht, h1.prate, h1.rh, h1.sfcp}));
    EXPECT_EQ(next_surface_record(), hours[1].text());

    // The hour loop reads every hour once.
    fresh();
    open_hours(hours);
    std::vector<int> dates;
    EXPECT_EQ(play([&] { dates.push_back(m().FULLDATE); }), 5);
    EXPECT_EQ(dates, (std::vector<int>{2010010101, 2010010102, 2010010103, 2010010104, 2010010105}));
    EXPECT_EQ(hour_ids(), V{});
}

TEST_F(MetdatTest, ListsTheFirstTwentyFourHoursOfALongerFile)
{
    const std::vector<SurfaceHour> hours = hours_from_new_year(30);
    open_hours(hours);
    first_hour();
    EXPECT_EQ(next_surface_record(), hours[1].text());

    fresh();
    open_hours(hours);
    EXPECT_EQ(play(), 30);
    EXPECT_EQ(hour_ids(), V{});
    const V rows = hour_rows(listing(report()));
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows.back().substr(0, 17), " 10 01 01   1 24 ");
}

// A blank record, or the header repeated after the last hour of a year,
// is passed over as the hour reader passes it over.
TEST_F(MetdatTest, ReadAheadPassesOverBlankRecordsAndARepeatedHeader)
{
    const SurfaceHour h1 = hour_of(10, 12, 31, 365, 23), h2 = hour_of(10, 12, 31, 365, 24),
                      h3 = hour_of(11, 1, 1, 1, 1);
    open_files({h1.text(), "", h2.text(), plumex_test::met_header(), h3.text()},
               h1.profile() + h2.profile() + h3.profile());
    EXPECT_EQ(play(), 3);
    EXPECT_EQ(hour_ids(), V{});
    const V rows = hour_rows(listing(report()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].substr(0, 17), " 11 01 01   1 01 ");
}

TEST_F(MetdatTest, ReadErrorInTheReadAheadStopsTheRunWhereItStood)
{
    const std::vector<SurfaceHour> hours = hours_from_new_year(4);
    SurfaceHour bad = hours[2];
    bad.sfchf = 0.0;
    std::string not_a_number = bad.text();
    not_a_number.replace(not_a_number.find("  0  "), 5, "  x  ");
    SurfaceHour shorter = hours[2];
    shorter.flags = "";
    for (const std::string& third : {not_a_number, shorter.text(19)}) {
        fresh();
        open_files({hours[0].text(), hours[1].text(), third, hours[3].text()},
                   hours[0].profile() + hours[1].profile() + hours[2].profile() + hours[3].profile());
        EXPECT_EQ(play(), 0) << third;
        EXPECT_EQ(message_keys(), V{"E510|METDAT|SURFFILE"}) << third;
        EXPECT_TRUE(s->msg.RUNERR);
        // The first hour keeps its values: it is dated as itself, with no
        // message of a date against its profile's.
        EXPECT_EQ(m().FULLDATE, 2010010101);
        EXPECT_EQ(next_surface_record(), hours[3].text());
        const V l = report();
        EXPECT_EQ(hour_rows(listing(l)).size(), 2u);
        EXPECT_EQ(std::count(l.begin(), l.end(), PROFILE_TITLE), 0);
    }

    // The summary file gets no listing of the hours after the error.
    fresh();
    open_files({hours[0].text(), hours[1].text(), not_a_number, hours[3].text()},
               hours[0].profile() + hours[1].profile() + hours[2].profile() + hours[3].profile());
    open(s->fil.ISUMUNT, dir / "summary.out", platform::FileStatus::replace);
    s->out.SUMMFILE = true;
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(message_keys(), V{"E510|METDAT|SURFFILE"});
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ISUMUNT)));
    EXPECT_EQ(plumex_test::read_lines(dir / "summary.out"), V{});
    EXPECT_EQ(next_surface_record(), hours[3].text());
}

// A record that does not read is named at its line, as the hour reader
// numbers its records (the header and blank lines not counting), whether
// the first day's listing reads it ahead or the hour reader meets it.
TEST_F(MetdatTest, AReadErrorCarriesTheLineOfItsRecord)
{
    struct Case {
        int record;  // of the 40 hours, whose heat flux is NaN
        const char* module;
    };
    for (const Case& c : {Case{10, "METDAT"}, Case{30, "METEXT"}}) {
        SCOPED_TRACE(c.record);
        fresh();
        const std::vector<SurfaceHour> hours = hours_from_new_year(40);
        std::vector<std::string> surface;
        std::string profile;
        for (std::size_t k = 0; k < hours.size(); ++k) {
            SurfaceHour h = hours[k];
            std::string text = h.text();
            if (static_cast<int>(k) + 1 == c.record) text.replace(text.find("-12.4"), 5, "NaN");
            if (k == 5) surface.push_back("");
            surface.push_back(text);
            profile += h.profile();
        }
        open_files(surface, profile);
        play();
        const std::vector<plumex_test::Message> m = message_records();
        ASSERT_EQ(m.size(), setup_messages + 1);
        EXPECT_EQ(m.back().fields(), "MX|E510|" + std::to_string(c.record) + "|" + c.module + "|SURFFILE");
        EXPECT_TRUE(s->msg.RUNERR);
    }
}

// A profile of more than 10 levels starts a page of its own; with a
// summary file the listing is written there too, behind its own page
// header.
TEST_F(MetdatTest, ProfilePageAndTheSummaryFile)
{
    struct Case {
        int levels;
        long pages;
    };
    for (const Case c : {Case{10, 1}, Case{11, 2}}) {
        fresh();
        SurfaceHour h = hour_of(10, 1, 1, 1, 1);
        h.levels.clear();
        for (int k = 1; k <= c.levels; ++k) h.levels.push_back(Level{10.0 * k, k == c.levels ? 1 : 0});
        open_hours({h});
        open(s->fil.ISUMUNT, dir / "summary.out", platform::FileStatus::replace);
        s->out.SUMMFILE = true;
        EXPECT_EQ(play(), 1);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ISUMUNT)));
        const V summary = plumex_test::read_lines(dir / "summary.out");
        const V lines = report();
        for (const V* l : {&lines, &summary}) {
            EXPECT_EQ(pages(*l), c.pages) << c.levels;
            const V list = listing(*l);
            const auto title = std::find(list.begin(), list.end(), PROFILE_TITLE);
            ASSERT_GE(list.end() - title, c.levels + 4);
            // Every level, the top one last.
            EXPECT_EQ(*(list.end() - 3), std::string(" 10 01 01 01 ") + (c.levels > 10 ? " 110.0 1" : " 100.0 1") +
                                             "  250.    3.10   268.1   99.0  -99.00  -99.00");
            // On a new page the title follows the page header (its option
            // line and the two empty lines before the title).
            EXPECT_EQ((title - 3)->find("*** MODELOPTs:") == 1, c.levels > 10) << c.levels;
        }
        EXPECT_EQ(listing(summary), listing(lines));
        EXPECT_NE(std::find(summary.begin(), summary.end(), std::string(119, ' ') + "PAGE   1"), summary.end());
    }
}

// ---------------------------------------------------------------------
// The sampled met files.

class MetsumTest : public plumex_test::StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        open(s->fil.ISUNIT, dir / "sampled.sfc", platform::FileStatus::replace);
        open(s->fil.IPUNIT, dir / "sampled.pfl", platform::FileStatus::replace);
        plumex::Met& m = s->met;
        m.METINP = "met/albany.sfc";
        m.PROINP = "met/albany.pfl";
        m.METFRM = m.PROFRM = "FREE";
        m.IDSURF = 14735;
        m.IDUAIR = 54321;
        m.SFNAME = "ALBANY";
        m.UANAME = "ALBANY UA";
        m.ISYEAR = m.IUYEAR = 2010;
        m.IFIRSTHR = 5;
        m.NREGINT = 3;
        m.IYEAR = 10;
        m.IMONTH = 7;
        m.IDAY = 1;
        m.IHOUR = 12;
        m.SFCHF = 150.3;
        m.USTAR = 0.512;
        m.WSTAR = 1.876;
        m.VPTGZI = 0.005;
        m.ZICONV = 1234.0;
        m.ZIMECH = 876.0;
        m.OBULEN = -55.6;
        m.SFCZ0 = 0.125;
        m.BOWEN = 0.75;
        m.ALBEDO = 0.18;
        m.UREF = 4.56;
        m.WDREF = 235.0;
        m.UREFHT = 10.0;
        m.TA = 301.2;
        m.TREFHT = 2.0;
        m.IPCODE = 0;
        m.PRATE = 0.0;
        m.RH = 45.0;
        m.SFCP = 1013.0;
        m.NCLOUD = 3;
        m.KYEAR = 10;
        m.KMONTH = 7;
        m.KDAY = 1;
        m.KHOUR = 12;
        m.NPLVLS = 2;
        m.PFLHT = {10.0, 100.0};
        m.IFLAG = {0, 1};
        m.PFLWD = {235.0, 240.0};
        m.PFLWS = {4.56, 7.1};
        m.PFLTA = {301.16, -999.0};
        m.PFLSA = {12.3, -99.0};
        m.PFLSW = {0.45, -99.0};
    }
    V file(const char* name, int unit)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        return plumex_test::read_lines(dir / name);
    }
};

TEST_F(MetsumTest, HeaderPagesAtTheFirstSampledHourThenOneRecordPerHour)
{
    const std::string sfc_row =
        " 10 07 01 12  150.3  0.512  1.876  0.005 1234.  876.    -55.6 0.125 0.75 0.18    4.56  235."
        "  10.  301.2   2.  0   0.00   45. 1013.  3";
    const V pfl_rows = {" 10 07 01 12   10.0 0  235.    4.56    28.0   12.3    0.45",
                        " 10 07 01 12  100.0 1  240.    7.10  -999.0  -99.0  -99.00"};
    const V stations = {
        " SURFACE STATION NO.:  14735                    UPPER AIR STATION NO.:  54321",
        std::string(16, ' ') + "NAME: " + common::fit("ALBANY", 40) + "   NAME: " +
            common::fit("ALBANY UA", 40),
        "                YEAR:   2010                                     YEAR:   2010", ""};
    const V start = {" Start Hr:    5", " Interval:    3", ""};
    const std::string sfc_dashes = repeat(" -", 66), pfl_dashes = repeat(" -", 29);

    V sfc = {"", " *** SUMMARY OF THE SAMPLED SURFACE METEOROLOGICAL DATA USED WITH THE SCIM OPTION ***", ""};
    sfc.insert(sfc.end(), start.begin(), start.end());
    sfc.push_back(" Surface file:   " + common::fit("met/albany.sfc", 80));
    sfc.push_back(" Surface format: " + common::fit("FREE", 105));
    sfc.insert(sfc.end(), stations.begin(), stations.end());
    sfc.push_back(" YR MO DY HR     H0     U*     W*  DT/DZ ZICNV ZIMCH  M-O LEN   Z0 BOWEN  ALB  REF WS   WD   HT"
                  "  REF TA  HT IPCOD PRATE  RH SFCP CCVR");
    sfc.push_back(sfc_dashes);
    sfc.push_back(sfc_row);
    V pfl = {"", " *** SUMMARY OF THE SAMPLED PROFILE METEOROLOGICAL DATA USED WITH THE SCIM OPTION ***", ""};
    pfl.insert(pfl.end(), start.begin(), start.end());
    pfl.push_back(" Profile file:   " + common::fit("met/albany.pfl", 80));
    pfl.push_back(" Profile format: " + common::fit("FREE", 105));
    pfl.insert(pfl.end(), stations.begin(), stations.end());
    pfl.push_back(" YR MO DY HR HEIGHT F  WDIR    WSPD AMB_TMP sigmaA  sigmaW");
    pfl.push_back(pfl_dashes);
    pfl.insert(pfl.end(), pfl_rows.begin(), pfl_rows.end());

    s->met.ILINE = 5;
    plumex::metsum(*s);
    EXPECT_EQ(file("sampled.sfc", s->fil.ISUNIT), sfc);
    EXPECT_EQ(file("sampled.pfl", s->fil.IPUNIT), pfl);
    EXPECT_EQ(sfc_row.size(), 133u);  // the final F7.3 takes no value

    // A later sampled hour: its records only.
    s->met.ILINE = 8;
    plumex::metsum(*s);
    sfc.push_back(sfc_row);
    pfl.insert(pfl.end(), pfl_rows.begin(), pfl_rows.end());
    EXPECT_EQ(file("sampled.sfc", s->fil.ISUNIT), sfc);
    EXPECT_EQ(file("sampled.pfl", s->fil.IPUNIT), pfl);
}

}  // namespace
