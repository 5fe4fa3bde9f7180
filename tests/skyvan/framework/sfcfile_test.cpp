/*
 * Checks how one surface hour is stored as a two-line fixed-column record, and how it is read
 * back. The tests work through the fixture's state s: flsfc fills hours with missing codes,
 * write_surface_hour takes the date from s->surface and the values from s->mrday, and
 * read_surface_record returns a SurfaceRecord. Files are opened on unit 21, which is closed before
 * a test opens it again.
 */
#include <string>
#include <vector>

#include "skyvan/framework/days.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

class SfcfileTest : public SkyvanTest {
protected:
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test goes on with its
    // next statement.
    void open(int unit, const std::string& name)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
};

// Column c (from 1) to c + n - 1 of a line.
std::string cols(const std::string& line, std::size_t c, std::size_t n) { return line.substr(c - 1, n); }

TEST_F(SfcfileTest, HourWrittenInTheTwoLineLayoutAndReadBack)
{
    // Must come before the values below are set, since it overwrites the hour; the fields left
    // unset then hold known missing codes.
    flsfc(*s, 1);
    s->surface.IYEAR = 96, s->surface.IMONTH = 1, s->surface.IDAY = 2, s->surface.IHOUR = 5;
    Day& d = s->mrday;
    d.SFOBS(1, TSKC) = 508;
    d.SFOBS(1, ASKY) = 7;
    d.SFOBS(1, SLVP) = 10132;
    d.SFOBS(1, TMPD) = -206;
    d.SFOBS(1, WDIR) = 27;
    d.SFOBS(1, WSPD) = 77;
    open(21, "extract.txt");
    ASSERT_TRUE(platform::ok(write_surface_hour(*s, 21, 1, 'A')));
    // Closing finishes the output before read_lines opens the file by its own path, and frees unit
    // 21 for the read further down.
    EXPECT_TRUE(platform::ok(s->io.units.close(21)));
    const auto lines = read_lines(dir / "extract.txt");
    ASSERT_EQ(lines.size(), 2U);
    const std::string& a = lines[0];
    const std::string& b = lines[1];
    EXPECT_EQ(cols(a, 1, 9), " 96010205");
    EXPECT_EQ(cols(a, 11, 5), "   -9");  // PRCP missing, right-aligned
    EXPECT_EQ(cols(a, 17, 5), "10132");
    EXPECT_EQ(cols(a, 23, 5), "99999");
    EXPECT_EQ(cols(a, 29, 5), "  999");
    EXPECT_EQ(cols(a, 35, 5), "00508");  // TSKC zero-filled
    EXPECT_EQ(cols(a, 41, 5), "09999");  // ALC1 missing
    EXPECT_EQ(cols(a, 47, 5), "00300");  // ALC2 as flsfc leaves it
    // The ten fields start at column 11 and step by 6, so the last one starts at 11 + 9 * 6 = 65
    // and ends at 69.
    EXPECT_EQ(a.size(), 69U);
    EXPECT_EQ(cols(b, 1, 9), "         ");
    EXPECT_EQ(cols(b, 10, 5), "00300");  // ALC6
    EXPECT_EQ(cols(b, 28, 5), "00007");  // ASKY zero-filled
    EXPECT_EQ(cols(b, 40, 5), "99999");  // HZVS
    EXPECT_EQ(cols(b, 46, 5), " -206");
    EXPECT_EQ(cols(b, 70, 5), "   27");
    EXPECT_EQ(cols(b, 76, 5), "   77");
    EXPECT_EQ(cols(b, 81, 3), "  A");  // the flag in column 83
    // Here the twelve fields start at column 10: the last starts at 10 + 11 * 6 = 76 and ends at
    // 80, then two blanks and the flag make 83.
    EXPECT_EQ(b.size(), 83U);

    open(21, "extract.txt");
    SurfaceRecord r;
    ASSERT_TRUE(platform::ok(read_surface_record(*s, 21, r)));
    EXPECT_EQ(r.yr, 96);
    EXPECT_EQ(r.hr, 5);
    EXPECT_EQ(r.flag, 'A');
    for (int v = SF_FIRST; v <= SF_LAST; ++v) EXPECT_EQ(r.value(v), d.SFOBS(1, v)) << vnames(v);
    // The first read used up both lines, so a second one finds a clean end of file rather than a
    // bad record.
    EXPECT_EQ(read_surface_record(*s, 21, r), platform::Status::end_of_file);
}

TEST_F(SfcfileTest, MalformedRecordsAreReadErrorsNotTheEnd)
{
    const std::string line1 = " 96010205    -9 10132 99999   999 00508 09999 00300 00300 00300 00300";
    const std::string line2 = "         00300 09999 09999 00007 00999 99999  -206   999   999   999    27    77  N";
    struct Case {
        const char* what;
        std::string text;
        platform::Status st;
        char flag;
    };
    // Cutting line2 at 60 splits its ninth field, in columns 58 to 62, and is still accepted. A
    // missing second line, or the letter O inside 10132, gives bad_value.
    const std::vector<Case> cases = {
        {"good", line1 + "\n" + line2 + "\n", platform::Status::ok, 'N'},
        {"short second line: blank flag", line1 + "\n" + line2.substr(0, 60) + "\n", platform::Status::ok, ' '},
        {"lone first line", line1 + "\n", platform::Status::bad_value, ' '},
        {"letters", " 96010205    -9 1O132" + line1.substr(21) + "\n" + line2 + "\n", platform::Status::bad_value, ' '},
    };
    for (const Case& c : cases) {
        write_file(dir / "x.txt", c.text);
        open(21, "x.txt");
        SurfaceRecord r;
        const platform::Status st = read_surface_record(*s, 21, r);
        EXPECT_EQ(st, c.st) << c.what;
        if (platform::ok(st)) {
            EXPECT_EQ(r.flag, c.flag) << c.what;
        }
        EXPECT_TRUE(platform::ok(s->io.units.close(21)));
    }
}

TEST_F(SfcfileTest, FlsfcResetsToTheTablesMissingCodes)
{
    s->qaaudit.SFMISS[QaAudit::sf(PRCP)] = -99;  // as a RANGE record leaves it
    // The table is changed first because flsfc reads it at the call: PRCP becomes -99 here,
    // against the -9 of the first test.
    flsfc(*s, 2);
    for (int h = 1; h <= 2; ++h) {
        EXPECT_EQ(s->mrday.SFOBS(h, PRCP), -99);
        EXPECT_EQ(s->mrday.SFOBS(h, ALC1), 9999);
        for (int v = ALC2; v <= ALC6; ++v) EXPECT_EQ(s->mrday.SFOBS(h, v), 300);
        EXPECT_EQ(s->mrday.SFOBS(h, WSPD), 999);
    }
}

}  // namespace
}  // namespace skyvan_test
