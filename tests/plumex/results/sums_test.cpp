// Group sums, background sums, period averages and the clearing of the
// result arrays.
#include "plumex/results/sums.hpp"

#include <numeric>

#include "plumex/hourloop/hourloop.hpp"
#include "results_fixture.hpp"

namespace {

using plumex_test::ResultsTest;
using plumex_test::RunSize;

// Starting from 0.0 makes the sum a double for integer arrays too. The tests compare it with the
// sum of the elements they expect to change, which shows that nothing else in the array grew.
template <class T>
double total(const plumex::Array<T>& a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}

class SumsTest : public ResultsTest {};

TEST_F(SumsTest, AverDividesTheConcentrationByTheValidHoursButNotBelowThreeQuarters)
{
    // The divisor follows the hours in the period, not its nominal length: the 720-hour case holds
    // 744 hours, so 0.75 * 744 + 0.4 = 558.4 gives 558, against 744 - 200 = 544 valid hours.
    struct Case { int kave, hours, calm, missing; double divisor; };
    // divisor = max(nearest(0.75 n + 0.4), n - calm - missing); 1 for a 1-hour period
    const Case cases[] = {
        {12, 12, 5, 0, 9},     // max(9, 7)
        {6, 6, 0, 0, 6},       // max(5, 6)
        {4, 4, 0, 2, 3},       // max(3, 2)
        {24, 24, 10, 0, 18},   // max(18, 14)
        {24, 24, 2, 0, 22},    // max(18, 22)
        {3, 3, 3, 0, 3},       // max(3, 0)
        {720, 744, 200, 0, 558},  // a 31-day month: max(558, 544)
        {1, 1, 1, 0, 1},       // never divided
    };
    RunSize r;
    r.rec = 2;
    r.grp = 2;
    r.typ = 2;
    r.kave.clear();
    // Each case becomes an averaging period of one run, so period a belongs to cases[a - 1] in the
    // loops below.
    for (const Case& c : cases) r.kave.push_back(c.kave);
    size(r);
    plumex::Results& res = s->res;
    // Most divisors go into 2520 evenly, but 22 and 558 do not, hence the check to within rounding
    // for concentration. Type 2 is not divided and is compared exactly.
    res.AVEVAL.fill(2520.0);
    for (int a = 1; a <= s->opt.NUMAVE; ++a) {
        const Case& c = cases[a - 1];
        res.NUMHRS(a) = c.hours;
        res.NUMCLM(a) = c.calm;
        res.NUMMSG(a) = c.missing;
    }
    // The periods are averaged one by one with all sums already in place. A call that reached
    // beyond its own period would divide some values twice and fail below.
    for (int a = 1; a <= s->opt.NUMAVE; ++a) plumex::aver(*s, a);
    for (int a = 1; a <= s->opt.NUMAVE; ++a) {
        const Case& c = cases[a - 1];
        for (int g = 1; g <= 2; ++g) {
            for (int i = 1; i <= 2; ++i) {
                EXPECT_DOUBLE_EQ(res.AVEVAL(i, g, a, 1), 2520.0 / c.divisor) << "period " << c.kave;
                EXPECT_EQ(res.AVEVAL(i, g, a, 2), 2520.0) << "deposition is a period total";
            }
        }
        // The counters must outlive aver, because hivals takes the calm and missing flags from
        // them and clears them itself.
        EXPECT_EQ(res.NUMHRS(a), c.hours);
        EXPECT_EQ(res.NUMCLM(a), c.calm);
        EXPECT_EQ(res.NUMMSG(a), c.missing);
    }
}

TEST_F(SumsTest, SumvalAddsTheValueOfASourceOnlyIntoTheGroupsThatHoldIt)
{
    RunSize r;
    r.rec = 3;
    r.grp = 3;
    r.typ = 2;
    r.src = 2;
    r.kave = {1, 24};
    r.period = true;
    r.seasonhr = true;
    size(r);
    plumex::Results& res = s->res;
    s->grp.IGROUP(1, 1) = 1;  // source 1 in groups 1 and 3, source 2 in group 2
    s->grp.IGROUP(1, 3) = 1;
    s->grp.IGROUP(2, 2) = 1;
    // Group 3 also holds source 1 but has no SEASONHR output, so it gets short-term and long-term
    // sums and no season-by-hour sum.
    s->out.ISEAHR(1) = 1;
    s->met.ISEAS = 2;
    s->met.IHOUR = 7;

    w.ISRC = 1;
    w.IREC = 2;
    w.HRVAL = {3.0, 0.0, 0.0, 0.0};
    // Without a group argument one call serves all groups that hold the source; the later calls
    // with a third argument are limited to that group.
    plumex::sumval(*s, w);
    for (int a = 1; a <= 2; ++a) {
        EXPECT_EQ(res.AVEVAL(2, 1, a, 1), 3.0);
        EXPECT_EQ(res.AVEVAL(2, 3, a, 1), 3.0);
    }
    // 3.0 in two groups and two averaging periods makes 12.
    EXPECT_EQ(total(res.AVEVAL), 12.0);  // nothing in group 2, other receptors or type 2
    EXPECT_EQ(res.ANNVAL(2, 1, 1), 3.0);
    EXPECT_EQ(res.ANNVAL(2, 3, 1), 3.0);
    EXPECT_EQ(total(res.ANNVAL), 6.0);
    EXPECT_EQ(res.SHVALS(2, 1, 2, 7, 1), 3.0);  // only the SEASONHR group
    EXPECT_EQ(total(res.SHVALS), 3.0);

    // A value of 0 adds nothing; neither does a group without the source.
    w.HRVAL = {0.0, 0.0, 0.0, 0.0};
    plumex::sumval(*s, w);
    w.ISRC = 2;
    w.HRVAL = {1.0, 2.0, 0.0, 0.0};
    plumex::sumval(*s, w, 1);
    plumex::sumval(*s, w, 3);
    EXPECT_EQ(total(res.AVEVAL), 12.0);

    // Without PERIOD or ANNUAL the long-term sums stay as they are.
    s->opt.PERIOD = false;
    // Group 2 does hold source 2, so 1.0 and 2.0 enter both averaging periods and the total goes
    // from 12 to 12 + 2 * 3 = 18. ANNUAL is off as well, and group 2 has no SEASONHR output.
    plumex::sumval(*s, w, 2);
    EXPECT_EQ(res.AVEVAL(2, 2, 1, 1), 1.0);
    EXPECT_EQ(res.AVEVAL(2, 2, 2, 2), 2.0);
    EXPECT_EQ(total(res.AVEVAL), 18.0);
    EXPECT_EQ(total(res.ANNVAL), 6.0);
    EXPECT_EQ(total(res.SHVALS), 3.0);
}

TEST_F(SumsTest, SumbackAddsTheBackgroundToEveryTypeAndTalliesItOncePerType)
{
    RunSize r;
    r.rec = 3;
    r.grp = 2;
    r.typ = 2;  // CONC and DDEP
    r.kave = {1, 24};
    r.period = true;
    r.seasonhr = true;
    r.background = true;
    size(r);
    plumex::Results& res = s->res;
    // Both groups have SEASONHR output but only group 1 takes background, so the unchanged values
    // of group 2 depend on this flag alone.
    s->grp.GRP_BACK(1) = true;
    s->out.ISEAHR(1) = 1;
    s->out.ISEAHR(2) = 1;
    s->met.ISEAS = 3;
    s->met.IHOUR = 24;
    s->hr.BGCONC = 5.0;
    // A starting value of 1 tells adding from overwriting: 1 + 5 must give 6.
    res.AVEVAL.fill(1.0);
    for (int g = 1; g <= 2; ++g) plumex::sumback(*s, g);
    for (int t = 1; t <= 2; ++t) {
        for (int i = 1; i <= 3; ++i) {
            for (int a = 1; a <= 2; ++a) {
                EXPECT_EQ(res.AVEVAL(i, 1, a, t), 6.0);
                EXPECT_EQ(res.AVEVAL(i, 2, a, t), 1.0);
            }
            EXPECT_EQ(res.ANNVAL(i, 1, t), 5.0);
            EXPECT_EQ(res.SHVALS(i, 1, 3, 24, t), 5.0);
        }
    }
    // 5.0 for three receptors and two types makes 30, all of it in group 1.
    EXPECT_EQ(total(res.ANNVAL), 30.0);
    EXPECT_EQ(total(res.SHVALS), 30.0);
    // The tallies have no receptor or type index. They grow by 5 for each of the two types, giving
    // 10, and not again for each receptor or averaging period.
    EXPECT_EQ(res.BACKAVE(1), 10.0);
    EXPECT_EQ(res.BACKANN(1), 10.0);
    EXPECT_EQ(res.BACKSEASHR(1, 3, 24), 10.0);
    EXPECT_EQ(res.BACKAVE(2), 0.0);
    EXPECT_EQ(total(res.BACKSEASHR), 10.0);

    // One receptor computed (the MAXDCONT replay): the others stay.
    s->rec.NUMREC = 1;
    // The arrays keep their size of three receptors; the loop follows NUMREC, so only receptor 1
    // goes from 6 to 11.
    plumex::sumback(*s, 1);
    EXPECT_EQ(res.AVEVAL(1, 1, 2, 2), 11.0);
    EXPECT_EQ(res.AVEVAL(2, 1, 2, 2), 6.0);
}

TEST_F(SumsTest, ResiniClearsEveryResultArrayAndLeavesTheYearCounts)
{
    RunSize r;
    r.rec = 2;
    r.grp = 2;
    r.kave = {1, 24};
    r.nhival = 2;
    r.nmxval = 2;
    r.period = true;
    r.annual = true;
    r.seasonhr = true;
    r.background = true;
    size(r);
    plumex::Results& res = s->res;
    // A braced list of pointers needs a single element type, so the real, integer and text arrays
    // are filled and checked in three separate loops.
    for (auto* a : {&res.AVEVAL, &res.ANNVAL, &res.SHVALS, &res.SUMANN, &res.HIVALU, &res.HMAX, &res.RMXVAL,
                    &res.AMXVAL, &res.BACKAVE, &res.BACKANN, &res.BACKSEASHR})
        a->fill(7.0);
    for (auto* a : {&res.NUMHRS, &res.NUMCLM, &res.NUMMSG, &res.NHIDAT, &res.HMDATE, &res.HMLOC, &res.MXDATE,
                    &res.MXLOCA, &res.IMXLOC})
        a->fill(7);
    for (auto* a : {&res.HCLMSG, &res.MCLMSG, &res.HMCLM}) a->fill("c");
    res.IANHRS = res.IANCLM = res.IANMSG = res.NSKIPTOT = 4;
    res.NSEAHR[1][2] = res.NSEACM[3][23] = 9;
    s->hr.NTOTHRS = 5;
    s->hr.NUMYRS = 2;
    s->hr.NREMAIN = 3;

    plumex::resini(*s);
    for (auto* a : {&res.AVEVAL, &res.ANNVAL, &res.SHVALS, &res.SUMANN, &res.HIVALU, &res.HMAX, &res.RMXVAL,
                    &res.AMXVAL, &res.BACKAVE, &res.BACKANN, &res.BACKSEASHR}) {
        // An array without elements would also total 0, so the size check makes sure there was
        // something to clear. The run options above are switched on to get these arrays allocated.
        ASSERT_GT(a->size(), 0u);
        EXPECT_EQ(total(*a), 0.0);
    }
    for (auto* a : {&res.NUMHRS, &res.NUMCLM, &res.NUMMSG, &res.NHIDAT, &res.HMDATE, &res.HMLOC, &res.MXDATE,
                    &res.MXLOCA, &res.IMXLOC}) {
        ASSERT_GT(a->size(), 0u);
        EXPECT_EQ(total(*a), 0.0);
    }
    for (auto* a : {&res.HCLMSG, &res.MCLMSG, &res.HMCLM}) {
        // A cleared flag is one blank, the same value the ranked tables show for a period with
        // neither calm nor missing hours.
        for (const auto& f : *a) EXPECT_EQ(f.str(), " ");
    }
    EXPECT_EQ(res.IANHRS + res.IANCLM + res.IANMSG + res.NSKIPTOT, 0);
    EXPECT_EQ(res.NSEAHR[1][2] + res.NSEACM[3][23], 0);
    EXPECT_EQ(s->hr.NTOTHRS, 5);
    EXPECT_EQ(s->hr.NUMYRS, 2);
    EXPECT_EQ(s->hr.NREMAIN, 3);
}


class No2SumsTest : public ResultsTest {
protected:
    // Two receptors, two groups, two output types, 1-hour and 24-hour
    // periods and PERIOD; each group with a SEASONHR file.
    void size_no2(bool psdcredit = false)
    {
        // These options are set before size() so that the allocation sees them; the per-group
        // SEASONHR switches come after it because their array must exist first.
        s->opt.PVMRM = psdcredit;
        s->opt.PSDCREDIT = psdcredit;
        RunSize r;
        r.rec = 2;
        r.grp = 2;
        r.typ = 2;
        r.kave = {1, 24};
        r.period = true;
        r.seasonhr = true;
        r.background = true;
        size(r);
        s->out.ISEAHR(1) = 1;
        s->out.ISEAHR(2) = 1;
        s->met.ISEAS = 2;
        s->met.IHOUR = 7;
    }
};

TEST_F(No2SumsTest, SumbackNo2AddsThePositiveBackgroundOfAGroupWithoutTallies)
{
    size_no2();
    plumex::Results& res = s->res;
    s->grp.GRP_BACK(2) = true;
    s->hr.BGCONC = 4.0;
    // Each call handles one receptor and one group, unlike sumback, which goes through all
    // receptors of the run.
    plumex::sumback_no2(*s, 2, 2);
    for (int t = 1; t <= 2; ++t) {
        for (int a = 1; a <= 2; ++a) EXPECT_EQ(res.AVEVAL(2, 2, a, t), 4.0);
        EXPECT_EQ(res.ANNVAL(2, 2, t), 4.0);
        EXPECT_EQ(res.SHVALS(2, 2, 2, 7, t), 4.0);
    }
    // Receptor 2 and group 2 alone; no background tallies.
    EXPECT_EQ(total(res.AVEVAL), 16.0);
    EXPECT_EQ(total(res.ANNVAL), 8.0);
    EXPECT_EQ(total(res.SHVALS), 8.0);
    EXPECT_EQ(total(res.BACKAVE) + total(res.BACKANN) + total(res.BACKSEASHR), 0.0);

    // Without the group's SEASONHR file the season-by-hour sums stay.
    s->out.ISEAHR(2) = 0;
    plumex::sumback_no2(*s, 2, 2);
    EXPECT_EQ(res.AVEVAL(2, 2, 1, 2), 8.0);
    EXPECT_EQ(res.ANNVAL(2, 2, 1), 8.0);
    EXPECT_EQ(total(res.SHVALS), 8.0);

    // No background in the hour, or a group without it: nothing.
    for (const double bg : {0.0, -1.0}) {
        // A negative background must be ignored like 0, not subtracted from the sums.
        s->hr.BGCONC = bg;
        plumex::sumback_no2(*s, 1, 2);
    }
    s->hr.BGCONC = 4.0;
    plumex::sumback_no2(*s, 1, 1);
    // Only the first two calls added anything: 2 * 16 = 32 here and 2 * 8 = 16 in the long-term
    // sums.
    EXPECT_EQ(total(res.AVEVAL), 32.0);
    EXPECT_EQ(total(res.ANNVAL), 16.0);
}

TEST_F(No2SumsTest, SumvalpsdFormsTheNaaqsAndTheIncrementGroups)
{
    size_no2(true);
    plumex::Results& res = s->res;
    for (int t = 1; t <= 2; ++t) {
        s->calc.ABVAL(1, t) = 3.0;
        s->calc.BCVAL(1, t) = 5.0;
    }
    // The result is checked after all three source sets: group 1 ends at ABVAL = 3, group 2 at
    // ABVAL - BCVAL = 3 - 5 = -2. A negative increment is kept and not cut off at 0.
    plumex::sumvalpsd(*s, 1, plumex::PvmrmSources::naaqsrc);
    plumex::sumvalpsd(*s, 1, plumex::PvmrmSources::allbase);
    plumex::sumvalpsd(*s, 1, plumex::PvmrmSources::allsrcs);
    for (int t = 1; t <= 2; ++t) {
        for (int a = 1; a <= 2; ++a) {
            EXPECT_EQ(res.AVEVAL(1, 1, a, t), 3.0);
            EXPECT_EQ(res.AVEVAL(1, 2, a, t), -2.0);  // the retired baseline outweighs the increment
        }
        EXPECT_EQ(res.ANNVAL(1, 1, t), 3.0);
        EXPECT_EQ(res.ANNVAL(1, 2, t), -2.0);
    }
    // Each averaging period and type contributes 3 - 2 = 1, so the total is 4, and 2 for the
    // long-term sums with their two types.
    EXPECT_EQ(total(res.AVEVAL), 4.0);
    EXPECT_EQ(total(res.ANNVAL), 2.0);
    // Both groups have SEASONHR output switched on in size_no2, so the zero comes from sumvalpsd
    // itself.
    EXPECT_EQ(total(res.SHVALS), 0.0);  // never the season-by-hour sums

    // Without PERIOD or ANNUAL only the short-term sums grow.
    s->opt.PERIOD = false;
    // A second pass brings group 1 from 3 to 6 and shows that the sums accumulate.
    plumex::sumvalpsd(*s, 1, plumex::PvmrmSources::naaqsrc);
    EXPECT_EQ(res.AVEVAL(1, 1, 2, 2), 6.0);
    EXPECT_EQ(total(res.ANNVAL), 2.0);
}

}  // namespace
