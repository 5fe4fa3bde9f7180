// The ranked receptor and overall tables of period values.
#include "plumex/results/hivals.hpp"

#include <string>
#include <utility>
#include <vector>

#include "results_fixture.hpp"

namespace {

using plumex_test::ResultsTest;
using plumex_test::RunSize;

class HivalsTest : public ResultsTest {
protected:
    // A run of rec receptors, one group, typ output types, the averaging
    // periods kave and the table sizes, whose hours are modelled.
    void start(std::vector<int> kave, int nhival, int nmxval, int rec = 1, int typ = 1)
    {
        RunSize r;
        r.rec = rec;
        r.typ = typ;
        r.kave = std::move(kave);
        r.nhival = nhival;
        r.nmxval = nmxval;
        size(r);
        s->hr.CALCS = true;
    }
    // One period of averaging period iave ends at date with the values v
    // (receptor by receptor) in the first group and every output type t
    // (type t gets v times 10^(t-1)), after hours, calm and missing hours.
    void period(int iave, int date, const std::vector<double>& v, int hours = 24, int calm = 0, int missing = 0)
    {
        s->met.KURDAT = date;
        for (int t = 1; t <= s->opt.NUMTYP; ++t) {
            for (std::size_t i = 0; i < v.size(); ++i)
                s->res.AVEVAL(static_cast<int>(i) + 1, 1, iave, t) = v[i] * (t == 1 ? 1.0 : 10.0);
        }
        s->res.NUMHRS(iave) = hours;
        s->res.NUMCLM(iave) = calm;
        s->res.NUMMSG(iave) = missing;
        plumex::hivals(*s, iave);
    }
    struct Entry {
        double v;
        int date;
        std::string flag;
        int loc = 0;
    };
    // The receptor table of (irec, group 1, iave, ityp), rank 1 first.
    std::vector<Entry> rectable(int irec, int iave, int ityp = 1)
    {
        std::vector<Entry> out;
        for (int k = 1; k <= s->out.NHIVAL; ++k)
            out.push_back({s->res.HIVALU(irec, k, 1, iave, ityp), s->res.NHIDAT(irec, k, 1, iave, ityp),
                           s->res.HCLMSG(irec, k, 1, iave, ityp).str()});
        return out;
    }
    std::vector<Entry> maxtable(int iave, int ityp = 1)
    {
        std::vector<Entry> out;
        for (int k = 1; k <= s->sz.NMXVAL; ++k)
            out.push_back({s->res.RMXVAL(k, 1, iave, ityp), s->res.MXDATE(k, 1, iave, ityp),
                           s->res.MCLMSG(k, 1, iave, ityp).str(), s->res.MXLOCA(k, 1, iave, ityp)});
        return out;
    }
    void expect(const std::vector<Entry>& got, const std::vector<Entry>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].v, want[k].v) << "rank " << k + 1;
            EXPECT_EQ(got[k].date, want[k].date) << "rank " << k + 1;
            EXPECT_EQ(got[k].flag, want[k].flag) << "rank " << k + 1;
            EXPECT_EQ(got[k].loc, want[k].loc) << "rank " << k + 1;
        }
    }
    void tables(int iave, bool rectable, bool maxtable)
    {
        s->out.INHI(iave) = rectable ? 1 : 0;
        s->out.MAXAVE(iave) = maxtable ? 1 : 0;
    }
};

TEST_F(HivalsTest, ReceptorTableKeepsTheHighestWithTheFirstOfEqualValues)
{
    start({24}, 3, 0, 1, 2);
    tables(1, true, false);
    period(1, 10010124, {5});
    period(1, 10010224, {7});
    period(1, 10010324, {5});
    period(1, 10010424, {6});
    period(1, 10010524, {5});  // equal to the last entry: does not enter
    expect(rectable(1, 1), {{7, 10010224, " "}, {6, 10010424, " "}, {5, 10010124, " "}});
    expect(rectable(1, 1, 2), {{70, 10010224, " "}, {60, 10010424, " "}, {50, 10010124, " "}});
}

TEST_F(HivalsTest, OneRankIsReplacedOnlyByAGreaterValue)
{
    start({24}, 1, 0);
    tables(1, true, false);
    period(1, 10010124, {5});
    period(1, 10010224, {5});
    expect(rectable(1, 1), {{5, 10010124, " "}});
    period(1, 10010324, {5.5});
    expect(rectable(1, 1), {{5.5, 10010324, " "}});
}

TEST_F(HivalsTest, EntriesCarryTheCalmAndMissingFlagOfTheirPeriodWhenTheyMove)
{
    start({8}, 4, 4);
    tables(1, true, true);
    period(1, 10010108, {1}, 8, 1, 1);  // calm and missing: b
    EXPECT_EQ(s->res.NUMHRS(1) + s->res.NUMCLM(1) + s->res.NUMMSG(1), 0);
    period(1, 10010116, {2}, 8, 0, 3);  // missing only: m
    period(1, 10010124, {4}, 8, 0, 0);
    period(1, 10010208, {3}, 8, 2, 0);  // calm only, enters rank 2: c
    const std::vector<Entry> want = {
        {4, 10010124, " ", 1}, {3, 10010208, "c", 1}, {2, 10010116, "m", 1}, {1, 10010108, "b", 1}};
    expect(maxtable(1), want);
    std::vector<Entry> rec = want;
    for (Entry& e : rec) e.loc = 0;
    expect(rectable(1, 1), rec);
    // A value between ranks 3 and 4 shifts rank 3 down; rank 4 drops out.
    period(1, 10010216, {2.5}, 8, 1, 0);
    expect(rectable(1, 1), {{4, 10010124, " "}, {3, 10010208, "c"}, {2.5, 10010216, "c"}, {2, 10010116, "m"}});

    // The flag routines write rank j+1 (istat 0) or rank 1 (istat 1), nothing else.
    s->res.NUMCLM(1) = 0;
    s->res.NUMMSG(1) = 5;
    plumex::hsetfg(*s, 2, 0, 1, 1, 1, 1);
    plumex::msetfg(*s, 7, 0, 1, 1, 1);
    EXPECT_EQ(rectable(1, 1)[0].flag, " ");
    EXPECT_EQ(maxtable(1)[0].flag, " ");
    plumex::hsetfg(*s, 0, 3, 1, 1, 1, 1);
    plumex::msetfg(*s, 1, 3, 1, 1, 1);
    EXPECT_EQ(rectable(1, 1)[3].flag, "m");
    EXPECT_EQ(maxtable(1)[0].flag, "m");
}

TEST_F(HivalsTest, AnUnmodelledHourOrAPeriodWithoutTablesOnlyClearsTheCounters)
{
    start({1, 8, 24}, 2, 2);
    tables(1, true, true);
    tables(2, true, true);
    tables(3, false, false);
    s->hr.CALCS = false;
    period(1, 10010101, {9}, 1, 1, 0);
    expect(rectable(1, 1), {{0, 0, " "}, {0, 0, " "}});
    expect(maxtable(1), {{0, 0, " ", 0}, {0, 0, " ", 0}});
    period(3, 10010124, {9}, 24, 3, 0);
    expect(rectable(1, 3), {{0, 0, " "}, {0, 0, " "}});
    expect(maxtable(3), {{0, 0, " ", 0}, {0, 0, " ", 0}});
    for (int a : {1, 3}) EXPECT_EQ(s->res.NUMHRS(a) + s->res.NUMCLM(a) + s->res.NUMMSG(a), 0);
    // Only a 1-hour period is kept out: an 8-hour period ending on such an hour enters.
    period(2, 10010108, {4}, 8, 1, 0);
    expect(rectable(1, 2), {{4, 10010108, "c"}, {0, 0, " "}});
}

TEST_F(HivalsTest, OverallTableRanksEqualValuesByReceptorThenByPeriod)
{
    start({24}, 2, 4, 3);
    tables(1, false, true);
    period(1, 10010124, {0, 6, 6});
    period(1, 10010224, {6, 0, 0});
    expect(maxtable(1), {{6, 10010124, " ", 2}, {6, 10010124, " ", 3}, {6, 10010224, " ", 1}, {0, 0, " ", 0}});
    for (int i = 1; i <= 3; ++i) expect(rectable(i, 1), {{0, 0, " "}, {0, 0, " "}});  // no RECTABLE
}

}  // namespace
