// The FSL reader: the version chosen from the first sounding, the wind
// units, local time, the level tests, and its failures.
#include <string>
#include <vector>

#include "tests/skyvan/sounding_fixture.hpp"

namespace skyvan_test {
namespace {

const LevelFsl SFC_MB{9, 1013, 10, 250, 200, 180, 10};

// The first sounding in whole millibars (1013 is 10130) or tenths (10132);
// the choice holds for the next sounding. Knots become tenths of m/s, a
// second level of one pressure is dropped, as are a temperature missing
// and types 1-3 and 6; a missing dew point, direction or speed keeps the
// level. 06 GMT with adjustment 6 is hour 0 of the same day.
TEST_F(ArchiveTest, FslVersionsAndLevels)
{
    struct Case {
        int sfc_p, later_p;
        std::string sfc, later;
    };
    for (const Case& c : {Case{1013, 1012, "  10130", "  10120"}, Case{10132, 10121, "  10132", "  10121"}}) {
        SetUp();
        const int miss = c.sfc_p > 2000 ? 99999 : 32767;
        const std::string arc =
            fsl_group("72201", 6, 1, "JAN", 1995, "kt",
                      {{9, c.sfc_p, 10, 250, 200, 180, 10}, {4, c.sfc_p, 100, 240, 190, 190, 20},
                       {5, c.later_p, 200, miss, 180, 200, 30}, {6, c.later_p, 300, 230, 180, 200, 30},
                       {3, c.later_p, 300, 230, 180, 200, 30}, {7, c.later_p, 400, 220, miss, miss, miss}}) +
            fsl_group("72201", 12, 1, "JAN", 1995, "ms", {{9, c.later_p, 20, 200, 100, 90, 51}});
        EXPECT_EQ(extract_archive(arc, "FSL", "72201"), 0);
        EXPECT_EQ(extract(), (std::vector<std::string>{" 95010100    2", c.sfc + "      0    250    200    180     51",
                                                       c.later + "    390    220  -9990    999   9990", " 95010106    1",
                                                       c.later + "      0    200    100     90     51"}));
        EXPECT_EQ(coded("I39"), (std::vector<std::string>{"         UPPERAIR   I39 GETFSL  : END-OF DATA WINDOW ENCOUNTERED",
                                                          "         UPPERAIR   I39  UAEXT  :   2 SOUNDINGS EXTRACTED"}));
        TearDown();
    }
}

// 03 GMT with adjustment 5 is hour 22 of the day before, across the
// year; another station's sounding is used after W31; levels above the
// top height end the sounding after the first of them.
TEST_F(ArchiveTest, FslTimesStationsAndTop)
{
    const std::string arc = fsl_group("12345", 3, 1, "JAN", 1995, "ms",
                                      {{9, 1000, 100, 200, 100, 90, 51}, {4, 500, 5300, -200, -300, 90, 51},
                                       {4, 400, 7000, -300, -400, 90, 51}});
    EXPECT_EQ(extract_archive(arc, "FSL", "72201", 5), 0);
    EXPECT_EQ(extract(), (std::vector<std::string>{" 94123122    2", "  10000      0    200    100     90     51",
                                                   "   5000   5200   -200   -300     90     51"}));
    EXPECT_EQ(coded("W31"), std::vector<std::string>{
                                "19950101 UPPERAIR   W31 GETFSL  : UAID in file (12345   ) .NE. UAID on LOCATION keyword (72201   )"});
}

// A first level that is not the surface: in the run's first sounding the
// version cannot be chosen (E33, status 1); later the sounding is
// counted but skipped (W36).
TEST_F(ArchiveTest, FslFirstLevelNotTheSurface)
{
    EXPECT_EQ(extract_archive(fsl_group("72201", 12, 1, "JUL", 1995, "kt", {{5, 1000, 100, 200, 100, 90, 5}}), "FSL", "72201"), 1);
    EXPECT_TRUE(extract().empty());
    EXPECT_EQ(coded("E33"), std::vector<std::string>{
                                "19950701 UPPERAIR   E33 GETFSL  : Could not determine FSL version (missing surface level)"});
    TearDown();
    SetUp();
    const std::string arc = fsl_group("72201", 12, 1, "JUL", 1995, "kt", {SFC_MB}) +
                            fsl_group("72201", 12, 2, "JUL", 1995, "kt", {{5, 1000, 100, 200, 100, 90, 5}, SFC_MB});
    EXPECT_EQ(extract_archive(arc, "FSL", "72201"), 0);
    EXPECT_EQ(extract().size(), 2U);
    EXPECT_EQ(coded("W36"), std::vector<std::string>{"19950702 UPPERAIR   W36 GETFSL  : SDG SKIPPED: 1st LEVEL NOT TYPE 9, SDG #    2"});
    EXPECT_EQ(coded("I39").back(), "         UPPERAIR   I39  UAEXT  :   2 SOUNDINGS EXTRACTED");
}

// Failures: letters on line 1 (E33, status 1, nothing further); a wrong
// line type goes on but fails the extraction; a group cut short; a wind
// unit that is neither.
TEST_F(ArchiveTest, FslFailures)
{
    struct Case {
        std::string arc, message;
        std::size_t written;
    };
    std::string cut = fsl_group("72201", 12, 1, "JUL", 1995, "kt", {SFC_MB, SFC_MB});
    cut.resize(cut.rfind('\n', cut.size() - 2) + 1);
    for (const Case& c :
         {Case{"    2X4" + fsl_group("72201", 12, 1, "JUL", 1995, "kt", {SFC_MB}).substr(7), " E33 GETFSL  : ERROR READING 1st RECORD OF FSL SDG #    1", 0},
          Case{fsl_group("72201", 12, 1, "JUL", 1995, "kt", {SFC_MB}, 255), " E35 GETFSL  : EXTRACT NOT COMPLETED; STOPPED AFTER SDG #    1", 2},
          Case{cut, " E33 GETFSL  : UNEXPECTED E-O-F ON FSL SDG #   1", 0},
          Case{fsl_group("72201", 12, 1, "JUL", 1995, "mh", {SFC_MB}), " E33 GETFSL  : INCORRECT UNITS FOR FSL WIND SPEED, SDG #    1", 0}}) {
        SetUp();
        EXPECT_EQ(extract_archive(c.arc, "FSL", "72201"), 1) << c.message;
        EXPECT_EQ(extract().size(), c.written) << c.message;
        EXPECT_FALSE(holding(messages(), c.message).empty()) << c.message;
        TearDown();
    }
}

}  // namespace
}  // namespace skyvan_test
