// Runstream utilities shared by plumex and tervue.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/cmdline.hpp"
#include "common/date_key.hpp"
#include "common/datime.hpp"
#include "common/runstream.hpp"
#include "common/nint.hpp"
#include "common/sbyval.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "platform/system.hpp"
#include "tests/common/files.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Text, KeepsItsLengthAndComparesWithoutTrailingBlanks)
{
    common::Text<8> t;
    EXPECT_EQ(t.str(), "        ");
    t = "ABC";
    EXPECT_EQ(t.str(), "ABC     ");
    EXPECT_TRUE(t == "ABC");
    EXPECT_TRUE(t == "ABC   ");
    EXPECT_FALSE(t == "AB");
    t = "ABCDEFGHIJ";
    EXPECT_EQ(t.str(), "ABCDEFGH");
    // right() puts the blanks in front, 12 - 5 = 7 of them here; a word that is too long loses its
    // tail, not its head.
    EXPECT_EQ(common::right("SETUP", 12), "       SETUP");
    EXPECT_EQ(common::right("ABCDEFGHIJKLMNOP", 12), "ABCDEFGHIJKL");
}

TEST(Text, HoldsItsCharactersInPlace)
{
    // The size equals the length because no count or pointer is stored beside the characters; a
    // Text can therefore be copied as plain bytes.
    static_assert(sizeof(common::Text<1>) == 1);
    static_assert(sizeof(common::Text<200>) == 200);
    static_assert(std::is_trivially_copyable_v<common::Text<12>>);
    common::Text<6> a{"METERS"}, b = a;
    b[0] = 'X';
    EXPECT_EQ(a.str(), "METERS");
    EXPECT_EQ(b.str(), "XETERS");
    // Source and target overlap: TERS has to reach the front before the last two places are
    // blanked, since blanking them first would destroy the R and S still to be copied.
    b = b.view().substr(2);  // from a view of itself
    EXPECT_EQ(b.str(), "TERS  ");
    const common::Text<3> c{a};
    EXPECT_EQ(c.str(), "MET");
    EXPECT_TRUE(common::Text<8>(c) == c);
    EXPECT_EQ(c.len_trim(), 3u);
    EXPECT_TRUE(common::Text<4>("").blank());
}

TEST(Text, InternalWritesTakeTheirLengthFromTheText)
{
    platform::FormatCache cache;
    platform::Status st = platform::Status::bad_format;
    const common::Text<12> d = common::write_text<12>(cache, "('NAVE=',I7)", {42}, &st);
    EXPECT_EQ(st, platform::Status::ok);
    EXPECT_EQ(d.str(), "NAVE=     42");
    // Two details in one expression are two values.
    EXPECT_EQ(common::write_text<12>(cache, "(I8)", {1}).str() +
                  common::write_text<12>(cache, "(I8)", {2}).str(),
              "       1           2    ");
    // A record longer than the text is cut to it, and the write says so.
    EXPECT_EQ(common::write_text<4>(cache, "(I8)", {123456}, &st).str(), "  12");
    EXPECT_EQ(st, platform::Status::end_of_record);
}

TEST(Nint, HalvesAwayFromZeroWithinTheIntRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and truncating would make it
    // 1. 4294967297.0 is 2^32 + 1, which would come out as 1 if only its low 32 bits were kept.
    // Values out of range stop at the nearer end of int, and NaN gives 0.
    const std::pair<double, int> cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {0.49999999999999994, 0}, {-0.5, -1},
        {2147483646.4, 2147483646}, {2147483646.5, max}, {4294967297.0, max}, {3.0e9, max},
        {-3.0e9, min}, {99999999999.0, max}, {inf, max}, {-inf, min}, {nan, 0}};
    for (auto [v, want] : cases) EXPECT_EQ(common::nint(v), want) << v;
}

TEST(DateKey, JoinsTheFieldsAndHoldsADamagedDateWithinTheIntRange)
{
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    struct Case { long long y, mo, d, h; int want; };
    // The key is y * 1000000 + mo * 10000 + d * 100 + h, so the year -2021 gives -2021000000 +
    // 10101 = -2020989899. A sum past either end of int stops at that end; the 2^62 fields would
    // overflow even 64-bit arithmetic if multiplied unchecked.
    const Case cases[] = {
        {2020, 2, 29, 24, 2020022924}, {21, 1, 1, 1, 21010101}, {0, 0, 0, 0, 0},
        {2147, 12, 31, 24, 2147123124}, {2148, 1, 1, 1, max},  // the last year an integer key holds
        {2021, 999999, 1, 1, max},        // a damaged month: no overflow, no wrap
        {2021, 1, 1, 1LL << 40, max}, {-2021, 1, 1, 1, -2020989899},
        {-3000, 1, 1, 1, min}, {1LL << 62, 1LL << 62, 1LL << 62, 1LL << 62, max}};
    for (const Case& c : cases) EXPECT_EQ(common::date_key(c.y, c.mo, c.d, c.h), c.want) << c.y << ' ' << c.mo;
}

TEST(DayKey, JoinsTheFieldsAndTheHourWithinTheIntRange)
{
    const int max = std::numeric_limits<int>::max();
    EXPECT_EQ(common::day_key(2021, 12, 31), 20211231);
    EXPECT_EQ(common::day_key(21, 1, 2), 210102);
    // 20210000 + 9915272900 + 1 is 9935482901; cut to 32 bits it would become 1345548309, a
    // positive number that could pass for a real key.
    EXPECT_EQ(common::day_key(2021, 99152729, 1), max);
    EXPECT_EQ(common::day_key(1LL << 62, 1LL << 62, 1LL << 62), max);
    EXPECT_EQ(common::hour_key(210102, 24), 21010224);
    EXPECT_EQ(common::hour_key(99999999, 99), max);
}

TEST(Lwrupr, ChangesOnlyTheLettersAtoZ)
{
    // The tab and the byte above 127 have to come through unchanged. Quotation marks give no
    // protection: the q between them is raised like the rest.
    std::string rec = "co Starting\t\xe9z09_*\"q\"";
    common::lwrupr(rec);
    EXPECT_EQ(rec, "CO STARTING\t\xe9Z09_*\"Q\"");
}

TEST(Expath, LooksUpOrContinuesThePathway)
{
    const std::array<std::string_view, 6> table = {"CO", "SO", "RE", "ME", "OU", "**"};
    common::Text<2> path, ppath{"SO"};
    int ipnum = 0, status = -1;

    common::expath("ME", table, 6, path, ipnum, ppath, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ipnum, 4);
    EXPECT_TRUE(path == "ME");

    // A blank field continues the pathway in ppath. That is still SO although ME was just found:
    // expath leaves ppath alone, so moving it on is up to the caller.
    common::expath("  ", table, 6, path, ipnum, ppath, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ipnum, 2);
    EXPECT_TRUE(path == "SO");

    ipnum = 7;
    common::expath("XX", table, 6, path, ipnum, ppath, 2, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ipnum, 7);
    EXPECT_TRUE(path == "XX");

    // Only the first n entries take part.
    common::expath("**", table, 5, path, ipnum, ppath, 2, status);
    EXPECT_EQ(status, 1);
}

struct CmdCase {
    std::vector<std::string> args;
    common::CmdAction action;
    std::string inpfil, outfil, prefix;
};

TEST(Getcmd, NamesTheRunstreamReportAndPrefix)
{
    using A = common::CmdAction;
    // The prefix is the input name up to its last dot, wherever that stands: dir.a/run1 is cut
    // inside the folder name and gives dir. A name without a dot, or with its only dot in first
    // place, is kept whole. The report is the prefix plus .out unless a second argument names it;
    // the default names serve only when there are no arguments.
    const std::vector<CmdCase> cases = {
        {{}, A::run, "plumex.inp", "plumex.out", ""},
        {{"case1.inp"}, A::usage_and_run, "case1.inp", "case1.out", "case1"},
        {{"case1"}, A::usage_and_run, "case1", "case1.out", "case1"},
        {{"dir.a/run1"}, A::usage_and_run, "dir.a/run1", "dir.out", "dir"},
        {{".inp"}, A::usage_and_run, ".inp", ".inp.out", ".inp"},
        {{"a.b.inp"}, A::usage_and_run, "a.b.inp", "a.b.out", "a.b"},
        {{"run1.inp", "other.lst"}, A::run, "run1.inp", "other.lst", "run1"},
        {{"run1", "other.lst"}, A::run, "run1", "other.lst", "run1"},
        {{"a", "b", "c"}, A::usage_and_stop, "", "", ""},
    };
    for (const CmdCase& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        common::CommandNames n;
        common::getcmd(platform::CommandLine(c.args), "plumex.inp", "plumex.out", n);
        EXPECT_EQ(n.action, c.action);
        EXPECT_EQ(std::string(n.inpfil.trimmed()), c.inpfil);
        EXPECT_EQ(std::string(n.outfil.trimmed()), c.outfil);
        EXPECT_EQ(n.prefix, c.prefix);
        EXPECT_FALSE(n.report_too_long);
    }
}

TEST(Getcmd, ArgumentLongerThan300CharactersFails)
{
    common::CommandNames n;
    common::getcmd(platform::CommandLine({std::string(300, 'a')}), "x.inp", "x.out", n);
    EXPECT_EQ(n.action, common::CmdAction::usage_and_run);
    EXPECT_TRUE(n.report_too_long);  // 300 characters and ".out" do not fit in 200

    // One character past the limit in the second argument fails the command line although the
    // first is good: count is the number of arguments given, argno the one that failed.
    common::getcmd(platform::CommandLine({"ok.inp", std::string(301, 'b')}), "x.inp", "x.out", n);
    EXPECT_EQ(n.action, common::CmdAction::arg_failed);
    EXPECT_EQ(n.status, -1);
    EXPECT_EQ(n.count, 2);
    EXPECT_EQ(n.argno, 2);
}

TEST(Getcmd, ReportNameOfExactly200CharactersFits)
{
    common::CommandNames n;
    // The .inp is replaced by .out, so 196 + 4 = 200 just fits; the 197 characters below have no
    // extension to drop and come to 201.
    common::getcmd(platform::CommandLine({std::string(196, 'r') + ".inp"}), "x", "y", n);
    EXPECT_FALSE(n.report_too_long);
    EXPECT_EQ(n.outfil.str(), std::string(196, 'r') + ".out");
    common::getcmd(platform::CommandLine({std::string(197, 'r')}), "x", "y", n);
    EXPECT_TRUE(n.report_too_long);
}

TEST(Datime, WritesDateAndTimeWithLeadingZeros)
{
    platform::ClockReading c;
    c.year = 2007;
    c.month = 3;
    c.day = 9;
    c.hour = 5;
    c.minute = 4;
    c.second = 0;
    // Filled with letters first, so that any position datime did not write would show.
    common::Text<8> date{"xxxxxxxx"}, time{"yyyyyyyy"};
    common::datime(c, date, time);
    EXPECT_EQ(date.str(), "03/09/07");
    EXPECT_EQ(time.str(), "05:04:00");
}

class Uninam : public ::testing::Test {
protected:
    // The names are relative: they are tried in the working folder, the
    // test's own.
    void SetUp() override
    {
        dir = test_files::scratch_dir("common");
        here.emplace(dir);
        prefix = "case1";
    }
    void TearDown() override
    {
        // The working folder is left before it is deleted; the process would otherwise stand in a
        // folder that no longer exists.
        here.reset();
        fs::remove_all(dir);
    }
    void touch(const std::string& p) { test_files::write_file(p, "x\n"); }

    fs::path dir;
    std::optional<test_files::WorkingFolder> here;
    std::string prefix;
    common::Text<300> out;
    int length = 0;
};

TEST_F(Uninam, EmptyPrefixTakesTheNameOnlyWhenNoFileHasIt)
{
    common::uninam("", "ERRMSG.TMP", out, length);
    EXPECT_EQ(std::string(out.trimmed()), "ERRMSG.TMP");
    EXPECT_EQ(length, 10);

    touch("ERRMSG.TMP");
    // The stamp is read on both sides of the call because midnight may pass in between; the name
    // has to carry one of the two dates.
    const std::string before = platform::date_stamp(platform::read_clock());
    common::uninam("", "ERRMSG.TMP", out, length);
    const std::string after = platform::date_stamp(platform::read_clock());
    const std::string got(out.trimmed());
    EXPECT_TRUE(got == before + "_ERRMSG.TMP" || got == after + "_ERRMSG.TMP") << got;
    EXPECT_EQ(length, 9 + 10);
}

TEST_F(Uninam, TriesPrefixThenDateThenTimeStampedNames)
{
    common::uninam(prefix, "ERRMSG.TMP", out, length);
    EXPECT_EQ(std::string(out.trimmed()), prefix + "_ERRMSG.TMP");
    EXPECT_EQ(length, static_cast<int>(prefix.size() + 1 + 10));

    touch(prefix + "_ERRMSG.TMP");
    const std::string before = platform::date_stamp(platform::read_clock());
    common::uninam(prefix, "ERRMSG.TMP", out, length);
    const std::string after = platform::date_stamp(platform::read_clock());
    const std::string got(out.trimmed());
    EXPECT_TRUE(got == prefix + "_" + before + "_ERRMSG.TMP" ||
                got == prefix + "_" + after + "_ERRMSG.TMP")
        << got;
    EXPECT_EQ(length, static_cast<int>(prefix.size() + 1 + 9 + 10));

    // With the date name taken too, the next candidate adds hhmmss.
    touch(got);
    common::uninam(prefix, "ERRMSG.TMP", out, length);
    const std::string third(out.trimmed());
    // The six digits of the time follow the date with no separator: for case1 that makes 5 + 1 + 8
    // + 6 + 1 + 10 = 31.
    EXPECT_EQ(length, static_cast<int>(prefix.size() + 1 + 9 + 6 + 10));
    ASSERT_EQ(third.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(third.substr(0, prefix.size() + 1), prefix + "_");
    // The 15 skips the underscore after the prefix and the 14 characters of date and time, whose
    // values go unchecked because the clock moves on between calls.
    EXPECT_EQ(third.substr(prefix.size() + 15), "_ERRMSG.TMP");
    // uninam only picks a free name and creates no file, so the name is not reserved until the
    // caller writes to it.
    EXPECT_FALSE(fs::exists(third));
}

TEST(Sbyval, OrdersTheFirstNEntriesByKeyKeepingTheOrderOfEqualKeys)
{
    // Row 1 in two pieces around row 2, and an entry past n left in place.
    std::vector<double> keys = {1, 2, 2, 1, 0};
    // Each value tells where it started: 10 and 11 share key 1 and must stay in that order. The
    // fifth key, 0, would sort to the front if n were ignored.
    std::vector<double> values = {10, 20, 21, 11, 99};
    common::sbyval(keys, values, 4);
    EXPECT_EQ(keys, (std::vector<double>{1, 1, 2, 2, 0}));
    EXPECT_EQ(values, (std::vector<double>{10, 11, 20, 21, 99}));
    common::sbyval(keys, values, 0);
    EXPECT_EQ(values, (std::vector<double>{10, 11, 20, 21, 99}));
}

}  // namespace
