// The SO pathway: the source locations and their refusals, the elevation
// unit, the checks of SO FINISHED, and INCLUDED files of sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/state.hpp"

namespace {

using namespace tervue_test;

TEST(TervueSocard, Locations)
{
    struct Case {
        std::vector<std::string> records;  // after SO STARTING, under TERRHGTS EXTRACT unless marked
        // Sources held afterwards, which tells a refused record from one that is reported but
        // still taken.
        int numsrc;
        std::vector<std::string> messages;
    };
    // Ids may have 12 characters; one of 13 is refused and shown cut to 12. s1 repeats S1, as ids
    // are compared without regard to case. With PROVIDED an omitted height is noted as taken to be
    // 0.0, while a written 0 is not. ELEVUNIT has to come before the first location. The fourth
    // source exceeds the limit of 3, which is the detail of E217.
    const std::vector<Case> cases = {
        {{"SO LOCATION S1 POINT 1 2 3"}, 1, {}},
        {{"SO LOCATION S1 POINT 1 2 3 4"}, 0, {"E202 [    LOCATION]"}},
        {{"SO LOCATION S1 POINT 1"}, 0, {"E201 [    LOCATION]"}},
        {{"SO LOCATION"}, 0, {"E200 [    LOCATION]"}},
        {{"SO LOCATION ABCDEFGHIJKL POINT 1 2"}, 1, {}},
        {{"SO LOCATION ABCDEFGHIJKLM POINT 1 2"}, 0, {"E206 [ABCDEFGHIJKL]"}},
        {{"SO LOCATION S1 POINT 1 2", "SO LOCATION s1 AREA 3 4"}, 1, {"E377 [          S1]"}},
        {{"SO LOCATION S1 LINE 1 2"}, 0, {"E203 [      SRCTYP]"}},
        {{"SO LOCATION S1 BUOYLINE 1 2"}, 0, {"E203 [      SRCTYP]"}},
        // A bad number is reported; the source still counts.
        {{"SO LOCATION S1 POINT 1x 2"}, 1, {"E208 [    LOCATION]"}},
        {{"SO LOCATION S1 POINT 1 2 3*4"}, 1, {"E208 [    LOCATION]"}},
        {{"SO LOCATION S1 POINT 1 2", "SO LOCATION S2 POINT 1 2", "SO LOCATION S3 POINT 1 2",
          "SO LOCATION S4 POINT 1 2"},
         3, {"E217 [           3]"}},
        {{"CO TERRHGTS PROVIDED", "SO LOCATION S1 POINT 1 2"}, 1, {"W205 [    ZS = 0.0]"}},
        {{"CO TERRHGTS PROVIDED", "SO LOCATION S1 POINT 1 2 0"}, 1, {}},
        {{"SO SRCPARAM S1 1 2 3", "SO LOCATION S1 POINT 1 2"}, 1, {"W112 [     ignored]"}},
        // The elevation unit.
        {{"SO ELEVUNIT FEET", "SO ELEVUNIT METERS"}, 0, {"E135 [    ELEVUNIT]"}},
        {{"SO LOCATION S1 POINT 1 2", "SO ELEVUNIT FEET"}, 1, {"E152 [          SO]"}},
        {{"SO ELEVUNIT"}, 0, {"E200 [    ElevUnit]"}},
        {{"SO ELEVUNIT FEET METERS"}, 0, {"E202 [    ELEVUNIT]"}},
        {{"SO ELEVUNIT FOOT"}, 0, {"E203 [     SO_ELEV]"}},
        // FINISHED.
        {{"SO FINISHED"}, 0, {"E130 [    LOCATION]"}},
        {{"SO LOCATION S1 POINT 1 2", "SO FINISHED", "SO FINISHED"}, 1, {"E135 [    FINISHED]"}},
        {{"SO STARTING", "SO LOCATION S1 POINT 1 2"}, 1, {"E135 [    STARTING]"}},
    };
    for (const Case& c : cases) {
        // A new state for each case, since the source count, the elevation unit and the keywords
        // already seen would otherwise carry over.
        Handlers h("socard");
        // Every case starts from here, so one that lists SO STARTING itself tests the second
        // STARTING.
        h << "SO STARTING";
        for (const std::string& r : c.records) h << r;
        EXPECT_EQ(h.s->src.NUMSRC, c.numsrc) << c.records.back();
        EXPECT_EQ(h.messages(), c.messages) << c.records.back();
    }
    // FINISHED without STARTING.
    Handlers h("socard");
    // Needs a state of its own, as the loop above feeds STARTING to each case. A location is given
    // so that its absence is not reported too.
    h << "SO LOCATION S1 POINT 1 2" << "SO FINISHED";
    EXPECT_EQ(h.messages(), std::vector<std::string>{"E130 [    STARTING]"});
}

TEST(TervueSocard, WhatTheSourcesHold)
{
    Handlers h("sources");
    // Covers in one go the spellings open-pit and OPEN_PIT for OPENPIT, a lower-case id, and
    // heights in feet. The last record repeats S3 and must leave the first S3 as it was.
    h << "SO STARTING" << "SO ELEVUNIT FEET" << "SO LOCATION s1 open-pit 100.5 -200.25 100"
      << "SO LOCATION S2 OPEN_PIT 1 2" << "SO LOCATION S3 POINTCAPX 1 2" << "SO LOCATION S3 AREA 3 4 0.5";
    const tervue::Sources& c = h.s->src;
    // Stops the test here if a source is missing, before the arrays are read by index.
    ASSERT_EQ(c.NUMSRC, 3);
    EXPECT_EQ(c.SRCID(1), "S1");
    EXPECT_EQ(c.SRCTYP(1), "OPENPIT");
    EXPECT_EQ(c.SRCTYP(2), "OPENPIT");
    EXPECT_EQ(c.AXS(1), 100.5);
    EXPECT_EQ(c.AYS(1), -200.25);
    // 100 feet x 0.3048 = 30.48 m. The product may be off in its last bit, unlike the coordinates,
    // which are compared exactly.
    EXPECT_DOUBLE_EQ(c.AZS(1), 30.48);
    EXPECT_EQ(c.AZS(2), 0.0);
    // POINTCAPX is cut to POINTCAP, a known type.
    EXPECT_EQ(c.SRCTYP(3), "POINTCAP");
    EXPECT_EQ(h.messages(), std::vector<std::string>{"E377 [          S3]"});
}

// An INCLUDED file of sources: its records in place of the INCLUDED
// record, its own line numbers in its messages, the runstream's again
// after it.
TEST(TervueSocard, IncludedFiles)
{
    Handlers h("so_included");
    write_file(h.dir / "in 1.txt",
               "SO LOCATION S2 POINT 3 4\n\n** a comment\nSO LOCATION S2 POINT 5 6\nRE STARTING\n"
               "SO INCLUDED other.txt\nSO XYZ\nSO SRCPARAM S2 1\n   LOCATION S3 VOLUME 7 8\n");
    const std::string name = (h.dir / "in 1.txt").string();
    h.s->rs.ILINE = 10;
    h << "SO STARTING";
    h.s->rs.ISTART = true;  // as the setup pass's order check leaves it
    h.s->rs.IFINIS = false;
    h.s->rs.PPATH = "SO";
    h << "SO LOCATION S1 POINT 1 2" << "SO INCLUDED \"" + name + "\""
      << "SO LOCATION S1 POINT 1 2" << "SO INCLUDED " + name << "SO INCLUDED " + (h.dir / "none").string();
    const tervue::Sources& c = h.s->src;
    ASSERT_EQ(c.NUMSRC, 3);
    EXPECT_EQ(c.SRCID(2), "S2");
    EXPECT_EQ(c.AXS(2), 3.0);
    EXPECT_EQ(c.SRCID(3), "S3");
    EXPECT_EQ(c.SRCTYP(3), "VOLUME");
    // Equals the INCLUDED records of the runstream itself; the refused one inside the file does
    // not make a fourth.
    EXPECT_EQ(h.s->kw.ISSTAT[17], 3);  // INCLUDED
    std::vector<std::string> got;
    for (const Message& m : h.records()) {
        // The pathway is part of the text because the RE record in the file is reported under RE,
        // not SO.
        got.push_back(m.path() + " " + m.id() + " " + m.line() + " " + m.routine() + " [" + m.detail() + "]");
    }
    const std::vector<std::string> expected = {
        "SO E377        4 SOLOCA [          S2]",
        "RE E140        5 INCLUD [    STARTING]",
        "SO E135        6 INCLUD [    INCLUDED]",
        "SO E105        7 INCLUD [         XYZ]",
        "SO W112        8 SOCARD [     ignored]",
        "SO E377       14 SOLOCA [          S1]",
        "SO E200       15 INCLUD [    INCLUDED]",
        "SO E500       16 INCLUD [     INCFILE]",
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(h.s->rs.KEYWRD, "INCLUDED");
    // One entry for four INCLUDED records: the nested one, the unquoted name and the missing file
    // add nothing.
    EXPECT_EQ(h.s->fil.INCFILES.size(), 1u);
}

}  // namespace
