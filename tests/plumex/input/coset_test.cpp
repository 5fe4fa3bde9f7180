// The CO pathway: dispatcher rules, completion checks at FINISHED, model
// options, titles, averaging periods, pollutant, decay, flagpole, run
// switch, restart and event files.
#include "plumex/input/coset.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/slots.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::read_lines;
using plumex_test::write_file;
using V = std::vector<std::string>;

// A detail as the record holds it: right-aligned in 12 columns.
std::string det(const std::string& d)
{
    // Only trailing blanks go; leading ones are part of the text. "  1-hr Ave" has 10 characters
    // and gets two more blanks in front. An all-blank text gives 12 blanks, because npos + 1 is 0.
    // The trimmed text must not exceed 12 characters, or the unsigned subtraction wraps.
    std::string t = d.substr(0, d.find_last_not_of(' ') + 1);
    return std::string(12 - t.size(), ' ') + t;
}

// The sizes of most tests: four averaging periods, the four output types,
// two sources and three receptors.
std::string sizes(const std::string& options = "CONC DEPOS DDEP WDEP", const std::string& co = "")
{
    // The extra records in co land inside the CO pathway, ahead of SO STARTING, and must end with
    // a newline so that they do not run into the next record.
    return "CO STARTING\nCO MODELOPT " + options + "\nCO AVERTIME 1 3 8 24\n" + co +
           "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\n"
           "RE STARTING\nRE DISCCART 0 0\nRE DISCCART 0 0\nRE DISCCART 0 0\n";
}

// Each test works in two stages: sizing reads a whole small input to set the table sizes, then the
// records under test are fed one after another into that state. Sizing does not count as feeding,
// so a test still has to give CO STARTING and the other records itself.
class CosetTest : public StateTest {
protected:
    // Tests also call this in the middle of their body to begin the next case. Without it, keyword
    // counters, messages and option flags of the case before would carry over and turn first
    // records into repeats.
    void SetUp() override
    {
        StateTest::SetUp();
        size(sizes());
    }
    // A fresh state sized for a run with the given MODELOPT words (the
    // pre-scan takes the NO2 options from them).
    void resize(const std::string& options, const std::string& co = "")
    {
        // The new state has to come before the sizing, since the sizing writes into it.
        fresh();
        size(sizes(options, co));
    }

    void co1(const std::string& rec) { feed(rec); }
    void co(const V& recs) { feed(recs); }

    // A complete CO pathway with the given MODELOPT words, periods and
    // pollutant, and extra records before FINISHED.
    void pathway(const std::string& options, const std::string& periods, const std::string& pollut,
                 const V& extra = {})
    {
        // MODELOPT and POLLUTID come ahead of the extra records because decay keywords and
        // MULTYEAR give an error when the pollutant or options are not yet known. Every mandatory
        // keyword is present, so messages after FINISHED come from the completion checks or from
        // the arguments.
        co({"CO STARTING", "CO TITLEONE A test", "CO MODELOPT " + options,
            "CO AVERTIME " + periods, "CO POLLUTID " + pollut, "CO RUNORNOT RUN"});
        co(extra);
        co1("CO FINISHED");
    }

    std::vector<plumex_test::Message> msgs() { return message_records(); }
    // The messages as "E130 TITLEONE".
    V ids() { return message_ids(); }

    // Labels are numbered from 1; an option that is off has an empty label.
    std::string label(int e) const { return std::string(plumex::modops(*s, e).trimmed()); }
};

// ---------------------------------------------------------------------
// Dispatcher.

TEST_F(CosetTest, MissingMandatoryKeywordsInTheirOrder)
{
    // Missing keywords can only be known at FINISHED, so both errors come from the dispatcher
    // there. The pathway still counts as finished: IFINIS is set in spite of the errors.
    co({"CO STARTING", "CO MODELOPT CONC", "CO AVERTIME 1", "CO POLLUTID OTHER", "CO FINISHED"});
    EXPECT_EQ(ids(), (V{"E130 TITLEONE", "E130 RUNORNOT"}));
    EXPECT_EQ(msgs()[0].module, "COCARD");
    EXPECT_EQ(s->kw.ICSTAT[49], 1);
    EXPECT_TRUE(s->rs.IFINIS);
}

TEST_F(CosetTest, DecayKeywordsOrderAndConflict)
{
    // HALFLIFE ahead of MODELOPT and POLLUTID is an order error, but the value is still taken:
    // 0.693 / 14400 is about 4.81E-5 per second.
    co({"CO STARTING", "CO HALFLIFE 14400"});
    EXPECT_EQ(ids(), (V{"E140 HALFLIFE"}));
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 0.693 / 14400.0);
    EXPECT_DOUBLE_EQ(s->opt.HAFLIF, 14400.0);

    // The other decay keyword is ignored and not counted; a repeat is.
    co({"CO DCAYCOEF 1.0", "CO HALFLIFE 100"});
    EXPECT_EQ(ids(), (V{"E140 HALFLIFE", "W155 DCAYCOEF", "E135 HALFLIFE"}));
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 0.693 / 14400.0);
    // ICSTAT[6] counts HALFLIFE, including the refused repeat. ICSTAT[7] counts DCAYCOEF and stays
    // 0, since the conflict is found before the count.
    EXPECT_EQ(s->kw.ICSTAT[6], 2);
    EXPECT_EQ(s->kw.ICSTAT[7], 0);
}

TEST_F(CosetTest, DecayCoefficientAfterARepeatedHalfLifeIsIgnored)
{
    // The first half-life stands, so the coefficient is 0.693 / 100. The count of 2 left by the
    // repeat must still block DCAYCOEF, so the conflict test cannot look for a count of exactly 1.
    co({"CO STARTING", "CO MODELOPT CONC", "CO POLLUTID OTHER", "CO HALFLIFE 100",
        "CO HALFLIFE 200", "CO DCAYCOEF 1.0"});
    EXPECT_EQ(ids(), (V{"E135 HALFLIFE", "W155 DCAYCOEF"}));
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 0.693 / 100.0);
    EXPECT_EQ(s->kw.ICSTAT[7], 0);
}

TEST_F(CosetTest, DecayAfterModeloptAndPollutidIsInOrder)
{
    co({"CO STARTING", "CO MODELOPT CONC", "CO POLLUTID OTHER", "CO DCAYCOEF 0.0001"});
    EXPECT_EQ(ids(), V{});
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 0.0001);
    // A decay coefficient of the user is itself a departure from the regulatory default, hence the
    // flag.
    EXPECT_TRUE(s->opt.L_NONDFAULT);
}

TEST_F(CosetTest, RepeatAndOptionRules)
{
    // One urban area in the pre-scan: both records define it.
    resize("CONC DEPOS DDEP WDEP", "CO URBANOPT 50000\n");
    // No MODELOPT is fed, so keywords that depend on an option are refused: the ozone and NO2STACK
    // records with E142, ARMRATIO with E145 and the first LOW_WIND with E133. A second URBANOPT or
    // OZONEVAL gets the same message as the first, not E135, because these keywords may be
    // repeated.
    co({"CO STARTING", "CO TITLEONE one", "CO TITLEONE two", "CO URBANOPT 50000",
        "CO URBANOPT 60000", "CO OZONEVAL 40 PPB", "CO OZONEVAL 40 PPB", "CO OZONUNIT PPB",
        "CO NO2STACK 0.5", "CO LOW_WIND 0.3", "CO LOW_WIND 0.3", "CO ARMRATIO 0.5 0.9",
        "CO ELEVUNIT METERS", "CO STARTING"});
    EXPECT_EQ(ids(), (V{"E135 TITLEONE", "E140 URBANOPT", "E140 URBANOPT", "E142 OZONEVAL",
                        "E142 OZONEVAL", "E142 OZONUNIT", "E142 NO2STACK", "E133 LOW_WIND",
                        "E135 LOW_WIND", "E145 ARMRATIO", "E110 ELEVUNIT", "E135 STARTING"}));
    EXPECT_EQ(std::string(s->hdr.TITLE1.trimmed()), "one");
    // Five keywords were fed twice (STARTING, TITLEONE, URBANOPT, OZONEVAL and LOW_WIND), and
    // their counters reach 2 even where the record was refused.
    const auto& k = s->kw.ICSTAT;
    EXPECT_EQ(k[0], 2);
    EXPECT_EQ(k[1], 2);
    EXPECT_EQ(k[22], 2);
    EXPECT_EQ(k[23], 2);
    EXPECT_EQ(k[29], 2);
}

TEST_F(CosetTest, EventOnlyRunRejectsTheRestartAndEventKeywords)
{
    // The flag is set by hand, as the sizing input has no event-only run. The refusal comes before
    // counting and handling, so the counter and RSTSAV stay untouched.
    s->sz.EVONLY = true;
    co({"CO STARTING", "CO SAVEFILE a", "CO INITFILE b", "CO MULTYEAR c", "CO EVENTFIL d"});
    EXPECT_EQ(ids(), (V{"E110 SAVEFILE", "E110 INITFILE", "E110 MULTYEAR", "E110 EVENTFIL"}));
    EXPECT_EQ(s->kw.ICSTAT[13], 0);
    EXPECT_FALSE(s->ctl.RSTSAV);
}

TEST_F(CosetTest, EventFileWithPsdCreditWarnsAndIsStillHandled)
{
    // W147 is only a warning, so the handler must still run and turn EVENTS on.
    s->opt.PSDCREDIT = true;
    co({"CO STARTING", "CO EVENTFIL " + in_dir("ev.inp")});
    EXPECT_EQ(ids(), (V{"W147 EVENTFIL"}));
    EXPECT_TRUE(s->ctl.EVENTS);
}

// ---------------------------------------------------------------------
// MODELOPT.

TEST_F(CosetTest, DefaultOverridesFlatAndKeepsElevatedTerrain)
{
    // Under DFAULT the word FLAT is dropped with a warning. As it has no effect, it must not mark
    // the run as non-default either.
    co({"CO STARTING", "CO MODELOPT DFAULT FLAT CONC"});
    EXPECT_EQ(ids(), (V{"W206 FLAT"}));
    EXPECT_EQ(msgs()[0].module, "MODOPT");
    const plumex::Options& o = s->opt;
    EXPECT_TRUE(o.DFAULT);
    EXPECT_TRUE(o.ELEV);
    EXPECT_FALSE(o.FLAT);
    EXPECT_FALSE(o.FLATSRCS);
    EXPECT_FALSE(o.L_NONDFAULT);
}

TEST_F(CosetTest, ModeloptWithoutWordsForcesConcentration)
{
    // The empty record is an error, but concentration is switched on anyway, so that later steps
    // find at least one output type.
    co({"CO STARTING", "CO MODELOPT"});
    EXPECT_EQ(ids(), (V{"E200 MODELOPT", "W205 CONC"}));
    EXPECT_TRUE(s->opt.CONC);
    EXPECT_EQ(s->opt.NUMTYP, 1);
    EXPECT_EQ(std::string(s->opt.OUTTYP(1).trimmed()), "CONC");
}

TEST_F(CosetTest, NitrogenMethodConflictIsReportedOnce)
{
    // Three methods clash here, yet the message names the first two and the third adds no message
    // of its own.
    co({"CO STARTING", "CO MODELOPT OLM PVMRM ARM2 CONC"});
    EXPECT_EQ(ids(), (V{"E141 OLM & PVMRM"}));
}

TEST_F(CosetTest, OutputTypesInFixedOrderWithLabelsAndFormats)
{
    // The words are given as DEPOS CONC WDEP, but the types are numbered CONC, DEPOS, WDEP. Every
    // table indexed by output type relies on this order, not on the order of the record.
    co({"CO STARTING", "CO MODELOPT DEPOS CONC WDEP"});
    EXPECT_EQ(ids(), V{});
    const plumex::Options& o = s->opt;
    ASSERT_EQ(o.NUMTYP, 3);
    const V names = {"CONC", "DEPOS", "WDEP"};
    const V heads = {"AVERAGE CONCENTRATION   ", "  TOTAL DEPOSITION      ", "    WET DEPOSITION      "};
    const V units = {"MICROGRAMS/M**3", "GRAMS/M**2", "GRAMS/M**2"};
    // Emissions are in grams per second; the factor 1.0E6 for concentration goes with its unit of
    // micrograms.
    const double factors[] = {1.0E6, 3600.0, 3600.0};
    for (int t = 1; t <= 3; ++t) {
        const auto i = static_cast<std::size_t>(t - 1);
        EXPECT_EQ(std::string(o.OUTTYP(t).trimmed()), names[i]);
        std::string chidep;
        // The heading is stored in six pieces. They are joined with their padding, so the blanks
        // inside the 24-character heading are checked too.
        for (int w = 1; w <= 6; ++w) chidep += o.CHIDEP(w, t).str();
        EXPECT_EQ(chidep, heads[i]);
        EXPECT_EQ(o.EMIFAC(t), factors[i]);
        EXPECT_EQ(std::string(o.EMILBL(t).trimmed()), "GRAMS/SEC");
        EXPECT_EQ(std::string(o.OUTLBL(t).trimmed()), units[i]);
        EXPECT_EQ(std::string(o.PERLBL(t).trimmed()), units[i]);
    }
    EXPECT_EQ(o.EMICON, 1.0E6);
    const plumex::Output& u = s->out;
    // The leading repeat count is two coordinates plus one column for each output type: 2 + 3 = 5.
    // PSTFRM is compared with its padding to 200 characters, the other two trimmed.
    EXPECT_EQ(u.PSTFRM.str(),
              plumex::Text<200>("(5(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)").str());
    EXPECT_EQ(std::string(u.MXDFRM.trimmed()),
              "(5(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)");
    EXPECT_EQ(std::string(u.PLTFRM.trimmed()),
              "(5(1X,F13.5),3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)");
}

TEST_F(CosetTest, RecordFormatsInExponentialForm)
{
    // The formats are built while MODELOPT is handled, so FILE_FORMAT has to be set first. With
    // two output types the coordinates keep F13.5 and the two result columns become E13.6.
    s->out.FILE_FORMAT = "EXP";
    co({"CO STARTING", "CO MODELOPT DDEP CONC"});
    EXPECT_EQ(std::string(s->out.PSTFRM.trimmed()),
              "(2(1X,F13.5),2(1X,E13.6),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)");
    EXPECT_EQ(std::string(s->opt.OUTTYP(2).trimmed()), "DDEP");
}

TEST_F(CosetTest, OneOutputTypeKeepsTheInitialFormats)
{
    const std::string pst = s->out.PSTFRM.str();
    // Naming CONC twice gives one output type, and with a single type the format the state started
    // with is left alone.
    co({"CO STARTING", "CO MODELOPT CONC CONC"});
    EXPECT_EQ(s->opt.NUMTYP, 1);
    EXPECT_EQ(s->out.PSTFRM.str(), pst);
}

TEST_F(CosetTest, OptionWordRules)
{
    struct Case {
        std::string words;
        V messages;
    };
    // An empty list means the words are accepted without a message. Of a DRYDPLT or WETDPLT pair
    // the second word is the one refused, whichever it is. WARNCHKD clashes only after SCREEN, not
    // before it. PSDCREDIT needs ALPHA, which may stand before or after it, so the handler has to
    // look at the whole record.
    const std::vector<Case> cases = {
        {"CONC SCREEN WARNCHKD", {"E149 WARNCHKD"}},
        {"CONC WARNCHKD SCREEN", {}},
        {"CONC DRYDPLT NODRYDPLT", {"E149 NODRYDPLT"}},
        {"CONC NOWETDPLT WETDPLT", {"E149 WETDPLT"}},
        {"CONC NODRYDPLT DRYDPLT", {"E149 DRYDPLT"}},
        {"CONC WETDPLT NOWETDPLT", {"E149 NOWETDPLT"}},
        {"CONC ALPHA PSDCREDIT PVMRM", {}},
        {"CONC PSDCREDIT", {"E198 PSDCREDIT"}},
        {"CONC PSDCREDIT ALPHA PVMRM", {}},
        {"CONC DEFAULT NOSTD SCIM ALPHA", {"W206 NOSTD", "E204 SCIM", "E204 ALPHA"}},
        {"CONC FASTAREA FASTALL", {"W192"}},
        {"CONC NOURBTRAN", {"W151 Keyword"}},
        {"CONC VECTORWS", {"W116 VECTORWS"}},
        {"CONC LOW_WIND", {"E133 NonDFAULT", "W198 LOW_WIND"}},
        {"CONC XYZ", {"E203 XYZ"}},
        {"CONC TOXICS", {"W198"}},
    };
    for (const Case& c : cases) {
        // This sizes with the output words only, so PSDCREDIT is not preset by the pre-scan. That
        // is why the case with PSDCREDIT alone expects E198 without the E143 seen after the loop.
        SetUp();
        co({"CO STARTING", "CO MODELOPT " + c.words});
        EXPECT_EQ(ids(), c.messages) << c.words;
    }
    // The pre-scan has set PSDCREDIT from the same record; without ALPHA
    // the word has no effect, and the flag it left still lacks PVMRM.
    resize("CONC PSDCREDIT");
    co({"CO STARTING", "CO MODELOPT CONC PSDCREDIT"});
    EXPECT_EQ(ids(), (V{"E198 PSDCREDIT", "E143 PSDCREDIT"}));
}

TEST_F(CosetTest, OptionWordEffects)
{
    // Without DFAULT, FLAT and ELEV may stand together and both stay on. FASTALL brings FASTAREA
    // with it, although only FASTALL is named.
    co({"CO STARTING", "CO MODELOPT CONC FLAT ELEV WARNCHKD SCREEN ROMBERG ARM2 FASTALL"});
    const plumex::Options& o = s->opt;
    EXPECT_TRUE(o.FLAT);
    EXPECT_TRUE(o.ELEV);
    EXPECT_TRUE(o.FLATSRCS);
    EXPECT_TRUE(o.NOCHKD);
    EXPECT_TRUE(o.L_WARNCHKD);
    EXPECT_TRUE(o.SCREEN);
    EXPECT_TRUE(o.ROMBERG);
    EXPECT_TRUE(o.DDPLETE);
    EXPECT_TRUE(o.FASTAREA && o.FASTALL && o.L_EFFSIGY);
    EXPECT_TRUE(o.L_NONDFAULT);
    // No LOW_WIND word is given, so these are the values such a run works with.
    EXPECT_DOUBLE_EQ(o.SVMIN, 0.2);
    EXPECT_DOUBLE_EQ(o.WSMIN, 0.2828);
    EXPECT_DOUBLE_EQ(o.FRANMAX, 1.0);
    EXPECT_DOUBLE_EQ(o.SZCOEF, 2.15);
}

TEST_F(CosetTest, ArmRatiosUnderDefaultAreSetAtOnce)
{
    // The ratios are read without feeding FINISHED, so MODELOPT itself must set them. ARM2 comes
    // before DFAULT in the record, which shows that the order of the two words does not matter.
    co({"CO STARTING", "CO MODELOPT ARM2 DFAULT CONC"});
    EXPECT_DOUBLE_EQ(s->opt.ARM2_MIN, 0.5);
    EXPECT_DOUBLE_EQ(s->opt.ARM2_MAX, 0.9);
}

TEST_F(CosetTest, ToxicsWithAreaSourcesUsesFastArea)
{
    // The sizing input has point sources only, so the area source is set by hand. It changes the
    // message as well: W198 now names FASTAREA, where TOXICS without area sources leaves the
    // detail blank.
    s->sz.NAREA = 1;
    co({"CO STARTING", "CO MODELOPT CONC TOXICS"});
    EXPECT_EQ(ids(), (V{"W198 FASTAREA"}));
    EXPECT_TRUE(s->opt.FASTAREA);
}

TEST_F(CosetTest, LowWindWithoutAFranmaxOfTheUser)
{
    // ALPHA turns the refusal E133 into the warning W136. W117 then reports the FRANMAX of 0.9,
    // since the pre-scan met no value from the user.
    co({"CO STARTING", "CO MODELOPT CONC ALPHA LOW_WIND"});
    EXPECT_EQ(ids(), (V{"W136 NonDFAULT", "W198 LOW_WIND", "W117 0.9D0"}));
    EXPECT_EQ(msgs()[2].text, "LOW_WIND Option Without User-specified FRANMAX:   ");
    EXPECT_EQ(msgs()[2].module, "MODOPT");
    EXPECT_TRUE(s->opt.LOW_WIND);

    // A FRANMAX on CO LOW_WIND (its third value), seen by the pre-scan.
    resize("CONC ALPHA LOW_WIND", "CO LOW_WIND 0.3 0.5 0.9\n");
    // The CO LOW_WIND record was in the sizing input only and is not fed here. W117 must therefore
    // be held back by what the pre-scan found, as MODELOPT is handled before the LOW_WIND record
    // would be.
    co({"CO STARTING", "CO MODELOPT CONC ALPHA LOW_WIND"});
    EXPECT_EQ(ids(), (V{"W136 NonDFAULT", "W198 LOW_WIND"}));

    // Without ALPHA the word is refused, with no word on FRANMAX.
    resize("CONC LOW_WIND");
    co({"CO STARTING", "CO MODELOPT CONC LOW_WIND"});
    EXPECT_EQ(ids(), (V{"E133 NonDFAULT", "W198 LOW_WIND"}));
}

// ---------------------------------------------------------------------
// Titles, averaging periods, pollutant, decay, flagpole, run switch.

TEST_F(CosetTest, TitlesKeepCaseAndBlanksAndAreCut)
{
    // One blank separates keyword and title; any further blanks belong to the title, so three
    // blanks in the record leave two. The second title has 210 characters and is cut at the field
    // width of 200.
    co({"CO STARTING", "CO TITLEONE   Two Leading blanks kept", "CO TITLETWO " + std::string(210, 'x')});
    EXPECT_EQ(s->hdr.TITLE1.str().substr(0, 30), "  Two Leading blanks kept     ");
    EXPECT_EQ(s->hdr.TITLE2.str(), std::string(200, 'x'));
    EXPECT_EQ(ids(), V{});
    SetUp();
    // A title record without text is a warning, not an error, and leaves the title blank.
    co({"CO STARTING", "CO TITLEONE"});
    EXPECT_EQ(ids(), (V{"W200 TITLEONE"}));
    EXPECT_TRUE(s->hdr.TITLE1.blank());
}

TEST_F(CosetTest, AveragingPeriods)
{
    struct Case {
        std::string periods;
        V messages;
        V labels;
        bool period, annual;
    };
    // Refused hours such as 5, 0 and -6 leave no label. A duplicate is an error but is stored, so
    // "24 24" gives two labels. 0.6 is rounded to 1 hour, while the repeat form 3*1 is not
    // accepted. PERIOD and ANNUAL set flags and take none of the four places; of "1 2 3 4 6" the
    // first four are kept and the fifth gives E290.
    const std::vector<Case> cases = {
        {"1 3 8 24 PERIOD", {}, {" 1-HR", " 3-HR", " 8-HR", "24-HR"}, true, false},
        {"5", {"E203 AVEPER"}, {}, false, false},
        {"0", {"E203 AVEPER"}, {}, false, false},
        {"-6", {"E203 AVEPER"}, {}, false, false},
        {"0.6", {}, {" 1-HR"}, false, false},
        {"3*1", {"E208 AVERTIME", "E203 AVEPER"}, {}, false, false},
        {"24 24", {"E211 AVERTIME"}, {"24-HR", "24-HR"}, false, false},
        {"MONTH 24 MONTH", {"E211 AVERTIME"}, {"MONTH", "24-HR", "MONTH"}, false, false},
        {"PERIOD ANNUAL", {"E294 AVERTIME"}, {}, true, true},
        {"1 2 3 4 6", {"E202 AVERTIME", "E290 NAVE=      4"}, {" 1-HR", " 2-HR", " 3-HR", " 4-HR"}, false, false},
        {"", {"E200 AVERTIME"}, {}, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        co({"CO STARTING", "CO AVERTIME " + c.periods});
        EXPECT_EQ(ids(), c.messages) << c.periods;
        const plumex::Options& o = s->opt;
        V labels;
        // Reading up to NUMAVE also proves that a refused period did not raise the count.
        for (int i = 1; i <= o.NUMAVE; ++i) labels.push_back(o.CHRAVE(i).str());
        EXPECT_EQ(labels, c.labels) << c.periods;
        EXPECT_EQ(o.PERIOD, c.period) << c.periods;
        EXPECT_EQ(o.ANNUAL, c.annual) << c.periods;
    }
    SetUp();
    co({"CO STARTING", "CO AVERTIME 1 3 8 24 MONTH"});  // MONTH is the fifth of four
    // The fifth period must neither overwrite the fourth nor leave its MONTH flag behind.
    EXPECT_EQ(s->opt.KAVE(4), 24);
    EXPECT_FALSE(s->opt.MONTH);
    SetUp();
    co({"CO STARTING", "CO AVERTIME MONTH"});
    // A month is held as 720 hours, that is 30 days of 24 hours.
    EXPECT_EQ(s->opt.KAVE(1), 720);
    EXPECT_TRUE(s->opt.MONTH);
}

TEST_F(CosetTest, PollutantAndItsOptionWord)
{
    struct Case {
        std::string params;
        V messages;
        std::string pollut;
    };
    // A known option word is a warning with NO2 or PM-2.5 and an error with OTHER. Names are
    // upper-cased and cut to 8 characters, so LONGPOLLUTANT becomes LONGPOLL. OTHER XYZ still
    // stores its pollutant, but with a third field, or with none at all, the initial "undefine"
    // remains.
    const std::vector<Case> cases = {
        {"NO2 H1H", {"W276 NO2 H1H"}, "NO2"},
        {"PM-2.5 INC", {"W276 PM-2.5 INC"}, "PM-2.5"},
        {"OTHER H1H", {"E277 OTHER H1H"}, "OTHER"},
        {"OTHER XYZ", {"E202 POLLUTID"}, "OTHER"},
        {"NO2 XYZ", {}, "NO2"},
        {"pm10", {}, "PM10"},
        {"LONGPOLLUTANT", {}, "LONGPOLL"},
        {"NO2 H1H X", {"E202 POLLUTID"}, "undefine"},
        {"", {"E200 POLLUTID"}, "undefine"},
    };
    for (const Case& c : cases) {
        SetUp();
        co({"CO STARTING", "CO POLLUTID " + c.params});
        EXPECT_EQ(ids(), c.messages) << c.params;
        EXPECT_EQ(std::string(s->opt.POLLUT.trimmed()), c.pollut) << c.params;
    }
    SetUp();
    co({"CO STARTING", "CO POLLUTID NO2 H1H"});
    // NO2 and SO2 have separate flags and fields for the option word; the SO2 case below checks
    // that the NO2 flag stays off.
    EXPECT_TRUE(s->opt.L_NO_NO2AVE);
    EXPECT_EQ(s->opt.NO2_FIELD4.str(), "H1H");

    SetUp();
    co({"CO STARTING", "CO POLLUTID SO2 H2H"});
    EXPECT_TRUE(s->opt.L_NO_SO2AVE);
    EXPECT_EQ(s->opt.SO2_FIELD4.str(), "H2H");
    EXPECT_FALSE(s->opt.L_NO_NO2AVE);
}

TEST_F(CosetTest, HalfLifeUnderTheRegulatoryDefault)
{
    // The regulatory default ignores the user's half-life and leaves no decay at all. The warning
    // names DCAYCOEF although the record was HALFLIFE, because both keywords share the same check.
    co({"CO STARTING", "CO MODELOPT DFAULT CONC", "CO POLLUTID SO2", "CO HALFLIFE 14400"});
    EXPECT_EQ(ids(), (V{"W206 DCAYCOEF"}));
    EXPECT_EQ(msgs()[0].module, "EDECAY");
    EXPECT_EQ(s->opt.DECOEF, 0.0);

    // An urban SO2 run takes the 4-hour half-life; 0.693 / 14400 is not
    // 4.81E-5, so the warning stands.
    SetUp();
    // No urban area is in the sizing input, so the preset is made by hand. It has to be in place
    // before the records are fed, as the half-life record reads it.
    s->sz.L_PRESET_URBAN = true;
    co({"CO STARTING", "CO MODELOPT DFAULT CONC", "CO POLLUTID SO2", "CO HALFLIFE 14400"});
    EXPECT_EQ(ids(), (V{"W206 DCAYCOEF"}));
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 4.81E-5);

    SetUp();
    // Without DFAULT the same record is accepted silently, and the run becomes non-default.
    co({"CO STARTING", "CO MODELOPT CONC", "CO POLLUTID SO2", "CO HALFLIFE 14400"});
    EXPECT_EQ(ids(), V{});
    EXPECT_DOUBLE_EQ(s->opt.DECOEF, 0.693 / 14400.0);
    EXPECT_TRUE(s->opt.L_NONDFAULT);
}

TEST_F(CosetTest, DecayValueErrors)
{
    struct Case {
        std::string rec;
        V messages;
    };
    // MODELOPT and POLLUTID precede each record, so no order error mixes in. The value 1E5 and the
    // repeat form 2*1.0 are both refused with E208.
    const std::vector<Case> cases = {
        {"CO HALFLIFE", {"E200 HALFLIFE"}},
        {"CO HALFLIFE 1 2", {"E202 HALFLIFE"}},
        {"CO HALFLIFE 1E5", {"E208 HALFLIFE"}},
        {"CO DCAYCOEF 2*1.0", {"E208 DCAYCOEF"}},
        {"CO HALFLIFE 0", {"E203 HALFLIFE"}},  // no coefficient from a zero half-life
    };
    for (const Case& c : cases) {
        SetUp();
        co({"CO STARTING", "CO MODELOPT CONC", "CO POLLUTID OTHER", c.rec});
        EXPECT_EQ(ids(), c.messages) << c.rec;
        // Whatever the error, no part of the value may reach the coefficient; zero means no decay.
        EXPECT_EQ(s->opt.DECOEF, 0.0) << c.rec;
    }
}

TEST_F(CosetTest, FlagpoleDefault)
{
    // The keyword alone is enough to switch flagpole receptors on, with a height of 0 and a
    // warning.
    co({"CO STARTING", "CO FLAGPOLE"});
    EXPECT_EQ(ids(), (V{"W205 ZFLAG=0."}));
    EXPECT_TRUE(s->ctl.FLGPOL);

    SetUp();
    co({"CO STARTING", "CO FLAGPOLE -1"});
    EXPECT_EQ(ids(), (V{"E209 ZFLAG"}));
    EXPECT_TRUE(s->ctl.FLGPOL);
    // The negative height is an error and is not spread over the receptors, but the flagpole
    // switch stays on.
    EXPECT_EQ(s->rec.AZFLAG(3), 0.0);

    SetUp();
    co({"CO STARTING", "CO FLAGPOLE x"});
    // A field that is not a number is reported twice, once for the number and once for the
    // parameter.
    EXPECT_EQ(ids(), (V{"E208 FLAGPOLE", "E203 FLAGPOLE"}));

    SetUp();
    co({"CO STARTING", "CO FLAGPOLE 1.5"});
    EXPECT_EQ(ids(), V{});
    // The default height reaches all three receptors of the sizing input while the CO pathway is
    // being read, before any RE record is fed.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(s->rec.AZFLAG(r), 1.5);
}

TEST_F(CosetTest, RunSwitch)
{
    // The lower-case word is accepted like RUN.
    co({"CO STARTING", "CO RUNORNOT run"});
    EXPECT_TRUE(s->opt.RUN);
    co1("CO RUNORNOT NOT");  // E135: a repeat is not handled
    EXPECT_TRUE(s->opt.RUN);
    SetUp();
    co({"CO STARTING", "CO RUNORNOT MAYBE"});
    EXPECT_EQ(ids(), (V{"E203 RUNORNOT"}));
}

// ---------------------------------------------------------------------
// Completion steps.

TEST_F(CosetTest, NitrogenDioxideOneHourWithPeriodAndNoMultiyear)
{
    // PERIOD without MULTYEAR gives only a warning, so the 1-hour NO2 processing stays on.
    pathway("DFAULT CONC", "1 PERIOD", "NO2");
    EXPECT_EQ(ids(), (V{"W361 MULTYEAR Opt"}));
    EXPECT_TRUE(s->opt.NO2AVE);
    const std::string special =
        "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,               10(F13.5,2X,I8.8,2X:))";
    // The string includes a run of blanks that is easy to damage when editing. Its length is
    // pinned at 88, and 88 + 112 makes the full 200 characters of PLTFRM.
    ASSERT_EQ(special.size(), 88u);
    EXPECT_EQ(s->out.PLTFRM.str(), special + std::string(112, ' '));
}

TEST_F(CosetTest, NitrogenDioxideOneHourAnnualMultiyearIsNotSpecial)
{
    // Taken before the pathway runs, to show that the plot format is not replaced when the special
    // processing is off. The difference from the test above is ANNUAL in place of PERIOD, together
    // with a MULTYEAR file.
    const std::string pltfrm = s->out.PLTFRM.str();
    pathway("DFAULT CONC", "1 ANNUAL", "NO2", {"CO MULTYEAR " + in_dir("year1.sav")});
    EXPECT_EQ(ids(), V{});
    EXPECT_FALSE(s->opt.NO2AVE);
    EXPECT_EQ(s->out.PLTFRM.str(), pltfrm);
}

TEST_F(CosetTest, DesignValueRules)
{
    struct Case {
        std::string options, periods, pollut;
        V messages;
        bool pm25, no2, so2;
    };
    // The three flags tell whether the special averaging of that pollutant is on, which messages
    // alone do not show. PM25 accepts several spellings. An hourly NO2 or SO2 run needs the 1-hour
    // period for its flag, and "3 24" with SO2 is an ordinary run without warnings. NOCHKD
    // switches the processing off, with a warning for PM25 but silently for NO2 with 3 hours. OLM
    // with SO2 gives two errors, yet the SO2 flag stays on.
    const std::vector<Case> cases = {
        {"CONC", "24 ANNUAL", "PM25", {}, true, false, false},
        {"CONC", "ANNUAL", "PM2.5", {}, true, false, false},
        {"CONC", "24 PERIOD", "PM-25", {"E363 PERIOD Ave"}, false, false, false},
        {"CONC NOCHKD", "24", "PM25", {"W363 NOCHKD"}, false, false, false},
        {"CONC", "3 8", "NO2", {"W362 3-hr Ave", "W362 8-hr Ave"}, false, false, false},
        {"CONC", "3 PERIOD", "NO2", {"W361 MULTYEAR Opt", "W362 3-hr Ave"}, false, false, false},
        {"CONC WARNCHKD", "1", "NO2", {"W362 WARNCHKD"}, false, false, false},
        {"CONC NOCHKD", "3", "NO2", {}, false, false, false},
        {"CONC", "1", "SO2", {}, false, false, true},
        {"CONC", "3", "SO2", {}, false, false, false},
        {"CONC", "1 3 PERIOD", "SO2", {"W361 MULTYEAR Opt", "W362 3-hr Ave"}, false, false, false},
        {"CONC", "3 24", "SO2", {}, false, false, false},
        {"CONC OLM", "1", "SO2", {"E283 OLM Option", "E284 NO2"}, false, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        pathway(c.options, c.periods, c.pollut);
        const std::string tag = c.options + " / " + c.periods + " / " + c.pollut;
        EXPECT_EQ(ids(), c.messages) << tag;
        EXPECT_EQ(s->opt.PM25AVE, c.pm25) << tag;
        EXPECT_EQ(s->opt.NO2AVE, c.no2) << tag;
        EXPECT_EQ(s->opt.SO2AVE, c.so2) << tag;
    }
}

TEST_F(CosetTest, FineParticlesWithOneHourPeriod)
{
    pathway("DFAULT CONC", "1 24 ANNUAL", "PM25");
    ASSERT_EQ(ids(), (V{"E363 1-hr Ave"}));
    // The stored detail keeps its leading blanks, which ids() hides: two from the text itself and
    // two from aligning 10 characters in 12 columns.
    EXPECT_EQ(msgs()[0].detail, det("  1-hr Ave"));
    EXPECT_FALSE(s->opt.PM25AVE);
}

TEST_F(CosetTest, OptionLabels)
{
    pathway("DFAULT CONC DDEP", "1", "OTHER", {"CO FLAGPOLE 1.0"});
    // Every option has a fixed place among the 23, so an empty string holds the place of an option
    // that is off. Leaving one out would shift the rest. NODRYDPLT and NOWETDPLT appear although
    // neither word was given.
    const V expect = {"RegDFAULT", "CONC", "", "DDEP", "", "", "ELEV", "FLGPOL", "", "", "", "", "",
                      "NODRYDPLT", "NOWETDPLT", "", "", "", "", "RURAL", "", "", ""};
    V got;
    for (int e = 1; e <= 23; ++e) got.push_back(label(e));
    EXPECT_EQ(got, expect);

    SetUp();
    pathway("CONC FLAT ELEV NOCHKD FASTAREA ALPHA BETA DRYDPLT WETDPLT NOURBTRAN VECTORWS", "1",
            "OTHER");
    EXPECT_EQ(label(1), "NonDFAULT");
    // With both terrain words the two places read together as "FLAT and ELEV"; with FLAT alone,
    // below, place 6 drops the "and" and place 7 is empty.
    EXPECT_EQ(label(6), "FLAT and");
    EXPECT_EQ(label(7), "ELEV");
    EXPECT_EQ(label(10), "NOCHKD");
    EXPECT_EQ(label(11), "FASTAREA");
    // Place 14 holds either DRYDPLT or NODRYDPLT, and place 15 likewise for the wet words.
    EXPECT_EQ(label(14), "DRYDPLT");
    EXPECT_EQ(label(15), "WETDPLT");
    EXPECT_EQ(label(19), "BETA");
    EXPECT_EQ(label(21), "NoUrbTran");
    EXPECT_EQ(label(23), "VectorWS");

    SetUp();
    pathway("CONC FLAT", "1", "OTHER");
    EXPECT_EQ(label(6), "FLAT");
    EXPECT_EQ(label(7), "");
}

TEST_F(CosetTest, ScimDropsTotalDepositionAndRejectsPeriods)
{
    // The short period and PERIOD are each refused with E154. Total deposition is only a warning,
    // but it is removed, so the number of output types falls from two to one.
    pathway("SCIM DEPOS CONC", "1 PERIOD", "OTHER");
    EXPECT_EQ(ids(), (V{"E154 ST AVES", "E154 PERIOD", "W156 DEPOS"}));
    EXPECT_EQ(msgs()[2].detail, det(" DEPOS"));
    EXPECT_EQ(s->opt.NUMTYP, 1);
    EXPECT_FALSE(s->opt.DEPOS);
    EXPECT_EQ(label(16), "SCIM");
}

TEST_F(CosetTest, AnnualDepositionLabelsAndScreenPeriods)
{
    pathway("CONC DDEP WDEP", "ANNUAL", "OTHER");
    // With ANNUAL the deposition labels gain "/YR", while concentration is an average and keeps
    // its unit.
    EXPECT_EQ(std::string(s->opt.PERLBL(1).trimmed()), "MICROGRAMS/M**3");
    EXPECT_EQ(std::string(s->opt.PERLBL(2).trimmed()), "GRAMS/M**2/YR");
    EXPECT_EQ(std::string(s->opt.PERLBL(3).trimmed()), "GRAMS/M**2/YR");
    EXPECT_EQ(s->opt.ITYP, 4);

    SetUp();
    // SCREEN allows 1-hour averages only, so the 3-hour period and PERIOD are each reported.
    pathway("CONC SCREEN", "3 PERIOD", "OTHER");
    EXPECT_EQ(ids(), (V{"E295 1h Only", "E295 1h Only"}));
}

TEST_F(CosetTest, OzoneAndRatioDefaultsOfTheNitrogenOptions)
{
    // The sizing was done without any NO2 method, so the ratios are filled by hand to stand in for
    // given ones. ARM2 needs neither ozone nor DFAULT to get its limits of 0.5 and 0.9.
    s->opt.ANO2_RATIO.fill(0.5);
    pathway("CONC ARM2", "1", "NO2");
    EXPECT_EQ(ids(), V{});
    EXPECT_DOUBLE_EQ(s->opt.ARM2_MIN, 0.5);
    EXPECT_DOUBLE_EQ(s->opt.ARM2_MAX, 0.9);
    EXPECT_EQ(std::string(s->o3.OZONEUNITS.trimmed()), "PPB");

    resize("CONC PVMRM");
    // The 0.5 makes the result below telling: a ratio of -9.0 can then come only from the pathway.
    // PVMRM has no ozone input here, hence E283.
    s->opt.ANO2_RATIO.fill(0.5);
    pathway("CONC PVMRM", "1", "NO2");
    EXPECT_EQ(ids(), (V{"E283 PVMRM Option"}));
    EXPECT_EQ(s->opt.ANO2_RATIO(2), -9.0);
}

TEST_F(CosetTest, OzoneInputsBySector)
{
    // The ozone handlers fill these; here they are set by hand.
    plumex::Ozone& z = s->o3;
    // The arrays have six places, one per sector, of which five are in use. Sector 1 has both a
    // single value and a full set of values, 2 only a file, 3 nothing at all, and 4 and 5
    // incomplete sets.
    z.L_O3SECTOR = true;
    z.NUMO3SECTS = 5;
    z.L_O3VAL = {true, false, false, false, false, false};
    z.L_O3VALUES = {true, false, false, true, true, false};
    z.L_O3FILE = {false, true, false, false, false, false};
    // Values given against values needed: sector 1 is complete with 4 of 4, sector 4 has 3 of 12
    // and sector 5 has 100 of 288, so the last two are reported with N= 3 and N= 100.
    z.IO3SET = {4, 0, 0, 3, 100, 0};
    z.IO3MAX = {4, 0, 0, 12, 288, 0};
    // The two records only count their keywords: under the sectors set by
    // hand they lack a sector id.
    pathway("CONC OLM", "1", "NO2", {"CO OZONEVAL 40", "CO O3VALUES SEASON 1 2 3 4"});
    // The two sector id errors come first, as the records are handled before FINISHED. The
    // completion check then goes through the sectors in order and gives one message for each.
    EXPECT_EQ(ids(), (V{"E203 O3SECTOR ID", "E203 O3SECTOR ID", "E148 OLM SECT1", "W271 O3SECT2",
                        "E261 O3SECT3 Msg", "E261 O3SECT4 N= 3", "E261 SECT5 N= 100"}));
    EXPECT_EQ(msgs()[2].detail, det("  OLM SECT1"));

    SetUp();
    write_file(dir / "o3.dat", "");
    // OZONUNIT needs ozone values to apply to, and a file alone does not count, hence E193. The
    // file is empty but has to exist so that it can be opened.
    pathway("CONC OLM", "1", "NO2", {"CO OZONEFIL " + in_dir("o3.dat"), "CO OZONUNIT PPB"});
    EXPECT_EQ(ids(), (V{"E193 CO O3VALUES", "W271"}));

    // An ozone file alone is an ozone input: no E283, no E148 (W271: no
    // values to fall back on).
    SetUp();
    write_file(dir / "o3.dat", "");
    pathway("CONC OLM", "1", "NO2", {"CO OZONEFIL " + in_dir("o3.dat")});
    EXPECT_EQ(ids(), V{"W271"});
}

// ---------------------------------------------------------------------
// Restart and event files.

TEST_F(CosetTest, SaveAndInitFileHandlers)
{
    // With no name given, SAVE.FIL serves as both save files and the interval is 1.
    co({"CO STARTING", "CO SAVEFILE"});
    EXPECT_EQ(ids(), (V{"W207 SAVEFILE"}));
    EXPECT_EQ(std::string(s->ctl.SAVFIL.trimmed()), "SAVE.FIL");
    EXPECT_EQ(std::string(s->ctl.SAVFL2.trimmed()), "SAVE.FIL");
    EXPECT_EQ(s->ctl.INCRST, 1);

    SetUp();
    // The interval of 2.5 is rounded to 3. File names keep their case, unlike the option words.
    co({"CO STARTING", "CO SAVEFILE First.sav 2.5 Second.sav", "CO INITFILE Old.Sav"});
    EXPECT_EQ(ids(), V{});
    EXPECT_EQ(std::string(s->ctl.SAVFIL.trimmed()), "First.sav");
    EXPECT_EQ(std::string(s->ctl.SAVFL2.trimmed()), "Second.sav");
    EXPECT_EQ(s->ctl.INCRST, 3);
    EXPECT_TRUE(s->ctl.RSTINP);
    EXPECT_EQ(std::string(s->ctl.INIFIL.trimmed()), "Old.Sav");

    SetUp();
    // A bad interval is an error, but the name before it is kept and the interval stays 1.
    co({"CO STARTING", "CO SAVEFILE a.sav x", "CO INITFILE a b"});
    EXPECT_EQ(ids(), (V{"E208 SAVEFILE", "E202 INITFILE"}));
    EXPECT_EQ(std::string(s->ctl.SAVFIL.trimmed()), "a.sav");
    EXPECT_EQ(s->ctl.INCRST, 1);

    SetUp();
    // With a field too many the whole record is dropped, so RSTSAV must stay off.
    co({"CO STARTING", "CO SAVEFILE a 1 b c"});
    EXPECT_EQ(ids(), (V{"E202 SAVEFILE"}));
    EXPECT_FALSE(s->ctl.RSTSAV);

    SetUp();
    // One character more than the 200 that a file name may have; it is refused and not cut, since
    // a cut name would point to another file.
    co({"CO STARTING", "CO SAVEFILE " + std::string(201, 'a')});
    EXPECT_EQ(ids(), (V{"E291 200"}));
    EXPECT_FALSE(s->ctl.RSTSAV);
}

TEST_F(CosetTest, SaveIntervalIsTheNearestIntegerWithinTheIntegerRange)
{
    // An interval beyond the integer range is the largest integer, which
    // the hour loop never reaches, not a wrapped small one (4294967297 is
    // 2^32 + 1).
    struct Case {
        std::string days;
        int incrst;
    };
    // The lowest integer is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // literal.
    const std::vector<Case> cases = {
        {"4294967297", 2147483647}, {"3000000000", 2147483647}, {"-3000000000", -2147483647 - 1},
        {"2.5", 3},                 {"365", 365},
    };
    for (const Case& c : cases) {
        SetUp();
        co({"CO STARTING", "CO SAVEFILE f.sav " + c.days});
        EXPECT_EQ(ids(), V{}) << c.days;
        EXPECT_EQ(s->ctl.INCRST, c.incrst) << c.days;
    }
}

TEST_F(CosetTest, MultiYearConflictsAndForms)
{
    // MULTYEAR uses the save and init files itself, so it cannot be combined with either keyword.
    // Here it comes second and is the one not carried out.
    co({"CO STARTING", "CO POLLUTID SO2", "CO SAVEFILE a", "CO MULTYEAR b"});
    EXPECT_EQ(ids(), (V{"E150 SAVEFILE"}));
    EXPECT_FALSE(s->ctl.MULTYR);

    SetUp();
    co({"CO STARTING", "CO POLLUTID SO2", "CO MULTYEAR b", "CO SAVEFILE a", "CO INITFILE c"});
    EXPECT_EQ(ids(), (V{"E150 SAVEFILE", "E150 INITFILE"}));
    // In the other order the MULTYEAR name stays in place; the refused SAVEFILE must not overwrite
    // it.
    EXPECT_EQ(std::string(s->ctl.SAVFIL.trimmed()), "b");
    EXPECT_FALSE(s->ctl.RSTINP);

    SetUp();
    // Without POLLUTID before it, MULTYEAR sees the initial pollutant name "undefine" and reports
    // that.
    co({"CO STARTING", "CO MULTYEAR b"});
    EXPECT_EQ(ids(), (V{"E150 undefine"}));

    SetUp();
    // The word H6H is skipped with a warning and the next field becomes the save file. A single
    // name means there is no earlier year to read, so RSTINP stays off.
    co({"CO STARTING", "CO POLLUTID PM10", "CO MULTYEAR H6H Year1.sav"});
    EXPECT_EQ(ids(), (V{"W352 Keyword"}));
    EXPECT_TRUE(s->ctl.MULTYR && s->ctl.RSTSAV);
    EXPECT_FALSE(s->ctl.RSTINP);
    EXPECT_EQ(std::string(s->ctl.SAVFL2.trimmed()), "Year1.sav");

    SetUp();
    // Of two names the first is written and the second is read, as the state of the year before.
    co({"CO STARTING", "CO POLLUTID LEAD", "CO MULTYEAR Year2.sav Year1.sav"});
    EXPECT_EQ(ids(), V{});
    EXPECT_EQ(std::string(s->ctl.SAVFIL.trimmed()), "Year2.sav");
    EXPECT_EQ(std::string(s->ctl.INIFIL.trimmed()), "Year1.sav");
    EXPECT_TRUE(s->ctl.RSTINP);

    SetUp();
    // Once H6H is skipped no file name is left, so this counts as too few parameters.
    co({"CO STARTING", "CO POLLUTID OTHER", "CO MULTYEAR H6H"});
    EXPECT_EQ(ids(), (V{"E201 MULTYEAR"}));
    SetUp();
    co({"CO STARTING", "CO POLLUTID OTHER", "CO MULTYEAR a b c"});
    EXPECT_EQ(ids(), (V{"E202 MULTYEAR"}));
    EXPECT_FALSE(s->ctl.MULTYR);
}

TEST_F(CosetTest, InitFileNamingTheSaveFileLeavesItUntouched)
{
    // If the save file were opened for writing first, the state to be read would be lost. The
    // clash has to be found before either file is opened, and the old contents must survive.
    const std::string name = in_dir("restart.sav");
    write_file(name, "saved state");
    pathway("CONC", "1", "OTHER", {"CO SAVEFILE " + name, "CO INITFILE " + name});
    EXPECT_EQ(ids(), (V{"E590"}));
    EXPECT_EQ(read_lines(name), V{"saved state"});
    EXPECT_FALSE(s->io.units.is_open(s->fil.IRSUNT));
    // The steps after the restart files still run.
    EXPECT_EQ(label(2), "CONC");

    // The same for the second save file.
    SetUp();
    const std::string second = in_dir("second.sav");
    write_file(second, "saved state");
    pathway("CONC", "1", "OTHER",
            {"CO SAVEFILE " + in_dir("first.sav") + " 1 " + second, "CO INITFILE " + second});
    EXPECT_EQ(ids(), (V{"E590"}));
    EXPECT_EQ(msgs()[0].detail, std::string(12, ' '));
    EXPECT_EQ(read_lines(second), V{"saved state"});
    // The first save file has no clash of its own, but it must not be created either: all names
    // are compared before any file is made.
    EXPECT_FALSE(plumex_test::fs::exists(in_dir("first.sav")));
}

TEST_F(CosetTest, InitFileNamingTheSaveFileByAnotherNameIsRefusedToo)
{
    // Both forms differ from the save name as text, so comparing strings would miss them; the
    // check has to see that they lead to the same file.
    struct Case {
        const char* name;
        std::string init;  // the INITFILE name of restart.sav
    };
    const Case cases[] = {
        {"another spelling", "sub/../restart.sav"},
        {"a link", "link.sav"},
    };
    for (const Case& c : cases) {
        SetUp();
        // The path through sub/.. resolves only if the directory exists. The link is made ahead of
        // its target, which write_file creates just below.
        plumex_test::fs::create_directory(dir / "sub");
        plumex_test::fs::create_symlink(dir / "restart.sav", dir / "link.sav");
        const std::string name = in_dir("restart.sav");
        write_file(name, "saved state");
        // The shared file is given as the second save name, so the check must cover that one for
        // other spellings as well.
        pathway("CONC", "1", "OTHER", {"CO SAVEFILE " + in_dir("other.sav") + " 1 " + name, "CO INITFILE " + in_dir(c.init)});
        EXPECT_EQ(ids(), (V{"E590"})) << c.name;
        EXPECT_EQ(read_lines(name), V{"saved state"}) << c.name;
        EXPECT_FALSE(s->io.units.is_open(s->fil.IRSUNT)) << c.name;
    }
}

TEST_F(CosetTest, SaveFileOfAFailingSetupIsNotEmptied)
{
    const std::string old_save = in_dir("old.sav");
    const std::string new_save = in_dir("new.sav");
    write_file(old_save, "state of an earlier run");
    // No RUNORNOT: the setup fails.
    co({"CO STARTING", "CO TITLEONE t", "CO MODELOPT CONC", "CO AVERTIME 1", "CO POLLUTID OTHER",
        "CO SAVEFILE " + old_save + " 1 " + new_save, "CO FINISHED"});
    EXPECT_EQ(ids(), (V{"E130 RUNORNOT"}));
    EXPECT_EQ(read_lines(old_save), V{"state of an earlier run"});
    // Held since CO FINISHED, the new name made so that no other output
    // takes it; the failed setup leaves both as they were.
    EXPECT_TRUE(plumex_test::fs::exists(new_save));
    EXPECT_TRUE(s->ctl.RSTSAV);
    // Held means the names are reserved while nothing is written yet, so the contents of an
    // existing file are still there.
    EXPECT_TRUE(s->io.units.is_held(s->fil.IDPUNT));
    EXPECT_TRUE(s->io.units.is_held(s->fil.IDPUN2));
    end_setup_files();
    s->io.units.close_all();
    EXPECT_EQ(read_lines(old_save), V{"state of an earlier run"});
    // The new file was made only to reserve its name, so it is removed again, while the older file
    // keeps its state.
    EXPECT_FALSE(plumex_test::fs::exists(new_save));
}

TEST_F(CosetTest, RestartFilesThatCannotBeOpened)
{
    const std::string init = in_dir("Restart.sav");
    write_file(init, "x");
    // The contents do not matter at this stage: the file is only opened here, not read as a saved
    // state.
    pathway("CONC", "1", "OTHER", {"CO INITFILE " + init});
    EXPECT_EQ(ids(), V{});
    EXPECT_TRUE(s->io.units.is_open(s->fil.IRSUNT));

    SetUp();
    // A file that cannot be opened also clears RSTINP, so that no later step tries to read from a
    // unit that is not connected.
    pathway("CONC", "1", "OTHER", {"CO INITFILE " + in_dir("missing.sav")});
    EXPECT_EQ(ids(), (V{"E500 INITFILE"}));
    EXPECT_FALSE(s->ctl.RSTINP);
    EXPECT_TRUE(label(2).empty());  // the later steps are skipped

    SetUp();
    // The directory does not exist, so the save file cannot be made and RSTSAV is cleared in the
    // same way.
    pathway("CONC", "1", "OTHER", {"CO SAVEFILE " + in_dir("no/such/dir/a.sav")});
    EXPECT_EQ(ids(), (V{"E500 SAVEFILE"}));
    EXPECT_FALSE(s->ctl.RSTSAV);
}

TEST_F(CosetTest, EventFile)
{
    const std::string name = in_dir("Events.inp");
    write_file(name, "old");
    co({"CO STARTING", "CO EVENTFIL " + name + " full"});
    EXPECT_EQ(ids(), (V{"W203 EVPARM"}));
    // The word is upper-cased and padded to the six columns of EVPARM. FULL draws W203 but is
    // still stored, and the event file is opened all the same.
    EXPECT_EQ(s->ctl.EVPARM.str(), "FULL  ");
    EXPECT_EQ(std::string(s->ctl.EVFILE.trimmed()), name);
    EXPECT_TRUE(s->ctl.EVENTS);
    EXPECT_TRUE(s->io.units.is_open(s->fil.IEVUNT));
    // Connected as it is: only the event writer replaces its contents.
    EXPECT_EQ(read_lines(name), V{"old"});

    SetUp();
    co({"CO STARTING", "CO EVENTFIL " + in_dir("e.inp") + " SOCONT"});
    EXPECT_EQ(ids(), V{});
    EXPECT_EQ(s->ctl.EVPARM.str(), "SOCONT");

    SetUp();
    // The field count is checked before anything is opened, so neither the flag nor the unit
    // changes.
    co({"CO STARTING", "CO EVENTFIL a b c"});
    EXPECT_EQ(ids(), (V{"E202 EVENTFIL"}));
    EXPECT_FALSE(s->ctl.EVENTS);
    EXPECT_FALSE(s->io.units.is_open(s->fil.IEVUNT));

    SetUp();
    co({"CO STARTING", "CO EVENTFIL " + in_dir("no/such/dir/e.inp")});
    EXPECT_EQ(ids(), (V{"E500 EVENTFIL"}));
    // EVENTS has to be off after a failed open, or the event writer would go on without a file.
    EXPECT_FALSE(s->ctl.EVENTS);
}

}  // namespace
