// The setup pass: pathway order, unknown pathways and keywords, the end
// check, the temporary event file and the option string.
#include "plumex/framework/setup.hpp"
#include "plumex/program/card.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

class SetupTest : public StateTest {
protected:
    // Runs the setup pass on the runstream text, with the temporary event
    // file open.
    void run(const std::string& text)
    {
        write_file(dir / "run.inp", text);
        open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file,
             platform::Action::read);
        open(s->fil.ITEVUT, dir / "EVENT.TMP", platform::FileStatus::replace);
        plumex::setup(*s, plumex::CARDS);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ITEVUT)));
    }
    // Each message of the setup pass itself (not of the pathway handlers)
    // as "pathway|type code|line|module|detail".
    V msgs()
    {
        V out;
        for (const plumex_test::Message& m : message_records()) {
            if (m.module == "SETUP" || m.module == "SETORD") out.push_back(m.fields());
        }
        return out;
    }
    V event_file() { return read_lines(dir / "EVENT.TMP"); }
};

const std::string RUNSTREAM_OK =
    "CO STARTING\nCO FINISHED\nSO STARTING\nSO FINISHED\nRE STARTING\nRE FINISHED\n"
    "ME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n";

TEST_F(SetupTest, CompleteRunstreamInOrderRecordsNothing)
{
    run(RUNSTREAM_OK + "CO STARTING\n");  // after OU FINISHED: not read
    EXPECT_EQ(msgs(), V{});
    EXPECT_EQ(s->rs.ILINE, 0);
    EXPECT_EQ(s->kw.ICSTAT[plumex::NSTAT - 1], 1);
    EXPECT_DOUBLE_EQ(s->calc.MAXDIST, 1.0E20);
}

TEST_F(SetupTest, OrderErrorsComeFromSetordWithThePathwayAsDetail)
{
    run("CO STARTING\n"
        "SO STARTING\n"    // line 2: CO still open
        "SO FINISHED\n"
        "ME STARTING\n"    // line 4: RE skipped
        "ME FINISHED\n"
        "ME SURFFILE x\n"  // line 6: outside a STARTING-FINISHED block
        "OU STARTING\n"
        "OU FINISHED\n");
    EXPECT_EQ(msgs(), (V{"CO|E115|2|SETORD|SO", "SO|E120|4|SETORD|ME", "ME|E115|6|SETORD|ME",
                         "OU|E125|0|SETUP|01011"}));
}

TEST_F(SetupTest, UnknownPathwayIsSkippedAndTheNextBlankPathwayContinuesThePrevious)
{
    run("CO STARTING\n"
        "XX TITLEONE x\n"
        "   FINISHED\n"   // continues CO
        "SO STARTING\n"
        "SO BLPGROUP a b\n"
        "SO NOSUCHKW\n"
        "SO FINISHED\n"
        "RE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n");
    EXPECT_EQ(msgs(), (V{"CO|E100|2|SETUP|XX", "SO|W385|5|SETUP|combined",
                         "SO|E105|6|SETUP|NOSUCHKW"}));
    EXPECT_EQ(s->kw.ICSTAT[plumex::NSTAT - 1], 1);
}

TEST_F(SetupTest, BlankKeywordRightAfterStartingIsTheUnknownKeywordBlank)
{
    run("CO STARTING\n"
        "            x\n"  // blank pathway and keyword right after STARTING
        "CO TITLEONE t\n"
        "            more\n"  // continues TITLEONE: no message
        "CO FINISHED\n"
        "SO STARTING\nSO FINISHED\nRE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\n"
        "OU STARTING\nOU FINISHED\n");
    EXPECT_EQ(msgs(), V{"CO|E105|2|SETUP|blank"});
}

TEST_F(SetupTest, MissingOuFinishedGivesE125WithTheCountsAtLineZero)
{
    run("CO STARTING\nCO FINISHED\nSO STARTING\nSO FINISHED\nRE STARTING\nRE FINISHED\n"
        "ME STARTING\nME FINISHED\n");
    EXPECT_EQ(msgs(), V{"ME|E125|0|SETUP|11110"});
    const V m = messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().substr(30, 50), "Missing FINISHED-Runstream File Incomplete: ISTAT=");
    EXPECT_FALSE(s->ctl.STOP);
}

TEST_F(SetupTest, EmptyRunstreamStopsAfterTheMissingPathwaysLine)
{
    run("");
    EXPECT_EQ(msgs(), V{"  |E125|0|SETUP|00000"});
    EXPECT_TRUE(s->ctl.STOP);
    EXPECT_EQ(report(), (V{"", " All PLUMEX input pathways missing! Processing aborted!!!"}));
}

TEST_F(SetupTest, EventFileHoldsTheCoSoMeRecordsAnEventRunNeeds)
{
    // The event and save files are named in the scratch folder, so that the
    // run leaves nothing in the current folder.
    run("CO STARTING\n"
        "   TITLEONE A title\n"
        "** CO comment\n"
        "CO EVENTFIL EVENTS.INP\n"
        "CO SAVEFILE save.fil\n"
        "CO INITFILE init.fil\n"
        "CO MULTYEAR 5\n"
        "CO RUNORNOT RUN\n"
        "\n"
        "CO FINISHED\n"
        "SO STARTING\n"
        "SO LOCATION STK1 POINT 0 0 0\n"
        "SO FINISHED\n"
        "RE STARTING\n"
        "RE DISCCART 100 100\n"
        "** RE comment\n"
        "\n"
        "RE FINISHED\n"
        "ME STARTING\n"
        "ME SURFFILE met.sfc\n"
        "ME STARTEND 16 1 1 16 12 31\n"
        "ME DAYRANGE 1-10\n"
        "** ME comment\n"
        "ME FINISHED\n"
        "OU STARTING\n"
        "** OU comment\n"
        "OU FINISHED\n");
    EXPECT_EQ(event_file(), (V{"CO STARTING", "   TITLEONE A title", "** CO comment",
                               "CO RUNORNOT RUN", "", "CO FINISHED", "SO STARTING",
                               "SO LOCATION STK1 POINT 0 0 0", "SO FINISHED",
                               "",  // the blank record after a comment: PATH is "**"
                               "ME STARTING",
                               "ME SURFFILE met.sfc", "** ME comment", "ME FINISHED"}));
    EXPECT_EQ(msgs(), V{});
}

TEST_F(SetupTest, NoEchoStopsTheEchoAfterItselfAndNoechoIsNotTheSwitch)
{
    run("CO STARTING\n"
        "NOECHO\n"          // pathway NO, keyword CHO: an unknown pathway
        "CO FINISHED\n"
        "NO ECHO\n"
        "SO STARTING\n"
        "\n"                // a blank record is still written as an empty line
        "SO FINISHED\n"
        "RE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n");
    EXPECT_EQ(report(), (V{"CO STARTING", "NOECHO", "CO FINISHED", "NO ECHO", ""}));
    EXPECT_EQ(msgs(), V{"CO|E100|2|SETUP|NO"});
    EXPECT_FALSE(s->rs.ECHO);
}

TEST_F(SetupTest, OptionStringIsRebuiltOnTheMePathway)
{
    s->hdr.MODOPS[29] = "LAST";
    s->hdr.MODOPS_STRING = "junk";
    s->opt.FASTAREA = true;
    run(RUNSTREAM_OK);
    const std::string_view text = s->hdr.MODOPS_STRING.trimmed();
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(0, 2), "  ");
    EXPECT_EQ(text.substr(text.size() - 6), "  LAST");
    EXPECT_DOUBLE_EQ(s->calc.MAXDIST, 80000.0);
}

TEST(OptionString, JoinsTheNonBlankLabelsAfterTwoBlanksEach)
{
    plumex::State s;
    s.hdr.MODOPS[0] = "NonDFAULT";
    s.hdr.MODOPS[3] = "FLAT";
    s.hdr.MODOPS[29] = "LAST";
    plumex::modops_string(s);
    EXPECT_EQ(s.hdr.MODOPS_STRING.trimmed(), "  NonDFAULT  FLAT  LAST");
}

TEST(OptionString, IsCutAt250Characters)
{
    plumex::State s;
    for (auto& m : s.hdr.MODOPS) m = "ABCDEFGHIJKL";  // 30 x 14 = 420 characters
    plumex::modops_string(s);
    std::string expect;
    while (expect.size() < 250) expect += "  ABCDEFGHIJKL";
    EXPECT_EQ(s.hdr.MODOPS_STRING.str(), expect.substr(0, 250));
}

}  // namespace
