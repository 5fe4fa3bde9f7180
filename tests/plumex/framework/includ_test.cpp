// INCLUDED files in the setup pass: records handled in place with the
// file's own line numbers and the runstream's column offset, nested
// INCLUDED and STARTING/FINISHED refused, parameter and open errors.
#include "plumex/framework/includ.hpp"

#include <algorithm>

#include <sys/stat.h>

#include "plumex/framework/allocate.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/program/card.hpp"
#include "../prescan_fixture.hpp"

namespace {

using plumex_test::RunstreamTest;
using plumex_test::write_file;

class IncludTest : public RunstreamTest {
protected:
    // The runstream's first record sets the column offset; then the RE
    // pathway is open and rec (an INCLUDED record) is line 7.
    void include(const std::string& first, const std::string& rec)
    {
        split(first, 1);
        s->rs.PATH = "RE";
        s->rs.PPATH = "RE";
        s->rs.IPNUM = s->rs.IPPNUM = 3;
        s->rs.ISTART = true;
        s->rs.IFINIS = false;
        split(rec, 7);
        s->rs.KEYWRD = "INCLUDED";
        plumex::includ(*s, plumex::CARDS);
    }
};

TEST_F(IncludTest, RecordsOfTheFileCarryItsLineNumbers)
{
    write_file(dir / "nested.txt", "  RE NOSUCHKW\n");
    write_file(dir / "recs.txt",
               "  ** receptors\n"
               "  RE ELEVUNIT METERS\n"
               "  RE DISCCART 100.0 200.0\n"
               "\n"
               "  RE BADKEYWD 1 2\n"
               "  RE STARTING\n"
               "  RE INCLUDED nested.txt\n"
               "  SO STARTING\n"
               "  CO TITLEONE x\n"
               "  RE DISCCART 300.0 400.0\n");
    // Room for the file's two receptors, which (elevated terrain, no
    // elevations given) draw W228 from the receptor handler.
    size("RE STARTING\nRE DISCCART 0 0\nRE DISCCART 0 0\n");
    include("  RE STARTING", "  RE INCLUDED recs.txt");
    EXPECT_EQ(msgs(), (V{"RE|W228|3|DISCAR|DISCCART", "RE|E105|5|INCLUD|BADKEYWD",
                         "RE|E140|6|INCLUD|STARTING", "RE|E135|7|INCLUD|INCLUDED",
                         "SO|E140|8|INCLUD|STARTING", "RE|E120|9|SETORD|CO",
                         "CO|E120|10|SETORD|RE", "RE|W228|10|DISCAR|DISCCART"}));
    EXPECT_FALSE(s->io.units.is_open(s->fil.INCUNT));
    EXPECT_FALSE(s->rs.END_OF_FILE);
    EXPECT_EQ(s->rs.KEYWRD, "DISCCART");  // the last record reached the handler
}

TEST_F(IncludTest, FirstRecordOfTheFileKeepsTheRunstreamOffset)
{
    // Offset 3: the pathway of "RE BADKEYWD" is read from columns 3-4.
    write_file(dir / "recs.txt", "RE BADKEYWD\n");
    include("  RE STARTING", "  RE INCLUDED recs.txt");
    const V m = msgs();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].substr(0, 10), "RE|E100|1|");
}

TEST_F(IncludTest, QuotedNameKeepsBlanksAndCase)
{
    write_file(dir / "My Recs.txt", "RE BADKEYWD\n");
    include("RE STARTING", "RE INCLUDED \"My Recs.txt\"");
    EXPECT_EQ(msgs(), (V{"RE|E105|1|INCLUD|BADKEYWD"}));
}

TEST_F(IncludTest, ParameterCountAndOpenErrorsReadNothing)
{
    struct Case {
        std::string rec;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"RE INCLUDED", "RE|E200|7|INCLUD|INCLUDED"},
        {"RE INCLUDED a.txt b.txt", "RE|E202|7|INCLUD|INCLUDED"},
        {"RE INCLUDED missing.txt", "RE|E500|7|INCLUD|INCFILE"},
        {"RE INCLUDED " + std::string(201, 'x'), "RE|E291|7|INCLUD|200"},
        // Files that are no regular files: a device that never ends, a pipe.
        {"RE INCLUDED /dev/zero", "RE|E500|7|INCLUD|INCFILE"},
        {"RE INCLUDED pipe", "RE|E500|7|INCLUD|INCFILE"},
    };
    ASSERT_TRUE(test_files::make_fifo(dir / "pipe"));
    for (const Case& c : cases) {
        std::string before = std::to_string(messages().size());
        include("RE STARTING", c.rec);
        const V m = msgs();
        ASSERT_FALSE(m.empty()) << c.rec;
        EXPECT_EQ(m.back(), c.expected) << c.rec;
        EXPECT_EQ(std::to_string(m.size() - 1), before) << c.rec;
        EXPECT_FALSE(s->io.units.is_open(s->fil.INCUNT));
    }
}

TEST_F(IncludTest, SourcesOfTheFileAreDefinedInPlaceAndTheRunstreamKeepsItsLineNumbers)
{
    // The whole run up to the end of the setup pass: pre-scan, setup arrays,
    // initial values, setup pass. The bad record on line 5 of the file is
    // reported with line 5; the bad record after the INCLUDED record (line
    // 6 of the runstream) with line 6.
    write_file(dir / "src.inc",
               "** sources\n"
               "SO LOCATION S2 POINT 10.0 20.0 0.0\n"
               "SO SRCPARAM S2 1.0 10.0 400.0 10.0 1.0\n"
               "\n"
               "SO NOSUCHKW 1\n"
               "SO LOCATION S2 POINT 0.0 0.0 0.0\n");
    runstream("CO STARTING\nCO FINISHED\n"
              "SO STARTING\n"
              "SO LOCATION S1 POINT 0.0 0.0 0.0\n"
              "SO INCLUDED src.inc\n"
              "SO BADKEYWD 1\n"
              "SO LOCATION S3 POINT 30.0 40.0 0.0\n"
              "SO FINISHED\n"
              "RE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n");
    open(s->fil.ITEVUT, dir / "EVENT.TMP", platform::FileStatus::replace);
    plumex::preset(*s);
    EXPECT_EQ(s->sz.NSRC, 4);  // the pre-scan counts the file's sources too
    plumex::allsetup(*s);
    ASSERT_FALSE(s->sz.ALLOC_ERR);
    plumex::varini(*s);
    plumex::setup(*s, plumex::CARDS);

    const V all = msgs();
    V own;  // the messages of includ and of the setup pass itself
    for (const std::string& m : all) {
        const std::string mod = m.substr(m.find('|', 8) + 1);
        if (mod.rfind("INCLUD|", 0) == 0 || mod.rfind("SETUP|", 0) == 0) own.push_back(m);
    }
    EXPECT_EQ(own, (V{"SO|E105|5|INCLUD|NOSUCHKW", "SO|E105|6|SETUP|BADKEYWD"}));
    // The repeated source id on line 6 of the file, from the SO handler.
    EXPECT_NE(std::find(all.begin(), all.end(), "SO|E310|6|SOLOCA|S2"), all.end());
    ASSERT_EQ(s->src.NUMSRC, 3);  // the repeated id is not a new source
    EXPECT_EQ(s->src.SRCID(2), "S2");  // numbered in place of the INCLUDED record
    EXPECT_EQ(s->src.AXS(2), 10.0);
    EXPECT_EQ(s->src.SRCID(3), "S3");
    EXPECT_FALSE(s->io.units.is_open(s->fil.INCUNT));
}

}  // namespace
