// The plume-volume method's plume: its distance steps, cross-sections and
// bounds, the volume of a rebuilt plume against its relative-dispersion
// trace, and the NOx emission found inside the contributors' volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/no2/pvmrm_plume.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/vcalc.hpp"

namespace {

using namespace std::string_literals;
using plumex::SourceKind;
using plumex_test::SourceTest;
constexpr double PI = std::numbers::pi;

TEST(PvmrmSteps, StepsEndAtTheReceptorOr500Km)
{
    struct Case {
        double xarg;
        int n;
        double last_x, last_dx;
    } cases[] = {
        {7.0, 1, 7.0, 7.0},            // one step of the whole distance
        {10.0, 1, 10.0, 10.0},         // a step distance ends there
        {105.0, 11, 105.0, 5.0},       // beyond 100 m, the 11th step (to 120 m) stops at 105 m
        {250.0, 16, 250.0, 50.0},      // 10..100, 120..200, 250
        {600000.0, 59, 500000.0, 400000.0},
    };
    for (const Case& c : cases) {
        std::array<plumex::VolumeStep, plumex::PVMRM_NSTEPS> st;
        const int n = plumex::volume_steps(c.xarg, st);
        ASSERT_EQ(n, c.n) << c.xarg;
        EXPECT_DOUBLE_EQ(st[static_cast<std::size_t>(n - 1)].x, c.last_x) << c.xarg;
        EXPECT_DOUBLE_EQ(st[static_cast<std::size_t>(n - 1)].dx, c.last_dx) << c.xarg;
        double total = 0.0;
        for (int i = 0; i < n; ++i) total += st[static_cast<std::size_t>(i)].dx;
        EXPECT_DOUBLE_EQ(total, c.last_x) << c.xarg;
    }
    EXPECT_EQ(plumex::PVMRM_STEP_DISTANCES[58], 500000.0);
    EXPECT_EQ(plumex::PVMRM_STEP_DISTANCES[57], 100000.0);
}

TEST(PvmrmSteps, CrossSections)
{
    struct Case {
        bool convective;
        double zi, area;
    } cases[] = {
        {true, 1000.0, 5271.170},  // below the mixing height
        {true, 60.0, 4324.610},    // cut at ZI
        {true, 40.0, 2821.062},    // cut, with the half-height ZI/2
        {false, 40.0, 5271.170},   // a stable hour is never cut
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plumex::direct_cross_section(2.58, 10.0, 20.0, 30.0, c.convective, c.zi), c.area, 5e-4)
            << c.zi;
    }
    // No spreads: the ellipse alone.
    EXPECT_DOUBLE_EQ(plumex::direct_cross_section(2.0, 10.0, 0.0, 0.0, true, 1000.0), PI * 400.0);
    EXPECT_NEAR(plumex::penetrated_cross_section(25.0, 20.0, 30.0), PI * 625.0 + 70.0 * 30.0 + 50.0 * 20.0,
                1e-9);
}

class PvmrmPlumeTest : public SourceTest {
protected:
    // One source, one receptor 800 m downwind, under PVMRM.
    void set_up(bool stable)
    {
        size_run({.rec = 1, .src = 1}, false, true);
        hour(stable);
        receptor(1, 800.0, 0.0);
        w.ISRC = 1;
    }

    // The source's hour computed by its driver (which stores the plume
    // values the rebuild reads), then its geometry at the receptor.
    void compute(bool point)
    {
        if (point) {
            plumex::pcalc(*s, w);
        } else {
            plumex::vcalc(*s, w);
        }
        w.ISRC = 1;
        plumex::xydist(*s, w, w, w.sink, 1);
    }

    // The trace records of the rebuild: its numbers by column (IDX, DIST,
    // SR, SR3, SIGR, SRMIN).
    void trace_on()
    {
        s->ctl.PVMRMDBG = s->ctl.DEBUG = true;
        open(s->fil.RDISPUNT, dir / "rdisp.out", platform::FileStatus::replace);
        open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
    }
    std::vector<std::array<double, 6>> trace_rows()
    {
        plumex::flush(*s, w.sink);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.RDISPUNT)));
        std::vector<std::array<double, 6>> rows;
        for (const std::string& l : plumex_test::read_lines(dir / "rdisp.out")) {
            std::istringstream in(l);
            std::string id;
            std::array<double, 6> r{};
            if (!(in >> id) || id != "S1") continue;
            for (double& v : r) in >> v;
            rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(PvmrmPlumeTest, StableBoundsWithAndWithoutMeander)
{
    set_up(true);
    const plumex::PlumeBounds none = plumex::stable_bounds(*s, 0.0, 500.0, 40.0);
    EXPECT_DOUBLE_EQ(none.nsig, 1.282);
    EXPECT_DOUBLE_EQ(none.srmin, 15.0);
    const plumex::PlumeBounds strong = plumex::stable_bounds(*s, 1.0, 1000.0, 40.0);
    EXPECT_DOUBLE_EQ(strong.nsig, 2.15);
    EXPECT_DOUBLE_EQ(strong.srmin, 8.944186046511629);
    // Between: SYEFF = 1 / (0.1 / (sqrt(2 pi) 100) + 0.9 / 40).
    const double syeff = 1.0 / (0.1 / (std::sqrt(2.0 * PI) * 100.0) + 0.9 / 40.0);
    const plumex::PlumeBounds some = plumex::stable_bounds(*s, 0.1, 100.0, 40.0);
    EXPECT_NEAR(some.nsig, 1.282 * syeff / 40.0, 1e-12);
    EXPECT_NEAR(some.srmin, 15.0 * 1.282 / some.nsig, 1e-12);
}

// The volume of a convective volume source from its own trace: NSIG 2.58
// and SRMIN 9 at every step, the cross-section cut at nothing (ZI 1200 m).
TEST_F(PvmrmPlumeTest, ConvectiveVolumeSourceMatchesItsTrace)
{
    set_up(false);
    volume(1, 0.0, 0.0, 5.0, 3.0, 2.0);
    compute(false);
    trace_on();
    const double bvert = 15.0, bhoriz = 40.0;
    const double vol = plumex::plume_vol(*s, w, w.X, 1, 1, bvert, 0.0, bhoriz, 0.0);
    const auto rows = trace_rows();
    ASSERT_EQ(rows.size(), 24u);  // 10..100, 120..200, 250..500, 600..800
    double expect = 0.0, prev_x = 0.0, prev_sr = 0.0;
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(r[5], 9.0);
        EXPECT_EQ(r[3], 0.0);  // no penetrated plume
        EXPECT_NEAR(r[4], std::max(0.5 * (prev_sr + r[2]), 9.0), 1e-4 * r[4]);
        expect += plumex::direct_cross_section(2.58, r[4], bvert, bhoriz, true, 1200.0) * (r[1] - prev_x);
        prev_x = r[1];
        prev_sr = r[2];
    }
    EXPECT_DOUBLE_EQ(rows.back()[1], 800.0);
    EXPECT_NEAR(vol, expect, 2e-4 * expect);
    // The header before the steps names the hour and the receptor.
    const auto lines = plumex_test::read_lines(dir / "rdisp.out");
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("RELDISP Calcs:") != std::string::npos; });
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 3, lines.end());
    EXPECT_NE(at[1].find("DATE:"), std::string::npos);
    EXPECT_NE(at[1].find("21070112"), std::string::npos);
    EXPECT_NE(at[1].find("IREC:"), std::string::npos);
    EXPECT_NE(at[2].find("DOM SRCID   IDX"), std::string::npos);
    EXPECT_EQ(at[3].substr(0, 16), "  S1             1"s.substr(0, 16));
}

// A partly penetrated point plume: the direct plume with 2.58, the
// penetrated one with 1.282 PPF + 2.58 (1 - PPF) and its own floor, the
// volume their PPF-weighted mean.
TEST_F(PvmrmPlumeTest, PenetratedPlumeWeighsIn)
{
    set_up(false);
    point(1, SourceKind::point, 0.0, 0.0, 30.0);
    compute(true);
    const double ppf = 0.4;
    s->calc.PPFACT(1, 1) = ppf;
    trace_on();
    const double vol = plumex::plume_vol(*s, w, w.X, 1, 1, 0.0, 10.0, 0.0, 20.0);
    const auto rows = trace_rows();
    ASSERT_FALSE(rows.empty());
    const double nsig3 = 1.282 * ppf + 2.58 * (1.0 - ppf);
    const double floor3 = 15.0 * ppf + 9.0 * (1.0 - ppf);
    double dir = 0.0, pen = 0.0, prev_x = 0.0, prev_sr3 = 0.0;
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(r[5], 9.0);
        EXPECT_GT(r[3], 0.0);
        const double sigr3 = std::max(0.5 * (prev_sr3 + r[3]), floor3);
        dir += plumex::direct_cross_section(2.58, r[4], 0.0, 0.0, true, 1200.0) * (r[1] - prev_x);
        pen += plumex::penetrated_cross_section(nsig3 * sigr3, 10.0, 20.0) * (r[1] - prev_x);
        prev_x = r[1];
        prev_sr3 = r[3];
    }
    const double expect = (1.0 - ppf) * dir + ppf * pen;
    EXPECT_NEAR(vol, expect, 2e-4 * expect);
}

// A stack above the mixing height in a convective hour penetrates whole:
// its volume is that of the whole plume's spread, not 0.
TEST_F(PvmrmPlumeTest, StackAboveTheMixingHeightKeepsAVolume)
{
    set_up(false);
    s->met.ZI = s->met.ZIRUR = 100.0;
    point(1, SourceKind::point, 0.0, 0.0, 150.0);
    compute(true);
    ASSERT_EQ(s->calc.PPFACT(1, 1), 1.0);
    trace_on();
    const double vol = plumex::plume_vol(*s, w, w.X, 1, 1, 0.0, 0.0, 0.0, 0.0);
    const auto rows = trace_rows();
    ASSERT_FALSE(rows.empty());
    double expect = 0.0, prev_x = 0.0;
    for (const auto& r : rows) {
        EXPECT_EQ(r[3], 0.0);
        // The stable-type bounds: SRMIN = 15 1.282 / NSIG.
        const double nsig = 15.0 * 1.282 / r[5];
        expect += plumex::penetrated_cross_section(nsig * r[4], 0.0, 0.0) * (r[1] - prev_x);
        prev_x = r[1];
    }
    EXPECT_GT(vol, 0.0);
    EXPECT_NEAR(vol, expect, 2e-4 * expect);
}

TEST_F(PvmrmPlumeTest, StableHourBoundsAtEveryStep)
{
    set_up(true);
    volume(1, 0.0, 0.0, 5.0, 3.0, 2.0);
    compute(false);
    trace_on();
    const double vol = plumex::plume_vol(*s, w, 45.0, 1, 1, 0.0, 0.0, 0.0, 0.0);
    const auto rows = trace_rows();
    ASSERT_EQ(rows.size(), 5u);
    double prev_sr = 0.0;
    for (const auto& r : rows) {
        EXPECT_EQ(r[3], 0.0);
        EXPECT_GE(r[5], 8.944186046511629 - 1e-4);  // NSIG at most 2.15
        EXPECT_LE(r[5], 15.0 + 1e-4);               // and at least 1.282
        EXPECT_NEAR(r[4], std::max(0.5 * (prev_sr + r[2]), r[5]), 1e-4 * r[4]);
        prev_sr = r[2];
    }
    EXPECT_NEAR(rows.back()[2], std::sqrt(w.SY * w.SZ), 1e-4 * rows.back()[2]);  // SR = sqrt(SY SZ)
    EXPECT_DOUBLE_EQ(rows.back()[1], 45.0);
    EXPECT_GT(vol, 0.0);
}

// Which emissions the volume takes: a source inside adds through the
// terrain-following and the receptor-relative heights by the dominant
// source's weight; a source just 1e-5 m outside still counts; a point
// source wholly penetrated adds only through its penetrated plume.
TEST_F(PvmrmPlumeTest, MolesInsideTheVolume)
{
    size_run({.rec = 1, .src = 2}, false, true);
    hour(false);
    receptor(1, 800.0, 0.0);
    point(1, SourceKind::point, 0.0, 0.0, 30.0, 100.0);
    point(2, SourceKind::point, 0.0, 50.0, 30.0, 40.0);
    s->opt.ANO2_RATIO(1) = 0.1;
    s->opt.ANO2_RATIO(2) = 0.2;
    for (int i = 1; i <= 2; ++i) {
        w.ISRC = i;
        plumex::pcalc(*s, w);
    }
    plumex::Calc& c = s->calc;
    c.FOPTS(1, 1) = 0.25;  // the dominant source's weight counts for every source
    c.FOPTS(1, 2) = 0.9;
    c.PPFACT(1, 1) = 0.0;
    c.PPFACT(1, 2) = 0.0;
    c.HECNTR(1, 1) = 60.0;
    c.HECNTR(1, 2) = 80.0;
    c.HECNTR3(1, 2) = 500.0;

    // The crosswind range of source 2's offset (-50 m at the receptor) and
    // all downwind distances; heights 60..80 terrain-following, 60..70
    // relative to the receptor (ZRT 0).
    const auto direct_extremes = [](plumex::PvmrmReceptor& r) {
        r.CWMIN = -50.0 + 0.5e-5;  // just outside: still inside
        r.CWMAX = 0.0;
        r.DWMIN = 1.0;
        r.DWMAX = 800.0;
        r.HMNT = 60.0;
        r.HMXT = 80.0;
        r.HMNH = 60.0;
        r.HMXH = 70.0;
    };
    plumex::PvmrmReceptor p;
    direct_extremes(p);
    w.IREC = 1;
    w.WDSIN = s->src.AWDSIN(1);  // the dominant source's direction
    w.WDCOS = s->src.AWDCOS(1);
    for (int i = 1; i <= 2; ++i) {
        w.ISRC = i;
        plumex::moles_nox(*s, w, p, 1);
    }
    // Source 1: both tests; source 2: the terrain-following one only.
    EXPECT_NEAR(p.QSUM, 100.0 + 40.0 * 0.75, 1e-9);
    EXPECT_NEAR(p.SUM_NO2RAT, 100.0 * 0.1 + 40.0 * 0.2 * 0.75, 1e-9);
    EXPECT_EQ(p.QSUM3, 0.0);

    // Source 2 wholly penetrated: nothing direct, its rate through HECNTR3.
    c.PPFACT(1, 2) = 1.0;
    p = plumex::PvmrmReceptor{};  // another receptor, with its own extremes
    direct_extremes(p);
    p.CWMIN3 = -50.0;
    p.CWMAX3 = -50.0;
    p.DWMIN3 = p.DWMAX3 = 800.0;
    p.HMNT3 = p.HMXT3 = 500.0;
    p.HMNH3 = p.HMXH3 = -1.0;  // the receptor-relative test fails
    w.ISRC = 2;
    plumex::moles_nox(*s, w, p, 1);
    EXPECT_EQ(p.QSUM, 0.0);
    EXPECT_NEAR(p.QSUM3, 40.0 * 0.75, 1e-9);
    EXPECT_NEAR(p.SUM3_NO2RAT, 40.0 * 0.2 * 0.75, 1e-9);
}

}  // namespace
