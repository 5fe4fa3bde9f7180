// The open-pit driver: the receptors inside the pit, the hour whose
// emission does not escape, the virtual point of the effective pit, the
// evaluation file and the debug blocks.
#include "plumex/sources/ocalc.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../plume/area_plume.hpp"
#include "../plume/source_fixture.hpp"
#include "plumex/sources/acalc.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::count_lines;
using plumex_test::read_lines;
using plumex_test::RunSize;

// The pit's wind speed at 10 m in the fixture's hour: 1 + 0.8 ln(1 + z)
// taken linearly between the grid's levels at 8 m and 14 m.
const double UREF10 = 2.893999828206573;
// A pit 60 m wide (x 0..60) and 120 m long (y 0..120), 9 m deep with the
// emissions 3 m above its bottom: from the west the wind runs across it,
// the along-wind length is 60 m and the relative depth 0.1, so that the
// emitting fraction is sqrt(1 - 1.7 0.1^(1/3)).
const double PITFRA = 0.4592710509991105;

class OcalcTest : public plumex_test::SourceTest {
protected:
    void run_size(RunSize r, bool olm = false)
    {
        s->sz.NVMAX = 8;
        s->sz.NPDMAX = 2;
        size_run(r, olm);
        s->opt.EMIFAC(1) = 1.0e6;
        s->met.KST = 4;
        for (int i = 1; i <= r.rec; ++i) s->rec.AZELEV(i) = s->rec.AZHILL(i) = 0.0;
    }

    // Source i: the pit with the rate qs per unit area.
    void pit(int i, double qs = 1.0)
    {
        place(i, SourceKind::openpit, 0.0, 0.0, 3.0, qs);
        plumex::Sources& src = s->src;
        const double c[5][2] = {{0, 0}, {0, 120}, {60, 120}, {60, 0}, {0, 0}};
        for (int j = 1; j <= 5; ++j) {
            src.AXVERT(j, i) = c[j - 1][0];
            src.AYVERT(j, i) = c[j - 1][1];
        }
        src.NVERTS(i) = 4;
        src.AXCNTR(i) = 30.0;
        src.AYCNTR(i) = 60.0;
        src.AXINIT(i) = 60.0;
        src.AYINIT(i) = 120.0;
        src.AALPHA(i) = 0.0;
        src.APDEFF(i) = 9.0;
        src.ASZINI(i) = 1.5;
    }

    // Two particle sizes of source i, half the mass each, escaping by the
    // fractions 1/1.1 and 1/2.
    void particles(int i)
    {
        plumex::Deposition& d = s->dep;
        d.INPD(i) = 2;
        d.APHI(1, i) = d.APHI(2, i) = 0.5;
        d.AVGRAV(1, i) = 0.1 * 0.029 * UREF10;
        d.AVGRAV(2, i) = 0.029 * UREF10;
        d.APDIAM(1, i) = d.APDIAM(2, i) = 1.0;
        d.APDENS(1, i) = d.APDENS(2, i) = 1.0;
    }

    // Source i as an AREA source over the effective pit that w holds,
    // with the effective pit's rate.
    void effective_area(int i)
    {
        place(i, SourceKind::area, w.XVERT[0], w.YVERT[0], 0.0, w.QEFF);
        plumex::Sources& src = s->src;
        for (int j = 1; j <= 5; ++j) {
            src.AXVERT(j, i) = w.XVERT[static_cast<std::size_t>(j - 1)];
            src.AYVERT(j, i) = w.YVERT[static_cast<std::size_t>(j - 1)];
        }
        src.NVERTS(i) = 4;
        src.AXCNTR(i) = w.XCNTR;
        src.AYCNTR(i) = w.YCNTR;
        src.AXINIT(i) = w.XEFF;
        src.AYINIT(i) = w.YEFF;
        src.AANGLE(i) = 0.0;
        src.ASZINI(i) = 1.5;
        // The pit's release values come from the grid level of its
        // emission height (the source input's level for it).
        src.NDXSTK(i) = src.NDXSTK(1);
    }

    std::vector<std::string> file(const char* name, int unit)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        return read_lines(dir / name);
    }
};

TEST_F(OcalcTest, ReceptorsInsideThePitGetNoValue)
{
    // Inside, on the downwind edge, on a corner and outside downwind.
    const double rec[][2] = {{30, 60}, {60, 60}, {60, 120}, {200, 60}};
    run_size({.rec = 4, .src = 1});
    hour(true);
    pit(1);
    for (int i = 1; i <= 4; ++i) receptor(i, rec[i - 1][0], rec[i - 1][1]);
    w.ISRC = 1;
    plumex::ocalc(*s, w);
    ASSERT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(sum(1), 0.0);
    EXPECT_GT(sum(2), 0.0);
    EXPECT_GT(sum(3), 0.0);
    EXPECT_GT(sum(4), 0.0);
    EXPECT_NEAR(w.PITFRA, PITFRA, 1e-10);
    EXPECT_NEAR(w.QTK, 1.0 / PITFRA, 1e-9);  // the effective pit's rate, again after the loop
}

TEST_F(OcalcTest, EachEventsReceptorIsTestedAgainstThePit)
{
    // An event run under OLM: the event's value stays in the store.
    run_size({.rec = 3, .src = 1}, true);
    s->sz.EVONLY = true;
    s->rec.NUMREC = 1;
    hour(true);
    pit(1);
    receptor(1, 200.0, 60.0);
    receptor(2, 30.0, 60.0);  // inside
    receptor(3, 60.0, 60.0);  // on the edge
    w.ISRC = 1;
    for (int e : {1, 2, 3}) {
        s->ev.IEVENT = e;
        s->calc.CHI(1, 1, 1) = -1.0;
        plumex::ocalc(*s, w);
        if (e == 2) {
            EXPECT_EQ(s->calc.CHI(1, 1, 1), 0.0) << e;
        } else {
            EXPECT_GT(s->calc.CHI(1, 1, 1), 0.0) << e;
        }
    }
}

TEST_F(OcalcTest, EvaluationArcsOnlyWhenTheEmissionEscapes)
{
    for (double qs : {0.0, 1.0}) {
        SCOPED_TRACE(qs);
        SetUp();
        run_size({.rec = 2, .src = 1, .narc = 1});
        hour(true);
        pit(1, qs);
        receptor(1, 300.0, 60.0);
        receptor(2, 500.0, 60.0);
        s->rec.NDXARC(1) = s->rec.NDXARC(2) = 1;
        s->rec.ARCID(1) = "ARC1";
        s->src.EVAL(1) = true;
        s->out.IELUNT(1) = 61;
        open(61, dir / "eval.out", platform::FileStatus::replace);
        s->res.ARCMAX(1) = 99.0;
        w.ISRC = 1;
        plumex::ocalc(*s, w);
        if (qs == 0.0) {
            // Returned before the reset: nothing reset, summed or written.
            EXPECT_EQ(s->res.ARCMAX(1), 99.0);
            EXPECT_EQ(sum(1), 0.0);
            EXPECT_TRUE(file("eval.out", 61).empty());
        } else {
            // The nearer receptor's value per unit of the effective pit's rate.
            EXPECT_DOUBLE_EQ(s->res.ARCMAX(1), sum(1) / (1.0e6 / PITFRA));
            EXPECT_FALSE(file("eval.out", 61).empty());
        }
    }
}

TEST_F(OcalcTest, VirtualPointCarriesTheEffectivePitsEmission)
{
    // Under FASTAREA a distant receptor sees the effective pit as a point
    // of rate QTK XEFF YEFF: as an AREA source over the effective pit at
    // its rate does. Gas and particles, stable and convective.
    for (bool stable : {true, false}) {
        for (bool part : {false, true}) {
            SCOPED_TRACE(std::to_string(stable) + " " + std::to_string(part));
            SetUp();
            run_size({.rec = 2, .grp = 2, .src = 2});
            hour(stable);
            s->opt.FASTAREA = true;
            s->calc.MAXDIST = 80000.0;
            pit(1);
            if (part) particles(1);
            receptor(1, 5000.0, 100.0);
            receptor(2, 150.0, 70.0);  // near: integrated
            s->grp.IGROUP(2, 1) = 0;
            s->grp.IGROUP(2, 2) = 1;
            s->grp.IGROUP(1, 2) = 0;
            w.ISRC = 1;
            ASSERT_TRUE(plumex::pit_setup(*s, w));
            const double rate = w.QTK * w.XEFF * w.YEFF;
            EXPECT_NEAR(rate, 60.0 * 120.0 * (part ? (0.5 / 1.1 + 0.25) : 1.0), 1e-9);
            effective_area(2);
            if (part) {
                // The escaping shares as the area's own size fractions.
                particles(2);
                s->dep.APHI(1, 2) = w.PHI[0];
                s->dep.APHI(2, 2) = w.PHI[1];
            }
            plumex::ocalc(*s, w);
            w.ISRC = 2;
            plumex::acalc(*s, w);
            ASSERT_FALSE(s->msg.RUNERR);
            ASSERT_GT(sum(1, 1, 1), 0.0);
            EXPECT_NEAR(sum(1, 1, 1), sum(1, 1, 2), 1e-12 * sum(1, 1, 2));
            EXPECT_NEAR(sum(2, 1, 1), sum(2, 1, 2), 1e-9 * sum(2, 1, 2));
        }
    }
}

TEST_F(OcalcTest, ParticleBlockOnTheAreaOrTheModelDebugFile)
{
    for (bool area : {true, false}) {
        SCOPED_TRACE(area);
        SetUp();
        run_size({.rec = 1, .src = 1});
        hour(true);
        pit(1);
        particles(1);
        receptor(1, 200.0, 60.0);
        s->ctl.AREADBG = area;
        s->ctl.DEBUG = !area;
        open(s->fil.AREADBUNT, dir / "area.dbg", platform::FileStatus::replace);
        open(s->fil.DBGUNT, dir / "model.dbg", platform::FileStatus::replace);
        w.ISRC = 1;
        plumex::ocalc(*s, w);
        const std::vector<std::string> a = file("area.dbg", s->fil.AREADBUNT);
        const std::vector<std::string> m = file("model.dbg", s->fil.DBGUNT);
        const std::vector<std::string>& l = area ? a : m;
        const std::vector<std::string>& other = area ? m : a;
        for (const char* line : {" ESCAPE FRACTIONS        =    0.909     0.500",
                                 " ADJUSTED EMISSION RATES =    0.455     0.250",
                                 " ADJUSTED MASS FRACTIONS =    0.645     0.355",
                                 " OPENPIT PARTICLE CHARACTERISTICS:", " --------------------------------"}) {
            // Whole lines: no blanks after the last value.
            EXPECT_EQ(std::count(l.begin(), l.end(), std::string(line)), 1) << line;
            EXPECT_EQ(count_lines(other, line), 0) << line;
        }
        EXPECT_EQ(count_lines(l, " DETAIL INFORMATION ON THE OPENPIT SOURCE :S1"), 1);
        EXPECT_EQ(count_lines(l, " EFFECTIVE PIT COORDINATES:"), 1);
        // Neither the hour nor the receptor record of the area driver.
        EXPECT_EQ(count_lines(a, "AREA Debug Sub_ACALC:   YYMMDDHH = 21070112"), 0);
        EXPECT_EQ(count_lines(a, " SRCID= S1            IREC=      1"), 0);
        EXPECT_EQ(count_lines(a, "AREA Debug Sub_ARDIST: "), area ? 1 : 0);
        EXPECT_EQ(count_lines(m, " PLUMEX OPENPIT SOURCE COMPONENT"), area ? 0 : 1);
        // The effective pit's rate, the escaping rate over its share, in
        // free format after the text's own blank.
        std::size_t k = 0;
        while (k < l.size() && l[k].find("  EMISSION RATE OF EFFECTIVE PIT = ") != 0) ++k;
        ASSERT_LT(k, l.size());
        EXPECT_NEAR(std::stod(l[k].substr(l[k].find('=') + 1)), (0.5 / 1.1 + 0.25) / PITFRA, 1e-5);
        ASSERT_LT(k + 1, l.size());
        EXPECT_EQ(l[k + 1], "");
    }
}

}  // namespace
