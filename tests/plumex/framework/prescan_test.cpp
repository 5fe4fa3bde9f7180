// The runstream pre-scan: counts and switches, the network pre-counters,
// the two-digit-year window, INCLUDED files and line numbers.
#include "plumex/framework/preset.hpp"

#include <functional>

#include "../prescan_fixture.hpp"

namespace {

using plumex_test::RunstreamTest;
using plumex_test::write_file;

// Each test writes a runstream, lets preset size the run from it and then checks the sizes,
// switches and messages left in the state. The setup pass itself is not run here.
class PrescanTest : public RunstreamTest {
protected:
    void prescan(const std::string& text)
    {
        runstream(text);
        plumex::preset(*s);
    }
};

// A complete runstream around the given CO, SO, RE, ME and OU records.
std::string run(const std::string& co, const std::string& so, const std::string& re,
                const std::string& me = "", const std::string& ou = "")
{
    return "CO STARTING\n" + co + "CO FINISHED\nSO STARTING\n" + so + "SO FINISHED\nRE STARTING\n" +
           re + "RE FINISHED\nME STARTING\n" + me + "ME FINISHED\nOU STARTING\n" + ou +
           "OU FINISHED\n";
}

// value is a function so that one table can check a single size, a sum or several sizes packed
// into one number, such as 3111 for 3 sources with one point, one volume and one pit source.
struct Count {
    const char* name;
    std::string text;
    std::function<int(const plumex::State&)> value;
    int expected;
};

TEST_F(PrescanTest, Counts)
{
    using plumex::State;
    const std::string area = "SO LOCATION A1 AREA 0 0\n";
    const std::string poly = "SO LOCATION P1 AREAPOLY 0 0\n";
    const std::string circ = "SO LOCATION C1 AREACIRC 0 0\n";
    std::string verts;
    // Six records of ten values each, so the vertices of P1 have to be added up over several
    // AREAVERT records.
    for (int r = 0; r < 6; ++r) verts += "SO AREAVERT P1 1 2 3 4 5 6 7 8 9 10\n";  // 60 values
    // Sizes follow the largest need found. EMISFACT takes 2016 = 12 months x 24 hours x 7 days
    // from MHRDOW7, over the 4 of SEASON and the 24 of HROFDY; SEASHR gives 4 x 24 = 96. PERIOD is
    // not counted as an averaging time, so AVERTIME gives 4. SRCGROUP compares an id with the
    // record before it: G1, G1, G2, G1 counts 3. AREAVERT values of a plain AREA source do not
    // raise NVMAX, while AREACIRC gives its vertex count plus 4, with 20 assumed when none is
    // given.
    const std::vector<Count> cases = {
        {"AVERTIME", run("CO AVERTIME 1 3 24 MONTH PERIOD\n", "", ""), [](const State& s) { return s.sz.NAVE; }, 4},
        {"MODELOPT", run("CO MODELOPT CONC DDEP WDEP FLAT\n", "", ""), [](const State& s) { return s.sz.NTYP; }, 3},
        {"RECTABLE", run("", "", "", "", "OU RECTABLE ALLAVE FIRST-SECOND 5TH\n"), [](const State& s) { return s.sz.NVAL; }, 5},
        {"RECTABLE range", run("", "", "", "", "OU RECTABLE 1 2-12\n"), [](const State& s) { return s.sz.NVAL; }, 12},
        {"MAXTABLE X ends pass 2", run("", "", "", "", "OU MAXTABLE ALLAVE X\nOU RECTABLE ALLAVE 8\n"), [](const State& s) { return s.sz.NVAL; }, 0},
        {"AREAPOLY 60 values", run("", poly + verts, ""), [](const State& s) { return s.sz.NVMAX; }, 42},
        {"AREAPOLY NVMAX2", run("", poly + verts, ""), [](const State& s) { return s.sz.NVMAX2; }, 84},
        {"AREA only", run("", area + "SO AREAVERT A1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30\n", ""), [](const State& s) { return s.sz.NVMAX; }, 8},
        {"AREA only NVMAX2", run("", area, ""), [](const State& s) { return s.sz.NVMAX2; }, 16},
        {"no area sources", run("", "SO LOCATION S1 POINT 0 0\n", ""), [](const State& s) { return s.sz.NVMAX; }, 0},
        {"AREACIRC 20 vertices", run("", circ + "SO SRCPARAM C1 1.0 2.0 10.0 20\n", ""), [](const State& s) { return s.sz.NVMAX; }, 24},
        {"AREACIRC no count", run("", circ + "SO SRCPARAM C1 1.0 2.0 10.0\n", ""), [](const State& s) { return s.sz.NVMAX; }, 24},
        {"AREACIRC 100 vertices", run("", circ + "SO SRCPARAM C1 1.0 2.0 10.0 100\n", ""), [](const State& s) { return s.sz.NVMAX; }, 104},
        {"EMISFACT", run("", "SO EMISFACT S1 SEASON 1 2 3 4\nSO EMISFACT S2 MHRDOW7 1\nSO EMISFACT S3 HROFDY 1\n", ""), [](const State& s) { return s.sz.NQF; }, 2016},
        {"BACKGRND sector", run("", "SO BGSECTOR 0 180\nSO BACKGRND SECT1 SEASHR 1\n", ""), [](const State& s) { return s.sz.NBF; }, 96},
        {"SRCGROUP", run("", "SO SRCGROUP G1 A\nSO SRCGROUP G1 B\nSO SRCGROUP G2 C\nSO SRCGROUP G1 D\n", ""), [](const State& s) { return s.sz.NGRP; }, 3},
        {"PSDCREDIT", run("CO MODELOPT CONC PSDCREDIT\n", "SO SRCGROUP G1 A\nSO SRCGROUP G2 B\nSO SRCGROUP G3 B\n", ""), [](const State& s) { return s.sz.NGRP; }, 2},
        {"sources by type", run("", "SO LOCATION S1 POINTCAP 0 0\nSO LOCATION S2 VOLUME 0 0\nSO LOCATION S3 OPEN-PIT 0 0\n", ""), [](const State& s) { return s.sz.NSRC * 1000 + s.sz.NPNT * 100 + s.sz.NVOL * 10 + s.sz.NPIT; }, 3111},
        {"URBANSRC ALL", run("CO URBANOPT 1000\n", "SO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\nSO URBANSRC ALL\n", ""), [](const State& s) { return s.urb.NURBSRC; }, 2},
        {"empty runstream NSRC", "", [](const State& s) { return s.sz.NSRC + s.sz.NREC + s.sz.NAVE + s.sz.NTYP + s.sz.NNET + s.sz.IXM + s.sz.IYM + s.sz.NGRP + s.sz.NARC; }, 9},
    };
    for (const Count& c : cases) {
        // GoogleTest calls SetUp and TearDown once per test, so the loop calls them itself to give
        // each case a new state and its messages a fresh start.
        SetUp();
        prescan(c.text);
        EXPECT_EQ(c.value(*s), c.expected) << c.name;
        EXPECT_EQ(msgs(), V{}) << c.name;
        TearDown();
    }
    // Leaves a live fixture for the TearDown that GoogleTest runs after the test body.
    SetUp();
}

TEST_F(PrescanTest, SizeErrorsAreReported)
{
    // The vertex count "2O" ends in a letter O, so it can't be read as a number. URBANSRC ALL is
    // refused because two urban areas are defined; with a single one, as in the Counts table, it
    // is accepted and counts the sources.
    prescan(run("CO URBANOPT U1 1000\nCO URBANOPT U2 2000\n",
                "SO LOCATION C1 AREACIRC 0 0\nSO SRCPARAM C1 1 2 10 2O\nSO LOCATION X1 WEIRD 0 0\n"
                "SO URBANSRC ALL\n",
                "", "", "OU RECTABLE 1 1000\n"));
    EXPECT_EQ(msgs(), (V{"SO|E208|7|SRCSIZ|SRCPARAM", "SO|E203|8|SRCSIZ|X1",
                         "SO|E279|9|SRCSIZ|URBANSRC ALL", "OU|E203|16|PRESET|HIVALU"}));
    // The rank 1000 is refused and does not become a size.
    EXPECT_EQ(s->sz.NVAL, 0);
    // X1 is counted as a source although its type is unknown.
    EXPECT_EQ(s->sz.NSRC, 2);
}

TEST_F(PrescanTest, SectorWarningsAndBackgroundInIncludedFile)
{
    // Recorded where pass 1 ends: at the first RE record, line 7.
    prescan(run("CO O3SECTOR 0 180\n", "SO BGSECTOR 0 180\n", ""));
    EXPECT_EQ(msgs(), (V{"RE|W166|7|PRESET|O3SECTOR", "RE|W166|7|PRESET|BGSECTOR"}));

    // A second run on a new state, so the two warnings above do not carry over.
    SetUp();
    // The sectors and their background values both come from the file, so no W166 is due. MONTH
    // needs 12 values, which gives NBF, and the two directions of BGSECTOR give two sectors.
    write_file(dir / "bg.txt", "SO BGSECTOR 0 180\nSO BACKGRND SECT1 MONTH 1 2 3 4 5 6 7 8 9 10 11 12\n");
    prescan(run("", "SO INCLUDED bg.txt\n", ""));
    EXPECT_EQ(msgs(), V{});
    EXPECT_TRUE(s->bg.L_BGSECTOR);
    EXPECT_TRUE(s->bg.L_BACKGRND);
    EXPECT_EQ(s->sz.NBF, 12);
    EXPECT_EQ(s->bg.NUMBGSECTS, 2);
}

TEST_F(PrescanTest, SwitchesAndEventOnlyRun)
{
    // Two events here and one in the runstream make NEVE 3. The runstream has an EV pathway and no
    // RE pathway, which makes it an event-only run.
    write_file(dir / "ev.txt", "EV EVENTPER E2 24 ALL 88010124\nEV EVENTPER E3 24 ALL 88010224\n");
    prescan("CO STARTING\nCO MODELOPT CONC OLM BETA\nCO LOW_WIND 0.3 0.5\nCO FINISHED\n"
            "SO STARTING\nSO FINISHED\n"
            "EV STARTING\nEV EVENTPER E1 24 ALL 88010124\nEV INCLUDED ev.txt\nEV FINISHED\n"
            "ME STARTING\nME NUMYEARS 3\nME FINISHED\n"
            "OU STARTING\nOU FILEFORM EXP\nOU NOHEADER POSTFILE PLOTFILE\nOU FINISHED\n");
    EXPECT_TRUE(s->sz.EVONLY);
    EXPECT_EQ(s->sz.NEVE, 3);
    EXPECT_TRUE(s->opt.OLM);
    EXPECT_TRUE(s->opt.BETA);
    EXPECT_FALSE(s->opt.PVMRM);
    // LOW_WIND takes its values by position: two are given, so the first two switches are set and
    // the third stays off.
    EXPECT_TRUE(s->sz.L_USERSVMIN && s->sz.L_USERWSMIN);
    EXPECT_FALSE(s->sz.L_USERFRANMAX);
    EXPECT_EQ(s->hdr.MODOPS[21], "LOW_WIND");
    EXPECT_EQ(s->met.NYEARS, 3);
    EXPECT_EQ(s->out.FILE_FORMAT, "EXP");
    EXPECT_EQ(s->out.L_NOHEADER, (std::array<bool, 8>{false, true, true, false, false, false, false, false}));
    EXPECT_EQ(msgs(), V{});
}

TEST_F(PrescanTest, NoheaderAllSetsEveryFlagAndEndsTheList)
{
    // ALL stands for the whole list of file types, where the test above names two types and gets
    // just those two flags.
    prescan(run("", "", "", "", "OU NOHEADER ALL\n"));
    EXPECT_EQ(s->out.L_NOHEADER, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(msgs(), V{});
}

TEST_F(PrescanTest, TwoDigitYearWindow)
{
    struct Case {
        std::string year;
        int cent, wind;
        V messages;
    };
    // A four-digit year gives its first two digits as the century and its last two less one as the
    // window, not below zero: 2011 gives 20 and 10, 2000 gives 20 and 0. The two-digit 88 draws a
    // warning and the defaults 19 and 50. An unreadable year gets the same defaults, but without a
    // message.
    const std::vector<Case> cases = {
        {"2011", 20, 10, {}},
        {"2000", 20, 0, {}},
        {"88", 19, 50, {"ME|W360|8|SET_WINDOW|SURFDATA"}},
        {"2150", 21, 47, {"ME|E365|8|SET_WINDOW|SURFDATA"}},
        {"2148", 21, 47, {}},
        // Past the dates the program can hold although the last two digits
        // are below 49: the same message and window.
        {"2250", 21, 47, {"ME|E365|8|SET_WINDOW|SURFDATA"}},
        {"2147483647", 21, 47, {"ME|E365|8|SET_WINDOW|SURFDATA"}},
        {"XX", 19, 50, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        prescan("CO STARTING\nCO FINISHED\nSO STARTING\nSO FINISHED\nRE STARTING\nRE FINISHED\n"
                "ME STARTING\nME SURFDATA 14735 " + c.year + "\nME FINISHED\n");
        EXPECT_EQ(s->met.ISTRT_CENT, c.cent) << c.year;
        EXPECT_EQ(s->met.ISTRT_WIND, c.wind) << c.year;
        EXPECT_EQ(msgs(), c.messages) << c.year;
        TearDown();
    }
    SetUp();
}

TEST_F(PrescanTest, ReceptorNetworks)
{
    // nrec is the receptor total over discrete points and networks. ixm and iym are the largest
    // counts along either axis, distances and directions for a polar network.
    struct Case {
        const char* name;
        std::string re;
        int nrec, nnet, ixm, iym;
    };
    // A network adds its product at END: 3 distances x 36 directions = 108. Without END, or with
    // an unreadable distance, nothing is added to nrec, though the axis counts are still kept. The
    // two networks give 3 x 2 + 1 x 4 = 10, with ixm 3 from the first and iym 4 from the second,
    // so the maxima need not come from one network.
    const std::vector<Case> cases = {
        {"polar", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 100 200 300\n"
                  "RE GRIDPOLR P1 GDIR 36 10 10\nRE GRIDPOLR P1 END\n", 108, 1, 3, 36},
        {"polar, id omitted, records appended",
         "RE GRIDPOLR P1 STA\n   GRIDPOLR DIST 100 200\n   GRIDPOLR DIST 300 400 500\n"
         "   GRIDPOLR GDIR 8 10 10\n   GRIDPOLR END\n", 40, 1, 5, 8},
        {"no END adds nothing", "RE DISCCART 0 0\nRE DISCCART 1 1\nRE GRIDPOLR P1 STA\n"
                                "RE GRIDPOLR P1 DIST 100 200 300\nRE GRIDPOLR P1 GDIR 36 10 10\n", 2, 1, 3, 36},
        {"unreadable distance", "RE DISCCART 0 0\nRE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 1O0 200\n"
                                "RE GRIDPOLR P1 GDIR 4 10 10\nRE GRIDPOLR P1 END\n", 1, 1, 2, 4},
        // The values follow the last field that is the secondary keyword.
        {"keyword repeated in the record", "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 100 DIST 200 300\n"
                                           "RE GRIDPOLR P1 GDIR 4 10 10\nRE GRIDPOLR P1 END\n", 8, 1, 2, 4},
        {"cartesian 50 by 50", "RE GRIDCART C1 STA\nRE GRIDCART C1 XYINC 0 50 100 0 50 100\nRE GRIDCART C1 END\n",
         2500, 1, 50, 50},
        {"negative count counts zero", "RE DISCCART 0 0\nRE DISCCART 0 0\nRE DISCCART 0 0\n"
                                       "RE GRIDCART C1 STA\nRE GRIDCART C1 XYINC 0 -5 100 0 10 100\nRE GRIDCART C1 END\n",
         3, 1, 1, 10},
        {"XPNTS without YPNTS", "RE DISCCART 0 0\nRE GRIDCART C1 STA\nRE GRIDCART C1 XPNTS 1 2 3\nRE GRIDCART C1 END\n",
         1, 1, 3, 1},
        {"two networks", "RE GRIDCART C1 STA\nRE GRIDCART C1 XPNTS 1 2 3\nRE GRIDCART C1 YPNTS 1 2\nRE GRIDCART C1 END\n"
                         "RE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 10\nRE GRIDPOLR P1 DDIR 90 180 270 360\nRE GRIDPOLR P1 END\n",
         10, 2, 3, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        prescan(run("", "", c.re));
        EXPECT_EQ(s->sz.NREC, c.nrec) << c.name;
        EXPECT_EQ(s->sz.NNET, c.nnet) << c.name;
        EXPECT_EQ(s->sz.IXM, c.ixm) << c.name;
        EXPECT_EQ(s->sz.IYM, c.iym) << c.name;
        // In these runs NARC has the same size as the receptor total.
        EXPECT_EQ(s->sz.NARC, c.nrec) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(PrescanTest, IncludedFileKeepsTheRunstreamColumnOffsetFromItsFirstRecord)
{
    // Offset 3: a record of the file that starts in column 1 has " L" as
    // its pathway and is passed over, also when it is the file's first
    // record, or its first after a blank one.
    for (const std::string& head : {std::string(), std::string("\n")}) {
        // Two runs: the first has the record from column 1 at the top of the file, the second
        // after a blank line. The label 0 or 1 in a failure tells them apart.
        SetUp();
        write_file(dir / "so.txt", head + "SO LOCATION S1 POINT 0 0\n  SO LOCATION S2 POINT 0 0\n");
        // The two blanks before CO on the first record set the offset, so pathways are read from
        // columns 3 and 4, in the included file as well.
        prescan("  CO STARTING\n  CO FINISHED\n  SO STARTING\n  SO INCLUDED so.txt\n  SO FINISHED\n");
        // Only S2, which is indented like the runstream, is counted; taking S1 as well would give
        // 2.
        EXPECT_EQ(s->sz.NSRC, 1) << head.size();
        EXPECT_EQ(s->sz.NPNT, 1) << head.size();
        TearDown();
    }
    SetUp();
}

TEST_F(PrescanTest, IncludedFilesAndLineNumbers)
{
    // Line 5 of the SO file and line 3 of the RE file report their own
    // lines; the runstream records after the INCLUDED records keep theirs.
    write_file(dir / "so.txt", "** sources\nSO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\n\n"
                               "SO URBANSRC ALL\nSO INCLUDED nested.txt\n");
    // Two discrete receptors and a 2 x 2 grid give 6. The DISCCART that follows the INCLUDED
    // record in the runstream makes it 7.
    write_file(dir / "re.txt", "** receptors\nRE ELEVUNIT METERS\nRE DISCCART 1 2\nRE DISCCART 3 4\n"
                               "RE GRIDCART C1 STA\nRE GRIDCART C1 XPNTS 1 2\nRE GRIDCART C1 YPNTS 1 2\n"
                               "RE GRIDCART C1 END\n");
    // nested.txt is never created, yet no message is expected for it: the pre-scan passes over an
    // INCLUDED record inside an included file without opening anything.
    prescan("CO STARTING\nCO URBANOPT U1 1000\nCO URBANOPT U2 2000\nCO FINISHED\n"
            "SO STARTING\nSO INCLUDED so.txt\nSO URBANSRC ALL\nSO FINISHED\n"
            "RE STARTING\nRE INCLUDED re.txt\nRE DISCCART 5 6\nRE FINISHED\n"
            "ME STARTING\nME SURFDATA 14735 88\nME FINISHED\n");
    EXPECT_EQ(msgs(), (V{"SO|E279|5|SRCSIZ|URBANSRC ALL", "SO|E279|7|SRCSIZ|URBANSRC ALL",
                         "ME|W360|14|SET_WINDOW|SURFDATA"}));
    EXPECT_EQ(s->sz.NSRC, 2);
    EXPECT_EQ(s->sz.NREC, 7);
    EXPECT_FALSE(s->sz.EVONLY);
    // The runstream is rewound for the setup pass.
    EXPECT_EQ(s->rs.ILINE, 0);
    EXPECT_TRUE(s->rs.PATH.blank());
    EXPECT_FALSE(s->io.units.is_open(s->fil.INCUNT));
    // Reading must start at the first record again, since the setup pass goes through the same
    // unit. An assert is used because RUNST1 means nothing if the read fails.
    ASSERT_EQ(plumex::rdrec(*s, s->fil.INUNIT), platform::Status::ok);
    EXPECT_EQ(s->rs.RUNST1.trimmed(), "CO STARTING");
}

}  // namespace
