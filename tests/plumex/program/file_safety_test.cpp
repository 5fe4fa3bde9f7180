// No file that a run writes may be one that it reads: every output name
// that opens a file (the report, ERRORFIL, the debug files, EVENTFIL,
// SAVEFILE and its second name, the MULTYEAR save file, the OU result
// files) against every input (the runstream, an INCLUDED file, the met
// files, the hourly emission, background and ozone files, INITFILE), named
// in each spelling of a file (tests/common/spellings.hpp: the same name,
// the "./" form, a relative path through another folder, an absolute path,
// a symbolic and a hard link). The input keeps its bytes, and the run fails with messages that name both files: the
// output's own and an E501 whose detail is the input's keyword. And an output
// that cannot be opened or written (the ERRORFIL list, a debug file) fails
// the run; the new file that a save is written through never takes the
// name of a file already there. Whole runs in process (in a child process
// where a signal or a file-size limit is the case), each in the study's
// folder, which its runstream names every file relative to.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/cleanup.hpp"
#include "tests/common/child.hpp"
#include "tests/common/spellings.hpp"
#include "tests/plumex/fixture.hpp"
#include "tests/plumex/met/metfile_fixture.hpp"

namespace {

using plumex_test::fs::path;
using plumex_test::run_plumex;
using plumex_test::write_file;
using test_files::read_bytes;
using test_files::Spelling;

// The inputs of the study, by name in its folder, with their contents: an
// hour of met data, a source in an INCLUDED file, an hourly emission and an
// hourly background file, and a restart and an hourly ozone file (the
// studies that name them set up only: the restart file is read and the
// ozone file needs an NO2 method only in a run).
struct Input {
    const char* name;
    std::string text;
    const char* keyword;  // of the record that names it
};

std::vector<Input> inputs()
{
    return {
        {"met.sfc", plumex_test::met_header() + "\n" +
                        "10 01 01   1 01  -12.4  0.214 -9.000 -9.000  -999.   198.     72.5 "
                        "0.1200   0.80   1.00    3.10  250.0   10.0  268.1    2.0     0   0.00"
                        "    72.  1002.     8 NAD-SFC NoSubs\n",
         "SURFFILE"},
        {"met.pfl", "10 01 01 01   10.0 1  250.0     3.10    -5.05    99.00    99.00\n", "PROFFILE"},
        {"src.inc", "SO LOCATION S2 POINT 5 5\nSO SRCPARAM S2 1 10 400 10 1\n", "INCLUDED"},
        {"hrly.emi", "SO HOUREMIS 10 01 01 01 S1 1.0 400 10\n", "HOUREMIS"},
        {"bg.dat", "10 01 01 01 5.0\n", "BACKGRND"},
        {"init.bin", "restart records of an earlier run\n", "INITFILE"},
        {"o3.dat", "10 01 01 01 40.0\n", "OZONEFIL"},
    };
}

// The study that reads the input file named input (the run's own or one
// that only sets up).
enum class Study { run, restart, ozone };

Study study_of(const std::string& input)
{
    return input == "init.bin" ? Study::restart : input == "o3.dat" ? Study::ozone : Study::run;
}

// The runstream of the study, which names the inputs relative to its
// folder (the working folder of its runs); output is the record of the
// output under test (a CO or an OU record).
std::string runstream(const std::string& output, Study study)
{
    const bool ou = output.rfind("OU ", 0) == 0, me = output.rfind("ME ", 0) == 0;
    const std::string co_output = ou || me ? "" : output, ou_output = ou ? output : "",
                      me_output = me ? output : "";
    std::string co = "CO MODELOPT CONC FLAT\nCO POLLUTID OTHER\nCO RUNORNOT RUN\n";
    if (study == Study::restart) {
        co = "CO MODELOPT CONC FLAT\nCO POLLUTID OTHER\nCO RUNORNOT NOT\nCO INITFILE init.bin\n";
    } else if (study == Study::ozone) {
        co = "CO MODELOPT CONC FLAT OLM\nCO POLLUTID NO2\nCO RUNORNOT NOT\nCO OZONEFIL o3.dat\nCO NO2STACK 0.1\n";
    }
    return "CO STARTING\nCO TITLEONE File safety\nCO AVERTIME 1\n" + co + co_output +
           "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
           "SO INCLUDED src.inc\nSO HOUREMIS hrly.emi S1\nSO BACKGRND HOURLY bg.dat\nSO BACKUNIT UG/M3\n"
           "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n"
           "ME STARTING\nME SURFFILE met.sfc\nME PROFFILE met.pfl\n"
           "ME SURFDATA 14735 2010\nME UAIRDATA 54321 2010\nME PROFBASE 0.0 METERS\n" + me_output +
           "ME FINISHED\n"
           "OU STARTING\nOU RECTABLE ALLAVE FIRST\n" + ou_output + "OU FINISHED\n";
}

// A change of the study that an output needs (a text of the runstream
// and what replaces it, where the study has that text).
using Edit = std::pair<std::string, std::string>;
using Edits = std::vector<Edit>;

// A design-value run (SO2 at 1 hour; the ozone study is one for NO2) that
// only sets up: it would need a year of data.
const Edits DESIGN = {{"POLLUTID OTHER", "POLLUTID SO2"}, {"RUNORNOT RUN", "RUNORNOT NOT"}};

// A run of the NO2 method that only sets up: PVMRM and OLM with ozone and
// an in-stack ratio, ARM2 with neither (no ozone study has it).
Edits no2_method(const std::string& method)
{
    const std::string ozone = method == "ARM2" ? "" : "CO OZONEVAL 40 PPB\nCO NO2STACK 0.1\n";
    return {{"CO MODELOPT CONC FLAT\nCO POLLUTID OTHER\n",
             "CO MODELOPT CONC FLAT " + method + "\nCO POLLUTID NO2\n" + ozone},
            {"FLAT OLM", "FLAT " + method},
            {"RUNORNOT RUN", "RUNORNOT NOT"}};
}

const Edits AREA_SOURCE = {
    {"SO SRCGROUP ALL\n", "SO LOCATION A1 AREA 50 50\nSO SRCPARAM A1 0.0001 0.0 10.0 10.0\nSO SRCGROUP ALL\n"}};
const Edits BUILDING = {{"SO SRCGROUP ALL\n",
                         "SO BUILDHGT S1 36*10\nSO BUILDWID S1 36*10\nSO BUILDLEN S1 36*10\n"
                         "SO XBADJ    S1 36*0\nSO YBADJ    S1 36*0\nSO SRCGROUP ALL\n"}};
// A SCIM run of annual averages that only sets up (SCIM takes no
// short-term averages).
const Edits SCIM = {{"CO AVERTIME 1\n", "CO AVERTIME ANNUAL\n"},
                    {"CO MODELOPT CONC FLAT\n", "CO MODELOPT CONC FLAT SCIM\n"},
                    {"RUNORNOT RUN", "RUNORNOT NOT"},
                    {"OU RECTABLE ALLAVE FIRST\n", ""}};
// The same study run through its hour, which is sampled.
const Edits SCIM_RUN = {SCIM[0], SCIM[1], SCIM[3]};
const Edits EVALUATION_ARC = {{"RE DISCCART 100 100\n", "RE DISCCART 100 100\nRE EVALCART 100 100 0 0 0 A1\n"}};

// An output: the record that names it, its path (CO unless given), its
// keyword and fields before the name, and fields after it (empty keyword for the report, named on
// the command line); the detail (or its first characters) of the
// messages that refuse it; what it needs of the study.
struct Output {
    const char* what;
    std::string keyword;
    std::string tag;
    std::string path = "CO";
    std::string after = "";
    Edits needs = {};
    bool ozone_file = true;  // a run with it may read an ozone file
};

const std::vector<Output> OUTPUTS = {
    {"report", "", "OUTPUT"},
    {"ERRORFIL", "ERRORFIL", "ERRORFIL"},
    {"MODEL debug file", "DEBUGOPT MODEL", "DebugFile"},
    {"METEOR debug file", "DEBUGOPT METEOR", "DbgMetFile"},
    {"AREA debug file", "DEBUGOPT AREA", "AreaDbgFile", "CO", "", AREA_SOURCE},
    {"PRIME debug file", "DEBUGOPT PRIME", "PrimeDbgFile", "CO", "", BUILDING},
    {"PVMRM debug file", "DEBUGOPT PVMRM", "PVMRMDBG", "CO", "", no2_method("PVMRM")},
    {"OLM debug file", "DEBUGOPT OLM", "OLMDEBUG", "CO", "", no2_method("OLM")},
    {"ARM2 debug file", "DEBUGOPT ARM2", "ARM2DEBUG", "CO", "", no2_method("ARM2"), false},
    {"EVENTFIL", "EVENTFIL", "EVENTFIL"},
    {"SAVEFILE", "SAVEFILE", "SAVEFILE"},
    {"SAVEFILE second name", "SAVEFILE first.sav 1", "SAVEFILE"},
    {"MULTYEAR save file", "MULTYEAR", "SAVEFILE"},
    {"POSTFILE", "POSTFILE 1 ALL PLOT", "PSTFL", "OU"},
    {"PLOTFILE", "PLOTFILE 1 ALL FIRST", "PLTFL", "OU"},
    {"MAXIFILE", "MAXIFILE 1 ALL 1.0", "MAXFL", "OU"},
    {"RANKFILE", "RANKFILE 1 1", "RNKFL", "OU"},
    {"SUMMFILE", "SUMMFILE", "SUMMFILE", "OU"},
    {"SEASONHR", "SEASONHR ALL", "SEAHR", "OU"},
    {"MAXDAILY", "MAXDAILY ALL", "MXDLY", "OU", "", DESIGN},
    {"MXDYBYYR", "MXDYBYYR ALL", "MXDLY", "OU", "", DESIGN},
    {"MAXDCONT", "MAXDCONT ALL 1 1", "MXDCN", "OU", "", DESIGN},
    {"EVALFILE", "EVALFILE S1", "EVLFL", "OU", "", EVALUATION_ARC},
    {"QRNXFILE", "QRNXFILE 1 0.0", "QRNFL", "OU"},
    {"SCIM surface file", "SCIMBYHR 1 24", "SCIMBYHR", "ME", "scim.pfl", SCIM, false},
    {"SCIM profile file", "SCIMBYHR 1 24 scim.sfc", "SCIMBYHR", "ME", "", SCIM, false},
};

bool keyword_is(const Output& o, const char* word) { return o.keyword.rfind(word, 0) == 0; }

const Output& output(const std::string& what)
{
    return *std::find_if(OUTPUTS.begin(), OUTPUTS.end(), [&](const Output& o) { return o.what == what; });
}

// The result files that a restarted run continues: a missing one is E585.
bool continued(const Output& o)
{
    return keyword_is(o, "POSTFILE") || keyword_is(o, "MAXIFILE") || keyword_is(o, "MAXDAILY") ||
           keyword_is(o, "MXDYBYYR");
}

// The outputs that a restarted run refuses before it names them: no
// restart study has them (E153 MAXDCONT, E190 QRNXFILE, and a MULTYEAR
// record beside INITFILE).
bool restartable(const Output& o)
{
    return !keyword_is(o, "MAXDCONT") && !keyword_is(o, "QRNXFILE") && !keyword_is(o, "MULTYEAR");
}

// A file name of a runstream holds up to 200 characters.
constexpr std::size_t NAME_WIDTH = 200;

// The record of the study that names its INCLUDED file.
const std::string INCLUDED = "SO INCLUDED src.inc";

class FileSafetyTest : public plumex_test::StateTest {
protected:
    // A fresh study folder with every input: the working folder of its
    // runs, where a fixed debug name (the relative-dispersion trace of
    // PVMRM) is made.
    void lay_out()
    {
        home = dir / "study";
        plumex_test::fs::remove_all(home);
        plumex_test::fs::create_directories(home);
        for (const Input& in : inputs()) write_file(home / in.name, in.text);
        write_file(home / "run.inp", "");  // rewritten in place by each run
    }

    // The record that names output o name (none for the report).
    static std::string record(const Output& o, const std::string& name)
    {
        if (o.keyword.empty()) return "";
        return o.path + " " + o.keyword + " " + name + (o.after.empty() ? "" : " " + o.after) + "\n";
    }

    // The runstream of the study with output o named name, changed as o
    // needs.
    static std::string text(const Output& o, const std::string& name, Study study)
    {
        return edited(o, runstream(record(o, name), study));
    }
    static std::string edited(const Output& o, std::string t)
    {
        for (const Edit& e : o.needs) {
            if (const std::size_t at = t.find(e.first); at != std::string::npos) t.replace(at, e.first.size(), e.second);
        }
        return t;
    }

    // A run of the study with output o named name.
    plumex_test::PlumexRun run(const Output& o, const std::string& name, Study study = Study::run)
    {
        return run_plumex(home, text(o, name, study), o.keyword.empty() ? path(name) : path("run.out"));
    }

    // The study's hourly inputs over the whole of year: the met files, the
    // hourly emissions and background (each hour as the single hour of
    // inputs()).
    void year_of_inputs(int year)
    {
        std::string sfc = plumex_test::met_header() + "\n", pfl, emi, bg;
        plumex_test::each_hour_of(year, [&](int m, int d, int jday, int h) {
            const plumex_test::SurfaceHour hour = plumex_test::hour_of(year % 100, m, d, jday, h);
            sfc += hour.text() + "\n";
            pfl += hour.profile();
            char date[32];
            std::snprintf(date, sizeof date, "%02d %02d %02d %02d", year % 100, m, d, h);
            emi += std::string("SO HOUREMIS ") + date + " S1 1.0 400 10\n";
            bg += std::string(date) + " 5.0\n";
        });
        write_file(home / "met.sfc", sfc);
        write_file(home / "met.pfl", pfl);
        write_file(home / "hrly.emi", emi);
        write_file(home / "bg.dat", bg);
    }

    path home;
};

TEST_F(FileSafetyTest, EveryStudyRunsWithOutputsOfTheirOwn)
{
    for (const Output& o : OUTPUTS) {
        for (const Study study : {Study::run, Study::restart, Study::ozone}) {
            if (study == Study::restart && (continued(o) || !restartable(o))) continue;
            if (study == Study::ozone && !o.ozone_file) continue;
            lay_out();
            const auto r = run(o, "own.out", study);
            EXPECT_EQ(r.status, 0) << o.what << " " << static_cast<int>(study);
            for (const auto& id : r.ids()) EXPECT_NE(id[0], 'E') << o.what << " " << id;
        }
    }
}

TEST_F(FileSafetyTest, NoOutputIsAnInputUnderAnyName)
{
    std::vector<std::pair<std::string, std::string>> names = {{"run.inp", "RUN-STRM"}};
    for (const Input& in : inputs()) names.emplace_back(in.name, in.keyword);
    for (const Output& o : OUTPUTS) {
        for (const auto& [input, keyword] : names) {
            if (study_of(input) == Study::restart && !restartable(o)) continue;
            if (study_of(input) == Study::ozone && !o.ozone_file) continue;
            for (const Spelling sp : test_files::SPELLINGS) {
                const std::string what = std::string(o.what) + " as " + input + " by " + test_files::what(sp);
                lay_out();
                const Study study = study_of(input);
                const std::string name = test_files::spell(sp, home, input, NAME_WIDTH);
                // The runstream is written by the run call: its bytes are
                // known beforehand.
                const std::string before = input == "run.inp" ? text(o, name, study) : read_bytes(home / input);
                const auto r = run(o, name, study);
                EXPECT_EQ(read_bytes(home / input), before) << what;
                EXPECT_NE(r.status, 0) << what;
                // A message refuses the output (or the input it holds) by
                // the output's detail, and one names the input by its
                // keyword (an INCLUDED file that cannot be opened is
                // E500 "INCFILE"); E590 names INITFILE and SAVEFILE in its
                // text.
                bool output_named = false, input_named = false;
                for (const auto& id : r.ids()) {
                    const std::string code = id.substr(0, 4), detail = id.size() > 5 ? id.substr(5) : "";
                    const bool open = code == "E500" || code == "E501" || code == "E550";
                    output_named = output_named || (open && detail.rfind(o.tag, 0) == 0) || code == "E590";
                    input_named = input_named || (code == "E501" && detail == keyword) ||
                                  (code == "E500" && keyword == "INCLUDED" && detail == "INCFILE") ||
                                  code == "E590";
                }
                EXPECT_TRUE(output_named) << what;
                EXPECT_TRUE(input_named) << what;
            }
        }
    }
}

TEST_F(FileSafetyTest, AFailedSetupLeavesEveryOutputAsItWas)
{
    // A record that is no keyword is a fatal setup error: the file of each
    // output (the previous run's) keeps its bytes, and an output that had
    // no file yet (a new EVENTFIL, SAVEFILE or MULTYEAR save, a DEBUGOPT
    // trace, a result file) leaves none. The report tells of the failure
    // and the error list lists it, so both are written.
    for (const Output& o : OUTPUTS) {
        if (o.keyword.empty() || o.keyword == "ERRORFIL") continue;
        for (const bool earlier : {true, false}) {
            const std::string what = std::string(o.what) + (earlier ? " over an earlier file" : " of a new name");
            lay_out();
            const path file = home / "previous.out";
            const std::string before = "results of the previous run\n";
            if (earlier) write_file(file, before);
            const std::string bad = o.path + " NOSUCHKW\n";
            const auto r = run_plumex(home, edited(o, runstream(bad + record(o, "previous.out"), Study::run)));
            EXPECT_NE(r.status, 0) << what;
            const auto ids = r.ids();
            EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id[0] == 'E'; }))
                << what;
            if (earlier) {
                EXPECT_EQ(read_bytes(file), before) << what;
            } else {
                EXPECT_FALSE(plumex_test::fs::exists(file)) << what;
            }
            // Nothing else is left beside the run's own report.
            std::vector<std::string> left;
            for (const auto& e : plumex_test::fs::directory_iterator(home)) left.push_back(e.path().filename().string());
            EXPECT_EQ(left.size(), inputs().size() + (earlier ? 3 : 2)) << what;
        }
    }
}

TEST_F(FileSafetyTest, ACheckOnlyRunTouchesNoOutputFile)
{
    // A run, then its check-only form (RUNORNOT NOT): every output of the
    // run keeps its bytes, the report (which says so) and the error list
    // are written, and the run exits 0; in a folder of their own the same
    // outputs are not made at all.
    const std::string co = "CO EVENTFIL events.inp\nCO SAVEFILE run.sav\n"
                           "CO DEBUGOPT MODEL model.dbg METEOR met.dbg\n"
                           "CO ERRORFIL errors.lst\n";
    const std::string ou = "OU POSTFILE 1 ALL PLOT post.out\nOU PLOTFILE 1 ALL FIRST plot.out\n"
                           "OU MAXIFILE 1 ALL 1.0 max.out\nOU RANKFILE 1 1 rank.out\n"
                           "OU SEASONHR ALL season.out\nOU SUMMFILE summary.out\n";
    const auto text = [&](const char* run) {
        std::string t = runstream("", Study::run);
        t.insert(t.find("CO FINISHED"), co);
        t.insert(t.find("OU FINISHED"), ou);
        t.replace(t.find("RUNORNOT RUN"), 12, std::string("RUNORNOT ") + run);
        return t;
    };
    // Every file of the folder but the runstream, the report and the list.
    const auto files = [this] {
        std::map<std::string, std::string> out;
        for (const auto& e : plumex_test::fs::directory_iterator(home)) {
            const std::string name = e.path().filename().string();
            if (name != "run.inp" && name != "run.out" && name != "errors.lst") out[name] = read_bytes(e.path());
        }
        return out;
    };
    lay_out();
    const auto inputs_only = files();
    auto r = run_plumex(home, text("RUN"));
    ASSERT_EQ(r.status, 0) << ::testing::PrintToString(r.ids());
    const auto after_run = files();
    ASSERT_EQ(after_run.size(), inputs_only.size() + 10);
    r = run_plumex(home, text("NOT"));
    EXPECT_EQ(r.status, 0);
    for (const auto& id : r.ids()) EXPECT_NE(id[0], 'E') << id;
    EXPECT_EQ(files(), after_run);
    EXPECT_NE(std::find(r.report.begin(), r.report.end(),
                        " **No Result, Debug, Event or Save File Is Touched by This Run."),
              r.report.end());
    EXPECT_EQ(plumex_test::read_lines(home / "errors.lst").at(1), "   ************ Error Message List *************");

    lay_out();
    r = run_plumex(home, text("NOT"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(files(), inputs_only);
}

TEST_F(FileSafetyTest, AFixedDebugNameKeepsTheFileThere)
{
    // The relative-dispersion trace of a PVMRM run is opened after setup
    // under its fixed name in the working folder: an INCLUDED file of that
    // name is E501 and keeps its bytes, and after a failed setup or a
    // setup that only checks the previous run's trace keeps its bytes. The
    // clean setup of a run writes it.
    struct Case {
        const char* what;
        bool included, fatal, run;
        int status;
        const char* id;  // a message the run records; empty for none
    } cases[] = {{"an INCLUDED file", true, false, false, 1, "E501 PVMRMDBG"},
                 {"a failed setup", false, true, false, 1, "E105 NOSUCHKW"},
                 {"a clean setup that only checks", false, false, false, 0, ""},
                 // The hour of the study is short of a year: E480 ends the run.
                 {"the clean setup of a run", false, false, true, 1, "E480 1hr NO2AVE"}};
    for (const Case& c : cases) {
        lay_out();
        const path trace = home / "RelDisp.dbg";
        const std::string before = c.included ? inputs()[2].text : "trace of the previous run\n";
        write_file(trace, before);
        const std::string co = std::string("CO DEBUGOPT PVMRM\n") + (c.fatal ? "CO NOSUCHKW\n" : "");
        std::string text = runstream(co, Study::ozone);
        text.replace(text.find("FLAT OLM"), 8, "FLAT PVMRM");
        if (c.run) text.replace(text.find("RUNORNOT NOT"), 12, "RUNORNOT RUN");
        if (c.included) text.replace(text.find(INCLUDED), INCLUDED.size(), "SO INCLUDED RelDisp.dbg");
        const auto r = run_plumex(home, text);
        EXPECT_EQ(r.status, c.status) << c.what;
        const auto ids = r.ids();
        if (*c.id) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.what;
        }
        for (const auto& id : ids) {
            if (c.status == 0) {
                EXPECT_NE(id[0], 'E') << c.what << " " << id;
            }
        }
        if (c.run) {
            const auto lines = plumex_test::read_lines(trace);
            ASSERT_FALSE(lines.empty()) << c.what;
            EXPECT_EQ(lines[0].substr(0, 20), "*** PLUMEX - VERSION") << c.what;
        } else {
            EXPECT_EQ(read_bytes(trace), before) << c.what;
        }
    }
}

TEST_F(FileSafetyTest, NoDefaultNameIsAnInput)
{
    // An output named by no field takes its default name in the folder the
    // run works in: an INCLUDED file of that name keeps its bytes, the run
    // fails, and the messages name both files (the output's detail, and
    // E500 "INCFILE" or E501 "INCLUDED"). Without the clash a run makes
    // the file (one that only checks its setup does not).
    const Edits particles = {{"CO MODELOPT CONC FLAT\n", "CO MODELOPT DDEP FLAT\n"},
                             {"RUNORNOT RUN", "RUNORNOT NOT"},
                             {"SO SRCGROUP ALL\n",
                              "SO PARTDIAM S1 1.0\nSO MASSFRAX S1 1.0\nSO PARTDENS S1 1.0\n"
                              "SO PARTDIAM S2 1.0\nSO MASSFRAX S2 1.0\nSO PARTDENS S2 1.0\nSO SRCGROUP ALL\n"}};
    // Gas deposition at a velocity of the user's.
    const Edits gases = {{"CO MODELOPT CONC FLAT\n", "CO MODELOPT DDEP FLAT\nCO GASDEPVD 0.01\n"},
                         {"RUNORNOT RUN", "RUNORNOT NOT"}};
    struct Case {
        const char* name;
        std::string record;  // the CO record that asks for the file
        std::string tag;     // the detail of the output's messages
        Edits needs = {};
    } cases[] = {
        {"MODEL.DBG", "CO DEBUGOPT MODEL", "DebugFile"},
        {"METEOR.DBG", "CO DEBUGOPT METEOR", "DbgMetFile"},
        {"AREA.DBG", "CO DEBUGOPT AREA", "AreaDbgFile", AREA_SOURCE},
        {"PRIME.DBG", "CO DEBUGOPT PRIME", "PrimeDbgFile", BUILDING},
        {"PVMRM.DBG", "CO DEBUGOPT PVMRM", "PVMRMDBG", no2_method("PVMRM")},
        {"OLM.DBG", "CO DEBUGOPT OLM", "OLMDEBUG", no2_method("OLM")},
        {"ARM2.DBG", "CO DEBUGOPT ARM2", "ARM2DEBUG", no2_method("ARM2")},
        {"GDEP.DAT", "CO DEBUGOPT DEPOS", "GDEP.DAT", gases},
        {"PDEP.DAT", "CO DEBUGOPT DEPOS", "PDEP.DAT", particles},
        {"RelDisp.dbg", "CO DEBUGOPT PVMRM", "PVMRMDBG", no2_method("PVMRM")},
        {"EVENTS.INP", "CO EVENTFIL", "EVENTFIL"},
        {"SAVE.FIL", "CO SAVEFILE", "SAVEFILE"},
        {"ERRORS.LST", "CO ERRORFIL", "ERRORFIL"},
    };
    for (const Case& c : cases) {
        for (const bool clash : {true, false}) {
            const std::string what = std::string(c.name) + (clash ? " as INCLUDED" : " of its own");
            lay_out();
            const path file = home / c.name;
            const std::string included = inputs()[2].text;
            if (clash) write_file(file, included);
            const Output o{c.name, "", c.tag, "CO", "", c.needs};
            std::string t = edited(o, runstream(c.record + "\n", Study::run));
            if (clash) t.replace(t.find(INCLUDED), INCLUDED.size(), std::string("SO INCLUDED ") + c.name);
            const auto r = run_plumex(home, t);
            const auto ids = r.ids();
            const auto has = [&ids](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
            if (!clash) {
                // Made by a run; a run that only checks its setup makes none.
                EXPECT_EQ(r.status, 0) << what;
                for (const auto& id : ids) EXPECT_NE(id[0], 'E') << what << " " << id;
                EXPECT_EQ(plumex_test::fs::exists(file), t.find("RUNORNOT RUN") != std::string::npos) << what;
                continue;
            }
            EXPECT_EQ(read_bytes(file), included) << what;
            EXPECT_NE(r.status, 0) << what;
            EXPECT_TRUE(has("E500 " + c.tag) || has("E501 " + c.tag)) << what;
            EXPECT_TRUE(has("E500 INCFILE") || has("E501 INCLUDED")) << what;
        }
    }
}

TEST_F(FileSafetyTest, ASaveFileThatIsNotARegularFileIsRefusedAtSetup)
{
    // The save is renamed over its name: a pipe or a device there (named,
    // through a link, or as the second name) would become a regular file.
    // Each is E500 SAVEFILE at setup, the run fails and the node is as it
    // was; nothing is left beside it.
    struct Case {
        const char* what;
        const char* node;     // "fifo" or "device"
        std::string record;   // the SAVEFILE record's names
    } cases[] = {
        {"pipe", "fifo", "node"},
        {"device", "device", "node"},
        {"link to a device", "device", "link"},
        {"pipe as the second name", "fifo", "own.sav 1 node"},
        {"device as the MULTYEAR save", "device", ""},
    };
    for (const Case& c : cases) {
        lay_out();
        const path node = home / "node";
        const bool fifo = std::string(c.node) == "fifo";
        if (fifo) {
            ASSERT_TRUE(test_files::make_fifo(node));
        } else if (!test_files::make_device(node)) {
            std::cout << "[  NOTE    ] " << c.what << ": no device nodes may be made here; case skipped\n";
            continue;
        }
        plumex_test::fs::create_symlink("node", home / "link");
        const std::string co = c.record.empty() ? "CO MULTYEAR node\n" : "CO SAVEFILE " + c.record + "\n";
        const auto r = run_plumex(home, runstream(co, Study::run));
        EXPECT_EQ(r.status, 1) << c.what;
        const auto ids = r.ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), "E500 SAVEFILE"), ids.end()) << c.what;
        if (fifo) EXPECT_TRUE(test_files::is_fifo(node)) << c.what;
        else EXPECT_TRUE(test_files::is_device(node)) << c.what;
        EXPECT_FALSE(plumex_test::fs::exists(home / "node.part")) << c.what;
    }
}

TEST_F(FileSafetyTest, TheSaveIsWrittenThroughANewFileOfItsOwn)
{
    // The save is written to a new file beside its name, then renamed over
    // it. Whatever stands at <save>.part, the name that new file would take
    // first (the run's INCLUDED file, a folder, a file of the user's),
    // keeps its bytes. The save is written all the same and the run ends
    // well; no new file is left beside the save.
    enum class Standing { included, folder, user_file };
    const struct {
        const char* output;
        Standing standing;
    } cases[] = {
        {"SAVEFILE", Standing::included},          {"SAVEFILE", Standing::folder},
        {"SAVEFILE", Standing::user_file},         {"MULTYEAR save file", Standing::included},
        {"MULTYEAR save file", Standing::folder},
    };
    for (const auto& c : cases) {
        const Output& o = output(c.output);
        const std::string what = std::string(c.output) + " beside " +
                                 (c.standing == Standing::included ? "an INCLUDED file"
                                  : c.standing == Standing::folder ? "a folder"
                                                                   : "a file of the user's");
        lay_out();
        // A save of SAVEFILE is made at the end of each day.
        if (keyword_is(o, "SAVEFILE")) year_of_inputs(2010);
        const path save = home / "own.sav", part = home / "own.sav.part";
        const std::string included = inputs()[2].text, user = "a file of the user's\n";
        std::string t = text(o, "own.sav", Study::run);
        switch (c.standing) {
        case Standing::included:
            write_file(part, included);
            t.replace(t.find(INCLUDED), INCLUDED.size(), "SO INCLUDED own.sav.part");
            break;
        case Standing::folder: plumex_test::fs::create_directory(part); break;
        case Standing::user_file: write_file(part, user); break;
        }
        const auto names = [this] {
            std::vector<std::string> out;
            for (const auto& e : plumex_test::fs::directory_iterator(home)) out.push_back(e.path().filename().string());
            std::sort(out.begin(), out.end());
            return out;
        };
        std::vector<std::string> expected = names();
        expected.insert(expected.end(), {"own.sav", "run.out"});
        std::sort(expected.begin(), expected.end());
        const auto r = run_plumex(home, t);
        EXPECT_EQ(r.status, 0) << what;
        for (const auto& id : r.ids()) EXPECT_NE(id[0], 'E') << what << " " << id;
        if (c.standing == Standing::folder) {
            EXPECT_TRUE(plumex_test::fs::is_empty(part)) << what;
        } else {
            EXPECT_EQ(read_bytes(part), c.standing == Standing::included ? included : user) << what;
        }
        EXPECT_GT(plumex_test::fs::file_size(save), 0u) << what;
        EXPECT_EQ(names(), expected) << what;
    }
}

TEST_F(FileSafetyTest, AnErrorListThatCannotBeOpenedIsRefusedAtSetup)
{
    // A directory, a name in a missing folder: E500 at the end of setup,
    // the directory as it was.
    for (const char* name : {"adir", "nodir/errors.lst"}) {
        lay_out();
        plumex_test::fs::create_directory(home / "adir");
        const auto r = run(output("ERRORFIL"), name);
        EXPECT_NE(r.status, 0) << name;
        const auto ids = r.ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), "E500 ERRORFIL"), ids.end()) << name;
        EXPECT_TRUE(plumex_test::fs::is_empty(home / "adir")) << name;
        EXPECT_FALSE(plumex_test::fs::exists(home / "nodir")) << name;
    }
}

TEST_F(FileSafetyTest, OutputsThatCannotBeWrittenFailTheRun)
{
    // The list is written before the final box, so that its failure shows
    // there; a debug file that fails a write stops the run with E520 and
    // the switch name; an event file written at the end of the run fails
    // it the same way. The box follows the exit status, also for a file
    // whose last records still wait in its buffer when the run ends (the
    // summary file, written last, has no message of its own: the screen
    // names it).
    struct Case {
        const Output& output;
        const char* id;  // "" for none
    };
    // The SCIM files are written in the run's hours.
    const auto scim_run = [](const char* what) {
        Output o = output(what);
        o.needs = SCIM_RUN;
        return o;
    };
    const Output scim_surface = scim_run("SCIM surface file"), scim_profile = scim_run("SCIM profile file");
    const Case cases[] = {{output("ERRORFIL"), "E520 ERRORFIL"},
                          {output("MODEL debug file"), "E520 DEBUG"},
                          {output("METEOR debug file"), "E520 METEORDBG"},
                          {output("EVENTFIL"), "E520 EVENTFIL"},
                          {scim_surface, "E520 SCIMBYHR"},
                          {scim_profile, "E520 SCIMBYHR"},
                          {output("SUMMFILE"), ""}};
    for (const Case& c : cases) {
        lay_out();
        // A SCIM run takes annual averages only: it needs the whole year.
        if (&c.output == &scim_surface || &c.output == &scim_profile) year_of_inputs(2010);
        // A full device of the test's own.
        if (!test_files::make_device(home / "full")) GTEST_SKIP() << "no device nodes may be made here";
        const auto r = run(c.output, "full");
        EXPECT_NE(r.status, 0) << c.id;
        const auto ids = r.ids();
        if (*c.id != '\0') {
            EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.id;
        }
        const auto boxes = [&r](const char* b) { return std::count(r.report.begin(), r.report.end(), b); };
        EXPECT_EQ(boxes("    *** PLUMEX Finishes UN-successfully ***"), 1) << c.id;
        EXPECT_EQ(boxes("    *** PLUMEX Finishes Successfully ***"), 0) << c.id;
    }
    // Written, the list holds its legend and every message, and the run
    // succeeds.
    lay_out();
    const auto r = run(output("ERRORFIL"), "errors.lst");
    EXPECT_EQ(r.status, 0);
    const auto lst = plumex_test::read_lines(home / "errors.lst");
    ASSERT_GE(lst.size(), 14u);
    EXPECT_EQ(lst[1], "   ************ Error Message List *************");
    EXPECT_EQ(lst.size(), 13u + r.messages.size());
}

TEST_F(FileSafetyTest, ASignalMidRunLeavesNoTemporaryFile)
{
    // A run of 200 hours at 90,000 receptors (some seconds): stopped by
    // each signal once its message and event files stand (the hour loop is
    // then under way), it exits with 128 + the signal and leaves neither
    // temporary file.
    std::string sfc = plumex_test::met_header() + "\n", pfl;
    for (int h = 0; h < 200; ++h) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "10 01 %02d %3d %02d", h / 24 + 1, h / 24 + 1, h % 24 + 1);
        sfc += std::string(stamp) +
               "  -12.4  0.214 -9.000 -9.000  -999.   198.     72.5 0.1200   0.80   1.00    3.10  250.0"
               "   10.0  268.1    2.0     0   0.00    72.  1002.     8 NAD-SFC NoSubs\n";
        std::snprintf(stamp, sizeof stamp, "10 01 %02d %02d", h / 24 + 1, h % 24 + 1);
        pfl += std::string(stamp) + "   10.0 1  250.0     3.10    -5.05    99.00    99.00\n";
    }
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Signal\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
        "CO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO SRCPARAM S1 1 10 400 10 1\nSO SRCGROUP ALL\nSO FINISHED\n"
        "RE STARTING\nRE GRIDCART G1 STA\nRE GRIDCART G1 XYINC -15000 300 100 -15000 300 100\n"
        "RE GRIDCART G1 END\nRE FINISHED\n"
        "ME STARTING\nME SURFFILE met.sfc\nME PROFFILE met.pfl\nME SURFDATA 14735 2010\n"
        "ME UAIRDATA 54321 2010\nME PROFBASE 0.0 METERS\nME FINISHED\n"
        "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
    const auto temporaries = [this] {
        std::vector<std::string> out;
        for (const auto& e : plumex_test::fs::directory_iterator(home)) {
            const std::string name = e.path().filename().string();
            if (name.find(".TMP") != std::string::npos) out.push_back(name);
        }
        return out;
    };
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        lay_out();
        write_file(home / "met.sfc", sfc);
        write_file(home / "met.pfl", pfl);
        write_file(home / "run.inp", runstream);
        test_files::Child child({.folder = home}, [] {
            platform::install_cleanup_handlers();
            auto state = std::make_unique<plumex::State>();
            return plumex::main_program(*state, platform::CommandLine({"run.inp", "run.out"}));
        });
        // Until both temporary files stand, and a moment more.
        for (int waited = 0; waited < 3000 && temporaries().size() < 2; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(temporaries().size(), 2u) << sig;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(child.pid(), sig);
        const test_files::ChildRun r = child.wait();
        EXPECT_EQ(r.status, 128 + sig) << sig;  // an exit of its own, not death by the signal
        EXPECT_TRUE(temporaries().empty()) << sig;
    }
}

// Under a file-size limit with SIGXFSZ at its default action (a shell's
// ulimit -f), a write past the limit is refused, not fatal: the run fails
// its own way, naming the file it could not write, exits non-zero (not
// 128 + SIGXFSZ) and removes its temporary files.
TEST_F(FileSafetyTest, AFileSizeLimitFailsTheRunInsteadOfEndingIt)
{
    lay_out();
    write_file(home / "run.inp", runstream("OU POSTFILE 1 ALL PLOT post.out\n", Study::run));
    const auto run = [this](rlim_t limit) {
        return test_files::run_program({.folder = home, .file_size = limit}, PLUMEX_EXE, {"run.inp", "run.out"});
    };
    ASSERT_EQ(run(RLIM_INFINITY).status, 0);
    const auto size = plumex_test::fs::file_size(home / "run.out");
    const auto r = run(size / 2);
    EXPECT_TRUE(r.exited()) << r.status;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 128 + SIGXFSZ);
    EXPECT_NE(r.screen.find("+Error Writing to File run.out (Unit 8)!  Output Is Incomplete."), std::string::npos)
        << r.screen;
    for (const auto& e : plumex_test::fs::directory_iterator(home))
        EXPECT_EQ(e.path().filename().string().find(".TMP"), std::string::npos) << e.path();
}

}  // namespace
