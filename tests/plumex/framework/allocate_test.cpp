// Setup and result array allocation: which groups are allocated, the
// failure reports, and the storage estimate STORE.
#include "plumex/framework/allocate.hpp"

#include <algorithm>

#include "plumex/framework/preset.hpp"
#include "plumex/program/mainprog.hpp"
#include "../prescan_fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::RunstreamTest;

class AllocateTest : public RunstreamTest {
protected:
    // Every count of the pre-scan at 1 (networks included), the rest 0.
    void ones()
    {
        plumex::Sizes& z = s->sz;
        z.NSRC = z.NREC = z.NGRP = z.NAVE = z.NTYP = z.NNET = z.IXM = z.IYM = z.NARC = 1;
    }
    void results(int rec, int grp, int ave, int typ, int hival)
    {
        s->rec.NUMREC = rec;
        s->grp.NUMGRP = grp;
        s->opt.NUMAVE = ave;
        s->opt.NUMTYP = typ;
        s->out.NHIVAL = hival;
        s->met.NYEARS = 5;
    }
    V report_lines()
    {
        V out;
        for (const std::string& l : report()) out.push_back(l);
        return out;
    }
};

const std::string FAIL = "  Error Occurred During Allocation of ";

TEST_F(AllocateTest, StoreOfTwentyPointSourcesAndAFiftyByFiftyGrid)
{
    std::string so;
    for (int i = 1; i <= 20; ++i) so += "SO LOCATION S" + std::to_string(i) + " POINT 0 0\n";
    for (int g = 1; g <= 5; ++g) so += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
    runstream("CO STARTING\nCO MODELOPT CONC\nCO AVERTIME 1 3 24\nCO FINISHED\n"
              "SO STARTING\n" + so + "SO FINISHED\n"
              "RE STARTING\nRE GRIDCART C1 STA\nRE GRIDCART C1 XYINC 0 50 100 0 50 100\n"
              "RE GRIDCART C1 END\nRE FINISHED\n"
              "OU STARTING\nOU RECTABLE ALLAVE FIRST-TENTH\nOU FINISHED\n");
    plumex::preset(*s);
    s->met.NYEARS = 5;
    plumex::allsetup(*s);
    ASSERT_FALSE(s->sz.ALLOC_ERR);
    s->out.NHIVAL = 10;  // set by the OU handler from RECTABLE in the setup pass
    plumex::allresult(*s);
    // S 20, R 2500, G 5, A 3, T 1, H 10, M 0, C 0, N 1, X 50, Y 50, all else 0:
    //   11G = 55
    //   A(3HG + 212 + 8G) = 3 (150 + 212 + 40) = 1206
    //   S(0.5(U + G) + 54) = 20 x 56.5 = 1130
    //   R(2GT + 1.75GHAT + 9 + GAT + G) = 2500 (10 + 262.5 + 9 + 15 + 5) = 753750
    //   N(X + 9 + Y) = 109;  3GATH = 450;  15GT = 75;  38T = 38
    //   W = 756813 words; STORE = 756813 x 8 / 1048576 + 3.5 = 9.27402496...
    EXPECT_EQ(s->sz.NSRC, 20);
    EXPECT_EQ(s->sz.NREC, 2500);
    EXPECT_EQ(s->sz.NVAL, 10);
    EXPECT_NEAR(s->sz.STORE, 9.274025f, 1e-5);
    EXPECT_FALSE(s->sz.ALLOC_ERR);
    EXPECT_EQ(msgs(), V{});
}

TEST_F(AllocateTest, StoreOfTheSmallestRunAndOfAnEventOnlyRun)
{
    ones();
    s->sz.NARC = 0;
    // W = 11 + 220 + 54.5 + 13 + 11 + 15 + 38 = 362.5 words.
    EXPECT_NEAR(plumex::store_estimate(*s), 3.5027657f, 1e-6);
    s->sz.EVONLY = true;
    EXPECT_EQ(plumex::store_estimate(*s), 0.0f);
}

TEST_F(AllocateTest, ConditionalSetupGroups)
{
    ones();
    plumex::allsetup(*s);
    EXPECT_FALSE(s->sz.ALLOC_ERR);
    EXPECT_TRUE(s->src.AXS.allocated() && s->dep.PDIFF.allocated() && s->rec.NETID.allocated());
    EXPECT_TRUE(s->setup.ZETMP1.allocated() && s->src.IWRK2.allocated());
    EXPECT_FALSE(s->src.ADSBH.allocated() || s->src.QFACT.allocated() || s->dep.APDIAM.allocated() ||
                 s->src.AXVERT.allocated() || s->bl.BLINEPARMS.allocated() || s->urb.URBID.allocated() ||
                 s->bl.XR_SCS.allocated() || s->calc.CHIBL.allocated() || s->calc.CHI.allocated());
    EXPECT_EQ(s->bg.NUMBGSECTS, 1);
    EXPECT_EQ(s->o3.NUMO3SECTS, 1);
    EXPECT_EQ(msgs(), V{});

    SetUp();
    ones();
    s->sz.NVMAX = 8;
    s->opt.PSDCREDIT = true;  // without an NO2 option: group 21 not allocated
    plumex::allsetup(*s);
    ASSERT_TRUE(s->src.AXVERT.allocated());
    EXPECT_EQ(s->src.AXVERT.extent(1), 9);
    EXPECT_FALSE(s->grp.PSDID.allocated());

    SetUp();
    ones();
    s->sz.EVONLY = true;
    s->sz.NEVE = 3;
    plumex::allsetup(*s);
    ASSERT_TRUE(s->rec.AXR.allocated());
    EXPECT_EQ(s->rec.AXR.extent(1), 3);
    EXPECT_TRUE(s->ev.EVNAME.allocated());
    EXPECT_FALSE(s->rec.NETID.allocated() || s->setup.ZETMP1.allocated());
}

TEST_F(AllocateTest, AreaArraysOfAVertexCountAtTheIntMaximumFailInsteadOfComingOutEmpty)
{
    // An AREACIRC source with 1.0E10 vertices: NVMAX held at the int maximum
    // and NVMAX2 too; the vertex arrays (NVMAX + 1 by NSRC) are then too
    // large, so the Area Source Arrays fail (they must not wrap to an empty
    // bound and be allocated).
    runstream("CO STARTING\nCO FINISHED\nSO STARTING\nSO LOCATION C1 AREACIRC 0 0\n"
              "SO SRCPARAM C1 1.0 2.0 10.0 1.0E10\nSO FINISHED\n");
    plumex::preset(*s);
    EXPECT_EQ(s->sz.NVMAX, 2147483647);
    EXPECT_EQ(s->sz.NVMAX2, 2147483647);
    s->sz.ALLOC_LIMIT = 1000000;
    plumex::allsetup(*s);
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    EXPECT_FALSE(s->src.AXVERT.allocated());
    EXPECT_EQ(report_lines(), (V{FAIL + "Area Source Arrays!"}));
    EXPECT_EQ(msgs(), (V{"  |E409|0|ALLSET|Setup Arrays"}));
}

TEST_F(AllocateTest, HugeVertexCountFailsTheAreaArraysAgainstTheMemoryCap)
{
    // 99999999999 vertices: NVMAX at the int maximum, 17 GB for each vertex
    // array; under a cap of 1 GB the Area Source Arrays fail, the other
    // groups do not.
    runstream("CO STARTING\nCO FINISHED\nSO STARTING\nSO LOCATION A1 AREACIRC 0 0 0\n"
              "SO SRCPARAM A1 1 10 100 99999999999\nSO FINISHED\n");
    plumex::preset(*s);
    EXPECT_EQ(s->sz.NVMAX, 2147483647);
    s->sz.ALLOC_CAP = 1LL << 30;
    plumex::allsetup(*s);
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    EXPECT_FALSE(s->src.AXVERT.allocated());
    EXPECT_TRUE(s->src.AXINIT.allocated());  // before AXVERT in its group
    EXPECT_TRUE(s->out.IDCONC.allocated());  // a later group
    EXPECT_LT(s->sz.ALLOC_BYTES, 1LL << 20);
    EXPECT_EQ(report_lines(), (V{FAIL + "Area Source Arrays!"}));
    EXPECT_EQ(msgs(), (V{"  |E409|0|ALLSET|Setup Arrays"}));
}

TEST_F(AllocateTest, SetupGroupFailuresAreReportedAndLaterGroupsTried)
{
    ones();
    s->sz.NSRC = 100;
    s->sz.ALLOC_LIMIT = 50;  // arrays of more than 50 elements fail
    plumex::allsetup(*s);
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    EXPECT_EQ(report_lines(), (V{FAIL + "Basic Source Arrays!", FAIL + "Gas Deposition Arrays!",
                                 FAIL + "Output Option Arrays!", FAIL + "QRNXFILE Arrays!",
                                 FAIL + "Temporary Source Arrays!"}));
    const V m = msgs();
    EXPECT_EQ(m.size(), 5u);
    for (const std::string& r : m) EXPECT_EQ(r, "  |E409|0|ALLSET|Setup Arrays");
    EXPECT_FALSE(s->src.AYS.allocated());  // the rest of group 2 is not tried
    EXPECT_TRUE(s->rec.AXR.allocated());   // group 11 is

    // Group 1 has no report line of its own.
    SetUp();
    ones();
    s->sz.ALLOC_LIMIT = 5;  // CHIDEP (6, 1), IDCONC (1, 100) and IWRK2 (1, 13) fail
    plumex::allsetup(*s);
    EXPECT_EQ(report_lines(), (V{FAIL + "QRNXFILE Arrays!", FAIL + "Temporary Source Arrays!"}));
    EXPECT_EQ(msgs().size(), 3u);
}

TEST_F(AllocateTest, ResultGroupFailuresIncludingTheFirstArrays)
{
    results(1, 10, 1, 1, 1);
    s->opt.PERIOD = false;
    s->sz.ALLOC_LIMIT = 5;  // BACKAVE (10), AVEVAL and HCLMSG (10 elements) fail
    plumex::allresult(*s);
    EXPECT_TRUE(s->sz.ALLOC_ERR);
    EXPECT_EQ(report_lines(), (V{"", FAIL + "Short Term Average Results Arrays!", "",
                                 FAIL + "High Value Result Flag Arrays!"}));
    EXPECT_EQ(msgs(), (V{"  |E409|0|ALLRESULT|Result Array", "  |E409|0|ALLRESULT|Result Array",
                         "  |E409|0|ALLRESULT|Result Array"}));
    EXPECT_TRUE(s->res.RMXVAL.allocated());
}

TEST_F(AllocateTest, DailyMaximumRanksAndSpecialAverageName)
{
    results(2, 1, 1, 1, 4);
    s->opt.NO2AVE = true;
    s->sz.NHIMXDLY = 2;
    plumex::allresult(*s);
    EXPECT_FALSE(s->sz.ALLOC_ERR);
    EXPECT_EQ(s->sz.NHIMXDLY, 4);
    ASSERT_TRUE(s->res.HIMXDLY.allocated());
    EXPECT_EQ(s->res.HIMXDLY.extent(3), 4);

    SetUp();
    results(1, 1, 1, 1, 4);
    s->opt.NO2AVE = true;
    s->sz.ALLOC_LIMIT = 39;  // only MXPMVAL (10, 1, 4) is larger
    plumex::allresult(*s);
    EXPECT_EQ(report_lines(), (V{"", FAIL + "NO2 1-hr Results Arrays!"}));
}

TEST_F(AllocateTest, EventOnlyRunGetsTheUnnamedAndTheEventArraysOnly)
{
    ones();
    s->sz.NGRP = 2;  // the event arrays take the pre-scan's group count
    results(1, 3, 1, 1, 1);
    s->sz.EVONLY = true;
    s->opt.PERIOD = true;
    s->opt.NO2AVE = true;
    plumex::allresult(*s);
    EXPECT_FALSE(s->sz.ALLOC_ERR);
    EXPECT_EQ(s->sz.STORE, 0.0f);
    EXPECT_TRUE(s->res.BACKAVE.allocated());  // HRVAL is the Work's (work_test)
    ASSERT_TRUE(s->hs.ASFCHF.allocated());
    EXPECT_EQ(s->hs.ASFCHF.size(), 24u);
    ASSERT_TRUE(s->ev.GRPVAL.allocated());
    EXPECT_EQ(s->ev.GRPVAL.extent(1), 2);
    EXPECT_EQ(s->ev.GRPVAL.extent(2), 24);
    EXPECT_FALSE(s->res.AVEVAL.allocated() || s->res.ANNVAL.allocated() || s->res.RMXVAL.allocated() ||
                 s->res.HCLMSG.allocated() || s->res.MXDVAL.allocated() || s->res.SUMHNH.allocated());
    EXPECT_EQ(msgs(), V{});
}

TEST_F(AllocateTest, RunEndsUnsuccessfullyWhenSetupArraysCannotBeAllocated)
{
    std::string so;
    for (int i = 1; i <= 20; ++i) so += "SO LOCATION S" + std::to_string(i) + " POINT 0 0\n";
    plumex_test::write_file(dir / "run.inp",
                            "CO STARTING\nCO FINISHED\nSO STARTING\n" + so +
                                "SO FINISHED\nRE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\n"
                                "OU STARTING\nOU FINISHED\n");
    {
        plumex::State st;
        st.sz.ALLOC_LIMIT = 10;
        plumex::main_program(st, platform::CommandLine({"run.inp", "run.out"}));
    }
    const V rpt = read_lines(dir / "run.out");
    auto has = [&](const std::string& text) {
        return std::any_of(rpt.begin(), rpt.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(FAIL + "Basic Source Arrays!"));
    EXPECT_TRUE(has("ERROR OCCURRED DURING ALLOCATION OF SETUP ARRAYS!"));
    EXPECT_TRUE(has("*** PLUMEX Finishes UN-successfully ***"));
}

TEST_F(AllocateTest, RunEndsUnsuccessfullyWhenResultArraysCannotBeAllocated)
{
    // A 30 by 30 grid and the ten highest values: no setup array of the run
    // holds more than one value a receptor (900), the ranked values hold
    // ten; the limit of 1000 elements an array lets the setup through and
    // stops the results.
    plumex_test::write_file(
        dir / "run.inp",
        "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
        "CO RUNORNOT RUN\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0 0\n"
        "SO SRCPARAM S1 1 10 400 10 1\nSO SRCGROUP ALL\nSO FINISHED\nRE STARTING\n"
        "RE GRIDCART G1 STA\nRE GRIDCART G1 XYINC 0 30 100 0 30 100\nRE GRIDCART G1 END\nRE FINISHED\n" +
            plumex_test::me_pathway(dir) + "OU STARTING\nOU RECTABLE ALLAVE FIRST-TENTH\nOU FINISHED\n");
    const std::string error = "  ERROR OCCURRED DURING ALLOCATION OF RESULT ARRAYS!";
    int status = 0;
    std::string screen;
    {
        plumex::State st;
        st.sz.ALLOC_LIMIT = 1000;
        ::testing::internal::CaptureStdout();
        status = plumex::main_program(
            st, platform::CommandLine({"run.inp", "run.out"}));
        screen = ::testing::internal::GetCapturedStdout();
    }
    EXPECT_NE(status, 0);
    EXPECT_NE(screen.find("\n" + error + "\n"), std::string::npos) << screen;
    const V rpt = read_lines(dir / "run.out");
    // The setup's own report ends with the echo; then the error line, the
    // array sizes of the results (the rank and the years among them) and
    // the final box, without the setup box or the message summaries.
    const V expected = {"OU FINISHED",
                        error,
                        "   ARRAY PARAMETER SETTINGS: ",
                        "         NREC   =      900",
                        "         NHIVAL =       10",
                        "         NYEARS =        5",
                        "    *** PLUMEX Finishes UN-successfully ***"};
    auto at = rpt.begin();
    for (const std::string& line : expected) {
        at = std::find(at, rpt.end(), line);
        ASSERT_NE(at, rpt.end()) << "missing or out of order: " << line;
    }
    for (const char* absent : {" *** SETUP Finishes Successfully ***",
                               " *** Message Summary : PLUMEX Model Execution ***"})
        EXPECT_EQ(std::count(rpt.begin(), rpt.end(), std::string(absent)), 0) << absent;
    // The temporary files are deleted.
    for (const char* temp : {"run_ERRMSG.TMP", "run_EVENT.TMP"})
        EXPECT_FALSE(std::filesystem::exists(dir / temp)) << temp;
}

}  // namespace
