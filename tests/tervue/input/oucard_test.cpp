// The OU pathway: the output files and the files they must never be, the
// debug file names, and the checks of OU FINISHED.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/state.hpp"

namespace {

using namespace tervue_test;

// Each case feeds its records to fresh handlers one at a time and compares the full message list
// in order, so an extra message fails as surely as a missing one. Cases that stop before OU
// FINISHED see only what the record itself raises, without the closing checks.
TEST(TervueOucard, RecordsAndFinished)
{
    struct Case {
        std::vector<std::string> records;  // before OU STARTING: CO and SO records
        std::vector<std::string> messages;
    };
    const std::string rec = "OU RECEPTOR REC.OUT";
    // The closing checks weigh sources against SOURCLOC: SOURCLOC with no source is E190, while
    // three sources without it give W191 carrying the count 3, unless TERRHGTS is PROVIDED. A
    // RECEPTOR record with a wrong parameter count still counts as given, so E200 or E202 comes
    // without E130. DEBUGOPT HILL leaves DEBUGREC and DEBUGSRC refused; under ALL, too few names
    // only warn and too many are an error.
    const std::vector<Case> cases = {
        {{"OU STARTING", "OU FINISHED"}, {"E130 [    RECEPTOR]"}},
        {{"OU STARTING", rec, "OU SOURCLOC SRC.OUT", "OU FINISHED"}, {"E190 [            ]"}},
        {{"SO LOCATION S1 POINT 1 2", "SO LOCATION S2 POINT 1 2", "SO LOCATION S3 POINT 1 2", "OU STARTING",
          rec, "OU FINISHED"},
         {"W191 [           3]"}},
        {{"CO TERRHGTS PROVIDED", "SO LOCATION S1 POINT 1 2 0", "OU STARTING", rec, "OU FINISHED"}, {}},
        {{"SO LOCATION S1 POINT 1 2", "OU STARTING", rec, "OU SOURCLOC SRC.OUT", "OU FINISHED"}, {}},
        {{"OU STARTING", "OU RECEPTOR", "OU FINISHED"}, {"E200 [    RECEPTOR]"}},
        {{"OU STARTING", "OU RECEPTOR A B", "OU FINISHED"}, {"E202 [    RECEPTOR]"}},
        {{"OU STARTING", rec, rec}, {"E135 [    RECEPTOR]"}},
        {{"OU STARTING", "OU RECEPTOR " + std::string(201, 'r')}, {"E210 [         200]"}},
        {{"OU STARTING", "OU RECEPTOR nodir/REC.OUT"}, {"E500 [      RECOUT]"}},
        {{"OU STARTING", "OU DEBUGHIL HILL.DBG"}, {"E150 [    DEBUGHIL]"}},
        {{"CO DEBUGOPT HILL", "OU STARTING", "OU DEBUGREC A B C"}, {"E150 [    DEBUGREC]"}},
        {{"CO DEBUGOPT HILL", "OU STARTING", "OU DEBUGSRC A B C"}, {"E150 [    DEBUGSRC]"}},
        {{"CO DEBUGOPT ALL", "OU STARTING", "OU DEBUGREC A B", "OU DEBUGSRC A B C D", "OU DEBUGHIL"},
         {"W207 [    DEBUGREC]", "E202 [    DEBUGSRC]", "W207 [    DEBUGHIL]"}},
        {{"OU STARTING", rec, "OU FINISHED", "OU STARTING", "OU FINISHED"}, {}},
    };
    for (const Case& c : cases) {
        Handlers h("oucard");
        const fs::path here = fs::current_path();
        // REC.OUT and SRC.OUT are relative and opened as their record is handled, so the folder
        // must change before the first record.
        fs::current_path(h.dir);
        for (const std::string& r : c.records) h << r;
        fs::current_path(here);
        // The second record labels a failure, since the last is often just OU FINISHED.
        EXPECT_EQ(h.messages(), c.messages) << c.records[c.records.size() > 1 ? 1 : 0];
    }
    // FINISHED without STARTING.
    Handlers h("oucard");
    // The missing STARTING does not cut the closing checks short: RECEPTOR is still reported,
    // after it.
    h << "OU FINISHED";
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"E130 [    STARTING]", "E130 [    RECEPTOR]"}));
}

// W191's record carries the message table's text whole, its closing "="
// inside the 50 columns of the record's text.
TEST(TervueOucard, NoSourceLocationTextAsTheTableGivesIt)
{
    Handlers h("ou_w191");
    const fs::path here = fs::current_path();
    fs::current_path(h.dir);
    h << "SO LOCATION S1 POINT 1 2" << "OU STARTING" << "OU RECEPTOR REC.OUT" << "OU FINISHED";
    fs::current_path(here);
    const std::vector<Message> m = h.records();
    // Must stop the test on failure, as m[0] is read next.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id(), "W191");
    // Offset 23 counts from zero; the expected text is exactly 50 characters, so losing even its
    // last "=" would fail.
    EXPECT_EQ(m[0].record.substr(23, 50), "No SOURLOC keyword spec with EXTRACT option, NSRC=");
}

TEST(TervueOucard, FileNames)
{
    Handlers h("ou_names");
    // The working folder stays unchanged here, so the output names carry the full path.
    const std::string dir = h.dir.string();
    tervue::Files& f = h.s->fil;
    // Preset names show that a DEBUGREC or DEBUGSRC record replaces what was there.
    f.RECDET_FILE = "RECDETAIL.OUT";
    f.SRCELV_FILE = "SRCELV.OUT";
    // The 201-character first name of DEBUGSRC is refused alone: its third name, S3, is still
    // stored.
    h << "CO DEBUGOPT ALL" << "SO LOCATION S1 POINT 1 2" << "OU STARTING" << "OU RECEPTOR " + dir + "/Rec.Out"
      << "OU SOURCLOC " + dir + "/Src.Out" << "OU DEBUGHIL Hill.Dbg" << "OU DEBUGREC r1 R2 r3"
      << "OU DEBUGSRC " + std::string(201, 's') + " S2 S3" << "OU RECEPTOR " + dir + "/other";
    EXPECT_EQ(f.RECFIL.trimmed(), dir + "/Rec.Out");
    EXPECT_EQ(f.SRCFIL.trimmed(), dir + "/Src.Out");
    EXPECT_TRUE(fs::exists(h.dir / "Rec.Out"));
    EXPECT_TRUE(fs::exists(h.dir / "Src.Out"));
    EXPECT_FALSE(fs::exists(h.dir / "other"));  // a refused repeat opens nothing
    EXPECT_EQ(f.CALCHC_FILE.trimmed(), "Hill.Dbg");
    EXPECT_EQ(f.RECDET_FILE.trimmed(), "r1");
    EXPECT_EQ(f.RECNDEM_FILE.trimmed(), "R2");
    EXPECT_EQ(f.RECELV_FILE.trimmed(), "r3");
    EXPECT_EQ(f.SRCELV_FILE.trimmed(), "S3");
    EXPECT_EQ(f.SRCDET_FILE.trimmed(), "");  // too long: left as it was
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"E210 [         200]", "E135 [    RECEPTOR]"}));
}

// An output file is never a file the run reads or writes, under any of its
// names: E500, and the file keeps its bytes.
TEST(TervueOucard, OutputFilesAreNeverTheRunsOtherFiles)
{
    struct Case {
        std::string ou;       // the output records
        std::string refused;  // the output file refused
        std::string kept;     // the file that keeps its bytes
    };
    const std::vector<Case> cases = {
        {"OU RECEPTOR run.inp\n", "RECOUT", "run.inp"},
        {"OU RECEPTOR run.out\n", "RECOUT", ""},
        {"OU RECEPTOR ./sub/../run.inp\n", "RECOUT", "run.inp"},
        {"OU RECEPTOR inc.txt\n", "RECOUT", "inc.txt"},
        {"OU RECEPTOR inc_link.txt\n", "RECOUT", "inc.txt"},
        {"OU RECEPTOR t.dem\n", "RECOUT", "t.dem"},
        {"OU RECEPTOR x.out\nOU SOURCLOC x.out\n", "SRCOUT", ""},
        {"OU RECEPTOR r.out\nOU SOURCLOC inc.txt\n", "SRCOUT", "inc.txt"},
    };
    for (const Case& c : cases) {
        const auto dir = scratch_dir("ou_files");
        // The folder must exist for ./sub/../run.inp to resolve to the runstream.
        fs::create_directory(dir / "sub");
        write_file(dir / "inc.txt", "RE DISCCART 1 2\n");
        // A hard link is a second name for the same file, which comparing path text cannot reveal.
        fs::create_hard_link(dir / "inc.txt", dir / "inc_link.txt");
        write_file(dir / "t.dem", "terrain\n");
        // Sources are added only along with SOURCLOC: either one without the other would bring
        // E190 or W191 beside the expected E500.
        const bool sources = c.ou.find("SOURCLOC") != std::string::npos;
        const std::string rs = with_co("CO STARTING\nCO DATAFILE t.dem\nCO FINISHED\n" +
                                       std::string(sources ? "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO FINISHED\n" : "") +
                                       "RE STARTING\nRE INCLUDED inc.txt\nRE FINISHED\n"
                                       "OU STARTING\n" + c.ou + "OU FINISHED\n");
        // Written ahead of the run so that its lines can be read into before.
        write_file(dir / "run.inp", rs);
        const std::vector<std::string> before = c.kept.empty() ? std::vector<std::string>{} : read_lines(dir / c.kept);
        const TervueRun run = run_text(dir, rs);
        std::vector<std::string> got;
        for (const Message& m : run.messages()) got.push_back(m.id() + " " + m.detail());
        // The detail is right-aligned in 12 columns, hence six blanks before the six-letter RECOUT
        // or SRCOUT, plus the separator.
        EXPECT_EQ(got, std::vector<std::string>{"E500       " + c.refused}) << c.ou;
        if (!c.kept.empty()) {
            // Guards the next check, which two empty lists would pass.
            EXPECT_FALSE(before.empty());
            EXPECT_EQ(read_lines(dir / c.kept), before) << c.ou;
        }
        EXPECT_NE(run.status, 0);
    }
}

}  // namespace
