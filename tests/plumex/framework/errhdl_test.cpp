// The message recorder of plumex: record layout and the texts of its table.
#include "plumex/framework/errhdl.hpp"

#include <set>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/msgtable.hpp"

namespace {

using plumex_test::StateTest;
using ErrhdlTest = StateTest;

TEST_F(ErrhdlTest, WarningRecordHasThe93ColumnLayout)
{
    s->rs.ILINE = 12;
    plumex::errhdl(*s, "SO", "SETUP", "W", "105", "LOCATION");
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 1u);
    // pathway, blank, type, code, line in 8, blank, module right-aligned in
    // 12, ": ", the 50-character text, blank, detail right-aligned in 12.
    const std::string expected = std::string("SO W105") + "      12" + " " + "       SETUP" + ": " +
                                 "Invalid Keyword Specified. The Troubled Keyword is" + " " +
                                 "    LOCATION";
    EXPECT_EQ(recs[0], expected);
    EXPECT_EQ(recs[0].size(), 93u);
    EXPECT_FALSE(s->msg.FATAL);
    EXPECT_EQ(s->msg.NFATAL, 0);
}

TEST_F(ErrhdlTest, RangeWarningRecordIsExact)
{
    s->rs.ILINE = 25;
    plumex::errhdl(*s, "SO", "PPARM", "W", "320", " QS ");
    EXPECT_EQ(messages(),
              std::vector<std::string>{"SO W320      25        PPARM: Input Parameter May Be "
                                       "Out-of-Range for Parameter            QS"});
}

TEST_F(ErrhdlTest, BlankPathwayShortTextAndNumericDetail)
{
    s->rs.ILINE = 0;
    plumex::errhdl(*s, "  ", "FILOPN", "E", "500", "RUN-STRM");
    s->rs.ILINE = 3;
    plumex::errhdl(*s, "CO", "DEFINE", "E", "109", "     150    ");
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], std::string("   E500") + "       0" + " " + "      FILOPN" + ": " +
                           "Fatal Error Occurs Opening the Data File of       " + " " +
                           "    RUN-STRM");
    EXPECT_EQ(recs[1].substr(0, 15), "CO E109       3");
    EXPECT_EQ(recs[1].substr(80), "          150");
}

TEST(MessageTable, HoldsEachCodeOnceWithItsText)
{
    int codes = 0;
    std::set<std::string_view> seen;
    for (const auto& e : plumex::ERRTAB) {
        if (e.ERRCOD.empty()) continue;
        ++codes;
        EXPECT_TRUE(seen.insert(e.ERRCOD).second) << e.ERRCOD;
        EXPECT_LE(e.ERRMSG.size(), 50u);
    }
    // The codes of the model, W117 of the LOW_WIND option without a user
    // FRANMAX, E407 of an urban source outside every urban area, E404 of a
    // result that is not a number, W417 of an event the met data never
    // reach, W461 of met files that end apart and E478 of a STARTEND
    // window after the met data.
    EXPECT_EQ(codes, 295);
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "461"), "SURFFILE and PROFFILE end apart; hours remain in  ");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "478"), "User Start Date is Later Than End of Met File     ");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "417"), "Event not computed; met data do not reach it:     ");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "404"), "Result Is Not a Number; Run Stopped for Source:   ");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "125"), "Missing FINISHED-Runstream File Incomplete: ISTAT=");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "115"), "STARTING or FINISHED Out of Sequence:  Pathway =  ");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "110"), "Keyword is Not Valid for This Pathway.  Keyword is");
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "131"), std::string(50, ' '));
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "999"), "SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!  ");
}

}  // namespace
