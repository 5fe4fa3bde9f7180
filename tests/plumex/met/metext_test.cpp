// Reading the met hours: the surface record and the profile levels, the
// end of the data and read errors (a record is never read into the next),
// the header repeated at a year end, the wind-flag warning, the deposition
// inputs, the level limit, the checks of the first hour and the per-hour
// stores of the MAXDCONT pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metfile_fixture.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/met/metext.hpp"

namespace {

using plumex_test::hour_of;
using plumex_test::Level;
using plumex_test::MetFileTest;
using plumex_test::SurfaceHour;
using V = std::vector<std::string>;

class MetextTest : public MetFileTest {
protected:
    plumex::Met& m() { return s->met; }
};

// A CO pathway that setup takes without a message: the model options, the
// averaging periods and the pollutant, then the records more.
V co_pathway(const std::string& options = "CONC FLAT", const std::string& averages = "1",
             const std::string& pollutant = "OTHER", const V& more = {})
{
    V co = {"CO STARTING",         "CO TITLEONE Met hours",       "CO MODELOPT " + options,
            "CO AVERTIME " + averages, "CO POLLUTID " + pollutant, "CO RUNORNOT RUN"};
    co.insert(co.end(), more.begin(), more.end());
    co.push_back("CO FINISHED");
    return co;
}

// An SO pathway of one stack in one group, with the records more.
V so_pathway(const V& more = {})
{
    V so = {"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO SRCPARAM S1 1.0 35 420 12 2.5"};
    so.insert(so.end(), more.begin(), more.end());
    so.insert(so.end(), {"SO SRCGROUP ALL", "SO FINISHED"});
    return so;
}
// The stack's particles, for particle deposition.
const V PARTICLES = {"SO PARTDIAM S1 1.0", "SO MASSFRAX S1 1.0", "SO PARTDENS S1 1.0"};

// The records of the pathways before ME, a CO and an SO pathway, as a
// run of the model options and deposition gives them: particle
// deposition, gas deposition at a velocity of the user's, or none.
enum class Deposition { none, particles, gas };
V setup_before_me(Deposition d, const std::string& options = "CONC FLAT", const std::string& averages = "1",
                  const std::string& pollutant = "OTHER")
{
    V records = co_pathway(options, averages, pollutant, d == Deposition::gas ? V{"CO GASDEPVD 0.01"} : V{});
    const V so = so_pathway(d == Deposition::particles ? PARTICLES : V{});
    records.insert(records.end(), so.begin(), so.end());
    return records;
}

// The OU records by which a design run asks for the MAXDCONT pass of its
// group: its ranks and its file.
V maxdcont_request(const std::filesystem::path& file)
{
    return {"OU RECTABLE 24 FIRST", "OU MAXDCONT ALL 1 1 " + file.filename().string()};
}

// ---------------------------------------------------------------------
// Records and the end of the data.

TEST_F(MetextTest, ReadsEveryHourAsWrittenToTheEndOfTheFiles)
{
    SurfaceHour h2 = plumex_test::convective_hour();
    h2.levels = {Level{9.5, 0, 275.0, 4.2, 8.25, 10.0, 0.4}, Level{60.0, 1, 280.0, 6.0, 7.0, 99.0, 99.0}};
    open_hours({hour_of(10, 1, 1, 1, 1), h2});
    std::vector<int> dates;
    plumex::Met last;  // the state after the last hour
    EXPECT_EQ(play([&] {
                  dates.push_back(m().FULLDATE);
                  last = m();
              }),
              2);
    EXPECT_EQ(dates, (std::vector<int>{2010010101, 2010010102}));
    // The turbulence data of the second hour's first level, at that level
    // and again at the next (the counts of such levels are still 1).
    EXPECT_EQ(hour_ids(), (V{"W403 SigA & SigW", "W403 SigA & SigW"}));
    EXPECT_TRUE(s->met.END_OF_FILE);
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(s->met.ILINE, 3);  // the third call met the end of the file
    EXPECT_EQ(s->rs.ILINE, 3);   // the line of its messages
    // The last hour's values as read.
    const plumex::Met& l = last;
    EXPECT_EQ(l.IHOUR, 2);
    EXPECT_EQ(l.KURDAT, 10010102);
    EXPECT_EQ(l.SFCHF, 35.5);
    EXPECT_EQ(l.USTAR, 0.45);
    EXPECT_EQ(l.WSTAR, 1.2);
    EXPECT_EQ(l.VPTGZI, 0.012);
    EXPECT_EQ(l.ZICONV, 850.0);
    EXPECT_EQ(l.ZIMECH, 620.0);
    EXPECT_EQ(l.OBULEN, -42.0);
    EXPECT_EQ(l.SFCZ0, 0.3);
    EXPECT_EQ(l.BOWEN, 1.5);
    EXPECT_EQ(l.ALBEDO, 0.2);
    EXPECT_EQ(l.UREF, 4.2);
    EXPECT_EQ(l.WDREF, 275.0);
    EXPECT_EQ(l.UREFHT, 9.5);
    EXPECT_EQ(l.TA, 281.4);
    EXPECT_EQ(l.TREFHT, 1.8);
    EXPECT_EQ(l.IPCODE, 11);
    EXPECT_EQ(l.PRATE, 0.8);
    EXPECT_EQ(l.RH, 55.0);
    EXPECT_EQ(l.SFCP, 990.0);
    EXPECT_EQ(l.NCLOUD, 4);
    EXPECT_TRUE(l.UNSTAB);
    EXPECT_FALSE(l.STABLE);
    // Its two levels, converted; sigma-w data at the lower level.
    EXPECT_EQ(l.NPLVLS, 2);
    EXPECT_EQ(l.IFLAG[0], 0);
    EXPECT_EQ(l.IFLAG[1], 1);
    EXPECT_EQ(l.PFLHT[1], 60.0);
    EXPECT_DOUBLE_EQ(l.PFLTA[0], 8.25 + 273.16);
    EXPECT_EQ(l.PFLSW[0], 0.4);
    EXPECT_TRUE(l.L_TURBDATA);
    // The gradient between the two levels, at their middle height.
    EXPECT_EQ(l.NTGLVL, 1);
    EXPECT_DOUBLE_EQ(l.PFLTGZ[0], 34.75);
    EXPECT_NEAR(l.PFLTG[0], (7.0 - 8.25) / 50.5 + 0.00977, 1e-15);
    // The previous hour as kept.
    EXPECT_EQ(l.IPDATE, 10010101);
    EXPECT_EQ(l.IPHOUR, 1);
    EXPECT_EQ(l.IPYEAR, 2010);
}

// The first record must hold the values the run needs: 25 with
// deposition, 20 without; a record of 20 to 24 values without deposition
// reads, with 0 for what it lacks.
TEST_F(MetextTest, FieldCountOfTheFirstRecord)
{
    struct Case {
        bool deposition;
        int fields;
        V ids;
    };
    const Case cases[] = {
        {true, 24, {"E495 with DEP", "E510 SURFFILE"}},
        {true, 25, {"W394 No NAD/ADJ"}},
        {false, 19, {"E495 Non-DEP", "E510 SURFFILE"}},
        {false, 22, {"W394 No NAD/ADJ"}},
    };
    for (const Case& c : cases) {
        fresh();
        SurfaceHour h;
        h.prate = 1.25;
        h.ipcode = 3;
        h.flags = "";
        open_files({h.text(c.fields)}, h.profile(), {},
                   setup_before_me(c.deposition ? Deposition::particles : Deposition::none));
        ASSERT_EQ(message_ids(), V{});
        ASSERT_EQ(s->dep.LDPART, c.deposition);
        plumex::Met read;
        play([&] { read = m(); });
        const std::string name = std::to_string(c.fields) + (c.deposition ? " with" : " without");
        EXPECT_EQ(hour_ids(), c.ids) << name;
        const bool fails = c.ids.size() == 2;
        EXPECT_EQ(s->msg.RUNERR, fails) << name;
        EXPECT_TRUE(s->met.END_OF_FILE) << name;  // after the error, or at the end of the file
        if (fails) continue;
        EXPECT_EQ(read.IPCODE, 3) << name;
        EXPECT_EQ(read.PRATE, 1.25) << name;
        EXPECT_EQ(read.RH, c.fields == 25 ? 72.0 : 0.0) << name;
        EXPECT_EQ(read.SFCP, c.fields == 25 ? 1002.0 : 0.0) << name;
        EXPECT_EQ(read.NCLOUD, c.fields == 25 ? 8 : 0) << name;
    }
}

TEST_F(MetextTest, EndOfTheSurfaceFileAtTheFirstHourIsFatalLaterTheEndOfTheData)
{
    open_files({}, "");
    play();
    EXPECT_EQ(hour_ids(), V{"E580 SURFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_TRUE(s->met.END_OF_FILE);

    // A surface hour without its profile levels.
    fresh();
    open_files({SurfaceHour{}.text()}, "");
    play();
    EXPECT_EQ(hour_ids(), V{"E580 PROFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);

    // A profile file that ends while the surface file has the next hour
    // is an error at any hour: the hour cannot be modelled.
    fresh();
    const SurfaceHour h1 = hour_of(10, 1, 1, 1, 1);
    open_files({h1.text(), hour_of(10, 1, 1, 1, 2).text()}, h1.profile());
    play();
    EXPECT_EQ(hour_ids(), V{"E580 PROFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);

    // A surface file that ends first is the end of the data, with W461
    // naming the profile file that holds hours still (a blank line after
    // the last hour is none); files that end together end in silence.
    const SurfaceHour h2 = hour_of(10, 1, 1, 1, 2);
    struct Case {
        const char* name;
        std::string profile;
        V ids;
    };
    const Case cases[] = {
        {"profile goes on", h1.profile() + h2.profile(), {"W461 PROFFILE"}},
        {"profile goes on after a blank line", h1.profile() + "\n" + h2.profile(), {"W461 PROFFILE"}},
        {"both end", h1.profile() + "\n", {}},
    };
    for (const Case& c : cases) {
        fresh();
        open_files({h1.text()}, c.profile);
        EXPECT_EQ(play(), 1) << c.name;
        EXPECT_EQ(hour_ids(), c.ids) << c.name;
        EXPECT_FALSE(s->msg.RUNERR) << c.name;
        EXPECT_TRUE(s->met.END_OF_FILE) << c.name;
        if (!c.ids.empty()) {
            EXPECT_EQ(message_records().back().line, 2) << c.name;
        }
    }
}

// A short record after the first is a read error, and the record after it
// is not taken in: the next record of the file is still the next hour.
TEST_F(MetextTest, AShortRecordIsAReadErrorAndNothingShifts)
{
    // The short record comes after the first day's listing has read ahead
    // (the listing would stop at it first).
    std::vector<SurfaceHour> hours;
    for (int n = 0; n < 27; ++n) hours.push_back(hour_of(10, 1, 1 + n / 24, 1 + n / 24, 1 + n % 24));
    struct Case {
        bool deposition;
        int fields;
    };
    SurfaceHour short26 = hours[25];
    short26.flags = "";
    for (const Case c : {Case{true, 24}, Case{false, 19}}) {
        fresh();
        std::vector<std::string> surface;
        std::string profile;
        for (const SurfaceHour& h : hours) {
            surface.push_back(&h == &hours[25] ? short26.text(c.fields) : h.text());
            profile += h.profile();
        }
        open_files(surface, profile, {}, setup_before_me(c.deposition ? Deposition::particles : Deposition::none));
        ASSERT_EQ(s->dep.LDPART, c.deposition);
        EXPECT_EQ(play(), 25);
        EXPECT_EQ(hour_ids(), V{"E510 SURFFILE"}) << c.fields;
        EXPECT_TRUE(s->msg.RUNERR);
        EXPECT_FALSE(s->met.END_OF_FILE);
        EXPECT_EQ(next_surface_record(), hours[26].text());
    }

    // A profile level of fewer than its 11 values.
    fresh();
    open_files({hours[0].text(), hours[1].text()},
               hours[0].profile() + "10 1 1 2 10.0 1 250.0 3.1 -5.05 99.0\n");
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(hour_ids(), V{"E510 PROFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);
}

// A blank record holds no value: after the first hour it is passed over,
// so that blank lines between hours or at the end of a file change
// nothing; an empty first record is too short.
TEST_F(MetextTest, BlankRecords)
{
    const SurfaceHour h1 = hour_of(10, 1, 1, 1, 1), h2 = hour_of(10, 1, 1, 1, 2);
    open_files({h1.text(), "", "   ", h2.text(), ""}, h1.profile() + "\n" + h2.profile() + "  \n");
    EXPECT_EQ(play(), 2);
    EXPECT_EQ(hour_ids(), V{});
    EXPECT_EQ(m().FULLDATE, 2010010102);
    EXPECT_TRUE(s->met.END_OF_FILE);

    fresh();
    open_files({"", h1.text()}, h1.profile());
    play();
    EXPECT_EQ(hour_ids(), (V{"E495 Non-DEP", "E510 SURFFILE"}));
}

TEST_F(MetextTest, AValueThatIsNoNumberIsAReadError)
{
    SurfaceHour bad;
    bad.flags = "";
    std::string rec = bad.text();
    rec.replace(rec.find("198"), 3, "1x8");
    open_files({rec}, bad.profile());
    play();
    EXPECT_EQ(hour_ids(), V{"E510 SURFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);
}

// A line far longer than a met record takes no more than the record's
// length; the values within it still read.
TEST_F(MetextTest, AnOverlongLineKeepsItsFirstValues)
{
    const SurfaceHour h = hour_of(10, 1, 1, 1, 1);
    open_files({h.text() + std::string(2000000, 'x')}, h.profile());
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(hour_ids(), V{});
    EXPECT_EQ(m().NCLOUD, 8);
    EXPECT_LE(m().METREC.capacity(), 4096u);
}

// ---------------------------------------------------------------------
// The header repeated at a year end.

TEST_F(MetextTest, HeaderRepeatedAfterTheLastHourOfAYear)
{
    const SurfaceHour last = hour_of(10, 12, 31, 365, 24), next = hour_of(11, 1, 1, 1, 1);
    const std::string ids_ok = "  UA_ID:    54321  SF_ID:    14735  OS_ID:         ";
    auto header = [](const std::string& ids, const std::string& version) {
        return "   42.750N   73.800W" + std::string(8, ' ') + ids + version + "    CCVR_Sub";
    };
    struct Case {
        const char* name;
        std::string header;
        V ids;
    };
    const Case cases[] = {
        {"the same header", plumex_test::met_header(), {}},
        {"another version", header(ids_ok, "     VERSION: 19191"), {"E395 19191"}},
        {"no version", header(ids_ok, "     VERSION  18081"), {"E395 No Version", "E395"}},
        {"another surface station", header("  UA_ID:    54321  SF_ID:    14736", ""),
         {"E395 No Version", "E395", "W530 SURFDATA"}},
        {"no surface station, another upper-air station",
         header("  UA_ID:    54322", "     VERSION: 18081"), {"W530 SURFDATA", "W530 UAIRDATA"}},
    };
    for (const Case& c : cases) {
        fresh();
        open_files({last.text(), c.header, next.text()}, last.profile() + next.profile());
        EXPECT_EQ(play(), 2) << c.name;
        EXPECT_EQ(hour_ids(), c.ids) << c.name;
        EXPECT_EQ(m().FULLDATE, 2011010101) << c.name;
    }

    // A record without a colon there is the next hour; a file that ends
    // with the year's last hour ends silently.
    fresh();
    open_files({last.text(), next.text()}, last.profile() + next.profile());
    EXPECT_EQ(play(), 2);
    EXPECT_EQ(m().FULLDATE, 2011010101);
    fresh();
    open_files({last.text()}, last.profile());
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(hour_ids(), V{});
    EXPECT_TRUE(s->met.END_OF_FILE);
}

// A version kept from an earlier repeated header stands for a later one
// that has none.
TEST_F(MetextTest, RepeatedHeaderWithoutVersionComparesTheKeptOne)
{
    const std::string other = plumex_test::met_header().replace(
        plumex_test::met_header().find("18081"), 5, "19191");
    const std::string none = plumex_test::met_header().replace(
        plumex_test::met_header().find("VERSION:"), 8, "VERSION ");
    const SurfaceHour y1 = hour_of(10, 12, 31, 365, 24), y2a = hour_of(11, 1, 1, 1, 1),
                      y2b = hour_of(11, 12, 31, 365, 24), y3 = hour_of(12, 1, 1, 1, 1);
    open_files({y1.text(), other, y2a.text(), y2b.text(), none, y3.text()},
               y1.profile() + y2a.profile() + y2b.profile() + y3.profile(), {}, co_pathway("CONC FLAT NOCHKD"));
    ASSERT_TRUE(s->opt.NOCHKD);
    EXPECT_EQ(play(), 4);
    EXPECT_EQ(hour_ids(), (V{"E395 19191", "E395 No Version", "E395 19191"}));
}

// ---------------------------------------------------------------------
// The wind flag.

TEST_F(MetextTest, RecordsWithoutAWindFlagWarnOnce)
{
    struct Case {
        const char* name;
        std::string flags;
        bool screen;
        V ids;
    };
    const Case cases[] = {
        {"no flag", "", false, {"W394 No NAD/ADJ"}},
        {"no flag under SCREEN", "", true, {}},
        {"ADJ", "ADJ-A1", false, {}},
        {"the older prognostic flag", "KVOA-Mod", false, {}},
        {"the prognostic flag", "KOVA-OS", false, {}},
    };
    for (const Case& c : cases) {
        fresh();
        std::vector<SurfaceHour> hours = {hour_of(10, 1, 1, 1, 1), hour_of(10, 1, 1, 1, 2),
                                          hour_of(10, 1, 1, 1, 3)};
        for (SurfaceHour& h : hours) h.flags = c.flags;
        // A SCREEN run reads screening met data.
        std::string header = plumex_test::met_header();
        if (c.screen) header.replace(header.find(" 18081"), 6, "SCREEN");
        open_hours(hours, {}, co_pathway(c.screen ? "CONC FLAT SCREEN" : "CONC FLAT"), "ME SURFDATA 14735 2010",
                   header);
        ASSERT_EQ(message_ids(), V{}) << c.name;
        EXPECT_EQ(play(), 3) << c.name;
        EXPECT_EQ(hour_ids(), c.ids) << c.name;
        EXPECT_EQ(m().L_NAD_ADJ_FLAGS, !c.flags.empty()) << c.name;
    }
}

// ---------------------------------------------------------------------
// Deposition inputs.

TEST_F(MetextTest, SolarRadiationAndWaterBudgetOfDryDeposition)
{
    SurfaceHour h1 = hour_of(10, 1, 1, 1, 1);
    h1.sfchf = 50.0;
    h1.bowen = 0.8;
    h1.ta = 290.0;
    h1.ncloud = 5;
    h1.albedo = 0.2;
    h1.obulen = -30.0;
    h1.wstar = 1.0;
    h1.ziconv = 500.0;
    h1.prate = 1.5;
    SurfaceHour h2 = h1;  // stable, with a temperature below 0 K
    h2.hour = 2;
    h2.obulen = 30.0;
    h2.ta = -5.0;
    open_hours({h1, h2}, {}, setup_before_me(Deposition::gas));
    ASSERT_EQ(message_ids(), V{});
    ASSERT_TRUE(s->dep.LDGAS);
    ASSERT_TRUE(s->opt.MSGPRO);  // the second hour is missing
    std::vector<std::vector<double>> seen;
    play([&] { seen.push_back({m().QSW, m().ESTA, m().WNEW, m().WOLD, m().F2}); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0][0], 400.22142943625, 1e-9);
    EXPECT_NEAR(seen[0][1], 1.9289567325796217, 1e-13);
    // The previous hour's precipitation is 0 at the first hour.
    EXPECT_NEAR(seen[0][2], 180.0 - 1.9289567325796217 * 0.45 / 3.167, 1e-12);
    EXPECT_EQ(seen[0][3], seen[0][2]);
    EXPECT_NEAR(seen[0][4], seen[0][2] / 200.0, 1e-15);
    // A stable hour has no solar radiation; below 0 K the budget stands.
    EXPECT_EQ(seen[1][0], 0.0);
    EXPECT_EQ(seen[1][2], seen[0][3]);
    EXPECT_EQ(seen[1][3], seen[0][3]);
    EXPECT_EQ(seen[1][4], seen[0][4]);
}

TEST_F(MetextTest, WaterBudgetTakesThePreviousPrecipitationAndBoundsItsFactor)
{
    SurfaceHour h = hour_of(10, 1, 1, 1, 1);
    h.ta = 290.0;
    open_hours({h}, {}, setup_before_me(Deposition::particles));
    ASSERT_TRUE(s->dep.LDPART);
    struct Case {
        double wold, prec1, f2;
    };
    // WNEW of about 1 and of about 300, and the budget of the worked case.
    // The budget and the precipitation that earlier hours leave are given
    // here: no file of a few hours brings the budget that low or high.
    for (const Case c : {Case{1.2741, 0.0, 0.01}, Case{300.2741, 0.0, 1.0}, Case{180.0, 1.5, 0.9061295697353002}}) {
        EXPECT_TRUE(platform::ok(s->io.units.rewind(s->fil.MFUNIT)));
        EXPECT_TRUE(platform::ok(s->io.units.rewind(s->fil.MPUNIT)));
        std::string skip;
        EXPECT_TRUE(platform::ok(s->io.units.read_line(s->fil.MFUNIT, skip)));  // the header
        m().WOLD = c.wold;
        m().F2 = 0.9;
        m().PREC1 = c.prec1;
        m().KURDAT = m().FULLDATE = 0;
        s->met.ILINE = 5;
        plumex::metext(*s);
        EXPECT_NEAR(m().F2, c.f2, 1e-15) << c.wold;
    }
}

// ---------------------------------------------------------------------
// Profile levels.

TEST_F(MetextTest, MoreThanFiftyLevelsKeepTheLastInLevelFifty)
{
    const SurfaceHour h1 = hour_of(10, 1, 1, 1, 1);
    SurfaceHour h2 = hour_of(10, 1, 1, 1, 2);
    h2.levels.clear();
    for (int k = 1; k <= 51; ++k) h2.levels.push_back(Level{10.0 * k, k == 51 ? 1 : 0});
    SurfaceHour h3 = h2;
    h3.hour = 3;
    open_hours({h1, h2, h3});
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(hour_ids(), V{"E465 50"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_TRUE(m().PFLERR);
    EXPECT_EQ(m().NPLVLS, 50);
    EXPECT_EQ(m().PFLHT[48], 490.0);
    EXPECT_EQ(m().PFLHT[49], 510.0);
    EXPECT_EQ(m().IFLAG[49], 1);
    // Once a run.
    s->msg.RUNERR = false;
    plumex::metext(*s);
    EXPECT_EQ(hour_ids(), V{"E465 50"});
    EXPECT_EQ(m().KURDAT, 10010103);
    EXPECT_EQ(m().PFLHT[49], 510.0);
}

TEST_F(MetextTest, TurbulenceDataWithAdjustedUstarUnderTheDefault)
{
    SurfaceHour h = hour_of(10, 1, 1, 1, 1);
    h.levels = {Level{10.0, 1, 250.0, 3.1, -5.05, 99.0, 0.0}};  // sigma-w 0 counts as 0.02
    open_hours({h}, {}, co_pathway("DFAULT CONC"), "ME SURFDATA 14735 2010",
               plumex_test::met_header("    CCVR_Sub TEMP_Sub ADJ_U*"));
    ASSERT_TRUE(s->met.L_ADJUSTAR);  // from the header
    play();
    EXPECT_EQ(hour_ids(), V{"E401 SigW"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(m().NTGLVL, 0);  // no gradients formed
}

// ---------------------------------------------------------------------
// The first hour.

TEST_F(MetextTest, FirstHourNotTheFirstOfTheDay)
{
    struct Case {
        const char* name;
        bool pm25, no2, maxdcont;
        int kave;  // the one averaging period
        V ids;
        bool runerr;
    };
    const Case cases[] = {
        {"3-hour average", false, false, false, 3, {"W488 for 1st Day"}, false},
        {"1-hour average only", false, false, false, 1, {}, false},
        {"PM2.5 design run", true, false, false, 24, {"W488 for 1st Day"}, false},
        {"NO2 design run", false, true, false, 1, {"W488 First Hr= 05"}, false},
        {"MAXDCONT in a PM2.5 design run", true, false, true, 24, {"E491 First Hr= 05"}, true},
    };
    for (const Case& c : cases) {
        fresh();
        V others = co_pathway("CONC FLAT", std::to_string(c.kave), c.pm25 ? "PM25" : c.no2 ? "NO2" : "OTHER");
        if (c.maxdcont) {
            const V so = so_pathway();
            others.insert(others.end(), so.begin(), so.end());
            const V request = maxdcont_request(dir / "maxdcont.out");
            others.insert(others.end(), request.begin(), request.end());
        }
        open_hours({hour_of(10, 1, 1, 1, 5)}, {}, others);
        ASSERT_EQ(message_ids(), V{}) << c.name;
        ASSERT_EQ(s->opt.PM25AVE, c.pm25) << c.name;
        ASSERT_EQ(s->opt.NO2AVE, c.no2) << c.name;
        ASSERT_EQ(s->out.L_MAXDCONT, c.maxdcont) << c.name;
        plumex::allresult(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        play();
        V ids = hour_ids();
        if (c.maxdcont) ids.resize(std::min<std::size_t>(ids.size(), 1));
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(s->msg.RUNERR, c.runerr) << c.name;
    }
}

TEST_F(MetextTest, StationYearAndStartOfTheWindow)
{
    struct Case {
        const char* name;
        std::string surfdata;
        V extra;
        SurfaceHour first;
        V ids;
    };
    const Case cases[] = {
        {"file from 2011", "ME SURFDATA 14735 2010", {}, hour_of(11, 1, 1, 1, 1), {"W492 StartYR 2011"}},
        {"file from 2011 with DAYRANGE", "ME SURFDATA 14735 2010", {"ME DAYRANGE 1-366"},
         hour_of(11, 1, 1, 1, 1), {"E493 StartYR 2011"}},
        {"STARTEND before the file", "ME SURFDATA 14735 2010", {"ME STARTEND 2010 1 1 2010 12 31"},
         hour_of(10, 1, 2, 2, 1), {"E483 2010010201"}},
        {"STARTEND within the file", "ME SURFDATA 14735 2010", {"ME STARTEND 2010 1 2 2010 12 31"},
         hour_of(10, 1, 2, 2, 1), {}},
    };
    for (const Case& c : cases) {
        fresh();
        open_hours({c.first}, c.extra, {}, c.surfdata);
        ASSERT_EQ(message_ids(), V{}) << c.name;
        play();
        EXPECT_EQ(hour_ids(), c.ids) << c.name;
        EXPECT_EQ(s->met.ISYEAR, c.first.year + 2000) << c.name;
    }
}

// A design run or a multi-year run without STARTEND starts its window
// with the first hour; each modelled year ends with the hour before it.
TEST_F(MetextTest, WindowFromTheFirstHour)
{
    struct Case {
        SurfaceHour first;
        int isdate, endmn, enddy, endhour;
    };
    const Case cases[] = {
        {hour_of(10, 3, 2, 61, 5), 2010030205, 3, 2, 4},
        {hour_of(10, 3, 2, 61, 1), 2010030201, 3, 1, 24},
        {hour_of(10, 3, 1, 60, 1), 2010030101, 2, 29, 24},
        {hour_of(10, 1, 1, 1, 1), 2010010101, 12, 31, 24},
        {hour_of(10, 5, 1, 121, 1), 2010050101, 4, 30, 24},
    };
    for (const Case& c : cases) {
        fresh();
        open_hours({c.first}, {}, co_pathway("CONC FLAT", "ANNUAL"));
        ASSERT_EQ(message_ids(), V{});
        play();
        const plumex::Met& mm = s->met;
        EXPECT_EQ(mm.ISDATE, c.isdate);
        EXPECT_EQ(mm.ISYR, 2010);
        EXPECT_EQ(mm.ISMN, c.first.month);
        EXPECT_EQ(mm.ISDY, c.first.day);
        EXPECT_EQ(mm.ISHR, c.first.hour);
        EXPECT_EQ(mm.ISJDAY, c.first.jday);
        EXPECT_EQ(mm.IENDMN, c.endmn) << c.isdate;
        EXPECT_EQ(mm.IENDDY, c.enddy) << c.isdate;
        EXPECT_EQ(mm.IENDHOUR, c.endhour) << c.isdate;
    }
    // Without a design option or MULTYEAR the window stays as set up.
    fresh();
    open_hours({hour_of(10, 3, 2, 61, 5)});
    play();
    EXPECT_EQ(s->met.ISDATE, 0);
}

// A run restarted from the file that an earlier run saved after the hour
// of the restart date: with INITFILE, or as the next run of a MULTYEAR
// chain. The restart file's reading (as the run phase does it before the
// hour loop) sets the restart date and the window's start; then the first
// hour of the met file is checked against them.
TEST_F(MetextTest, RestartDateAgainstTheFile)
{
    struct Case {
        const char* name;
        bool multyr;
        int restart;  // the restart date
        V ids;
        std::string startend = "";  // the STARTEND start, none when blank
        V restart_ids = {};         // the messages of the restart file's reading
    };
    // The file begins with 2010010201.
    const Case cases[] = {
        {"restart before the file", false, 2010010101, {"E484 0010010101"}},
        {"restart within the file", false, 2010010205, {}},
        // Hours 2 to 24 of 1 January are missing: the first of them.
        {"MULTYEAR, restart before the file", true, 2010010101, {"W485 0010010102"}},
        {"MULTYEAR, restart the hour before the file", true, 2010010124, {}},
        {"MULTYEAR, file before the restart", true, 2010010205, {"E487 0010010205"}},
        {"MULTYEAR, restart at the file", true, 2010010201, {}},
        // With STARTEND the run models from the later of its start and
        // the hour after the restart date (the hours up to it were
        // modelled by the run that saved the file).
        {"MULTYEAR, STARTEND at the restart date the hour before the file", true, 2010010124, {},
         "2010 1 1 24"},
        {"MULTYEAR, STARTEND at the restart date, an hour missing", true, 2010010123, {"W485 0010010124"},
         "2010 1 1 23"},
        {"MULTYEAR, STARTEND the hour after the restart date", true, 2010010124, {}, "2010 1 2 1"},
        {"MULTYEAR, STARTEND at the file, a day after the restart date", true, 2010010101, {}, "2010 1 2 1",
         {"W485 STARTEND"}},
        {"MULTYEAR, STARTEND before the file", true, 2010010101, {"W485 0010010124"}, "2010 1 1 24",
         {"W485 STARTEND"}},
    };
    const std::string saved = "saved.fil", next = "next.fil";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The saving run's last hour is that of the restart date (in
        // January 2010); it saves after it, as its hour loop does.
        fresh();
        const int day = c.restart / 100 % 100;
        open_hours({hour_of(10, 1, day, day, c.restart % 100)}, {},
                   co_pathway("CONC FLAT", "1", "OTHER",
                              {c.multyr ? "CO MULTYEAR " + saved : "CO SAVEFILE " + saved}));
        ASSERT_EQ(play(), 1);
        end_setup_files();  // which lets the save file held since CO FINISHED go
        plumex::rsdump(*s);
        ASSERT_EQ(message_ids(), V{});

        fresh();
        const bool dated = !c.startend.empty();
        // (A MULTYEAR window covers at least a year.)
        open_hours({hour_of(10, 1, 2, 2, 1)}, dated ? V{"ME STARTEND " + c.startend + " 2011 12 31 24"} : V{},
                   co_pathway("CONC FLAT", "1", "OTHER",
                              {c.multyr ? "CO MULTYEAR " + next + " " + saved : "CO INITFILE " + saved}));
        ASSERT_EQ(message_ids(), V{});
        ASSERT_TRUE(s->ctl.RSTINP);
        plumex::rsinit(*s);  // as the run phase reads the file before the hour loop
        EXPECT_EQ(hour_ids(), c.restart_ids);
        EXPECT_EQ(s->hr.IRSDATE, c.restart);
        setup_messages = messages().size();
        play();
        EXPECT_EQ(hour_ids(), c.ids);
    }
}

// ---------------------------------------------------------------------
// The per-hour stores of the MAXDCONT pass.

// A PM2.5 design run over 2010 whose OU MAXDCONT request has the hours
// stored for one year (ME NUMYEARS), with the result arrays that the end
// of its setup allocates; the ME records more and the deposition given.
class MaxdcontStoreTest : public MetextTest {
protected:
    void open_stored(const std::vector<SurfaceHour>& hours, const V& more_me = {},
                     Deposition d = Deposition::none)
    {
        V me = {"ME STARTEND 2010 1 1 1 2010 12 31 24", "ME NUMYEARS 1"};
        me.insert(me.end(), more_me.begin(), more_me.end());
        V others = setup_before_me(d, "CONC FLAT", "24", "PM25");
        const V request = maxdcont_request(dir / "maxdcont.out");
        others.insert(others.end(), request.begin(), request.end());
        open_hours(hours, me, others);
        ASSERT_EQ(message_ids(), V{});
        ASSERT_TRUE(s->out.L_MAXDCONT);
        plumex::allresult(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
    }
};

TEST_F(MaxdcontStoreTest, StoresEveryHourOfTheWindowByRow)
{
    SurfaceHour h1 = hour_of(10, 1, 1, 1, 1), h2 = hour_of(10, 1, 1, 1, 2);
    h2.sfchf = 20.5;
    h2.uref = 5.5;
    h2.obulen = -60.0;
    h2.ziconv = 400.0;
    h2.wstar = 0.9;
    h2.vptgzi = 0.01;
    h2.wdref = 10.0;
    open_stored({h1, h2}, {"ME WDROTATE 20"});
    std::vector<double> ws8;
    EXPECT_EQ(play([&] { ws8.push_back(s->met.GRIDWS[7]); }), 2);
    EXPECT_EQ(hour_ids(), V{});
    const plumex::HourStores& h = s->hs;
    EXPECT_EQ(s->met.IHR_NDX, 2);
    EXPECT_EQ(s->met.IYR_NDX, 1);
    const plumex::MetHour &a = h.AMETHOUR(1, 1), &b = h.AMETHOUR(2, 1);
    EXPECT_EQ(a.SFCHF, -12.4);
    EXPECT_EQ(b.SFCHF, 20.5);
    EXPECT_EQ(b.UREF, 5.5);
    EXPECT_EQ(b.WDREF, 350.0);  // after the rotation
    EXPECT_EQ(b.ZICONV, 400.0);
    EXPECT_EQ(b.KST, 4);
    EXPECT_TRUE(a.STABLE);
    EXPECT_TRUE(b.UNSTAB);
    EXPECT_EQ(b.NDX4ZI, s->met.NDX4ZI);
    EXPECT_EQ(b.UATZI, s->met.UATZI);
    EXPECT_EQ(a.GRIDWS[7], ws8[0]);
    EXPECT_EQ(b.GRIDWS[7], ws8[1]);
    EXPECT_EQ(b.GRIDPT, s->met.GRIDPT);
    // The profiles that only some runs form have no store here.
    EXPECT_FALSE(h.AGRIDRHO.allocated());
    EXPECT_FALSE(h.AGRIDEPS.allocated());
    EXPECT_FALSE(h.AGRDSWR.allocated());
}

TEST_F(MaxdcontStoreTest, AStoredHourIsPutBackByOneCopy)
{
    SurfaceHour h1 = hour_of(10, 1, 1, 1, 1);
    h1.obulen = -30.0;
    h1.wstar = 1.0;
    h1.ziconv = 500.0;
    h1.prate = 1.5;
    h1.bowen = 0.6;
    SurfaceHour h2 = h1;
    h2.hour = 2;
    h2.prate = 0.5;
    h2.uref = 6.0;
    open_stored({h1, h2, hour_of(10, 1, 1, 1, 3)}, {}, Deposition::gas);
    ASSERT_TRUE(s->dep.LDGAS);
    std::vector<double> ws8, zi;
    EXPECT_EQ(play([&] {
                  ws8.push_back(s->met.GRIDWS[7]);
                  zi.push_back(s->met.ZI);
              }),
              3);
    plumex::Met& m = s->met;
    // The second hour over the third: the kept values are the second's,
    // the deposition inputs and the precipitation before it included; what
    // the hour forms again from them (ZI) and the store rows stay.
    const double third_zi = m.ZI;
    m.hour() = s->hs.AMETHOUR(2, 1);
    EXPECT_EQ(m.UREF, 6.0);
    EXPECT_EQ(m.PRATE, 0.5);
    EXPECT_EQ(m.BOWEN, 0.6);
    EXPECT_EQ(m.PREC1, 1.5);  // the first hour's rate
    EXPECT_EQ(m.PREC2, 0.0);
    EXPECT_TRUE(m.UNSTAB);
    EXPECT_EQ(m.GRIDWS[7], ws8[1]);
    EXPECT_EQ(m.ZI, third_zi);
    EXPECT_NE(zi[1], zi[2]);
    EXPECT_EQ(m.IHR_NDX, 3);
}

TEST_F(MaxdcontStoreTest, HoursBeforeTheWindowAreNotStored)
{
    // The last day of 2009 (a design run's file begins with an hour 1),
    // then the window's first hour.
    std::vector<SurfaceHour> hours;
    for (int h = 1; h <= 24; ++h) {
        hours.push_back(hour_of(9, 12, 31, 365, h));
        hours.back().sfchf = -20.0;
    }
    hours.push_back(hour_of(10, 1, 1, 1, 1));
    open_stored(hours);
    EXPECT_EQ(play(), 25);
    EXPECT_EQ(s->met.IHR_NDX, 1);
    EXPECT_EQ(s->hs.AMETHOUR(1, 1).SFCHF, -12.4);
}

TEST_F(MaxdcontStoreTest, ARestartCountsTheHoursWithoutStoringThem)
{
    open_stored({hour_of(10, 1, 1, 1, 1), hour_of(10, 1, 1, 1, 2)});
    // No setup gives this state (OU MAXDCONT refuses a restarted run,
    // E153); the reading keeps the stores as they are all the same.
    s->ctl.RSTINP = true;
    s->met.ISDATE = 2010010101;
    s->hs.AMETHOUR(1, 1).SFCHF = 5.5;
    EXPECT_EQ(play(), 2);
    EXPECT_EQ(s->met.IHR_NDX, 2);
    EXPECT_EQ(s->hs.AMETHOUR(1, 1).SFCHF, 5.5);
}

TEST_F(MaxdcontStoreTest, MoreYearsOrHoursThanTheStoresHold)
{
    open_stored({hour_of(10, 1, 1, 1, 1)});
    s->hr.NUMYRS = 1;  // as the year end leaves it after a complete year
    play();
    EXPECT_EQ(hour_ids(), V{"E482 NYEARS=   1"});
    EXPECT_TRUE(s->msg.RUNERR);

    // Hours repeated past the end of the year's rows.
    fresh();
    open_stored({hour_of(10, 1, 1, 1, 1), hour_of(10, 1, 1, 1, 1)});
    // A repeated hour that only warns (WARNCHKD, which no design run has:
    // it turns the design values off), the rows of the year nearly full.
    s->opt.L_WARNCHKD = true;
    s->met.IHR_NDX = 8783;
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(hour_ids(), (V{"W450 10010101", "E481 8785"}));
    EXPECT_TRUE(s->msg.RUNERR);
}

}  // namespace
