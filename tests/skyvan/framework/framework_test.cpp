/*
 * Exercises the small routines that the processor's input handling rests on: laying out messages,
 * splitting a record into fields, fetching a field, looking up names and reading numbers. The
 * field tests feed one record and then read the card, which holds the record text and the start
 * and end column of each field; getwrd, fdpath and fdkey work from it by field number. Failures
 * show in a status argument and, for getwrd, in the message log, which is compared word for word.
 * The stonum test needs no such state and calls the parser on plain text.
 */
#include <string>
#include <vector>

#include "common/parse.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::errhdl;

// The key has eight columns, and a number too wide for them is held at the widest that fits:
// 100000000 prints as 99999999, and -12345678 as -9999999 because the sign takes a column. Zero
// prints as blanks.
TEST_F(SkyvanTest, MessageLineLayoutAndKeys)
{
    struct Case {
        long long key;
        const char* text;
    };
    const std::vector<Case> keys = {
        {0, "        "}, {123, "     123"}, {99999999, "99999999"}, {100000000, "99999999"},
        {-12345678, "-9999999"}, {-10000000, "-9999999"}, {-9999999, "-9999999"}};
    for (const auto& k : keys) errhdl(*s, k.key, "SURFACE", "W17", "  TEST  ", " a note   ");
    const auto m = messages();
    ASSERT_EQ(m.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // After the key come the pathway padded to ten columns, the code, and the routine name
        // with its blanks kept. The note loses the blanks at both ends.
        EXPECT_EQ(m[i], std::string(keys[i].text) + " SURFACE    W17   TEST  : a note") << i;
    }
}

// Bounds are one-based columns held in zero-based arrays, so field(1) belongs to IC1[0] and
// IC2[0]. Letters are stored in upper case.
TEST_F(SkyvanTest, DefineSplitsOnBlanksCommasAndQuotes)
{
    feed("location  site1, 40.5N ,  75.2W");
    ASSERT_EQ(s->card.NFLD, 4);
    EXPECT_EQ(field(1), "LOCATION");
    EXPECT_EQ(field(2), "SITE1");
    EXPECT_EQ(field(3), "40.5N");
    EXPECT_EQ(field(4), "75.2W");
    // The slot after the last field must read zero, not a column from some other record.
    EXPECT_EQ(s->card.IC1[4], 0);

    feed("\"A B\",C");
    ASSERT_EQ(s->card.NFLD, 2);
    EXPECT_EQ(field(1), "A B");
    EXPECT_EQ(field(2), "C");

    feed("\"A B,C");  // no closing quote: to column 132
    ASSERT_EQ(s->card.NFLD, 1);
    EXPECT_EQ(s->card.IC1[0], 2);
    EXPECT_EQ(s->card.IC2[0], 132);

    feed("X \"\" Y");  // an empty quoted field
    ASSERT_EQ(s->card.NFLD, 3);
    // A field's length is IC2 - IC1 + 1, so an end one below the start gives length 0 while the
    // field still counts.
    EXPECT_EQ(s->card.IC2[1], s->card.IC1[1] - 1);

    std::string many;
    // One digit and one blank for each field make 62 columns, so the limit met here is the number
    // of fields and not the record width. The 31st field is dropped without a message.
    for (int i = 1; i <= 31; ++i) many += std::to_string(i % 10) + " ";
    feed(many);
    EXPECT_EQ(s->card.NFLD, 30);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SkyvanTest, DefineCutsALongRecordAt132)
{
    // 133 characters: the b lands in column 132 and is kept as B, the c is lost.
    std::string rec(131, 'a');
    rec += "bc";
    feed(rec);
    EXPECT_EQ(s->card.RUNST1.size(), 132u);
    ASSERT_EQ(s->card.NFLD, 1);
    EXPECT_EQ(s->card.IC2[0], 132);
    EXPECT_EQ(s->card.RUNST1.back(), 'B');
}

// The arguments after the record are the least length, the greatest length and the justification,
// 1 for right and 2 for left. Status 2 means good and 1 means failed.
TEST_F(SkyvanTest, GetwrdJustifiesAndReportsLengths)
{
    s->pos.IPATH = skyvan::SURFACE;
    feed("KEY 12 ABCDEFGHIJKLMN");
    std::string v;
    int st = 0;
    skyvan::getwrd(*s, 2, 7, s->card.RUNST1, 1, 8, 1, "NUMBER", v, st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(v, "      12");
    skyvan::getwrd(*s, 2, 7, s->card.RUNST1, 1, 8, 2, "NUMBER", v, st);
    EXPECT_EQ(v, "12      ");

    // Too long: the first maxlen characters, left-justified, and E07.
    skyvan::getwrd(*s, 3, 7, s->card.RUNST1, 1, 8, 1, "FILENAME", v, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(v, "ABCDEFGH");
    // Absent and required: E00; absent and optional: blanks, good.
    skyvan::getwrd(*s, 4, 7, s->card.RUNST1, 1, 8, 2, "ASOS", v, st);
    EXPECT_EQ(st, 1);
    skyvan::getwrd(*s, 4, 7, s->card.RUNST1, 0, 8, 2, "ASOS", v, st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(v, "        ");
    // Argument checks.
    skyvan::getwrd(*s, 2, 7, s->card.RUNST1, -1, 8, 2, "ASOS", v, st);
    EXPECT_EQ(st, 1);
    skyvan::getwrd(*s, 2, 7, s->card.RUNST1, 1, 0, 2, "ASOS", v, st);
    EXPECT_EQ(st, 1);
    skyvan::getwrd(*s, 2, 7, s->card.RUNST1, 1, 8, 3, "ASOS", v, st);
    EXPECT_EQ(st, 1);

    const auto m = messages();
    // Of the eight calls five fail, and each failure logs one line in call order. The absent
    // optional field logs nothing.
    ASSERT_EQ(m.size(), 5u);
    const std::string head = "       7 SURFACE    ";
    // The message quotes the field in twelve columns, so two of its 14 characters are missing here
    // although v was cut to eight.
    EXPECT_EQ(m[0], head + "E07 GETWRD  : Field length incorrect on input image: (ABCDEFGHIJKL); Field No. =  3");
    EXPECT_EQ(m[1], head + "E00 GETWRD  :     ASOS    (FIELD  4) IS BLANK");
    EXPECT_EQ(m[2], head + "E00 GETWRD  : INTERNAL ERROR: MIN LEN INVALID FOR ASOS");
    EXPECT_EQ(m[3], head + "E00 GETWRD  : INTERNAL ERROR: MAX LEN INVALID FOR ASOS");
    EXPECT_EQ(m[4], head + "E00 GETWRD  : INTERNAL ERROR: JUSTIFICATION INVALID FOR ASOS");
}

// One character against a least length of 2 fails. The quoted field is set to the right of its
// twelve columns, unlike the cut one above, which fills them.
TEST_F(SkyvanTest, ShortFieldLengthMessageRightAlignsTheField)
{
    feed("X");
    std::string v;
    int st = 0;
    skyvan::getwrd(*s, 1, 3, s->card.RUNST1, 2, 12, 2, "KEYWORD ", v, st);
    EXPECT_EQ(st, 1);
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "       3 JOB        E07 GETWRD  : Field length incorrect on input image: (           X); Field No. =  1");
}

// fdpath gives the pathway number, 0 for a word that is no pathway and -1 for a field it cannot
// use, here one of 13 characters and an empty one.
TEST_F(SkyvanTest, PathwayAndKeywordLookup)
{
    struct Case {
        const char* rec;
        int path, key;
    };
    const std::vector<Case> cases = {
        {"JOB", 1, 0},           {"upperair", 2, 0},      {"SURFACE", 3, 0},
        {"ONSITE", 4, 0},        {"MERGE", 5, 0},         {"METPREP", 6, 0},
        {"REPORT x", 0, 1},      {"THRESH_1MIN 1", 0, 36}, {"obs/hour 1", 0, 28},
        {"SITE_CHAR2", 0, 31},   {"FOO", 0, 0},           {"METPREPX", 0, 0},
        {"ABCDEFGHIJKLM", -1, 0}, {"\"\"", -1, 0}};
    for (const auto& c : cases) {
        feed(c.rec);
        // No case expects 9, so a lookup that leaves its result unset fails the test.
        int p = 9, k = 9;
        skyvan::fdpath(*s, 1, s->card.RUNST1, p);
        EXPECT_EQ(p, c.path) << c.rec;
        // A word that is no pathway may be a keyword. The two unusable fields go through fdkey as
        // well, which must answer 0 for them.
        if (p == 0 || p == -1) {
            skyvan::fdkey(*s, 1, s->card.RUNST1, k);
            EXPECT_EQ(k, c.key) << c.rec;
        }
    }
}

// The status doubles as the repeat count: "3*-2" gives -2 with status 3, and a number without a
// count gives 1. In "2.9*4" the 9 has used up the tenths, so the 4 counts as hundredths, 0.04.
TEST(SkyvanNumbers, MetSyntaxOfStonum)
{
    struct Case {
        const char* text;
        float value;
        int status;
    };
    // Values worked by hand from the number rules (after "2.9*" the decimals
    // go on: the point and divisor stay).
    const std::vector<Case> cases = {
        {"3*-2", -2.0f, 3},     {"1E3", 1000.0f, 1},   {"1.5E+3", 1500.0f, 1},
        {"2*3.5", 3.5f, 2},     {"-1.5E-2", -0.015f, 1}, {"12 34", 12.0f, 1},
        {"3-", -3.0f, 1},       {"2.9*4", 0.04f, 2},     {"-1E+2", -100.0f, 1}};
    for (const auto& c : cases) {
        float v = 0;
        int st = 0;
        common::stonum_met(c.text, 20, v, st);
        EXPECT_EQ(st, c.status) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    // Errors: an exponent beyond 30, a repeated sign, a stray letter.
    float v = 7;
    // An exponent out of range still sets the value along with status -1: 4.2E31 comes back as
    // 4.2e30, and 1E-40 as zero.
    int st = 0;
    common::stonum_met("4.2E31", 20, v, st);
    EXPECT_EQ(st, -1);
    EXPECT_FLOAT_EQ(v, 4.2e30f);
    common::stonum_met("1E-40", 20, v, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(v, 0.0f);
    // Set to 7 again to show that a repeated sign leaves the value as it was.
    v = 7;
    common::stonum_met("--1", 20, v, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(v, 7.0f);
    common::stonum_met("1E1E", 20, v, st);
    EXPECT_EQ(st, -1);
    // The runstream syntax still refuses an exponent without a point.
    common::stonum("1E3", 20, v, st);
    EXPECT_EQ(st, -1);
}

// The width decides what is read: four columns of "-7.25xyz" are "-7.2", so the letters never
// matter, while in "1.5A" the A lies inside the width and is an error. A width of zero fails too.
TEST_F(SkyvanTest, ReadrlTakesTheDecimalsOfThePoint)
{
    struct Case {
        const char* text;
        int nchar;
        float value;
    };
    // F descriptors: an implied point only where the field has none.
    const std::vector<Case> cases = {
        {"12.345", 6, 12.345f}, {"12345", 5, 12345.0f}, {"  0.5", 5, 0.5f}, {"-7.25xyz", 4, -7.2f}};
    for (const auto& c : cases) {
        float v = 0;
        // Starts as a failure so that readrl has to set the good status itself.
        int st = -1;
        skyvan::readrl(*s, c.text, c.nchar, v, st);
        EXPECT_EQ(st, 0) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    float v = 0;
    int st = 0;
    skyvan::readrl(*s, "1.5A", 4, v, st);
    EXPECT_NE(st, 0);
    skyvan::readrl(*s, "1.5", 0, v, st);
    EXPECT_NE(st, 0);
}

}  // namespace
}  // namespace skyvan_test
