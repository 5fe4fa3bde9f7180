// Two outputs of a run named as one file: every output is on the run's file
// list from the record that names it (the save files, the event file, the
// DEBUGOPT traces, the result files) or from the moment it is opened (the
// error list, the debug files opened after setup), so the one opened later
// is refused, the setup fails and the file keeps the bytes it had. Whole
// runs in process.
#include <algorithm>
#include <string>

#include "tests/plumex/fixture.hpp"

namespace {

using plumex_test::fs::path;
using plumex_test::run_plumex;
using plumex_test::write_file;

// A run that sets up with the extra CO and OU records; pvmrm: under PVMRM
// with its debug traces.
std::string runstream(const path& dir, const std::string& co, const std::string& ou, bool pvmrm)
{
    const std::string model = pvmrm ? "CO MODELOPT CONC FLAT PVMRM\nCO POLLUTID NO2\nCO OZONEVAL 40.0\n"
                                      "CO NO2STACK 0.1\nCO DEBUGOPT PVMRM\n"
                                    : "CO MODELOPT CONC FLAT\nCO POLLUTID OTHER\n";
    return "CO STARTING\nCO TITLEONE Output pairs\nCO AVERTIME 1\n" + model + "CO RUNORNOT NOT\n" + co +
           "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
           "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n" +
           plumex_test::me_pathway(dir) + "OU STARTING\nOU RECTABLE ALLAVE FIRST\n" + ou + "OU FINISHED\n";
}

class OutputPairTest : public plumex_test::StateTest {};

TEST_F(OutputPairTest, TheLaterOfTwoOutputsOfOneFileIsRefusedAndTheFileKept)
{
    // {file} stands for the shared file, in the run's folder.
    struct Case {
        const char* what;
        std::string co, ou;
        bool pvmrm;
        const char* file;  // the shared file's name
        const char* id;    // the message of the refused output
    };
    const Case cases[] = {
        {"ERRORFIL as the SAVEFILE", "CO SAVEFILE {file}\nCO ERRORFIL {file}\n", "", false, "x.sav",
         "E500 ERRORFIL"},
        {"ERRORFIL as the second save name", "CO SAVEFILE a.sav 1 {file}\nCO ERRORFIL {file}\n", "", false,
         "x.sav", "E500 ERRORFIL"},
        {"ERRORFIL as EVENTFIL", "CO EVENTFIL {file}\nCO ERRORFIL {file}\n", "", false, "x.evt",
         "E500 ERRORFIL"},
        {"ERRORFIL as a trace", "CO DEBUGOPT MODEL {file}\nCO ERRORFIL {file}\n", "", false, "x.dbg",
         "E500 ERRORFIL"},
        {"SAVEFILE as EVENTFIL", "CO EVENTFIL {file}\nCO SAVEFILE {file}\n", "", false, "x.evt",
         "E500 SAVEFILE"},
        // Unit 200 + 10 x group + period: 211 for the first group's first
        // period.
        {"POSTFILE as the SAVEFILE", "CO SAVEFILE {file}\n", "OU POSTFILE 1 ALL PLOT {file}\n", false, "x.sav",
         "E500 PSTFL211"},
        // The relative-dispersion trace has a fixed name, and is opened
        // after setup: the save file named so is there first.
        {"the fixed trace as the SAVEFILE", "CO SAVEFILE {file}\n", "", true, "RelDisp.dbg", "E501 PVMRMDBG"},
    };
    for (const Case& c : cases) {
        const path home = dir / "pair";
        plumex_test::fs::remove_all(home);
        plumex_test::fs::create_directories(home);
        const path file = home / c.file;
        const std::string before = "a file of an earlier run\n";
        write_file(file, before);
        // Named in the folder of the run, where the fixed trace name is.
        auto named = [&c](std::string t) {
            for (std::size_t at; (at = t.find("{file}")) != std::string::npos;) t.replace(at, 6, c.file);
            return t;
        };
        const auto r = run_plumex(home, runstream(home, named(c.co), named(c.ou), c.pvmrm));
        const auto ids = r.ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.what;
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_EQ(test_files::read_bytes(file), before) << c.what;
    }
}

}  // namespace
