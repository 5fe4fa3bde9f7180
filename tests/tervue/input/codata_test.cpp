// The CO terrain-data keywords: the data type, the catalog of terrain
// files (options, slots, units, the same file twice, a missing file), the
// stores' names in the run's own scratch folder, the grid folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tervue/framework/state.hpp"
#include "tervue/input/codata.hpp"
#include "tests/tervue/fixture.hpp"

namespace {

using namespace tervue_test;

TEST(TervueCodata, DataTypeAndFileOptions)
{
    struct Case {
        std::vector<std::string> records;
        std::string typdat;  // what DATATYPE left
        int idem;            // slots used
        int numdem;          // files counted
        std::vector<std::string> messages;
    };
    // x.tif and y.dem exist in the test's folder, nothing else.
    const std::vector<Case> cases = {
        {{"CO DATATYPE DEMX"}, "DEM", 0, 0, {}},
        {{"CO DATATYPE NEDX"}, "", 0, 0, {"E203 [      TYPDAT]"}},
        {{"CO DATATYPE NED FILLGAPS X"}, "", 0, 0, {"E202 [    DATATYPE]"}},
        {{"CO DATATYPE NED FILLGAP"}, "NED", 0, 0, {"E203 [    FILLGAPS]"}},
        {{"CO DATATYPE"}, "", 0, 0, {"E200 [    DATATYPE]"}},
        // Before DATATYPE a bare name is taken; an option is not.
        {{"CO DATAFILE x.tif"}, "", 1, 1, {}},
        {{"CO DATAFILE x.tif CHECK"}, "", 1, 0, {"E203 [     TIFFDBG]"}},
        {{"CO DATATYPE DEM", "CO DATAFILE y.dem CHECK", "CO DATAFILE x.tif TIFFDEBUG"}, "DEM", 2, 1,
         {"E203 [       CHECK]"}},
        {{"CO DATATYPE DEM", "CO DATAFILE y.dem CHECK X"}, "DEM", 0, 0, {"E202 [    DATAFILE]"}},
        {{"CO DATATYPE NED", "CO DATAFILE x.tif METERS"}, "NED", 1, 0, {"E203 [     TIFFDBG]"}},
        {{"CO DATATYPE NED", "CO DATAFILE x.tif TIFFDEBUG FEET X"}, "NED", 0, 0, {"E202 [    DATAFILE]"}},
        // A bad unit word: the file is still registered.
        {{"CO DATATYPE NED", "CO DATAFILE x.tif TIFFDEBUG FATHOMS"}, "NED", 1, 1, {"E203 [    ElevUnit]"}},
        {{"CO DATATYPE NED", "CO DATAFILE"}, "NED", 0, 0, {"E200 [    DATAFILE]"}},
        // The same file twice, a missing file, a name too long.
        {{"CO DATATYPE NED", "CO DATAFILE x.tif", "CO DATAFILE x.tif"}, "NED", 2, 1,
         {"E550 [    DEM#   2]"}},
        {{"CO DATATYPE NED", "CO DATAFILE X.tif"}, "NED", 1, 0, {"E500 [    DEM#   1]"}},
        // The grid folder.
        {{"CO NADGRIDS"}, "", 0, 0, {"E200 [    NADGRIDS]"}},
        {{"CO NADGRIDS a b c"}, "", 0, 0, {"E202 [    NADGRIDS]"}},
        {{"CO NADGRIDS " + std::string(201, 'g')}, "", 0, 0, {"E210 [         200]"}},
        {{"CO DATATYPE NED", "CO DATAFILE " + std::string(201, 'n'), "CO DATAFILE x.tif"}, "NED", 1, 1,
         {"E210 [         200]"}},
    };
    for (const Case& c : cases) {
        Handlers h("codata");
        write_file(h.dir / "x.tif", "");
        write_file(h.dir / "y.dem", "");
        const fs::path here = fs::current_path();
        fs::current_path(h.dir);
        for (const std::string& r : c.records) h << r;
        fs::current_path(here);
        const tervue::State& s = *h.s;
        EXPECT_EQ(s.opt.TYPDAT.trimmed(), c.typdat) << c.records.back();
        EXPECT_EQ(s.dem.IDEM, c.idem) << c.records.back();
        EXPECT_EQ(s.dem.NUMDEM, c.numdem) << c.records.back();
        EXPECT_EQ(h.messages(), c.messages) << c.records.back();
    }
}

TEST(TervueCodata, WhatTheCatalogHolds)
{
    Handlers h("catalog");
    for (const char* f : {"a.tif", "b.tif", "C.tif"}) write_file(h.dir / f, "");
    const fs::path here = fs::current_path();
    fs::current_path(h.dir);
    h << "CO DATATYPE NED FILLGAPS" << "CO DATAFILE a.tif TIFFDEBUG Deci-Feet"
      << "CO DATAFILE b.tif" << "CO DATAFILE C.tif TIFFDEBUG"
      << "CO NADGRIDS Grids/NadCon/  unused";
    fs::current_path(here);
    const tervue::Terrain& t = h.s->dem;
    EXPECT_TRUE(h.s->opt.FILLGAPS);
    EXPECT_EQ(t.NUMDEM, 3);
    EXPECT_EQ(t.DEMFIL(3).trimmed(), "C.tif");  // case kept
    EXPECT_TRUE(t.L_TIFFDEBUG(1));
    EXPECT_TRUE(t.L_USERELEVUNITS(1));
    EXPECT_EQ(t.USERELEVUNITS(1), 1);
    EXPECT_EQ(t.USERDCI(1), 0.1);
    EXPECT_EQ(t.CHR_USERELEVUNITS(1).trimmed(), "DECI-FEET");
    EXPECT_FALSE(t.L_TIFFDEBUG(2) || t.L_USERELEVUNITS(2));
    EXPECT_EQ(t.TIFFDBGFIL(3).trimmed(), "TiffDebugFile_00003.dbg");
    EXPECT_EQ(t.ITIFFDBG_UNT(3), 5003);
    EXPECT_FALSE(t.L_USERELEVUNITS(3));
    EXPECT_EQ(t.IDMUNT(1), 101);
    EXPECT_EQ(t.IDRUNT(1), 102);
    EXPECT_EQ(t.IDXUNT(3), 109);
    EXPECT_TRUE(h.s->opt.NADPATH);
    EXPECT_EQ(h.s->opt.NADGRID_PATH.trimmed(), "Grids/NadCon/");
    EXPECT_TRUE(h.messages().empty());
}

// Each file has its own two stores in the run's folder, whatever its name
// ends with, and the folder names no existing file.
TEST(TervueCodata, StoreNames)
{
    Handlers h("stores");
    for (const char* f : {"tile1.dem", "tile1.dat", "ab"}) write_file(h.dir / f, "");
    fs::create_directory(h.dir / "run.inp_TERVUE_SCRATCH");  // in the way
    const fs::path here = fs::current_path();
    fs::current_path(h.dir);
    h.s->fil.INPFIL = "proj/run.inp";
    h << "CO DATAFILE tile1.dem" << "CO DATAFILE tile1.dat" << "CO DATAFILE ab";
    fs::current_path(here);
    const tervue::State& s = *h.s;
    const std::string dir(s.fil.SCRATCH_DIR.trimmed());
    EXPECT_NE(dir, "run.inp_TERVUE_SCRATCH");
    EXPECT_EQ(dir.rfind("run.inp_", 0), 0u) << dir;
    EXPECT_NE(dir.find("_TERVUE_SCRATCH"), std::string::npos) << dir;
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) {
        for (const auto* n : {&s.dem.DIRFIL(i), &s.dem.IDXFIL(i)}) {
            const fs::path p(std::string(n->trimmed()));
            EXPECT_EQ(p.parent_path().string(), dir);
            for (const std::string& other : names) EXPECT_NE(other, p.string());
            names.push_back(p.string());
        }
    }
    EXPECT_FALSE(s.fil.SCRATCH_MADE);
    EXPECT_FALSE(fs::exists(h.dir / dir));  // named, not made
}

// A run whose stores were made: the folder and its stores go at the end of
// the run, a file beside the terrain file named like an old store keeps its
// bytes; a run that stops in its setup makes no folder.
void make_stores(tervue::State& s)
{
    ASSERT_TRUE(tervue::make_scratch(s));
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        write_file(std::string(s.dem.DIRFIL(i).trimmed()), "elevations");
        write_file(std::string(s.dem.IDXFIL(i).trimmed()), "index");
    }
}

TEST(TervueCodata, StoresGoAtTheEndOfTheRun)
{
    const auto dir = scratch_dir("store_run");
    write_file(dir / "n36w081.dem", "");
    write_file(dir / "n36w081.dir", "kept");
    const std::string co = "CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE n36w081.dem\n"
                           "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\n";
    const std::string rest = "CO FINISHED\nRE STARTING\nRE DISCCART 500000 4000000\nRE FINISHED\n"
                             "OU STARTING\nOU RECEPTOR rec.out\nOU FINISHED\n";
    tervue::Phases ph = tervue::PHASES;
    ph.initer_dem = make_stores;
    auto folders = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.is_directory();
        return n;
    };
    run_text(dir, co + "CO RUNORNOT RUN\n" + rest, ph);
    EXPECT_EQ(folders(), 0);
    EXPECT_EQ(read_lines(dir / "n36w081.dir"), std::vector<std::string>{"kept"});
    // A failed setup.
    run_text(dir, co + "CO RUNORNOT RUN\nCO DATAFILE missing.dem\n" + rest, ph);
    EXPECT_EQ(folders(), 0);
}

}  // namespace
