// The pre-scan's counts: terrain files, sources, receptors of discrete
// records and of closed networks, networks and their largest point counts,
// INCLUDED files one level deep, the floors of 1, and the end at OU
// FINISHED.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/preset.hpp"
#include "tervue/framework/state.hpp"

namespace {

using namespace tervue_test;

// The members stand in the order of the brace lists below, which fill them by position; a new or
// moved member means changing prescan and each expected list.
struct Counts {
    int NDEM, NSRC, NREC, NNET, IXM, IYM, NARC;
    bool operator==(const Counts&) const = default;
};

// GoogleTest prints a failed comparison through this operator. It has to be in the namespace of
// Counts to be found.
std::ostream& operator<<(std::ostream& o, const Counts& c)
{
    return o << "NDEM " << c.NDEM << " NSRC " << c.NSRC << " NREC " << c.NREC << " NNET " << c.NNET
             << " IXM " << c.IXM << " IYM " << c.IYM << " NARC " << c.NARC;
}

// The pre-scan of runstream (run.inp in dir): its counts, and the message
// records it left.
struct Scan {
    Counts counts{};
    std::vector<Message> messages;
    std::string first_record_after;  // the record the runstream is at afterwards
};

// Runs preset on a fresh state, so no count carries over from an earlier call, and checks what
// each scan must leave behind: line counter 0, a blank network id and the runstream at its first
// record.
Scan prescan(const fs::path& dir, const std::string& runstream)
{
    write_file(dir / "run.inp", runstream);
    auto s = std::make_unique<tervue::State>();
    const fs::path here = fs::current_path();
    // The runstream is opened by its bare name and the INCLUDED records name files without a
    // folder, so dir must be the working folder until preset returns.
    fs::current_path(dir);
    platform::OpenSpec o;
    o.file = "run.inp";
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    EXPECT_TRUE(platform::ok(s->io.units.open(s->fil.INUNIT, o)));
    // preset records its messages on this unit, so it has to be open before the call; it is closed
    // again before the file is read back.
    EXPECT_TRUE(open_messages(*s, dir / "m.tmp"));
    tervue::preset(*s);
    fs::current_path(here);

    Scan scan;
    const tervue::Sizes& z = s->sz;
    scan.counts = {z.NDEM, z.NSRC, z.NREC, z.NNET, z.IXM, z.IYM, z.NARC};
    EXPECT_EQ(s->rs.ILINE, 0);
    EXPECT_TRUE(s->net.PNETID.blank());
    EXPECT_TRUE(platform::ok(s->io.units.read_line(s->fil.INUNIT, scan.first_record_after)));
    EXPECT_TRUE(platform::ok(s->io.units.close(s->msg.IERUNT)));
    // The records are kept as written, without padding. Message::detail() starts at offset 74, and
    // substr throws on a record shorter than that.
    for (const std::string& l : read_lines(dir / "m.tmp")) scan.messages.push_back({l});
    return scan;
}

TEST(TervuePreset, CountsOfTheRunstream)
{
    struct Case {
        const char* what;
        std::string runstream;
        Counts expect;
    };
    // Neither terrain file is written to the folder, yet NDEM is 2 and no message is expected: the
    // pre-scan counts the records whether or not the files exist.
    const std::string co = "CO STARTING\nCO DATAFILE a.dem\nCO DATAFILE missing.dem\nCO FINISHED\n";
    const std::string end = "OU STARTING\nOU FINISHED\n";
    // In the second case G1 gives 3 x 4 = 12 receptors, G2 10 x 2 = 20 and the discrete records 5,
    // together 37; IXM 10 comes from G2 and IYM 4 from G1. S1 is located twice and counts twice.
    // In the case with the bad number, IXM is 4 because both fields of "3 x" are added to the
    // first two, though G1 yields no receptors. In the spoiled case P1 still sets IYM to 2, and G1
    // gives 2 x 1 = 2 receptors, as the YY record adds nothing.
    const Case cases[] = {
        {"nothing to count: every count 1", MINIMAL, {1, 1, 1, 1, 1, 1, 1}},
        {"two Cartesian networks and five discrete receptors",
         co + "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION S1 POINT 1 1\nSO FINISHED\n"
              "RE STARTING\n"
              "RE GRIDCART G1 STA\n   GRIDCART G1 XPNTS 1 2 3\nRE GRIDCART G1 YPNTS 1 2 3 4\n"
              "RE GRIDCART G1 END\n"
              "RE GRIDCART G2 STA\nRE GRIDCART G2 XYINC 0 10 100 0 2 100\nRE GRIDCART G2 END\n"
              "RE DISCCART 1 1\nRE DISCCART 2 2\nRE EVALCART 1 1 0 0 A\nRE DISCPOLR S1 1 1\n"
              "RE DISCPOLR S1 2 2\nRE FINISHED\n" + end,
         {2, 2, 37, 2, 10, 4, 37}},
        {"polar distances on two records and generated directions",
         "RE STARTING\nRE GRIDPOLR P1 STA\nRE GRIDPOLR P1 ORIG 0 0\nRE GRIDPOLR P1 DIST 100 200 300\n"
         "RE GRIDPOLR P1 DIST 400 500\nRE GRIDPOLR P1 GDIR 36 10 10\nRE GRIDPOLR P1 END\n"
         "RE FINISHED\n" + end,
         {1, 1, 180, 1, 5, 36, 180}},
        {"an x count of 2.5 counts 3",
         "RE STARTING\nRE GRIDCART G1 STA\nRE GRIDCART G1 XYINC 0 2.5 100 0 2 100\n"
         "RE GRIDCART G1 END\nRE FINISHED\n" + end,
         {1, 1, 6, 1, 3, 2, 6}},
        {"no END, a bad number, GDIR with 4 values: networks without receptors",
         "RE STARTING\nRE GRIDCART G1 STA\nRE GRIDCART G1 XPNTS 1 2\nRE GRIDCART G1 YPNTS 1 2 3\n"
         "RE GRIDCART G1 XPNTS 3 x\nRE GRIDCART G1 END\n"
         "RE GRIDPOLR P2 STA\nRE GRIDPOLR P2 DIST 1 2\nRE GRIDPOLR P2 GDIR 36 10 10 10\n"
         "RE GRIDPOLR P2 END\nRE GRIDCART G3 STA\nRE GRIDCART G3 XPNTS 1 2\n"
         "RE GRIDCART G3 YPNTS 1\nRE FINISHED\n" + end,
         {1, 1, 1, 3, 4, 3, 1}},
        {"another id while a polar network is open spoils it; GRIDCART ignores it",
         "RE STARTING\nRE GRIDPOLR P1 STA\nRE GRIDPOLR P1 DIST 1 2\nRE GRIDPOLR P1 DDIR 10 20\n"
         "RE GRIDPOLR XX DIST 5\nRE GRIDPOLR P1 END\n"
         "RE GRIDCART G1 STA\nRE GRIDCART G1 XPNTS 1 2\nRE GRIDCART YY YPNTS 1 2 3\n"
         "RE GRIDCART G1 YPNTS 4\nRE GRIDCART G1 END\nRE FINISHED\n" + end,
         {1, 1, 2, 2, 2, 2, 2}},
        {"a second STARTING starts the counts again",
         "SO STARTING\nSO LOCATION A POINT 0 0\nSO STARTING\nSO LOCATION B POINT 0 0\n"
         "SO LOCATION C POINT 0 0\nSO FINISHED\nRE STARTING\nRE DISCCART 1 1\nRE GRIDCART G STA\n"
         "RE GRIDCART G XPNTS 1 2 3 4 5\nRE STARTING\nRE DISCCART 1 1\nRE FINISHED\n" + end,
         {1, 2, 1, 1, 1, 1, 1}},
        {"records after OU FINISHED count nothing",
         "CO STARTING\nCO FINISHED\nRE STARTING\nRE DISCCART 1 1\nRE DISCCART 1 1\nRE FINISHED\n" + end +
             "CO DATAFILE a.dem\nCO DATAFILE b.dem\nSO LOCATION A POINT 0 0\nSO LOCATION B POINT 0 0\n"
             "RE DISCCART 1 1\nRE DISCCART 1 1\nRE DISCCART 1 1\n",
         {1, 1, 2, 1, 1, 1, 2}},
        {"blank, comment, unknown and NO ECHO records are skipped; a blank pathway continues",
         "CO STARTING\n\nCO DATAFILE a.dem\n** CO DATAFILE b.dem\nXX DATAFILE c.dem\n"
         "CO DATAFILX d.dem\nNO ECHO\n   DATAFILE e.dem\nCO FINISHED\n" + end,
         {2, 1, 1, 1, 1, 1, 1}},
    };
    // One folder serves all cases: each prescan rewrites run.inp and replaces m.tmp, so no message
    // carries over to the next case.
    const auto dir = scratch_dir("preset");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scan scan = prescan(dir, c.runstream);
        EXPECT_EQ(scan.counts, c.expect);
        EXPECT_TRUE(scan.messages.empty());
        // Rewound: the setup pass reads from the first record.
        EXPECT_EQ(scan.first_record_after, c.runstream.substr(0, c.runstream.find('\n')));
    }
}

TEST(TervuePreset, IncludedFilesOneLevelDeep)
{
    const auto dir = scratch_dir("preset_inc");
    // A file included from SO holds RE records too (no RE STARTING comes
    // after it to zero them), and an INCLUDED record that is not followed;
    // CO and OU records do nothing there.
    write_file(dir / "so.inc",
               "SO LOCATION A POINT 0 0\nSO LOCATION A POINT 0 0\nRE DISCCART 1 1\n"
               "SO INCLUDED nested.inc\nCO DATAFILE x.dem\nOU FINISHED\nSO LOCATION B POINT 0 0\n");
    // The nested file exists, so a source N missing from the count shows that the record was not
    // followed, not that its file was absent.
    write_file(dir / "nested.inc", "SO LOCATION N POINT 0 0\n");
    // The mixed-case name checks that the file name is used as typed; upper-cased, it would not be
    // found on a case-sensitive file system.
    write_file(dir / "Re.Inc", "RE GRIDCART G STA\nRE GRIDCART G XPNTS 1 2\nRE GRIDCART G YPNTS 1 2\n"
                               "RE GRIDCART G END\nSO LOCATION C POINT 0 0\n");
    const Scan scan = prescan(dir, "SO STARTING\nSO INCLUDED so.inc\nSO INCLUDED so.inc extra\n"
                                   "SO FINISHED\nRE INCLUDED Re.Inc\nRE INCLUDED\n"
                                   "RE INCLUDED Re.Inc\nRE FINISHED\n" + MINIMAL.substr(MINIMAL.find("OU")));
    // Sources: so.inc gives 3 (A, A, B) and each of the two passes over Re.Inc gives C, so 5; the
    // record with the extra field adds none. Receptors: 1 discrete and twice 2 x 2, so 9. B
    // follows OU FINISHED in so.inc and still counts, so that record does not end the scan there.
    // The parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(scan.counts, (Counts{1, 5, 9, 2, 2, 2, 9}));
    EXPECT_TRUE(scan.messages.empty());

    // One character more than 200, the limit that the E210 message gives as its detail.
    const std::string long_name(201, 'a');
    const Scan bad = prescan(dir, "SO STARTING\nSO INCLUDED missing.inc\nSO LOCATION A POINT 0 0\n"
                                  "SO INCLUDED " + long_name + "\nSO FINISHED\n");
    EXPECT_EQ(bad.counts.NSRC, 1);
    // ASSERT, because the lines below index both messages.
    ASSERT_EQ(bad.messages.size(), 2u);
    EXPECT_EQ(bad.messages[0].path(), "SO");
    EXPECT_EQ(bad.messages[0].id(), "E500");
    EXPECT_EQ(bad.messages[0].record.substr(7, 8), "       1");
    EXPECT_EQ(bad.messages[0].routine(), "PREINC");
    EXPECT_EQ(bad.messages[0].detail(), "     INCFILE");
    EXPECT_EQ(bad.messages[1].id(), "E210");
    EXPECT_EQ(bad.messages[1].detail(), "         200");
}

TEST(TervuePreset, AMissingIncludedFileIsListedInTheRunsSummary)
{
    const auto dir = scratch_dir("preset_run");
    // with_co adds RUNORNOT NOT among its records, so this is a setup-only run; the pre-scan's
    // message must still reach the summary in its report.
    const TervueRun run =
        run_text(dir, with_co("CO STARTING\nCO FINISHED\nRE STARTING\nRE INCLUDED missing.inc\n"
                              "RE FINISHED\nOU STARTING\nOU FINISHED\n"));
    const std::vector<Message> m = run.messages();
    // Searched for by code and routine, so the test does not depend on which other messages the
    // summary lists or on their order.
    const auto e500 = std::find_if(m.begin(), m.end(), [](const Message& x) {
        return x.id() == "E500" && x.routine() == "PREINC";
    });
    // Has to stop the test on failure, since the iterator is dereferenced next.
    ASSERT_NE(e500, m.end());
    EXPECT_EQ(e500->path(), "RE");
    EXPECT_EQ(e500->detail(), "     INCFILE");
}

}  // namespace
