// Completing the met hour: the mixing height, rotation, month end, the
// gridded profiles with their values and averages at the mixing height,
// sectors, wind-speed category and stability class, the missing-hour
// report, and the shorter completion of a replayed hour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/metdata.hpp"

namespace {

using plumex_test::MetHourTest;
using plumex_test::NaN;
using V = std::vector<std::string>;

constexpr double SENTINEL = 7.25;  // a grid value no profile builder gives

class MetdataTest : public MetHourTest {
protected:
    void SetUp() override
    {
        MetHourTest::SetUp();
        plumex::Met& m = s->met;
        m.ISTRT_CENT = 20;
        m.ISTRT_WIND = 9;
        date(10, 1, 1, 1);
        m.IPDATE = 0;
        m.PRATE = 0.0;
        // One observed level: 4 m/s from 270 at 10 m, 17 C.
        level(1, 10.0);
        at(m.PFLWS, 1) = 4.0;
        at(m.PFLWD, 1) = 270.0;
        at(m.PFLTA, 1) = 290.16;
        m.NTGLVL = 1;  // no observed gradient
        mark_grids();
    }
    // The date of the hour, surface and profile alike.
    void date(int year, int month, int day, int hour)
    {
        plumex::Met& m = s->met;
        m.IYEAR = m.KYEAR = year;
        m.IMONTH = m.KMONTH = month;
        m.IDAY = m.KDAY = day;
        m.IHOUR = m.KHOUR = hour;
    }
    // The rural grids set to a value that no builder gives, to see which
    // are built.
    void mark_grids()
    {
        plumex::Met& m = s->met;
        for (auto* g : {&m.GRIDWS, &m.GRIDWD, &m.GRIDSV, &m.GRIDSW, &m.GRIDTG, &m.GRIDPT}) {
            g->fill(SENTINEL);
        }
    }
    bool grids_built() const
    {
        const plumex::Met& m = s->met;
        for (const auto* g : {&m.GRIDWS, &m.GRIDWD, &m.GRIDSV, &m.GRIDSW, &m.GRIDTG, &m.GRIDPT}) {
            for (double v : *g) {
                if (v == SENTINEL || !std::isfinite(v) || v == -99.0) return false;
            }
        }
        return true;
    }
    bool grids_untouched() const
    {
        const plumex::Met& m = s->met;
        for (const auto* g : {&m.GRIDWS, &m.GRIDWD, &m.GRIDSV, &m.GRIDSW, &m.GRIDTG, &m.GRIDPT}) {
            for (double v : *g) {
                if (v != SENTINEL) return false;
            }
        }
        return true;
    }
    void convective(double ziconv, double zimech)
    {
        convective_hour();
        s->met.ZICONV = ziconv;
        s->met.ZIMECH = zimech;
    }
};

TEST_F(MetdataTest, MixingHeightOfTheHour)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        bool unstable;
        double ziconv, zimech;
        double zi, ziconv_after, zimech_after;
    };
    const Case cases[] = {
        {"convective: the larger", true, 1200, 300, 1200, 1200, 300},
        {"convective, mechanical larger", true, 300, 700, 700, 300, 700},
        {"stable: mechanical", false, 1200, 300, 300, 1200, 300},
        {"convective height 0.4 raised to 1", true, 0.4, 0.2, 1, 1, 1},
        {"mechanical height 4500 capped after the checks", false, -999, 4500, 4000, -999, 4000},
        {"convective height 5000 capped", true, 5000, 300, 4000, 4000, 300},
    };
    for (const Case& c : cases) {
        if (c.unstable) {
            convective(c.ziconv, c.zimech);
        } else {
            stable_hour();
            m.ZICONV = c.ziconv;
            m.ZIMECH = c.zimech;
        }
        m.ZI = 0.0;
        plumex::set_metdata(*s);
        EXPECT_FALSE(m.MSGHR) << c.name;
        EXPECT_EQ(m.ZI, c.zi) << c.name;
        EXPECT_EQ(m.ZICONV, c.ziconv_after) << c.name;
        EXPECT_EQ(m.ZIMECH, c.zimech_after) << c.name;
        EXPECT_EQ(m.STABLE, !c.unstable) << c.name;
        EXPECT_EQ(m.UNSTAB, c.unstable) << c.name;
    }
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(MetdataTest, CalmHourBuildsNoGridsButIsClassified)
{
    plumex::Met& m = s->met;
    s->o3.L_O3SECTOR = true;
    s->o3.NUMO3SECTS = 4;
    s->o3.O3SECT = {45, 135, 225, 315, 0, 0};
    s->opt.FASTAREA = true;
    m.UREF = 0.0;
    m.WDREF = 200.0;
    m.SFCZ0 = 1.0;
    plumex::set_metdata(*s);
    EXPECT_TRUE(m.CLMHR);
    EXPECT_EQ(m.ZI, -999.0);
    EXPECT_TRUE(grids_untouched());
    EXPECT_EQ(s->o3.IO3SECT, 4);
    EXPECT_EQ(s->bg.IBGSECT, 1);
    EXPECT_EQ(m.IUCAT, 1);
    EXPECT_EQ(m.KST, 5);  // L 100 over z0 0.5
    EXPECT_EQ(message_ids(), V{"I440 2010010101"});
}

TEST_F(MetdataTest, MissingHourReport)
{
    for (const bool msgpro : {true, false}) {
        SetUp();
        plumex::Met& m = s->met;
        s->opt.MSGPRO = msgpro;
        m.TA = 999.0;
        plumex::set_metdata(*s);
        EXPECT_TRUE(m.MSGHR);
        EXPECT_EQ(m.ZI, -999.0);
        EXPECT_TRUE(grids_untouched());
        EXPECT_EQ(message_keys(), V{std::string(msgpro ? "I" : "E") + "460|SET_METDATA|2010010101"});
        EXPECT_EQ(s->msg.RUNERR, !msgpro);
    }
}

TEST_F(MetdataTest, ProfilesWithTheirValuesAtTheMixingHeight)
{
    plumex::Met& m = s->met;
    m.ZIMECH = 1000.0;
    // Observed sigma-w above the mixing height.
    level(2, 1200.0);
    at(m.PFLSW, 2) = 0.3;
    level(3, 1500.0);
    at(m.PFLSW, 3) = 0.5;
    plumex::set_metdata(*s);
    EXPECT_EQ(message_ids(), V{});
    ASSERT_TRUE(grids_built());
    EXPECT_EQ(m.NDX4ZI, 37);
    EXPECT_EQ(m.GRIDHT[36], 1000.0);
    EXPECT_EQ(m.UATZI, m.GRIDWS[36]);
    EXPECT_EQ(m.SVATZI, m.GRIDSV[36]);
    EXPECT_EQ(m.SWATZI, m.GRIDSW[36]);
    EXPECT_EQ(m.PTATZI, m.GRIDPT[36]);
    EXPECT_GT(m.GRIDRHO[0], 1.0);  // the density too
    EXPECT_DOUBLE_EQ(m.SWRMAX, 0.4);
    // The averages are trapezoid means from the ground to the mixing height.
    auto mean = [&](const std::array<double, plumex::MXGLVL>& g) {
        double sum = 0.0;
        for (std::size_t i = 1; i <= 36; ++i) sum += 0.5 * (m.GRIDHT[i] - m.GRIDHT[i - 1]) * (g[i] + g[i - 1]);
        return sum / 1000.0;
    };
    EXPECT_NEAR(m.UAVG, mean(m.GRIDWS), 1e-12);
    EXPECT_NEAR(m.SVAVG, mean(m.GRIDSV), 1e-12);
    EXPECT_NEAR(m.SWAVG, mean(m.GRIDSW), 1e-12);
    EXPECT_FALSE(m.URBSTAB);
}

TEST_F(MetdataTest, ResidualSigmaWWithoutObservationsAboveTheMixingHeight)
{
    plumex::Met& m = s->met;
    level(2, 250.0);
    at(m.PFLSW, 2) = 0.3;  // below the mixing height of 300 m
    level(3, 400.0);       // above it, without sigma-w
    plumex::set_metdata(*s);
    EXPECT_DOUBLE_EQ(m.SWRMAX, 0.02 * m.UATZI);
}

TEST_F(MetdataTest, OneObservedSpeedShapesTheGrid)
{
    plumex::Met& m = s->met;
    m.ZIMECH = 500.0;
    at(m.PFLHT, 1) = 20.0;
    at(m.PFLWS, 1) = 5.0;
    plumex::set_metdata(*s);
    EXPECT_EQ(m.GRIDWS[7], 5.0);  // 20 m
    EXPECT_EQ(m.GRIDWS[0], 0.01);
    for (std::size_t i = 0; i < m.GRIDWS.size(); ++i) {
        if (m.GRIDHT[i] > 500.0) {
            EXPECT_EQ(m.GRIDWS[i], grid_at(m.GRIDWS, 500.0)) << m.GRIDHT[i];
        }
    }
    for (double wd : m.GRIDWD) EXPECT_EQ(wd, 270.0);
}

// A height that compares with nothing: the screen lines, and the hour
// completes all the same.
TEST_F(MetdataTest, HeightThatIsNotANumber)
{
    plumex::Met& m = s->met;
    at(m.PFLHT, 1) = NaN;
    const std::vector<std::string> lines = screen_of([&] { plumex::set_metdata(*s); });
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], " ---> ERROR: The search for data to");
    EXPECT_EQ(lines[2], "    of speed failed on 10010101");
    EXPECT_TRUE(grids_built());
    EXPECT_EQ(m.ZI, 300.0);
    EXPECT_EQ(m.KST, 4);
}

TEST_F(MetdataTest, GridsOnlyWithinTheWindowOnDaysToProcess)
{
    struct Case {
        const char* name;
        int isdate;
        int year, month, day;
        int iproc_day, iprocl_day;  // the day cleared in IPROC and IPROCL (0: none)
        bool built;
    };
    const Case cases[] = {
        {"within the window", 2010010101, 10, 1, 1, 0, 0, true},
        {"before the window", 2010010102, 10, 1, 1, 0, 0, false},
        {"a day not to process", 0, 10, 3, 1, 60, 0, false},
        {"that day in a leap year: its number there", 0, 12, 3, 1, 60, 0, true},
        {"a leap year's day not to process", 0, 12, 3, 1, 0, 61, false},
    };
    for (const Case& c : cases) {
        SetUp();
        plumex::Met& m = s->met;
        m.ISDATE = c.isdate;
        m.IPROC.fill(1);
        m.IPROCL.fill(1);
        if (c.iproc_day > 0) m.IPROC[static_cast<std::size_t>(c.iproc_day - 1)] = 0;
        if (c.iprocl_day > 0) m.IPROCL[static_cast<std::size_t>(c.iprocl_day - 1)] = 0;
        date(c.year, c.month, c.day, 1);
        plumex::set_metdata(*s);
        EXPECT_EQ(grids_built(), c.built) << c.name;
        if (!c.built) {
            EXPECT_TRUE(grids_untouched()) << c.name;
        }
    }
}

TEST_F(MetdataTest, MonthEnd)
{
    plumex::Met& m = s->met;
    struct Case {
        int year, month, day, hour;
        bool endmon;
    };
    const Case cases[] = {
        {10, 1, 31, 24, true},  {10, 1, 31, 23, false}, {10, 1, 30, 24, false},
        {10, 2, 28, 24, true},  {12, 2, 28, 24, false}, {12, 2, 29, 24, true},
        {12, 12, 31, 24, true}, {10, 12, 31, 24, true}, {12, 4, 30, 24, true},
    };
    s->opt.MONTH = true;
    for (const Case& c : cases) {
        m.ENDMON = false;
        date(c.year, c.month, c.day, c.hour);
        plumex::set_metdata(*s);
        EXPECT_EQ(m.ENDMON, c.endmon) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    }
    // Without a MONTH average the flag is never set.
    s->opt.MONTH = false;
    m.ENDMON = false;
    date(10, 1, 31, 24);
    plumex::set_metdata(*s);
    EXPECT_FALSE(m.ENDMON);
}

TEST_F(MetdataTest, SectorsOfTheFlowDirection)
{
    plumex::Met& m = s->met;
    s->o3.L_O3SECTOR = true;
    s->o3.NUMO3SECTS = 4;
    s->o3.O3SECT = {45, 135, 225, 315, 0, 0};
    s->bg.L_BGSECTOR = true;
    s->bg.NUMBGSECTS = 2;
    s->bg.BGSECT = {90, 270, 0, 0, 0, 0};
    struct Case {
        double wdref;
        int o3, bg;
    };
    // Flow vectors 20, 50, 180, 225, 314, 315 and 90; 450 and -5 have none.
    const Case cases[] = {
        {200, 4, 2}, {230, 1, 2}, {360, 2, 1}, {45, 3, 1}, {134, 3, 2}, {135, 4, 2},
        {270, 1, 1}, {450, 0, 0}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        m.WDREF = c.wdref;
        plumex::set_metdata(*s);
        EXPECT_EQ(s->o3.IO3SECT, c.o3) << c.wdref;
        EXPECT_EQ(s->bg.IBGSECT, c.bg) << c.wdref;
    }
}

TEST_F(MetdataTest, WindSpeedCategoryAndStabilityClass)
{
    plumex::Met& m = s->met;
    struct Case {
        double uref;
        int iucat;
    };
    for (const Case c : {Case{1.54, 1}, Case{1.55, 2}, Case{3.09, 2}, Case{8.24, 5}, Case{10.8, 5}, Case{11.0, 6}}) {
        m.UREF = c.uref;
        plumex::set_metdata(*s);
        EXPECT_EQ(m.IUCAT, c.iucat) << c.uref;
    }

    struct Class {
        bool fastarea, blsource;
        double z0, obulen;
        int kst;
    };
    // A roughness of 1 m is taken as 0.5 m.
    for (const Class c : {Class{false, false, 1.0, -14.0, 4}, Class{true, false, 1.0, -14.0, 2},
                          Class{false, true, 1.0, -14.0, 2}, Class{true, false, 1.0, 50.0, 6}}) {
        stable_hour();
        if (c.obulen < 0.0) convective(1000.0, 300.0);
        m.OBULEN = c.obulen;
        m.SFCZ0 = c.z0;
        s->opt.FASTAREA = c.fastarea;
        s->bl.L_BLSOURCE = c.blsource;
        s->met.BLTA = 0.0;
        plumex::set_metdata(*s);
        EXPECT_EQ(m.KST, c.kst) << c.fastarea << c.blsource << c.obulen;
        EXPECT_EQ(s->met.BLTA, c.blsource ? m.TA : 0.0);
    }
}

// WDROTATE turns every valid direction into (0, 360]; a WDREF that is
// missing or out of range as read stays as it is, and a profile direction
// above 360 (valid up to 900) is turned without folding.
TEST_F(MetdataTest, WindRotation)
{
    plumex::Met& m = s->met;
    struct Case {
        double rotang, wdref, pflwd, wdref_after, pflwd_after;
    };
    const Case cases[] = {
        {20, 10, 10, 350, 350},   {20, 20, 30, 360, 10},     {20, 250, -999, 230, -999},
        {-20, 350, 345, 10, 5},   {-20, 340, 360, 360, 20},  {-20, 450, 800, 450, 820},
        {1e-8, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        m.ROTANG = c.rotang;
        m.WDREF = c.wdref;
        at(m.PFLWD, 1) = c.pflwd;
        plumex::set_metdata(*s);
        EXPECT_EQ(m.WDREF, c.wdref_after) << c.rotang << " " << c.wdref;
        EXPECT_EQ(at(m.PFLWD, 1), c.pflwd_after) << c.rotang << " " << c.pflwd;
    }
    // The sector of a direction rotated past north is found (flow vector 190).
    m.ROTANG = -20.0;
    m.WDREF = 350.0;
    plumex::set_metdata(*s);
    EXPECT_EQ(s->o3.IO3SECT, 1);
}

// The MAXDCONT pass replays a stored hour: WDREF as stored (already
// rotated), the restored profiles and flags kept, nothing recorded.
TEST_F(MetdataTest, ReplayedHour)
{
    plumex::Met& m = s->met;
    s->out.L_SKIPMESSAGES = true;
    s->opt.MONTH = true;
    s->opt.FASTAREA = true;
    m.ROTANG = 20.0;
    m.WDREF = 10.0;
    m.IYR = 2010;
    m.JDAY = 31;
    date(10, 1, 31, 24);
    m.KURDAT = 10013124;
    m.FULLDATE = 2010013124;
    m.UREF = 0.0;  // would be calm, were it checked
    m.CLMHR = false;
    m.MSGHR = false;
    m.ZIMECH = 4500.0;
    m.URBSTAB = true;
    plumex::set_metdata(*s);
    EXPECT_EQ(m.WDREF, 10.0);
    EXPECT_EQ(at(m.PFLWD, 1), 270.0);
    EXPECT_FALSE(m.CLMHR);
    EXPECT_EQ(m.ZI, 4000.0);
    EXPECT_TRUE(grids_untouched());
    EXPECT_TRUE(m.URBSTAB);
    EXPECT_TRUE(m.ENDMON);
    EXPECT_EQ(m.ISEAS, 1);
    EXPECT_EQ(s->o3.IO3SECT, 1);
    EXPECT_EQ(m.IUCAT, 1);
    EXPECT_EQ(m.KST, 5);  // L 100 over z0 0.1
    EXPECT_EQ(m.KURDAT, 10013124);
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(MetdataTest, UrbanAndDissipationProfiles)
{
    plumex::Met& m = s->met;
    urban_areas(1);
    s->urb.URBPOP(1) = 2.0e6;
    s->urb.URBZ0(1) = 1.0;
    s->opt.PVMRM = true;
    m.GRIDEPS.fill(SENTINEL);
    plumex::set_metdata(*s);
    EXPECT_EQ(m.ZIRUR, 300.0);
    EXPECT_EQ(s->urb.ZIURB(1), 400.0);
    EXPECT_EQ(m.RURUSTR, 0.3);
    EXPECT_EQ(m.GRDSVR, m.GRIDSV);
    EXPECT_GT(s->urb.GRDSVU(1, 1), m.GRIDSV[0]);
    EXPECT_EQ(s->urb.GRDTGU(1, 1), 1.0e-5);  // below the urban mixing height
    for (int k = 1; k <= plumex::MXGLVL; ++k) {
        EXPECT_NEAR(m.GRIDEPS[static_cast<std::size_t>(k - 1)],
                    0.78 * std::pow(m.GRIDSW[static_cast<std::size_t>(k - 1)], 3) / (0.46 * 300.0), 1e-15);
    }
    // A calm hour leaves the urban profiles as they were, and ZIRUR -999.
    s->urb.GRDSVU.fill(SENTINEL);
    m.UREF = 0.0;
    plumex::set_metdata(*s);
    EXPECT_EQ(m.ZIRUR, -999.0);
    EXPECT_EQ(s->urb.GRDSVU(1, 1), SENTINEL);
}

}  // namespace
