// The day reader of an event-only run: the hours of a day that the files
// lack or that end it early, the read flags, profile overflow, a further
// year's header, the deposition inputs and the sectors of each hour.
#include "plumex/event/event.hpp"

#include <limits>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/allocate.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// One surface record of 1988 (year written 88) with the values of a
// convective hour; wd the reference wind direction, prate the rain rate.
std::string sfc(int mo, int dy, int hr, double wd = 250.0, double prate = 0.0, int yy = 88)
{
    return std::to_string(yy) + " " + std::to_string(mo) + " " + std::to_string(dy) + " 1 " +
           std::to_string(hr) + "  100.0 0.3 1.0 0.005 800. 400. -50.0 0.1 1.0 0.2 3.0 " +
           std::to_string(wd) + " 10.0 293.16 2.0 0 " + std::to_string(prate) +
           " 50. 1000. 5 NAD-SFC NoSubs\n";
}

// The profile of an hour: levels of 10 m each, the last one the top.
std::string pfl(int mo, int dy, int hr, int levels = 1, int yy = 88)
{
    std::string t;
    for (int l = 1; l <= levels; ++l) {
        t += std::to_string(yy) + " " + std::to_string(mo) + " " + std::to_string(dy) + " " +
             std::to_string(hr) + " " + std::to_string(10 * l) + ".0 " + (l == levels ? "1" : "0") +
             " 250.0 3.0 20.0 99.0 99.0\n";
    }
    return t;
}

class MereadTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        size("CO STARTING\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\nCO POLLUTID OTHER\nCO FINISHED\n"
             "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
             "SO SRCGROUP ALL\nSO FINISHED\nME STARTING\nME SURFDATA 14735 1988\n"
             "ME UAIRDATA 54321 1988\nME FINISHED\n"
             "EV STARTING\nEV EVENTPER A 1 ALL 88030501 1\nEV EVENTLOC A XR= 0 YR= 0 0\nEV FINISHED\n"
             "OU STARTING\nOU EVENTOUT SOCONT\nOU FINISHED\n");
        ASSERT_TRUE(s->sz.EVONLY);
        plumex::allresult(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        s->met.IDSURF = 14735;
        s->met.IDUAIR = 54321;
    }
    // The met files hold the surface and profile records given.
    void files(const std::string& surface, const std::string& profile)
    {
        write_file(dir / "met.sfc", surface);
        write_file(dir / "met.pfl", profile);
        open(s->fil.MFUNIT, dir / "met.sfc", platform::FileStatus::old_file, platform::Action::read);
        open(s->fil.MPUNIT, dir / "met.pfl", platform::FileStatus::old_file, platform::Action::read);
    }
    // Hours from to to of a day, in both files.
    static std::string sfc_hours(int mo, int dy, int from, int to)
    {
        std::string t;
        for (int h = from; h <= to; ++h) t += sfc(mo, dy, h);
        return t;
    }
    static std::string pfl_hours(int mo, int dy, int from, int to)
    {
        std::string t;
        for (int h = from; h <= to; ++h) t += pfl(mo, dy, h);
        return t;
    }
    V flags() const
    {
        V out;
        for (bool f : s->hs.HOUR_READ) out.push_back(f ? "T" : "F");
        return out;
    }
    static V flags_until(int last_read, int first_read = 1)
    {
        V out;
        for (int h = 1; h <= 24; ++h) out.push_back(h >= first_read && h <= last_read ? "T" : "F");
        return out;
    }
    V msgs()
    {
        V out;
        for (const plumex_test::Message& m : message_records()) out.push_back(m.fields());
        return out;
    }
};

TEST_F(MereadTest, DayStartingAtHour5KeepsTheFirstHoursUnflagged)
{
    files(sfc_hours(3, 5, 5, 24), pfl_hours(3, 5, 1, 24));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), (V{"MX|W489|0|MEREAD|3 5 1", "MX|W489|0|MEREAD|3 5 2", "MX|W489|0|MEREAD|3 5 3",
                         "MX|W489|0|MEREAD|3 5 4"}));
    EXPECT_EQ(messages()[0].substr(81, 12), "       3 5 1");  // "(2X,3I2)"
    EXPECT_EQ(flags(), flags_until(24, 5));
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(s->hs.ANPLVLS(h, 1), 1) << h;  // profiles still read
    EXPECT_DOUBLE_EQ(s->hs.ASFCHF(4, 1), 0.0);
    EXPECT_DOUBLE_EQ(s->hs.ASFCHF(5, 1), 100.0);
    EXPECT_EQ(s->met.IHOUR, 24);
    EXPECT_EQ(s->met.FULLDATE, 1988030524);
    EXPECT_FALSE(s->met.END_OF_FILE);
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(MereadTest, EarlierSurfaceHourEndsTheDayAndTheNextDayReadsOn)
{
    files(sfc_hours(3, 5, 1, 7) + sfc(3, 5, 7) + sfc_hours(3, 6, 1, 24),
          pfl_hours(3, 5, 1, 7) + pfl_hours(3, 6, 1, 24));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|E490|0|MEREAD|3 5 7"});
    EXPECT_EQ(s->met.IHOUR, 24);
    EXPECT_EQ(s->met.FULLDATE, 1988030524);
    EXPECT_EQ(flags(), flags_until(7));
    plumex::meread(*s);
    EXPECT_EQ(msgs().size(), 1u);
    EXPECT_EQ(flags(), flags_until(24));
    EXPECT_EQ(s->met.FULLDATE, 1988030624);
}

TEST_F(MereadTest, SurfaceHourPast24EndsTheDayAndIsPassed)
{
    // Held back as a later hour it would never be read: the day reader
    // would return the same day for ever.
    files(sfc_hours(3, 5, 1, 3) + sfc(3, 5, 25) + sfc_hours(3, 6, 1, 24),
          pfl_hours(3, 5, 1, 3) + pfl_hours(3, 6, 1, 24));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|E490|0|MEREAD|3 525"});
    EXPECT_EQ(flags(), flags_until(3));
    EXPECT_EQ(s->met.FULLDATE, 1988030524);
    plumex::meread(*s);
    EXPECT_EQ(msgs().size(), 1u);
    EXPECT_EQ(flags(), flags_until(24));
    EXPECT_EQ(s->met.FULLDATE, 1988030624);
}

TEST_F(MereadTest, DamagedSurfaceMonthKeepsTheDateKeyWithinTheIntRange)
{
    // 1988 * 1000000 + 999999 * 10000 is past the integers: the key of the
    // last surface record read is held at the end of the range (UBSan
    // reports the overflow of a key built in int).
    files(sfc_hours(3, 5, 1, 3) + sfc(999999, 5, 4) + sfc_hours(3, 6, 1, 24),
          pfl_hours(3, 5, 1, 3) + pfl_hours(3, 6, 1, 24));
    plumex::meread(*s);
    EXPECT_EQ(s->hs.LAST_SFCDATE, std::numeric_limits<int>::max());
    EXPECT_EQ(flags(), flags_until(3));
}

TEST_F(MereadTest, EarlierProfileHourEndsTheDay)
{
    files(sfc_hours(3, 5, 1, 24), pfl_hours(3, 5, 1, 3) + pfl(3, 5, 3) + pfl_hours(3, 5, 5, 24));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|E489|0|MEREAD|3 5 4"});
    EXPECT_EQ(flags(), flags_until(3));
}

TEST_F(MereadTest, EndOfFileAfterHour10)
{
    files(sfc_hours(3, 5, 1, 10), pfl_hours(3, 5, 1, 10));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{});
    EXPECT_TRUE(s->met.END_OF_FILE);
    EXPECT_EQ(flags(), flags_until(10));
    EXPECT_EQ(s->met.FULLDATE, 1988030524);
}

// One file that ends while the other holds hours: W461 naming the other;
// the hours both files gave are read, and the data end there.
TEST_F(MereadTest, AFileThatEndsWhileTheOtherHoldsHoursIsWarned)
{
    struct Case {
        const char* name;
        int surface_hours, profile_hours;
        V messages;
    };
    const Case cases[] = {
        {"surface file shorter", 10, 24, {"MX|W461|0|MEREAD|PROFFILE"}},
        {"profile file shorter", 24, 10, {"MX|W461|0|MEREAD|SURFFILE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        SetUp();
        files(sfc_hours(3, 5, 1, c.surface_hours), pfl_hours(3, 5, 1, c.profile_hours));
        plumex::meread(*s);
        EXPECT_EQ(msgs(), c.messages);
        EXPECT_FALSE(s->msg.RUNERR);
        EXPECT_TRUE(s->met.END_OF_FILE);
        EXPECT_EQ(flags(), flags_until(10));
    }
}

TEST_F(MereadTest, ShortSurfaceRecordIsAReadError)
{
    files(sfc(3, 5, 1) + "88 3 5 1 2 100.0 0.3\n", pfl_hours(3, 5, 1, 24));
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|E510|0|MEREAD|SURFFILE"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->met.IHOUR, 2);  // returned at once, without the dates
}

TEST_F(MereadTest, ProfileOfMoreThan50LevelsOverflowsOncePerRun)
{
    std::string profile = pfl(3, 5, 1, 51) + pfl_hours(3, 5, 2, 24) + pfl(3, 6, 1, 51) + pfl_hours(3, 6, 2, 24);
    files(sfc_hours(3, 5, 1, 24) + sfc_hours(3, 6, 1, 24), profile);
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|E465|0|MEREAD|50"});
    EXPECT_EQ(messages()[0].substr(81, 12), "          50");
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->hs.ANPLVLS(1, 1), 50);
    EXPECT_DOUBLE_EQ(s->hs.APFLHT(1, 50, 1), 510.0);  // the 51st level
    EXPECT_EQ(s->hs.AIFLAG(1, 50, 1), 1);
    EXPECT_EQ(s->hs.ANPLVLS(2, 1), 1);  // the next hour read from its own records
    EXPECT_DOUBLE_EQ(s->hs.APFLHT(2, 1, 1), 10.0);
    plumex::meread(*s);
    EXPECT_EQ(msgs().size(), 1u);
    EXPECT_EQ(s->met.FULLDATE, 1988030624);
}

TEST_F(MereadTest, HeaderAfterTheYearEndIsPassedOver)
{
    const std::string header = std::string("   42.750N   73.800W") + std::string(8, ' ') +
                               "  UA_ID:    99999  SF_ID:    14735  OS_ID: " + std::string(13, ' ') +
                               "VERSION: 19191\n";
    files(sfc_hours(12, 31, 1, 24) + header + sfc_hours(1, 1, 1, 24),
          pfl_hours(12, 31, 1, 24) + pfl_hours(1, 1, 1, 24));
    s->hdr.C_METVER = " 18081";
    plumex::meread(*s);
    EXPECT_EQ(s->met.FULLDATE, 1988123124);
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{"MX|W530|0|MEREAD|UAIRDATA"});
    EXPECT_EQ(s->hdr.C_METVER.view(), " 19191");  // the six characters after the label
    EXPECT_EQ(flags(), flags_until(24));
    EXPECT_EQ(s->met.FULLDATE, 1988010124);  // 88 stays 1988 by the window of the test
}

TEST_F(MereadTest, DataRecordAfterTheYearEndIsReadAsData)
{
    files(sfc_hours(12, 31, 1, 24) + sfc_hours(1, 1, 1, 24), pfl_hours(12, 31, 1, 24) + pfl_hours(1, 1, 1, 24));
    plumex::meread(*s);
    plumex::meread(*s);
    EXPECT_EQ(msgs(), V{});
    EXPECT_EQ(flags(), flags_until(24));
}

TEST_F(MereadTest, DepositionInputsOfEachHour)
{
    s->dep.LDGAS = true;
    std::string surface;
    for (int h = 1; h <= 24; ++h) surface += sfc(3, 5, h, 250.0, h);
    for (int h = 1; h <= 24; ++h) surface += sfc(3, 6, h, 250.0, 100 + h);
    // The first hour without rain.
    surface.replace(surface.find(" 1.000000 50."), 13, " 0.000000 50.");
    files(surface, pfl_hours(3, 5, 1, 24) + pfl_hours(3, 6, 1, 24));
    plumex::meread(*s);
    const plumex::HourStores& a = s->hs;
    EXPECT_NEAR(a.AQSW(1, 1), 653.543031, 1e-5);
    EXPECT_NEAR(a.AESTA(1, 1), 2.359242, 1e-6);
    EXPECT_NEAR(a.AWNEW(1, 1), 179.664775, 1e-6);
    EXPECT_NEAR(a.AF2(1, 1), 0.898324, 1e-6);
    EXPECT_DOUBLE_EQ(a.APREC1(3, 1), 2.0);
    EXPECT_DOUBLE_EQ(a.APREC2(3, 1), 0.0);
    plumex::meread(*s);
    EXPECT_DOUBLE_EQ(a.APREC1(1, 1), 24.0);
    EXPECT_DOUBLE_EQ(a.APREC2(1, 1), 23.0);
    EXPECT_DOUBLE_EQ(a.APREC2(2, 1), 24.0);
    EXPECT_DOUBLE_EQ(a.APREC1(2, 1), 101.0);
}

TEST_F(MereadTest, BackgroundAndOzoneSectorsOfEachHour)
{
    plumex::Background& bg = s->bg;
    bg.L_BACKGRND = bg.L_BGSECTOR = true;
    bg.NUMBGSECTS = 3;
    bg.BGSECT = {30, 150, 270};
    const std::vector<double> wd = {190, 330, 0, 361, 300, 90};
    std::string surface;
    for (int h = 1; h <= 24; ++h) surface += sfc(3, 5, h, h <= 6 ? wd[h - 1] : 250.0);
    files(surface + surface, pfl_hours(3, 5, 1, 24) + pfl_hours(3, 5, 1, 24));
    plumex::meread(*s);
    const plumex::HourStores& a = s->hs;
    // Flow 10 (below the first bound), 150 (at a bound), none, none, 120, 270 (at the last).
    EXPECT_EQ((std::vector<int>(a.ABGSECT.begin(), a.ABGSECT.begin() + 6)), (std::vector<int>{3, 2, 0, 0, 1, 3}));
    EXPECT_EQ((std::vector<int>(a.AO3SECT.begin(), a.AO3SECT.begin() + 6)), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    plumex::Ozone& o3 = s->o3;
    o3.L_O3SECTOR = true;
    o3.NUMO3SECTS = 2;
    o3.O3SECT = {100, 200};
    plumex::meread(*s);
    EXPECT_EQ((std::vector<int>(a.AO3SECT.begin(), a.AO3SECT.begin() + 6)), (std::vector<int>{2, 1, 0, 0, 1, 2}));
}

}  // namespace
