// The plume-volume conversion: the molar ratio and its parts, the dominant
// source and the major contributors, the empty-volume warning, and whole
// passes into the group sums, with background and with PSD credit.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/no2/pvmrm.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using plumex::PvmrmSources;
using plumex::SourceKind;
using plumex_test::SourceTest;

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
        p.reset();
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
    s->io.units.flush(61);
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
    s->ctl.PVMRMDBG = true;
    open(s->fil.PVMDBG, dir / "pvmrm.out", platform::FileStatus::replace);
    const double c = chi(1, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    s->io.units.flush(s->fil.PVMDBG);
    const auto lines = plumex_test::read_lines(dir / "pvmrm.out");
    ASSERT_EQ(lines.size(), 2u);
    std::istringstream in(lines[0]);
    std::string tag, dom, date, grp, src;
    int irec = 0, isrc = 0, numcont = 0;
    double v[13];
    in >> tag >> dom >> date >> irec >> grp >> isrc >> src >> numcont;
    for (double& x : v) in >> x;
    ASSERT_TRUE(in) << lines[0];
    EXPECT_EQ(tag, "DOM:");  // one plume: its own ratio
    EXPECT_EQ(dom, "S1");
    EXPECT_EQ(date, "21070112");
    EXPECT_EQ(numcont, 1);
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

// Receptors that no source reaches (an hour not calculated, or one receptor
// out of reach) get exactly the background of their groups.
TEST_F(PvmrmTest, NoValueGivesTheBackground)
{
    set_up(2, 1, true, 2, true);
    sources();
    s->grp.GRP_BACK(1) = true;
    s->hr.BGCONC = 7.0;
    chi(2, 1) = 0.0;
    s->hr.O3MISS = true;
    const double c = chi(1, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allsrcs);
    EXPECT_NEAR(sum(1), 0.9 * c + 7.0, 1e-12);
    EXPECT_EQ(sum(2), 7.0);
    EXPECT_NEAR(sum(1, 1, 2), 0.9 * c, 1e-12);  // group 2 takes no background
    EXPECT_EQ(sum(2, 1, 2), 0.0);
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
// sources give nothing; no background.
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
    const double ic1 = chi(1, 1), nb1 = chi(1, 2), rb1 = chi(1, 3), ic2 = chi(2, 1);
    plumex::pvmrm_calc(*s, w, PvmrmSources::naaqsrc);
    plumex::pvmrm_calc(*s, w, PvmrmSources::allbase);
    EXPECT_NEAR(s->calc.ABVAL(1, 1), 0.9 * (ic1 + nb1), 1e-12);
    EXPECT_NEAR(s->calc.BCVAL(1, 1), 0.9 * (nb1 + rb1), 1e-12);
    EXPECT_NEAR(sum(1, 1, 1), 0.9 * (ic1 + nb1), 1e-12);
    EXPECT_NEAR(sum(1, 1, 2), 0.9 * (ic1 - rb1), 1e-12);
    EXPECT_NEAR(sum(2, 1, 1), 0.9 * ic2, 1e-12);
    EXPECT_NEAR(sum(2, 1, 2), 0.9 * ic2, 1e-12);  // the increment, BCVAL being 0
}

}  // namespace
