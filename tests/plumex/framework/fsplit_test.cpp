// The field split with its messages recorded on the caller's pathway.
#include "plumex/framework/fsplit.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;
using FsplitTest = StateTest;

// With two delimiters the split falls on the last one: "A-B-C" gives "A-B" and "C" with E217. A
// delimiter in the first column gives a blank first part with E203. Both calls still report the
// delimiter as found.
TEST_F(FsplitTest, SecondDelimiterRecordsE217AndFirstColumnE203)
{
    s->rs.ILINE = 7;
    bool found = false;
    std::string before, after;
    plumex::fsplit(*s, "SO", "SRCGROUP", "A-B-C       ", 12, '-', found, before, after);
    EXPECT_TRUE(found);
    EXPECT_EQ(common::trimr(before), "A-B");
    EXPECT_EQ(common::trimr(after), "C");
    plumex::fsplit(*s, "SO", "SRCGROUP", "-B          ", 12, '-', found, before, after);
    EXPECT_TRUE(found);
    EXPECT_TRUE(common::is_blank(before));
    EXPECT_EQ(common::trimr(after), "B");
    const std::vector<std::string> m = messages();
    ASSERT_EQ(m.size(), 2u);
    // Pathway, code, line and module fill the first 28 columns; the detail starts at offset 81.
    EXPECT_EQ(m[0].substr(0, 28), "SO E217       7       FSPLIT");
    EXPECT_EQ(m[0].substr(81), "    SRCGROUP");
    EXPECT_EQ(m[1].substr(0, 28), "SO E203       7       FSPLIT");
    EXPECT_TRUE(s->msg.FATAL);
}

}  // namespace
