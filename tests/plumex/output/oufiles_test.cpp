// The common rules of the result files: name and unit, the comparisons
// within an option, the open (a new file replaced only when setup ends
// without a fatal error, never a file the run holds or reads), the header
// block, and the positioning of a continued file on a restarted run.
#include "plumex/output/oufiles.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "restart_file.hpp"
#include "plumex/framework/filopn.hpp"
#include "plumex/output/output.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Form;
using plumex::ResultKind;
using plumex::Taken;
using plumex_test::read_lines;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// Files of the tests: a text file continued on a restart, with its date
// in columns 15 to 22 of the first 90 (as a MAXIFILE), the same read by
// whole days, and an unformatted one.
constexpr ResultKind TEXT_KIND{"TESTF", "TESTFILE", Form::formatted, true, 1, 15, 90, false,
                               "592"};
constexpr ResultKind DAYS_KIND{"TESTD", "TESTDAYS", Form::formatted, true, 2, 15, 90, true,
                               "593"};
constexpr ResultKind BINARY_KIND{"TESTU", "TESTUNF", Form::unformatted, true, 0, 1, 200, false,
                                 "593"};

struct Entry {
    plumex::Text<200> name;
    int unit = 0;
};

class OufilesTest : public StateTest {
protected:

    // The file of the record "OU MAXIFILE name [unit]" through the common
    // rules, compared with the entries others, the header block (with the
    // second title when title2) and a FORMAT line of THRFRM written when
    // header.
    Taken take_file(const std::string& fields, Entry& e, const std::vector<Entry*>& others = {},
                    const ResultKind& kind = TEXT_KIND, bool header = false, bool title2 = false)
    {
        take("OU MAXIFILE " + fields, ++line);
        plumex::Record r(*s, "TESTER");
        plumex::FileRequest q;
        q.name_field = 3;
        q.unit_field = r.count() >= 4 ? 4 : 0;
        q.default_unit = 150;
        q.may_collide = collide;
        q.others = [&](plumex::FileCheck& c) {
            for (const Entry* o : others) {
                if (!c.against(o->name, o->unit)) return;
            }
        };
        if (header) {
            q.header = [&](int unit) {
                plumex::header_block(*s, unit, title2);
                plumex::setup_write(*s, unit, "('*',9X,'FORMAT: ',A:)",
                                    {plumex::format_item(s->out.THRFRM, !title2)});
            };
        }
        return plumex::result_file(r, kind, q, e.name, e.unit);
    }

    // The restart file of a run whose last saved hour is date.
    void restart_from(int date) { plumex_test::restart_from(*s, dir, date, 19, 50); }

    int line = 0;
    bool collide = false;
};

// A data line dated date (YYMMDDHH) in columns 15 to 22.
std::string dated(const std::string& date)
{
    std::string line = " 24 ALL";
    line.resize(14, ' ');
    return line + date + "  1.5";
}

// The initial MAXIFILE record format.
constexpr const char* THRFRM = "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)";

// ---------------------------------------------------------------------
// Name and unit.

TEST_F(OufilesTest, UnitOfTheRecordOrOfTheHandler)
{
    struct Case {
        std::string unit;  // the unit field, or none
        bool collide;      // the handler's unit may be another entry's
        V messages;
        Taken taken;
        int stored;
    };
    const std::vector<Case> cases = {
        {"30", false, {"E560 MAXIFILE"}, Taken::dropped, 0},
        {"31", false, {}, Taken::opened, 31},
        {"30.6", false, {}, Taken::opened, 31},
        {"101", false, {"W565 MAXIFILE"}, Taken::opened, 101},
        {"X", false, {"E208 MAXIFILE"}, Taken::dropped, 0},
        {"", false, {}, Taken::opened, 150},
        {"", true, {"W565 MAXIFILE"}, Taken::opened, 150},
    };
    for (const Case& c : cases) {
        fresh();
        collide = c.collide;
        Entry e;
        const Taken t = take_file(in_dir("f.txt") + " " + c.unit, e);
        EXPECT_EQ(message_ids(), c.messages) << c.unit;
        EXPECT_EQ(t, c.taken) << c.unit;
        EXPECT_EQ(e.unit, c.stored) << c.unit;
        EXPECT_EQ(e.name == in_dir("f.txt"), true) << c.unit;
    }
}

TEST_F(OufilesTest, NameLongerThan200Characters)
{
    const std::string base = in_dir("");
    const std::string name = base + std::string(201 - base.size(), 'n');
    ASSERT_EQ(name.size(), 201u);
    Entry e;
    EXPECT_EQ(take_file(name + " 40", e), Taken::dropped);
    // The name stays blank, and a blank name cannot be opened.
    EXPECT_EQ(message_ids(), (V{"E291 200", "E500 TESTF040"}));
    EXPECT_EQ(message_records()[0].text.substr(0, 48),
              "Filename specified is too long. Maximum length =");
    EXPECT_TRUE(e.name.blank());
    EXPECT_EQ(e.unit, 40);
    EXPECT_FALSE(fs::exists(name));
}

// ---------------------------------------------------------------------
// Sharing and conflicts within an option; the header block.

TEST_F(OufilesTest, OneNameAndUnitShareOneFileWithAHeaderBlockEach)
{
    s->opt.RUN = true;
    s->hdr.TITLE1 = "First title";
    s->hdr.RUNDAT = "01/02/24";
    s->hdr.RUNTIM = "12:34:56";
    s->hdr.C_METVER = "24001";
    s->hdr.MODOPS_STRING = "  CONC  FLAT";
    s->out.THRFRM = THRFRM;
    Entry a, b, c, d;
    EXPECT_EQ(take_file(in_dir("a.txt") + " 40", a, {}, TEXT_KIND, true), Taken::opened);
    EXPECT_EQ(take_file(in_dir("a.txt") + " 40", b, {&a}, TEXT_KIND, true), Taken::shared);
    // One name on two units, two names on one unit.
    EXPECT_EQ(take_file(in_dir("a.txt") + " 41", c, {&a, &b}), Taken::dropped);
    EXPECT_EQ(take_file(in_dir("d.txt") + " 40", d, {&a, &b}), Taken::dropped);
    EXPECT_EQ(message_ids(), (V{"E550 MAXIFILE", "E550 MAXIFILE"}));
    EXPECT_FALSE(fs::exists(in_dir("d.txt")));

    s->msg.FATAL = false;  // as if the setup had ended well
    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    const V block = {
        "* PLUMEX ( 18081): " + common::fit("First title", 68) + "     01/02/24",
        common::fit("* SKYVAN (24001 ):", 92) + "12:34:56",
        "* MODELING OPTIONS USED:   CONC  FLAT",
        "*         FORMAT: " + common::fit(THRFRM, 200),
    };
    V twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(read_lines(dir / "a.txt"), twice);
    EXPECT_EQ(block[3].size(), 218u);
}

TEST_F(OufilesTest, HeaderBlockWithTheSecondTitleAndATrimmedFormat)
{
    s->opt.RUN = true;
    s->hdr.TITLE1 = "First title";
    s->hdr.TITLE2 = std::string(70, 't');
    s->hdr.RUNTIM = "12:34:56";
    s->hdr.C_METVER = "24001";
    s->out.THRFRM = THRFRM;
    Entry a;
    take_file(in_dir("a.txt") + " 40", a, {}, TEXT_KIND, true, true);
    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    const V lines = read_lines(dir / "a.txt");
    ASSERT_EQ(lines.size(), 4u);
    // The second title is cut to 68 characters; the run time is at
    // column 93.
    EXPECT_EQ(lines[1], "* SKYVAN (24001 ): " + std::string(68, 't') + "     12:34:56");
    EXPECT_EQ(lines[2], "* MODELING OPTIONS USED: ");
    EXPECT_EQ(lines[3], "*         FORMAT: " + std::string(THRFRM));
    EXPECT_EQ(lines[3].back(), ')');
}

TEST_F(OufilesTest, WhenAHeaderBlockIsWritten)
{
    struct Case {
        const char* name;
        bool restart, run, fatal, off;
        bool wanted;
    };
    const std::vector<Case> cases = {
        {"new run", false, true, false, false, true},
        {"restarted run", true, true, false, false, false},
        {"setup only", false, false, false, false, false},
        {"after a fatal message", false, true, true, false, false},
        {"NOHEADER switch set", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        s->ctl.RSTINP = c.restart;
        s->opt.RUN = c.run;
        s->msg.FATAL = c.fatal;
        s->out.L_NOHEADER.fill(false);
        s->out.L_NOHEADER[2] = c.off;
        EXPECT_EQ(plumex::header_wanted(*s, 3), c.wanted) << c.name;
        EXPECT_EQ(plumex::header_wanted(*s, 0), c.wanted || c.off) << c.name;
    }
}

// ---------------------------------------------------------------------
// A new file is replaced only when setup ends without a fatal error.

TEST_F(OufilesTest, AnExistingFileKeepsItsBytesUntilSetupEndsWell)
{
    s->opt.RUN = true;
    write_file(dir / "a.txt", "results of an earlier run\n");
    Entry a, b;
    ASSERT_EQ(take_file(in_dir("a.txt") + " 40", a, {}, TEXT_KIND, true), Taken::opened);
    ASSERT_EQ(take_file(in_dir("b.txt") + " 41", b), Taken::opened);
    EXPECT_TRUE(platform::ok(s->io.units.flush(40)));
    EXPECT_EQ(read_lines(dir / "a.txt"), V{"results of an earlier run"});
    EXPECT_TRUE(fs::exists(dir / "b.txt"));  // created, empty

    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    const V lines = read_lines(dir / "a.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 10), "* PLUMEX (");
    EXPECT_EQ(held_outputs(), 0u);
}

TEST_F(OufilesTest, ASetupThatFailsEmptiesNoFile)
{
    s->opt.RUN = true;
    write_file(dir / "a.txt", "results of an earlier run\n");
    Entry a;
    ASSERT_EQ(take_file(in_dir("a.txt") + " 40", a, {}, TEXT_KIND, true), Taken::opened);
    take("OU MAXIFILE x", ++line);
    plumex::Record(*s, "TESTER").error("203", "GRPID");
    end_setup_files();
    EXPECT_EQ(held_outputs(), 1u);  // as it was until the run ends
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    EXPECT_EQ(read_lines(dir / "a.txt"), V{"results of an earlier run"});
}

TEST_F(OufilesTest, RecordsOfAnUnformattedFileWaitForTheReplacement)
{
    s->opt.RUN = true;
    write_file(dir / "u.bin", "old");
    Entry e;
    ASSERT_EQ(take_file(in_dir("u.bin") + " 40", e, {}, BINARY_KIND), Taken::opened);
    const std::vector<std::uint8_t> rec = {1, 2, 3};
    EXPECT_TRUE(plumex::setup_record(*s, 40, rec));
    end_setup_files();
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    const std::string bytes = test_files::read_bytes(dir / "u.bin");
    EXPECT_EQ(bytes, std::string("\x03\0\0\0\x01\x02\x03\x03\0\0\0", 11));
}

// ---------------------------------------------------------------------
// Files that are never opened as result files.

TEST_F(OufilesTest, NoFileTheRunHoldsOrReadsIsOpened)
{
    write_file(dir / "run.inp", "CO STARTING\n");
    write_file(dir / "inc.dat", "RE DISCCART 0 0\n");
    write_file(dir / "met.sfc", "surface data\n");
    write_file(dir / "a.txt", "first file\n");
    open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file, platform::Action::read);
    // Recorded on the run's file list as the main program and the setup
    // pass record them.
    s->io.files.add_input(in_dir("run.inp"), plumex::RUNSTREAM_FILE, s->fil.INUNIT);
    s->io.files.add_input(in_dir("inc.dat"), plumex::INCLUDED_FILE);
    s->io.files.add_input(in_dir("met.sfc"), "SURFFILE");
    Entry a;
    ASSERT_EQ(take_file(in_dir("a.txt") + " 40", a), Taken::opened);
    // A second message (E501) names the file of the run that the output
    // is, by its keyword.
    struct Case {
        std::string fields;  // name and unit
        std::string detail;
        std::string other;   // the keyword of the file it is; none for a unit
    };
    const std::vector<Case> cases = {
        {in_dir("run.inp") + " 41", "TESTF041", "RUN-STRM"},  // the runstream, open
        {in_dir("report.out") + " 41", "TESTF041", "OUTPUT"},  // the report, open
        {in_dir("inc.dat") + " 41", "TESTF041", "INCLUDED"},  // an INCLUDED file, read and closed
        {in_dir("met.sfc") + " 41", "TESTF041", "SURFFILE"},  // a met file
        {in_dir("a.txt") + " 41", "TESTF041", "TESTF040"},    // open on another unit
        {in_dir("b.txt") + " 40", "TESTF040", ""},            // a unit that holds another file
    };
    V expected;
    for (const Case& c : cases) {
        Entry e;
        EXPECT_EQ(take_file(c.fields, e), Taken::dropped) << c.fields;
        expected.push_back("E500 " + c.detail);
        if (!c.other.empty()) expected.push_back("E501 " + c.other);
    }
    EXPECT_EQ(message_ids(), expected);
    EXPECT_FALSE(s->io.units.is_open(41));
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    end_setup_files();  // the setup failed: nothing replaced
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    EXPECT_EQ(read_lines(dir / "run.inp"), V{"CO STARTING"});
    EXPECT_EQ(read_lines(dir / "inc.dat"), V{"RE DISCCART 0 0"});
    EXPECT_EQ(read_lines(dir / "met.sfc"), V{"surface data"});
    EXPECT_EQ(read_lines(dir / "a.txt"), V{"first file"});
}

// ---------------------------------------------------------------------
// Restarted runs.

TEST_F(OufilesTest, RestartKeepsTheLinesUpToTheRestartDate)
{
    struct Case {
        const char* name;
        const ResultKind* kind;
        int restart;  // YYYYMMDDHH
        bool multyear;
        V lines;
        std::size_t kept;  // lines kept before the run's first record
        V messages;
    };
    const V year_end = {"* header 1", "* header 2", dated("99123124"), dated("00010101"),
                        dated("00010102")};
    const V days = {dated("00010501"), dated("00010518"), dated("00010601")};
    const std::vector<Case> cases = {
        {"first later line replaced", &TEXT_KIND, 1999123124, false, year_end, 3, {}},
        {"MULTYEAR", &TEXT_KIND, 1999123124, true, year_end, 3, {"E592 00010101"}},
        {"all lines kept", &TEXT_KIND, 2000010224, true, year_end, 5, {}},
        {"whole days", &DAYS_KIND, 2000010512, true, days, 2, {"E593 00010600"}},
        {"hours", &TEXT_KIND, 2000010512, false, days, 1, {}},
        {"empty file", &TEXT_KIND, 2000010512, true, {}, 0, {}},
    };
    for (const Case& c : cases) {
        fresh();
        restart_from(c.restart);
        s->ctl.MULTYR = c.multyear;
        std::string text;
        for (const std::string& l : c.lines) text += l + "\n";
        write_file(dir / "a.txt", text);
        Entry e;
        EXPECT_EQ(take_file(in_dir("a.txt") + " 40", e, {}, *c.kind, true), Taken::positioned)
            << c.name;
        EXPECT_EQ(message_ids(), c.messages) << c.name;
        ASSERT_EQ(s->io.units.write_line(40, "the run's first record"), platform::Status::ok);
        EXPECT_TRUE(platform::ok(s->io.units.close(40)));
        V expected(c.lines.begin(), c.lines.begin() + static_cast<long>(c.kept));
        expected.push_back("the run's first record");
        EXPECT_EQ(read_lines(dir / "a.txt"), expected) << c.name;
        EXPECT_EQ(held_outputs(), 0u) << c.name;
    }
}

TEST_F(OufilesTest, ChainFileTakesItsYearsAroundTheRestartDate)
{
    // The third run of a chain over 2019 to 2021: its own met data begin in
    // 2021 (century 20 from year 21 on), and the file holds the first two
    // years. The two-digit years belong to the 50 years either side of the
    // restart date, whatever the run's own met window.
    struct Case {
        const char* name;
        int restart;
        V dates;  // of the file's data lines
        std::size_t kept;
        V messages;
    };
    const std::vector<Case> cases = {
        {"earlier years kept", 2020123124, {"19010101", "19123124", "20010101", "20123124"}, 4, {}},
        {"a later year replaced", 2020123124, {"19123124", "20123124", "21010101", "21010102"}, 2,
         {"E592 21010101"}},
        {"across a century", 2000123124, {"99123124", "00123124", "01010101"}, 2, {"E592 01010101"}},
        {"fifty years on", 2020123124, {"71010101", "70010101"}, 1, {"E592 70010101"}},
    };
    for (const Case& c : cases) {
        fresh();
        plumex_test::restart_from(*s, dir, c.restart, c.restart / 100000000, 21);
        s->ctl.MULTYR = true;
        V lines = {"* header"};
        for (const std::string& d : c.dates) lines.push_back(dated(d));
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        write_file(dir / "a.txt", text);
        Entry e;
        EXPECT_EQ(take_file(in_dir("a.txt") + " 40", e, {}, TEXT_KIND, true), Taken::positioned)
            << c.name;
        EXPECT_EQ(message_ids(), c.messages) << c.name;
        ASSERT_EQ(s->io.units.write_line(40, "the run's first record"), platform::Status::ok);
        EXPECT_TRUE(platform::ok(s->io.units.close(40)));
        V expected(lines.begin(), lines.begin() + 1 + static_cast<long>(c.kept));
        expected.push_back("the run's first record");
        EXPECT_EQ(read_lines(dir / "a.txt"), expected) << c.name;
    }
}

TEST_F(OufilesTest, RestartOfAnUnformattedFile)
{
    restart_from(2000010112);
    platform::OpenSpec o;
    o.file = in_dir("u.bin");
    o.status = platform::FileStatus::replace;
    o.form = Form::unformatted;
    platform::Units& u = s->io.units;
    ASSERT_EQ(u.open(40, o), platform::Status::ok);
    for (int date : {99123124, 123, 10113}) {
        platform::RecordWriter w;
        w.i4(date).i4(24);
        EXPECT_TRUE(platform::ok(u.write_record(40, w.bytes())));
    }
    EXPECT_TRUE(platform::ok(u.close(40)));
    Entry e;
    EXPECT_EQ(take_file(in_dir("u.bin") + " 40", e, {}, BINARY_KIND), Taken::positioned);
    platform::RecordWriter w;
    w.i4(10114);
    EXPECT_TRUE(platform::ok(u.write_record(40, w.bytes())));
    EXPECT_TRUE(platform::ok(u.rewind(40)));
    std::vector<int> dates;
    std::vector<std::uint8_t> bytes;
    while (u.read_record(40, bytes) == platform::Status::ok) {
        std::int32_t d = 0;
        platform::RecordReader(bytes).i4(d);
        dates.push_back(d);
    }
    EXPECT_EQ(dates, (std::vector<int>{99123124, 123, 10114}));
}

TEST_F(OufilesTest, RestartFailures)
{
    struct Case {
        const char* name;
        std::string lines;  // of the result file; none when it does not exist
        bool restart_file;
        V messages;
    };
    const std::vector<Case> cases = {
        {"no result file", "", true, {"E585 TESTFILE"}},
        {"no restart record", dated("99123124") + "\n", false, {"E510 INITFILE"}},
        {"date not a number", dated("ABCDEFGH") + "\n", true, {"E510 TESTFILE"}},
    };
    for (const Case& c : cases) {
        fresh();
        restart_from(1999123124);
        if (!c.restart_file) {
            EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IRSUNT)));
        }
        if (!c.lines.empty()) write_file(dir / "a.txt", c.lines);
        Entry e;
        EXPECT_EQ(take_file(in_dir("a.txt") + " 40", e), Taken::dropped) << c.name;
        EXPECT_EQ(message_ids(), c.messages) << c.name;
    }
    // A record that shares a file does nothing on a restart.
    fresh();
    restart_from(1999123124);
    Entry a, b;
    a.name = in_dir("a.txt");
    a.unit = 40;
    EXPECT_EQ(take_file(in_dir("a.txt") + " 40", b, {&a}, TEXT_KIND, true), Taken::shared);
    EXPECT_FALSE(s->io.units.is_open(40));
}

}  // namespace
