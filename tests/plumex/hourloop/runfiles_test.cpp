// The run-time result files: MAXIFILE lines, short-term POSTFILE records,
// QRNXFILE buffers, and the files of a run that saves its state.
#include "plumex/hourloop/runfiles.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "../results/writer_fixture.hpp"

namespace {

using plumex_test::i4_at;
using plumex_test::r8_at;
using plumex_test::RunSize;
using plumex_test::WriterTest;
using V = std::vector<std::string>;

// A line is 88 characters long: 22 for the averaging period, group and date, 28 for the
// coordinates, 24 for the three F7.2 fields and 14 for the value. I8.8 keeps the leading zeros of
// the date.
constexpr const char* THRFRM = "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)";
constexpr const char* PSTFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";

class RunFilesTest : public WriterTest {
protected:
    // A run of rec receptors, grp groups (G1, G2, ...), typ output types
    // and the averaging periods kave, whose hour was modelled.
    void start(int rec, int grp = 1, int typ = 1, std::vector<int> kave = {1})
    {
        RunSize r;
        r.rec = rec;
        r.grp = grp;
        r.typ = typ;
        r.kave = std::move(kave);
        // The loops below read NUMAVE and KAVE from the state and start never sets them itself, so
        // size has to run first.
        size(r);
        for (int g = 1; g <= grp; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
        for (int a = 1; a <= s->opt.NUMAVE; ++a) {
            const int k = s->opt.KAVE(a);
            // " 1-HR" ... "24-HR", "MONTH"
            s->opt.CHRAVE(a) = k == 720 ? std::string("MONTH") : std::string(k < 10 ? " " : "").append(std::to_string(k)).append("-HR");
        }
        s->out.THRFRM = THRFRM;
        s->out.PSTFRM = PSTFRM;
        // With CALCS false, maxfil and qrnxfl pass over the hour, so a test of a calm hour must
        // clear it after start.
        s->hr.CALCS = true;
        s->met.KURDAT = 21030116;
    }
    // Requests a threshold file for group g and averaging period a, both counted from 1, and opens
    // it. A second file in the same test needs a unit of its own, and the unit number reappears in
    // the message keys, as in MAXFL101.
    void maxifile(int g, int a, double thresh, const std::string& name, int unit = 101)
    {
        plumex::Output& u = s->out;
        u.MAXFLE(g, a) = 1;
        u.THRESH(g, a) = thresh;
        u.IMXUNT(g, a) = unit;
        u.THRFIL(g, a) = in_dir(name);
        open_file(unit, name);
    }
    void postfile(int g, int a, bool text, const std::string& name, int unit = 201)
    {
        plumex::Output& u = s->out;
        u.IPSTFL(g, a) = 1;
        // The flag and the form passed to open_file must agree: 1 goes with a formatted unit, 0
        // with an unformatted one.
        u.IPSFRM(g, a) = text ? 1 : 0;
        u.IPSUNT(g, a) = unit;
        u.PSTFIL(g, a) = in_dir(name);
        open_file(unit, name, text ? platform::Form::formatted : platform::Form::unformatted);
    }
    // The threshold is given before the emission factor is applied: with EMIFAC 10, thresh 2.0 is
    // reached by a value of 20.
    void qrnxfile(int a, double thresh, const std::string& name, int unit = 301)
    {
        s->out.IQRNFL(a) = 1;
        s->out.QRNTHR(a) = thresh;
        s->out.IQXUNT(a) = unit;
        open_file(unit, name, platform::Form::unformatted);
    }
};

TEST_F(RunFilesTest, MaxifileLinesAtOrAboveTheThreshold)
{
    start(3, 1, 1, {8, 720});
    receptor(1, 250.0, -75.25, 12.3, 45.6, 1.5);
    receptor(2, 1.0, 2.0, 3.0, 4.0, 5.0);
    receptor(3, 250.0, -75.25, 12.3, 45.6, 1.5);
    maxifile(1, 1, 0.000123, "m8.txt");
    maxifile(1, 2, 1.0, "mm.txt", 102);
    plumex::Array<double>& v = s->res.AVEVAL;
    v(1, 1, 1, 1) = 0.000123;  // equal to the threshold
    v(2, 1, 1, 1) = 0.000122;
    // In F13.5 this value becomes 1234567.89100, which fills all 13 columns.
    v(3, 1, 2, 1) = 1234567.891;
    plumex::maxfil(*s, 1);
    // The second period gets a later date, so its line shows that the date is taken from the state
    // at the time of each call.
    s->met.KURDAT = 21033124;
    plumex::maxfil(*s, 2);
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(lines(101, "m8.txt"),
              V{"   8 G1       21030116     250.00000     -75.25000   12.30   45.60    1.50       0.00012"});
    EXPECT_EQ(lines(102, "mm.txt"),
              V{" 720 G1       21033124     250.00000     -75.25000   12.30   45.60    1.50 1234567.89100"});
}

TEST_F(RunFilesTest, ACalmHourWritesNoMaxifileLineButItsPostRecord)
{
    start(1);
    receptor(1, 1.0, 2.0, 4.0, 5.0, 6.0, "NET1");
    // A threshold of 0 would let the value 3.5 through, so the empty file can come from CALCS
    // alone.
    maxifile(1, 1, 0.0, "m.txt");
    postfile(1, 1, true, "p.txt");
    s->res.AVEVAL(1, 1, 1, 1) = 3.5;
    s->hr.CALCS = false;
    plumex::maxfil(*s, 1);
    plumex::postfl(*s, 1);
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(lines(101, "m.txt"), V{});
    const V l = lines(201, "p.txt");
    EXPECT_EQ(l, V{"       1.00000       2.00000       3.50000     4.00     5.00     6.00    1-HR  "
                   "G1        21030116  NET1    "});
    // PSTFRM adds up to 3*14 + 3*9 + 8 + 3*10 = 107, trailing blanks of the network name included.
    EXPECT_EQ(l.at(0).size(), 107u);
}

TEST_F(RunFilesTest, PostRecordsOfTwoOutputTypes)
{
    start(2, 2, 2);
    receptor(1, 1.0, 2.0, 4.0, 5.0, 6.0, "NET1");
    // A text record carries one value for each output type after the two coordinates, so two types
    // need four F13.5 fields where PSTFRM has three.
    s->out.PSTFRM = "(4(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";
    postfile(2, 1, false, "p.bin");
    postfile(1, 1, true, "p.txt", 202);
    plumex::Array<double>& v = s->res.AVEVAL;
    for (int g = 1; g <= 2; ++g) {
        v(1, g, 1, 1) = 3.5;
        v(2, g, 1, 1) = 1.5;
        v(1, g, 1, 2) = 0.25;
        v(2, g, 1, 2) = 0.75;
    }
    plumex::postfl(*s, 1);
    EXPECT_EQ(message_ids(), V{});
    const std::vector<char> b = bytes(201, "p.bin");
    // The record holds two 4-byte integers, the 8-character group and four doubles, 48 bytes in
    // all. A 4-byte length stands before and after it, which makes 56.
    ASSERT_EQ(b.size(), 4u + 16 + 8 * 2 * 2 + 4);
    EXPECT_EQ(i4_at(b, 0), 48);
    EXPECT_EQ(i4_at(b, 4), 21030116);
    EXPECT_EQ(i4_at(b, 8), 1);
    EXPECT_EQ(std::string(b.data() + 12, 8), "G2      ");
    EXPECT_EQ(r8_at(b, 20), 3.5);   // receptor 1, type 1
    EXPECT_EQ(r8_at(b, 28), 1.5);   // receptor 2, type 1
    EXPECT_EQ(r8_at(b, 36), 0.25);  // receptor 1, type 2
    EXPECT_EQ(r8_at(b, 44), 0.75);
    const V l = lines(202, "p.txt");
    // Text output has a line for each receptor with its types side by side, while the unformatted
    // record holds all receptors of type 1 and then those of type 2.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "       1.00000       2.00000       3.50000       0.25000     4.00     5.00     6.00    1-HR  "
                    "G1        21030116  NET1    ");
    // One more F13.5 field with its blank adds 14 to the 107 characters of a record with one type.
    EXPECT_EQ(l[0].size(), 121u);
}

TEST_F(RunFilesTest, QrnxfileStoresEveryGroupOfAReceptorThatReachesTheThreshold)
{
    start(12, 3);
    qrnxfile(1, 2.0, "q.bin");
    s->opt.EMIFAC(1) = 10.0;  // the threshold 20 in output units
    s->met.ILINE = 30;
    plumex::Array<double>& v = s->res.AVEVAL;
    v(12, 1, 1, 1) = 5.0;
    v(12, 2, 1, 1) = 20.0;  // equal to the threshold
    v(12, 3, 1, 1) = 1.0;
    // In output units the threshold is 20, so receptor 11 at 19 is left out with all its groups.
    v(11, 1, 1, 1) = 19.0;
    plumex::qrnxfl(*s, 1);
    EXPECT_EQ(message_ids(), V{});
    const plumex::Output& u = s->out;
    ASSERT_EQ(u.IPAIR(1), 3);
    // The code is ILINE * 100000 + group * 1000 + receptor: 30 * 100000 + 1 * 1000 + 12 = 3001012.
    EXPECT_EQ(u.IDCONC(1, 1), 3001012);
    EXPECT_EQ(u.IDCONC(1, 2), 3002012);
    EXPECT_EQ(u.IDCONC(1, 3), 3003012);
    // Values are stored divided by EMIFAC, 5 / 10 = 0.5. Groups 1 and 3 are below the threshold
    // and are kept because group 2 reaches it.
    EXPECT_EQ(u.QXCONC(1, 1), 0.5);
    EXPECT_EQ(u.QXCONC(1, 2), 2.0);
    EXPECT_EQ(u.QXCONC(1, 3), 0.1);
    EXPECT_EQ(bytes(301, "q.bin").size(), 0u);  // nothing written before a buffer fills

    // A calm hour stores nothing.
    s->hr.CALCS = false;
    // AVEVAL still holds the qualifying values, so a pass that ignored CALCS would raise the count
    // to 6.
    plumex::qrnxfl(*s, 1);
    EXPECT_EQ(s->out.IPAIR(1), 3);
}

TEST_F(RunFilesTest, AFullQrnxBufferIsWrittenAndEachPeriodKeepsItsOwn)
{
    // Both periods are 1 hour long, so their buffers can be told apart by period index but not by
    // length.
    start(60, 2, 1, {1, 1});
    qrnxfile(1, 1.0, "q1.bin");
    qrnxfile(2, 1.0, "q2.bin", 302);
    s->met.ILINE = 7;
    for (int i = 1; i <= 60; ++i) {
        s->res.AVEVAL(i, 1, 1, 1) = i;
        if (i <= 5) s->res.AVEVAL(i, 2, 2, 1) = 2.0;
    }
    plumex::qrnxfl(*s, 1);
    plumex::qrnxfl(*s, 2);
    EXPECT_EQ(message_ids(), V{});
    // All 60 receptors reach the threshold in group 1, which gives 120 pairs. The buffer is
    // written at 100 and restarts, leaving 20, so its first entry is then receptor 51.
    EXPECT_EQ(s->out.IPAIR(1), 20);
    EXPECT_EQ(s->out.IPAIR(2), 10);
    EXPECT_EQ(s->out.IDCONC(1, 1), 700000 + 1000 + 51);  // receptor 51, group 1
    EXPECT_EQ(s->out.IDCONC(2, 1), 700000 + 1000 + 1);
    const std::vector<char> b = bytes(301, "q1.bin");
    // A full buffer goes out as two records, 100 codes of 4 bytes and then 100 doubles, each
    // between two 4-byte lengths.
    ASSERT_EQ(b.size(), (4u + 400 + 4) + (4 + 800 + 4));
    EXPECT_EQ(i4_at(b, 0), 400);
    EXPECT_EQ(i4_at(b, 4), 701001);     // receptor 1, group 1
    EXPECT_EQ(i4_at(b, 8), 702001);     // receptor 1, group 2
    EXPECT_EQ(i4_at(b, 400), 702050);   // receptor 50, group 2
    EXPECT_EQ(i4_at(b, 408), 800);
    EXPECT_EQ(r8_at(b, 412), 1.0);
    // Groups alternate within a receptor, so the 99th value belongs to receptor 50, group 1.
    EXPECT_EQ(r8_at(b, 412 + 8 * 98), 50.0);
    EXPECT_EQ(bytes(302, "q2.bin").size(), 0u);
}

TEST_F(RunFilesTest, QrnxCodesThatWouldNotBeDistinctOrFitAreRefused)
{
    struct Case {
        int rec, grp, line, irec, igrp;  // the receptor and group that reach the threshold
        bool refused;
    };
    const std::vector<Case> cases = {
        {1000, 1, 1, 1, 1, true},
        {1, 100, 1, 1, 1, true},
        {999, 99, 1, 1, 1, false},
        {1, 1, 21475, 1, 1, true},
        {648, 83, 21474, 648, 1, true},  // code 2147483648 for group 83
        {647, 83, 21474, 647, 1, false}, // 2147483647
    };
    for (const Case& c : cases) {
        fresh();
        start(c.rec, c.grp);
        qrnxfile(1, 1.0, "q.bin");
        s->met.ILINE = c.line;
        s->res.AVEVAL(c.irec, c.igrp, 1, 1) = 2.0;
        plumex::qrnxfl(*s, 1);
        const std::string name = std::to_string(c.rec) + "x" + std::to_string(c.grp) + "@" + std::to_string(c.line);
        EXPECT_EQ(message_keys(), c.refused ? V{"E520|QRNXFL|QRNFL301"} : V{}) << name;
        EXPECT_EQ(s->msg.RUNERR, c.refused) << name;
        // In the 648 case the codes of groups 1 to 82 would fit, yet none is stored: a refusal
        // leaves the buffer as it was. Accepted cases stay below 100 pairs, so no write resets the
        // count.
        EXPECT_EQ(s->out.IPAIR(1), c.refused ? 0 : c.grp) << name;
    }
}

TEST_F(RunFilesTest, ASavingRunReopensEachFileAfterItsPass)
{
    start(1, 1, 1, {1});
    s->ctl.RSTSAV = true;
    maxifile(1, 1, 10.0, "m.txt");  // no line written, reopened all the same
    postfile(1, 1, false, "p.bin");
    plumex::maxfil(*s, 1);
    plumex::postfl(*s, 1);
    EXPECT_EQ(message_ids(), V{});
    // The size is 16 bytes of date, period and group, one double and two 4-byte lengths.
    EXPECT_EQ(std::filesystem::file_size(dir / "p.bin"), 32u);  // whole on disk, the unit open
    // With the files gone, the reopening after the next pass has nothing to open. The E500
    // messages show that a missing file is reported and not created anew.
    std::filesystem::remove(dir / "m.txt");
    std::filesystem::remove(dir / "p.bin");
    plumex::maxfil(*s, 1);
    plumex::postfl(*s, 1);
    EXPECT_EQ(message_keys(), (V{"E500|MAXFIL|MAXFL101", "E500|POSTFL|PSTFL201"}));
    EXPECT_TRUE(s->msg.RUNERR);
}

TEST_F(RunFilesTest, AFailedWriteEndsThePassThere)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    const V expected = {"E520|MAXFIL|MAXFL101", "E520|POSTFL|PSTFL201", "E520|QRNXFL|QRNFL301"};
    for (std::size_t writer = 0; writer < expected.size(); ++writer) {
        fresh();
        start(1, 2);
        s->met.ILINE = 1;
        s->res.AVEVAL(1, 1, 1, 1) = 1.0;
        if (writer == 0) {
            maxifile(1, 1, 0.0, "full");
            // Group 2 has the value 0, which reaches the threshold 0, so it would get a line if
            // the pass went on after the failure.
            maxifile(2, 1, 0.0, "m2.txt", 102);
            plumex::maxfil(*s, 1);
            EXPECT_EQ(lines(102, "m2.txt"), V{});  // the next group is not written
        } else if (writer == 1) {
            postfile(1, 1, true, "full");
            postfile(2, 1, true, "p2.txt", 202);
            plumex::postfl(*s, 1);
            EXPECT_EQ(lines(202, "p2.txt"), V{});
        } else {
            qrnxfile(1, 0.0, "full");
            // Each call adds one receptor with two groups, and the 50th brings the buffer to 100,
            // where the write is first tried.
            for (int k = 0; k < 50; ++k) plumex::qrnxfl(*s, 1);  // 100 values: a buffer to write
        }
        EXPECT_EQ(message_keys(), V{expected[writer]});
        EXPECT_TRUE(s->msg.RUNERR);
    }
}

}  // namespace
