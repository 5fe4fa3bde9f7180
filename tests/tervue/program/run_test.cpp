// The run's phases in sequence, with fakes in place of the terrain readers,
// the geodesy and the writers: which phase runs under which condition, the
// file loop on the receptors and sources, the removal of the stores, and a
// failed allocation.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "common/errhdl.hpp"
#include "tervue/framework/slots.hpp"
#include "tervue/input/handlers.hpp"
#include "tests/tervue/fixture.hpp"

namespace tervue_test {
namespace {

using tervue::State;

// What the fakes do, and the calls they saw.
struct Script {
    // Copied to TYPDAT by co. With DEM the run goes through demchk; with XYZ the expected calls
    // hold neither demchk nor nedchk.
    std::string typdat = "DEM";
    bool run = true, extract = true, domain = false;
    // Decides with need_shift whether ngrids runs: need_shift with nada 1 reaches it, need_shift
    // with nada 0 does not.
    int nada = 0;
    bool need_shift = false, nodata = false, demerr = false, runerr = false, stores = false;
    bool runerr_at_source = false;  // the source elevation fails
    // These counts serve twice: fake_preset sizes the tables from them, and co's sister handlers
    // and demchk report them as the numbers read, whatever the runstream holds.
    int ndem = 1, nrec = 2, nsrc = 1;
    // Empty stands for code 1 throughout; otherwise it needs a row for each of the nrec receptors
    // and a column for each of the ndem files.
    std::vector<std::vector<int>> irin;         // code of receptor r in file k: irin[r-1][k-1]
    std::vector<std::vector<double>> relev;     // elevation recelv leaves for (r, k)
    bool ou_warning = false;                    // an OU warning in setup
    std::vector<std::string> calls;
    // Stays -1 unless ngrids is called, so a recorded 0 also proves the call.
    int ngrids_length = -1;
};
// The fakes get only the arguments of the phase table, so they find their script here. It must
// point at a live Script from before the run starts until it returns.
Script* script = nullptr;  // the script of the run at work

void call(const std::string& name) { script->calls.push_back(name); }
// Indices are joined to the name by blanks, so the expected lists read "recelv 2 1" for receptor 2
// in file 1.
void call(const std::string& name, int i) { call(name + " " + std::to_string(i)); }
void call(const std::string& name, int i, int k) { call(name + " " + std::to_string(i) + " " + std::to_string(k)); }

// Sizes stay at least 1 even for a script with no sources; the zero reaches the program through
// NUMSRC instead, set in so.
void fake_preset(State& s)
{
    tervue::Sizes& z = s.sz;
    z.NDEM = std::max(script->ndem, 1);
    z.NREC = z.NARC = std::max(script->nrec, 1);
    z.NSRC = std::max(script->nsrc, 1);
    z.NNET = z.IXM = z.IYM = 1;
}

// The real handler sees each record first. The script's settings go in only after FINISHED, so
// they replace whatever the CO records before it have set.
void co(State& s)
{
    tervue::cocard(s);
    if (!(s.rs.KEYWRD == "FINISHED")) return;
    s.opt.TYPDAT = script->typdat;
    s.opt.RUN = script->run;
    s.opt.EXTRACT = script->extract;
    s.anc.NADA = script->nada;
    s.dom.GOTDOMFLG = script->domain;
}
void so(State& s)
{
    tervue::socard(s);
    if (!(s.rs.KEYWRD == "FINISHED")) return;
    s.src.NUMSRC = script->nsrc;
    // Names run S1, S2 and so on, so that each source counted in NUMSRC has an identifier, also
    // when the runstream locates fewer.
    for (int i = 1; i <= script->nsrc; ++i) s.src.SRCID(i) = std::string(1, 'S').append(std::to_string(i));
}
void re(State& s)
{
    tervue::recard(s);
    if (s.rs.KEYWRD == "FINISHED") s.rec.NUMREC = script->nrec;
}
// The warning is raised after oucard has handled FINISHED, which makes it the last message of the
// OU records.
void ou(State& s)
{
    tervue::oucard(s);
    if (s.rs.KEYWRD == "FINISHED" && script->ou_warning) common::errhdl(s, "OU", "OUCARD", "W", "191", "       1");
}

// NUMDEM and the need for a datum shift become known only here, so a run that skips demchk gets
// neither from the script. A failure sets DEMERR as well as filing the message.
void demchk(State& s)
{
    call("demchk");
    s.dem.NUMDEM = script->ndem;
    s.ctl.L_NEEDNADCON = script->need_shift;
    if (script->demerr) {
        s.ctl.DEMERR = true;
        common::errhdl(s, "CO", "DEMCHK", "E", "362", "DEM#   1");
    }
}
void nedchk(State&) { call("nedchk"); }
// Reports missing grids through nodata alone and files no message, so an E365 in the run's
// messages comes from the program itself.
void ngrids(State&, bool& nodata, int, int length, std::string_view)
{
    call("ngrids");
    script->ngrids_length = length;
    nodata = script->nodata;
}
void cnrcnv(State&) { call("cnrcnv"); }
void chkadj(State&) { call("chkadj"); }
void domcnv(State&) { call("domcnv"); }
void reccnv(State&) { call("reccnv"); }
void srccnv(State&) { call("srccnv"); }
void chkext(State&) { call("chkext"); }
void demrec(State& s)
{
    call("demrec");
    for (int r = 1; r <= script->nrec; ++r) {
        for (int k = 1; k <= script->ndem; ++k) {
            const auto& codes = script->irin;
            // The program counts receptors and files from 1 and the script's vectors from 0:
            // receptor 1 in file 2 takes codes[0][1].
            s.rec.IRIN(r, k) = codes.empty() ? 1 : codes[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k - 1)];
        }
    }
}
// Each source is placed in file 1 only, so the one elevation call expected for source 1 is "srcelv
// 1 1" even with two files.
void demsrc(State& s)
{
    call("demsrc");
    for (int i = 1; i <= script->nsrc; ++i) s.src.ISIN(i, 1) = 1;
}
// Can fail, or lay down real files for the removal of the stores to work on. The failure needs
// both the message and RUNERR.
void initer(State& s)
{
    call("initer_dem");
    if (script->runerr) {
        common::errhdl(s, "CO", "INITER", "E", "510", "IDR00102");
        s.msg.RUNERR = true;
    }
    if (!script->stores) return;
    // A relative path, resolved against the current directory; the stores test looks for this
    // folder inside the run's own folder.
    const fs::path dir = "run_TERVUE_SCRATCH";
    fs::create_directory(dir);
    s.fil.SCRATCH_DIR = dir.string();
    s.fil.SCRATCH_MADE = true;
    s.dem.DIRFIL(1) = (dir / "1.dir").string();
    s.dem.IDXFIL(1) = (dir / "1.idx").string();
    write_file(dir / "1.dir", "store\n");
    write_file(dir / "1.idx", "index\n");
    s.dem.DIRFIL(2) = "tile.dir";  // a user's file of that name: not the run's
}
// Like nedchk, it is in none of the expected call lists; it still records its name so that a wrong
// branch shows up as a mismatch.
void initer_ned(State&) { call("initer_ned"); }
// The scripted failure sets RUNERR without a message, after the elevation has been stored.
void srcelv(State& s, int i, int k)
{
    call("srcelv", i, k);
    s.src.AZS(i) = 100.0;
    if (script->runerr_at_source) s.msg.RUNERR = true;
}
// Leaves a value for each receptor and file, so a second file overwrites the first: with relev
// {10, 20} receptor 1 ends at 20 once both files are taken.
void recelv(State& s, int r, int k)
{
    call("recelv", r, k);
    const auto& v = script->relev;
    s.rec.AZELEV(r) = v.empty() ? 50.0 : v[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k - 1)];
}
void calchc(State&, int r) { call("calchc", r); }
void srcout(State&) { call("srcout"); }
void writer(State&) { call("writer"); }
void inpsum(State&) { call("inpsum"); }

// Filled by position, so the order must follow the members of tervue::Phases. Many of the fakes
// share one signature, and two of them swapped would still compile.
const tervue::Phases FAKES = {
    fake_preset, {co, so, re, ou, nullptr},
    demchk, nedchk, ngrids, cnrcnv, chkadj, domcnv, reccnv, srccnv, chkext, demrec, demsrc,
    initer, initer_ned, srcelv, recelv, calchc, srcout, writer, inpsum,
};

// One source and one receptor are enough to satisfy the real handlers; the counts that drive the
// phases come from the script, two receptors by default.
const std::string RUNSTREAM = "CO STARTING\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0\nSO FINISHED\n"
                              "RE STARTING\nRE DISCCART 0 0\nRE FINISHED\n"
                              "OU STARTING\nOU RECEPTOR r.out\nOU SOURCLOC s.out\nOU FINISHED\n";

// Takes the script by reference, so that the caller can read the recorded calls afterwards.
TervueRun run_script(Script& sc, const fs::path& dir, const std::string& runstream = RUNSTREAM)
{
    script = &sc;
    std::string rs = with_co(runstream);
    // No source output file without sources.
    const std::size_t at = rs.find("OU SOURCLOC s.out\n");
    // 18 is the length of the searched record with its newline; a change to that text must change
    // this number too.
    if (sc.nsrc == 0 && at != std::string::npos) rs.erase(at, 18);
    TervueRun run = run_text(dir, rs, FAKES);
    script = nullptr;
    return run;
}

bool has_line(const std::vector<std::string>& lines, const std::string& l)
{
    // Compares whole lines, so leading blanks and column widths in the expected text count.
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

using Calls = std::vector<std::string>;

// Each case changes a few fields of the default script and lists the exact calls in order, so an
// extra, missing or misplaced phase fails it.
TEST(TervueRun, PhasesRunInOrderUnderTheirConditions)
{
    const Calls geodesy = {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc"};
    struct Case {
        std::string name;
        Script sc;
        Calls calls;
    };
    Script run;
    Script with_domain;
    with_domain.domain = true;
    with_domain.run = false;
    Script not_run;
    not_run.run = false;
    Script no_sources;
    no_sources.nsrc = 0;
    no_sources.run = false;
    Script provided;
    // Without extraction the elevation calls and srcout drop out, while calchc still runs for each
    // receptor.
    provided.extract = false;
    Script dem_error;
    dem_error.demerr = true;
    Script run_error;
    run_error.runerr = true;
    Script source_error;
    source_error.runerr_at_source = true;
    Script no_grids;
    // All three are needed: nada and need_shift lead to ngrids, and nodata then ends the run
    // before cnrcnv.
    no_grids.nada = 1;
    no_grids.need_shift = true;
    no_grids.nodata = true;
    Script anchor_datum_0;
    anchor_datum_0.need_shift = true;
    anchor_datum_0.run = false;
    Script other_type;
    other_type.typdat = "XYZ";
    other_type.run = false;
    const std::vector<Case> cases = {
        {"run", run,
         {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "initer_dem", "srcelv 1 1",
          "srcout", "recelv 1 1", "calchc 1", "recelv 2 1", "calchc 2", "writer", "inpsum"}},
        {"domain", with_domain,
         {"demchk", "cnrcnv", "chkadj", "domcnv", "reccnv", "srccnv", "chkext", "demrec", "demsrc", "inpsum"}},
        {"not run", not_run, {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "inpsum"}},
        {"no sources", no_sources, {"demchk", "cnrcnv", "chkadj", "reccnv", "demrec", "inpsum"}},
        {"provided", provided,
         {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "initer_dem", "calchc 1",
          "calchc 2", "writer", "inpsum"}},
        {"terrain file error", dem_error, {"demchk", "inpsum"}},
        {"store error", run_error,
         {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "initer_dem", "inpsum"}},
        // The output files are still written, no later elevation taken.
        {"source elevation error", source_error,
         {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "initer_dem", "srcelv 1 1",
          "srcout", "writer", "inpsum"}},
        {"no datum-shift grids", no_grids, {"demchk", "ngrids", "inpsum"}},
        {"anchor datum 0", anchor_datum_0, {"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "inpsum"}},
        {"no data type", other_type, {"cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "inpsum"}},
    };
    // Taken by value, since the run appends to the script's calls and the table is const.
    for (Case c : cases) {
        const auto d = scratch_dir("phases");
        const TervueRun r = run_script(c.sc, d);
        EXPECT_EQ(c.sc.calls, c.calls) << c.name;
        // A setup-only run writes its map file nowhere.
        const bool map = std::find(c.calls.begin(), c.calls.end(), "cnrcnv") != c.calls.end();
        // Both conditions matter: the terrain file error case has RUN set but stops before cnrcnv,
        // so it leaves no map file either.
        EXPECT_EQ(fs::exists(d / "run_MAPPARAMS.OUT"), map && c.sc.run) << c.name;
    }
}

TEST(TervueRun, ReportAndScreenOfThePhases)
{
    {
        Script sc;
        const auto d = scratch_dir("report");
        const TervueRun r = run_script(sc, d);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(has_line(r.report, " Finished Reading Input DEM Data"));
        EXPECT_TRUE(has_line(r.screen, "+Now Processing Source         1 of       1"));
        EXPECT_TRUE(has_line(r.screen, "+Now Processing Receptor       2 of       2"));
        EXPECT_TRUE(has_line(r.screen, "+Initializing Terrain Data..."));
        // RUN without warnings: no setup summary.
        EXPECT_FALSE(has_line(r.report, "  *** Message Summary For TERVUE Setup ***"));
        const std::vector<std::string> map = read_lines(d / "run_MAPPARAMS.OUT");
        ASSERT_EQ(map.size(), 3u);
        // Only the first 25 characters are compared; the rest of the heading is held to its width
        // alone.
        EXPECT_EQ(map[0].substr(0, 25), "** TERVUE - VERSION 18081");
        EXPECT_EQ(map[0].size(), 79u);
        EXPECT_EQ(map[1].size(), 79u);
    }
    {
        Script sc;
        sc.demerr = true;
        const auto d = scratch_dir("demerr");
        const TervueRun r = run_script(sc, d);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(has_line(r.report, " Error Occurred in DEMCHK"));
        EXPECT_TRUE(has_line(r.screen, " Error Occurred in DEMCHK"));
        EXPECT_TRUE(has_line(r.report, "    *** SETUP Finishes UN-successfully ***"));
    }
    {
        Script sc;
        sc.nada = 1;
        sc.need_shift = true;
        sc.nodata = true;
        const auto d = scratch_dir("nogrids");
        const TervueRun r = run_script(sc, d);
        EXPECT_EQ(sc.ngrids_length, 0);
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].id(), "E365");
        EXPECT_EQ(r.messages()[0].detail(), "    NADGRIDS");
        EXPECT_NE(r.status, 0);
    }
    {
        // A map-parameters file that may not be made (the runstream has its
        // name), found at the end of setup: E500, no terrain checks and no
        // geodesy, the runstream kept.
        Script sc;
        sc.run = false;
        const auto d = scratch_dir("nomap");
        write_file(d / "MAPPARAMS.OUT", with_co(RUNSTREAM));
        // Set by hand because run_script does not let the caller choose the runstream's file name,
        // which here has to clash with the map file.
        script = &sc;
        const TervueRun r = run_tervue(d, {"MAPPARAMS.OUT", "tervue.out"}, "tervue.out", FAKES);
        script = nullptr;
        EXPECT_EQ(sc.calls, (Calls{"inpsum"}));
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].id(), "E500");
        EXPECT_EQ(r.messages()[0].detail(), "   MAPPARAMS");
        EXPECT_NE(r.status, 0);
        const std::string kept = with_co(RUNSTREAM);
        // Compares the number of lines only: a file overwritten by the three-line map would
        // differ.
        EXPECT_EQ(read_lines(d / "MAPPARAMS.OUT").size(),
                  static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n')));
    }
}

TEST(TervueRun, FileLoopOverTheReceptorsAndSources)
{
    Script sc;
    sc.ndem = 2;
    sc.nrec = 2;
    // Receptor 1 has code 3 in file 1, so the loop goes on to file 2 and W405 is drawn; receptor 2
    // has code 1 in file 1 and its second file is not tried.
    sc.irin = {{3, 1}, {1, 1}};
    sc.relev = {{10.0, 20.0}, {30.0, 40.0}};
    sc.ou_warning = true;  // the last setup message comes from the OU pathway
    const auto d = scratch_dir("loop");
    const TervueRun r = run_script(sc, d);
    EXPECT_EQ(sc.calls, (Calls{"demchk", "cnrcnv", "chkadj", "reccnv", "srccnv", "demrec", "demsrc", "initer_dem",
                               "srcelv 1 1", "srcout", "recelv 1 1", "recelv 1 2", "calchc 1", "recelv 2 1",
                               "calchc 2", "writer", "inpsum"}));
    std::vector<std::string> w;
    for (const Message& m : r.messages()) w.push_back(m.path() + " " + m.id() + " " + m.routine() + m.detail());
    // W405 is raised by the main program, yet is expected under OU, the pathway of the last setup
    // message.
    EXPECT_EQ(w, (std::vector<std::string>{"OU W191 OUCARD           1", "OU W405   MAIN           1"}));
    // The setup summary is written for the warning.
    EXPECT_TRUE(has_line(r.report, "  *** Message Summary For TERVUE Setup ***"));
}

TEST(TervueRun, StoresOfTheRunAreRemovedAndNothingElse)
{
    Script sc;
    sc.ndem = 2;
    sc.stores = true;
    const auto d = scratch_dir("stores");
    // Made before the run, and named by DIRFIL(2) in the fake initer: a removal that went by the
    // DIRFIL entries alone would delete it.
    write_file(d / "tile.dir", "mine\n");
    run_script(sc, d);
    EXPECT_FALSE(fs::exists(d / "run_TERVUE_SCRATCH"));
    EXPECT_EQ(read_lines(d / "tile.dir"), std::vector<std::string>{"mine"});
}

void huge(State& s)
{
    fake_preset(s);
    // A table of receptors by files, such as IRIN, would then need about 4.6e18 entries.
    s.sz.NREC = s.sz.NDEM = INT_MAX;
}
void limited(State& s)
{
    fake_preset(s);
    // NDEM is 1 here, so MAPNAME asks for 2 entries against a limit of 1.
    s.sz.ALLOC_LIMIT = 1;  // MAPNAME takes NDEM + 1 entries
}

TEST(TervueRun, FailedAllocationStopsAtOnce)
{
    struct Case {
        void (*preset)(State&);
        std::string text;
    };
    for (const Case& c : {Case{huge, "Integer overflow when calculating the amount of memory to allocate"},
                          Case{limited, "Allocation would exceed memory limit"}}) {
        Script sc;
        // A copy with only the preset replaced, so the other fakes still record any phase reached
        // by mistake.
        tervue::Phases ph = FAKES;
        ph.preset = c.preset;
        script = &sc;
        const auto d = scratch_dir("alloc");
        write_file(d / "run.inp", with_co(RUNSTREAM));
        ::testing::internal::CaptureStderr();
        const TervueRun r = run_tervue(d, {"run.inp", "run.out"}, "run.out", ph);
        // The capture ends before the first assertion, so failure output is not mixed into the
        // text compared.
        const std::string err = ::testing::internal::GetCapturedStderr();
        script = nullptr;
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(err, c.text + "\n");
        EXPECT_TRUE(r.report.empty());
        // Not even inpsum is reached, the call that closes every case of the phase table above.
        EXPECT_TRUE(sc.calls.empty());
    }
}

}  // namespace
}  // namespace tervue_test
