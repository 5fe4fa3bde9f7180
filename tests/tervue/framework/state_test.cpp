// The arrays the pre-scan sizes and the starting values of the run.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/common/files.hpp"
#include "tests/tervue/fixture.hpp"
#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/varini.hpp"

namespace tervue_test {
namespace {

// Checks two steps that run in sequence on one State: allsetup, which turns the counts in sz into
// allocated arrays, and varini, which then gives the run its starting values. The allocation test
// sets the counts by hand and reads back extents. The later tests go through started, which fills
// in sizes and a report name, runs both steps inside a scratch directory and hands the same State
// back for inspection. Whatever a test wants varini to find, such as a file on disk, INPFIL or a
// stale flag, has to be in place before started is called.
TEST(TervueAllocation, EveryArrayTakesItsSizes)
{
    tervue::State one;
    tervue::Sizes& z = one.sz;
    z.NDEM = z.NREC = z.NSRC = z.NNET = z.IXM = z.IYM = z.NARC = 1;
    ASSERT_EQ(tervue::allsetup(one), tervue::Alloc::done);
    EXPECT_EQ(one.rec.AXR.size(), 1u);
    // MAPNAME has NDEM + 1 entries, so one file gives 2. The extra slot at the end is the one that
    // stands for "no map".
    EXPECT_EQ(one.cnr.MAPNAME.size(), 2u);
    EXPECT_EQ(one.cnr.ADJMAP.extent(1), 2);
    EXPECT_EQ(one.cnr.ADJMAP.extent(2), 9);
    EXPECT_TRUE(one.dem.DATAOS(1).empty());

    // Rows and columns get different counts here, so an extent taken from the wrong size shows up:
    // XCOORD must follow IXM (10) and YCOORD must follow IYM (36).
    tervue::State s;
    tervue::Sizes& y = s.sz;
    y.NDEM = 3;
    y.NREC = y.NARC = 100;
    y.NSRC = 4;
    y.NNET = 2;
    y.IXM = 10;
    y.IYM = 36;
    ASSERT_EQ(tervue::allsetup(s), tervue::Alloc::done);
    EXPECT_EQ(s.rec.IRIN.extent(1), 100);
    EXPECT_EQ(s.rec.IRIN.extent(2), 3);
    // One flag for each pair of receptor and terrain file: 100 x 3 = 300. The source flags below
    // work the same way, 4 x 3 = 12.
    EXPECT_EQ(s.rec.LREC_FILLED.size(), 300u);
    EXPECT_EQ(s.src.ISIN.extent(1), 4);
    EXPECT_EQ(s.src.LSRC_FILLED.size(), 12u);
    EXPECT_EQ(s.net.XCOORD.extent(1), 10);
    EXPECT_EQ(s.net.YCOORD.extent(1), 36);
    EXPECT_EQ(s.net.YCOORD.extent(2), 2);
    EXPECT_EQ(s.dem.DMCNR.size(), 3u * 2u * 4u);
    EXPECT_EQ(s.dem.MPROJ.extent(2), 15);
    EXPECT_GT(s.sz.ALLOC_BYTES, 0);
}

// varini in dir on a state whose report is outfil.
tervue::State& started(tervue::State& s, const fs::path& dir, const std::string& outfil)
{
    // varini resolves relative names against the working directory, which belongs to the whole
    // process, so it is put back before returning or later tests would run in the wrong place.
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    s.fil.OUTFIL = outfil;
    s.sz.NDEM = s.sz.NREC = s.sz.NSRC = s.sz.NNET = s.sz.IXM = s.sz.IYM = s.sz.NARC = 2;
    // The arrays must exist before varini fills in their starting values.
    tervue::allsetup(s);
    tervue::varini(s);
    fs::current_path(here);
    return s;
}

TEST(TervueStartingValues, DebugFileNamesFollowTheReport)
{
    struct Case {
        std::string outfil, map, det, dom;
    };
    // The prefix is the report name cut at its last dot, directory kept: "results/run.final.out"
    // gives "results/run.final_". A leading dot starts no extension, so ".hidden" stays whole.
    // Only the exact name "tervue.out" goes without a prefix; the match is case-sensitive, so
    // "TERVUE.OUT" gets one.
    const std::vector<Case> cases = {
        {"tervue.out", "MAPPARAMS.OUT", "MAPDETAIL.OUT", "DOMDETAIL.OUT"},
        {"run1.out", "run1_MAPPARAMS.OUT", "run1_MAPDETAIL.OUT", "run1_DOMDETAIL.OUT"},
        {"results/run.final.out", "results/run.final_MAPPARAMS.OUT", "results/run.final_MAPDETAIL.OUT",
         "results/run.final_DOMDETAIL.OUT"},
        {"report", "report_MAPPARAMS.OUT", "report_MAPDETAIL.OUT", "report_DOMDETAIL.OUT"},
        {".hidden", ".hidden_MAPPARAMS.OUT", ".hidden_MAPDETAIL.OUT", ".hidden_DOMDETAIL.OUT"},
        {"TERVUE.OUT", "TERVUE_MAPPARAMS.OUT", "TERVUE_MAPDETAIL.OUT", "TERVUE_DOMDETAIL.OUT"},
    };
    const auto d = scratch_dir("names");
    fs::create_directories(d / "results");
    write_file(d / "MAPPARAMS.OUT", "x\n");  // the default names are taken as they are
    for (const Case& c : cases) {
        tervue::State s;
        started(s, d, c.outfil);
        EXPECT_EQ(s.fil.MAPPARAMS_FILE.trimmed(), c.map) << c.outfil;
        EXPECT_EQ(s.fil.MAPDET_FILE.trimmed(), c.det) << c.outfil;
        EXPECT_EQ(s.fil.DOMDET_FILE.trimmed(), c.dom) << c.outfil;
        // These three names keep their defaults whatever the report is called.
        EXPECT_EQ(s.fil.RECDET_FILE.trimmed(), "RECDETAIL.OUT");
        EXPECT_EQ(s.fil.SRCELV_FILE.trimmed(), "SRCELV.OUT");
        EXPECT_EQ(s.fil.CALCHC_FILE.trimmed(), "CALCHCDET.OUT");
    }
    // A prefixed name that exists takes a stamped form.
    write_file(d / "run1_MAPPARAMS.OUT", "x\n");
    // The run1.out case in the loop expected the plain name, so this file may be written only
    // after the loop has finished.
    tervue::State s;
    started(s, d, "run1.out");
    EXPECT_NE(s.fil.MAPPARAMS_FILE.trimmed(), "run1_MAPPARAMS.OUT");
    EXPECT_EQ(s.fil.MAPPARAMS_FILE.view().substr(0, 5), "run1_");
    // The name chosen is still free once varini returns: it avoids files that exist and does not
    // create the new one.
    EXPECT_FALSE(fs::exists(d / std::string(s.fil.MAPPARAMS_FILE.trimmed())));
}

TEST(TervueStartingValues, AReportThatIsNotARegularFileLendsNoPrefix)
{
    // Nothing is made beside a pipe or a device: the names come from the
    // runstream, cut as a report's name would be.
    const auto d = scratch_dir("notregular");
    ASSERT_TRUE(test_files::make_fifo(d / "pipe.out"));
    // Making a device node can be refused by the system, so a failure here only drops the row that
    // needs it, while the pipe is required.
    const bool device = test_files::make_device(d / "null.out", 1, 3);
    if (!device) std::cout << "[  NOTE    ] no device nodes may be made here: the device row is skipped\n";
    struct Case {
        std::string inpfil, outfil, map, det, dom;
        bool needs_device;
    };
    // The prefix is cut from INPFIL, so "pipe.out" with "study.inp" gives "study_" and not
    // "pipe_". The bare default names are not used here even for "tervue.inp", which yields
    // "tervue_".
    const std::vector<Case> cases = {
        {"study.inp", "pipe.out", "study_MAPPARAMS.OUT", "study_MAPDETAIL.OUT", "study_DOMDETAIL.OUT", false},
        {"tervue.inp", "pipe.out", "tervue_MAPPARAMS.OUT", "tervue_MAPDETAIL.OUT", "tervue_DOMDETAIL.OUT", false},
        {"study.inp", "null.out", "study_MAPPARAMS.OUT", "study_MAPDETAIL.OUT", "study_DOMDETAIL.OUT", true},
    };
    for (const Case& c : cases) {
        if (c.needs_device && !device) continue;
        tervue::State s;
        s.fil.INPFIL = c.inpfil;
        started(s, d, c.outfil);
        EXPECT_EQ(s.fil.MAPPARAMS_FILE.trimmed(), c.map) << c.outfil;
        EXPECT_EQ(s.fil.MAPDET_FILE.trimmed(), c.det) << c.outfil;
        EXPECT_EQ(s.fil.DOMDET_FILE.trimmed(), c.dom) << c.outfil;
    }
}

TEST(TervueStartingValues, WhatThePreScanLeftIsCleared)
{
    const auto d = scratch_dir("clear");
    tervue::State s;
    // Each value is set to the opposite of what varini should leave, so a field it failed to reset
    // would be noticed.
    s.msg.FATAL = true;
    s.msg.NFATAL = s.msg.NWARN = s.msg.IERROR = 5;
    s.net.RECERR = true;
    s.net.NEWID = false;
    s.net.PNETID = "NET1";
    started(s, d, "tervue.out");
    EXPECT_FALSE(s.msg.FATAL);
    EXPECT_EQ(s.msg.NFATAL + s.msg.NWARN + s.msg.IERROR, 0);
    EXPECT_FALSE(s.net.RECERR);
    EXPECT_TRUE(s.net.NEWID);
    EXPECT_EQ(s.net.PNETID.trimmed(), "NET1");  // left as the pre-scan left it
    // The sizes survive varini: this is the 2 that started put in, which the arrays were allocated
    // from.
    EXPECT_EQ(s.sz.NREC, 2);
    EXPECT_TRUE(s.opt.EXTRACT);
    EXPECT_FALSE(s.opt.RUN);
    EXPECT_EQ(s.opt.REELEV.trimmed(), "METERS");
    EXPECT_TRUE(s.rs.ECHO);
    EXPECT_TRUE(s.rs.IFINIS);
    EXPECT_EQ(s.dem.TIFFDBGFIL(2).trimmed(), "undefined");
}

}  // namespace
}  // namespace tervue_test
