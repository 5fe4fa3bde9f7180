// The source checks at SO FINISHED.
#include "plumex/input/soset.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/srckind.hpp"

namespace {

using V = std::vector<std::string>;
using plumex_test::write_file;

// Brings a state to the point just before the source checks without SO FINISHED. A test calls
// define(), usually one_group(), sets by hand what define() does not feed, and then reads the
// result of check().
class SrcqaTest : public plumex_test::StateTest {
protected:
    // A state sized by the CO records co and the SO records so, the SO
    // records then handed to the handlers as well.
    void define(const std::string& co, const V& so)
    {
        fresh();
        std::string text = "CO STARTING\n" + co + "SO STARTING\n";
        for (const std::string& r : so) text += r + "\n";
        size(text);
        feed("SO STARTING");
        // Only these keywords reach the handlers. Other records, such as BUILDHGT, EMISFACT and
        // SRCGROUP, and the CO records serve the pre-scan alone, so the tests fill in their
        // counts, groups and options themselves.
        for (const std::string& r : so) {
            if (r.rfind("SO LOCATION", 0) == 0 || r.rfind("SO SRCPARAM", 0) == 0 ||
                r.rfind("SO PART", 0) == 0 || r.rfind("SO MASSFRAX", 0) == 0 ||
                r.rfind("SO METHOD_2", 0) == 0 || r.rfind("SO GASDEPOS", 0) == 0)
                feed(r);
        }
    }
    // Every source in the one group ALL, as SRCGROUP ALL makes it.
    void one_group()
    {
        // Without a group each source would add a W316 to the messages under test. The loop runs
        // to NUMSRC, so define() has to come first.
        plumex::Groups& g = s->grp;
        g.NUMGRP = 1;
        g.GRPID(1) = "ALL";
        for (int i = 1; i <= s->src.NUMSRC; ++i) g.IGROUP(i, 1) = 1;
    }
    // The checks, with the messages they record.
    V check()
    {
        // Messages from define() or an earlier check() lie before this mark and are left out, so a
        // test can call check() repeatedly on one state.
        const std::size_t before = messages().size();
        // The kinds are decoded here because no SO FINISHED has run to do it before the checks.
        plumex::set_source_kinds(*s);
        plumex::srcqa(*s);
        return message_ids(before);
    }
    // Goes through s on each call, so it refers to the current state even after another define().
    plumex::Sources& src() { return s->src; }
};

TEST_F(SrcqaTest, BuildingDimensionsAndEmissionFactorsShort)
{
    // The BUILDHGT and EMISFACT records only give the arrays their size; neither is handed to a
    // handler.
    define("", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0", "SO BUILDHGT S1 36*10",
                "SO EMISFACT S1 MONTH 12*1"});
    one_group();
    // With 36 heights and no other building values, S1 gets four messages. S2 has no building
    // values at all and gets none.
    src().IWRK2(1, 1) = 36;  // BUILDHGT values only
    EXPECT_EQ(check(), (V{"E237 S1", "E241 S1", "E246 S1", "E247 S1"}));
    EXPECT_EQ(message_records().back().module, "SRCQA");

    struct Case {
        const char* qualifier;
        int values;
        V expected;
    };
    // A count above the need passes, as 13 does for MONTH, which needs 12. ANNUAL and an unknown
    // qualifier ask for no values.
    for (const Case& c : std::vector<Case>{{"MONTH", 11, {"E239 S1"}},
                                           {"MONTH", 12, {}},
                                           {"MONTH", 13, {}},
                                           {"SEASON", 3, {"E239 S1"}},
                                           {"MHRDOW7", 2015, {"E239 S1"}},
                                           {"ANNUAL", 0, {}},
                                           {"NOTAQUAL", 0, {}}}) {
        define("", {"SO LOCATION S1 POINT 0 0", "SO EMISFACT S1 MONTH 12*1"});
        one_group();
        // Replaces the qualifier and the count directly, as the check compares the count and does
        // not need that many factors stored.
        src().QFLAG(1) = c.qualifier;
        src().IWRK2(1, 4) = c.values;
        EXPECT_EQ(check(), c.expected) << c.qualifier << " " << c.values;
    }
}

TEST_F(SrcqaTest, ParticleCategoriesAndTheirMassFractions)
{
    // One category each: the sums 0.98 and 1.02 themselves pass.
    struct Case {
        const char* fraction;
        V expected;
    };
    // The values step across both limits: 0.97 and 1.03 fail, while 0.98 and 1.02 are still
    // inside.
    for (const Case& c : std::vector<Case>{{"0.97", {"W330 S1"}},
                                           {"0.98", {}},
                                           {"0.99", {}},
                                           {"1.01", {}},
                                           {"1.02", {}},
                                           {"1.03", {"W330 S1"}}}) {
        define("", {"SO LOCATION S1 POINT 0 0", "SO PARTDIAM S1 1.0",
                    std::string("SO MASSFRAX S1 ") + c.fraction, "SO PARTDENS S1 1.0"});
        one_group();
        EXPECT_EQ(check(), c.expected) << c.fraction;
        EXPECT_EQ(s->dep.INPD(1), 1);
    }

    // Three diameters and fractions, two densities: inconsistent, and the
    // three fractions summed (0.3 + 0.3 + 0.3 is short of 0.98).
    define("", {"SO LOCATION S1 POINT 0 0", "SO PARTDIAM S1 1 2 3", "SO MASSFRAX S1 3*0.3",
                "SO PARTDENS S1 1 1"});
    one_group();
    // The densities differ in number from the other two, hence E240. The sum 0.9 is below 0.98,
    // hence W330 as well. The category count follows the three diameters.
    EXPECT_EQ(check(), (V{"E240 S1", "W330 S1"}));
    EXPECT_EQ(s->dep.INPD(1), 3);

    // Fractions without diameters sum to 0.
    define("", {"SO LOCATION S1 POINT 0 0", "SO MASSFRAX S1 1.0", "SO PARTDIAM X 1"});
    // The PARTDIAM record of the undefined X makes the pre-scan size the arrays for one category
    // without giving S1 a diameter. S1 then has 0 categories to sum, although its fraction is 1.0.
    one_group();
    EXPECT_EQ(check(), (V{"E240 S1", "W330 S1"}));

    // More categories than the arrays hold: counted, not summed.
    define("", {"SO LOCATION S1 POINT 0 0", "SO PARTDIAM X 1"});
    one_group();
    // The three counts are equal, so E240 does not arise; 2 categories against arrays of 1 give
    // E290, and INPD still becomes 2.
    src().IWRK2(1, 5) = src().IWRK2(1, 6) = src().IWRK2(1, 7) = 2;
    EXPECT_EQ(check(), (V{"E290 NPD=       1"}));
    EXPECT_EQ(s->dep.INPD(1), 2);
}

TEST_F(SrcqaTest, ParticleOrGas)
{
    // A deposition run needs particles or a gas for every source.
    define("CO MODELOPT CONC DDEP\n", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0",
                                       "SO LOCATION S3 POINT 0 0", "SO METHOD_2 S1 0.5 1",
                                       "SO GASDEPOS S1 0.1 0.1 1 1", "SO GASDEPOS S2 0.1 0.1 1 1"});
    // Set by hand, as define() uses the CO record for sizing only.
    s->opt.DDEP = true;
    one_group();
    // S1 has both METHOD_2 and GASDEPOS and gives E289, S2 has a gas only and passes, and S3 has
    // neither and gives E242.
    EXPECT_EQ(check(), (V{"E289 S1", "E242 S3"}));
    // Not in a deposition run, or with a user deposition velocity.
    define("", {"SO LOCATION S1 POINT 0 0"});
    one_group();
    EXPECT_EQ(check(), V{});
    define("", {"SO LOCATION S1 POINT 0 0"});
    one_group();
    s->opt.WDPLETE = true;
    // WDPLETE alone would ask for particles or a gas; the user velocity lifts that need for S1,
    // which has neither.
    s->dep.LUSERVD = true;
    EXPECT_EQ(check(), V{});
}

TEST_F(SrcqaTest, PolygonSizeAndCentroid)
{
    struct Case {
        std::vector<double> x, y;
        int given;
        V expected;
        double size, cx, cy;
    };
    // The side of a square with the area of the polygon: a triangle with legs of 10 has the area
    // 50.
    const double r50 = std::sqrt(50.0);
    // The reversed triangle must give the same size and centroid, so the sign of the area may not
    // leak into either. Three points on one line have the area 0 and give E266 with all results 0.
    for (const Case& c : std::vector<Case>{
             {{0, 10, 0}, {0, 0, 10}, 3, {}, r50, 10.0 / 3, 10.0 / 3},
             {{0, 0, 10}, {0, 10, 0}, 3, {}, r50, 10.0 / 3, 10.0 / 3},  // clockwise: A = -50
             {{0, 10, 20}, {0, 10, 20}, 3, {"E266 P1"}, 0.0, 0.0, 0.0},
             {{0, 10, 0}, {0, 0, 10}, 2, {"E265 P1"}, -1.0, -1.0, -1.0},
         }) {
        define("", {"SO LOCATION P1 AREAPOLY 0 0"});
        one_group();
        plumex::Sources& q = src();
        q.NVERTS(1) = 3;
        // The count alone decides E265: the last case stores three vertices like the others but
        // claims 2 of 3.
        q.IWRK2(1, 10) = c.given;
        // -1 marks values the check did not touch, which tells the skipped polygon (still -1) from
        // the one of area 0 (set to 0).
        q.AXINIT(1) = q.AYINIT(1) = q.AXCNTR(1) = q.AYCNTR(1) = -1.0;
        for (int i = 0; i < 3; ++i) {
            q.AXVERT(i + 1, 1) = c.x[static_cast<std::size_t>(i)];
            q.AYVERT(i + 1, 1) = c.y[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(check(), c.expected) << c.given;
        EXPECT_NEAR(q.AXINIT(1), c.size, 1e-12);
        EXPECT_EQ(q.AYINIT(1), q.AXINIT(1));
        EXPECT_NEAR(q.AXCNTR(1), c.cx, 1e-12);
        EXPECT_NEAR(q.AYCNTR(1), c.cy, 1e-12);
        // When the count fits, the check writes the first vertex again as number 4, also for the
        // polygon of area 0.
        if (c.given == 3) {
            EXPECT_EQ(q.AXVERT(4, 1), c.x[0]);  // closed
            EXPECT_EQ(q.AYVERT(4, 1), c.y[0]);
        }
    }
}

TEST_F(SrcqaTest, PolygonWithoutVertexArraysIsLeftAlone)
{
    // A STARTING after the polygon resets the pre-scan's counts, so no
    // vertex arrays exist when the source is checked.
    fresh();
    // S1 is in the text for the pre-scan but is never fed, so P1 becomes source 1.
    size("SO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION P1 AREAPOLY 0 0\nSO STARTING\n");
    feed("SO STARTING");
    feed("SO LOCATION P1 AREAPOLY 0 0");
    // The case is only reached while the vertex arrays do not exist, so this is asserted before
    // the check runs.
    ASSERT_FALSE(src().NVERTS.allocated());
    ASSERT_EQ(src().SRCID(1), "P1");
    one_group();
    const V got = check();
    // Looks for E265 alone, as other messages about this incomplete state are of no concern here.
    EXPECT_EQ(std::count(got.begin(), got.end(), "E265 P1"), 0);
}

TEST_F(SrcqaTest, ProfileLevelOfTheReleaseHeightAndCountsByType)
{
    define("", {"SO LOCATION P1 POINT 0 0", "SO LOCATION P2 POINTCAP 0 0",
                "SO LOCATION P3 POINTHOR 0 0", "SO LOCATION V1 VOLUME 0 0",
                "SO LOCATION A1 AREA 0 0", "SO LOCATION A2 AREACIRC 0 0",
                "SO LOCATION L1 LINE 0 0 10 0", "SO LOCATION O1 OPENPIT 0 0",
                "SO LOCATION B1 BUOYLINE 0 0 10 0", "SO LOCATION B2 BUOYLINE 0 10 10 10"});
    one_group();
    // Heights 0, 0.5, 1, 2, 4, 8, 14, 20, 30 m ...; at most level 28 (550 m).
    const double heights[] = {25.0, 600.0, 5000.0, 0.0, -1.0, 20.0, 549.0, 550.0, 0.4, 100.0};
    // The index is that of the highest level not above the height: 25 m lies between 20 m (level
    // 8) and 30 m (level 9) and gives 8. A negative height lies below level 1 and gives 0, and 600
    // m stays at 28.
    const int levels[] = {8, 28, 28, 1, 0, 8, 27, 28, 1, 16};
    for (int i = 1; i <= 10; ++i) src().AHS(i) = heights[i - 1];
    EXPECT_EQ(check(), V{});
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(src().NDXSTK(i), levels[i - 1]) << heights[i - 1];
    // The capped and horizontal points count here too and again in their own counters below. AREA
    // and AREACIRC share one count, while the two buoyant lines give a NUMBL of 1.
    EXPECT_EQ(src().NUMPNT, 3);
    EXPECT_EQ(src().NUMCAP, 1);
    EXPECT_EQ(src().NUMHOR, 1);
    EXPECT_EQ(src().NUMVOL, 1);
    EXPECT_EQ(src().NUMAREA, 2);
    EXPECT_EQ(src().NUMLINE, 1);
    EXPECT_EQ(src().NUMPIT, 1);
    EXPECT_EQ(s->bl.NUMBL, 1);
}

TEST_F(SrcqaTest, BuoyantLinesWithHourlyEmissionsAndTheirOrder)
{
    struct Case {
        const char* q1;
        const char* q2;
        double x1;  // first end of the second line
        V expected;
    };
    // HOURLY on one line but not on the other gives E383; on both or neither it passes.
    for (const Case& c : std::vector<Case>{{"HOURLY", "", 0.0, {"E383 BUOYLINE"}},
                                           {"HOURLY", "HOURLY", 0.0, {}},
                                           {"", "", 0.0, {}},
                                           {"", "", 20.0, {"E388 BUOYLINE"}}}) {
        define("", {"SO LOCATION B1 BUOYLINE 30 0 10 0", "SO LOCATION B2 BUOYLINE 0 10 10 10"});
        one_group();
        src().QFLAG(1) = c.q1;
        src().QFLAG(2) = c.q2;
        plumex::BuoyantLine& b = s->bl;
        // Both lines get their ends by hand. The first starts reversed, 30 to 10, and is put in
        // order below unless the case sets x1 to 20, which reverses the second line too.
        b.BLINEPARMS(1).LN_X1 = 30.0;  // east to west
        b.BLINEPARMS(1).LN_X2 = 10.0;
        b.BLINEPARMS(2).LN_X1 = c.x1;
        b.BLINEPARMS(2).LN_X2 = 10.0;
        // In the last case both lines are out of order: one E388.
        if (c.x1 == 0.0) b.BLINEPARMS(1).LN_X1 = 0.0;
        EXPECT_EQ(check(), c.expected) << c.q1 << "/" << c.q2 << " " << c.x1;
    }
}

TEST_F(SrcqaTest, FirstHourlyRecordOfEachHourlySource)
{
    // S3 is not made hourly below, so its record in the file does not have to be matched.
    define("", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 VOLUME 0 0",
                "SO LOCATION S3 POINT 0 0"});
    one_group();
    write_file(dir / "hourly.dat", "SO HOUREMIS 16 1 1 1 S1 1.0 400 10\n"
                                   "SO HOUREMIS 16 1 1 1 S9 1.0\n"
                                   "SO HOUREMIS 16 1 1 1 S3 1.0 400 10\n");
    open(s->fil.IHREMI, dir / "hourly.dat", platform::FileStatus::old_file,
         platform::Action::read);
    s->src.HOURLY = true;
    src().QFLAG(1) = src().QFLAG(2) = "HOURLY";
    // The runstream record in hand and its column offset stay as they were.
    s->rs.ILINE = 40;
    s->rs.LOCB[0] = 3;
    s->rs.FIELD[1] = "FINISHED";
    EXPECT_EQ(check(), V{"E342 S2"});
    const auto m = message_records();
    // The message carries the line of the hourly file, not the 40 of the runstream.
    EXPECT_EQ(m.back().line, 2);  // the record of the hourly file
    EXPECT_EQ(m.back().module, "HRQREAD");
    EXPECT_EQ(s->rs.ILINE, 40);
    EXPECT_EQ(s->rs.LOCB[0], 3);
    EXPECT_EQ(s->rs.FIELD[1], "FINISHED");
    // The records read carry a date, but the check must not leave it behind as the current hour.
    EXPECT_EQ(s->met.KURDAT, 0);
    // The file is rewound for the hour loop.
    EXPECT_EQ(s->hr.IQLINE, 0);
    std::string first;
    EXPECT_TRUE(platform::ok(s->io.units.read_line(s->fil.IHREMI, first)));
    EXPECT_EQ(first, "SO HOUREMIS 16 1 1 1 S1 1.0 400 10");
}

TEST_F(SrcqaTest, AnHourlyFileEndedByTheFirstRecordsStartsAgainUnended)
{
    define("", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0"});
    one_group();
    // One record for two hourly sources, so that the second read runs into the end of the file.
    write_file(dir / "hourly.dat", "SO HOUREMIS 16 1 1 1 S1 1.0 400 10\n");
    open(s->fil.IHREMI, dir / "hourly.dat", platform::FileStatus::old_file,
         platform::Action::read);
    s->src.HOURLY = true;
    src().QFLAG(1) = src().QFLAG(2) = "HOURLY";
    // The messages are not looked at; only the state left after the rewind matters.
    check();
    // The second source's read met the end; the rewound file has not.
    EXPECT_FALSE(s->hr.HRQ_EOF);
    EXPECT_EQ(s->hr.IQLINE, 0);
    EXPECT_FALSE(s->met.END_OF_FILE);
}

TEST_F(SrcqaTest, SourceGroups)
{
    define("", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0", "SO SRCGROUP G1 S1",
                "SO SRCGROUP G2 S1", "SO SRCGROUP G3 S1"});
    // The SRCGROUP records only sized the arrays, so the groups are made here: G1 with S1, one
    // with background only, and one with nothing. S2 is in none and gives W316.
    plumex::Groups& g = s->grp;
    g.NUMGRP = 3;
    g.GRPID(1) = "G1";
    g.GRPID(2) = "BG";
    g.GRPID(3) = "EMPTY";
    g.IGROUP(1, 1) = 1;
    g.GRP_BACK(2) = true;  // background only: no W319
    EXPECT_EQ(check(), (V{"W319 EMPTY", "W316 S2"}));
    // Background in use but in no group.
    g.GRP_BACK(2) = false;
    s->bg.L_BACKGRND = true;
    s->bg.L_BGVALUES[0] = true;
    // Without its background, group 2 is as empty as group 3 and gets W319 too. W321 reports that
    // no group takes the background.
    EXPECT_EQ(check(), (V{"W319 BG", "W319 EMPTY", "W321", "W316 S2"}));
}

TEST_F(SrcqaTest, PsdGroups)
{
    define("CO MODELOPT CONC PVMRM PSDCREDIT\n",
           {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0", "SO LOCATION S3 POINT 0 0",
            "SO PSDGROUP INCRCONS S1", "SO PSDGROUP RETRBASE S1"});
    // A valid ratio for every source keeps E336 out of the expected messages.
    s->opt.ANO2_RATIO.fill(0.1);
    plumex::Groups& g = s->grp;
    g.NUMPSD = 2;
    // The first index is the source, the second the PSD group: S1 is in both groups and gives
    // E286, S2 is in one, and S3 is in none and gives E317.
    g.IGRP_PSD(1, 1) = g.IGRP_PSD(1, 2) = 1;
    g.IGRP_PSD(2, 1) = 1;
    EXPECT_EQ(check(), (V{"E317 S3", "E286 S1"}));
    // No SRCGROUP was set up; the check itself creates these two groups.
    EXPECT_EQ(g.NUMGRP, 2);
    EXPECT_EQ(g.GRPID(1), "NAAQS");
    EXPECT_EQ(g.GRPID(2), "PSDINC");
}

TEST_F(SrcqaTest, UrbanAreas)
{
    define("CO URBANOPT U1 100000\nCO URBANOPT U2 50000\nCO URBANOPT U3 50000\n",
           {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0"});
    one_group();
    plumex::Urban& u = s->urb;
    u.URBAN = true;
    // URBAN is on but no source is urban yet, which gives E130 alone.
    EXPECT_EQ(check(), (V{"E130 URBANSRC"}));

    u.NUMURB = 3;
    u.URBID(1) = "U1";
    u.URBID(2) = "U2";
    u.URBID(3) = "U3";
    // S1 is in U1 and U2, S2 in U1 only, and U3 stays empty. That gives E302 for S1 and E318 for
    // U3.
    u.IURBGRP(1, 1) = u.IURBGRP(1, 2) = 1;
    u.IURBGRP(2, 1) = 1;
    src().URBSRC(1) = src().URBSRC(2) = "Y";
    EXPECT_EQ(check(), (V{"E318 U3", "E302 S1"}));
    // S1 counts once although it belongs to two areas.
    EXPECT_EQ(u.NURBSRC, 2);
}

TEST_F(SrcqaTest, No2Options)
{
    define("CO MODELOPT CONC OLM\n", {"SO LOCATION S1 POINT 0 0", "SO LOCATION S2 POINT 0 0",
                                      "SO SRCPARAM S1 -1 10 400 10 1", "SO OLMGROUP A S1",
                                      "SO OLMGROUP B S1"});
    one_group();
    // S2 keeps its unset ratio and gives E336. S1 is at fault for being in both OLM groups (E282)
    // and for the -1 in its SRCPARAM record (E338).
    s->opt.ANO2_RATIO(1) = 0.1;
    plumex::Groups& g = s->grp;
    g.NUMOLM = 2;
    g.IGRP_OLM(1, 1) = g.IGRP_OLM(1, 2) = 1;
    EXPECT_EQ(check(), (V{"E282 S1", "E338 S1", "E336 S2"}));

    // ARM2: the index of the group ALL.
    define("CO MODELOPT CONC ARM2\n",
           {"SO LOCATION S1 POINT 0 0", "SO SRCGROUP G1 S1", "SO SRCGROUP ALL"});
    // Taken anew, since define() has started a new state and g belongs to the one before.
    plumex::Groups& h = s->grp;
    h.NUMGRP = 2;
    h.GRPID(1) = "G1";
    h.GRPID(2) = "ALL";
    h.IGROUP(1, 1) = h.IGROUP(1, 2) = 1;
    EXPECT_EQ(check(), V{});
    EXPECT_EQ(h.INDX_GRPALL, 2);
    // With no group named ALL the index must go back to 0 and not keep the 2 of the previous
    // check.
    h.GRPID(2) = "G2";
    EXPECT_EQ(check(), V{"W299 ARM2 Option"});
    EXPECT_EQ(h.INDX_GRPALL, 0);
}

TEST_F(SrcqaTest, BackgroundValuesAndUnits)
{
    struct Case {
        // The flags go to L_BGSECTOR, L_BGFILE, a file name and L_BGVALUES, and stored is the
        // number of values against the 12 needed. An unnamed file with 12 values gives W248 by
        // sector but passes without sectors.
        bool sectors, file, named, values;
        int stored;
        V expected;
    };
    // Sector 1 needs 12 values.
    for (const Case& c : std::vector<Case>{
             {true, true, false, false, 0, {"E238 No BG SECT1!"}},
             {true, true, false, true, 5, {"E238 BGSECT1 N= 5"}},
             {true, true, false, true, 12, {"W248 BGFILE SECT1"}},
             {true, true, true, false, 0, {"W248 BGVALs SECT1"}},
             {true, true, true, true, 11, {"E238 BGSECT1 N=11"}},
             {true, true, true, true, 12, {}},
             {true, false, false, false, 0, {"E238 No BG SECT1!"}},
             {true, false, false, true, 3, {"E238 BGSECT1 N= 3"}},
             {true, false, false, true, 12, {}},
             {false, true, false, false, 0, {"E238 No BGVALUES!"}},
             {false, true, false, true, 5, {"E238 NumVals=   5"}},
             {false, true, false, true, 12, {}},
             {false, true, true, false, 0, {"W248 BGVALs Msg"}},
             {false, true, true, true, 5, {"E238 NumVals=   5"}},
             {false, false, false, false, 0, {"E238 No BGVALUES!"}},
             {false, false, false, true, 5, {"E238 NumVals=   5"}},
         }) {
        define("", {"SO LOCATION S1 POINT 0 0"});
        one_group();
        plumex::Background& b = s->bg;
        b.L_BACKGRND = true;
        b.L_BGSECTOR = c.sectors;
        b.NUMBGSECTS = c.sectors ? 1 : 0;
        b.L_BGFILE[0] = c.file;
        if (c.named) b.BKGRND_FILE[0] = "bg.dat";
        b.L_BGVALUES[0] = c.values;
        b.IBKGRD[0] = c.stored;
        b.IBGMAX[0] = 12;
        // W321 first: no group holds the background.
        V expected = {"W321"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(check(), expected) << c.sectors << c.file << c.named << c.values << c.stored;
    }
    // A count above 99 takes the wider detail.
    define("", {"SO LOCATION S1 POINT 0 0"});
    one_group();
    plumex::Background& b = s->bg;
    b.L_BACKGRND = b.L_BGSECTOR = true;
    b.NUMBGSECTS = 2;
    b.L_BGVALUES = {true, true};
    // Sector 1 is complete with 12 of 12, so only sector 2, with 120 of 288, is reported.
    b.IBKGRD = {12, 120};
    b.IBGMAX = {12, 288};
    // A group now takes the background, which removes the W321 seen in the cases above.
    s->grp.GRP_BACK(1) = true;
    EXPECT_EQ(check(), (V{"E238 SECT2 N= 120"}));

    // Units by pollutant, unless BACKUNIT was given.
    for (const auto& [pollutant, units] : std::vector<std::pair<std::string, std::string>>{
             {"NO2", "PPB"}, {"SO2", "PPB"}, {"CO", "PPM"}, {"PM25", "UG/M3"}}) {
        s->opt.POLLUT = pollutant;
        // Called for its effect on BACKUNITS; each pass replaces the units chosen for the
        // pollutant before.
        check();
        EXPECT_EQ(s->bg.BACKUNITS, units) << pollutant;
    }
    s->bg.BACKUNITS = "UG/M3";
    s->opt.POLLUT = "CO";
    // Marks BACKUNIT as given. Without it the pollutant CO would turn the units into PPM, so UG/M3
    // shows that they were kept.
    s->kw.ISSTAT[40] = 1;
    check();
    EXPECT_EQ(s->bg.BACKUNITS, "UG/M3");
}

// ---------------------------------------------------------------- through SO FINISHED

TEST_F(SrcqaTest, FinishedChecksTheSourcesThenSetsUpTheirDeposition)
{
    define("CO MODELOPT CONC DDEP\n", {"SO LOCATION S1 POINT 0 0", "SO PARTDIAM S1 1.0"});
    s->opt.DDEP = true;
    // The pre-scan saw one PARTDIAM value, which gives room for the single category that these
    // records complete.
    feed({"SO SRCPARAM S1 1 10 400 10 1", "SO MASSFRAX S1 1.0", "SO PARTDENS S1 1.0",
          "SO SRCGROUP ALL"});
    one_group();
    const std::size_t before = messages().size();
    // This one record decodes the kinds, runs the checks and then sets up the deposition, so
    // nothing is called by hand here.
    feed("SO FINISHED");
    EXPECT_EQ(message_ids(before), V{});
    EXPECT_EQ(s->dep.INPD(1), 1);
    // Filled by the deposition setup after the checks, which had to set INPD first for it to know
    // that there is one category.
    EXPECT_NEAR(s->dep.AVGRAV(1, 1), 3.4975e-5, 5e-10);
    EXPECT_EQ(src().NDXSTK(1), 6);  // 10 m: the level at 8 m
}

}  // namespace
