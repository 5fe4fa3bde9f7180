// The conversion of receptors and sources (reccnv, srccnv) and their
// assignment to the terrain files (demrec, demsrc) on headers set by hand:
// the anchor shift, a receptor re-projected into its own zone or into the
// southern system, the datum shift on the test grid, the two passes with
// their codes, messages, counts and report blocks, and the debug files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tervue/geodesy/nadcon.hpp"
#include "tervue/program/phases.hpp"
#include "tests/tervue/geodesy/terrain_set.hpp"

namespace {

using tervue_test::has_line;
using tervue_test::has_text;
using tervue_test::TerrainSet;

using Messages = std::vector<std::string>;

// The files' corners converted and checked (cnrcnv, chkadj), then the
// anchor: user (0, 0) is UTM (500000, yanchor) in zone, datum nada.
tervue::State& convert_and_anchor(TerrainSet& t, int zone, double yanchor, int nada)
{
    tervue::cnrcnv(*t.s);
    tervue::chkadj(*t.s);
    tervue::State& s = *t.s;
    s.anc.XAUSER = s.anc.YAUSER = 0;
    s.anc.XATERR = 500000.0;
    s.anc.YATERR = yanchor;
    s.anc.ZATERR = zone;
    s.anc.NADA = nada;
    return s;
}

TEST(Reccnv, AnchorShiftOwnZoneAndHemisphere)
{
    TerrainSet t("reccnv_zones", 1, 3);
    t.geographic(-81, 35, 1, 1);
    tervue::State& s = convert_and_anchor(t, 17, 4000000.0, 4);
    tervue::Receptors& r = s.rec;
    r.NUMREC = 3;
    r.AXR(1) = 1000.0;
    r.AYR(1) = 2000.0;
    r.AXR(2) = 300000.0;  // beyond 78 W: zone 18
    r.AYR(2) = 0.0;
    r.AXR(3) = 1000.0;    // 2 km south of the equator
    r.AYR(3) = -4002000.0;
    tervue::reccnv(s);

    EXPECT_EQ(r.XRECU(1), 1000.0 - 0.0 + 500000.0);
    EXPECT_EQ(r.YRECU(1), 2000.0 - 0.0 + 4000000.0);
    EXPECT_EQ(r.IZONR(1), 17);
    // Worked with PROJ (cs2cs, GRS80): 501000 4002000 in zone 17 is
    // 80.988881733 W 36.162749009 N; 800000 4000000 in zone 17 is 77.667822829 W
    // 36.098349196 N, 259827.6104 3998152.6458 in zone 18.
    EXPECT_NEAR(r.RLON(1), -80.988881733 * 3600, 1e-4);
    EXPECT_NEAR(r.RLAT(1), 36.162749009 * 3600, 1e-4);
    EXPECT_EQ(r.IZONR(2), 18);
    EXPECT_NEAR(r.XRECU(2), 259827.6104, 0.02);
    EXPECT_NEAR(r.YRECU(2), 3998152.6458, 0.02);
    EXPECT_NEAR(r.RLON(2), -77.667822829 * 3600, 1e-3);
    // South of the equator: the southern system of the same zone.
    EXPECT_EQ(r.IZONR(3), -17);
    EXPECT_NEAR(r.XRECU(3), 501000.0, 1e-3);
    EXPECT_NEAR(r.YRECU(3), 10000000.0 - 2000.0, 1e-3);
    // No datum shift needed.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.XRDIFS(i), 0.0);
        EXPECT_EQ(r.YRDIFM(i), 0.0);
    }
    EXPECT_NE(t.report().find(" Exiting RECCNV"), std::string::npos);
}

// The test grid of tests/tervue/fixtures/nadcon opened from a copy.
void open_grid(TerrainSet& t)
{
    const tervue_test::fs::path grids = tervue_test::fs::path(FIXTURE_DIR) / "nadcon";
    tervue_test::fs::copy_file(grids / "conus.las", t.dir / "conus.las");
    tervue_test::fs::copy_file(grids / "conus.los", t.dir / "conus.los");
    const std::string p = t.dir.string() + "/";
    bool nodata = false;
    tervue::ngrids(*t.s, nodata, 1, static_cast<int>(p.size()), p);
    ASSERT_FALSE(nodata);
}

TEST(Reccnv, Nad83AnchorOverNad27FilesShiftsBackward)
{
    TerrainSet t("reccnv_shift", 1, 1);
    open_grid(t);
    t.geographic(-99.5, 35, 1, 1, 1);
    tervue::State& s = convert_and_anchor(t, 14, 3900000.0, 4);
    s.ctl.L_NEEDNADCON = true;
    s.opt.RECDBG = true;
    s.fil.RECDET_FILE = (t.dir / "RECDETAIL.OUT").string();
    s.rec.NUMREC = 1;
    s.rec.AXR(1) = 10000.0;
    s.rec.AYR(1) = 20000.0;
    tervue::reccnv(s);
    // Worked from the grid's bilinear rule, the NAD27 point iterated to
    // its NAD83 image, and the series on Clarke 1866 (make_nadcon_grids.py,
    // tm_series.py): NAD27 at 98.889331235 W 35.423274655 N.
    EXPECT_NEAR(s.rec.XRDIFS(1), 1.840835732, 1e-5);
    EXPECT_NEAR(s.rec.YRDIFS(1), -0.330157149, 1e-5);
    EXPECT_NEAR(s.rec.XRDIFM(1), 46.665675, 0.01);
    EXPECT_NEAR(s.rec.YRDIFM(1), -208.940046, 0.01);
    EXPECT_NEAR(s.rec.DATUMSHFT(1), std::hypot(1.840835732, 0.330157149), 1e-5);
    EXPECT_TRUE(platform::ok(s.io.units.flush(s.fil.RECK)));
    const auto dbg = tervue_test::read_lines(t.dir / "RECDETAIL.OUT");
    EXPECT_TRUE(has_line(dbg, " Processing Receptor Location Data in RECCNV:"));
    EXPECT_TRUE(has_text(dbg, " REC#      1  X-,YPT83:        -98.88984258"));
    EXPECT_TRUE(has_text(dbg, "              X-,YPT27:        -98.88933124"));
    EXPECT_TRUE(has_text(dbg, "              DATUM SHIFT =         1.87 SECONDS"));
}

TEST(Srccnv, TheSourceTwin)
{
    TerrainSet t("srccnv", 1, 1, 1);
    t.geographic(-81, 35, 1, 1);
    tervue::State& s = convert_and_anchor(t, 17, 4000000.0, 0);
    s.opt.SRCDBG = true;
    s.fil.SRCDET_FILE = (t.dir / "SRCDETAIL.OUT").string();
    s.src.NUMSRC = 1;
    s.src.AXS(1) = 1000.0;
    s.src.AYS(1) = 2000.0;
    tervue::srccnv(s);
    EXPECT_EQ(s.src.XSRCU(1), 501000.0);
    EXPECT_EQ(s.src.IZONS(1), 17);
    // NADA 0 with the data basis LAT: GRS80.
    EXPECT_NEAR(s.src.SLAT(1), 36.162749009 * 3600, 1e-4);
    EXPECT_TRUE(platform::ok(s.io.units.flush(s.fil.SRCK)));
    const auto dbg = tervue_test::read_lines(t.dir / "SRCDETAIL.OUT");
    EXPECT_TRUE(has_line(dbg, " Processing Source Location Data in SRCCNV:"));
    EXPECT_TRUE(has_line(dbg, "   User-specified NADA = 0:   No NAD shifts will be calculated."));
    EXPECT_TRUE(has_line(dbg, "   No NAD conversions required. All files are consistent with NADA =   0"));
    EXPECT_NE(t.report().find(" Exiting SRCCNV"), std::string::npos);
}

// A receptor placed by hand (its conversion already done), in zone 17.
void place(tervue::State& s, int i, double lon_deg, double lat_deg, double x = 0, double y = 0)
{
    tervue::Receptors& r = s.rec;
    r.NUMREC = std::max(r.NUMREC, i);
    r.RLON(i) = lon_deg * 3600;
    r.RLAT(i) = lat_deg * 3600;
    r.XRECU(i) = x;
    r.YRECU(i) = y;
    r.IZONR(i) = 17;
}

TEST(Demrec, FirstPassCodesAndResolutionOrder)
{
    struct File {
        bool utm;
        double dy;
    };
    struct Case {
        const char* name;
        File f1, f2;
        Messages expected;
    };
    // The receptor at 510000 3880000 in zone 17 (Clarke 1866, cs2cs):
    // 80.890329423 W 35.064467108 N, inside both files.
    const Case cases[] = {
        {"fine before coarse", {false, 1}, {false, 3}, {"W332 [           1]"}},
        {"coarse before fine", {false, 3}, {false, 1}, {"E326 [           1]", "W332 [           1]"}},
        {"30 m before 1 arc-second", {true, 30}, {false, 1}, {"W332 [           1]"}},
        {"30 m before 1/3 arc-second", {true, 30}, {false, 1.0 / 3.0},
         {"E326 [           1]", "W332 [           1]"}},
        {"3 arc-seconds before 30 m", {false, 3}, {true, 30}, {"E326 [           1]", "W332 [           1]"}},
        {"60 m before 1 arc-second", {true, 60}, {false, 1}, {"W332 [           1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainSet t("demrec_first", 2, 1);
        for (const File& f : {c.f1, c.f2}) {
            if (f.utm) t.utm(17, 500000.0, 3870000.0, 520000.0, 3890000.0, 1, f.dy);
            else t.geographic(-81, 35, 0.25, 0.25, 1, f.dy);
        }
        tervue::State& s = convert_and_anchor(t, 17, 0, 0);
        t.new_messages();
        place(s, 1, -80.890329423, 35.064467108, 510000.0, 3880000.0);
        tervue::demrec(s);
        EXPECT_EQ(t.new_messages(), c.expected);
        EXPECT_EQ(s.rec.IRIN(1, 1), 1);
        EXPECT_EQ(s.rec.IRIN(1, 2), 1);
        EXPECT_EQ(s.rec.JDM(1), 1);
        EXPECT_EQ(s.gap.NRGAP, 0);
    }
}

TEST(Demrec, OnASharedEdgeBothFilesHoldIt)
{
    TerrainSet t("demrec_edge", 2, 2);
    t.geographic(-81, 35, 0.125, 0.125);
    t.geographic(-80.875, 35, 0.125, 0.125);
    tervue::State& s = convert_and_anchor(t, 17, 0, 4);
    place(s, 1, -80.875, 35.05);
    place(s, 2, -80.80, 35.05);
    tervue::demrec(s);
    EXPECT_EQ(t.messages(), Messages{"W332 [           1]"});
    EXPECT_EQ(s.rec.IRIN(1, 1), 1);
    EXPECT_EQ(s.rec.IRIN(1, 2), 1);
    EXPECT_EQ(s.rec.JDM(1), 1);
    EXPECT_EQ(s.rec.IRIN(2, 1), 0);
    EXPECT_EQ(s.rec.JDM(2), 2);
    EXPECT_EQ(t.report().find("Reprocessing"), std::string::npos);
}

TEST(Demrec, OutsideEveryFileIsFatal)
{
    TerrainSet t("demrec_out", 1, 1);
    t.geographic(-81, 35, 0.125, 0.125);
    tervue::State& s = convert_and_anchor(t, 17, 0, 0);
    s.opt.RECDBG = true;
    s.fil.RECNDEM_FILE = (t.dir / "RECNDEM.OUT").string();
    place(s, 1, -82, 35.05, 408000.0, 3880000.0);
    tervue::demrec(s);
    EXPECT_EQ(t.messages(), (Messages{"W330 [           1]", "E331 [           1]"}));
    EXPECT_TRUE(s.msg.RUNERR);
    EXPECT_TRUE(s.msg.FATAL);
    EXPECT_EQ(s.rec.JDM(1), 0);
    EXPECT_EQ(s.gap.NRGAP, 1);
    EXPECT_EQ(s.gap.NRGAP2, 0);
    const std::string rep = t.report();
    EXPECT_NE(rep.find("\n******\nDEMREC:  Reprocessing DEMs for       1  \"Gap\" Receptors!\n******\n"),
              std::string::npos);
    EXPECT_NE(rep.find("DEMREC:  A total of       0 \"Gap\" receptors were\n"
                       "         assigned to DEM files on the 2nd Pass.\n"),
              std::string::npos);
    EXPECT_NE(rep.find(" *** RECEPTOR NOT ASSIGNED TO FILE - SECOND PASS:\n"
                       "REC#:     1  UTM(E/N/Z):          408000.000         3880000.000  17\n"
                       "                Lat/Lon:          35.0500000         -82.0000000  NAD:  0\n"),
              std::string::npos);
    EXPECT_NE(rep.find(" Exiting DEMREC"), std::string::npos);
    const auto dbg = tervue_test::read_lines(t.dir / "RECNDEM.OUT");
    EXPECT_TRUE(has_line(dbg, " LOOKING AT DEMs FOR REC:       1"));
    EXPECT_TRUE(has_line(dbg, " *** RECEPTORS NOT ASSIGNED TO FILE - INITIAL PASS:"));
    EXPECT_TRUE(has_text(dbg, "DEMREC:  Reprocessing DEMs for       1"));
}

TEST(Demrec, SecondPassWithinHalfTheShift)
{
    struct Case {
        const char* name;
        double margin;  // arc-seconds inside the east edges of both files
        int code, jdm;
        Messages expected;
    };
    // Two NAD27 files with one east edge; a NAD83 anchor; the receptor's
    // shift 100 arc-seconds east. Shifted, it lies 100 - margin outside
    // them; the tolerance is 50.
    const Case cases[] = {
        {"reached", 60, 2, 2, {"W330 [           1]"}},
        {"not reached", 1, 0, 0, {"W330 [           1]", "E331 [           1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainSet t("demrec_gap", 2, 1);
        t.geographic(-81, 35, 0.25, 0.25, 1);
        t.geographic(-80.875, 35, 0.125, 0.25, 1);
        tervue::State& s = convert_and_anchor(t, 17, 0, 4);
        t.new_messages();
        place(s, 1, -80.75 - c.margin / 3600.0, 35.1);
        s.rec.XRDIFS(1) = 100.0;
        tervue::demrec(s);
        EXPECT_EQ(t.new_messages(), c.expected);
        EXPECT_EQ(s.rec.IRIN(1, 1), c.code);
        EXPECT_EQ(s.rec.IRIN(1, 2), c.code);
        EXPECT_EQ(s.rec.JDM(1), c.jdm);
        // Found inside both files unshifted, counted once.
        EXPECT_EQ(s.gap.NRGAP2, 1);
        EXPECT_TRUE(s.gap.GAPSFOUND);
        EXPECT_NE(t.report().find("DEMREC:  A total of       1 \"Gap\" receptors were"), std::string::npos);
    }
}

TEST(Demrec, FilesWithoutCornersHoldNothing)
{
    TerrainSet t("demrec_nocorners", 2, 1);
    t.geographic(-81, 35, 0.125, 0.125);
    t.geographic(-81, 35, 0.125, 0.125);
    t.s->dem.CUNIT(2) = 0;  // its header gave no usable unit
    tervue::State& s = convert_and_anchor(t, 17, 0, 0);
    t.new_messages();
    place(s, 1, -80.95, 35.05);
    tervue::demrec(s);
    EXPECT_EQ(t.new_messages(), Messages{});  // no W332: file 2 does not hold it
    EXPECT_EQ(s.rec.IRIN(1, 2), 0);
    // With no file that has corners, nothing is assigned and nothing condemned.
    t.s->dem.CUNIT(1) = 0;
    tervue::demrec(s);
    EXPECT_EQ(t.new_messages(), Messages{});
    EXPECT_EQ(s.rec.JDM(1), 1);
}

TEST(Demsrc, TheSourceTwin)
{
    TerrainSet t("demsrc", 1, 1, 2);
    t.geographic(-81, 35, 0.125, 0.125);
    tervue::State& s = convert_and_anchor(t, 17, 0, 0);
    tervue::Sources& r = s.src;
    r.NUMSRC = 2;
    r.SRCID(1) = "STACK1";
    r.SRCID(2) = "FAR";
    r.SLON(1) = -80.95 * 3600;
    r.SLAT(1) = 35.05 * 3600;
    r.SLON(2) = -82 * 3600;
    r.SLAT(2) = 35.05 * 3600;
    r.IZONS(1) = r.IZONS(2) = 17;
    tervue::demsrc(s);
    EXPECT_EQ(t.messages(), (Messages{"W335 [         FAR]", "E336 [         FAR]"}));
    EXPECT_EQ(r.ISIN(1, 1), 1);
    EXPECT_EQ(r.JDMS(1), 1);
    EXPECT_EQ(r.JDMS(2), 0);
    EXPECT_EQ(s.gap.NSGAP, 1);
    const std::string rep = t.report();
    EXPECT_NE(rep.find("DEMSRC:  Reprocessing DEMs for       1  \"Gap\" Sources!"), std::string::npos);
    EXPECT_NE(rep.find("         sources may be assigned missing elevations"), std::string::npos);
    EXPECT_NE(rep.find(" *** SOURCE NOT ASSIGNED TO FILE - SECOND PASS:\nSRC#:     2"), std::string::npos);
    EXPECT_NE(rep.find(" Exiting DEMSRC"), std::string::npos);
}

TEST(Demsrc, NoSourcesNoSourceDebugFiles)
{
    const auto d = tervue_test::scratch_dir("demsrc_none");
    const auto run = tervue_test::run_text(
        d, tervue_test::processing(
               tervue_test::with_co("CO STARTING\nCO DEBUGOPT ALL\nCO FINISHED\n" + tervue_test::RE_OU)));
    EXPECT_FALSE(tervue_test::fs::exists(d / "SRCDETAIL.OUT"));
    EXPECT_FALSE(tervue_test::fs::exists(d / "SRCNDEM.OUT"));
    EXPECT_TRUE(tervue_test::fs::exists(d / "RECDETAIL.OUT"));
}

}  // namespace
