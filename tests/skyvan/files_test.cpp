/*
 * Checks how JOB pathway records are taken in and how runstream records are copied to the DEV75
 * file. JobTest feeds a record, looks up its keyword and hands both to the card routine, then
 * judges the outcome by the keyword's status, the error flag, the open units and the MESSAGES
 * text. CopyTest writes records of several pathways from inside its scratch folder and reads the
 * copy back line by line.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "fixture.hpp"
#include "skyvan/framework/files.hpp"

namespace skyvan_test {
namespace {

using skyvan::JOB;

class JobTest : public SkyvanTest {
protected:
    // The JOB keyword record rec handed to jbcard.
    void job(const std::string& rec, int kount = 4)
    {
        // The keyword is looked up in the upper-cased RUNST1, while jbcard gets RUNST with its
        // case kept, so a file name on the record survives unchanged.
        s->pos.IPATH = JOB;
        feed(rec);
        int key = 0;
        skyvan::fdkey(*s, kount, s->card.RUNST1, key);
        s->pos.IKEY = key;
        skyvan::jbcard(*s, kount, s->card.RUNST);
    }
    // The tests see 2 after a keyword is accepted, 1 after it is refused or repeated and 0 while
    // it is untouched.
    int status(int key) const { return s->run.STATUS(JOB, key); }
};

TEST_F(JobTest, ReportKeepsTheCaseOfItsName)
{
    const std::string name = (dir / "Summary.Out").string();
    job("REPORT " + name);
    EXPECT_EQ(status(skyvan::REPORT), 2);
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_EQ(common::trimr(s->job.RPTNAM), name);
    EXPECT_TRUE(s->io.units.is_open(s->units.IRPT));
    EXPECT_TRUE(fs::exists(name));
    EXPECT_TRUE(messages().empty());
}

TEST_F(JobTest, ReportOnTheMessagesFileIsRefused)
{
    // SetUp already holds messages.out open on the MESSAGES unit, so the REPORT record collides
    // with it and two messages follow, one from the open and one from the keyword.
    job("REPORT " + (dir / "messages.out").string());
    EXPECT_EQ(status(skyvan::REPORT), 1);
    EXPECT_EQ(s->run.SETERR, 1);
    EXPECT_EQ(s->run.PATHSTAT[0], -1);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "       4 JOB        E08 FLOPEN  : FILE ALREADY IN USE: " + (dir / "messages.out").string());
    EXPECT_EQ(m[1], "       4 JOB        E08 GETFIL  : Failed to open REPORT file on the JOB pathway");
}

TEST_F(JobTest, FieldCountsRepeatsAndOtherKeywords)
{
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

    // Back to 0, as for a keyword not yet seen, so that this record is judged by its field count.
    s->run.STATUS(JOB, skyvan::REPORT) = 0;
    job("REPORT a b");
    EXPECT_EQ(messages().back(), "       4 JOB        E04 GETFIL  : Too many fields on REPORT       keyword.");
}

TEST_F(JobTest, SecondReportIsADuplicateAndTheFirstStaysOpen)
{
    job("REPORT " + (dir / "one.out").string());
    job("REPORT " + (dir / "two.out").string());
    // The repeat lowers the status from 2 to 1, yet the first report's name and unit must stay as
    // they were.
    EXPECT_EQ(status(skyvan::REPORT), 1);
    EXPECT_EQ(common::trimr(s->job.RPTNAM), (dir / "one.out").string());
    EXPECT_TRUE(s->io.units.is_open(s->units.IRPT));
    EXPECT_FALSE(fs::exists(dir / "two.out"));
}

// The copy files are made in the working folder: the test runs in its own.
class CopyTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        home = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // The folder is left before the base class deletes it; otherwise later tests would start
        // in a current folder that is gone.
        fs::current_path(home);
        SkyvanTest::TearDown();
    }
    std::vector<std::string> lines(const std::string& name)
    {
        // Copied records may still sit in the unit's buffer, and the stream below sees just what
        // has reached the file.
        s->io.units.flush(s->units.DEV75);
        std::vector<std::string> out;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path home;
};

TEST_F(CopyTest, PrefixesMarkersAndAUsersFileKept)
{
    std::ofstream(dir / "DEV70.TMP") << "mine\n";
    s->pos.IPATH = skyvan::SURFACE;
    skyvan::wrtcrd(*s, 3, "   ", "SURFACE", s->units.DEV75);
    skyvan::wrtcrd(*s, 12, "   ", "range tmpd 0 < 300", s->units.DEV75);
    skyvan::wrtcrd(*s, 13, "  B", "DATA f ISHD", s->units.DEV75);
    // The record number has three columns, so 1000 does not fit and comes out as ***.
    skyvan::wrtcrd(*s, 1000, "   ", "QAOUT q", s->units.DEV75);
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

}  // namespace
}  // namespace skyvan_test
