#include <string>
#include <vector>

#include "skyvan/framework/dates.hpp"
#include "skyvan/metprep/mppbl.hpp"
#include "skyvan/metprep/sounding.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::SoundingSearch;

struct Level {
    int pr, ht, tt;  // tenths of mb, m, tenths of deg C
};

// A day of 2004 June 20 (day 172) with its heat flux: cooling but for the
// convective hours 7 to 17.
class SoundingTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        skyvan::reset_day(*s);
        skyvan::MetDay& d = s->day;
        d.MPYR = 4;
        d.MPMO = 6;
        d.MPDY = 20;
        const std::vector<float> heat = {30, 90, 160, 230, 280, 300, 290, 250, 180, 100, 25};
        for (int h = 1; h <= 24; ++h) {
            d.HFLUX(h) = h >= 7 && h <= 17 ? heat[static_cast<std::size_t>(h - 7)] : -10.0F;
            d.MFLAG(h) = h >= 7 && h <= 17 ? "CBL" : "SBL";
            d.RHO(h) = 1.15F;
        }
        s->metprep.UAWBEG = -1;
        s->metprep.UAWEND = 1;
    }

    // Sounding slot i of the merged day at local hour hr of day dy of June.
    void sounding(int i, int dy, int hr, const std::vector<Level>& levels = {{10000, 100, 250}, {5000, 5600, -200}})
    {
        skyvan::Day& m = s->mrday;
        m.UAYR(i) = 4;
        m.UAMO(i) = 6;
        m.UADY(i) = dy;
        m.UAHR(i) = hr;
        m.UALEV(i) = static_cast<int>(levels.size());
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const int lev = static_cast<int>(l) + 1;
            m.UAOBS(i, lev, 1) = levels[l].pr;
            m.UAOBS(i, lev, 2) = levels[l].ht;
            m.UAOBS(i, lev, 3) = levels[l].tt;
        }
    }

    SoundingSearch west(int nsdg) const { return SoundingSearch{nsdg, 5, "82.55W", 82.55F, 0.0F}; }
};

TEST_F(SoundingTest, TwelveGmtSoundingOfAWesternSite)
{
    sounding(1, 20, 6);
    sounding(2, 20, 8);
    skyvan::daily_pass(*s, west(2));
    EXPECT_EQ(s->sdg.ISDG, 1);
    std::vector<std::string> want = {"   40620 METPREP    I84  MPPBL  : Upper air sounding selected for this day:11 Z",
                                     "   40620 METPREP    I84  MPPBL  : UAID =   1 for HR:   6 LST"};
    EXPECT_EQ(holding(messages(), "I84"), want);

    sounding(1, 20, 8);  // only the later one in the window
    EXPECT_EQ(skyvan::select_sounding(*s, west(1), 0), 0);  // another day
    int cday = 0;
    skyvan::chrond(*s, "METPREP", 4, 172, cday);
    EXPECT_EQ(skyvan::select_sounding(*s, west(1), cday), 1);
    sounding(1, 20, 5);  // 10 Z, and 14 Z: both outside 11 to 13 Z
    sounding(2, 20, 9);
    EXPECT_EQ(skyvan::select_sounding(*s, west(2), cday), 0);
    // A longitude text naming no hemisphere, a zone beyond the table.
    sounding(1, 20, 7);
    EXPECT_EQ(skyvan::select_sounding(*s, west(1), cday), 1);
    EXPECT_EQ(skyvan::select_sounding(*s, SoundingSearch{1, 5, "82.55", 82.55F, 0.0F}, cday), 0);
    EXPECT_EQ(skyvan::select_sounding(*s, SoundingSearch{1, 5, "190.0W", 190.0F, 0.0F}, cday), 0);
}

TEST_F(SoundingTest, NoSoundingLeavesTheConvectiveHeightsMissing)
{
    sounding(1, 20, 18);
    skyvan::daily_pass(*s, west(1));
    skyvan::daily_pass(*s, west(0));
    EXPECT_EQ(s->sdg.ISDG, 0);
    for (int h = 1; h <= 24; ++h) EXPECT_EQ(s->day.ZICONV(h), -999.0F);
    const std::vector<std::string> want = {"   40620 METPREP    W73  MPPBL  : No ZICONV - No UA sounding - Julian day:172",
                                           "   40620 METPREP    W73  MPPBL  : No ZICONV - No UA sounding - Julian day:172"};
    EXPECT_EQ(messages(), want);

    // Onsite mixing heights declared: the note only for a day with soundings
    // and a heated hour; the onsite heights of the hourly pass stay.
    s->stations.OSMIX = true;
    s->day.ZICONV(12) = 900.0F;
    skyvan::daily_pass(*s, west(0));
    skyvan::daily_pass(*s, west(1));
    for (int h = 1; h <= 24; ++h) s->day.HFLUX(h) = -5.0F;
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->day.ZICONV(12), 900.0F);
    const std::vector<std::string> more = {"   40620 METPREP    W73  MPPBL  : No UA data but OSMIX avail - Julian day:172"};
    const std::vector<std::string> all = messages();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[2], more[0]);
}

TEST_F(SoundingTest, SunriseWindowReachesIntoTheDayBefore)
{
    // Sunrise 4.31 (hour 4), window -6 to +2: 22 of June 19 to 06.
    s->metprep.UASUNRIS = 1;
    s->metprep.UAWBEG = -6;
    s->metprep.UAWEND = 2;
    sounding(1, 19, 23);
    sounding(2, 20, 7);
    int cday = 0;
    skyvan::chrond(*s, "METPREP", 4, 172, cday);
    const SoundingSearch where{2, 5, "75.00W", 75.0F, 4.31F};
    EXPECT_EQ(skyvan::select_sounding(*s, where, cday), 1);
    sounding(1, 19, 21);
    EXPECT_EQ(skyvan::select_sounding(*s, where, cday), 0);
    sounding(1, 20, 3);
    sounding(2, 20, 5);  // one before and one after the sunrise hour
    EXPECT_EQ(skyvan::select_sounding(*s, where, cday), 1);
    sounding(1, 20, 5);
    EXPECT_EQ(skyvan::select_sounding(*s, SoundingSearch{1, 5, "75.00W", 75.0F, 4.31F}, cday), 1);
}

TEST_F(SoundingTest, EasternSiteTakesThePreviousDaysSounding)
{
    s->metprep.UAWBEG = -6;
    s->metprep.UAWEND = 6;
    sounding(1, 20, 2);  // 18 Z of June 19
    skyvan::daily_pass(*s, SoundingSearch{1, -8, "120.00E", -120.0F, 0.0F});
    EXPECT_EQ(s->sdg.ISDG, 1);
    const std::vector<std::string> want = {
        "   40620 METPREP    I84  MPPBL  : Upper air sounding selected from \"previous\" day:18 Z",
        "   40620 METPREP    I84  MPPBL  : UAID =   1 for HR:   2 LST"};
    EXPECT_EQ(holding(messages(), "I84"), want);
    // Zone 0: the 00 Z sounding of the day, 23 Z of the day before in the
    // default window.
    s->metprep.UAWBEG = -1;
    s->metprep.UAWEND = 1;
    sounding(1, 19, 23);
    int cday = 0;
    skyvan::chrond(*s, "METPREP", 4, 172, cday);
    EXPECT_EQ(skyvan::select_sounding(*s, SoundingSearch{1, 0, "0.00E", 0.0F, 0.0F}, cday), 1);
}

// The profile of a sounding topping at 2600 m above its first level, one
// level without a temperature.
const std::vector<Level> LOW = {{10000, 100, 250}, {9500, 540, 225}, {9300, 700, -9990}, {9000, 990, 200},
                                {8500, 1460, 165}, {8000, 1950, 125}, {7500, 2470, 80},  {7300, 2700, 60}};

TEST_F(SoundingTest, HeatIntegrationOverAnExtendedSounding)
{
    sounding(1, 20, 7, LOW);
    s->day.RHO(10) = -9.0F;
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->sdg.NLEV, 8);
    EXPECT_EQ(s->sdg.ZTOP, 2600.0F);
    EXPECT_EQ(s->sdg.HT(1, 8), 5000.0F);
    EXPECT_NEAR(s->sdg.PTMP(1, 8), 308.2111F, 0.002F);
    EXPECT_NEAR(s->sdg.PTSUM[7], 17664.3F, 0.5F);
    const std::vector<float> want = {248.611F, 492.380F, 736.634F, 1014.844F, 1419.370F, 1803.121F,
                                     2206.353F, 2628.571F, 2873.469F, 3000.899F, 3031.920F};
    for (int h = 7; h <= 17; ++h) EXPECT_NEAR(s->day.ZICONV(h), want[static_cast<std::size_t>(h - 7)], 0.05F) << h;
    for (int h : {6, 18}) EXPECT_EQ(s->day.ZICONV(h), -999.0F);
    const std::vector<std::string> w75 = holding(messages(), "W75");
    ASSERT_EQ(w75.size(), 4U);
    EXPECT_EQ(w75[0], "   40620 METPREP    W75  MPPBL  : ZICONV (  2629.) > top of sounding hour:  14");
    const std::vector<std::string> cont = holding(messages(), "Sounding was extended");
    ASSERT_EQ(cont.size(), 4U);
    EXPECT_EQ(cont[0].substr(0, 9), "         ");
    EXPECT_EQ(cont[0].substr(cont[0].size() - 48), ": Sounding was extended with DthetaDZ =  0.00117");
}

// A level whose height is not above the last level kept is left out with
// W72, so that the profile keeps rising: here levels 4 and 6 of LOW are
// swapped, and 1460 m and 990 m then follow 1950 m.
TEST_F(SoundingTest, LevelsThatDoNotRiseAreSkipped)
{
    std::vector<Level> swapped = LOW;
    std::swap(swapped[3], swapped[5]);
    sounding(1, 20, 7, swapped);
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->sdg.NLEV, 6);  // five kept, then the extension
    const std::vector<float> want = {0.0F, 440.0F, 1850.0F, 2370.0F, 2600.0F, 5000.0F};
    for (int l = 1; l <= 6; ++l) EXPECT_EQ(s->sdg.HT(1, l), want[static_cast<std::size_t>(l - 1)]) << l;
    EXPECT_EQ(holding(messages(), "W72"),
              (std::vector<std::string>{
                  "   40620 METPREP    W72  MPPBL  : Sounding level   5 is not above the level below it; level skipped",
                  "   40620 METPREP    W72  MPPBL  : Sounding level   6 is not above the level below it; level skipped"}));
}

TEST_F(SoundingTest, OnsiteMixingHeightsWinOverTheSounding)
{
    read_mixing_height();
    sounding(1, 20, 7, LOW);
    const float miss = s->onsite.missing(3);
    for (int h = 1; h <= 24; ++h) s->onsite.OSSOBS(h, 3) = miss;
    s->onsite.OSSOBS(9, 3) = 850.0F;
    s->onsite.OSSOBS(12, 3) = 5200.0F;
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->day.ZICONV(9), 850.0F);
    EXPECT_EQ(s->day.ZICONV(12), 4000.0F);
    EXPECT_NEAR(s->day.ZICONV(13), 2206.353F, 0.05F);
    const std::vector<std::string> w79 = holding(messages(), "W79");
    EXPECT_EQ(w79.size(), 9U);
    EXPECT_TRUE(has_line(w79, "   40620 METPREP    W79  MPPBL  : Onsite ZI msg - conv ZI computed for hr: 10"));
}

TEST_F(SoundingTest, DaysWithoutAHeatInput)
{
    sounding(1, 20, 7, LOW);
    skyvan::MetDay& d = s->day;
    for (int h = 1; h <= 24; ++h) d.HFLUX(h) = h == 3 ? -999.0F : -4.0F;
    skyvan::daily_pass(*s, west(1));
    for (int h = 1; h <= 24; ++h) d.HFLUX(h) = -999.0F;
    skyvan::daily_pass(*s, west(1));
    for (int h = 1; h <= 24; ++h) d.HFLUX(h) = h >= 8 && h <= 16 ? 100.0F : -5.0F;
    d.HFLUX(7) = -999.0F;  // the first convective hour has none
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(d.ZICONV(12), -999.0F);
    const std::vector<std::string> want = {"   40620 METPREP    W79  MPPBL  : No ZICONV - all HFLUX <=0 on Julian day:172",
                                           "   40620 METPREP    W79  MPPBL  : No ZICONV - all HFLUX msg on Julian day:172",
                                           "   40620 METPREP    W79  MPPBL  : No ZICONV; HFLUX msg on 1st CBL hr JDAY:172"};
    EXPECT_EQ(holding(messages(), "W79"), want);
}

TEST_F(SoundingTest, TooManyLevelsToExtendAndNoUsableLevel)
{
    std::vector<Level> many;
    for (int l = 0; l < 300; ++l) many.push_back({10000 - 10 * l, 100 + 5 * l, 250 - l / 10});
    sounding(1, 20, 7, many);
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->sdg.NLEV, 300);
    EXPECT_TRUE(has_line(messages(), "   40620 METPREP    W72  MPPBL  : Cannot extend sounding; # levels is 300 on Julian day:  172"));
    sounding(1, 20, 7, {{99999, 100, 250}, {9000, -99999, 200}});
    skyvan::daily_pass(*s, west(1));
    EXPECT_EQ(s->sdg.ISDG, 0);
    EXPECT_EQ(holding(messages(), "W73").size(), 1U);
}

TEST_F(SoundingTest, FinalPassScalesAndGradients)
{
    skyvan::MetDay& d = s->day;
    for (int h = 1; h <= 24; ++h) {
        d.MOL(h) = h >= 8 && h <= 16 ? -50.0F : 40.0F;
        d.T(h) = 300.0F;
        d.ZICONV(h) = h >= 8 && h <= 16 ? 1200.0F : -999.0F;
        d.ZIMECH(h) = 400.0F;
        d.HFLUX(h) = 150.0F;
    }
    d.ZIMECH(12) = 1500.0F;
    d.HFLUX(9) = 1.0E-9F;  // a scale below 0.001
    skyvan::final_pass(*s);  // no sounding: the gradient stays missing
    EXPECT_NEAR(d.WSTAR(10), 1.7200F, 0.0005F);
    EXPECT_EQ(d.WSTAR(9), 0.001F);
    EXPECT_EQ(d.VPTG(10), -9.0F);
    EXPECT_EQ(d.WSTAR(4), -9.0F);
    EXPECT_EQ(holding(messages(), "W76"),
              std::vector<std::string>{"   40620 METPREP    W76  MPPBL  : W* < 0.001; w* reset to 0.001 m/s for hour: 09"});

    sounding(1, 20, 7, LOW);
    skyvan::daily_pass(*s, west(1));
    for (int h = 8; h <= 16; ++h) d.ZICONV(h) = 1200.0F;
    skyvan::final_pass(*s);
    // Over 1200 to 1700 m of the profile, and from 1500 m under a higher
    // mechanical height; stable hours keep -9.
    EXPECT_NEAR(d.VPTG(10), 0.005F, 1e-6F);
    EXPECT_EQ(d.VPTG(4), -9.0F);
}

}  // namespace
}  // namespace skyvan_test
