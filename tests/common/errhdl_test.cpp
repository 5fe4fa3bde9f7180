// The message recorder: line number and detail limits, a code in no slot
// of the program's table, and the 999 limit of fatal messages.
#include "common/errhdl.hpp"

#include <string>

#include "fixture.hpp"

namespace {

using RecorderTest = common_test::ProgramTest<common_test::FrameworkRun>;

TEST_F(RecorderTest, DetailLineNumberAndUnknownCode)
{
    // The nine digits do not fit the record's eight-column line number, so 99999999 stands in
    // their place.
    s->rs.ILINE = 123456789;
    common::errhdl(*s, "CO", "COCARD", "E", "777", "ABCDEFGHIJKLMNOP");
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 1u);
    // The module name is right-justified in 12 columns, the substitute text for an unknown code
    // fills 50, and of the 16 detail characters the first 12 remain.
    EXPECT_EQ(recs[0], std::string("CO E777") + "99999999" + " " + "      COCARD" + ": " +
                           "SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!  " + " " +
                           "ABCDEFGHIJKL");
    EXPECT_TRUE(s->msg.FATAL);
    EXPECT_EQ(s->msg.NFATAL, 1);
}

TEST_F(RecorderTest, The999thFatalMessageIsTheLimitRecordAndLaterOnesAreDropped)
{
    s->rs.ILINE = 7;
    for (int i = 0; i < 998; ++i) common::errhdl(*s, "SO", "SOCARD", "E", "208", "X");
    common::errhdl(*s, "SO", "SOCARD", "E", "208", "X");  // the 999th
    common::errhdl(*s, "SO", "SOCARD", "E", "208", "X");  // the 1000th
    common::errhdl(*s, "SO", "SOCARD", "W", "207", "Y");
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 1000u);
    EXPECT_EQ(recs[997].substr(0, 7), "SO E208");
    // The 999th call loses its own E208: the limit record, under ERRHDL and with a blank detail,
    // takes its place.
    EXPECT_EQ(recs[998], std::string("SO E999") + "       7" + " " + "      ERRHDL" + ": " +
                             "Number of Fatal Errors Has Reached Limit of 999   " + " " +
                             "            ");
    EXPECT_EQ(recs[999].substr(0, 7), "SO W207");
    // The 1000th fatal message is still counted though it writes nothing; the warning is recorded
    // but not counted.
    EXPECT_EQ(s->msg.NFATAL, 1000);
    EXPECT_TRUE(s->msg.FATAL);
}

}  // namespace
