// Formatted writes: the layouts the programs rely on, worked by hand.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

#include "platform/format.hpp"

using namespace platform;

namespace {

std::string rec(std::string_view fmt, std::initializer_list<Value> items, Status* st = nullptr)
{
    FormatCache cache;
    return format_records(cache, fmt, items, st);
}

TEST(FormatWrite, ResultRecordLayout)
{
    EXPECT_EQ(rec("(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)",
                  {24, "ALL", 10010124, 500.0, -250.5, 10.0, 0.0, 2.0, 123.456789}),
              "  24      ALL 10010124     500.00000    -250.50000   10.00    0.00    2.00     123.45679\n");
}

TEST(FormatWrite, SingleFields)
{
    struct Case {
        const char* fmt;
        Value v;
        const char* want;
    } cases[] = {
        {"(F13.5)", 1.0E8, "*************"},
        {"(E13.6)", 123.456789, " 0.123457E+03"},
        {"(G12.4)", 100.0, "   100.0    "},
        {"(I2,\"-HR\")", 1, " 1-HR"},
        {"(I3.3,A3)", 24, "024"},
        {"(A5)", "abcdefgh", "abcde"},
        {"(A6)", "ab", "    ab"},
        {"(A)", "ab  ", "ab  "},
        {"(L3)", true, "  T"},
        {"(F6.1)", -0.04, "  -0.0"},
        {"(\"a\\\"b\",I1)", 7, "a\"b7"},
        {"('it''s',I1)", 7, "it's7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rec(c.fmt, {c.v}), std::string(c.want) + "\n") << c.fmt;
    }
}

TEST(FormatWrite, RecordsAndControl)
{
    EXPECT_EQ(rec("(/I3/)", {1}), "\n  1\n\n");
    EXPECT_EQ(rec("(3(I2,:,','))", {1, 2}), " 1, 2\n");
    // Reversion restarts at the last top-level group, on a new record.
    EXPECT_EQ(rec("(1X,2(I3,'x'))", {1, 2, 3}), "   1x  2x\n  3x\n");
    EXPECT_EQ(rec("(1X,5('-'))", {}), " -----\n");
    // Trailing positioning writes nothing; T and TL place later fields.
    EXPECT_EQ(rec("(I3,5X)", {1}), "  1\n");
    EXPECT_EQ(rec("(I3,T10,'x',TL5,'y')", {1}), "  1  y   x\n");
}

TEST(FormatWrite, Errors)
{
    Status st = Status::ok;
    rec("(4I2,F8.3", {1}, &st);
    EXPECT_EQ(st, Status::bad_format);
    rec("(I5)", {1.5}, &st);
    EXPECT_EQ(st, Status::bad_value);
    rec("('x')", {1}, &st);  // items but no descriptor to take them
    EXPECT_EQ(st, Status::bad_format);
}

// A value too wide for its field is no failure, but the writer can tell.
TEST(FormatWrite, OverflowedFieldsAreReported)
{
    struct Case {
        const char* fmt;
        double x;
        bool overflowed;
    } cases[] = {{"(F5.1)", 9999.0, true}, {"(F6.1)", 9999.0, false}, {"(I2)", 100.0, true}, {"(E7.1)", 1.0, false}};
    FormatCache cache;
    for (const Case& c : cases) {
        const Format* f = cache.get(c.fmt);
        ASSERT_NE(f, nullptr);
        const Value v = std::string_view(c.fmt) == "(I2)" ? Value(static_cast<int>(c.x)) : Value(c.x);
        std::string out;
        bool overflowed = !c.overflowed;
        EXPECT_EQ(write_formatted(*f, std::span<const Value>(&v, 1), out, &overflowed), Status::ok) << c.fmt;
        EXPECT_EQ(overflowed, c.overflowed) << c.fmt << " " << out;
    }
}

// Fields wider than the writer builds are asterisks under G as under F
// and E; a field of 10 columns cannot show 420 decimals in any case.
TEST(FormatWrite, HugeDigitCountsWriteAsterisks)
{
    struct Case {
        const char* fmt;
        std::size_t width;
    } cases[] = {
        {"(G10.420)", 10}, {"(G20.1000)", 20}, {"(G401.3)", 401}, {"(G500.450E3)", 500},
        {"(F10.420)", 10}, {"(E20.1000)", 20}, {"(ES10.999)", 10}, {"(EN10.999)", 10},
    };
    for (const Case& c : cases) {
        for (double x : {1.5, -2.0e-300, 0.0, 3.0e300}) {
            Status st = Status::bad_format;
            EXPECT_EQ(rec(c.fmt, {x}, &st), std::string(c.width, '*') + "\n") << c.fmt << " " << x;
            EXPECT_EQ(st, Status::ok) << c.fmt;
        }
    }
    // The widest fields the writer still builds.
    EXPECT_EQ(rec("(G400.360)", {0.5}).size(), 401u);
    EXPECT_EQ(rec("(F400.360)", {0.5}).size(), 401u);
}

// One pass through a format may ask for at most a million steps and
// columns (a repeated item or group counts each repetition), so that no
// format text can make a statement run for hours or build a record of
// gigabytes. Formats of any real size are far below it.
TEST(FormatWrite, RepeatWorkOfAFormatIsCapped)
{
    for (const char* text : {"(1000000(1000000(1X)))", "(1000(1000(1000(I1))))",
                             "(100(TR1000000),'a')", "(999999'abcdefghij')", "(200000I5)",
                             "(10(10(10(10(10(10(10(1X,I1))))))))"}) {
        Status st = Status::ok;
        EXPECT_EQ(Format::parse(text, &st), nullptr) << text;
        EXPECT_EQ(st, Status::bad_format) << text;
    }
    Status st = Status::ok;
    const std::string out = rec("(1000(1X,F13.5))", {1.0, 2.0}, &st);
    EXPECT_EQ(st, Status::ok);
    EXPECT_EQ(out, "       1.00000       2.00000\n");
    EXPECT_NE(Format::parse("(100000(I1))", &st), nullptr);
    EXPECT_NE(Format::parse("(T500000,A)", &st), nullptr);
}

TEST(FormatWrite, InternalFileOfFixedLength)
{
    FormatCache cache;
    std::string hint;
    EXPECT_EQ(write_internal(cache, hint, 12, "(\"MAXFL\",I3.3)", {7}), Status::ok);
    EXPECT_EQ(hint, "MAXFL007    ");
    EXPECT_EQ(write_internal(cache, hint, 4, "(I5)", {12345}), Status::end_of_record);
    EXPECT_EQ(write_internal(cache, hint, 4, "(I1/I1)", {1, 2}), Status::end_of_record);
}

}  // namespace

namespace {

// Fixed-point digits agree with the standard library's exact, correctly
// rounded conversion across magnitudes, decimals and exact ties.
TEST(FormatWrite, FixedPointMatchesExactConversion)
{
    FormatCache cache;
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-8, 14);
    std::uniform_int_distribution<int> dec(0, 15);
    std::uniform_int_distribution<int> tiebits(1, 12);
    for (int k = 0; k < 20000; ++k) {
        int d = dec(rng);
        double x = k % 2 ? mant(rng) * std::pow(10.0, expo(rng))
                         : std::ldexp(static_cast<double>(rng() % 100000), -tiebits(rng));
        char want[400];
        auto r = std::to_chars(want, want + sizeof want, x, std::chars_format::fixed, d);
        std::string w(want, r.ptr);
        if (d == 0) w += '.';
        const Format* f = cache.get("(F60." + std::to_string(d) + ")");
        std::string out;
        ASSERT_EQ(write_formatted(*f, std::initializer_list<Value>{x}, out), Status::ok);
        EXPECT_EQ(out, std::string(60 - w.size(), ' ') + w + "\n") << x << " d=" << d;
    }
}

// Free-format writes, as gfortran writes the same lists.
TEST(FormatWrite, ListDirectedRecords)
{
    const float f1 = 1.0f, f06 = 0.6f, f1e5 = 1e-5f, fbig = -2.5e10f, f1e9 = 1e9f;
    const long long big = 12345678901LL;
    struct Case {
        std::vector<Value> items;
        const char* want;
    } cases[] = {
        {{}, ""},
        {{"SVEF, UEF, UMEAN:"}, " SVEF, UEF, UMEAN:"},
        {{" "}, "  "},
        {{"abc", "def"}, " abcdef"},
        {{0.6, 3.0, 2.877499},
         "  0.59999999999999998        3.0000000000000000        2.8774989999999998     "},
        {{1e-5, 1.23e20, 0.0, -4.5},
         "   1.0000000000000001E-005   1.2300000000000000E+020   0.0000000000000000       "
         "-4.5000000000000000     "},
        {{0.1, 0.09999999, 1e16, 1e17},
         "  0.10000000000000001        9.9999989999999997E-002   10000000000000000.        "
         "1.0000000000000000E+017"},
        {{f1, f06, f1e5, fbig, f1e9},
         "   1.00000000      0.600000024       9.99999975E-06  -2.49999995E+10   1.00000000E+09"},
        {{"a", 1.5, "b", 7, "c"}, " a   1.5000000000000000      b           7 c"},
        {{-123456789, false, big}, "  -123456789 F          12345678901"},
    };
    for (const Case& c : cases) {
        std::string out;
        write_list(c.items, out);
        EXPECT_EQ(out, std::string(c.want) + "\n") << c.want;
    }
    // Each call appends one record.
    std::string two;
    write_list(std::vector<Value>{1}, two);
    write_list(std::vector<Value>{2}, two);
    EXPECT_EQ(two, "           1\n           2\n");
}

}  // namespace
