// The plume-volume conversion: the molar ratio and its parts, the dominant
// source and the major contributors, the empty-volume warning, and whole
// passes into the group sums, with background and with PSD credit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/no2/pvmrm.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/acalc.hpp"
#include "plumex/sources/ocalc.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using plumex::PvmrmSources;
using plumex::SourceKind;
using plumex_test::Corners;
using plumex_test::SourceTest;

// A 30 m by 20 m rectangle along the wind (from the west), x 0..30,
// y -10..10; and one 2000 m across the wind.
const Corners RECTANGLE{{0, -10}, {0, 10}, {30, 10}, {30, -10}};
const Corners WIDE{{0, -1000}, {0, 1000}, {30, 1000}, {30, -1000}};
// The effective wind speed of a plume released at 2 m or less in the
// fixture's stable hour, with the receptor at the ground: the average of
// the hour's profile from the ground to 5 m (pvmrm_ref.py).
constexpr double AREA_UEFF = 1.9887100894986898;

TEST(PvmrmRatio, MolesAndTheRatioOfTheDominantOrTheCombinedPlume)
{
    struct Case {
        double plumevol;
        bool o3miss;
        double qsum;
        double percent;
        bool dominant;
    } cases[] = {
        {3e8, false, 120.0, 0.4882352941176471, false},  // the combined plume's ratio is smaller
        {5e8, false, 120.0, 0.611111111111111, true},    // the dominant plume's
        {3e8, true, 120.0, 0.9, true},                   // ozone missing: NO2EQUIL
        {3e8, false, 0.0, 0.9, true},                    // nothing inside: NO2EQUIL too
    };
    for (const Case& c : cases) {
        const plumex::MolarRatio r = plumex::molar_ratio({.domvol = 2e8,
                                                          .plumevol = c.plumevol,
                                                          .o3conc = 60.0,
                                                          .o3miss = c.o3miss,
                                                          .domratio = 0.1,
                                                          .qd = 50.0,
                                                          .distdom = 2000.0,
                                                          .ueffdom = 4.0,
                                                          .qsum = c.qsum,
                                                          .sum_no2rat = c.qsum > 0.0 ? 18.0 : 0.0,
                                                          .no2equil = 0.9});
        EXPECT_NEAR(r.percent, c.percent, 1e-12) << c.plumevol << c.o3miss << c.qsum;
        EXPECT_EQ(r.dominant, c.dominant) << c.plumevol << c.o3miss << c.qsum;
        EXPECT_NEAR(r.domnoxmoles, 489.1304347826087, 1e-9);
        if (!c.o3miss) {
            EXPECT_DOUBLE_EQ(r.domo3moles, 250.0);
        }
    }
    const plumex::MolarRatio r = plumex::molar_ratio({.domvol = 2e8, .plumevol = 3e8, .o3conc = 60.0,
                                                      .domratio = 0.1, .qd = 50.0, .distdom = 2000.0,
                                                      .ueffdom = 4.0, .qsum = 120.0, .sum_no2rat = 18.0,
                                                      .no2equil = 0.9});
    EXPECT_DOUBLE_EQ(r.o3moles, 375.0);
    EXPECT_NEAR(r.noxmoles, 1108.695652173913, 1e-9);
    // Ozone to spare: each conversion at most 1, the ratio at most NO2EQUIL.
    const plumex::MolarRatio full = plumex::molar_ratio({.domvol = 2e12, .plumevol = 3e12, .o3conc = 60.0,
                                                         .domratio = 0.1, .qd = 50.0, .distdom = 2000.0,
                                                         .ueffdom = 4.0, .qsum = 120.0, .sum_no2rat = 18.0,
                                                         .no2equil = 0.9});
    EXPECT_EQ(full.domconv, 1.0);
    EXPECT_EQ(full.sumconv, 1.0);
    EXPECT_EQ(full.percent, 0.9);
}

TEST(PvmrmRatio, StandardConditions)
{
    // T = 295 - 0.00977 50 = 294.5115 K.
    EXPECT_NEAR(plumex::standard_factor(50.0, 295.0), 0.9221043922925422, 1e-13);
    EXPECT_NEAR(plumex::standard_factor(0.0, 273.15), 1.0, 1e-15);
}

class PvmrmTest : public SourceTest {
protected:
    // nsrc point sources 100 g/s at x = 0, 100, 200 .. released at 30 m,
    // nrec receptors on the plume axis from 600 m on by 400 m; every
    // source in every group, ozone 60 ug/m3, in-stack ratio 0.1.
    void set_up(int nrec, int nsrc, bool stable, int ngrp = 1, bool background = false, bool psd = false,
                int narc = 0)
    {
        s->opt.PSDCREDIT = psd;
        s->sz.NPSD = psd ? 2 : 0;
        size_run({.rec = nrec, .grp = ngrp, .src = nsrc, .narc = narc, .background = background}, false, true);
        hour(stable);
        for (int i = 1; i <= nsrc; ++i) {
            point(i, SourceKind::point, 100.0 * (i - 1), 0.0, 30.0);
            s->opt.ANO2_RATIO(i) = 0.1;
            for (int g = 1; g <= ngrp; ++g) s->grp.IGROUP(i, g) = 1;
        }
        for (int r = 1; r <= nrec; ++r) receptor(r, 600.0 + 400.0 * (r - 1), 0.0);
        for (int g = 1; g <= ngrp; ++g) s->grp.GRPID(g) = g == 1 ? "ALL" : "G2";
        s->hr.O3CONC = 60.0;
        s->hr.O3MISS = false;
        s->opt.NO2EQUIL = 0.9;
    }
    // Every source's hour into the store.
    void sources()
    {
        for (int i = 1; i <= s->src.NUMSRC; ++i) {
            w.ISRC = i;
            plumex::pcalc(*s, w);
        }
        ASSERT_TRUE(messages().empty());
    }
    double& chi(int r, int i) { return s->calc.CHI(r, i, 1); }

    // The debug file, opened for the conversion.
    void debug_on()
    {
        s->ctl.PVMRMDBG = true;
        open(s->fil.PVMDBG, dir / "pvmrm.out", platform::FileStatus::replace);
    }
    std::vector<std::string> debug_lines()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.PVMDBG)));
        return plumex_test::read_lines(dir / "pvmrm.out");
    }
    // A source record of the debug file, its fields split at blanks.
    struct SourceRecord {
        std::string tag, dom, date, grp, src;
        int irec = 0, isrc = 0, numcont = 0;
        double v[13] = {};  // DISTDOM .. AVEVAL
    };
    static SourceRecord source_record(const std::string& line)
    {
        SourceRecord r;
        std::istringstream in(line);
        in >> r.tag >> r.dom >> r.date >> r.irec >> r.grp >> r.isrc >> r.src >> r.numcont;
        for (double& x : r.v) in >> x;
        EXPECT_TRUE(in) << line;
        return r;
    }
};

TEST_F(PvmrmTest, DominantSourceTiesGoToTheLowerIndexInEveryPass)
{
    set_up(2, 3, true, 1, false, true);
    s->grp.PSDSRCTYP(1) = "RB";
    s->grp.PSDSRCTYP(2) = "NB";
    s->grp.PSDSRCTYP(3) = "IC";
    chi(1, 1) = 5.0, chi(1, 2) = 5.0, chi(1, 3) = 2.0;
    chi(2, 3) = 0.0;  // receptor 2: nothing at all
    plumex::Array<double> m;
    plumex::Array<int> k;
    ASSERT_TRUE(m.allocate({2, 1}));
    ASSERT_TRUE(k.allocate({2, 1}));
    struct Case {
        PvmrmSources pass;
        double max1;
        int src1;
    } cases[] = {
        {PvmrmSources::naaqsrc, 5.0, 2},  // IC and NB
        {PvmrmSources::allbase, 5.0, 1},  // NB and RB, tied
        {PvmrmSources::allsrcs, 0.0, 0},  // no source under PSDCREDIT
    };
    for (const Case& c : cases) {
        plumex::qormax(*s, c.pass, m, k);
        EXPECT_EQ(m(1, 1), c.max1);
        EXPECT_EQ(k(1, 1), c.src1);
        EXPECT_EQ(m(2, 1), 0.0);
        EXPECT_EQ(k(2, 1), 0);
    }
    s->opt.PSDCREDIT = false;  // every source, whatever the pass
    plumex::qormax(*s, PvmrmSources::allbase, m, k);
    EXPECT_EQ(k(1, 1), 1);
}

TEST_F(PvmrmTest, MajorContributors)
{
    set_up(1, 3, true);
    sources();
    plumex::PvmrmReceptor p;
    const auto count = [&](double c2, double c3, double maxdist) {
        chi(1, 1) = 10.0;
        chi(1, 2) = c2;
        chi(1, 3) = c3;
        s->calc.MAXDIST = maxdist;
        p = plumex::PvmrmReceptor{};  // a receptor of its own, as in the conversion
        w.IREC = 1;
        w.WDSIN = s->src.AWDSIN(1);
        w.WDCOS = s->src.AWDCOS(1);
        for (int i = 1; i <= 3; ++i) {
            w.ISRC = i;
            plumex::major_cont(*s, w, p, 10.0, 1);
        }
        return p.NUMCONT;
    };
    EXPECT_EQ(count(5.0, 4.999, 1e20), 2);  // exactly half counts, just below does not
    EXPECT_DOUBLE_EQ(p.DWMAX, 600.0);
    EXPECT_DOUBLE_EQ(p.DWMIN, 500.0);
    EXPECT_EQ(count(5.0, 5.0, 450.0), 1);  // sources 1 and 2 (600, 500 m away) beyond MAXDIST
    EXPECT_DOUBLE_EQ(p.CWMIN, p.CWMAX);     // and out of the extremes
    EXPECT_DOUBLE_EQ(p.DWMIN, 400.0);
    EXPECT_DOUBLE_EQ(p.DWMAX, 400.0);
    // A receptor upwind of every contributor: both downwind extremes 1 m.
    receptor(1, -300.0, 0.0);
    count(10.0, 10.0, 1e20);
    EXPECT_EQ(p.DWMIN, 1.0);
    EXPECT_EQ(p.DWMAX, 1.0);
}

TEST_F(PvmrmTest, EmptyVolumeHints)
{
    set_up(1, 1, true);
    EXPECT_EQ(plumex::empty_volume_hint(*s, 42, 21030105), "042 21030105");
    EXPECT_EQ(plumex::empty_volume_hint(*s, 1234, 21030105), "123421030105");
    EXPECT_EQ(plumex::empty_volume_hint(*s, 12345, 21030105), "000 21030105");
}

// Missing ozone: every receptor takes NO2EQUIL; one source alone has no
// spreads, so its volume is the dominant plume's.
TEST_F(PvmrmTest, MissingOzoneGivesTheEquilibriumRatio)
{
    set_up(2, 2, false);
    sources();
    s->hr.O3MISS = true;
    const double c11 = chi(1, 1), c12 = chi(1, 2), c21 = chi(2, 1), c22 = chi(2, 2);
    ASSERT_GT(c11, 0.0);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    EXPECT_NEAR(sum(1), 0.9 * (c11 + c12), 1e-12 * sum(1));
    EXPECT_NEAR(sum(2), 0.9 * (c21 + c22), 1e-12 * sum(2));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w.HRVAL[0], 0.0);  // cleared after the receptor
}

// A source with an evaluation file: after the conversion its records
// carry its own converted value, normalized by its own rate, at its own
// distance.
TEST_F(PvmrmTest, EvaluationFileHasTheSourcesConvertedValue)
{
    set_up(2, 2, false, 1, false, false, 1);
    s->rec.NDXARC(1) = s->rec.NDXARC(2) = 1;
    s->rec.ARCID(1) = "ARC1";
    s->src.EVAL(2) = true;
    s->out.IELUNT(2) = 61;
    open(61, dir / "eval.out", platform::FileStatus::replace);
    sources();
    s->hr.O3MISS = true;
    const double c12 = chi(1, 2), c22 = chi(2, 2);
    ASSERT_GT(c12, c22);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    plumex::evalfl_held(*s);
    EXPECT_TRUE(platform::ok(s->io.units.flush(61)));
    const std::vector<std::string> lines = plumex_test::read_lines(dir / "eval.out");
    ASSERT_EQ(lines.size(), 5U);
    const double q = 100.0 * s->opt.EMIFAC(1);
    EXPECT_NEAR(std::stod(lines[0].substr(31, 13)), 0.9 * c12 / q, 5e-6 * 0.9 * c12 / q);
    EXPECT_EQ(std::stod(lines[0].substr(44, 13)), q);
    EXPECT_EQ(std::stod(lines[1].substr(9, 13)), 500.0);  // receptor 1, 500 m from the source
}

// With ozone, the debug records show the ratio applied and the values it
// comes from; the background follows the sources of its group.
TEST_F(PvmrmTest, DebugRecordsShowTheRatio)
{
    set_up(1, 1, true, 1, true);
    sources();
    s->grp.GRP_BACK(1) = true;
    s->hr.BGCONC = 7.0;
    debug_on();
    const double c = chi(1, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    const auto lines = debug_lines();
    ASSERT_EQ(lines.size(), 2u);
    const SourceRecord r = source_record(lines[0]);
    const double* v = r.v;
    EXPECT_EQ(r.tag, "DOM:");  // one plume: its own ratio
    EXPECT_EQ(r.dom, "S1");
    EXPECT_EQ(r.date, "21070112");
    EXPECT_EQ(r.numcont, 1);
    EXPECT_EQ(v[5], 0.0);  // BHORIZ, BVERT, BVERT3
    EXPECT_EQ(v[6], 0.0);
    EXPECT_EQ(v[7], 0.0);
    const double percent = v[10];
    EXPECT_NEAR(percent, std::min(v[3] / v[4], 1.0) + 0.1, 1e-4);
    EXPECT_GT(percent, 0.1);
    EXPECT_LE(percent, 0.9);
    EXPECT_NEAR(v[11], percent * c, 1e-4 * v[11]);
    EXPECT_NEAR(sum(1), percent * c + 7.0, 1e-4 * sum(1));
    EXPECT_NE(lines[1].find("BACKGROUND"), std::string::npos);
    EXPECT_EQ(lines[1].substr(0, 6), " DOM: ");
}

// Receptors that no source reaches (one receptor out of reach, or an hour
// not calculated) get exactly the background of their groups, without a
// debug record.
TEST_F(PvmrmTest, NoValueGivesTheBackground)
{
    for (const bool hour_calculated : {true, false}) {
        SCOPED_TRACE(hour_calculated);
        fresh();
        set_up(2, 1, true, 2, true);
        if (hour_calculated) sources();
        s->grp.GRP_BACK(1) = true;
        s->hr.BGCONC = 7.0;
        chi(2, 1) = 0.0;
        s->hr.O3MISS = true;
        debug_on();
        const double c = chi(1, 1);
        plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
        const auto lines = debug_lines();
        EXPECT_NEAR(sum(1), 0.9 * c + 7.0, 1e-12);
        EXPECT_EQ(sum(2), 7.0);
        EXPECT_NEAR(sum(1, 1, 2), 0.9 * c, 1e-12);  // group 2 takes no background
        EXPECT_EQ(sum(2, 1, 2), 0.0);
        // Records (the source's in each group, group 1's background) only
        // where a source reaches.
        EXPECT_EQ(lines.size(), hour_calculated ? 3u : 0u);
    }
}

// A receptor whose volume holds no emission is warned about and keeps its
// NOx, converted at the equilibrium ratio.
TEST_F(PvmrmTest, EmptyVolumeWarnsAndKeepsTheValue)
{
    set_up(1, 1, true);
    sources();
    s->src.AQS(1) = 0.0;  // the source emits nothing this time round
    s->met.KURDAT = 21030105;
    const double c = chi(1, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    EXPECT_EQ(message_keys(), (std::vector<std::string>{"W411|PVMRM_CALC|001 21030105"}));
    EXPECT_NEAR(sum(1), 0.9 * c, 1e-12);
}

// PSD credit: NAAQSRC takes the IC and NB sources into group 1, ALLBASE the
// NB and RB sources into group 2 as ABVAL - BCVAL, also where the baseline
// sources give nothing; no background, no debug records.
TEST_F(PvmrmTest, PsdCreditPasses)
{
    set_up(2, 3, true, 2, true, true);
    sources();
    s->grp.PSDSRCTYP(1) = "IC";
    s->grp.PSDSRCTYP(2) = "NB";
    s->grp.PSDSRCTYP(3) = "RB";
    s->grp.GRP_BACK(1) = s->grp.GRP_BACK(2) = true;
    s->hr.BGCONC = 7.0;
    s->hr.O3MISS = true;
    chi(2, 2) = chi(2, 3) = 0.0;
    debug_on();
    const double ic1 = chi(1, 1), nb1 = chi(1, 2), rb1 = chi(1, 3), ic2 = chi(2, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::naaqsrc);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allbase);
    EXPECT_TRUE(debug_lines().empty());  // no debug records
    EXPECT_NEAR(s->calc.ABVAL(1, 1), 0.9 * (ic1 + nb1), 1e-12);
    EXPECT_NEAR(s->calc.BCVAL(1, 1), 0.9 * (nb1 + rb1), 1e-12);
    EXPECT_NEAR(sum(1, 1, 1), 0.9 * (ic1 + nb1), 1e-12);
    EXPECT_NEAR(sum(1, 1, 2), 0.9 * (ic1 - rb1), 1e-12);
    EXPECT_NEAR(sum(2, 1, 1), 0.9 * ic2, 1e-12);
    EXPECT_NEAR(sum(2, 1, 2), 0.9 * ic2, 1e-12);  // the increment, BCVAL being 0
}

// The area-type sources and open pits: what each emits into the volume (an
// open pit: the rate over its effective pit, so the pit's own emission at
// the hour's factor), their contributors' extremes from the source's
// centre and no penetrated plume.
TEST_F(PvmrmTest, AreaTypeAndOpenPitSourcesInsideTheVolume)
{
    s->sz.NVMAX = 8;
    size_run({.rec = 1, .src = 2, .nqf = 24}, false, true);
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 30.0);
    receptor(1, 215.0, 40.0);
    struct Case {
        SourceKind kind;
        double q;   // g/s
        double cw;  // crosswind offset of the receptor from the centre
    } cases[] = {
        {SourceKind::area, 1.0e-3 * 30.0 * 20.0, 40.0},
        {SourceKind::areapoly, 1.0e-3 * 30.0 * 20.0, 40.0},
        {SourceKind::line, 1.0e-3 * 30.0 * 20.0, 40.0},
        {SourceKind::areacirc, 1.0e-3 * 3.141592653589793 * 100.0, 40.0},
        // Depth 10 m, release 2 m, wind across the pit: relative depth
        // 8/20, so 0.08 of the pit emits at QS/0.08, a strip 30 m by 1.6 m
        // along the upwind side (its centre at y = -9.2); the hour's factor
        // 0.5.
        {SourceKind::openpit, 1.0e-3 * 30.0 * 20.0 * 0.5, 49.2},
    };
    for (const Case& c : cases) {
        area(2, c.kind, RECTANGLE, 30.0, 20.0);
        s->src.RADIUS(2) = 10.0;
        s->src.APDEFF(2) = 10.0;
        s->src.AALPHA(2) = 0.0;
        s->src.QSCHEME(2) = c.kind == SourceKind::openpit ? plumex::Scheme::hrofdy : plumex::Scheme::none;
        s->src.QFACT(12, 2) = 0.5;
        s->opt.ANO2_RATIO(2) = 0.2;
        s->calc.PPFACT(1, 2) = 0.5;  // no penetrated plume for these kinds
        s->calc.HECNTR(1, 2) = 2.0;
        s->calc.FOPTS(1, 1) = 0.25;
        w.IREC = 1;
        w.WDSIN = -1.0;  // from the west
        w.WDCOS = 0.0;
        w.AFV = 90.0;
        plumex::PvmrmReceptor p;
        s->calc.CHI(1, 1, 1) = 10.0;
        s->calc.CHI(1, 2, 1) = 6.0;
        w.ISRC = 2;
        plumex::major_cont(*s, w, p, 10.0, 1);
        ASSERT_EQ(p.NUMCONT, 1);
        // The centre of the area or effective pit: 200 m downwind.
        EXPECT_NEAR(p.DWMIN, 200.0, 1e-9);
        EXPECT_NEAR(p.CWMAX, p.CWMIN, 1e-9);
        EXPECT_NEAR(p.CWMIN, c.cw, 1e-9);
        EXPECT_EQ(p.CWMIN3, 1e20);
        EXPECT_EQ(p.HMNT3, 1e10);
        EXPECT_EQ(p.HMNT, 2.0);
        EXPECT_EQ(p.QSUM, 0.0);  // a fresh receptor's sums
        // Every extreme wide open (a receptor of its own, with nothing
        // summed yet): the direct plume counts through both weights, whole.
        plumex::PvmrmReceptor open;
        open.CWMIN = open.DWMIN = open.CWMIN3 = open.DWMIN3 = -1e20;
        open.CWMAX = open.DWMAX = open.CWMAX3 = open.DWMAX3 = 1e20;
        open.HMNT = open.HMNH = open.HMNT3 = open.HMNH3 = -1e10;
        open.HMXT = open.HMXH = open.HMXT3 = open.HMXH3 = 1e10;
        plumex::moles_nox(*s, w, open, 1);
        EXPECT_NEAR(open.QSUM, c.q, 1e-12) << static_cast<int>(c.kind);
        EXPECT_NEAR(open.SUM_NO2RAT, 0.2 * c.q, 1e-12);
        EXPECT_EQ(open.QSUM3, 0.0);
    }
}

// An area-type dominant source: its initial width is the source's width
// across the wind, at most 4.3 sigma-y of its own plume at DISTDOM (its
// plume-layer values there, whatever state a later source left in the
// Work); alone, its volume is the dominant plume's, at standard
// conditions.
class PvmrmAreaTest : public PvmrmTest {
protected:
    void dominant_area(bool wide)
    {
        s->sz.NVMAX = 8;
        size_run({.rec = 1, .src = 1}, false, true);
        hour(true);
        s->opt.EMIFAC(1) = 1.0e6;
        s->met.KST = 4;
        s->rec.AZELEV(1) = s->rec.AZHILL(1) = 0.0;
        area(1, SourceKind::area, wide ? WIDE : RECTANGLE, 30.0, wide ? 2000.0 : 20.0);
        receptor(1, 415.0, 0.0);
        s->opt.ANO2_RATIO(1) = 0.1;
        s->grp.GRPID(1) = "ALL";
        s->hr.O3CONC = 60.0;
        s->opt.NO2EQUIL = 0.9;
        w.ISRC = 1;
        plumex::acalc(*s, w);
        ASSERT_GT(chi(1, 1), 0.0);
        // What a later source's plume left in the Work (it would give the
        // wide area 4.3 sigma-y = 300.8 m).
        w.UEFF = 7.0;
        w.SVEFF = 1.3;
        w.HE = 40.0;
        debug_on();
        plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
        const auto lines = debug_lines();
        ASSERT_EQ(lines.size(), 1u);
        const SourceRecord r = source_record(lines[0]);
        const double* v = r.v;
        EXPECT_EQ(r.numcont, 1);
        EXPECT_DOUBLE_EQ(v[0], 400.0);  // DISTDOM from the centre
        EXPECT_EQ(v[5], 0.0);           // BHORIZ

        // The expected width (pvmrm_ref.py): the area's own plume 400 m
        // downwind has the layer averages from the ground to 5 m, UEFF
        // 1.98871 m/s and SVEFF 0.40055 m/s, so sigma-y 47.50 m, and 4.3
        // sigma-y (204.26 m) lies between the two areas' widths.
        const double sy = 47.50268890637157;
        const double width = wide ? 4.3 * sy : 20.0;
        const double vol = plumex::plume_vol(*s, w, 400.0, 1, 1, 0.0, 0.0, width, 0.0);
        const double zp = 2.0;                // released at 2 m, no plume rise, at sea level
        const double pt = 290.0 + 0.02 * zp;  // the hour's profile
        const double t = pt - 0.00977 * zp;
        const double factor = 273.15 / t * std::exp(-0.28404523056 * zp / (8.3145 * t));
        EXPECT_NEAR(v[8], vol * factor, 5e-5 * vol * factor) << wide;  // 5 digits
        // Its NOx: the rate over the area, carried at its plume's UEFF.
        const double qd = 1.0e-3 * 30.0 * (wide ? 2000.0 : 20.0);
        const double noxmoles = 0.9 * qd * 400.0 / (46.0 * AREA_UEFF);
        EXPECT_EQ(r.tag, "DOM:");  // alone: both plumes alike
        EXPECT_NEAR(v[4], noxmoles, 5e-5 * noxmoles) << wide;
    }
};

TEST_F(PvmrmAreaTest, DominantWidthIsTheSourcesWidth) { dominant_area(false); }
TEST_F(PvmrmAreaTest, DominantWidthAtMostFourPointThreeSigmaY) { dominant_area(true); }

// An open pit as the dominant source, from its driver: its distance from
// the centre of its effective pit, its NOx the pit's own emission.
TEST_F(PvmrmTest, OpenPitDominantSource)
{
    s->sz.NVMAX = 8;
    size_run({.rec = 1, .src = 1}, false, true);
    hour(true);
    s->opt.EMIFAC(1) = 1.0e6;
    s->met.KST = 4;
    s->rec.AZELEV(1) = s->rec.AZHILL(1) = 0.0;
    // 60 m along the wind, 120 m across, 9 m deep, emitting 2 m above the
    // bottom: relative depth 7/60.
    area(1, SourceKind::openpit, {{0, 0}, {0, 120}, {60, 120}, {60, 0}}, 60.0, 120.0);
    s->src.APDEFF(1) = 9.0;
    s->src.AALPHA(1) = 0.0;
    const double pitfra = std::sqrt(1.0 - 1.7 * std::cbrt(7.0 / 60.0));
    receptor(1, 400.0, 60.0);
    s->opt.ANO2_RATIO(1) = 0.1;
    s->grp.GRPID(1) = "ALL";
    s->hr.O3CONC = 60.0;
    s->opt.NO2EQUIL = 0.9;
    w.ISRC = 1;
    plumex::ocalc(*s, w);
    ASSERT_GT(chi(1, 1), 0.0);
    ASSERT_TRUE(messages().empty());
    debug_on();
    const double c = chi(1, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    const auto lines = debug_lines();
    ASSERT_EQ(lines.size(), 1u);
    const SourceRecord r = source_record(lines[0]);
    const double* v = r.v;
    EXPECT_EQ(r.tag, "DOM:");
    EXPECT_EQ(r.numcont, 1);
    // The effective pit: the upwind 60 pitfra metres of the pit.
    const double distdom = 400.0 - 30.0 * pitfra;
    EXPECT_NEAR(v[0], distdom, 5e-5 * distdom);
    // Released at the ground (an open pit's release height is 0), its
    // plume takes the effective speed of the area's plume above.
    const double noxmoles = 0.9 * 1.0e-3 * 60.0 * 120.0 * distdom / (46.0 * AREA_UEFF);
    EXPECT_NEAR(v[4], noxmoles, 5e-5 * noxmoles);
    EXPECT_NEAR(sum(1), v[10] * c, 5e-5 * sum(1));
}

// A failure to get the work arrays ends the hour unconverted.
TEST_F(PvmrmTest, WorkArraysThatCannotBeHad)
{
    set_up(2, 1, true);
    sources();
    s->sz.ALLOC_LIMIT = 1;  // two receptors' maxima do not fit
    const long long bytes = s->sz.ALLOC_BYTES;
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    EXPECT_EQ(message_keys(), (std::vector<std::string>{"E409|PVMRM_CALC|MAXCHI"}));
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    const auto lines = report();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "  Error Occurred During Allocation Arrays for PVMRM_CALC!");
    EXPECT_EQ(sum(1), 0.0);
    EXPECT_EQ(s->sz.ALLOC_BYTES, bytes);
}

}  // namespace

// Each receptor's volume sums are its own: with two stacks both inside the
// volume at each of two receptors, the second receptor's NOx moles are
// those of the two stacks' emission alone (not added onto the first
// receptor's), and its record and value are those it has on its own.
TEST_F(PvmrmTest, EachReceptorSumsOnlyTheSourcesInItsOwnVolume)
{
    struct Seen {
        std::vector<SourceRecord> records;
        std::vector<double> sums;
    };
    // The hour's wind is 4 m/s at every height, so that each plume's
    // effective speed is 4 m/s whatever layer it averages over.
    constexpr double U = 4.0;
    // NOx moles of both stacks' emission (less the in-stack NO2) over the
    // travel time to the receptor, by the receptor's distance from the
    // dominant stack (pvmrm_ref.py).
    const std::map<double, double> moles = {{500.0, 489.1304347826087},
                                            {600.0, 586.9565217391304},
                                            {900.0, 880.4347826086956},
                                            {1000.0, 978.2608695652174}};
    const auto pass = [&](int nrec, int first) {
        fresh();
        set_up(nrec, 2, true);
        for (double& u : s->met.GRIDWS) u = U;
        for (int r = 1; r <= nrec; ++r) receptor(r, 600.0 + 400.0 * (first + r - 2), 0.0);
        sources();
        s->hr.O3CONC = 20.0;  // little ozone: the ratio follows the moles
        debug_on();
        plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
        Seen seen;
        for (const std::string& l : debug_lines()) seen.records.push_back(source_record(l));
        for (int r = 1; r <= nrec; ++r) seen.sums.push_back(sum(r));
        // Both stacks are major contributors and so inside the volume.
        for (const SourceRecord& rec : seen.records) {
            EXPECT_EQ(rec.numcont, 2) << rec.irec;
            if (rec.tag != "SUM:") continue;
            // The stacks stand at x = 0 (S1) and 100 m (S2), the
            // receptors on the axis downwind.
            const double distdom = s->rec.AXR(rec.irec) - (rec.dom == "S1" ? 0.0 : 100.0);
            EXPECT_NEAR(rec.v[0], distdom, 1e-9) << rec.irec;
            EXPECT_EQ(moles.count(distdom), 1u) << distdom;
            const double nox = moles.count(distdom) ? moles.at(distdom) : 0.0;
            EXPECT_NEAR(rec.v[4], nox, 5e-5 * nox) << rec.irec;
        }
        return seen;
    };
    const Seen both = pass(2, 1);
    const Seen alone = pass(1, 2);
    ASSERT_EQ(both.records.size(), 4u);  // a record per source and receptor
    ASSERT_EQ(alone.records.size(), 2u);
    EXPECT_EQ(both.records[2].tag, "SUM:");  // the combined plume's moles are shown
    for (std::size_t i = 0; i < 2; ++i) {
        const SourceRecord& a = alone.records[i];
        const SourceRecord& b = both.records[2 + i];
        EXPECT_EQ(b.tag, a.tag);
        for (int k = 0; k < 13; ++k) EXPECT_EQ(b.v[k], a.v[k]) << i << ' ' << k;
    }
    EXPECT_EQ(both.sums[1], alone.sums[0]);
}

namespace {

// With the memo tables on or off, and with a receptor's plume steps taken
// once or rebuilt for each volume, the conversion gives the same values
// and records to the bit (the last source computed a smaller stack).
TEST_F(PvmrmTest, SameValuesWithOrWithoutMemoTablesAndSharedSteps)
{
    struct Seen {
        std::vector<double> sums;
        std::vector<SourceRecord> records;
    };
    const auto pass = [&](bool memo, bool once) {
        fresh();
        set_up(3, 2, true);
        point(2, SourceKind::point, 100.0, 0.0, 12.0, 30.0, 350.0, 6.0, 1.0);
        for (int r = 1; r <= 3; ++r) receptor(r, 900.0 + 700.0 * (r - 1), 40.0 * r);
        s->calc.MEMO = memo;
        s->calc.PVMRM_STEPS_ONCE = once;
        sources();
        s->hr.O3CONC = 20.0;
        debug_on();
        s->ctl.DEBUG = false;  // the PVMRM records only
        plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
        Seen seen;
        for (int r = 1; r <= 3; ++r) seen.sums.push_back(sum(r));
        for (const std::string& l : debug_lines()) seen.records.push_back(source_record(l));
        return seen;
    };
    const Seen plain = pass(false, false);
    ASSERT_EQ(plain.records.size(), 6u);
    EXPECT_GT(plain.sums[2], 0.0);
    for (const auto& [memo, once] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true}}) {
        const Seen other = pass(memo, once);
        EXPECT_EQ(other.sums, plain.sums) << memo << once;
        ASSERT_EQ(other.records.size(), plain.records.size());
        for (std::size_t i = 0; i < plain.records.size(); ++i) {
            for (int k = 0; k < 13; ++k) EXPECT_EQ(other.records[i].v[k], plain.records[i].v[k]) << memo << once << i << k;
        }
    }
}

}  // namespace
