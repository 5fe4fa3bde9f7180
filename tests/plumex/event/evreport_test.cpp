// The end of an event of an event-only run: the averages (averev) with
// their NO2 debug line, and the two report styles (prtsoc, prtdet with the
// met table of metdet), on a state set up from an event runstream whose
// event values the test fills.
#include "plumex/event/evreport.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/event/event.hpp"
#include "plumex/results/sums.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

std::string rtrim(std::string t)
{
    // For text of blanks alone, or empty text, find_last_not_of gives npos, and npos + 1 wraps to
    // 0, so erase clears the whole string.
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

// The id of source i: "S1", "S2", ...
std::string source_id(int i)
{
    std::string id = "S";
    id += std::to_string(i);
    return id;
}

// event_run brings the state to the point where an event's reports can be called, the test then
// fills the event values by hand, and written() gives back what the reports added. A test that
// sets up more than one run calls fresh() before each event_run.
class EvReportTest : public StateTest {
protected:
    // The setup of an event-only run of nsrc POINT sources S1, S2, ... in
    // group ALL, with the one event name of aper hours ending at date, at
    // (100, 200), elevation 10, and the OU records ou.
    void event_run(int nsrc, const std::string& name, int aper, const std::string& date,
                   const std::string& ou = "OU EVENTOUT SOCONT\n")
    {
        // The AVERTIME list has to hold the aper of every test here, which are 1, 3, 8 and 24.
        std::string t = "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC FLAT\nCO AVERTIME 1 3 8 24\n"
                        "CO POLLUTID OTHER\nCO RUNORNOT RUN\nCO FINISHED\nSO STARTING\n";
        for (int i = 1; i <= nsrc; ++i) {
            const std::string id = source_id(i);
            t += "SO LOCATION " + id + " POINT 0 0 0\nSO SRCPARAM " + id + " 1 10 400 10 1\n";
        }
        // The date is YYMMDDHH, so 21030224 is hour 24 of 2 March 2021. The tests with 3, 8 and 24
        // hours end at hour 03, 08 and 24, so those events start with hour 1 of the day.
        t += "SO SRCGROUP ALL\nSO FINISHED\n" + plumex_test::me_pathway(dir) + "EV STARTING\nEV EVENTPER " +
             name + " " + std::to_string(aper) + " ALL " + date + " 1\nEV EVENTLOC " + name +
             " XR= 100 YR= 200 10 0 0\nEV FINISHED\nOU STARTING\n" + ou + "OU FINISHED\n";
        size(t);
        write_file(dir / "run.inp", t);
        open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file, platform::Action::read);
        plumex::ev_setup(*s, plumex::CARDS);
        ASSERT_EQ(s->ev.NUMEVE, 1);
        ASSERT_TRUE(plumex::end_of_setup(*s));
        // The event loop is not run here, so the test itself must select the event that the
        // reports are about. It is number 1, the one event of the runstream.
        s->ev.IEVENT = 1;
        // Taken as the last step, so that everything the setup wrote to the report stays out of
        // written().
        setup_lines = report().size();
    }

    // The report lines written after the setup, trailing blanks removed.
    V written()
    {
        const V all = report();
        V out;
        // When nothing was added after the setup the loop does not run and the result is an empty
        // list, which the tests compare with V{}.
        for (std::size_t i = setup_lines; i < all.size(); ++i) out.push_back(rtrim(all[i]));
        return out;
    }
    // The indices of the lines of written() that hold text.
    static std::vector<std::size_t> lines_with(const V& lines, const std::string& text)
    {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line counts once however often it holds the text, so the sizes the tests compare
            // are numbers of lines, not of occurrences.
            if (lines[i].find(text) != std::string::npos) at.push_back(i);
        }
        return at;
    }

    std::size_t setup_lines = 0;
};

// The common start of both styles' titles, up to the event name. One title stands on each page, so
// the number of matches is the number of pages.
const std::string SOCONT_TITLE = "*** SOURCE CONTRIBUTIONS FOR EVENT:";

// ---- averev ---------------------------------------------------------------

TEST(AverageDivisor, ValidHoursButNeverFewerThanThreeQuartersRounded)
{
    struct Case {
        int hours, calm, missing;
        double divisor;
    };
    // With 24 hours and 10 calm, 14 are valid, but three quarters of 24 is 18, so 18 divides. A
    // fraction goes up even below one half: 6 hours give 4.5 and so 5, 3 hours give 2.25 and so 3.
    // Calm and missing hours count alike, as in 12 hours with 4 missing: 8 valid, divisor 9.
    for (const Case& c : std::vector<Case>{{24, 0, 0, 24},
                                           {24, 2, 0, 22},
                                           {24, 10, 0, 18},
                                           {24, 24, 0, 18},
                                           {6, 2, 0, 5},
                                           {12, 0, 4, 9},
                                           {8, 0, 3, 6},
                                           {3, 1, 0, 3}}) {
        EXPECT_DOUBLE_EQ(plumex::average_divisor(c.hours, c.calm, c.missing), c.divisor)
            << c.hours << " " << c.calm << " " << c.missing;
    }
}

TEST_F(EvReportTest, AverevDividesTheGroupsAveragesAndLeavesTheHourlyValues)
{
    event_run(3, "H001H24001", 24, "21030224");
    plumex::Events& e = s->ev;
    plumex::Groups& g = s->grp;
    g.IGROUP(2, 1) = 0;  // S2 outside the event's group
    g.GRP_BACK(1) = true;
    e.EV_NUMHRS = 24;
    // 24 hours less 2 calm leave 22, above the floor of 18. The totals below are multiples of 22,
    // so the averages come out whole: 44 gives 2, 132 gives 6, 220 gives 10. S2 is not in the
    // group and keeps its 88.
    e.EV_NUMCLM = 2;
    e.EV_NUMMSG = 0;
    for (int i = 1; i <= 3; ++i) e.EV_AVEVAL(i) = 44.0 * i;
    e.GRPAVE(1) = 220.0;
    s->res.BACKAVE(1) = 22.0;
    // One value each of the hourly arrays for hour 5. Note the index order: HRVALS has the hour
    // first, GRPVAL and BACKHR have the group first.
    e.HRVALS(5, 1) = 3.0;
    e.GRPVAL(1, 5) = 7.0;
    e.BACKHR(1, 5) = 1.0;
    plumex::averev(*s);
    EXPECT_DOUBLE_EQ(e.EV_AVEVAL(1), 2.0);
    EXPECT_DOUBLE_EQ(e.EV_AVEVAL(2), 88.0);
    EXPECT_DOUBLE_EQ(e.EV_AVEVAL(3), 6.0);
    EXPECT_DOUBLE_EQ(e.GRPAVE(1), 10.0);
    EXPECT_DOUBLE_EQ(s->res.BACKAVE(1), 1.0);
    EXPECT_DOUBLE_EQ(e.HRVALS(5, 1), 3.0);
    EXPECT_DOUBLE_EQ(e.GRPVAL(1, 5), 7.0);
    EXPECT_DOUBLE_EQ(e.BACKHR(1, 5), 1.0);

    // Without background the background average is not touched.
    g.GRP_BACK(1) = false;
    // The second call divides again what the first one left, so the group's 10 becomes 10 / 22.
    // averev must therefore run once for an event, since a repeat would shrink the averages.
    plumex::averev(*s);
    EXPECT_DOUBLE_EQ(e.GRPAVE(1), 10.0 / 22.0);
    EXPECT_DOUBLE_EQ(s->res.BACKAVE(1), 1.0);
}

TEST_F(EvReportTest, AverevLeavesOneHourEventsAndRunsWithoutConcentration)
{
    // Each pass has one of the two reasons to leave the values: a one-hour event with CONC on,
    // then a 24-hour event with CONC off.
    for (const bool one_hour : {true, false}) {
        fresh();
        event_run(1, "E", one_hour ? 1 : 24, "21030224");
        s->opt.CONC = one_hour;
        // Set to 24 for the one-hour event too, so that a division by mistake would show: 48 would
        // become 2.
        s->ev.EV_NUMHRS = 24;
        s->ev.GRPAVE(1) = s->ev.EV_AVEVAL(1) = 48.0;
        // The debug output is switched on and its file opened, so the empty file at the end shows
        // that averev wrote no average line, not that it had nowhere to write.
        s->ctl.OLMDEBUG = true;
        s->fil.OLMDBG = 41;
        open(41, dir / "olm.dbg", platform::FileStatus::replace);
        plumex::averev(*s);
        EXPECT_DOUBLE_EQ(s->ev.GRPAVE(1), 48.0) << one_hour;
        EXPECT_DOUBLE_EQ(s->ev.EV_AVEVAL(1), 48.0) << one_hour;
        // The unit is closed before the file is read back, so that what was written to it is in
        // the file.
        EXPECT_TRUE(platform::ok(s->io.units.close(41)));
        EXPECT_EQ(plumex_test::read_lines(dir / "olm.dbg"), V{}) << one_hour;
    }
}

TEST_F(EvReportTest, HourlyAverageLineGoesToTheFirstNo2DebugFileOnly)
{
    const std::string head = " 21030208     1  H001H08001    8  ALL             08HR_AVERAGE";
    const std::string olm = head + std::string(122, ' ') + " 0.60000E+01";
    const std::string arm2 = head + std::string(55, ' ') + " 0.60000E+01";
    // This line has its own column layout with other gaps between the fields, so it cannot be
    // built from head as the other two are.
    const std::string pvmrm = std::string(21, ' ') + "21030208     1    H001H08001     8  ALL             08HR_AVERAGE" +
                              std::string(175, ' ') + " 0.60000E+01";
    struct Case {
        bool olm, arm2, pvmrm;
        V olm_file, arm2_file, pvmrm_file;
    };
    // The flags are tried in the order OLM, ARM2, PVMRM and the first one set takes the line. The
    // later files stay empty even with their flags on.
    for (const Case& c : std::vector<Case>{{true, true, true, {olm}, {}, {}},
                                           {false, true, true, {}, {arm2}, {}},
                                           {false, false, true, {}, {}, {pvmrm}}}) {
        fresh();
        event_run(1, "H001H08001", 8, "21030208");
        s->ctl.OLMDEBUG = c.olm;
        s->ctl.ARM2DEBUG = c.arm2;
        s->ctl.PVMRMDBG = c.pvmrm;
        s->fil.OLMDBG = 41;
        s->fil.ARM2DBG = 42;
        s->fil.PVMDBG = 43;
        // Each pass opens the three files whatever the flags, so that a line sent to the wrong one
        // is seen.
        for (int u : {41, 42, 43}) open(u, dir / (std::to_string(u) + ".dbg"), platform::FileStatus::replace);
        s->met.KURDAT = 21030208;
        s->ev.EV_NUMHRS = 8;
        // 48 over 8 valid hours is 6, the 0.60000E+01 at the end of the expected lines.
        s->ev.GRPAVE(1) = 48.0;
        plumex::averev(*s);
        for (int u : {41, 42, 43}) EXPECT_TRUE(platform::ok(s->io.units.close(u)));
        EXPECT_EQ(plumex_test::read_lines(dir / "41.dbg"), c.olm_file);
        EXPECT_EQ(plumex_test::read_lines(dir / "42.dbg"), c.arm2_file);
        EXPECT_EQ(plumex_test::read_lines(dir / "43.dbg"), c.pvmrm_file);
    }
}

// ---- prtsoc ---------------------------------------------------------------

TEST_F(EvReportTest, SourceContributionsPage)
{
    event_run(2, "H001H24001", 24, "21030224");
    // 110 / 7 is 15.714285..., which prints as 15.71429. The contributions 10.71429 and 5 add up
    // to it, and the fraction shows the rounding to five decimals.
    s->ev.GRPAVE(1) = 110.0 / 7.0;
    s->ev.EV_AVEVAL(1) = 110.0 / 7.0 - 5.0;
    s->ev.EV_AVEVAL(2) = 5.0;
    plumex::ev_output(*s);
    const V out = written();
    const std::vector<std::size_t> at = lines_with(out, SOCONT_TITLE);
    ASSERT_EQ(at.size(), 1u);
    // The comparison starts at the title, because the page header lines come before it. They are
    // checked apart, by the form feed in the first line.
    const V page(out.begin() + static_cast<long>(at[0]), out.end());
    EXPECT_EQ(page,
              (V{std::string(42, ' ') + "*** SOURCE CONTRIBUTIONS FOR EVENT: H001H24001 ***", "",
                 " ---> AVE. PER.:  24 HRS;  END DATE:  21030224;  LOCATION (XR,YR,ZELEV,ZFLAG):     100.00"
                 "     200.00      10.00       0.00 (M)",
                 "", " GROUP ID: ALL      OF SOURCES: S1          , S2          ,", "",
                 "   *** GROUP VALUE =       15.71429 ***", "",
                 "   SOURCE ID      CONTRIBUTION              SOURCE ID      CONTRIBUTION              SOURCE ID"
                 "      CONTRIBUTION",
                 " -------------    ------------            -------------    ------------            -------------"
                 "    ------------",
                 "  S1                  10.71429             S2                   5.00000"}));
    // The page begins with the page header.
    ASSERT_GT(at[0], 0u);
    EXPECT_NE(out[0].find('\f'), std::string::npos);
}

TEST_F(EvReportTest, ATenDigitEndDateShowsItsLastEightDigits)
{
    for (const bool detail : {false, true}) {
        fresh();
        event_run(1, "H001H24001", 24, "21030224", detail ? "OU EVENTOUT DETAIL\n" : "OU EVENTOUT SOCONT\n");
        // 2021030224 is the same hour with a four-digit year. The last eight digits, the remainder
        // by 100000000, are 21030224.
        s->ev.EVDATE(1) = 2021030224;
        s->ev.ISTAHR = 1;
        s->ev.IENDHR = 24;
        plumex::ev_output(*s);
        EXPECT_EQ(lines_with(written(), "END DATE:  21030224;").size(), 1u) << detail;
    }
}

TEST_F(EvReportTest, SourceContributionsGroupLineShowsAtMost31Names)
{
    // 30 sources and BACKGROUND: all 31; 32 sources: 30 names and the dots.
    auto names = [](int from, int to) {
        // A name takes 12 columns plus a comma and a blank, 14 in all.
        std::string t;
        for (int i = from; i <= to; ++i) t += common::fit(source_id(i), 12) + ", ";
        return t;
    };
    for (const int n : {30, 32}) {
        fresh();
        event_run(n, "H001H24001", 24, "21030224");
        // With 30 sources the background is the 31st member and the list is just full. With 32
        // sources it is off, and the 31st place goes to the dots.
        s->grp.GRP_BACK(1) = n == 30;
        plumex::prtsoc(*s);
        const V out = written();
        const std::vector<std::size_t> at = lines_with(out, " GROUP ID: ALL");
        ASSERT_EQ(at.size(), 1u) << n;
        const std::string last = n == 30 ? "BACKGROUND  , " : " . . .      , ";
        // The first line holds 7 names after 32 columns of text, the next ones 8 names after 18
        // blanks. Both end at column 130, as 32 + 7 * 14 = 18 + 8 * 14, and 7 + 8 + 8 + 8 makes
        // the 31 places.
        EXPECT_EQ(V(out.begin() + static_cast<long>(at[0]), out.begin() + static_cast<long>(at[0]) + 4),
                  (V{" GROUP ID: ALL      OF SOURCES: " + rtrim(names(1, 7)), rtrim(std::string(18, ' ') + names(8, 15)),
                     rtrim(std::string(18, ' ') + names(16, 23)),
                     rtrim(std::string(18, ' ') + names(24, 30) + last)}))
            << n;
        // The table lists every member.
        EXPECT_EQ(lines_with(out, n == 30 ? "BACKGROUND" : "S32").size(), n == 30 ? 2u : 1u) << n;
    }
}

TEST_F(EvReportTest, SourceContributionsTake120MembersAPage)
{
    // A row holds three members, so a full page of 120 has 40 rows. 120 is the last number that
    // fits one page and 121 the first that needs a second.
    for (const int n : {120, 121}) {
        fresh();
        event_run(n, "H001H24001", 24, "21030224");
        plumex::prtsoc(*s);
        const V out = written();
        const std::vector<std::size_t> titles = lines_with(out, SOCONT_TITLE);
        ASSERT_EQ(titles.size(), n == 120 ? 1u : 2u) << n;
        EXPECT_EQ(lines_with(out, "*** GROUP VALUE =").size(), titles.size());
        EXPECT_EQ(lines_with(out, " GROUP ID: ALL").size(), titles.size());
        // Page 1 ends with S118 S119 S120; page 2 holds the one row of S121.
        auto row_lines = [&](std::size_t from, std::size_t to) {
            std::size_t k = 0;
            // A table row starts with two blanks, S and a digit. The size test comes first because
            // it guards the access to out[i][3].
            for (std::size_t i = from; i < to; ++i) k += out[i].size() > 3 && out[i].rfind("  S", 0) == 0 &&
                                                         std::isdigit(static_cast<unsigned char>(out[i][3]));
            return k;
        };
        EXPECT_EQ(row_lines(titles[0], n == 120 ? out.size() : titles[1]), 40u) << n;
        if (n == 121) {
            EXPECT_EQ(out.back(), "  S121                 0.00000");
            EXPECT_EQ(row_lines(titles[1], out.size()), 1u);
        }
    }
}

TEST_F(EvReportTest, ExponentialFormSwitchesTheContributionsNotTheGroupValue)
{
    event_run(1, "H001H24001", 24, "21030224", "OU EVENTOUT SOCONT\nOU FILEFORM EXP\n");
    // The same number is put in both places, so the page shows it in both forms: 0.157143E+02 in
    // the table and 15.71429 as the group value.
    s->ev.GRPAVE(1) = s->ev.EV_AVEVAL(1) = 110.0 / 7.0;
    plumex::prtsoc(*s);
    const V out = written();
    EXPECT_EQ(out.back(), "  S1              0.157143E+02");
    EXPECT_EQ(lines_with(out, "   *** GROUP VALUE =       15.71429 ***").size(), 1u);
}

// ---- prtdet and metdet ----------------------------------------------------

class EvDetailTest : public EvReportTest {
protected:
    // A 3-hour event of S1 .. S8 and BACKGROUND, hours 1 to 3: source s
    // gives s + h / 10 in hour h and averages s; the background 2h, 4 on
    // average; the group 40. The met of hour h: reference wind 3.1 + h.
    void detail_event(const std::string& ou = "OU EVENTOUT DETAIL\n")
    {
        event_run(8, "H001H03001", 3, "21030203", ou);
        plumex::Events& e = s->ev;
        s->grp.GRP_BACK(1) = true;
        e.ISTAHR = 1;
        e.IENDHR = 3;
        for (int h = 1; h <= 3; ++h) {
            double sum = 2.0 * h;
            // The assignment is done first and its value then added. Hour 1 gives 2 for the
            // background, 36 for the source numbers and 0.8 for the tenths, the 38.8 in the GROUP
            // column.
            for (int i = 1; i <= 8; ++i) sum += e.HRVALS(h, i) = i + h / 10.0;
            e.BACKHR(1, h) = 2.0 * h;
            e.GRPVAL(1, h) = sum;
        }
        // These are not the means of the hours above: S1 has 1.1, 1.2 and 1.3 but averages 1. The
        // AVE line thus shows that prtdet prints the stored averages and does not work them out
        // from its rows.
        for (int i = 1; i <= 8; ++i) e.EV_AVEVAL(i) = i;
        s->res.BACKAVE(1) = 4.0;
        e.GRPAVE(1) = 40.0;
        plumex::Met& m = s->met;
        m.IYEAR = 21;
        m.IMONTH = 3;
        m.IDAY = 2;
        plumex::HourStores& a = s->hs;
        for (int h = 1; h <= 3; ++h) {
            a.ASFCHF(h, 1) = -12.4;
            a.AUSTAR(h, 1) = 0.214;
            a.AWSTAR(h, 1) = -9.0;
            a.AVPTGZI(h, 1) = 0.015;
            a.AZICONV(h, 1) = -999.0;
            a.AZIMECH(h, 1) = 198.0;
            a.AOBULEN(h, 1) = 72.5;
            a.ASFCZ0(h, 1) = 0.12;
            a.ABOWEN(h, 1) = 0.8;
            a.AALBEDO(h, 1) = 1.0;
            // The one met value that changes with the hour, 4.1, 5.1 and 6.1, so a row filled from
            // the wrong hour would show.
            a.AUREF(h, 1) = 3.1 + h;
            a.AWDREF(h, 1) = 250.0;
            a.AUREFHT(h, 1) = 10.0;
            a.ATA(h, 1) = 268.1;
            a.ATREFHT(h, 1) = 2.0;
        }
    }
};

TEST_F(EvDetailTest, EightMembersAPageAndTheMetTableOnceOnPageOne)
{
    detail_event();
    plumex::ev_output(*s);
    const V out = written();
    const std::vector<std::size_t> at = lines_with(out, SOCONT_TITLE);
    // Eight sources and the background are nine members. At eight a page, the background goes
    // alone to page 2, where the group column is repeated.
    ASSERT_EQ(at.size(), 2u);
    const std::string title =
        std::string(29, ' ') + "*** SOURCE CONTRIBUTIONS FOR EVENT: H001H03001    GROUP VALUE =       40.00000 ***";
    const std::string where = " ---> AVE. PER.:   3 HRS;  END DATE:  21030203;  LOCATION (XR,YR,ZELEV,ZFLAG):     100.00"
                              "     200.00      10.00       0.00 (M)";
    // 66 pairs of a dash and a blank make 132 columns. The last blank is cut because written()
    // trims its lines too.
    const std::string rule = rtrim([] {
        std::string r;
        for (int i = 0; i < 66; ++i) r += "- ";
        return r;
    }());
    // Page 1 ends where the page header of page 2 begins.
    std::size_t end1 = at[1];
    while (end1 > at[0] && out[end1].rfind('\f', 0) != 0) --end1;
    EXPECT_EQ(V(out.begin() + static_cast<long>(at[0]), out.begin() + static_cast<long>(end1)),
              (V{title, where,
                 " HR GROUP:ALL      OF S1            S2            S3            S4            S5            S6"
                 "            S7            S8",
                 rule,
                 "  1       38.80000       1.10000       2.10000       3.10000       4.10000       5.10000"
                 "       6.10000       7.10000       8.10000",
                 "  2       41.60000       1.20000       2.20000       3.20000       4.20000       5.20000"
                 "       6.20000       7.20000       8.20000",
                 "  3       44.40000       1.30000       2.30000       3.30000       4.30000       5.30000"
                 "       6.30000       7.30000       8.30000",
                 rule,
                 " AVE      40.00000       1.00000       2.00000       3.00000       4.00000       5.00000"
                 "       6.00000       7.00000       8.00000",
                 " MET DATA --> YR MO DY HR     H0     U*     W*  DT/DZ ZICNV ZIMCH  M-O LEN    Z0  BOWEN ALBEDO"
                 "  REF WS   WD     HT  REF TA     HT",
                 "              21 03 02 01  -12.4  0.214 -9.000  0.015 -999.  198.     72.5  0.12   0.80   1.00"
                 "    4.10  250.   10.0  268.1    2.0",
                 "              21 03 02 02  -12.4  0.214 -9.000  0.015 -999.  198.     72.5  0.12   0.80   1.00"
                 "    5.10  250.   10.0  268.1    2.0",
                 "              21 03 02 03  -12.4  0.214 -9.000  0.015 -999.  198.     72.5  0.12   0.80   1.00"
                 "    6.10  250.   10.0  268.1    2.0"}));
    EXPECT_EQ(V(out.begin() + static_cast<long>(at[1]), out.end()),
              (V{title, where, " HR GROUP:ALL      OF BACKGROUND", rule, "  1       38.80000       2.00000",
                 "  2       41.60000       4.00000", "  3       44.40000       6.00000", rule,
                 " AVE      40.00000       4.00000"}));
    // The flag is down once the met table has been printed.
    EXPECT_FALSE(s->ev.NEWMET);
    // The met table leaves the event's last hour in the current-hour met.
    EXPECT_EQ(s->met.IHOUR, 3);
    EXPECT_DOUBLE_EQ(s->met.UREF, 6.1);
}

TEST_F(EvDetailTest, ExponentialFormSwitchesTheHourAndAverageLinesNotTheTitle)
{
    detail_event("OU EVENTOUT DETAIL\nOU FILEFORM EXP\n");
    plumex::prtdet(*s);
    const V out = written();
    // The last line is the AVE line of page 2, with the group's 40 and the background's 4. The
    // title is on two pages and keeps its fixed form on both.
    EXPECT_EQ(out.back(), " AVE  0.400000E+02  0.400000E+01");
    EXPECT_EQ(lines_with(out, "  1   0.388000E+02  0.200000E+01").size(), 1u);
    EXPECT_EQ(lines_with(out, "GROUP VALUE =       40.00000 ***").size(), 2u);
}

TEST_F(EvReportTest, WithoutAStyleNothingIsWritten)
{
    event_run(1, "H001H24001", 24, "21030224", "OU EVENTOUT SOCONT\n");
    s->ev.SOCONT = false;
    plumex::ev_output(*s);
    // Not even a page header is written.
    EXPECT_EQ(written(), V{});
}

TEST_F(EvReportTest, WorkListsThatCannotBeHadWriteNothingAndStopTheRun)
{
    for (const bool detail : {false, true}) {
        fresh();
        event_run(2, "H001H24001", 24, "21030224");
        // Set after event_run, so that the limit meets the work list of the report and not the
        // arrays of the setup. Two sources need a list of 3 entries.
        s->sz.ALLOC_LIMIT = 2;  // fewer than the NSRC + 1 entries of a list
        const long long bytes = s->sz.ALLOC_BYTES;
        ::testing::internal::CaptureStdout();
        if (detail) {
            plumex::prtdet(*s);
        } else {
            plumex::prtsoc(*s);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Memory allocation failed\n");
        // The list is obtained before any output, so a failure leaves no page header or half a
        // page in the report.
        EXPECT_EQ(written(), V{}) << detail;
        EXPECT_TRUE(s->msg.RUNERR);
        // The byte count is as before the call, so a list that was refused is not counted as held.
        EXPECT_EQ(s->sz.ALLOC_BYTES, bytes);
    }
}

}  // namespace
