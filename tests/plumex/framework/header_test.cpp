// The report page header.
#include "plumex/framework/header.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using V = std::vector<std::string>;

class HeaderTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        s->hdr.TITLE1 = "First title";
        s->hdr.TITLE2 = "Second title";
        s->hdr.RUNDAT = "12/21/26";
        s->hdr.RUNTIM = "15:20:39";
    }
    // Pads t with blanks to the 68 columns of the title field. A t longer than 68 must not be
    // passed, because the unsigned difference would wrap to a huge count.
    static std::string title(const std::string& t) { return t + std::string(68 - t.size(), ' '); }
};

TEST_F(HeaderTest, ReportHeaderLinesAndPageColumns)
{
    s->hdr.C_METVER = "16216";
    s->hdr.MODOPS_STRING = "  NonDFAULT  CONC  FLAT";
    plumex::header(*s, s->fil.IOUNIT);
    const V rep = report();
    ASSERT_EQ(rep.size(), 4u);
    EXPECT_EQ(rep[0], "\f *** PLUMEX - VERSION  18081 ***   *** " + title("First title") +
                          " ***        12/21/26");
    EXPECT_EQ(rep[1], " *** SKYVAN - VERSION 16216  ***   *** " + title("Second title") +
                          " ***        15:20:39");
    EXPECT_EQ(rep[2], std::string(119, ' ') + "PAGE   1");  // PAGE in columns 120-123
    EXPECT_EQ(rep[3], " *** MODELOPTs:    NonDFAULT  CONC  FLAT");
    EXPECT_EQ(s->hdr.IPAGE, 1);
}

// The number is raised before it is printed, so 998 prints 999. It takes 4 columns up to 999, then
// 6, then 8, and PAGE moves left by the same amount, so the line ends in column 127 each time: 119
// + 8, 117 + 10, 115 + 12. At 99999999 the printed number stops growing.
TEST_F(HeaderTest, PageMovesLeftAsTheNumberGrows)
{
    struct Case {
        int before;  // IPAGE before the header
        std::string line;
    };
    for (const Case& c : {Case{998, std::string(119, ' ') + "PAGE 999"},
                          Case{999, std::string(117, ' ') + "PAGE  1000"},
                          Case{99999, std::string(115, ' ') + "PAGE  100000"},
                          Case{99999999, std::string(115, ' ') + "PAGE99999999"}}) {
        // A new state and report for each case, because at(2) is the page line of the first header
        // in the report.
        TearDown();
        SetUp();
        s->hdr.IPAGE = c.before;
        plumex::header(*s, s->fil.IOUNIT);
        EXPECT_EQ(report().at(2), c.line) << c.before;
    }
}

TEST_F(HeaderTest, BlankOptionStringLeavesTheLabelAlone)
{
    s->hdr.MODOPS_STRING.clear();
    plumex::header(*s, s->fil.IOUNIT);
    const V rep = report();
    ASSERT_EQ(rep.size(), 4u);
    EXPECT_EQ(rep[3], " *** MODELOPTs:  ");
    // Before the ME pathway the met-data version is blank.
    EXPECT_EQ(rep[1].substr(0, 32), " *** SKYVAN - VERSION        ***");
}

TEST_F(HeaderTest, LongOptionStringGoesOnASecondLine)
{
    // 2 blanks and 128 X make 130 characters: 110 fit after the label and the other 20 go on the
    // next line behind 4 blanks.
    std::string text = "  ";
    while (text.size() < 130) text += "X";
    s->hdr.MODOPS_STRING = text;
    plumex::header(*s, s->fil.IOUNIT);
    const V rep = report();
    ASSERT_EQ(rep.size(), 5u);
    EXPECT_EQ(rep[3], " *** MODELOPTs:  " + text.substr(0, 110));
    EXPECT_EQ(rep[4], "    " + std::string(20, 'X'));
}

// The summary file counts its pages in IPGSUM, and the report's IPAGE stays at 5. Unit 40 has no
// page line, so its header is 2 lines instead of 4 and moves neither counter.
TEST_F(HeaderTest, SummaryFileAndOtherUnitsKeepTheirOwnLines)
{
    open(s->fil.ISUMUNT, dir / "summ.out", platform::FileStatus::replace);
    open(40, dir / "other.out", platform::FileStatus::replace);
    s->hdr.IPGSUM = 999;
    s->hdr.IPAGE = 5;
    plumex::header(*s, s->fil.ISUMUNT);
    plumex::header(*s, 40);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.ISUMUNT)));
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    EXPECT_EQ(s->hdr.IPGSUM, 1000);
    EXPECT_EQ(s->hdr.IPAGE, 5);
    const V summ = read_lines(dir / "summ.out");
    ASSERT_EQ(summ.size(), 4u);
    EXPECT_EQ(summ[2], std::string(119, ' ') + "PAGE1000");  // always 4 columns
    const V other = read_lines(dir / "other.out");
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[1], " *** MODELOPTs:  ");
}

}  // namespace
