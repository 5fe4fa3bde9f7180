// CO DEBUGOPT: debug words, file names, applicability and the trace files
// held through the setup pass.
#include "plumex/input/coset.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/debug.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::write_file;
namespace fs = std::filesystem;
using V = std::vector<std::string>;

class DeboptTest : public plumex_test::StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        cwd_ = fs::current_path();
        fs::current_path(dir);  // default names go to the test's folder
        sized();
    }
    void TearDown() override
    {
        fs::current_path(cwd_);
        StateTest::TearDown();
    }
    // A fresh state sized by a runstream with the MODELOPT words and the
    // extra SO records (area sources, building records).
    void sized(const std::string& options = "CONC", const std::string& so = "")
    {
        fresh();
        size("CO STARTING\nCO MODELOPT " + options + "\nSO STARTING\nSO LOCATION S1 POINT 0 0\n" +
             so);
        s->opt.CONC = true;
    }
    V opt(const std::string& params)
    {
        feed("CO DEBUGOPT " + params);
        return message_ids();
    }
    int unit_of(const std::string& name) const
    {
        return s->io.units.inquire_file((dir / name).string()).unit;
    }
    // What the main program does with the debug files at the end of the
    // setup of a run that goes on (RUNORNOT RUN): the late ones held, the
    // end of setup of the run's files, the header blocks.
    void end_of_setup()
    {
        s->opt.RUN = true;
        plumex::open_debug_files(*s);
        end_setup_files();
        plumex::dbgfil(*s);
    }

    fs::path cwd_;
};

TEST_F(DeboptTest, WordsNamesAndDefaults)
{
    EXPECT_EQ(opt("MODEL"), V{});
    EXPECT_TRUE(s->ctl.DEBUG);
    EXPECT_EQ(s->ctl.DBGFIL, "MODEL.DBG");
    EXPECT_EQ(unit_of("MODEL.DBG"), 24);

    // A name keeps its case; the next word's file takes its default.
    sized();
    EXPECT_EQ(opt("model My.Trace METEOR"), V{});
    EXPECT_EQ(s->ctl.DBGFIL, "My.Trace");
    EXPECT_EQ(s->ctl.DBMFIL, "METEOR.DBG");
    EXPECT_EQ(unit_of("My.Trace"), 24);
    EXPECT_EQ(unit_of("METEOR.DBG"), 25);

    sized();
    EXPECT_EQ(opt("MODEL METEOR"), V{});
    EXPECT_EQ(s->ctl.DBGFIL, "MODEL.DBG");

    // The last occurrence of a word decides.
    sized();
    EXPECT_EQ(opt("MODEL first.dbg MODEL"), V{});
    EXPECT_EQ(s->ctl.DBGFIL, "MODEL.DBG");

    // A name is cut to 200 characters without a message.
    sized();
    const std::string name(205, 'n');
    EXPECT_EQ(opt("METEOR " + name), V{});
    EXPECT_EQ(s->ctl.DBMFIL, std::string(200, 'n'));
}

TEST_F(DeboptTest, RecordsWithoutWordsOrWithTooManyFields)
{
    EXPECT_EQ(opt("XYZ"), V{"E203 XYZ"});
    EXPECT_FALSE(s->ctl.DEBUG);
    EXPECT_EQ(message_records()[0].module, "DEBOPT");
    sized();
    EXPECT_EQ(opt(""), (V{"E200 DEBUGOPT", "E203"}));
    // Two names after one word: the largest count is 4 fields.
    sized();
    EXPECT_EQ(opt("MODEL a.dbg b.dbg"), V{"E203 B.DBG"});
    EXPECT_EQ(s->ctl.DBGFIL, "a.dbg");
    sized();
    EXPECT_EQ(opt("MODEL 1 2 3 4 5 6 7 8 9 10 11"), (V{"E202 DEBUGOPT", "E203 11"}));
}

TEST_F(DeboptTest, DepositionTraceHasFixedNames)
{
    sized("CONC DDEP");
    s->opt.DDEP = true;
    EXPECT_EQ(opt("DEPOS"), V{});
    EXPECT_TRUE(s->ctl.DEPOSDBG);
    // The name is not used, and it is one field too many.
    sized("CONC DDEP");
    s->opt.DDEP = true;
    EXPECT_EQ(opt("DEPOS dep.out"), (V{"W203 DEPOSDBG", "E203 DEP.OUT"}));
    EXPECT_FALSE(fs::exists(dir / "dep.out"));
}

TEST_F(DeboptTest, TracesThatDoNotApplyAreRefusedAndOpenNothing)
{
    struct Case {
        std::string options, so, params;
        V expected;
    };
    const std::string area = "SO LOCATION A1 AREA 0 0\n";
    for (const Case& c : std::vector<Case>{
             {"CONC OLM", "", "PVMRM", {"E194 PVMRMDBG"}},
             {"CONC PVMRM", "", "OLM", {"E194 OLMDEBUG"}},
             {"CONC", "", "ARM2", {"E194 ARM2DEBUG"}},
             {"CONC", "", "DEPOS", {"E194 DEPOSDBG"}},
             {"CONC", "", "AREA", {"E194 AREADEBUG"}},
             {"CONC", "", "LINE", {"E194 LINEDEBUG"}},
             {"CONC", "", "PRIME", {"E194 PRIMEDBG"}},
             {"CONC", area, "AREA LINE", {"E194 LINEDEBUG"}},
             {"CONC", area, "LINE AREA", {"E194 AREADEBUG"}},
             {"CONC PVMRM", "", "PVMRM", {}},
             {"CONC", area, "LINE", {}},
             {"CONC", "SO BUILDHGT S1 36*10\n", "PRIME", {}},
         }) {
        sized(c.options, c.so);
        EXPECT_EQ(opt(c.params), c.expected) << c.options << " / " << c.params;
    }
    // A refused word opens no file and leaves its switch off.
    sized();
    fs::remove(dir / "PRIME.DBG");
    fs::remove(dir / "AREA.DBG");
    EXPECT_EQ(opt("PRIME AREA"), (V{"E194 AREADEBUG", "E194 PRIMEDBG"}));
    EXPECT_FALSE(s->ctl.PRIMEDBG);
    EXPECT_FALSE(s->ctl.AREADBG);
    EXPECT_FALSE(fs::exists(dir / "PRIME.DBG"));
    EXPECT_FALSE(fs::exists(dir / "AREA.DBG"));
    // AREA and LINE together turn the area trace off.
    sized("CONC", area);
    opt("AREA LINE");
    EXPECT_FALSE(s->ctl.AREADBG);
    // The relative-dispersion trace keeps its name.
    sized("CONC OLM");
    opt("PVMRM");
    EXPECT_EQ(s->ctl.RDISPFIL, "RelDisp.dbg");
}

TEST_F(DeboptTest, ATraceFileThatIsAlreadyOpenIsRefusedUntouched)
{
    // The report is open in the fixture: a second message names it.
    write_file(dir / "report.out", "report line\n");
    EXPECT_EQ(opt("MODEL report.out METEOR report.out"),
              (V{"E501 DebugFile", "E501 OUTPUT", "E501 DbgMetFile", "E501 OUTPUT"}));
    EXPECT_FALSE(s->ctl.DEBUG);
    EXPECT_FALSE(s->io.units.is_open(24));
    EXPECT_EQ(read_lines(dir / "report.out"), V{"report line"});
    // Two traces under one name: the second is refused, and a second
    // message names the first trace by its own detail.
    sized();
    EXPECT_EQ(opt("MODEL same.dbg METEOR same.dbg"), (V{"E501 DbgMetFile", "E501 DebugFile"}));
    EXPECT_EQ(unit_of("same.dbg"), 24);
    // A file that cannot be created.
    sized();
    EXPECT_EQ(opt("METEOR nofolder/x.dbg"), V{"E500 DbgMetFile"});
}

TEST_F(DeboptTest, HeldFilesAreEmptiedOnlyAfterASetupWithoutFatalErrors)
{
    write_file(dir / "MODEL.DBG", "old trace\n");
    opt("MODEL");
    // Held as it is during setup; the set-up's records come first.
    EXPECT_EQ(read_lines(dir / "MODEL.DBG"), V{"old trace"});
    s->ctl.DBGSETUP = " SUBR. VDP1 -- INPUTS\n";
    end_of_setup();
    s->io.units.close_all();
    const V trace = read_lines(dir / "MODEL.DBG");
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[0], " SUBR. VDP1 -- INPUTS");
    EXPECT_EQ(trace[1].substr(0, 21), "*** PLUMEX - VERSION ");

    // A setup that fails leaves the file as it was.
    sized();
    write_file(dir / "MODEL.DBG", "old trace\n");
    opt("MODEL");
    s->msg.FATAL = true;
    end_of_setup();
    s->io.units.close_all();
    EXPECT_EQ(read_lines(dir / "MODEL.DBG"), V{"old trace"});
    // So does a run that only checks its setup, and a new name is not made.
    sized();
    fs::remove(dir / "MODEL.DBG");
    opt("MODEL");
    plumex::open_debug_files(*s);
    end_setup_files();  // RUNORNOT NOT
    plumex::dbgfil(*s);
    s->io.units.close_all();
    EXPECT_FALSE(fs::exists(dir / "MODEL.DBG"));
}

TEST_F(DeboptTest, ATraceNamingAnInputOfTheRunIsRefusedAndTheInputKept)
{
    // The met file is named later in the run: found on the run's file list
    // at the end of setup (when its record has not refused the trace). A
    // second message names the input by its keyword.
    write_file(dir / "met.sfc", "surface data\n");
    opt("METEOR met.sfc");
    s->io.files.add_input("met.sfc", "SURFFILE");
    end_of_setup();
    EXPECT_EQ(message_ids(), (V{"E501 DbgMetFile", "E501 SURFFILE"}));
    EXPECT_FALSE(s->ctl.METEORDBG);
    s->io.units.close_all();
    EXPECT_EQ(read_lines(dir / "met.sfc"), V{"surface data"});
}

// A runstream that sets the run up only, with the MODELOPT words, the
// pollutant, the DEBUGOPT parameters, an SO record and the surface file.
std::string setup_run(const std::string& options, const std::string& pollutant,
                      const std::string& debug, const std::string& so, const std::string& sfc)
{
    return "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC FLAT " + options +
           "\nCO AVERTIME 1\nCO POLLUTID " + pollutant + "\nCO RUNORNOT NOT\nCO DEBUGOPT " +
           debug + "\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0 0\n"
           "SO SRCPARAM S1 1 10 400 10 1\n" + so + "SO SRCGROUP ALL\nSO FINISHED\n"
           "RE STARTING\nRE DISCCART 10 10\nRE FINISHED\nME STARTING\nME SURFFILE " + sfc +
           "\nME PROFFILE x.pfl\nME SURFDATA 1 2016\nME UAIRDATA 1 2016\nME FINISHED\n"
           "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
}

bool recorded(const plumex_test::PlumexRun& run, const std::string& id)
{
    const V ids = run.ids();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(DeboptTest, WholeRunKeepsTheRunstreamAndAnInputFromADebugName)
{
    write_file(dir / "hourly.dat", "hourly data\n");
    const std::string runstream =
        setup_run("", "OTHER", "MODEL run.inp METEOR hourly.dat", "", "hourly.dat");
    const auto run = plumex_test::run_plumex(dir, runstream);
    EXPECT_TRUE(recorded(run, "E501 DebugFile"));
    EXPECT_EQ(read_lines(dir / "run.inp").size(),
              static_cast<std::size_t>(std::count(runstream.begin(), runstream.end(), '\n')));
    EXPECT_EQ(read_lines(dir / "hourly.dat"), V{"hourly data"});
}

TEST_F(DeboptTest, AnIncludedFileNamedAsTheOlmTraceIsKept)
{
    // The trace is held from DEBUGOPT on, checked against the INCLUDED
    // file that the pre-scan has read: refused, and the file survives.
    write_file(dir / "src.inc", "SO LOCATION S2 POINT 0 0 0\n");
    const auto run = plumex_test::run_plumex(
        dir, setup_run("OLM", "NO2", "OLM src.inc", "SO INCLUDED src.inc\n", "x.sfc"));
    EXPECT_TRUE(recorded(run, "E501 OLMDEBUG"));
    EXPECT_TRUE(recorded(run, "E501 INCLUDED"));
    EXPECT_EQ(read_lines(dir / "src.inc"), V{"SO LOCATION S2 POINT 0 0 0"});

    // Held and begun after a setup without fatal errors: emptied, then
    // its header.
    sized("CONC OLM");
    write_file(dir / "olm.dbg", "old\n");
    EXPECT_EQ(opt("OLM olm.dbg"), V{});
    EXPECT_EQ(read_lines(dir / "olm.dbg"), V{"old"});
    end_of_setup();
    s->io.units.close_all();
    const V trace = read_lines(dir / "olm.dbg");
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[0].substr(0, 21), "*** PLUMEX - VERSION ");
    EXPECT_EQ(trace[5].substr(0, 10), "   DATE   ");
}

}  // namespace
