// OU POSTFILE and the PERIOD/ANNUAL post-file writer: the record, the unit
// of each group and period, the header lines of a new short-term text file,
// the continued file of a restarted run, and the blocks that pstann writes
// (text and unformatted, and a failed write).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plumex/framework/allocate.hpp"
#include "plumex/output/oufiles.hpp"
#include "result_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::read_lines;
using plumex_test::ResultFileTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// PSTFRM of a run of two output types.
constexpr const char* PSTFRM2 = "(4(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";

// SetUp gives each test the ANNUAL state; a test that needs PERIOD, or a clean state for each case
// of a loop, calls start again. The usual path is feed for the records, end_setup, receptor for
// the values, then pstann to write them. Whether a short-term file gets header lines is settled
// while its record is handled, so flags that matter there must be set before feed.
class OupostTest : public ResultFileTest {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        start();
    }

    // A state sized for a CONC and DEPOS run with the averages 1 and 8
    // hours and long (ANNUAL or PERIOD), ten groups, STACKS and G2 to G10,
    // and two receptors.
    void start(const std::string& averages = "1 8 ANNUAL")
    {
        // start can run many times in one test, so the old state goes first. The last assertion
        // demands an empty message list, because the tests compare complete lists of message ids.
        fresh();
        std::string groups;
        for (int g = 1; g <= 10; ++g) groups += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
        // This text gives the sizes, but its SO, RE and OU records are not carried out: the groups
        // and receptors are filled in by hand below. The POSTFILE record in it therefore does not
        // count as the first one for group 1 and the 1-hour period.
        size("CO STARTING\nCO MODELOPT CONC DEPOS\nCO AVERTIME " + averages +
             "\nSO STARTING\nSO LOCATION S1 POINT 0 0\n" + groups +
             "RE STARTING\nRE DISCCART 0 0\nRE DISCCART 1 1\n"
             "OU STARTING\nOU POSTFILE 1 G1 PLOT a.txt\nOU FINISHED\n");
        feed(V{"CO MODELOPT CONC DEPOS", "CO AVERTIME " + averages});
        s->grp.NUMGRP = 10;
        for (int g = 2; g <= 10; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
        s->grp.GRPID(1) = "STACKS";
        s->rec.NUMREC = 2;
        // With RUN false a POSTFILE record leaves an existing file untouched, so the tests that
        // read header lines depend on this.
        s->opt.RUN = true;
        plumex::Header& h = s->hdr;
        h.TITLE1 = "First title";
        h.TITLE2 = "Second title";
        h.C_METVER = "21112";
        h.RUNDAT = "12/27/26";
        h.RUNTIM = "12:34:56";
        h.MODOPS_STRING = "NonDFAULT  CONC  DDEP";
        // Column positions in the tests rest on this format. Four fields of 14, three of 9, then 8
        // and 10 characters make 101; after two blanks the I8.8 field fills columns 104 to 111.
        ASSERT_EQ(s->out.PSTFRM.trimmed(), PSTFRM2);
        ASSERT_EQ(message_ids(), V{});
    }

    // The files as a good setup leaves them.
    void end_setup() { end_setup_files(); }

    // Receptor i's place, heights and network, and its values: conc and
    // depo times the group's number.
    void receptor(int i, double x, double y, double conc, double depo)
    {
        // The arrays are allocated on the first call for a state, so the second receptor does not
        // disturb the values stored for the first.
        if (s->res.ANNVAL.size() == 0) plumex::allresult(*s);
        plumex::Receptors& rc = s->rec;
        rc.AXR(i) = x;
        rc.AYR(i) = y;
        rc.AZELEV(i) = 12.5;
        rc.AZHILL(i) = 40.0;
        rc.AZFLAG(i) = 1.5;
        rc.NETID(i) = "GRID1";
        for (int g = 1; g <= 10; ++g) {
            // Scaling by the group number shows which group a file was written from: a conc of
            // 1.25 appears as 3.75 in the file of G3.
            s->res.ANNVAL(i, g, 1) = conc * g;
            s->res.ANNVAL(i, g, 2) = depo * g;
        }
    }
};

// The first line of the block of dashes of a two-type file.
const std::string DASHES2 =
    "* ____________  ____________  ____________  ____________   ______   ______   ______  "
    "______  ________  ________  ________";

TEST_F(OupostTest, RecordErrors)
{
    struct Case {
        std::string fields;
        V messages;
    };
    // Besides missing and surplus fields, the table covers a bad period, group, format and unit.
    // Unit 30 is refused with E560, while 31 is accepted in the next test.
    const std::vector<Case> cases = {
        {"", {"E200 POSTFILE"}},
        {"8 STACKS PLOT", {"E201 POSTFILE"}},
        {"8 STACKS PLOT a.txt 40 x", {"E202 POSTFILE"}},
        {"8X STACKS PLOT a.txt", {"E208 POSTFILE"}},
        {"MONTH STACKS PLOT a.txt", {"E208 POSTFILE"}},  // no monthly averages
        {"3 STACKS PLOT a.txt", {"E203 AVEPER"}},
        {"PERIOD STACKS PLOT a.txt", {"E203 AVEPER"}},  // hint " AVEPER " in an ANNUAL run
        {"8 OTHERS PLOT a.txt", {"E203 GRPID"}},
        {"8 STACKS TEXT a.txt", {"E203 FORMAT"}},
        {"ANNUAL OTHERS PLOT a.txt", {"E203 GRPID"}},
        {"ANNUAL STACKS TEXT a.txt", {"E203 FORMAT"}},
        {"8 STACKS PLOT a.txt 30", {"E560 POSTFILE"}},
        {"ANNUAL STACKS UNFORM a.txt 9X", {"E208 POSTFILE"}},
    };
    for (const Case& c : cases) {
        // A new state for each case keeps the messages and flags of one bad record out of the
        // next.
        start();
        feed("OU POSTFILE " + c.fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.PPFILE) << c.fields;
        // ANPOST follows the keyword that was accepted as the long-term average. PERIOD in an
        // ANNUAL run is refused and leaves it false, while PPFILE is set even by a record with no
        // fields.
        EXPECT_EQ(s->out.ANPOST, c.fields.starts_with("ANNUAL")) << c.fields;
    }
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    // The module name shows which handler refused the record: a PERIOD record in an ANNUAL run
    // fails in OUPOST, before PERPST, which deals with the accepted long-term records, is reached.
    start();
    feed("OU POSTFILE PERIOD STACKS PLOT a.txt");
    EXPECT_EQ(message_records().at(0).module, "OUPOST");
    feed("OU POSTFILE ANNUAL STACKS TEXT a.txt");
    EXPECT_EQ(message_records().at(1).module, "PERPST");
}

TEST_F(OupostTest, UnitsOfTheGroupAndPeriod)
{
    // Without a unit field the unit is 200 + 10 * group + period, so group 3 and period 2 give
    // 232, and group 10 and period 1 give 301. Long-term files use 295 + 10 * group: 395 for group
    // 10 and 315 for group 2.
    feed("OU POSTFILE 8 G3 UNFORM " + in_dir("a.bin"));
    feed("OU POSTFILE 7.6 G3 PLOT " + in_dir("b.txt"));  // the 8-hour period again
    feed("OU POSTFILE 1 G10 PLOT " + in_dir("c.txt"));
    feed("OU POSTFILE ANNUAL G10 PLOT " + in_dir("d.txt"));
    feed("OU POSTFILE ANNUAL G10 PLOT " + in_dir("e.txt"));  // the group's again
    feed("OU POSTFILE ANNUAL G2 PLOT " + in_dir("f.txt") + " 101");
    feed("OU POSTFILE 1 STACKS PLOT " + in_dir("g.txt") + " 31");
    // In record order: the repeat of G3, units 301 and 395 of group 10, the repeat of G10, and the
    // chosen unit 101. Units 232 and 31 bring no W565.
    EXPECT_EQ(message_ids(), (V{"E211 POSTFILE", "W565 POSTFILE", "W565 POSTFILE",
                                "E211 POSTFILE", "W565 POSTFILE"}));
    const plumex::Output& u = s->out;
    EXPECT_EQ(u.IPSUNT(3, 2), 232);
    // The count rises for the refused repeat too, so 2 means two records were seen, not two files.
    // The name and unit stay those of the first record.
    EXPECT_EQ(u.IPSTFL(3, 2), 2);
    EXPECT_EQ(u.IPSFRM(3, 2), 1);  // set before the repeat was found
    EXPECT_EQ(u.PSTFIL(3, 2), in_dir("a.bin"));
    EXPECT_EQ(u.IPSUNT(10, 1), 301);
    EXPECT_EQ(u.IAPUNT(10), 395);
    EXPECT_EQ(u.ANNPST(10), in_dir("d.txt"));
    EXPECT_EQ(u.IANPST(10), 2);
    EXPECT_EQ(u.IAPUNT(2), 101);
    EXPECT_EQ(u.IPSUNT(1, 1), 31);
    for (int unit : {232, 301, 395, 101, 31}) EXPECT_TRUE(s->io.units.is_open(unit)) << unit;
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_FALSE(fs::exists(dir / "e.txt"));

    start();
    feed("OU POSTFILE 8 G3 PLOT " + in_dir("no/such/folder/a.txt"));
    feed("OU POSTFILE ANNUAL G2 UNFORM " + in_dir("no/such/folder/b.bin"));
    // The field of E500 carries the derived unit, which tells the short-term file (232) from the
    // long-term one (315).
    EXPECT_EQ(message_ids(), (V{"E500 PSTFL232", "E500 PSTFL315"}));
    EXPECT_EQ(message_records().at(0).module, "OUPOST");
    EXPECT_EQ(message_records().at(1).module, "PERPST");
}

TEST_F(OupostTest, SharedFilesAndConflicts)
{
    // Two records may share a file when both the name and the unit agree. The later records break
    // this in three ways: same name on another unit, same unit with another name, and a long-term
    // record that clashes with a short-term one.
    feed("OU POSTFILE 8 STACKS PLOT " + in_dir("a.txt") + " 40");
    feed("OU POSTFILE 1 G2 PLOT " + in_dir("a.txt") + " 40");       // shared
    feed("OU POSTFILE ANNUAL G2 PLOT " + in_dir("a.txt") + " 40");  // shared, no header
    feed("OU POSTFILE 1 G3 PLOT " + in_dir("a.txt") + " 41");       // E550
    feed("OU POSTFILE ANNUAL G3 PLOT " + in_dir("b.txt") + " 40");  // E550
    feed("OU POSTFILE 8 G4 PLOT " + in_dir("c.txt") + " 42");
    feed("OU POSTFILE ANNUAL G4 PLOT " + in_dir("c.txt") + " 43");  // E550
    EXPECT_EQ(message_ids(), (V{"E550 POSTFILE", "E550 POSTFILE", "E550 POSTFILE"}));
    EXPECT_EQ(message_records().at(1).module, "PERPST");
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_FALSE(s->io.units.is_open(41));
    EXPECT_FALSE(s->io.units.is_open(43));
    s->msg.FATAL = false;  // as if the setup had ended well
    end_setup();
    const V lines = file_lines(40, "a.txt");
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[3].substr(0, 42), "*         POST/PLOT FILE OF CONCURRENT  8-");
    EXPECT_EQ(lines[11].substr(0, 42), "*         POST/PLOT FILE OF CONCURRENT  1-");
}

TEST_F(OupostTest, HeaderLinesOfAShortTermTextFile)
{
    s->rec.NUMREC = 144;
    feed("OU POSTFILE 8 STACKS PLOT " + in_dir("a.txt"));
    feed("OU POSTFILE 8 G2 UNFORM " + in_dir("b.bin"));
    feed("OU POSTFILE ANNUAL G3 PLOT " + in_dir("c.txt"));
    ASSERT_EQ(message_ids(), V{});
    end_setup();
    const V lines = file_lines(212, "a.txt");
    ASSERT_EQ(lines.size(), 8u);
    // The prefix takes 19 characters. The first title fills 68 (11 + 57) before five more blanks,
    // and the second fills 73 (12 + 61), so the date and the time both start in column 93.
    EXPECT_EQ(lines[0], "* PLUMEX ( 18081): First title" + std::string(57, ' ') + "     12/27/26");
    EXPECT_EQ(lines[1], "* SKYVAN (21112 ): Second title" + std::string(61, ' ') + "12:34:56");
    EXPECT_EQ(lines[2], "* MODELING OPTIONS USED: NonDFAULT  CONC  DDEP");
    EXPECT_EQ(lines[3], "*         POST/PLOT FILE OF CONCURRENT  8-HR VALUES FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[4], "*         FOR A TOTAL OF   144 RECEPTORS.");
    // The format text is padded to 200 characters, so the trailing blanks are part of the expected
    // line.
    EXPECT_EQ(lines[5], "*         FORMAT: " + std::string(PSTFRM2) +
                            std::string(200 - std::strlen(PSTFRM2), ' '));
    EXPECT_EQ(lines[6], "*        X             Y      AVERAGE CONC    TOTAL DEPO    ZELEV    "
                        "ZHILL    ZFLAG    AVE     GRP       DATE     NET ID");
    EXPECT_EQ(lines[7], DASHES2);
    // Unformatted files have no header lines, and a long-term text file gets its header from
    // pstann together with the values, so both are empty after setup.
    EXPECT_EQ(fs::file_size(dir / "b.bin"), 0u);
    EXPECT_EQ(fs::file_size(dir / "c.txt"), 0u);
}

TEST_F(OupostTest, NoHeaderLinesWhenSwitchedOffOrNotRunning)
{
    struct Case {
        const char* what;
        void (*set)(plumex::State&);
    };
    const std::vector<Case> cases = {
        {"NOHEADER", [](plumex::State& st) { st.out.L_NOHEADER[1] = true; }},
        {"RUNORNOT NOT", [](plumex::State& st) { st.opt.RUN = false; }},
        {"fatal message", [](plumex::State& st) { st.msg.FATAL = true; }},
    };
    for (const Case& c : cases) {
        start();
        // The old line separates two outcomes: a file made anew without a header is empty, and a
        // file that was left alone still holds it.
        write_file(dir / "a.txt", "old\n");
        c.set(*s);
        feed("OU POSTFILE 1 STACKS PLOT " + in_dir("a.txt"));
        // FATAL is cleared after feed, so the third case shows that the header was already skipped
        // when the record was handled.
        s->msg.FATAL = false;
        // A run that only checks its setup leaves the file as it was.
        const bool run = s->opt.RUN;
        end_setup();
        EXPECT_EQ(file_lines(211, "a.txt"), run ? V{} : V{"old"}) << c.what;
    }
}

TEST_F(OupostTest, RestartContinuesAShortTermFile)
{
    // Two output types: the date in columns 104 to 111.
    auto data = [](const std::string& date) { return std::string(103, ' ') + date + "  GRID1"; };
    // The restart date has a four-digit year, 2021063024, and the file has two digits. Lines up to
    // and including 21063024 stay, with the headers between them; 21070103 is the first one past
    // it.
    const V old = {"* header", data("21063021"), "* header", data("21063024"), data("21070103"),
                   data("21070104")};
    std::string text;
    for (const std::string& l : old) text += l + "\n";
    for (bool multyear : {false, true}) {
        start();
        restart_from(2021063024);
        s->ctl.MULTYR = multyear;
        write_file(dir / "a.txt", text);
        feed("OU POSTFILE 8 STACKS PLOT " + in_dir("a.txt"));
        // A multiple-year run reports the first later date, while an ordinary restart drops those
        // lines silently. The file is cut at the same place either way.
        EXPECT_EQ(message_ids(), multyear ? V{"E593 21070103"} : V{}) << multyear;
        end_setup();
        // Writing one more line shows where the unit stands: it must follow the last kept record
        // and replace what came after.
        ASSERT_EQ(s->io.units.write_line(212, "next"), platform::Status::ok);
        EXPECT_EQ(file_lines(212, "a.txt"), (V{old[0], old[1], old[2], old[3], "next"})) << multyear;
    }

    start();
    restart_from(2021063024);
    feed("OU POSTFILE 8 STACKS PLOT " + in_dir("missing.txt"));
    EXPECT_EQ(message_ids(), V{"E585 POSTFILE"});
    EXPECT_FALSE(fs::exists(dir / "missing.txt"));
}

TEST_F(OupostTest, RestartCreatesThePeriodFileAnew)
{
    // Unlike a short-term file, a long-term one needs no earlier file on a restart, since pstann
    // writes its blocks whole. An existing file is emptied.
    for (bool existing : {false, true}) {
        start("1 8 PERIOD");
        restart_from(2021063024);
        if (existing) write_file(dir / "p.txt", "old\n");
        feed("OU POSTFILE PERIOD STACKS PLOT " + in_dir("p.txt"));
        EXPECT_EQ(message_ids(), V{}) << existing;
        end_setup();
        EXPECT_EQ(file_lines(305, "p.txt"), V{}) << existing;
    }
}

TEST_F(OupostTest, AnnualTextBlocks)
{
    feed("OU POSTFILE ANNUAL STACKS PLOT " + in_dir("a.txt"));
    s->out.L_NOHEADER.fill(true);  // no effect on the long-term files
    ASSERT_EQ(message_ids(), V{});
    end_setup();
    receptor(1, 350.0, -1200.25, 1.234567, 0.000123);
    receptor(2, -75.5, 20.0, 0.5, 0.0);
    s->met.KURDAT = 21123124;
    for (int year = 1; year <= 2; ++year) {
        s->hr.NUMYRS = year;
        plumex::pstann(*s);
    }
    EXPECT_EQ(message_ids(), V{});
    const V lines = file_lines(305, "a.txt");
    // Each year adds eight header lines and two receptors, so the block of year 2 starts at index
    // 10.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3], "*         POST/PLOT FILE OF ANNUAL VALUES FOR YEAR   1 FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[13], "*         POST/PLOT FILE OF ANNUAL VALUES FOR YEAR   2 FOR SOURCE GROUP: STACKS  ");
    EXPECT_EQ(lines[11], lines[1]);  // no second title: the short options line
    EXPECT_EQ(lines[1], "* SKYVAN (21112 ):" + std::string(74, ' ') + "12:34:56");
    EXPECT_EQ(lines[14], "*         FOR A TOTAL OF     2 RECEPTORS.");
    EXPECT_EQ(lines[16], "*        X             Y      AVERAGE CONC    TOTAL DEPO    ZELEV    "
                         "ZHILL    ZFLAG    AVE     GRP     YEAR NUM   NET ID");
    EXPECT_EQ(lines[17], DASHES2);
    EXPECT_EQ(lines[18], "     350.00000   -1200.25000       1.23457       0.00012    12.50    "
                         "40.00     1.50  ANNUAL  STACKS    00000002  GRID1   ");
    EXPECT_EQ(lines[19], "     -75.50000      20.00000       0.50000       0.00000    12.50    "
                         "40.00     1.50  ANNUAL  STACKS    00000002  GRID1   ");
    // The date columns hold the year number here. Index 110 is column 111, its last digit, and
    // that is the one difference between the two years' records.
    EXPECT_EQ(lines[8], lines[18].substr(0, 110) + "1  GRID1   ");
}

TEST_F(OupostTest, PeriodBlocks)
{
    start("1 8 PERIOD");
    feed("OU POSTFILE PERIOD STACKS UNFORM " + in_dir("a.bin"));
    feed("OU POSTFILE PERIOD G3 PLOT " + in_dir("c.txt"));
    ASSERT_EQ(message_ids(), V{});
    end_setup();
    receptor(1, 350.0, -1200.25, 1.25, 0.5);
    receptor(2, -75.5, 20.0, 3.0, 0.25);
    s->met.KURDAT = 21123124;
    s->res.IANHRS = 8760;
    plumex::pstann(*s);
    EXPECT_EQ(message_ids(), V{});

    EXPECT_TRUE(platform::ok(s->io.units.close(305)));
    const std::string bytes = test_files::read_bytes(dir / "a.bin");
    // The record holds 4 + 4 + 8 bytes of date, hours and group name and 4 * 8 bytes of values, 48
    // in all, with a 4-byte length before and after it: 56.
    ASSERT_EQ(bytes.size(), 56u);
    auto i4 = [&](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The values start at offset 20, which is not a multiple of 8, so they are copied out rather
    // than read through a pointer.
    auto r8 = [&](std::size_t at) {
        double v = 0;
        std::memcpy(&v, bytes.data() + at, 8);
        return v;
    };
    EXPECT_EQ(i4(0), 48);
    EXPECT_EQ(i4(4), 21123124);
    EXPECT_EQ(i4(8), 8760);
    EXPECT_EQ(std::string(bytes.data() + 12, 8), "STACKS  ");
    // Receptors run fastest: both CONC values come before the first DEPOS value.
    EXPECT_EQ(r8(20), 1.25);   // receptor 1, CONC
    EXPECT_EQ(r8(28), 3.0);    // receptor 2, CONC
    EXPECT_EQ(r8(36), 0.5);    // receptor 1, DEPOS
    EXPECT_EQ(r8(44), 0.25);   // receptor 2, DEPOS
    EXPECT_EQ(i4(52), 48);

    const V lines = file_lines(325, "c.txt");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3], "*         POST/PLOT FILE OF PERIOD VALUES FOR SOURCE GROUP: G3      ");
    EXPECT_EQ(lines[6].substr(95), "GRP      NUM HRS   NET ID");
    EXPECT_EQ(lines[8], "     350.00000   -1200.25000       3.75000       1.50000    12.50    "
                        "40.00     1.50  PERIOD  G3        00008760  GRID1   ");
}

TEST_F(OupostTest, FailedWriteEndsTheCall)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    start("1 8 PERIOD");
    feed("OU POSTFILE PERIOD STACKS PLOT " + in_dir("full"));
    feed("OU POSTFILE PERIOD G2 PLOT " + in_dir("b.txt"));
    ASSERT_EQ(message_ids(), V{});
    end_setup();
    receptor(1, 1.0, 2.0, 3.0, 4.0);
    receptor(2, 1.0, 2.0, 3.0, 4.0);
    plumex::pstann(*s);
    // The failure on group 1 ends the call, so there is one message and the file of G2 stays
    // empty. RUNERR stays false: the failed write is reported without marking the run as failed.
    EXPECT_EQ(message_ids(), V{"E520 PSTFL305"});
    EXPECT_EQ(message_records().at(0).module, "PSTANN");
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(file_lines(315, "b.txt"), V{});
}

}  // namespace
