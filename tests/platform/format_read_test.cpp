// Formatted and free-format reads, worked by hand.
#include <gtest/gtest.h>

#include "platform/format.hpp"

using namespace platform;

namespace {

TEST(FormatRead, FixedFields)
{
    FormatCache cache;
    int y = 0, m = 0, d = 0, h = 0;
    double ws = 0;
    // I2 four times takes columns 1-8 and F8.3 takes the other eight, where the written decimal
    // point overrides the .3.
    ASSERT_EQ(read_internal(cache, "16010101  45.000", "(4I2,F8.3)", {y, m, d, h, ws}), Status::ok);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(ws, 45.0);

    float f = 0;
    // With no point in the field, the last digit counts as the decimal: 385 becomes 38.5.
    ASSERT_EQ(read_internal(cache, "      385", "(F9.1)", {f}), Status::ok);
    EXPECT_EQ(f, 38.5f);
    ASSERT_EQ(read_internal(cache, " 3 8 5", "(F6.1)", {f}), Status::ok);  // blanks ignored
    EXPECT_EQ(f, 38.5f);
    // BZ turns the field into 030805, so one decimal gives 3080.5.
    ASSERT_EQ(read_internal(cache, " 3 8 5", "(BZ,F6.1)", {f}), Status::ok);  // blanks as zeros
    EXPECT_EQ(f, 3080.5f);
    ASSERT_EQ(read_internal(cache, "12", "(F9.1)", {f}), Status::ok);  // short record pads
    EXPECT_EQ(f, 1.2f);

    // The string's length is the item's length: A6 covers "cdefgh" after the skip, and the
    // rightmost four characters are kept.
    std::string s(4, ' ');
    ASSERT_EQ(read_internal(cache, "abcdefgh", "(2X,A6)", {s}), Status::ok);
    EXPECT_EQ(s, "efgh");
    ASSERT_EQ(read_internal(cache, "ab", "(A2)", {s}), Status::ok);
    EXPECT_EQ(s, "ab  ");
}

TEST(FormatRead, ErrorsComeBackAsStatus)
{
    FormatCache cache;
    int i = 0;
    EXPECT_EQ(read_internal(cache, "12a4", "(I4)", {i}), Status::bad_value);
    EXPECT_EQ(read_internal(cache, "1", "(4I2,F8.3", {i}), Status::bad_format);
    // The slash moves on to a second record, which a single internal string does not have.
    EXPECT_EQ(read_internal(cache, "1", "(I1/I1)", {i, i}), Status::end_of_file);
}

TEST(FormatRead, FreeFormat)
{
    // Commas and blanks separate values alike; the year differs between the lines, so y goes
    // unchecked.
    for (const char* line : {"2016,1,1,1, 45.0", "16 1 1 1 45.0"}) {
        int y = 0, m = 0, d = 0, h = 0;
        double ws = 0;
        TextSource src(line);
        ASSERT_EQ(read_list(std::initializer_list<Target>{y, m, d, h, ws}, src), Status::ok) << line;
        EXPECT_EQ(m + d + h, 3) << line;
        EXPECT_EQ(ws, 45.0) << line;
    }
    int a = -1, b = -1, c = -1, e = -1;
    std::string name(6, ' ');
    // Two records: 2*7 fills a and b, the empty place between commas is c, and the doubled
    // apostrophe reads as one.
    TextSource two(std::vector<std::string_view>{"2*7, ,", "'it''s' /"});
    ASSERT_EQ(read_list(std::initializer_list<Target>{a, b, c, name, e}, two), Status::ok);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, -1);  // null value leaves the item alone
    EXPECT_EQ(name, "it's  ");
    EXPECT_EQ(e, -1);  // the slash ended the read
    TextSource bad("1 x");
    EXPECT_EQ(read_list(std::initializer_list<Target>{a, b}, bad), Status::bad_value);
    // Running out of input with b still unfilled is an error, unlike ending at a slash.
    TextSource shortsrc("1");
    EXPECT_EQ(read_list(std::initializer_list<Target>{a, b}, shortsrc), Status::end_of_file);
}

}  // namespace
