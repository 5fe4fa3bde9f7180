// No file that a run writes may be one that it reads: every output tervue
// can name (the report, RECEPTOR, SOURCLOC, each debug file, the map files
// and the domain-detail file, by keyword or by their default names) against
// every input (the runstream, an INCLUDED file, a terrain file of each kind:
// a GeoTIFF and a USGS DEM) in each spelling of a file
// (tests/common/spellings.hpp: the same name, the "./" form, a relative
// path through another folder, an absolute path, a symbolic and a hard
// link): the input keeps its bytes, the run fails, and a line names both
// files. Outputs on a full device or past a file-size limit fail the run
// under no success box; a run stopped by SIGTERM leaves no temporary file
// or scratch folder; two runs of one runstream started together both
// succeed. Whole runs in the folder of the test, in process or in a child
// process.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/files.hpp"
#include "tests/common/child.hpp"
#include "tests/common/spellings.hpp"
#include "tests/tervue/fixture.hpp"
#include "platform/cleanup.hpp"
#include "tervue/program/phases.hpp"

namespace tervue_test {
namespace {

using test_files::Spelling;
using test_files::read_bytes;

// The names a run uses; blank debug names take their defaults. The
// terrain file is a GeoTIFF, or with dem a USGS DEM.
struct Names {
    bool dem = false;
    std::string runstream = "run.inp", report = "tervue.out";
    std::string terrain = "a.tif", include = "rec.inc";
    std::string rec = "run.rec", src = "run.src";
    std::string hil, r[3], s[3];
};

std::string runstream_text(const Names& n)
{
    std::string ou = "OU STARTING\nOU RECEPTOR " + n.rec + "\nOU SOURCLOC " + n.src + "\n";
    if (!n.hil.empty()) ou += "OU DEBUGHIL " + n.hil + "\n";
    const auto three = [](const std::string (&names)[3], std::string_view defaults) {
        std::string out;
        for (int k = 0; k < 3; ++k) out += " " + (names[k].empty() ? std::string(defaults.substr(k * 14, 13)) : names[k]);
        return out;
    };
    if (!(n.r[0] + n.r[1] + n.r[2]).empty()) ou += "OU DEBUGREC" + three(n.r, "RECDETAIL.OUT RECNDEM.OUT   RECELV.OUT   ") + "\n";
    if (!(n.s[0] + n.s[1] + n.s[2]).empty()) ou += "OU DEBUGSRC" + three(n.s, "SRCDETAIL.OUT SRCNDEM.OUT   SRCELV.OUT   ") + "\n";
    // The domain (which makes the domain-detail file) lies on both kinds.
    const std::string terrain = n.dem ? "CO DATATYPE DEM\nCO DATAFILE " + n.terrain + "\n"
                                      : "CO DATATYPE NED\nCO DATAFILE " + n.terrain + " TIFFDEBUG\n";
    return "CO STARTING\nCO TITLEONE File safety\n" + terrain +
           "CO DOMAINXY 500000 4000000 17 500090 4000090 17\n"
           "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\nCO DEBUGOPT ALL\n"
           "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 10.0 10.0\nSO FINISHED\n"
           "RE STARTING\nRE INCLUDED " + n.include + "\nRE FINISHED\n" + ou + "OU FINISHED\n";
}

const std::string INCLUDED_TEXT = "RE DISCCART 0.0 0.0\nRE DISCCART 20.0 20.0\n";

// The outputs a run names by a keyword or on the command line, and where
// the name goes.
struct Output {
    const char* what;
    std::string& (*name)(Names&);
};

const std::vector<Output> NAMED = {
    {"report", [](Names& n) -> std::string& { return n.report; }},
    {"RECEPTOR", [](Names& n) -> std::string& { return n.rec; }},
    {"SOURCLOC", [](Names& n) -> std::string& { return n.src; }},
    {"DEBUGHIL", [](Names& n) -> std::string& { return n.hil; }},
    {"DEBUGREC 1", [](Names& n) -> std::string& { return n.r[0]; }},
    {"DEBUGREC 2", [](Names& n) -> std::string& { return n.r[1]; }},
    {"DEBUGREC 3", [](Names& n) -> std::string& { return n.r[2]; }},
    {"DEBUGSRC 1", [](Names& n) -> std::string& { return n.s[0]; }},
    {"DEBUGSRC 2", [](Names& n) -> std::string& { return n.s[1]; }},
    {"DEBUGSRC 3", [](Names& n) -> std::string& { return n.s[2]; }},
};

// The files made under their default names (the report tervue.out gives
// the map and domain-detail files no prefix); the last is made only from a
// GeoTIFF.
const std::vector<std::string> DEFAULTS = {
    "MAPPARAMS.OUT", "MAPDETAIL.OUT", "DOMDETAIL.OUT", "CALCHCDET.OUT", "RECDETAIL.OUT", "RECNDEM.OUT",
    "RECELV.OUT",    "SRCDETAIL.OUT", "SRCNDEM.OUT",   "SRCELV.OUT",    "TiffDebugFile_00001.dbg",
};
const std::string TIFF_DEBUG = "TiffDebugFile_00001.dbg";

// A file name of a runstream holds up to 200 characters.
constexpr std::size_t NAME_WIDTH = 200;

enum class Input { runstream, included, terrain, dem };
constexpr Input INPUTS[] = {Input::runstream, Input::included, Input::terrain, Input::dem};

// The names of a run that reads input (a DEM run for the DEM).
Names names_for(Input in)
{
    Names n;
    if (in == Input::dem) {
        n.dem = true;
        n.terrain = "b.dem";
    }
    return n;
}

std::string& input_name(Names& n, Input in)
{
    return in == Input::runstream ? n.runstream : in == Input::included ? n.include : n.terrain;
}

class TervueFileSafety : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("tervue"); }
    void TearDown() override { fs::remove_all(dir); }

    // The folder afresh, with the input files under the names in n.
    void lay_out(const Names& n, const std::string& runstream)
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (n.dem) {
            fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / "utm17.dem", dir / n.terrain);
        } else {
            write_file(dir / n.terrain, standin_tiff().bytes());
        }
        write_file(dir / n.include, INCLUDED_TEXT);
        write_file(dir / n.runstream, runstream);
    }

    // The name that reaches the file real in spelling sp (a link made
    // for it).
    std::string alias(const std::string& real, Spelling sp) { return test_files::spell(sp, dir, real, NAME_WIDTH); }

    TervueRun run(const Names& n) { return run_tervue(dir, {n.runstream, n.report}); }

    fs::path dir;
};

// The line that names both files of a clash.
bool names_clash(const TervueRun& r, const std::string& output, const std::string& input)
{
    for (const std::string& l : r.screen) {
        if (l.rfind("+Output File " + output + " (", 0) == 0 &&
            l.find(") Is the Same File as " + input + " (") != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(TervueFileSafety, EveryOutputOfItsOwnIsWritten)
{
    for (const Input kind : {Input::terrain, Input::dem}) {
        const Names n = names_for(kind);
        lay_out(n, runstream_text(n));
        const TervueRun r = run(n);
        EXPECT_EQ(r.status, 0) << n.terrain;
        for (const std::string& f : DEFAULTS) {
            if (n.dem && f == TIFF_DEBUG) {
                EXPECT_FALSE(fs::exists(dir / f));
            } else {
                EXPECT_GT(fs::file_size(dir / f), 0u) << n.terrain << " " << f;
            }
        }
        for (const char* f : {"tervue.out", "run.rec", "run.src"})
            EXPECT_GT(fs::file_size(dir / f), 0u) << n.terrain << " " << f;
    }
}

TEST_F(TervueFileSafety, NoOutputIsAnInputUnderAnyName)
{
    int rows = 0;
    // Named outputs: the input under its own name, the output in each form.
    for (const Output& o : NAMED) {
        for (const Input in : INPUTS) {
            for (const Spelling sp : test_files::SPELLINGS) {
                Names n = names_for(in);
                const std::string what = std::string(o.what) + " as input " + std::to_string(static_cast<int>(in)) +
                                         " by " + test_files::what(sp);
                lay_out(n, "");
                std::string& out = o.name(n);
                out = alias(input_name(n, in), sp);
                const std::string text = runstream_text(n);
                write_file(dir / n.runstream, text);
                const std::string real = input_name(n, in);
                const std::string before = read_bytes(dir / real);
                const TervueRun r = run(n);
                EXPECT_EQ(read_bytes(dir / real), before) << what;
                EXPECT_NE(r.status, 0) << what;
                EXPECT_TRUE(names_clash(r, out, real)) << what;
                ++rows;
            }
        }
    }
    // Outputs under their default names: the input is the file of that
    // name, named in each form.
    for (const std::string& d : DEFAULTS) {
        for (const Input in : INPUTS) {
            if (d == TIFF_DEBUG && in == Input::dem) continue;  // a DEM run makes none
            for (const Spelling sp : test_files::SPELLINGS) {
                const std::string what = d + " as input " + std::to_string(static_cast<int>(in)) + " by " +
                                         test_files::what(sp);
                Names n = names_for(in);
                input_name(n, in) = d;
                lay_out(n, "");
                input_name(n, in) = alias(d, sp);
                write_file(dir / (in == Input::runstream ? d : n.runstream), runstream_text(n));
                const std::string before = read_bytes(dir / d);
                const TervueRun r = run(n);
                EXPECT_EQ(read_bytes(dir / d), before) << what;
                EXPECT_NE(r.status, 0) << what;
                EXPECT_TRUE(names_clash(r, d, input_name(n, in))) << what;
                ++rows;
            }
        }
    }
    const int spellings = std::size(test_files::SPELLINGS);
    EXPECT_EQ(rows, static_cast<int>(NAMED.size() + DEFAULTS.size()) * 4 * spellings - spellings);
}

const std::string SUCCESS_BOX = "    *** TERVUE Finishes Successfully ***";

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The entries of dir whose names hold part.
std::vector<std::string> entries_with(const fs::path& dir, const std::string& part)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(part) != std::string::npos) out.push_back(name);
    }
    return out;
}

// The receptor records of a receptor output file, without its comment
// lines (which carry the time of the run).
std::vector<std::string> records_of(const fs::path& p)
{
    std::vector<std::string> out;
    for (const std::string& l : read_lines(p)) {
        if (l.rfind("**", 0) != 0) out.push_back(l);
    }
    return out;
}

TEST_F(TervueFileSafety, NoOutputIsADatumShiftGridFile)
{
    // The grid files the datum shift may read, in the NADGRIDS folder or
    // the working folder, are inputs as well: an output named like one is
    // refused before it is emptied.
    for (const std::string folder : {"grids/", ""}) {
        Names n;
        lay_out(n, "");
        fs::create_directories(dir / "grids");
        write_file(dir / (folder + "conus.las"), "grid records\n");
        n.rec = folder + "conus.las";
        std::string text = runstream_text(n);
        if (!folder.empty()) text.insert(text.find("CO FINISHED"), "CO NADGRIDS " + folder + "\n");
        write_file(dir / n.runstream, text);
        const TervueRun r = run(n);
        EXPECT_NE(r.status, 0) << folder;
        EXPECT_EQ(read_bytes(dir / (folder + "conus.las")), "grid records\n") << folder;
        EXPECT_TRUE(names_clash(r, n.rec, n.rec)) << folder;
    }
}

TEST_F(TervueFileSafety, EveryOutputThatIsALaterInputIsReported)
{
    // Two outputs, each the same file as an input named after it: every
    // clash has its line, no input loses a byte, and the run fails. The
    // message file (run_ERRMSG.TMP, after the runstream) is an output as
    // well, and its clash, found first, hides none after it.
    struct Case {
        const char* what;
        std::string rec, src, report, second_terrain;  // blank: as in Names
        std::vector<std::pair<std::string, std::string>> clashes;  // output, input
        std::vector<std::string> e500;  // the details of the E500 records of the report
    } cases[] = {
        {"RECEPTOR and SOURCLOC as two grid files", "grids/conus.las", "grids/conus.los", "", "",
         {{"grids/conus.las", "grids/conus.las"}, {"grids/conus.los", "grids/conus.los"}}, {"RECOUT", "SRCOUT"}},
        {"the report as the INCLUDED file, RECEPTOR as a grid file", "grids/conus.las", "", "rec.inc", "",
         {{"rec.inc", "rec.inc"}, {"grids/conus.las", "grids/conus.las"}}, {}},
        {"the message file as a terrain file, the report as the other", "", "", "a.tif", "run_ERRMSG.TMP",
         {{"run_ERRMSG.TMP", "run_ERRMSG.TMP"}, {"a.tif", "a.tif"}}, {}},
    };
    for (const Case& c : cases) {
        Names n;
        if (!c.rec.empty()) n.rec = c.rec;
        if (!c.src.empty()) n.src = c.src;
        if (!c.report.empty()) n.report = c.report;
        std::string text = runstream_text(n);
        text.insert(text.find("CO FINISHED"), "CO NADGRIDS grids/\n");
        if (!c.second_terrain.empty()) {
            const std::string first = "CO DATAFILE " + n.terrain + " TIFFDEBUG\n";
            text.insert(text.find(first) + first.size(), "CO DATAFILE " + c.second_terrain + "\n");
        }
        lay_out(n, text);
        fs::create_directories(dir / "grids");
        write_file(dir / "grids/conus.las", "grid records\n");
        write_file(dir / "grids/conus.los", "grid records\n");
        const std::string inputs[] = {n.terrain, n.include, "grids/conus.las", "grids/conus.los"};
        std::vector<std::string> before;
        for (const std::string& f : inputs) before.push_back(read_bytes(dir / f));
        // The report is read only where it is written.
        const fs::path report = c.e500.empty() ? fs::path() : fs::path(n.report);
        const TervueRun r = run_tervue(dir, {n.runstream, n.report}, report);
        EXPECT_NE(r.status, 0) << c.what;
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_TRUE(read_bytes(dir / inputs[k]) == before[k]) << c.what << ": " << inputs[k] << " changed";
        }
        for (const auto& [output, input] : c.clashes) {
            EXPECT_TRUE(names_clash(r, output, input)) << c.what << ": " << output;
        }
        std::vector<std::string> e500;
        for (const Message& m : r.messages()) {
            if (m.id() == "E500") e500.push_back(std::string(common::triml(common::trimr(m.detail()))));
        }
        EXPECT_EQ(e500, c.e500) << c.what;
    }
}

TEST_F(TervueFileSafety, ARunThatCannotOpenItsFilesLeavesNoMessageFile)
{
    // A runstream that is missing or a folder, a report in a missing folder
    // or named like the runstream: the run stops, and the temporary
    // message file it had made is gone.
    struct Case {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"missing runstream", {"none.inp", "run.out"}},
        {"runstream a folder", {"adir", "run.out"}},
        {"report in a missing folder", {"run.inp", "nodir/run.out"}},
        {"report named like the runstream", {"run.inp", "./run.inp"}},
    };
    for (const Case& c : cases) {
        Names n;
        lay_out(n, runstream_text(n));
        fs::create_directory(dir / "adir");
        const TervueRun r = run_tervue(dir, c.args);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_TRUE(entries_with(dir, "ERRMSG.TMP").empty()) << c.what;
        EXPECT_EQ(read_bytes(dir / "run.inp"), runstream_text(n)) << c.what;
    }
}

TEST_F(TervueFileSafety, NoFileIsMadeBesideAReportThatIsADevice)
{
    // The report on a null device of the test's own: the map files take the
    // runstream's name, and nothing is made beside the device.
    Names n;
    lay_out(n, runstream_text(n));
    if (!test_files::make_device(dir / "null.out", 1, 3)) GTEST_SKIP() << "no device nodes may be made here";
    n.report = "null.out";
    const TervueRun r = run(n);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(entries_with(dir, "null.out_").empty());
    EXPECT_TRUE(entries_with(dir, "null_").empty());
    for (const char* f : {"run_MAPPARAMS.OUT", "run_MAPDETAIL.OUT"}) EXPECT_GT(fs::file_size(dir / f), 0u) << f;
    EXPECT_TRUE(test_files::is_device(dir / "null.out", 1, 3));
}

TEST_F(TervueFileSafety, AnOutputOnAFullDeviceFailsTheRun)
{
    // Each output in turn on a full device of the test's own (by its
    // keyword, or a node at its default name): the run fails, no success
    // box, the node is left a device.
    std::vector<std::string> rows;
    for (const Output& o : NAMED) rows.push_back(o.what);
    for (const std::string& d : DEFAULTS) rows.push_back(d);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Names n;
        lay_out(n, "");
        const bool named = k < NAMED.size();
        const std::string node = named ? "full" : rows[k];
        if (!test_files::make_device(dir / node)) GTEST_SKIP() << "no device nodes may be made here";
        if (named) NAMED[k].name(n) = node;
        write_file(dir / n.runstream, runstream_text(n));
        const TervueRun r = run(n);
        EXPECT_NE(r.status, 0) << rows[k];
        EXPECT_TRUE(test_files::is_device(dir / node)) << rows[k];
        if (node == n.report) {
            EXPECT_TRUE(std::any_of(r.screen.begin(), r.screen.end(), [](const std::string& l) {
                return l.rfind("+Error Writing to File ", 0) == 0;
            })) << rows[k];
            continue;
        }
        const std::vector<std::string> report = read_lines(dir / n.report);
        EXPECT_FALSE(has(report, SUCCESS_BOX)) << rows[k];
        EXPECT_TRUE(has(report, "    *** TERVUE Finishes UN-successfully ***")) << rows[k];
        bool e520 = false;
        std::string listed;
        for (const std::string& l : report) {
            if (l.size() > 8 && l[4] == 'E') listed += l + "\n";
            e520 = e520 || l.find(" E520 ") != std::string::npos;
        }
        EXPECT_TRUE(e520) << rows[k] << "\n" << listed;
    }
}

TEST_F(TervueFileSafety, ASetupErrorLeavesTheOutputsOfAnEarlierRun)
{
    // The receptor and source files of an earlier run stay byte for byte
    // when the setup fails, whether the error comes before or after the
    // keywords that name them; a new name is not left behind as an empty
    // file. A clean setup replaces them.
    std::string points;  // 41: three more than a record takes
    for (int k = 0; k < 41; ++k) points.append(" ").append(std::to_string(k));
    struct Case {
        const char* what;
        std::string from, to;  // the record replaced, and by what
    } cases[] = {
        {"an error before OU", "CO RUNORNOT RUN\n", "CO RUNORNOT RUN\nCO FOO BAR\n"},
        {"an error after the outputs", "OU FINISHED\n", "OU DEBUGHIL a b\nOU FINISHED\n"},
        {"a terrain file that is missing", "CO DATAFILE a.tif", "CO DATAFILE none.tif"},
        {"a network record of 41 points", "RE FINISHED\n",
         "RE GRIDCART G1 STA\nRE GRIDCART G1 XPNTS" + points + "\nRE GRIDCART G1 YPNTS 0\nRE GRIDCART G1 END\n"
         "RE FINISHED\n"},
        {"a source record of 41 parameters", "SO LOCATION S1 POINT 10.0 10.0", "SO LOCATION S2 POINT" + points},
    };
    for (const Case& c : cases) {
        Names n;
        std::string text = runstream_text(n);
        text.replace(text.find(c.from), c.from.size(), c.to);
        lay_out(n, text);
        write_file(dir / n.rec, "receptors of an earlier run\n");
        write_file(dir / n.src, "sources of an earlier run\n");
        fs::remove(dir / "RECELV.OUT");
        const TervueRun r = run(n);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_EQ(read_bytes(dir / n.rec), "receptors of an earlier run\n") << c.what;
        EXPECT_EQ(read_bytes(dir / n.src), "sources of an earlier run\n") << c.what;
        EXPECT_FALSE(fs::exists(dir / "RECELV.OUT")) << c.what;
        EXPECT_TRUE(has(read_lines(dir / n.report), "    *** SETUP Finishes UN-successfully ***")) << c.what;
    }
    Names n;
    lay_out(n, runstream_text(n));
    write_file(dir / n.rec, "receptors of an earlier run\n");
    EXPECT_EQ(run(n).status, 0);
    EXPECT_NE(read_bytes(dir / n.rec), "receptors of an earlier run\n");
    EXPECT_FALSE(records_of(dir / n.rec).empty());
}

// Every file of dir with its bytes, by name.
std::map<std::string, std::string> files_of(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) out[e.path().filename().string()] = read_bytes(e.path());
    }
    return out;
}

TEST_F(TervueFileSafety, ASetupOnlyRunTouchesNoOutput)
{
    // Every output a run makes (the receptor and source files, the map,
    // domain-detail and GeoTIFF debug files, every DEBUGOPT file), from a
    // GeoTIFF and from a USGS DEM: after a real run, the same runstream
    // under RUNORNOT NOT rewrites the report alone and leaves every other
    // file byte for byte; in a folder without them it makes none.
    const std::string box = " *** SETUP Finishes Successfully ***";
    const std::string untouched = " RUNORNOT NOT: a setup-only run; no output file was touched.";
    for (const Input kind : {Input::terrain, Input::dem}) {
        const Names n = names_for(kind);
        std::string check = runstream_text(n);
        check.replace(check.find("CO RUNORNOT RUN"), 15, "CO RUNORNOT NOT");
        lay_out(n, runstream_text(n));
        ASSERT_EQ(run(n).status, 0) << n.terrain;
        // Each output marked, so that a file written again shows even when
        // it has the same bytes.
        for (const auto& [name, bytes] : files_of(dir)) {
            if (name != n.runstream && name != n.include && name != n.terrain)
                write_file(dir / name, bytes + "** of the earlier run\n");
        }
        write_file(dir / n.runstream, check);
        std::map<std::string, std::string> before = files_of(dir);
        ASSERT_GE(before.size(), DEFAULTS.size() + 3 + (n.dem ? 0 : 1)) << n.terrain;

        const TervueRun r = run_tervue(dir, {n.runstream, n.report}, n.report);
        EXPECT_EQ(r.status, 0) << n.terrain;
        const auto at = std::find(r.report.begin(), r.report.end(), box);
        ASSERT_LT(std::distance(at, r.report.end()), static_cast<std::ptrdiff_t>(r.report.size())) << n.terrain;
        ASSERT_GE(std::distance(at, r.report.end()), 4) << n.terrain;
        EXPECT_EQ(at[3], untouched) << n.terrain;
        std::map<std::string, std::string> after = files_of(dir);
        EXPECT_NE(after[n.report], before[n.report]) << n.terrain;
        before.erase(n.report);
        after.erase(n.report);
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after.count(name) && after[name] == bytes) << n.terrain << ": " << name << " changed";
        }
        EXPECT_EQ(after.size(), before.size()) << n.terrain;

        lay_out(n, check);
        EXPECT_EQ(run(n).status, 0) << n.terrain;
        std::vector<std::string> made;
        for (const auto& [name, bytes] : files_of(dir)) made.push_back(name);
        std::vector<std::string> inputs = {n.include, n.report, n.runstream, n.terrain};
        std::sort(inputs.begin(), inputs.end());
        EXPECT_EQ(made, inputs) << n.terrain;
    }
}

TEST_F(TervueFileSafety, ADebugFileNamedAsAnotherFileOfTheRunIsRefusedAtSetup)
{
    // Each debug file of a DEM run named as each other file of the run (an
    // input, an output named on OU or on the command line, a file the
    // program names, another debug file): E500 under its keyword and the
    // line naming both files before the setup box, no terrain check, and
    // the files of an earlier run keep their bytes.
    struct Other {
        const char* what;
        std::string name;
    };
    const std::vector<Other> others = {
        {"runstream", "run.inp"},          {"INCLUDED", "rec.inc"},     {"DATAFILE", "b.dem"},
        {"NADGRIDS", "grids/conus.las"},   {"RECEPTOR", "run.rec"},     {"SOURCLOC", "run.src"},
        {"report", "tervue.out"},          {"MAPPARAMS", "MAPPARAMS.OUT"},
    };
    const std::vector<std::pair<std::size_t, const char*>> debug = {
        {3, "DEBUGHIL"}, {4, "DEBUGREC"}, {5, "DEBUGREC"}, {6, "DEBUGREC"},
        {7, "DEBUGSRC"}, {8, "DEBUGSRC"}, {9, "DEBUGSRC"},
    };
    const auto keyword_of = [&debug](std::size_t slot) {
        return std::find_if(debug.begin(), debug.end(), [slot](const auto& d) { return d.first == slot; })->second;
    };
    for (const auto& [slot, keyword] : debug) {
        // The other debug files of the list as well: the next one's name.
        // Of two debug files of one name, either may be the one refused.
        std::vector<Other> rows = others;
        const std::size_t next = slot == 9 ? 3 : slot + 1;
        rows.push_back({NAMED[next].what, "next.dbg"});
        for (const Other& o : rows) {
            const std::string what = std::string(NAMED[slot].what) + " as " + o.what;
            Names n = names_for(Input::dem);
            NAMED[slot].name(n) = o.name;
            if (o.name == "next.dbg") NAMED[next].name(n) = "next.dbg";
            std::string text = runstream_text(n);
            text.insert(text.find("CO FINISHED"), "CO NADGRIDS grids/\n");
            lay_out(n, text);
            fs::create_directories(dir / "grids");
            write_file(dir / "grids/conus.las", "grid records\n");
            write_file(dir / n.rec, "receptors of an earlier run\n");
            write_file(dir / n.src, "sources of an earlier run\n");
            write_file(dir / "MAPPARAMS.OUT", "map of an earlier run\n");
            write_file(dir / "next.dbg", "debug of an earlier run\n");
            const std::map<std::string, std::string> before = files_of(dir);

            const TervueRun r = run_tervue(dir, {n.runstream, n.report}, n.report);
            EXPECT_NE(r.status, 0) << what;
            EXPECT_TRUE(names_clash(r, o.name, o.name)) << what;
            const auto box = std::find(r.report.begin(), r.report.end(), "    *** SETUP Finishes UN-successfully ***");
            EXPECT_NE(box, r.report.end()) << what;
            const auto e500 = std::find_if(r.report.begin(), box, [&](const std::string& l) {
                const auto is = [&l](std::string_view k) { return l.size() >= 8 && l.compare(l.size() - 8, 8, k) == 0; };
                return l.find(" E500 ") != std::string::npos &&
                       (is(keyword) || (o.name == "next.dbg" && is(keyword_of(next))));
            });
            EXPECT_NE(e500, box) << what;
            EXPECT_FALSE(has(r.report, " Finished Reading Input DEM Data")) << what;
            EXPECT_FALSE(fs::exists(dir / "MAPDETAIL.OUT")) << what;
            std::map<std::string, std::string> after = files_of(dir);
            for (const auto& [name, bytes] : before) {
                if (name == n.report) continue;
                EXPECT_TRUE(after.count(name) && after[name] == bytes) << what << ": " << name << " changed";
            }
            EXPECT_EQ(read_bytes(dir / "grids/conus.las"), "grid records\n") << what;
        }
    }
}

// A whole run in a child process of spec (tests/common/child.hpp).
test_files::ChildRun child_run(const test_files::ChildSpec& spec, const std::vector<std::string>& args,
                               const tervue::Phases& phases = tervue::PHASES)
{
    return test_files::run_child(spec, [&args, &phases] {
        auto state = std::make_unique<tervue::State>();
        return tervue::main_program(*state, platform::CommandLine(args), phases);
    });
}

TEST_F(TervueFileSafety, AnOutputPastTheFileSizeLimitFailsTheRun)
{
    // The sizes of the outputs of a whole run; then, for each, a run under
    // a limit one byte below it (SIGXFSZ ignored, so that each write past
    // it is refused): every such run ends, fails, and shows no success box.
    Names n;
    lay_out(n, runstream_text(n));
    ASSERT_EQ(run(n).status, 0);
    std::vector<std::pair<std::string, std::uintmax_t>> sizes;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == n.terrain || name == n.include || name == n.runstream || !e.is_regular_file()) continue;
        sizes.push_back({name, e.file_size()});
    }
    ASSERT_GE(sizes.size(), DEFAULTS.size() + 3);
    for (const auto& [name, size] : sizes) {
        lay_out(n, runstream_text(n));
        const rlim_t limit = size - 1;
        const auto r = child_run({.folder = dir, .file_size = limit, .ignored = {SIGXFSZ}}, {n.runstream, n.report});
        EXPECT_TRUE(r.exited()) << name << " limit " << limit << ": " << r.status;
        EXPECT_GT(r.status, 0) << name << " limit " << limit;
        EXPECT_FALSE(has(read_lines(dir / n.report), SUCCESS_BOX)) << name;
        EXPECT_TRUE(entries_with(dir, "TERVUE_SCRATCH").empty()) << name;
        EXPECT_TRUE(entries_with(dir, "ERRMSG.TMP").empty()) << name;
    }
}

// A hill-height phase that stops the run from outside, once the terrain
// stores stand in the scratch folder.
int stop_signal = SIGTERM;
void calchc_then_signal(tervue::State& s, int receptor)
{
    if (!s.fil.SCRATCH_MADE || !fs::is_directory(std::string(s.fil.SCRATCH_DIR.trimmed()))) ::_exit(99);
    ::kill(::getpid(), stop_signal);
    tervue::calchc(s, receptor);
}

TEST_F(TervueFileSafety, ASignalMidRunLeavesNoTemporaryFileOrScratchFolder)
{
    tervue::Phases phases = tervue::PHASES;
    phases.calchc = calchc_then_signal;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        Names n;
        lay_out(n, runstream_text(n));
        stop_signal = sig;
        const auto r = child_run({.folder = dir, .prepare = [] { platform::install_cleanup_handlers(); }},
                                 {n.runstream, n.report}, phases);
        EXPECT_EQ(r.status, 128 + sig) << sig;  // an exit of its own, not death by the signal
        EXPECT_TRUE(entries_with(dir, "TERVUE_SCRATCH").empty()) << sig;
        EXPECT_TRUE(entries_with(dir, "ERRMSG.TMP").empty()) << sig;
        EXPECT_EQ(read_bytes(dir / n.terrain), standin_tiff().bytes()) << sig;
    }
}

// The store phase of a run whose scratch folder name another run takes
// between the naming and the making.
void initer_after_another_run(tervue::State& s)
{
    fs::create_directory(std::string(s.fil.SCRATCH_DIR.trimmed()));
    tervue::initer_ned(s);
}

TEST_F(TervueFileSafety, TwoRunsOfOneRunstreamStartedTogetherBothSucceed)
{
    Names n;
    lay_out(n, runstream_text(n));
    ASSERT_EQ(run(n).status, 0);
    const std::vector<std::string> alone = records_of(dir / n.rec);
    ASSERT_FALSE(alone.empty());

    // The name taken in between: the run makes its folder under another
    // name, leaves the other run's folder alone, and writes what it writes
    // alone.
    lay_out(n, runstream_text(n));
    tervue::Phases phases = tervue::PHASES;
    phases.initer_ned = initer_after_another_run;
    const TervueRun r = run_tervue(dir, {n.runstream, n.report}, {}, phases);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(records_of(dir / n.rec), alone);
    const std::vector<std::string> left = entries_with(dir, "TERVUE_SCRATCH");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir / left[0]));

    // Two runs in one folder, started at once, each with its own report.
    lay_out(n, runstream_text(n));
    const auto start = [&](const std::string& report) {
        return std::make_unique<test_files::Child>(test_files::ChildSpec{.folder = dir}, [&n, report] {
            auto state = std::make_unique<tervue::State>();
            return tervue::main_program(*state, platform::CommandLine({n.runstream, report}));
        });
    };
    std::unique_ptr<test_files::Child> runs[] = {start("a.out"), start("b.out")};
    for (const auto& child : runs) {
        const test_files::ChildRun r = child->wait();
        std::string listed;
        for (const char* report : {"a.out", "b.out"}) {
            for (const std::string& l : read_lines(dir / report)) {
                if (l.size() > 8 && l[4] == 'E') listed += std::string(report) + ": " + l + "\n";
            }
        }
        EXPECT_EQ(r.status, 0) << listed;
    }
    EXPECT_EQ(records_of(dir / n.rec), alone);
    EXPECT_TRUE(has(read_lines(dir / "a.out"), SUCCESS_BOX));
    EXPECT_TRUE(has(read_lines(dir / "b.out"), SUCCESS_BOX));
    EXPECT_TRUE(entries_with(dir, "TERVUE_SCRATCH").empty());
    EXPECT_TRUE(entries_with(dir, "ERRMSG.TMP").empty());
}

// A whole run under a file-size limit with SIGXFSZ at its default action
// (a shell's ulimit -f): the write past the limit is refused, not fatal.
// The run fails its own way, names the file it could not write, exits
// non-zero (not 128 + SIGXFSZ) and leaves no message file or scratch
// folder.
TEST_F(TervueFileSafety, AFileSizeLimitFailsTheRunInsteadOfEndingIt)
{
    Names n;
    lay_out(n, runstream_text(n));
    const auto run = [&](rlim_t limit) {
        return test_files::run_program({.folder = dir, .file_size = limit}, TERVUE_EXE, {n.runstream, n.report});
    };
    ASSERT_EQ(run(RLIM_INFINITY).status, 0);
    const auto size = fs::file_size(dir / n.report);
    lay_out(n, runstream_text(n));
    const auto r = run(size / 2);
    EXPECT_TRUE(r.exited()) << r.status;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 128 + SIGXFSZ);
    // The write refused is named: the file it names is the one that
    // reached the limit.
    const auto at = r.screen.find("+Error Writing to File ");
    ASSERT_NE(at, std::string::npos) << r.screen;
    const auto from = at + std::string_view("+Error Writing to File ").size();
    const std::string named = r.screen.substr(from, r.screen.find(" (Unit ", from) - from);
    ASSERT_TRUE(fs::exists(dir / named)) << named;
    EXPECT_EQ(fs::file_size(dir / named), size / 2) << named;
    EXPECT_TRUE(entries_with(dir, "TERVUE_SCRATCH").empty());
    EXPECT_TRUE(entries_with(dir, "ERRMSG.TMP").empty());
}

}  // namespace
}  // namespace tervue_test
