// The RE pathway: the discrete receptors under each TERRHGTS and FLAGPOLE
// mode, the elevation unit, the checks of RE FINISHED, and INCLUDED files
// of receptors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/state.hpp"

namespace {

using namespace tervue_test;

const std::string PROVIDED = "CO TERRHGTS PROVIDED";
const std::string FLAGPOLE = "CO FLAGPOLE 2.0";

TEST(TervueRecard, RecordsAndTheirMessages)
{
    struct Case {
        std::vector<std::string> records;  // after RE STARTING; CO and SO records first
        int receptors;                     // stored
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        // The optional values of each mode.
        {{"RE DISCCART 1 2"}, 1, {}},
        {{"RE DISCCART 1 2 3"}, 1, {"W229 [    DISCCART]"}},
        {{FLAGPOLE, "RE DISCCART 1 2"}, 1, {"W228 [    DISCCART]"}},
        {{FLAGPOLE, "RE DISCCART 1 2 3"}, 1, {}},
        {{FLAGPOLE, "RE DISCCART 1 2 3 4"}, 1, {"W229 [    DISCCART]"}},
        {{PROVIDED, "RE DISCCART 1 2"}, 1, {"W228 [    DISCCART]"}},
        {{PROVIDED, "RE DISCCART 1 2 3"}, 1, {}},
        {{PROVIDED, "RE DISCCART 1 2 3 4"}, 1, {"W229 [    DISCCART]"}},
        {{PROVIDED, FLAGPOLE, "RE DISCCART 1 2"}, 1, {"W228 [    DISCCART]"}},
        {{PROVIDED, FLAGPOLE, "RE DISCCART 1 2 3"}, 1, {"W228 [    DISCCART]"}},
        {{PROVIDED, FLAGPOLE, "RE DISCCART 1 2 3 4"}, 1, {}},
        // Counts, numbers, room.
        {{"RE DISCCART 1"}, 0, {"E200 [    DISCCART]", "E227 [    NUMREC=0]"}},
        {{"RE DISCCART 1 2 3 4 5"}, 0, {"E202 [    DISCCART]", "E227 [    NUMREC=0]"}},
        {{"RE DISCCART 1x 2"}, 1, {"E208 [    DISCCART]"}},
        {{"RE DISCCART 2*1 2"}, 1, {}},
        {{"RE DISCCART 1 2", "RE DISCCART 1 2", "RE DISCCART 1 2", "RE DISCCART 1 2", "RE DISCCART 1 2",
          "RE EVALCART 1 2 3 4 A"},
         5, {"E219 [           5]"}},
        // DISCPOLR.
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR S1 100 90"}, 1, {}},
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR S2 100 90"}, 0, {"E375 [    DISCPOLR]", "E227 [    NUMREC=0]"}},
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR ABCDEFGHIJKLM 100 90"}, 0, {"E206 [ABCDEFGHIJKL]", "E227 [    NUMREC=0]"}},
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR S1 100"}, 0, {"E200 [    DISCPOLR]", "E227 [    NUMREC=0]"}},
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR S1 100 90 1"}, 1, {"W229 [    DISCPOLR]"}},
        {{"SO LOCATION S1 POINT 0 0", "RE DISCPOLR S1 100 east"}, 1, {"E208 [    DISCPOLR]"}},
        // EVALCART.
        {{"RE EVALCART 1 2 3 4"}, 0, {"E201 [    EVALCART]", "E227 [    NUMREC=0]"}},
        {{"RE EVALCART"}, 0, {"E201 [    EVALCART]", "E227 [    NUMREC=0]"}},
        {{"RE EVALCART 1 2 3 4 A B C"}, 0, {"E202 [    EVALCART]", "E227 [    NUMREC=0]"}},
        // ELEVUNIT.
        {{"RE ELEVUNIT FEET", "RE DISCCART 1 2"}, 1, {}},
        {{"RE DISCCART 1 2", "RE ELEVUNIT FEET"}, 1, {"E152 [          RE]"}},
        {{"RE ELEVUNIT"}, 0, {"E200 [    ElevUnit]", "E185 [    NUMREC=0]", "E227 [    NUMREC=0]"}},
        {{"RE ELEVUNIT FEET FEET", "RE DISCCART 1 2"}, 1, {"E202 [    ELEVUNIT]"}},
        {{"RE ELEVUNIT FOOT", "RE DISCCART 1 2"}, 1, {"E203 [     RE_ELEV]"}},
        {{"RE ELEVUNIT FEET", "RE ELEVUNIT METERS", "RE DISCCART 1 2"}, 1, {"E135 [    ELEVUNIT]"}},
        // FINISHED (added to every case).
        {{"RE GRIDCART G1 STA"}, 0, {"E175 [          G1]", "E227 [    NUMREC=0]"}},
        {{"RE DISCCART 1 2", "RE FINISHED"}, 1, {"E135 [    FINISHED]"}},
        {{"RE STARTING", "RE DISCCART 1 2"}, 1, {"E135 [    STARTING]"}},
    };
    for (const Case& c : cases) {
        Handlers h("recard");
        for (const std::string& r : c.records) {
            if (r.starts_with("RE")) break;
            h << r;
        }
        h << "RE STARTING";
        for (const std::string& r : c.records) {
            if (r.starts_with("RE")) h << r;
        }
        h << "RE FINISHED";
        EXPECT_EQ(h.s->rec.NUMREC, c.receptors) << c.records.back();
        EXPECT_EQ(h.messages(), c.messages) << c.records.back();
    }
    Handlers h("recard");
    h << "RE DISCCART 1 2" << "RE FINISHED";
    EXPECT_EQ(h.messages(), std::vector<std::string>{"E130 [    STARTING]"});
}

TEST(TervueRecard, WhatTheReceptorsHold)
{
    {
        Handlers h("re_values");
        h << PROVIDED << FLAGPOLE << "RE STARTING" << "RE ELEVUNIT FEET" << "RE DISCCART 1 2 250.0 1.5"
          << "RE DISCCART 3 4 100" << "RE DISCCART 5 6" << "RE FINISHED";
        const tervue::Receptors& c = h.s->rec;
        ASSERT_EQ(c.NUMREC, 3);
        EXPECT_EQ(c.AXR(1), 1.0);
        EXPECT_EQ(c.AYR(1), 2.0);
        EXPECT_DOUBLE_EQ(c.AZELEV(1), 250.0 * 0.3048);
        EXPECT_EQ(c.AZFLAG(1), 1.5);  // never converted
        EXPECT_DOUBLE_EQ(c.AZELEV(2), 30.48);
        EXPECT_EQ(c.AZFLAG(2), 2.0);  // the FLAGPOLE default
        EXPECT_EQ(c.AZELEV(3), 0.0);
    }
    {
        // Under EXTRACT with FLAGPOLE the last value is the flagpole height.
        Handlers h("re_extract");
        h << FLAGPOLE << "RE STARTING" << "RE DISCCART 1 2 300 4.5" << "RE FINISHED";
        EXPECT_EQ(h.s->rec.AZELEV(1), 0.0);
        EXPECT_EQ(h.s->rec.AZFLAG(1), 4.5);
    }
    {
        // DISCPOLR: clockwise from north about the source; a direction
        // beyond 360 or at 0 brought into range once; a bad distance takes
        // the last record's.
        Handlers h("re_polar");
        h << "SO LOCATION S1 POINT 1000 2000" << "SO LOCATION S2 POINT -50 -60" << "RE STARTING"
          << "RE DISCPOLR S1 100 540" << "RE DISCPOLR s1 100 0" << "RE DISCPOLR S2 250 450"
          << "RE DISCPOLR S1 x -90" << "RE FINISHED";
        const tervue::Receptors& c = h.s->rec;
        ASSERT_EQ(c.NUMREC, 4);
        EXPECT_NEAR(c.AXR(1), 1000.0, 1e-9);
        EXPECT_NEAR(c.AYR(1), 1900.0, 1e-9);
        EXPECT_NEAR(c.AXR(2), 1000.0, 1e-9);
        EXPECT_NEAR(c.AYR(2), 2100.0, 1e-9);
        EXPECT_NEAR(c.AXR(3), 200.0, 1e-9);
        EXPECT_NEAR(c.AYR(3), -60.0, 1e-9);
        EXPECT_NEAR(c.AXR(4), 750.0, 1e-9);  // 270 degrees, 250 m
        EXPECT_NEAR(c.AYR(4), 2000.0, 1e-9);
    }
    {
        // EVALCART: arcs by id (8 characters kept), names, flagpoles read
        // but zero without CO FLAGPOLE.
        Handlers h("re_eval", 1, 6);
        h << "RE STARTING" << "RE ELEVUNIT FEET" << "RE EVALCART 1 2 10 5 ARC1 Near"
          << "RE EVALCART 3 4 20 5 arc2" << "RE EVALCART 5 6 30 5 ARC1 far" << "RE EVALCART 7 8 40 5 ARCLONGER"
          << "RE EVALCART 9 9 50 5 ARCLONGER" << "RE FINISHED";
        const tervue::Receptors& c = h.s->rec;
        ASSERT_EQ(c.NUMREC, 5);
        EXPECT_EQ(c.NUMARC, 4);
        EXPECT_EQ(c.NDXARC(1), 1);
        EXPECT_EQ(c.NDXARC(2), 2);
        EXPECT_EQ(c.NDXARC(3), 1);
        EXPECT_EQ(c.NDXARC(4), 3);
        EXPECT_EQ(c.NDXARC(5), 4);  // the longer id matches no arc
        EXPECT_EQ(c.ARCID(3), "ARCLONGE");
        EXPECT_EQ(c.RECNAM(1), "NEAR");
        EXPECT_EQ(c.RECNAM(2), "");
        EXPECT_DOUBLE_EQ(c.AZELEV(3), 30 * 0.3048);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.AZFLAG(i), 0.0);
        EXPECT_TRUE(h.messages().empty());
    }
}

// An INCLUDED file of receptors, as the setup pass reads it: its records
// in place of the INCLUDED record, its own line numbers in its messages,
// the runstream's again after it.
TEST(TervueRecard, IncludedFiles)
{
    const auto dir = scratch_dir("re_included");
    write_file(dir / "rec s.txt",
               "RE DISCCART 1 2\nRE DISCCART 1x 2\nRE STARTING\nRE INCLUDED other.txt\nRE FINISHED\n"
               "CO TITLETWO x\n   DISCCART 3 4\n");
    const TervueRun run = run_text(dir, with_co("CO STARTING\nCO FINISHED\nRE STARTING\n"
                                                "RE INCLUDED \"rec s.txt\"\nRE DISCCART 5 6 7\n"
                                                "RE INCLUDED rec s.txt\nRE FINISHED\n"
                                                "OU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n"));
    std::vector<std::string> got;
    for (const Message& m : run.messages()) got.push_back(m.path() + " " + m.id() + " " + m.line() + " " + m.routine());
    const std::vector<std::string> expected = {
        "RE E208        2 DISCAR", "RE E140        3 INCLUD", "RE E135        4 INCLUD",
        "RE E140        5 INCLUD",
        // The CO record is out of order, and so is the runstream's next RE
        // record after it.
        "RE E120        6 SETORD", "CO E120       10 SETORD",
        // An unquoted name with a blank is two parameters.
        "RE E200       11 INCLUD", "RE W229       10 DISCAR",
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
