// Module initial values and the starting values of varini.
#include "plumex/framework/varini.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plumex::State;

// Each call builds a new State that holds only its members' initial values, so no test sees what
// another has changed.
std::unique_ptr<State> fresh() { return std::make_unique<State>(); }

// varini is deliberately not called here: these values have to be in place as soon as a State is
// constructed.
TEST(ModuleInitialValues, UnitsVersionAndTables)
{
    auto s = fresh();
    const plumex::Files& f = s->fil;
    EXPECT_EQ(f.RDISPUNT, 3);
    EXPECT_EQ(f.INUNIT, 7);
    EXPECT_EQ(f.IOUNIT, 8);
    EXPECT_EQ(f.PVMDBG, 9);
    EXPECT_EQ(s->msg.IERUNT, 10);
    EXPECT_EQ(f.IERWRT, 11);
    EXPECT_EQ(f.IDPUNT, 12);
    EXPECT_EQ(f.IDPUN2, 14);
    EXPECT_EQ(f.IRSUNT, 15);
    EXPECT_EQ(f.IHREMI, 16);
    EXPECT_EQ(f.IEVUNT, 17);
    EXPECT_EQ(f.ITEVUT, 18);
    EXPECT_EQ(f.MFUNIT, 19);
    EXPECT_EQ(f.INCUNT, 20);
    EXPECT_EQ(f.MPUNIT, 21);
    EXPECT_EQ(f.DBGUNT, 24);
    EXPECT_EQ(f.PRMDBUNT, 27);
    EXPECT_EQ(f.ISUMUNT, 28);
    EXPECT_EQ(f.GDEPDBG, 29);
    EXPECT_EQ(f.PDEPDBG, 30);
    EXPECT_EQ(s->hdr.VERSN.str(), " 18081");
    EXPECT_EQ(s->hdr.C_METVER.str(), "      ");
    EXPECT_EQ(s->cst.EXPLIM, -50.0);

    // Levels count from 1, hence the level - 1 below. The pairs sit where the spacing changes:
    // from level 22 at 250 to level 57 at 2000 there are 35 steps averaging 50, and from level 58
    // on the steps average 100.
    const auto& g = s->met.GRIDHT;
    const std::pair<int, double> heights[] = {{1, 0.0},    {2, 0.5},    {8, 20.0},   {9, 30.0},
                                              {16, 100.0}, {17, 120.0}, {21, 200.0}, {22, 250.0},
                                              {57, 2000.0}, {58, 2100.0}, {87, 5000.0}};
    for (auto [level, h] : heights) EXPECT_EQ(g[static_cast<std::size_t>(level - 1)], h) << level;
    // The strict increase covers the levels not listed above, where a swapped or repeated height
    // would otherwise pass.
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_LT(g[i - 1], g[i]);

    EXPECT_EQ(s->met.UCAT[4], 10.8);
    EXPECT_EQ(s->calc.VIRTPNT_RUR[5], 25.5);
    EXPECT_EQ(s->calc.VIRTPNT_URB[3], 10.5);
    // The first index is the hour and the second the sector, both from 0, so this is hour 24 of
    // sector 6.
    EXPECT_EQ(s->hr.O3_MAX24HR[23][5], 78.4);
    EXPECT_EQ(s->met.IPROC[365], 1);
    EXPECT_EQ(s->met.IPROCL[0], 1);
}

TEST(Varini, SwitchesDatesAndConstants)
{
    auto s = fresh();
    // These three switches start opposite to the values expected below, which shows that varini
    // assigns them itself and does not rely on the initial values.
    s->opt.RUN = true;
    s->ctl.ERRLST = true;
    s->rs.ECHO = false;
    plumex::varini(*s);
    EXPECT_FALSE(s->opt.RUN);
    EXPECT_FALSE(s->ctl.ERRLST);
    EXPECT_TRUE(s->rs.ECHO);
    EXPECT_TRUE(s->opt.ELEV);
    EXPECT_TRUE(s->rs.IFINIS);
    EXPECT_FALSE(s->rs.ISTART);
    EXPECT_EQ(s->opt.POLLUT.str(), "undefine");
    // Read as year, month, day and hour like FULLDATE, this is hour 24 of 31 December 2147. The
    // same hour a year later would no longer fit a 32-bit int.
    EXPECT_EQ(s->met.IEDATE, 2147123124);
    EXPECT_EQ(s->met.IEJDAY, 366);
    EXPECT_EQ(s->met.IEYR, 9999);
    EXPECT_EQ(s->ctl.INCRST, 1);
    EXPECT_EQ(s->hr.O3CONC, -999.0);
    EXPECT_EQ(s->o3.O3BACK[5], -999.0);
    EXPECT_EQ(s->opt.NO2EQUIL, 0.9);
    EXPECT_EQ(s->opt.NO2STACK, 0.1);
    EXPECT_EQ(s->met.WOLD, 180.0);
    EXPECT_EQ(s->dep.FSEAS2, 0.5);
    EXPECT_EQ(s->dep.FSEAS5, 0.25);
    EXPECT_EQ(s->rec.ITAB, -9);
    EXPECT_TRUE(s->setup.NEWID);
    EXPECT_EQ(s->src.SOELEV.str(), "METERS");
    // str() keeps the blank padding, so this also fixes the width of the format at 4 + 196 = 200
    // characters.
    EXPECT_EQ(s->met.METFRM.str(), std::string("FREE") + std::string(196, ' '));
    // The derived constants are compared to within a few units in the last place, because their
    // last bit may depend on how they are computed.
    EXPECT_DOUBLE_EQ(s->cst.TWOPI, 6.283185307179586);
    EXPECT_DOUBLE_EQ(s->cst.THIRD, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s->cst.DTORAD * s->cst.RTODEG, 1.0);
}

TEST(Varini, FileFormatStaysExpOnlyWhenThePreScanFoundIt)
{
    // Only the whole word EXP survives. "EX" shows that a partial match is not enough, and the
    // empty string that a format nobody set becomes FIX.
    for (auto [before, after] : {std::pair{"EXP", "EXP"}, std::pair{"", "FIX"},
                                 std::pair{"FIX", "FIX"}, std::pair{"EX", "FIX"}}) {
        auto s = fresh();
        s->out.FILE_FORMAT = before;
        plumex::varini(*s);
        EXPECT_EQ(s->out.FILE_FORMAT.str(), after) << before;
    }
}

TEST(Varini, SectorCountsKeepThePreScanValueOnlyWithSectors)
{
    auto s = fresh();
    // Counts without their sector switches are leftovers: varini puts both back to 1, the case of
    // a single table for all directions.
    s->o3.NUMO3SECTS = 4;
    s->bg.NUMBGSECTS = 3;
    plumex::varini(*s);
    EXPECT_EQ(s->o3.NUMO3SECTS, 1);
    EXPECT_EQ(s->bg.NUMBGSECTS, 1);

    s = fresh();
    // With the switches on, the same counts must survive, since varini runs after the pre-scan
    // that found them.
    s->o3.L_O3SECTOR = true;
    s->o3.NUMO3SECTS = 4;
    s->bg.L_BGSECTOR = true;
    s->bg.NUMBGSECTS = 3;
    plumex::varini(*s);
    EXPECT_EQ(s->o3.NUMO3SECTS, 4);
    EXPECT_EQ(s->bg.NUMBGSECTS, 3);
}

TEST(Varini, AllocatedArraysGetTheirStartingValues)
{
    auto s = fresh();
    s->opt.OLM = true;
    // Every array is filled with something other than its starting value, so the loops below prove
    // that varini overwrote it. The ASSERTs end the test if an allocation fails, as those loops
    // would then have nothing meaningful to check.
    ASSERT_TRUE(s->opt.ANO2_RATIO.allocate({3}, 0.5));
    ASSERT_TRUE(s->src.SRCID.allocate({3}, plumex::Text<12>{"OLD"}));
    ASSERT_TRUE(s->src.SOPCRD.allocate({3}, plumex::Text<1>{"Y"}));
    ASSERT_TRUE(s->o3.O3VARY.allocate({2, 1}, 5.0));
    ASSERT_TRUE(s->rec.XCOORD.allocate({4, 2}, 7.0));
    // AXVERT and the other optional arrays stay unallocated and are skipped.
    // (The depletion factors, 1 for every category, are the Work's: work_test.)
    plumex::varini(*s);
    for (double v : s->opt.ANO2_RATIO) EXPECT_EQ(v, -9.0);
    for (const auto& id : s->src.SRCID) EXPECT_TRUE(id.blank());
    for (const auto& c : s->src.SOPCRD) EXPECT_EQ(c.str(), "N");
    // The ozone table starts at -99, not at the -999 of O3CONC and O3BACK, so a test for one
    // marker does not catch the other.
    for (double v : s->o3.O3VARY) EXPECT_EQ(v, -99.0);
    for (double v : s->rec.XCOORD) EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(s->src.AXVERT.allocated());
}

TEST(Varini, EventOnlyRunClearsEventArraysAndLeavesNetworkTables)
{
    auto s = fresh();
    s->sz.EVONLY = true;
    ASSERT_TRUE(s->rec.AXR.allocate({2}, 3.0));
    ASSERT_TRUE(s->rec.XCOORD.allocate({2, 1}, 7.0));
    ASSERT_TRUE(s->ev.EVDATE.allocate({2}, 99));
    ASSERT_TRUE(s->ev.EVNAME.allocate({2}, plumex::Text<10>{"EV1"}));
    plumex::varini(*s);
    for (double v : s->rec.AXR) EXPECT_EQ(v, 0.0);
    for (int v : s->ev.EVDATE) EXPECT_EQ(v, 0);
    for (const auto& n : s->ev.EVNAME) EXPECT_TRUE(n.blank());
    // XCOORD keeps its 7 here, whereas the test above, without EVONLY, sees it set to 0.
    for (double v : s->rec.XCOORD) EXPECT_EQ(v, 7.0);
}

TEST(Varini, RecordFormatsOfTheFixedPointForm)
{
    // FILE_FORMAT is left unset, so varini chooses FIX and the concentrations get F13.5 fields.
    auto s = fresh();
    plumex::varini(*s);
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.THRFRM.trimmed(), "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)");
    EXPECT_EQ(u.PSTFRM.trimmed(), "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)");
    EXPECT_EQ(u.PLTFRM.trimmed(), "(3(1X,F13.5),3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)");
    EXPECT_EQ(u.RNKFRM.trimmed(), "(1X,I6,1X,F13.5,1X,I8.8,2(1X,F13.5),3(1X,F7.2),2X,A8)");
    // The text is compared exactly, including the blank before the last 2X.
    EXPECT_EQ(u.MXDFRM.trimmed(),
              "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8, 2X,A8)");
    EXPECT_EQ(u.THRFRM.str().size(), 200u);
}

}  // namespace
