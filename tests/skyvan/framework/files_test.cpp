/*
 * Runs keyword records and failing writes against real files in a scratch folder, and checks what
 * was opened, what was written and which messages came out. Some fixtures call a card routine
 * directly and first put the pathway and keyword it needs into s; others hand the record to setup
 * through take, which leads it to its handler. Status 2 stands for an accepted keyword, 1 for one
 * in error and 0 for one not touched. Copied lines are flushed before a test reads them back.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/merge/merge.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::JOB;

// In the scratch folder: the names a test writes into a record are short
// and relative, wherever the temporary folder is.
class JobTest : public InFolderTest {
protected:
    // The JOB keyword record rec handed to jbcard.
    void job(const std::string& rec, int kount = 4)
    {
        // jbcard is given neither pathway nor keyword, so both have to be in s->pos before the
        // call; fdkey finds the keyword's number in the record.
        s->pos.IPATH = JOB;
        feed(rec);
        int key = 0;
        skyvan::fdkey(*s, kount, s->card.RUNST1, key);
        s->pos.IKEY = key;
        skyvan::jbcard(*s, kount, s->card.RUNST);
    }
    int status(int key) const { return s->run.STATUS(JOB, key); }
};

TEST_F(JobTest, ReportKeepsTheCaseOfItsName)
{
    job("REPORT Summary.Out");
    EXPECT_EQ(status(skyvan::REPORT), 2);
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_EQ(common::trimr(s->job.RPTNAM), "Summary.Out");
    EXPECT_TRUE(s->io.units.is_open(s->units.IRPT));
    EXPECT_TRUE(fs::exists(dir / "Summary.Out"));
    EXPECT_TRUE(messages().empty());
}

// The messages file is already open, so its name is taken. The one failed open is reported twice,
// by FLOPEN for the file and by GETFIL for the keyword, and it marks the keyword, the run and the
// pathway as in error.
TEST_F(JobTest, ReportOnTheMessagesFileIsRefused)
{
    job("REPORT messages.out");
    EXPECT_EQ(status(skyvan::REPORT), 1);
    EXPECT_EQ(s->run.SETERR, 1);
    EXPECT_EQ(s->run.PATHSTAT[0], -1);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "       4 JOB        E08 FLOPEN  : FILE ALREADY IN USE: messages.out");
    EXPECT_EQ(m[1], "       4 JOB        E08 GETFIL  : Failed to open REPORT file on the JOB pathway");
}

TEST_F(JobTest, FieldCountsRepeatsAndOtherKeywords)
{
    // These four records give three messages: the extra word after the first CHK_SYNTAX passes
    // without one.
    job("REPORT");
    job("CHK_SYNTAX anything");
    job("CHK_SYNTAX");
    job("DATA x");
    const auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], "       4 JOB        E04 GETFIL  : Too few fields on REPORT       keyword.");
    EXPECT_EQ(m[1], "       4 JOB        E03 JBCARD  : CHK_SYNTAX keyword duplicated on JOB pathway");
    EXPECT_EQ(m[2], "       4 JOB        E03 JBCARD  : DATA       keyword invalid for JOB pathway");
    EXPECT_EQ(status(skyvan::REPORT), 1);
    EXPECT_EQ(status(skyvan::CHK_SYNTAX), 1);
    EXPECT_EQ(status(4), 0);  // DATA on JOB: left as it was
    EXPECT_EQ(s->run.SETERR, 1);

    // Puts the keyword back to not seen, so that the next REPORT is checked for its fields and not
    // as a repeat.
    s->run.STATUS(JOB, skyvan::REPORT) = 0;
    job("REPORT a b");
    EXPECT_EQ(messages().back(), "       4 JOB        E04 GETFIL  : Too many fields on REPORT       keyword.");
}

// The repeat turns the status from 2 to 1 but is refused before its file is made, so the first
// name and unit stay in use.
TEST_F(JobTest, SecondReportIsADuplicateAndTheFirstStaysOpen)
{
    job("REPORT one.out");
    job("REPORT two.out");
    EXPECT_EQ(status(skyvan::REPORT), 1);
    EXPECT_EQ(common::trimr(s->job.RPTNAM), "one.out");
    EXPECT_TRUE(s->io.units.is_open(s->units.IRPT));
    EXPECT_FALSE(fs::exists(dir / "two.out"));
}

// A refused write: E09 names the pathway whose keyword names the file (the
// run's own files are JOB's), whatever pathway the run is on. Each file on
// a full device of the test's own.
class WriteErrorTest : public InFolderTest {};

// In each case the run's pathway differs from the file's, so a message that took its pathway from
// IPATH would not match.
TEST_F(WriteErrorTest, TheE09NamesThePathwayOfTheFile)
{
    using skyvan::MERGE;
    using skyvan::METPREP;
    using skyvan::ONSITE;
    using skyvan::SURFACE;
    using skyvan::UPPERAIR;
    struct Case {
        int unit;
        int ipath;  // the pathway the run is on
        std::string modnam, pathway;
    };
    const skyvan::Units u;
    const Case cases[] = {
        {u.UA_EXTRACT, SURFACE, "GETFSL  ", "UPPERAIR"},
        {u.MP_OUTPUT, MERGE, "MPMET   ", "METPREP"},
        {u.IRPT, ONSITE, "FLOPEN  ", "JOB"},
        {u.UA_QAOUT, ONSITE, "UAQASM  ", "UPPERAIR"},
        {u.SF_EXTRACT, ONSITE, "RDISHD  ", "SURFACE"},
        {u.ISHD_DISCARD, UPPERAIR, "RDISHD  ", "SURFACE"},
        {u.SF_QAOUT, ONSITE, "SFQASM  ", "SURFACE"},
        {u.OS_QAOUT, SURFACE, "OSQACK  ", "ONSITE"},
        {u.MERGED, ONSITE, "MERGE   ", "MERGE"},
        {u.MP_PROFILE, MERGE, "MPMET   ", "METPREP"},
        {u.DEV70, SURFACE, "SKYVAN  ", "JOB"},
    };
    // Making a device node needs rights that a test run may not have; the test is then skipped and
    // not failed.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "device nodes cannot be made here (mknod refused)";
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        fresh_state();
        s->pos.IPATH = c.ipath;
        platform::OpenSpec o;
        o.file = "full";
        // The device node is already there, so it is opened as an existing file.
        o.status = platform::FileStatus::old_file;
        o.action = platform::Action::write;
        ASSERT_TRUE(platform::ok(s->io.units.open(c.unit, o)));
        // The write itself reports success, because the device refuses the line when it leaves the
        // buffer; write_failed is the call that finds this out.
        EXPECT_TRUE(platform::ok(s->io.units.write_line(c.unit, "a record")));
        EXPECT_TRUE(skyvan::write_failed(*s, c.modnam));
        const auto m = messages();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back(), std::string(9, ' ') + common::fit(c.pathway, 10) + " E09 " + c.modnam +
                                ": ERROR WRITING FILE: full");
    }
}

// The copy files are made in the working folder: the test runs in its own.
class CopyTest : public InFolderTest {
protected:
    // Flushes first, as lines still held by the unit would be missing from the file. The reading
    // goes through a separate stream, so the unit stays open.
    std::vector<std::string> lines(const std::string& name)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.DEV75)));
        std::vector<std::string> out;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

// A copied line is an eight-column prefix and the text in capitals, fitted to 132 columns. The
// prefix holds two letters for the pathway, a marker that depends on the keyword, the count in
// three columns and two columns for the flag argument, as in SF@ 13 B.
TEST_F(CopyTest, PrefixesMarkersAndAUsersFileKept)
{
    // Has to exist before the first copy is written, so that the usual name is found taken and
    // another is chosen.
    std::ofstream(dir / "DEV70.TMP") << "mine\n";
    s->pos.IPATH = skyvan::SURFACE;
    skyvan::wrtcrd(*s, 3, "   ", "SURFACE", s->units.DEV75);
    skyvan::wrtcrd(*s, 12, "   ", "range tmpd 0 < 300", s->units.DEV75);
    skyvan::wrtcrd(*s, 13, "  B", "DATA f ISHD", s->units.DEV75);
    // 1000 does not fit in three columns and comes out as three asterisks.
    skyvan::wrtcrd(*s, 1000, "   ", "QAOUT q", s->units.DEV75);
    // wrtcrd reads the pathway from s, so changing IPATH is what turns SF into OS and later MR.
    s->pos.IPATH = skyvan::ONSITE;
    skyvan::wrtcrd(*s, 14, "   ", "THRESHOLD 0.3", s->units.DEV75);
    s->pos.IPATH = skyvan::MERGE;
    skyvan::wrtcrd(*s, 15, "   ", "XDATES 1 2", s->units.DEV75);

    EXPECT_TRUE(s->copies.usable);
    EXPECT_NE(s->copies.DEV70NAM, "DEV70.TMP");
    EXPECT_EQ(s->copies.DEV75NAM, "DEV75.TMP");
    std::ifstream mine(dir / "DEV70.TMP");
    std::string first;
    std::getline(mine, first);
    EXPECT_EQ(first, "mine");

    const auto c = lines("DEV75.TMP");
    ASSERT_EQ(c.size(), 6u);
    auto rec = [](const std::string& prefix, const std::string& text) {
        return prefix + common::fit(text, 132);
    };
    EXPECT_EQ(c[0], rec("SF%  3  ", "SURFACE"));
    EXPECT_EQ(c[1], rec("SF$ 12  ", "RANGE TMPD 0 < 300"));
    EXPECT_EQ(c[2], rec("SF@ 13 B", "DATA F ISHD"));
    EXPECT_EQ(c[3], rec("SF ***  ", "QAOUT Q"));
    EXPECT_EQ(c[4], rec("OS$ 14  ", "THRESHOLD 0.3"));
    EXPECT_EQ(c[5], rec("MR@ 15  ", "XDATES 1 2"));
    EXPECT_TRUE(messages().empty());
}

// DATA of UPPERAIR and SURFACE: the record rec on pathway ipath, with
// ireread as given.
class DataTest : public InFolderTest {
protected:
    // Returns the status from datcrd and leaves the format in datfmt. An ireread of 1 marks a
    // header record applied again, and 0 a record from the run's own input.
    int data(int ipath, const std::string& rec, int ireread = 0)
    {
        s->pos.IPATH = ipath;
        feed(rec);
        int istat = 0, iblkf = 0;
        skyvan::datcrd(*s, 6, s->card.RUNST, datfmt, iblkf, istat, ireread);
        return istat;
    }
    // The message texts, after the colon.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        // 33 columns come before the text: 8 for the count, a blank, 10 for the pathway, a blank,
        // 3 for the code, a blank, 8 for the routine and the colon.
        for (const auto& m : messages()) out.push_back(m.substr(33));
        return out;
    }
    std::string datfmt;
};

// A warning still gives status 2 and an open file; an error gives 1 and leaves the unit closed.
TEST_F(DataTest, ArchiveFormatsAndTheAsosWord)
{
    write_file(dir / "arch.dat", "x\n");
    const std::string file = "arch.dat";
    struct Case {
        int path;
        std::string rec;
        int istat;
        bool opened;
        std::vector<std::string> texts;
    };
    using skyvan::SURFACE;
    using skyvan::UPPERAIR;
    // 6201 and 3280 are refused without an ending such as FB or VB. ASOS counts as the fourth
    // field of an ISHD record: with a 1 before it, it is the fifth, and the record draws a warning
    // for the field count and an error for the position.
    const std::vector<Case> cases = {
        {UPPERAIR, "DATA " + file + " 6201FB", 2, true, {}},
        {UPPERAIR, "DATA " + file + " 6201", 1, false, {" File format error (6201    ) for UPPERAIR"}},
        {UPPERAIR, "DATA " + file + " FSL 1", 2, true,
         {" Too many fields ( 4) on 'DATA' keyword! Block factor and type not used: BLKFAC=1, FTYPE=ASCII."}},
        {UPPERAIR, "DATA " + file, 1, false, {" Too few fields ( 2) on 'DATA' keyword!"}},
        {SURFACE, "DATA " + file + " CD144 ASOS", 1, false,
         {" 'ASOS' flag specified on DATA keyword for non-ISHD data! This flag is only allowed for ISHD data."}},
        {SURFACE, "DATA " + file + " ISHD ASOS", 2, true,
         {" ASOS flag specified for ISHD on DATA keyword - use only if not in SKYVAN ASOS commission list."}},
        {SURFACE, "DATA " + file + " 3280VB XYZ", 2, true,
         {" Invalid/obsolete entry on 'DATA' keyword: XYZ     ; only valid option is 'ASOS' for ISHD data."}},
        {SURFACE, "DATA " + file + " ISHD 1 ASOS", 1, false,
         {" Too many fields ( 5) on 'DATA' keyword! Block factor and type not used: BLKFAC=1, FTYPE=ASCII.",
          " 'ASOS' flag specified in wrong position on DATA keyword for ISHD data!"}},
        {SURFACE, "DATA " + file + " 3280", 1, false, {" File format error (3280    ) for SURFACE"}},
        {SURFACE, "DATA none.dat HUSWO", 1, false,
         {" ERROR OPENING FILE: none.dat", " Failed to open 'DATA' file on SURFACE pathway."}},
    };
    for (const auto& c : cases) {
        const auto before = texts().size();
        EXPECT_EQ(data(c.path, c.rec), c.istat) << c.rec;
        const int unit = c.path == SURFACE ? s->archives.SF_UNIT : s->archives.UA_UNIT;
        EXPECT_EQ(s->io.units.is_open(unit), c.opened) << c.rec;
        // Frees the unit for the next case; closing one that was not opened also returns ok.
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        const auto t = texts();
        EXPECT_EQ(std::vector<std::string>(t.begin() + static_cast<long>(before), t.end()), c.texts) << c.rec;
    }
    EXPECT_EQ(data(UPPERAIR, "DATA " + file + " 6201VB"), 2);
    EXPECT_EQ(datfmt, "6201VB  ");
    EXPECT_EQ(common::trimr(s->path(skyvan::UPPERAIR).DATA_FILE), file);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.UA_UNIT)));
    // ISHD with ASOS sets the flag; a later ISHD without it clears it.
    EXPECT_EQ(data(SURFACE, "DATA " + file + " ISHD ASOS"), 2);
    EXPECT_TRUE(s->archives.ISHD_ASOS);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.SF_UNIT)));
    EXPECT_EQ(data(SURFACE, "DATA " + file + " ISHD"), 2);
    EXPECT_FALSE(s->archives.ISHD_ASOS);
    // A header record applied again opens nothing.
    EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.SF_UNIT)));
    // none.dat does not exist, so status 2 shows that no open was tried.
    EXPECT_EQ(data(SURFACE, "DATA none.dat ISHD", 1), 2);
    EXPECT_FALSE(s->io.units.is_open(s->archives.SF_UNIT));
}

// Records handed to setup one by one: the copies, the checks of the card
// routines.
class SetupRecordTest : public InFolderTest {};

// The SURFACE and ONSITE records set the pathway for those that follow. Ten records give ten
// copies, since a repeated or refused record is copied too.
TEST_F(SetupRecordTest, CopiesAndTheChecksOfTheCardRoutines)
{
    write_file(dir / "e.dat", "");  // read by a QA-only run
    take("SURFACE", 11);
    take("range wspd 0 <= 500 999", 12);
    take("EXTRACT e.dat", 13);
    take("EXTRACT e.dat", 14);
    take("REPORT r.out", 15);
    take("NO_MISSING TMPD", 16);
    take("NO_MISSING WSPD", 1000);
    take("ONSITE", 1001);
    take("QAOUT q", 1002);
    take("QAOUT q", 1003);
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.DEV75)));
    const auto copies = read_lines(dir / "DEV75.TMP");
    ASSERT_EQ(copies.size(), 10u);
    EXPECT_EQ(copies[0], "SF% 11  " + common::fit("SURFACE", 132));
    EXPECT_EQ(copies[1], "SF$ 12  " + common::fit("RANGE WSPD 0 <= 500 999", 132));
    // A count above 999 turns into asterisks in a copy but stands in full in a message, as 1003
    // does below.
    EXPECT_EQ(copies[6], "SF ***  " + common::fit("NO_MISSING WSPD", 132));
    EXPECT_EQ(copies[7], "OS%***  " + common::fit("ONSITE", 132));

    const auto m = messages();
    // Two repeated keywords and one that SURFACE does not take; the second NO_MISSING adds
    // nothing.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], "      14 SURFACE    E03 SFCARD  : EXTRACT    keyword duplicated on SURFACE pathway");
    EXPECT_EQ(m[1], "      15 SURFACE    E03 SFCARD  : REPORT     keyword invalid for SURFACE pathway");
    EXPECT_EQ(m[2], "    1003 ONSITE     E03 OSCARD  : KEYWORD QAOUT      DUPLICATED ON ONSITE PATH");
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, 7), 1);  // EXTRACT: its repeat in error
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, 1), 0);  // REPORT refused, untouched
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, 5), 2);  // NO_MISSING may repeat
    EXPECT_EQ(s->run.PATHSTAT[skyvan::SURFACE - 1], -1);
    EXPECT_EQ(s->run.SETERR, 1);
}

// The records go the whole way from setup to the handler, so the results are looked up in the
// pathway's settings and not in arguments.
TEST_F(SetupRecordTest, HandlersOfTheSharedKeywordsStoreInThePathwaysSettings)
{
    take("SURFACE", 1);
    take("LOCATION 14735 42.75N 73.80W 5", 2);
    take("XDATES 2010/1/1 TO 2010/12/31", 3);
    take("RANGE WSPD 0 <= 500", 4);  // too few fields
    const skyvan::PathSetup& p = s->path(skyvan::SURFACE);
    EXPECT_EQ(p.SITEID, "14735   ");
    EXPECT_EQ(p.LATTXT, "  42.75N");
    EXPECT_EQ(p.LONTXT, "  73.80W");
    EXPECT_EQ(p.TADJ, 5);
    // Packs the date into one number: 2010 * 10000 + 1 * 100 + 1 = 20100101.
    EXPECT_EQ(p.YR1 * 10000 + p.MO1 * 100 + p.DY1, 20100101);
    EXPECT_EQ(p.YR2 * 10000 + p.MO2 * 100 + p.DY2, 20101231);
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, skyvan::LOCATION), 2);
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, skyvan::XDATES), 2);
    EXPECT_EQ(s->run.STATUS(skyvan::SURFACE, skyvan::RANGE), 1);
    EXPECT_EQ(s->run.SETERR, 1);
    ASSERT_FALSE(messages().empty());
    // The first eight columns hold the record count, here that of the short RANGE record.
    EXPECT_EQ(messages().back().substr(0, 8), "       4");

    // A merged file's header records applied again: only XDATES counts.
    s->pos.IPATH = skyvan::MERGE;
    int kount = 7;
    feed("OUTPUT m.out");
    // mrcard is called directly here, without setup, so the keyword's number is set by hand.
    s->pos.IKEY = skyvan::OUTPUT;
    skyvan::mrcard(*s, kount, s->card.RUNST, 2, 1);
    // The OUTPUT record is passed over, so its status stays 0.
    EXPECT_EQ(s->run.STATUS(skyvan::MERGE, skyvan::OUTPUT), 0);
    feed("XDATES 2010/1/1 TO 2010/12/31");
    s->pos.IKEY = skyvan::XDATES;
    skyvan::mrcard(*s, kount, s->card.RUNST, 2, 1);
    EXPECT_EQ(s->run.STATUS(skyvan::MERGE, skyvan::XDATES), 2);
    EXPECT_EQ(s->path(skyvan::MERGE).YR2, 2010);
}

}  // namespace
}  // namespace skyvan_test
