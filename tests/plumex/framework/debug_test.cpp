// Debug-file header blocks and the already-open test before opening them.
#include "plumex/framework/debug.hpp"

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::read_lines;
namespace fs = std::filesystem;
using V = std::vector<std::string>;
class DebugTest : public StateTest {
protected:
    // The debug files at the end of the setup of a run that goes on
    // (RUNORNOT RUN): opened, the run's files released, the headers.
    void end_of_setup()
    {
        s->opt.RUN = true;
        plumex::open_debug_files(*s);
        end_setup_files();
        plumex::dbgfil(*s);
    }
};

TEST_F(DebugTest, PvmrmFilesGetVersionLinesOptionsAndTitles)
{
    s->opt.PVMRM = true;
    s->ctl.PVMRMDBG = true;
    s->ctl.DBPVFIL = "pvmrm.dbg";
    s->ctl.RDISPFIL = "rdisp.dbg";
    s->hdr.TITLE1 = "Test title";
    s->hdr.RUNDAT = "03/09/07";
    s->hdr.RUNTIM = "05:04:00";
    s->hdr.MODOPS_STRING = "  CONC  ELEV";
    end_of_setup();
    s->io.units.close_all();

    const std::string line1 = "*** PLUMEX - VERSION  18081 ***   *** Test title" +
                              std::string(58, ' ') + " ***        03/09/07";
    const std::string line2 = "*** SKYVAN - VERSION        ***   *** PVMRM Debug File: "
                              "Hrly non-EVT results sorted by hour/rec/srcgrp/src ***        "
                              "05:04:00";
    const V pv = read_lines(dir / "pvmrm.dbg");
    ASSERT_EQ(pv.size(), 6u);
    EXPECT_EQ(pv[0], line1);
    EXPECT_EQ(pv[1], line2);
    EXPECT_EQ(pv[2], "");
    EXPECT_EQ(pv[3], " OPTIONS:   CONC  ELEV");
    EXPECT_EQ(pv[4], "");
    EXPECT_EQ(pv[5], plumex::pvmrm_titles(false));
    EXPECT_EQ(pv[5].substr(0, 44), " TYPE    DOM_SRCID     DATE    IREC    GRPID");
    EXPECT_EQ(read_lines(dir / "rdisp.dbg"), (V{line1, line2, "", " OPTIONS:   CONC  ELEV", ""}));
}

TEST_F(DebugTest, FileAlreadyOpenIsE501AndDepositionFilesSetRunerr)
{
    s->ctl.OLMDEBUG = true;
    s->ctl.DBOLMFIL = "report.out";  // the report's own file
    s->ctl.DEPOSDBG = true;
    s->dep.LDGAS = true;
    // A unit in use by another file keeps GDEP.DAT from being opened.
    open(s->fil.GDEPDBG, dir / "other.dat", platform::FileStatus::replace);
    end_of_setup();
    // A second message names the report by its keyword.
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].substr(3, 4), "E501");
    EXPECT_EQ(recs[0].substr(81), "    OLMDEBUG");
    EXPECT_EQ(recs[1].substr(81), "      OUTPUT");
    EXPECT_EQ(recs[2].substr(3, 4), "E501");
    EXPECT_EQ(recs[2].substr(81), "    GDEP.DAT");
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_TRUE(report().empty());
    plumex::depdbg(*s);  // no header goes into the other file on that unit
    s->io.units.close_all();
    EXPECT_EQ(read_lines(dir / "other.dat"), V{});
}

TEST_F(DebugTest, DepositionHeadersFollowTheInputSummary)
{
    s->ctl.DEBUG = true;
    s->dep.LDGAS = true;
    s->dep.LDPART = true;
    s->hdr.MODOPS_STRING = "  DDEP";
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);  // GDEP.DAT and PDEP.DAT go to the working folder
    end_of_setup();
    fs::current_path(cwd);
    EXPECT_TRUE(messages().empty());
    plumex::depdbg(*s);
    s->io.units.close_all();
    EXPECT_EQ(read_lines(dir / "GDEP.DAT"),
              (V{" OPTIONS:   DDEP",
                 " YYMMDDHH   ISRC    Ra            Rb            Rc            Vdepg"}));
    EXPECT_EQ(read_lines(dir / "PDEP.DAT"),
              (V{" YYMMDDHH   ISRC ICAT  Method No.   Ra            Rp            Vg(i)         Vdep(i)",
                 " OPTIONS:   DDEP"}));
}

}  // namespace
