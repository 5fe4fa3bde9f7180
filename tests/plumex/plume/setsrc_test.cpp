// The current source loaded from the per-source arrays, by source type.
#include "plumex/plume/setsrc.hpp"

#include <string>

#include "../fixture.hpp"
#include "plumex/input/srckind.hpp"

namespace {

using plumex_test::StateTest;

// Checks which members of the work area each source type loads, which it resets and which it
// leaves alone. SetUp fills the source arrays with numbers that tell their array and source, and
// load() makes one source current. Since w is not cleared between loads, the tests load sources in
// a chosen order and look for values left by the one before.
class SetsrcTest : public StateTest {
protected:
    // Source i has the type at index i - 1. The two pits, 8 and 11, differ in which side is
    // longer, and STACK is there as a type that setsrc does not know.
    static constexpr const char* TYPES[] = {"POINT", "POINTCAP", "POINTHOR", "VOLUME", "AREA",
                                            "AREAPOLY", "AREACIRC", "OPENPIT", "BUOYLINE", "LINE",
                                            "OPENPIT", "STACK"};
    static constexpr int N = 12;

    void SetUp() override
    {
        StateTest::SetUp();
        s->sz.NSRC = N;
        s->sz.NVMAX = 6;
        s->sz.NPDMAX = 2;
        allocate_setup();
        plumex::Sources& c = s->src;
        c.NUMSRC = N;
        // Source i has 100 i + k for the k-th array of the list, so that
        // every member shows where it came from.
        for (int i = 1; i <= N; ++i) {
            c.SRCTYP(i) = TYPES[i - 1];
            const double b = 100.0 * i;
            int k = 1;
            // The order of this list fixes the expected numbers: AXS is 1, AHS 5, AANGLE 13 and
            // APDEFF 17, so 513 is the angle of source 5. A new array belongs at the end, or the
            // numbers in the tests shift.
            for (plumex::Array<double>* a :
                 {&c.AXS, &c.AYS, &c.AZS, &c.AQS, &c.AHS, &c.ADS, &c.AVS, &c.ATS, &c.ASYINI,
                  &c.ASZINI, &c.AXINIT, &c.AYINIT, &c.AANGLE, &c.AXCNTR, &c.AYCNTR, &c.AALPHA,
                  &c.APDEFF}) {
                (*a)(i) = b + k++;
            }
            // Every source gets the factor 2, so a loaded DSFACT of 1 shows that the type ignores
            // it.
            c.ADSFACT(i) = 2.0;
            // Three for every source, so that the four vertices of AREA, LINE and OPENPIT cannot
            // have come from here.
            c.NVERTS(i) = 3;
            for (int v = 1; v <= 7; ++v) {
                c.AXVERT(v, i) = b + 20 + v;
                c.AYVERT(v, i) = b + 30 + v;
            }
        }
        c.AXINIT(11) = 40.0;  // the second pit is 40 by 25 m
        c.AYINIT(11) = 25.0;
        plumex::set_source_kinds(*s);
        plumex::size_work(*s, w);
        s->met.ZI = 1.0e4;
    }

    // Loads source isrc over whatever w holds from earlier loads in the same test; GoogleTest
    // builds a new fixture, and so a new w, for each test.
    void load(int isrc)
    {
        w.ISRC = isrc;
        plumex::setsrc(*s, w);
    }

    plumex::Work w;
};

TEST_F(SetsrcTest, PointTypesLoadTheStackAndTheirDiameterFactor)
{
    const struct {
        int isrc;
        double dsfact;
    } cases[] = {{1, 1.0}, {2, 2.0}, {3, 1.0}};
    for (const auto& c : cases) {
        // Leaves SYINIT at 409 and SZINIT at 410, so the zeros expected below must come from the
        // second load.
        load(4);  // a volume source first: its initial sizes do not stay
        load(c.isrc);
        const double b = 100.0 * c.isrc;
        EXPECT_EQ(w.XS, b + 1);
        EXPECT_EQ(w.YS, b + 2);
        EXPECT_EQ(w.ZS, b + 3);
        EXPECT_EQ(w.QS, b + 4);
        EXPECT_EQ(w.HS, b + 5);
        EXPECT_EQ(w.DS, b + 6);
        EXPECT_EQ(w.VS, b + 7);
        EXPECT_EQ(w.TS, b + 8);
        EXPECT_EQ(w.DSFACT, c.dsfact) << TYPES[c.isrc - 1];
        EXPECT_EQ(w.SYINIT, 0.0);
        EXPECT_EQ(w.SZINIT, 0.0);
    }
}

TEST_F(SetsrcTest, VolumeAfterAreaClearsTheRectangleAndKeepsTheLastStack)
{
    load(1);
    // Sets the rectangle to 511 by 512 with angle 513, which gives the volume source something to
    // clear.
    load(5);
    load(4);
    EXPECT_EQ(w.HS, 405.0);
    EXPECT_EQ(w.SYINIT, 409.0);
    EXPECT_EQ(w.SZINIT, 410.0);
    EXPECT_EQ(w.XINIT, 0.0);
    EXPECT_EQ(w.YINIT, 0.0);
    EXPECT_EQ(w.ANGLE, 0.0);
    // Members of other types keep the values of the sources that loaded them.
    EXPECT_EQ(w.DS, 106.0);
    EXPECT_EQ(w.TS, 108.0);
    EXPECT_EQ(w.NVERT, 4);
    EXPECT_EQ(w.XCNTR, 514.0);
}

TEST_F(SetsrcTest, AreaTypesCopyTheirVerticesAndTheClosingEntry)
{
    // The fill marks entries that no load has written: XVERT[5] must still be -1 after five were
    // copied.
    w.XVERT.assign(w.XVERT.size(), -1.0);
    load(5);  // AREA: four vertices and the closing one
    EXPECT_EQ(w.NVERT, 4);
    // IVERT ends at NVERT + 2, the value a one-based counter has after passing over the vertices
    // and the closing entry: 6 for four vertices, 5 for three.
    EXPECT_EQ(w.IVERT, 6);
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(w.XVERT[v - 1], 520.0 + v) << v;
    EXPECT_EQ(w.YVERT[4], 535.0);
    EXPECT_EQ(w.XVERT[5], -1.0);
    EXPECT_EQ(w.ANGLE, 513.0);
    EXPECT_EQ(w.SZINIT, 510.0);
    EXPECT_EQ(w.XCNTR, 514.0);

    for (int isrc : {6, 7}) {  // AREAPOLY, AREACIRC with NVERTS = 3
        // Reloading the area source puts back its fifth vertex, 525, and its angle, 513: the first
        // must survive the next load and the second must not.
        load(5);
        load(isrc);
        const double b = 100.0 * isrc;
        EXPECT_EQ(w.NVERT, 3);
        EXPECT_EQ(w.IVERT, 5);
        for (int v = 1; v <= 4; ++v) EXPECT_EQ(w.XVERT[v - 1], b + 20 + v) << v;
        EXPECT_EQ(w.XVERT[4], 525.0) << "the fifth entry is the area source's";
        EXPECT_EQ(w.ANGLE, 0.0);
        EXPECT_EQ(w.XINIT, b + 11);
        EXPECT_EQ(w.YINIT, b + 12);
        EXPECT_EQ(w.SZINIT, b + 10);
        EXPECT_EQ(w.YCNTR, b + 15);
    }

    load(10);  // LINE loads as AREA does
    EXPECT_EQ(w.NVERT, 4);
    EXPECT_EQ(w.XVERT[4], 1025.0);
    EXPECT_EQ(w.ANGLE, 1013.0);
}

TEST_F(SetsrcTest, OpenPitReleasesAtTheBaseWithItsHeightAboveThePitBottom)
{
    // A tenth of this is 0.1, so SURFAC is true only if the release height of 0 is tested and not
    // the 805 kept in EMIHGT.
    s->met.ZI = 1.0;
    load(8);
    EXPECT_EQ(w.HS, 0.0);
    EXPECT_EQ(w.EMIHGT, 805.0);
    EXPECT_TRUE(w.SURFAC);
    EXPECT_EQ(w.PALPHA, 816.0);
    EXPECT_EQ(w.PDEFF, 817.0);
    // The length is the longer side whichever axis it lies on: here the second one, 812 against
    // 811, and in source 11 the first, 40 against 25.
    EXPECT_EQ(w.PITLEN, 812.0);
    EXPECT_EQ(w.PITWID, 811.0);
    EXPECT_EQ(w.NVERT, 4);
    EXPECT_EQ(w.XVERT[4], 825.0);

    load(11);
    EXPECT_EQ(w.PITLEN, 40.0);
    EXPECT_EQ(w.PITWID, 25.0);
    // With equal sides both members take the same value.
    s->src.AYINIT(11) = 40.0;
    load(11);
    EXPECT_EQ(w.PITLEN, 40.0);
    EXPECT_EQ(w.PITWID, 40.0);

    load(1);  // the pit members are cleared for any other source
    EXPECT_EQ(w.PALPHA, 0.0);
    EXPECT_EQ(w.PDEFF, 0.0);
    EXPECT_EQ(w.PITLEN, 0.0);
    EXPECT_EQ(w.PITWID, 0.0);
    EXPECT_EQ(w.EMIHGT, 1105.0) << "kept from the last pit";
}

TEST_F(SetsrcTest, BuoyantLineChangesOnlyTheRateAndTheResets)
{
    // Gives the position, height and initial sizes known values, so that what the buoyant line
    // keeps can be told from what it resets.
    load(4);
    load(9);
    EXPECT_EQ(w.QS, 904.0);
    EXPECT_EQ(w.XS, 401.0);
    EXPECT_EQ(w.YS, 402.0);
    EXPECT_EQ(w.ZS, 403.0);
    EXPECT_EQ(w.HS, 405.0);
    EXPECT_EQ(w.SYINIT, 0.0);
    EXPECT_EQ(w.SZINIT, 0.0);

    load(12);  // a type outside the table loads nothing
    // Still the rate of source 9; source 12 has 1204 in its array.
    EXPECT_EQ(w.QS, 904.0);
    EXPECT_EQ(w.XS, 401.0);
}

TEST_F(SetsrcTest, SurfaceLayerReleaseIsStrictlyBelowATenthOfTheMixingHeight)
{
    // At 500 the limit is 50, so a height of 50 is already outside and 49.999 inside. With a
    // mixing height of 0 even a release at 0 does not qualify, because 0 is not below 0.
    const struct {
        double hs, zi;
        bool surfac;
    } cases[] = {{50.0, 500.0, false}, {49.999, 500.0, true}, {0.0, 0.0, false}, {0.0, 1.0, true}};
    for (const auto& c : cases) {
        s->src.AHS(1) = c.hs;
        s->met.ZI = c.zi;
        load(1);
        EXPECT_EQ(w.SURFAC, c.surfac) << "HS " << c.hs << " ZI " << c.zi;
    }
}

TEST_F(SetsrcTest, ParticleCategoriesAreCopiedOnlyUpToTheirCount)
{
    plumex::Deposition& d = s->dep;
    d.INPD(2) = 2;
    // The source arrays count categories from 1 and the work arrays from 0, so PDIAM[1] is
    // category 2, with 20.0, and PDENS[1] is 1.5 + 2 = 3.5.
    for (int k = 1; k <= 2; ++k) {
        d.APDIAM(k, 2) = 10.0 * k;
        d.APHI(k, 2) = 0.5;
        d.APDENS(k, 2) = 1.5 + k;
        d.AVGRAV(k, 2) = 0.01 * k;
        d.ATSTOP(k, 2) = 0.001 * k;
    }
    load(2);
    EXPECT_EQ(w.NPD, 2);
    EXPECT_EQ(w.PDIAM[1], 20.0);
    EXPECT_EQ(w.PHI[0], 0.5);
    EXPECT_EQ(w.PDENS[1], 3.5);
    EXPECT_EQ(w.VGRAV[1], 0.02);
    EXPECT_EQ(w.TSTOP[0], 0.001);

    load(1);  // a gas: the arrays keep the last particle source's values
    // NPD is what tells that there are no categories; the arrays alone would still look like those
    // of source 2.
    EXPECT_EQ(w.NPD, 0);
    EXPECT_EQ(w.PDIAM[1], 20.0);
}

}  // namespace
