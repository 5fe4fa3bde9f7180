// The keyword table of plumex's reader.
#include "plumex/framework/keyword.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(KeywordTable, HasThe96KeywordsInSlotOrder)
{
    const auto& k = plumex::KEYWD;
    EXPECT_EQ(k[0], "STARTING");
    EXPECT_EQ(k[10], "ELEVUNIT");   // slot 11
    EXPECT_EQ(k[31], "ARMRATIO");   // slot 32
    EXPECT_EQ(k[59], "INCLUDED");   // slot 60
    EXPECT_EQ(k[60], "EVENTPER");   // slot 61
    EXPECT_EQ(k[67], "SURFFILE");   // slot 68
    EXPECT_EQ(k[88], "EVENTOUT");   // slot 89
    EXPECT_EQ(k[95], "NOHEADER");   // slot 96
    for (std::string_view w : k) EXPECT_EQ(w.size(), 8u) << w;
}

}  // namespace
