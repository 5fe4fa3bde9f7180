// The expected shares and ratios are worked from the formulas by
// no2_ref.py beside this file (python3 no2_ref.py prints them).
// The OLM and ARM2 NO2 conversions: the hour's per-source NOx values
// (CHI) turned into NO2 and added into the groups, with their debug
// records.
#include "plumex/no2/no2.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "../results/results_fixture.hpp"
#include "plumex/framework/debug_formats.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/driver.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::ResultsTest;
using plumex_test::RunSize;
using V = std::vector<std::string>;
namespace fs = std::filesystem;

// One row of a test's source table. nox is the unconverted concentration and ratio the part of it
// that is already NO2 in the stack.
struct Source {
    double nox, ratio;
    std::vector<int> groups;  // the source groups that hold it
    int olm = 0;              // its OLM group, 0 for none
};

// prefix and the digit k.
std::string numbered(const char* prefix, int k)
{
    // Holds for one digit only: a k of 10 would append ':' and not "10".
    std::string name(prefix);
    name.push_back(static_cast<char>('0' + k));
    return name;
}

// One receptor, sources in groups; the hour 21030105.
class No2Test : public ResultsTest {
protected:
    // Builds a fresh state for one hour. Switches and counts are set before size(r), array
    // elements after it. Since fresh() starts over, a test must set ozone, background and debug
    // flags after this call, but the event member before it, because it is read here.
    void run_of(bool olm, const std::vector<Source>& sources, int groups, int types = 1, int nolm = 0)
    {
        fresh();
        s->sz.EVONLY = event;
        s->sz.NEVE = event ? 1 : 0;
        s->opt.OLM = olm;
        s->opt.ARM2 = !olm;
        s->sz.NOLM = nolm;
        RunSize r;
        r.src = static_cast<int>(sources.size());
        r.grp = groups;
        r.typ = types;
        size(r);
        plumex::Groups& g = s->grp;
        g.NUMOLM = nolm;
        for (int k = 1; k <= nolm; ++k) g.OLMID(k) = numbered("OLM", k);
        for (int k = 1; k <= groups; ++k) g.GRPID(k) = numbered("G", k);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const Source& src = sources[i];
            const int is = static_cast<int>(i) + 1;
            s->src.SRCID(is) = numbered("S", is);
            s->opt.ANO2_RATIO(is) = src.ratio;
            for (int k : src.groups) g.IGROUP(is, k) = 1;
            if (src.olm > 0) {
                g.L_OLMGRP(is) = true;
                g.IGRP_OLM(is, src.olm) = 1;
            }
            // Type 2 gets twice the concentration of type 1. A share worked from type 2's own
            // value would differ, so the tests can tell that type 1's share is applied to both.
            for (int t = 1; t <= types; ++t) s->calc.CHI(1, is, t) = src.nox * t;
        }
        s->opt.NO2EQUIL = 0.9;
        s->opt.ARM2_MIN = 0.5;
        s->opt.ARM2_MAX = 0.9;
        s->met.KURDAT = 21030105;
        plumex::debug_formats(*s);
    }
    // The total of a group at the one receptor in a normal run; the event test reads its sums from
    // s->ev instead.
    double sum(int igrp, int t = 1) const { return s->res.AVEVAL(1, igrp, 1, t); }
    bool event = false;  // an event run: event 1 "EV1" of group 1, hour 5
    // Debug records into the file on the unit.
    fs::path debug_file(bool& flag, int unit)
    {
        // The flag belongs to the current state, so call this after run_of, and before the
        // conversion whose records are wanted.
        flag = true;
        const fs::path p = dir / "no2.dbg";
        open(unit, p, platform::FileStatus::replace);
        return p;
    }
    V debug_records(int unit, const fs::path& p)
    {
        // The file is read only after the unit is closed, so that no record is still held in a
        // buffer. Each debug_file call therefore serves one reading.
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(p);
    }
};

TEST_F(No2Test, OlmShareOfASingleSource)
{
    struct Case { double nox, ratio, equil, o3; bool missing; double share; };
    // The share is the in-stack NO2 plus the NO2 that the ozone can form, over the NOx. First row:
    // (200 * 0.2 + 50 * 46 / 48) / 200 = 0.43958. When the ozone suffices for all the NO, or is
    // missing, the share is NO2EQUIL, held to at most 1.
    const Case cases[] = {
        {200, 0.2, 0.9, 50, false, 0.4395833333333334},
        {46, 0.0, 1.0, 48, false, 1.0},                 // the limiting point: full conversion
        {46, 0.0, 1.0, 47.9, false, 0.9979166666666667},  // just below it
        {46, 0.0, 1.2, 1000, false, 1.0},               // never above 1
        {200, 0.2, 0.9, 50, true, 0.9},                 // missing ozone
        {-10, 0.2, 0.9, 0, false, 0.9},                 // no NOx to limit
        {100, 1.0, 0.9, 0, false, 0.9},                 // all NO2 in stack
    };
    for (const Case& c : cases) {
        run_of(true, {{c.nox, c.ratio, {1}}}, 1, 2);
        s->opt.NO2EQUIL = c.equil;
        s->hr.O3CONC = c.o3;
        s->hr.O3MISS = c.missing;
        plumex::olm_calc(*s);
        EXPECT_NEAR(sum(1), c.share * c.nox, 1e-9) << c.nox << " " << c.o3;
        EXPECT_NEAR(sum(1, 2), c.share * c.nox * 2, 1e-9) << c.nox << " " << c.o3;  // deposition type
    }
}

TEST_F(No2Test, OlmGroupPoolsItsMembers)
{
    // Group 1 holds source 1, group 2 source 2, group 3 both; a source in
    // no group is never summed.
    const std::vector<Source> pooled = {{150, 0.1, {1, 3}, 1}, {50, 0.3, {2, 3}, 1}, {80, 0.5, {}, 0}};
    // The members share one ozone supply: in-stack NO2 is 15 + 15 = 30, ozone 40 adds 40 * 46 / 48
    // = 38.333, and 68.333 / 200 = 0.341667 applies to both sources.
    run_of(true, pooled, 3, 1, 1);
    s->hr.O3CONC = 40;
    plumex::olm_calc(*s);
    EXPECT_NEAR(sum(1), 0.3416666666666667 * 150, 1e-9);
    EXPECT_NEAR(sum(2), 0.3416666666666667 * 50, 1e-9);
    EXPECT_NEAR(sum(3), 0.3416666666666667 * 200, 1e-9);
    EXPECT_EQ(s->grp.IOLM, 1);

    std::vector<Source> alone = pooled;
    // The OLM group still exists but is now empty, so each source has the full ozone to itself.
    // Source 1 gets (15 + 38.333) / 150 = 0.355556. Source 2 has only 35 of NO, less than 38.333,
    // and takes the equilibrium 0.9.
    alone[0].olm = alone[1].olm = 0;
    run_of(true, alone, 3, 1, 1);
    s->hr.O3CONC = 40;
    plumex::olm_calc(*s);
    EXPECT_NEAR(sum(1), 0.3555555555555556 * 150, 1e-9);
    EXPECT_NEAR(sum(2), 0.9 * 50, 1e-9);

    run_of(true, pooled, 3, 1, 1);
    s->hr.O3CONC = 40;
    s->hr.O3MISS = true;
    plumex::olm_calc(*s);
    EXPECT_NEAR(sum(3), 0.9 * 200, 1e-9);
}

TEST_F(No2Test, OlmDebugRecordsAndTheirWriteFailure)
{
    run_of(true, {{150, 0.1, {1}, 1}, {200, 0.2, {1}, 0}}, 1, 1, 1);
    s->hr.O3CONC = 40;
    const fs::path p = debug_file(s->ctl.OLMDEBUG, s->fil.OLMDBG);
    // The last column is the group's running total: 53.333 after source 1, then 53.333 + 78.333 =
    // 131.67 after source 2.
    plumex::olm_calc(*s);
    // Source 1 alone in its OLM group (its share 0.355556), source 2 in
    // none: eight blanks for the OLM group's id.
    EXPECT_EQ(debug_records(s->fil.OLMDBG, p),
              (V{" 21030105     1  G1           1  S1               1  OLM1      0.40000E+02  0.15000E+03"
                 "  0.10000E+00  0.15000E+02  0.88043E+02  0.15000E+03  0.35556E+00  0.53333E+02  0.53333E+02",
                 " 21030105     1  G1           2  S2               1            0.40000E+02  0.20000E+03"
                 "  0.20000E+00  0.40000E+02  0.10435E+03  0.20000E+03  0.39167E+00  0.78333E+02  0.13167E+03"}));
    EXPECT_EQ(message_keys(), V{});

    // The unit not open: one E520, the hour still converted.
    run_of(true, {{150, 0.1, {1}, 1}, {200, 0.2, {1}, 0}}, 1, 1, 1);
    s->hr.O3CONC = 40;
    s->ctl.OLMDEBUG = true;
    // Unit 95 is never opened here. Two source records are due but only one message is expected,
    // so a failed write must not be reported once per source.
    s->fil.OLMDBG = 95;
    plumex::olm_calc(*s);
    EXPECT_EQ(message_keys(), V{"E520|OLM_CALC|OLMDEBUG"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_NEAR(sum(1), 150 * 0.3555555555555556 + 200 * 0.3916666666666667, 1e-9);
}

TEST_F(No2Test, BackgroundIsAddedAfterTheSourcesWithItsRecord)
{
    struct Case { bool olm; double sum; std::string record; };
    // The blanks stand where the source's own columns would be, so the background and the running
    // total line up under the last two columns of a source record.
    const std::string head = " 21030105     1  G1              BACKGROUND";
    // Background is added as it is, after conversion: 0.43958 * 200 + 20 = 107.92. Were it
    // converted with the rest, the total would be lower.
    const Case cases[] = {
        {true, 0.4395833333333334 * 200 + 20, head + std::string(109, ' ') + "  0.20000E+02  0.10792E+03"},
        {false, 0.7175293137540479 * 180 + 20, head + std::string(43, ' ') + "  0.20000E+02  0.14916E+03"},
    };
    for (const Case& c : cases) {
        run_of(c.olm, {{c.olm ? 200.0 : 180.0, 0.2, {1}}}, 1);
        s->grp.GRP_BACK(1) = true;
        s->hr.BGCONC = 20;
        s->hr.O3CONC = 50;
        bool& flag = c.olm ? s->ctl.OLMDEBUG : s->ctl.ARM2DEBUG;
        const int unit = c.olm ? s->fil.OLMDBG : s->fil.ARM2DBG;
        const fs::path p = debug_file(flag, unit);
        c.olm ? plumex::olm_calc(*s) : plumex::arm2_calc(*s);
        EXPECT_NEAR(sum(1), c.sum, 1e-9);
        const V records = debug_records(unit, p);
        ASSERT_EQ(records.size(), 2U);
        EXPECT_EQ(records[1], c.record);
    }
}

TEST_F(No2Test, AFailedAllocationLeavesTheHourUnconverted)
{
    struct Case { bool olm; const char* message; const char* line; };
    const Case cases[] = {
        {true, "E409|OLM_CALC|OLMGROUP", "  Error Occurred During Allocation Arrays for OLM_CALC!"},
        {false, "E409|ARM2_CALC|NOXCONC", "  Error Occurred During Allocation Arrays for ARM2_CALC!"},
    };
    for (const Case& c : cases) {
        run_of(c.olm, {{150, 0.1, {1}, c.olm ? 1 : 0}}, 1, 2, c.olm ? 1 : 0);
        // The limit is set only after run_of, so that it strikes the conversion's work arrays and
        // not the setup of the run itself.
        s->sz.ALLOC_LIMIT = 1;
        const long long bytes = s->sz.ALLOC_BYTES;
        c.olm ? plumex::olm_calc(*s) : plumex::arm2_calc(*s);
        EXPECT_EQ(message_keys(), V{c.message});
        EXPECT_TRUE(s->sz.ALLOC_ERR);
        const V lines = report();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
        // The group stays at zero: after a failed allocation, unconverted NOx must not reach the
        // totals.
        EXPECT_EQ(sum(1), 0.0);
        // The refused allocation must leave the byte count as it was, or later checks against the
        // limit would start from a wrong figure.
        EXPECT_EQ(s->sz.ALLOC_BYTES, bytes);
    }
}

TEST_F(No2Test, Arm2RatioOfTheReceptorsTotalNox)
{
    struct Case { double total, ratio; };
    // The first two totals fall between the bounds; 320 is held at ARM2_MIN and 0 takes ARM2_MAX.
    // At zero the group sums are zero whatever the ratio, so only RATIOARM2 shows the choice.
    const Case cases[] = {{120, 0.883417212653568}, {180, 0.7175293137540479}, {320, 0.5}, {0, 0.9}};
    for (const Case& c : cases) {
        // A quarter of the NOx from a source in no group.
        run_of(false, {{c.total * 0.75, 0, {1, 2}}, {c.total * 0.25, 0, {}}}, 2, 2);
        plumex::arm2_calc(*s);
        EXPECT_NEAR(s->calc.RATIOARM2, c.ratio, 1e-12) << c.total;
        for (int g = 1; g <= 2; ++g) {
            // The ratio comes from the receptor's whole NOx, but only the three quarters held by
            // the grouped source are summed: for 120, 0.88342 * 90.
            EXPECT_NEAR(sum(g), c.ratio * c.total * 0.75, 1e-9) << c.total;
            EXPECT_NEAR(sum(g, 2), c.ratio * c.total * 1.5, 1e-9) << c.total;  // deposition type
        }
    }
}

TEST_F(No2Test, Arm2DebugRecordsAndTheirWriteFailure)
{
    // The ungrouped 30 shows in the record's total of 120, yet has no record of its own.
    run_of(false, {{90, 0, {1}}, {30, 0, {}}}, 1);
    const fs::path p = debug_file(s->ctl.ARM2DEBUG, s->fil.ARM2DBG);
    plumex::arm2_calc(*s);
    EXPECT_EQ(debug_records(s->fil.ARM2DBG, p),
              V{" 21030105     1  G1           1  S1              0.12000E+03  0.90000E+02  0.88342E+00"
                "  0.79508E+02  0.79508E+02"});

    run_of(false, {{90, 0, {1}}, {30, 0, {1}}}, 1);
    s->ctl.ARM2DEBUG = true;
    s->fil.ARM2DBG = 95;
    plumex::arm2_calc(*s);
    EXPECT_EQ(message_keys(), V{"E520|ARM2_CALC|ARM2DEBUG"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_NEAR(sum(1), 120 * 0.883417212653568, 1e-9);
}

TEST_F(No2Test, EvalfileRecordsCarryEachSourcesConvertedValueAndDistance)
{
    // Two sources with an evaluation file, in one group, at receptors 1
    // and 2 on the arc and 3 on none; their records follow the conversion.
    struct Receptor { double distance, nox; };
    struct Source { double qtk; Receptor at[3]; };
    // Receptor 3 has by far the largest NOx, 900, but lies on no arc. If it were let in, it would
    // win over both expected maxima.
    const Source sources[] = {{10, {{100, 200}, {200, 150}, {50, 900}}}, {5, {{300, 50}, {400, 100}, {60, 900}}}};
    struct Case { bool olm; double value[2], distance[2]; };
    // Each value is the arc's largest converted concentration over the emission rate. OLM, source
    // 1: 0.391667 * 200 / 10 = 7.8333 at 100 m, against 6.8333 at 200 m. Source 2: 0.583333 * 100
    // / 5 = 11.6667 at 400 m, against 9 at 300 m.
    const Case cases[] = {
        // OLM, ozone 40, ratio 0.2: shares 0.391667 and 0.455556 (source 1),
        // 0.9 and 0.583333 (source 2) over emission rates 10 and 5.
        {true, {7.833333333333334, 11.666666666666668}, {100, 400}},
        // ARM2: a total NOx of 250 at both receptors, ratio 0.560079.
        {false, {11.2015830078125, 11.2015830078125}, {100, 400}},
    };
    for (const Case& c : cases) {
        fresh();
        s->opt.OLM = c.olm;
        s->opt.ARM2 = !c.olm;
        RunSize r;
        r.src = 2;
        r.rec = 3;
        r.narc = 1;
        size(r);
        s->opt.ANO2_RATIO(1) = s->opt.ANO2_RATIO(2) = 0.2;
        s->opt.NO2EQUIL = 0.9;
        s->opt.ARM2_MIN = 0.5;
        s->opt.ARM2_MAX = 0.9;
        s->hr.O3CONC = 40;
        s->grp.IGROUP(1, 1) = s->grp.IGROUP(2, 1) = 1;
        s->rec.NDXARC(1) = s->rec.NDXARC(2) = 1;
        s->rec.ARCID(1) = "ARC1";
        s->met.KURDAT = 21030105;
        s->met.STABLE = true;
        s->met.ZI = 400;
        std::vector<fs::path> files;
        for (int is = 1; is <= 2; ++is) {
            s->src.SRCID(is) = numbered("S", is);
            s->src.EVAL(is) = true;
            s->out.IELUNT(is) = 60 + is;
            files.push_back(dir / numbered("eval", is));
            open(60 + is, files.back(), platform::FileStatus::replace);
        }
        // The receptor loops of the two sources, as their drivers commit them.
        for (int is = 1; is <= 2; ++is) {
            const Source& src = sources[is - 1];
            w.ISRC = is;
            w.QTK = src.qtk;
            w.HS = 20;
            std::vector<plumex::ArcValues> arcs;
            plumex::Sink sink;
            for (int irec = 1; irec <= 3; ++irec) {
                w.IREC = irec;
                w.DISTR = src.at[irec - 1].distance;
                w.HRVAL[0] = src.at[irec - 1].nox;
                ASSERT_TRUE(plumex::commit_receptor(*s, w, sink, plumex::Outcome::value, false, arcs));
            }
            // Closes the source's receptor loop with its arc values. They are held, not written,
            // because the NO2 share is not yet known.
            plumex::finish_source(*s, w, arcs, false);
            // Nothing written before the conversion.
            EXPECT_TRUE(platform::ok(s->io.units.flush(60 + is)));
            EXPECT_EQ(read_lines(files.back()), V{}) << c.olm;
        }
        c.olm ? plumex::olm_calc(*s) : plumex::arm2_calc(*s);
        // Must follow the conversion, as it writes the held records with the converted values.
        plumex::evalfl_held(*s);
        for (int is = 1; is <= 2; ++is) {
            const std::size_t i = static_cast<std::size_t>(is - 1);
            const V lines = debug_records(60 + is, files[i]);
            ASSERT_EQ(lines.size(), 5U) << c.olm << " source " << is;
            EXPECT_EQ(lines[0].substr(0, 22), " " + numbered("S", is) + std::string(10, ' ') + " 21030105");
            // The fields are cut by fixed column, 13 wide. The value is compared within 5e-6 of
            // itself because the file keeps only a few digits, while the emission rates and
            // distances print exactly.
            const double value = std::strtod(lines[0].substr(31, 13).c_str(), nullptr);
            const double emission = std::strtod(lines[0].substr(44, 13).c_str(), nullptr);
            const double distance = std::strtod(lines[1].substr(9, 13).c_str(), nullptr);
            EXPECT_NEAR(value, c.value[i], 5e-6 * c.value[i]) << c.olm << " source " << is;
            EXPECT_EQ(emission, sources[i].qtk) << c.olm << " source " << is;
            EXPECT_EQ(distance, c.distance[i]) << c.olm << " source " << is;
        }
        // Once written, the record is no longer pending, so it cannot be written again.
        EXPECT_FALSE(s->res.HELDEVAL[0].pending);
    }
}

TEST_F(No2Test, EventRunSumsTheEventGroupWithTheDaysBackground)
{
    // Source 1 in the event's group, source 2 in none; a second output
    // type that an event does not sum; the background of hour 5 is 20.
    struct Case { bool olm; std::vector<Source> sources; double value; std::string record; };
    const std::string head = " 21030105     1  EV1           1  G1              BACKGROUND";
    const Case cases[] = {
        {true, {{200, 0.2, {1}}, {50, 0.2, {}}}, 0.4395833333333334 * 200,
         head + std::string(110, ' ') + "  0.20000E+02  0.10792E+03"},
        // The ratio of the total NOx 120, source 2's included.
        {false, {{90, 0.2, {1}}, {30, 0.2, {}}}, 0.883417212653568 * 90,
         head + std::string(43, ' ') + "  0.20000E+02  0.99508E+02"},
    };
    // Read by run_of, so it is set before the loop.
    event = true;
    for (const Case& c : cases) {
        run_of(c.olm, c.sources, 1, 2);
        plumex::Events& ev = s->ev;
        ev.IEVENT = 1;
        ev.IDXEV(1) = 1;
        ev.EVNAME(1) = "EV1";
        ev.EVAPER(1) = 1;
        s->met.IHOUR = 5;
        // EV_BGCONC is indexed from 0, so element 4 is hour 5; GRPVAL, BACKHR and HRVALS below
        // take the hour itself.
        ev.EV_BGCONC[4] = 20;
        s->hr.BGCONC = 7;  // the normal run's: not used
        s->hr.O3CONC = 50;
        s->grp.GRP_BACK(1) = true;
        bool& flag = c.olm ? s->ctl.OLMDEBUG : s->ctl.ARM2DEBUG;
        const int unit = c.olm ? s->fil.OLMDBG : s->fil.ARM2DBG;
        const fs::path p = debug_file(flag, unit);
        c.olm ? plumex::olm_calc(*s) : plumex::arm2_calc(*s);
        // The group's results include the background, while the per-source ones further down do
        // not. OLM: 87.917 + 20 = 107.917. The doubled second type must not show in any of them.
        EXPECT_NEAR(ev.GRPAVE(1), c.value + 20, 1e-9) << c.olm;
        EXPECT_NEAR(ev.GRPVAL(1, 5), c.value + 20, 1e-9) << c.olm;
        EXPECT_EQ(ev.BACKHR(1, 5), 20) << c.olm;
        EXPECT_EQ(s->res.BACKAVE(1), 20) << c.olm;
        EXPECT_NEAR(ev.HRVALS(5, 1), c.value, 1e-9) << c.olm;
        EXPECT_NEAR(ev.EV_AVEVAL(1), c.value, 1e-9) << c.olm;
        // Source 2 is outside the event's group, so it adds nothing here, although under ARM2 its
        // 30 still counts in the total that sets the ratio.
        EXPECT_EQ(ev.EV_AVEVAL(2), 0.0) << c.olm;
        const V records = debug_records(unit, p);
        // One record for source 1 and one for the background; source 2 gets none.
        ASSERT_EQ(records.size(), 2U) << c.olm;
        EXPECT_EQ(records[1], c.record) << c.olm;
        EXPECT_EQ(message_keys(), V{}) << c.olm;
    }
}

}  // namespace
