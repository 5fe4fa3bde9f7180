// The input summary: the driver's pages in the report and the summary file,
// the model-options page and the meteorological page. Whole runs for what
// setup decides; a sized state with a few values set for the rest.
#include <algorithm>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "common/text.hpp"
#include "plumex/summary/inpsum.hpp"
#include "plumex/summary/pages.hpp"
#include "page_lines.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::me_pathway;
using plumex_test::read_lines;
using plumex_test::run_plumex;
using plumex_test::StateTest;
using plumex_test::write_file;
using summary_test::has_block;
using summary_test::has_text;
using summary_test::pages;
using summary_test::V;

// The leading blanks count: the page helpers trim a line on its right side alone, so a title
// printed one column off fails the comparison.
const std::string TITLE = std::string(44, ' ') + "***     MODEL SETUP OPTIONS SUMMARY       ***";
const std::string MET_TITLE = std::string(44, ' ') + "*** METEOROLOGICAL DAYS SELECTED FOR PROCESSING ***";

// Gives 63 pairs of a blank and a dash, 126 characters in all, the line that stands under the
// options title.
std::string rule()
{
    std::string r;
    for (int i = 0; i < 63; ++i) r += " -";
    return r;
}

// A runstream of one source S1 of type srctype that sets up without a
// fatal message.
struct Runstream {
    // With these defaults the run checks its setup and stops. Averages of 1 and 24 hours make two
    // short-term periods, which several expected blocks count on.
    std::string modelopt = "CONC FLAT", averages = "1 24", pollutant = "OTHER", run = "NOT";
    // Both co and so go into the text as they stand, so each must be empty or hold whole lines
    // that end in a newline. Without that the next keyword would run on in the same line.
    std::string co, srctype = "POINT", so, ou = "OU RECTABLE ALLAVE FIRST\n";
    // The meteorological pathway me is put between the receptor and output pathways and must bring
    // its own line ends. The five SRCPARAM values stay the same whatever srctype is, so a type
    // that needs other parameters does not fit here.
    std::string text(const std::string& me) const
    {
        return "CO STARTING\nCO TITLEONE Input summary\nCO MODELOPT " + modelopt +
               "\nCO AVERTIME " + averages + "\nCO POLLUTID " + pollutant + "\nCO RUNORNOT " + run + "\n" +
               co + "CO FINISHED\nSO STARTING\nSO LOCATION S1 " + srctype +
               " 0 0\nSO SRCPARAM S1 1 10 400 10 1\n" + so +
               "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n" + me +
               "OU STARTING\n" + ou + "OU FINISHED\n";
    }
};

class InpsumRunTest : public StateTest {
protected:
    plumex_test::PlumexRun run(const Runstream& r) { return run_plumex(dir, r.text(me_pathway(dir))); }
};

TEST_F(InpsumRunTest, SummaryFileGetsTheOptionsAndMetPagesOfTheReport)
{
    // A run that only checks its setup leaves the file of an earlier run.
    const fs::path summary = dir / "summary.out";
    // The old text serves as a marker: still there after the setup-only run, gone after the full
    // run.
    write_file(summary, "results of an earlier run\n");
    Runstream r;
    r.ou += "OU SUMMFILE summary.out\n";
    // The runstream names the file without a folder, while the test reads it under dir. The two
    // meet when relative names resolve in dir, for both runs below.
    const test_files::WorkingFolder here(dir);  // the name as the runstream gives it
    ASSERT_EQ(run(r).status, 0);
    EXPECT_EQ(read_lines(summary), V{"results of an earlier run"});
    // Nothing but the RUNORNOT line changes between the two runs, so the new content of the file
    // comes from the run itself.
    r.run = "RUN";
    const auto got = run(r);
    ASSERT_EQ(got.status, 0);
    ASSERT_TRUE(has_text(got.report, " *** SETUP Finishes Successfully ***"));

    // The page-number lines are dropped in the split, so a page that stands in both files compares
    // equal even where its numbers differ.
    const std::vector<V> sum = pages(read_lines(summary)), rpt = pages(got.report);
    // The two pages; then the results and the message summary of the run.
    ASSERT_GT(sum.size(), 3u);
    EXPECT_TRUE(has_text(sum.back(), " *** Message Summary : PLUMEX Model Execution ***"));
    EXPECT_FALSE(has_text(read_lines(summary), "earlier run"));
    // Each of the first two summary pages must equal one whole page of the report, line for line;
    // a shared title would not be enough.
    for (int k : {0, 1}) EXPECT_NE(std::find(rpt.begin(), rpt.end(), sum[k]), rpt.end()) << k;
    // The options page opens with an empty line, its title and the rule;
    // the met page with its title.
    EXPECT_TRUE(has_block(sum[0], {"", TITLE, rule(), ""}));
    EXPECT_TRUE(has_block(sum[1], {"", MET_TITLE, std::string(63, ' ') + "(1=YES; 0=NO)", ""}));
    // Both files number their own pages.
    const V raw = read_lines(summary);
    // This looks at the raw lines because pages() leaves out those that hold the page number.
    EXPECT_TRUE(has_text(raw, "PAGE   1"));
    EXPECT_TRUE(has_text(raw, "PAGE   2"));
    EXPECT_TRUE(has_block(sum[0], {" **File for Summary of Results:   summary.out"}));
}

TEST_F(InpsumRunTest, OptionLinesAsSetupLeavesThem)
{
    // A block is matched as consecutive lines, so it fixes the order and the item numbers of a
    // list as well as its words. An empty absent means that there is nothing to look for.
    struct Case {
        std::string name;
        Runstream r;
        V block;
        std::string absent = "";
    };
    // The two lines are used together: the first defines an urban area of 100000 people, the
    // second puts S1 into it. The population comes back in the page as 100000.0.
    const std::string urban = "CO URBANOPT 100000\n", urbsrc = "SO URBANSRC S1\n";
    // Starts from a default Runstream and lets f change it, so that a case spells out just what
    // differs from the plain run.
    auto with = [](auto f) {
        Runstream r;
        f(r);
        return r;
    };
    // Many cases turn on numbering. Items 1 to 4 stay fixed and later items move up as options
    // join: with urban sources the roughness length is item 6, but for NO2 the full-conversion
    // line takes 6 and pushes it to 7. The half-life cases compare in seconds: 14400 s are the 4
    // hours of the standard text, while 7200 s are 2 hours and give the Non-DFAULT wording.
    const std::vector<Case> cases = {
        {"conc, no deposition",
         {},
         {" **Model Is Setup For Calculation of Average CONCentration Values.", "",
          "   --  DEPOSITION LOGIC  --", " **NO GAS DEPOSITION Data Provided.",
          " **NO PARTICLE DEPOSITION Data Provided.", " **Model Uses NO DRY DEPLETION.  DRYDPLT  =  F",
          " **Model Uses NO WET DEPLETION.  WETDPLT  =  F", "", " **Model Uses RURAL Dispersion Only."}},
        {"urban SO2 without HALFLIFE",
         with([&](Runstream& r) { r.pollutant = "SO2"; r.co = urban; r.so = urbsrc; }),
         {" **Model Uses URBAN Dispersion Algorithm for the SBL for     1 Source(s),",
          "   for Total of    1 Urban Area(s):",
          "   Urban Population =    100000.0 ;  Urban Roughness Length =  1.000 m", "",
          " **Model Allows User-Specified Options:", "         1. Stack-tip Downwash.",
          "         2. Model Assumes Receptors on FLAT Terrain.", "         3. Use Calms Processing Routine.",
          "         4. Use Missing Data Processing Routine.", "         5. Half-life of 4 hrs for URBAN SO2.",
          "         6. Urban Roughness Length of 1.0 Meter Used."}},
        {"urban SO2 with HALFLIFE 14400",
         with([&](Runstream& r) { r.pollutant = "SO2"; r.co = urban + "CO HALFLIFE 14400\n"; r.so = urbsrc; }),
         {"         5. Half-life of 4 hrs for URBAN SO2."}},
        {"urban SO2 with HALFLIFE 7200",
         with([&](Runstream& r) { r.pollutant = "SO2"; r.co = urban + "CO HALFLIFE 7200\n"; r.so = urbsrc; }),
         {"         5. Non-DFAULT Half-life for URBAN SO2."}},
        {"plain numbering, urban, one POINTCAP",
         with([&](Runstream& r) { r.co = urban; r.so = urbsrc; r.srctype = "POINTCAP"; }),
         {"         5. No Exponential Decay.", "         6. Urban Roughness Length of 1.0 Meter Used.",
          "         7. Option for Capped & Horiz Stacks Selected With:",
          std::string(12, ' ') + "     1 Capped Stack(s); and      0 Horizontal Stack(s)"}},
        {"NO2 numbering, urban, one POINTCAP",
         with([&](Runstream& r) { r.pollutant = "NO2"; r.co = urban; r.so = urbsrc; r.srctype = "POINTCAP"; }),
         {"         5. No Exponential Decay.", "         6. Full Conversion Assumed for NO2.",
          "         7. Urban Roughness Length of 1.0 Meter Used.", ""},
         "Capped Stack(s)"},
        {"rural POINTCAP",
         with([&](Runstream& r) { r.srctype = "POINTCAP"; }),
         {"         5. No Exponential Decay.", "         6. Option for Capped & Horiz Stacks Selected With:", "",
          std::string(12, ' ') + "     1 Capped Stack(s); and      0 Horizontal Stack(s)"}},
        {"short-term periods",
         {},
         {"", " **Model Calculates  2 Short Term Average(s) of:   1-HR  24-HR", "",
          " **This Run Includes:      1 Source(s);       1 Source Group(s); and       1 Receptor(s)", "",
          "                with:      1 POINT(s), including",
          "                           0 POINTCAP(s) and      0 POINTHOR(s)"}},
        {"PERIOD alone",
         with([](Runstream& r) { r.averages = "PERIOD"; r.ou = ""; }),
         {"", " **Model Calculates PERIOD Averages Only", ""}},
        {"CONC alone: misc inputs and units",
         {},
         {" **Misc. Inputs:  Base Elev. for Pot. Temp. Profile (m MSL) =     0.00 ;  Decay Coef. =    0.000     ;  Rot. Angle =     0.0",
          "                  Emission Units = GRAMS/SEC                                ;  Emission Rate Unit Factor =   0.10000E+07",
          "                  Output Units   = MICROGRAMS/M**3"}},
        {"not running, met version, outputs",
         {},
         {" **Model Will NOT Run After the Setup Testing.",
          " **No Result, Debug, Event or Save File Is Touched by This Run.", "",
          " **The SKYVAN Input Meteorological Data Version Date:  18081", "",
          " **Output Options Selected:",
          "          Model Outputs Tables of Highest Short Term Values by Receptor (RECTABLE Keyword)"}},
    };
    // The cases share one folder and run one after the other.
    for (const Case& c : cases) {
        const auto got = run(c.r);
        // A setup that fails ends the whole test here, since its report would lack the pages and
        // the checks below would only add noise. The two checks after it let the other cases go
        // on.
        ASSERT_TRUE(has_text(got.report, " *** SETUP Finishes Successfully ***")) << c.name;
        EXPECT_TRUE(has_block(got.report, c.block)) << c.name;
        // The guard is needed because an empty text is found in any line, so has_text would report
        // a hit for each case that leaves absent unset.
        if (!c.absent.empty()) {
            EXPECT_FALSE(has_text(got.report, c.absent)) << c.name;
        }
    }
}

TEST_F(InpsumRunTest, NonStandardNo2PeriodsArePaddedToThirty)
{
    Runstream r;
    r.pollutant = "NO2";
    // The 1-hour period is the standard one for NO2, so the message names the 3 and 24 hour
    // periods alone.
    r.averages = "1 3 24";
    const auto got = run(r);
    ASSERT_TRUE(has_text(got.report, " *** SETUP Finishes Successfully ***"));
    // Each period takes seven characters, so two fill 14 of the 30 and 16 blanks remain.
    const std::string line = "         User has specified non-standard averaging periods:    3-HR  24-HR" +
                             std::string(16, ' ');
    // An exact search on the untrimmed report. has_block would trim both sides and could not tell
    // whether the padding was there.
    EXPECT_NE(std::find(got.report.begin(), got.report.end(), line), got.report.end());
    EXPECT_TRUE(has_block(got.report,
                          {" **The User Specified a Pollutant Type of:  NO2", "",
                           " **NOTE: Special processing requirements applicable for the 1-hour NO2 NAAQS "
                           "have been disabled!!!"}));
}

// A sized state of the plain runstream, fed; each test sets what it needs
// and writes one page to the report.
class PageTest : public StateTest {
protected:
    // Cuts the runstream text into the lines that the feed takes. It relies on the text ending in
    // a newline, as Runstream::text does: then each find succeeds and b ends at the size of the
    // text. Without the last newline e would be npos, e + 1 would wrap to 0 and the loop would
    // start over.
    void SetUp() override
    {
        StateTest::SetUp();
        Runstream r;
        std::vector<std::string> lines;
        const std::string text = r.text(me_pathway(dir));
        for (std::size_t b = 0; b < text.size();) {
            const std::size_t e = text.find('\n', b);
            lines.push_back(text.substr(b, e - b));
            b = e + 1;
        }
        size_and_feed(lines);
    }
    // The page goes to the unit of the report, which is why report() can hand it back. Set the
    // state first: the page is written from what the fields hold at the time of the call.
    V options()
    {
        plumex::prtopt(*s, s->fil.IOUNIT);
        return report();
    }
    // The counterpart of options() for the meteorological page.
    V met()
    {
        plumex::prtmet(*s, s->fil.IOUNIT);
        return report();
    }
};

TEST_F(PageTest, EventOnlyRunCountsEventsAndLeavesOutTheStorage)
{
    // The fields are set after the feed, so the counts no longer match the single source of the
    // runstream. The page prints the counts as the fields give them.
    s->sz.EVONLY = true;
    s->src.NUMSRC = 2;
    s->grp.NUMGRP = 2;
    s->ev.NUMEVE = 5;
    s->ev.DETAIL = true;
    s->opt.POLLUT = "SO2";  // no note for it in an event-only run
    const V got = options();
    EXPECT_TRUE(has_block(got, {" **This Run is for EVENT Processing.",
                                " **         and Includes:      2 Source(s);       2 Source Group(s); and       5 Event(s)"}));
    // The runstream asked for RECTABLE, so finding DETAIL right under the heading, and no RECTABLE
    // in the page, shows that an event run lists its own outputs instead.
    EXPECT_TRUE(has_block(got, {" **Output Options Selected:",
                                "          Model Outputs Hourly Average Values for Each Source for EVENT Processing (DETAIL Option)"}));
    EXPECT_FALSE(has_text(got, "Special processing"));
    EXPECT_FALSE(has_text(got, "Storage Requirements"));
    EXPECT_FALSE(has_text(got, "RECTABLE"));
}

TEST_F(PageTest, BackgroundSectors)
{
    plumex::Background& b = s->bg;
    b.L_BACKGRND = b.L_BGSECTOR = true;
    // Four of the six slots are in use; the zeros in the last two are filler and must not show up
    // as directions.
    b.NUMBGSECTS = 4;
    b.BGSECT = {0, 90, 180, 270, 0, 0};
    // Files stand for sectors 2 and 4, hence the directions 90 and 270; values stand for sectors 1
    // to 3, hence 0, 90 and 180. Only sector 2 has both, so its MONTH is the one qualifier in the
    // line on filling missing hours.
    b.L_BGFILE = {false, true, false, true, false, false};
    b.L_BGVALUES = {true, true, true, false, false, false};
    b.BFLAG[0] = "SEASON";
    b.BFLAG[1] = "MONTH";
    b.BFLAG[2] = "ANNUAL";
    // This one flag makes the count of source groups 1. The second half leaves it alone and
    // expects 0.
    s->grp.GRP_BACK(1) = true;
    const V got = options();
    EXPECT_TRUE(has_block(
        got, {"", " **This Run Includes BACKGRND Values for      1 Source Group(s) Varying Across   4 Downwind Sector(s):    0  90 180 270",
              "              HOURLY BACKGRND Values are Available for   2 Downwind Sector(s):   90 270",
              "          Non-HOURLY BACKGRND Values are Available for   3 Downwind Sector(s):    0  90 180",
              "      Missing HOURLY BACKGRND Values are Filled Based on Values Varying by:  MONTH",
              "          Non-HOURLY BACKGRND Values are Available Varying by:  SEASON MONTH ANNUAL"}));

    // One sector, no group with background: one blank before the qualifier.
    fresh();
    // The feed is repeated on the new state, so that no sector setting of the first half reaches
    // the second.
    SetUp();
    s->bg.L_BACKGRND = true;
    // Without sectors the first slot stands for the whole circle, and the lines carry neither a
    // count nor directions.
    s->bg.L_BGFILE[0] = true;
    s->bg.BFLAG[0] = "HROFDY";
    EXPECT_TRUE(has_block(options(),
                          {"", " **This Run Includes BACKGRND Values for      0 Source Group(s) for a Single Sector",
                           "              HOURLY BACKGRND Values are Available",
                           "      Missing HOURLY BACKGRND Values are Filled Based on Values Varying by: HROFDY"}));
}

TEST_F(PageTest, OzoneSectors)
{
    plumex::Ozone& z = s->o3;
    // The ozone lines depend on the NO2 method: OLM brings them out, ARM2 by itself does not.
    s->opt.OLM = true;
    z.L_O3SECTOR = true;
    z.NUMO3SECTS = 2;
    z.O3SECT = {0, 180, 0, 0, 0, 0};
    // Both sectors have a value but just the first has a file. So the line on filling missing
    // hours names one qualifier and the line on values names two. O3FLAG is not set here, and
    // ANNUAL is still expected for each L_O3VAL.
    z.L_O3VAL = {true, true, false, false, false, false};
    z.L_O3FILE = {true, false, false, false, false, false};
    const V got = options();
    EXPECT_TRUE(has_block(got, {"", " **This Run Includes OZONE    Values that Vary Across    2 Downwind Sector(s):    0 180",
                                "              HOURLY OZONE    Values are Available for   1 Downwind Sector(s):    0",
                                "          Non-HOURLY OZONE    Values are Available for   2 Downwind Sector(s):    0 180",
                                "      Missing HOURLY OZONE    Values are Filled Based on Values Varying by:  ANNUAL",
                                "          Non-HOURLY OZONE    Values are Available Varying by:  ANNUAL ANNUAL"}));
    // ARM2 alone: no ozone lines.
    fresh();
    SetUp();
    s->opt.ARM2 = true;
    EXPECT_FALSE(has_text(options(), "OZONE    Values"));
}

TEST_F(PageTest, DecayCoefficientAndDebugSwitches)
{
    // The coefficient prints with a leading zero and four digits, 0.1000E-03. Being other than
    // zero it also turns item 5 from no decay into the Non-DFAULT text.
    s->opt.DECOEF = 0.0001;
    plumex::Control& c = s->ctl;
    // With all the switches on, each slot of the list is filled, so the line shows the width of
    // every slot.
    c.DEBUG = c.METEORDBG = c.AREADBG = c.PRIMEDBG = c.PVMRMDBG = c.OLMDEBUG = c.ARM2DEBUG = c.DEPOSDBG = true;
    const V got = options();
    EXPECT_TRUE(has_text(got, " ;  Decay Coef. =   0.1000E-03 ;  Rot. Angle =     0.0"));
    EXPECT_TRUE(has_text(got, "         5. Non-DFAULT Exponential Decay."));
    const std::string debug =
        " **Debug Options Selected:         DEBUG     METEOR    AREADBG   PRIMEDBG  PVMRMDBG  OLMDEBUG  ARM2DEBUG DEPOSDBG";
    const auto at = std::find(got.begin(), got.end(), debug);
    ASSERT_NE(at, got.end());
    // The heading takes 26 characters, nine blanks follow, seven words are padded to ten and the
    // last has eight: 26 + 9 + 70 + 8 = 113.
    EXPECT_EQ(debug.size(), 1u + 25u + 8u + 79u);  // the list's last slot ends in its word
    // Guards the read of the next line, which would be past the end if the debug line closed the
    // report.
    ASSERT_NE(at + 1, got.end());
    EXPECT_EQ(*(at + 1), "");
}

TEST_F(PageTest, OtherOptionsTakeOneOfEachPair)
{
    struct Case {
        std::string name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the state
        // as their argument.
        void (*set)(plumex::State&);
        V block;
        std::string absent;
    };
    // Ends the block of the first three cases, though none of them sets its flag: the fed state
    // already has it. The last case must therefore clear both substitution flags before the
    // heading can disappear.
    const std::string ccvr = "         CCVR_Sub - Meteorological data includes CCVR substitutions";
    const std::vector<Case> cases = {
        {"NOCHKD with WARNCHKD",
         [](plumex::State& s) { s.opt.NOCHKD = s.opt.L_WARNCHKD = true; },
         {" **Other Options Specified:",
          "         NOCHKD   - Suppresses checking of date sequence in meteorology files", ccvr},
         "WARNCHKD -"},
        {"WARNCHKD alone",
         [](plumex::State& s) { s.opt.L_WARNCHKD = true; },
         {" **Other Options Specified:",
          "         WARNCHKD - Issues warning messages for records out of sequence",
          "                    in meteorology files", ccvr},
         "NOCHKD   -"},
        {"FASTALL with FASTAREA",
         [](plumex::State& s) { s.opt.FASTALL = s.opt.FASTAREA = true; },
         {" **Other Options Specified:",
          "         FASTALL  - Use effective sigma-y to optimize meander for",
          "                    POINT and VOLUME sources, and hybrid approach",
          "                    to optimize AREA sources (formerly TOXICS option)", ccvr},
         "FASTAREA -"},
        {"none",
         [](plumex::State& s) { s.met.L_CCVR_SUB = s.met.L_TEMP_SUB = false; },
         {"", " **Model Assumes No FLAGPOLE Receptor Heights."},
         "Other Options"},
    };
    for (const Case& c : cases) {
        fresh();
        // Each case starts from a newly fed state; otherwise the options set by one case would
        // still be on in the next.
        SetUp();
        c.set(*s);
        const V got = options();
        EXPECT_TRUE(has_block(got, c.block)) << c.name;
        // The dash in texts such as WARNCHKD - ties the search to the entry in the list, so the
        // bare keyword elsewhere in the page does no harm.
        EXPECT_FALSE(has_text(got, c.absent)) << c.name;
    }
}

TEST_F(PageTest, MultiYearAnnualNotes)
{
    s->ctl.MULTYR = true;
    s->opt.ANNUAL = true;
    // The note names the long-term average in use; with PERIOD off and ANNUAL on it must say
    // ANNUAL.
    s->opt.PERIOD = false;
    EXPECT_TRUE(has_block(options(), {"", " **This Run is Part of a Multi-year (MULTYEAR) Application.",
                                      "   NOTE:  Both ANNUAL Average Results and",
                                      "          Short Term Results are Cumulative Across All Years Processed."}));
}

// The flag lines of n days, 50 to a line.
V flag_lines(const std::vector<int>& flags)
{
    V out;
    // A last line shorter than 50 is normal: 365 days give seven full lines and one of 15.
    for (std::size_t d = 0; d < flags.size(); d += 50) {
        std::string l(11, ' ');
        for (std::size_t k = d; k < std::min(flags.size(), d + 50); ++k) {
            l += ' ';
            l += static_cast<char>('0' + flags[k]);
            // Two more blanks follow each tenth flag. After a full line they would trail, which is
            // why the line is trimmed before it is stored.
            if ((k - d) % 10 == 9) l += "  ";
        }
        out.emplace_back(common::trimr(l));
    }
    return out;
}

TEST_F(PageTest, MetPageOfAnEventWindow)
{
    plumex::Met& m = s->met;
    m.IPROC.fill(0);
    // The array counts from 0, so day 61 is element 60. In a year of 365 days 31 + 28 + 2 = 61 is
    // 2 March and 75 is 16 March, the two ends of the window.
    m.IPROC[60] = m.IPROC[74] = 1;  // days 61 and 75
    // The dates are packed as year, month, day and hour. The separate fields below repeat the same
    // moments and have to agree with them.
    m.ISDATE = 2021030200;
    m.IEDATE = 2021031616;
    m.ISYR = m.IEYR = 2021;
    m.ISMN = m.IEMN = 3;
    m.ISDY = 2;
    m.IEDY = 16;
    m.ISHR = 0;
    m.IEHR = 16;
    m.UCAT = {1, 2, 4, 6, 9.5};
    const V got = met();
    // The expected flags are built apart from IPROC, so that a wrong length or shift in the page
    // is not copied into the expectation.
    std::vector<int> flags(365, 0);
    flags[60] = flags[74] = 1;
    V block = {"", MET_TITLE, std::string(63, ' ') + "(1=YES; 0=NO)", ""};
    for (const std::string& l : flag_lines(flags)) block.push_back(l);
    // The empty lines are written as std::string("") because the loop needs a list of one type; a
    // bare literal among strings would not compile.
    for (const std::string& l :
         {std::string(""), std::string(23, ' ') + "METEOROLOGICAL DATA PROCESSED BETWEEN START DATE: 2021   3  2  0",
          std::string(59, ' ') + "AND END DATE: 2021   3 16 16", std::string(""),
          std::string(16, ' ') + "NOTE:  METEOROLOGICAL DATA ACTUALLY PROCESSED WILL ALSO DEPEND ON WHAT IS INCLUDED IN THE DATA FILE.",
          std::string(""), std::string(""), std::string(""),
          std::string(34, ' ') + "*** UPPER BOUND OF FIRST THROUGH FIFTH WIND SPEED CATEGORIES ***",
          std::string(60, ' ') + "(METERS/SEC)", std::string(""),
          std::string(46, ' ') + "   1.00,   2.00,   4.00,   6.00,   9.50,"})
        block.push_back(l);
    // One block from the title to the wind speeds: a line too many or too few anywhere in between
    // fails it.
    EXPECT_TRUE(has_block(got, block));
    EXPECT_EQ(flag_lines(flags).size(), 8u);
}

TEST_F(PageTest, MetPageOfALeapYearWithoutWindow)
{
    plumex::Met& m = s->met;
    // The two flag arrays are filled with opposite values. If the page read IPROC in a leap year,
    // it would print zeros and miss the block.
    m.L_LEAPYEAR = true;
    m.IPROCL.fill(1);
    m.IPROC.fill(0);
    // With this start and end the page leaves out the two window lines, so the note follows the
    // flags after one empty line.
    m.ISDATE = 0;
    m.IEDATE = 2147123124;
    const V got = met();
    const V flags = flag_lines(std::vector<int>(366, 1));
    V block = {""};
    block.insert(block.end(), flags.begin(), flags.end());
    block.emplace_back("");
    block.push_back(std::string(16, ' ') + "NOTE:  METEOROLOGICAL DATA ACTUALLY PROCESSED WILL ALSO DEPEND ON WHAT IS INCLUDED IN THE DATA FILE.");
    EXPECT_TRUE(has_block(got, block));
    // Seven lines of 50 cover 350 of the 366 days, which leaves 16 for the last.
    EXPECT_EQ(std::count(flags.back().begin(), flags.back().end(), '1'), 16);
    EXPECT_FALSE(has_text(got, "PROCESSED BETWEEN"));
    // The speeds were not set in this test; they are the bounds that the fed state already holds.
    EXPECT_TRUE(has_text(got, std::string(46, ' ') + "   1.54,   3.09,   5.14,   8.23,  10.80,"));
}

}  // namespace
