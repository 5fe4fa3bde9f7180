// The pathways' keyword tables: a keyword of another pathway, repeats and
// the keywords that tervue only notes (the summary lists fatal messages first).
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"

namespace tervue_test {
namespace {

std::vector<std::string> records(const TervueRun& run)
{
    std::vector<std::string> out;
    for (const Message& m : run.messages()) {
        out.push_back(m.id() + " " + m.routine() + " " + std::string(common::triml(m.detail())));
    }
    return out;
}

TEST(TervuePathways, KeywordTables)
{
    struct Case {
        std::string co, so, re, ou;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"CO LOCATION S1 POINT 0 0\n", "", "", "", {"E110 COCARD LOCATION"}},
        {"CO TITLETWO a\nCO TITLETWO b\n", "", "", "", {"E135 COCARD TITLETWO"}},
        // DATAFILE repeats; the three files cover the same ground.
        {"CO DATAFILE a.dem\nCO DATAFILE b.dem\n", "", "", "",
         {"W340 CHKADJ 1", "W340 CHKADJ 2", "W340 CHKADJ 3", "W332 DEMREC 1"}},
        {"", "SO SRCPARAM S1 1 2\nSO ELEVUNIT FEET\nSO ELEVUNIT FEET\nSO LOCATION S1 POINT 0 0\n", "", "",
         {"E135 SOCARD ELEVUNIT", "W112 SOCARD ignored"}},
        {"", "", "RE ELEVUNIT FEET\nRE ELEVUNIT FEET\nRE RECEPTOR x\n", "",
         {"E135 RECARD ELEVUNIT", "E110 RECARD RECEPTOR"}},
        {"", "", "", "OU RECEPTOR a\nOU RECEPTOR b\nOU DATATYPE DEM\n",
         {"E135 OUCARD RECEPTOR", "E110 OUCARD DATATYPE"}},
    };
    for (const Case& c : cases) {
        std::string rs = "CO STARTING\n" + c.co + CO_MANDATORY + "CO FINISHED\n";
        if (!c.so.empty()) rs += "SO STARTING\n" + c.so + "SO FINISHED\n";
        // One receptor, the receptor output file, and the source output file
        // of the sources.
        rs += "RE STARTING\n" + c.re + "RE DISCCART 0 0\nRE FINISHED\nOU STARTING\n";
        if (c.ou.find("RECEPTOR") == std::string::npos) rs += "OU RECEPTOR run.rec\n";
        if (!c.so.empty()) rs += "OU SOURCLOC run.src\n";
        rs += c.ou + "OU FINISHED\n";
        const auto d = scratch_dir("tables");
        for (const char* f : {"a.dem", "b.dem"}) write_file(d / f, standin_tiff().bytes());  // read as NED files
        EXPECT_EQ(records(run_text(d, rs)), c.ids) << rs;
    }
}

}  // namespace
}  // namespace tervue_test
