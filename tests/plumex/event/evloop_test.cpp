// The event loop of an event-only run: the days it reads, the hours of each
// event and how they count, the sources it computes, the comparison with
// the recorded value, the buoyant-line receptor, and an error in an
// event's hours. The model's routines are stood in for where the test
// watches them (evloop.hpp).
#include "plumex/event/evloop.hpp"

#include <string>
#include <utility>
#include <vector>

#include "../fixture.hpp"
#include "plumex/event/event.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/sources/pcalc.hpp"
#include "evrun_fixture.hpp"

namespace {

using plumex_event_test::EventRunTest;
using V = std::vector<std::string>;

// What the stand-ins saw: each computed hour as "event:hour", and the
// counts of each event when it was averaged.
struct Watch {
    V hours;
    V counts;  // "event:NUMHRS/NUMCLM/NUMMSG"
    int no2_calls = 0;
};

class EvLoopTest : public EventRunTest {
protected:
    // The model's routines with calc, aver and the NO2 methods watched;
    // calc then does what then says.
    plumex::HourRoutines watched(Watch& w, std::function<void(plumex::State&)> then = {})
    {
        plumex::HourRoutines r = plumex::event_routines();
        r.calc = [&w, then](plumex::State& st, plumex::Work&) {
            w.hours.push_back(std::to_string(st.ev.IEVENT) + ":" + std::to_string(st.met.IHOUR));
            if (then) then(st);
        };
        r.aver = [&w](plumex::State& st, int) {
            const plumex::Events& e = st.ev;
            w.counts.push_back(std::to_string(e.IEVENT) + ":" + std::to_string(e.EV_NUMHRS) + "/" +
                               std::to_string(e.EV_NUMCLM) + "/" + std::to_string(e.EV_NUMMSG));
        };
        const auto no2 = [&w](plumex::State&) { ++w.no2_calls; };
        r.olm_calc = no2;
        r.arm2_calc = no2;
        return r;
    }
    // The events' hours from..to as "event:hour".
    static V hours(int event, int from, int to)
    {
        V out;
        for (int h = from; h <= to; ++h) out.push_back(std::to_string(event) + ":" + std::to_string(h));
        return out;
    }
};

TEST_F(EvLoopTest, ReadsTheDaysUpToTheLastEventsDayAndComputesEachEventOnItsDay)
{
    // Five days of met; an 8-hour event ending at 16 on 3 January, a
    // 1-hour event at 5 on 2 January.
    met({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
    setup(events("EV EVENTPER LATE 8 ALL 21010316 0.0\nEV EVENTPER EARLY 1 ALL 21010205 0.0\n"));
    Watch w;
    const V screen = run(watched(w));
    EXPECT_EQ(w.hours, (V{"2:5", "1:9", "1:10", "1:11", "1:12", "1:13", "1:14", "1:15", "1:16"}));
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.back(), "+Now Processing Events For Day No.    3 of 2021");
    EXPECT_EQ(screen.size(), 3u);
    // Days 4 and 5 are not read.
    EXPECT_EQ(s->hs.LAST_SFCDATE, 2021010324);
    EXPECT_FALSE(s->met.END_OF_FILE);
    EXPECT_EQ(s->ev.ISTAHR, 9);
    EXPECT_EQ(s->ev.IENDHR, 16);
    EXPECT_EQ(w.counts, (V{"2:1/0/0", "1:8/0/0"}));
    EXPECT_EQ(s->ev.EV_NUMHRS, 0);  // set back after each event
}

TEST_F(EvLoopTest, AnEventBeyondTheMetDataIsNotComputed)
{
    met({{1, 1}, {1, 2}});
    setup(events("EV EVENTPER IN 1 ALL 21010203 0.0\nEV EVENTPER OUT 1 ALL 21010403 0.0\n"));
    Watch w;
    run(watched(w));
    EXPECT_EQ(w.hours, V{"1:3"});
    EXPECT_TRUE(s->met.END_OF_FILE);
    // It is named in a warning; the event computed draws none.
    EXPECT_EQ(message_keys(), V{"W417|EVLOOP|OUT"});
}

TEST_F(EvLoopTest, CalmMissingAndLackingHoursCountButAreNotComputed)
{
    // 3 calm hours and 1 missing hour of a 24-hour event; a second day
    // whose files lack hours 5 and 6.
    met({{3, 1, {{3, 'c'}, {4, 'c'}, {20, 'c'}, {9, 'm'}}}, {3, 2, {{5, 'x'}, {6, 'x'}}}});
    setup(events("EV EVENTPER ALLDAY 24 ALL 21030124 0.0\nEV EVENTPER LACKING 24 ALL 21030224 0.0\n"));
    s->opt.MSGPRO = true;
    Watch w;
    run(watched(w));
    EXPECT_EQ(w.counts, (V{"1:24/3/1", "2:24/0/2"}));
    EXPECT_EQ(std::count_if(w.hours.begin(), w.hours.end(), [](const std::string& h) { return h[0] == '1'; }), 20);
    EXPECT_EQ(std::count_if(w.hours.begin(), w.hours.end(), [](const std::string& h) { return h[0] == '2'; }), 22);
}

TEST_F(EvLoopTest, LackingHoursAreMissingWithoutMissingHourProcessing)
{
    met({{3, 2, {{5, 'x'}, {6, 'x'}}}});
    setup(events("EV EVENTPER LACKING 24 ALL 21030224 0.0\n"));
    s->opt.MSGPRO = false;
    Watch w;
    run(watched(w));
    EXPECT_EQ(w.counts, V{"1:24/0/2"});
    EXPECT_EQ(w.hours.size(), 22u);
    EXPECT_EQ(message_keys(), (V{"W489|MEREAD|3 2 5", "W489|MEREAD|3 2 6"}));
}

TEST_F(EvLoopTest, NoMixingHeightCountsTheHourWithoutItsSourcesButConverts)
{
    met({{3, 2}});
    setup(events("EV EVENTPER ZI0 8 ALL 21030208 0.0\n"));
    s->opt.OLM = true;  // the NO2 step only; the stand-ins do not convert
    Watch w;
    plumex::HourRoutines r = watched(w);
    r.metext = [](plumex::State& st) {
        plumex::ev_metext(st);
        if (st.met.IHOUR == 7) st.met.ZI = 0.0;
    };
    run(r);
    EXPECT_EQ(message_keys(), V{"I470|EVLOOP|21030207"});
    EXPECT_EQ(w.counts, V{"1:8/0/0"});
    EXPECT_EQ(w.hours.size(), 7u);
    EXPECT_EQ(w.no2_calls, 8);
}

TEST_F(EvLoopTest, RecordedValueComparedWithTheRecomputedOne)
{
    // 1-hour events (their value is not divided): recorded value and the
    // value the stand-in gives their group.
    const std::vector<std::pair<double, double>> cases = {
        {12.34567, 12.34568},  // 8.1E-7: none
        {1.23456, 1.234564},   // 5 decimals first: none
        {1.23456, 1.23459},    // W497
        {250.0, 250.001},      // 4.0E-6: W497
        {0.0, 5.0},            // not compared
    };
    met({{3, 2}});
    std::string body;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        body += "EV EVENTPER EV" + std::to_string(i + 1) + " 1 ALL 2103020" + std::to_string(i + 1) + " " +
                std::to_string(cases[i].first) + "\n";
    }
    setup(events(body));
    for (std::size_t i = 0; i < cases.size(); ++i) s->ev.EV_ORIGCONC(static_cast<long long>(i + 1)) = cases[i].first;
    Watch w;
    run(watched(w, [&cases](plumex::State& st) {
        st.ev.GRPAVE(st.ev.IDXEV(st.ev.IEVENT)) = cases[static_cast<std::size_t>(st.ev.IEVENT - 1)].second;
    }));
    EXPECT_EQ(message_keys(), (V{"W497|EVLOOP|EV3", "W497|EVLOOP|EV4"}));
    EXPECT_TRUE(s->out.L_EVENT_ORIGCONC_WARNING);
    // Each event starts from cleared sums.
    EXPECT_EQ(s->ev.GRPAVE(1), 0.0);
}

TEST_F(EvLoopTest, AnErrorInAnEventsHoursEndsTheLoopAfterThatHour)
{
    met({{3, 2}, {3, 3}, {3, 4}});
    setup(events("EV EVENTPER FAILS 3 ALL 21030305 0.0\nEV EVENTPER LATER 1 ALL 21030306 0.0\n"
                 "EV EVENTPER NEXTDAY 1 ALL 21030401 0.0\n"));
    Watch w;
    const V screen = run(watched(w, [](plumex::State& st) {
        if (st.met.IHOUR == 4) st.msg.RUNERR = true;
    }));
    EXPECT_EQ(w.hours, (V{"1:3", "1:4"}));
    EXPECT_TRUE(w.counts.empty());  // not averaged, not reported
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.back(), "+EVCALC Error For Day No.   62 of 2021");
}

// The sources of an event's hour: its group's, or all of them for the NO2
// conversion; the buoyant lines once, after their receptor is placed.
class EvCalcTest : public EventRunTest {};

TEST_F(EvCalcTest, ComputesTheGroupsSourcesOrAllUnderAnNo2Method)
{
    met({{3, 2}});
    setup(events("EV EVENTPER G2EV 1 G2 21030201 0.0\n"));
    static V seen;
    plumex::SourceDrivers d = plumex::event_drivers();
    d.by_kind.fill([](plumex::State& st, plumex::Work& w) {
        seen.emplace_back(st.src.SRCID(w.ISRC).trimmed());
        w.HRVAL[0] = w.ISRC;
        plumex::ev_sumval(st, w);
    });
    plumex::Work w;
    plumex::size_work(*s, w);
    s->ev.IEVENT = 1;
    s->met.IHOUR = 1;
    seen.clear();
    plumex::evcalc(*s, w, d);
    EXPECT_EQ(seen, (V{"S2", "S4"}));
    EXPECT_EQ(s->rec.NUMREC, 1);
    EXPECT_EQ(s->ev.GRPAVE(s->ev.IDXEV(1)), 6.0);
    s->opt.OLM = true;
    seen.clear();
    plumex::evcalc(*s, w, d);
    EXPECT_EQ(seen, (V{"S1", "S2", "S3", "S4", "S5"}));
}

TEST_F(EvCalcTest, BuoyantLineReceptorOnTheFootprintEdgeThenOutside)
{
    // One line from (0, 0) to (100, 0): the first receptor at its end,
    // the second 0.5 m beyond.
    met({{3, 2}});
    setup(events("EV EVENTPER EDGE 1 ALL 21030201 0.0\nEV EVENTPER BEYOND 1 ALL 21030202 0.0\n",
                 "EV EVENTLOC EDGE XR= 100.0 YR= 0.0 0.0\nEV EVENTLOC BEYOND XR= 100.5 YR= 0.0 0.0\n"),
          "SO LOCATION L1 BUOYLINE 0.0 0.0 100.0 0.0 0.0\nSO SRCPARAM L1 10.0 5.0\n"
          "SO BLPINPUT 100.0 10.0 20.0 5.0 10.0 1000.0\n");
    plumex::blevrecp(*s, 1);
    EXPECT_TRUE(s->bl.BL_RFLAG(1));
    EXPECT_EQ(message_keys(), V{"W477|BLEVRECEP|EDGE"});
    plumex::blevrecp(*s, 2);
    EXPECT_FALSE(s->bl.BL_RFLAG(1));
    EXPECT_NEAR(s->bl.XR_SCS(1), 100.5, 1e-9);
    EXPECT_EQ(message_keys().size(), 1u);
}

TEST_F(EvCalcTest, UnderOlmEverySourceIsComputedAndTheGroupsTwoSummedConverted)
{
    // A receptor downwind (ENE) of the five stacks; group G2 is S2 and S4.
    met({{3, 2}});
    modelopt = "CONC FLAT OLM";
    setup(events("EV EVENTPER G2EV 1 G2 21030212 0.0\n", "EV EVENTLOC G2EV XR= 2500.0 YR= 900.0 0.0\n"), "",
          "CO OZONEVAL 40.0 PPB\nCO NO2STACK 0.1\n", "NO2");
    static V seen;
    seen.clear();
    plumex::HourRoutines r = plumex::event_routines();
    r.calc = [](plumex::State& st, plumex::Work& w) {
        plumex::SourceDrivers d = plumex::event_drivers();
        d.by_kind[plumex::type_index(plumex::SourceKind::point)] = [](plumex::State& t, plumex::Work& v) {
            seen.emplace_back(t.src.SRCID(v.ISRC).trimmed());
            plumex::pcalc(t, v);
        };
        plumex::evcalc(st, w, d);
    };
    std::vector<double> hourly;
    double group = -1.0;
    r.aver = [&](plumex::State& st, int) {
        for (int i = 1; i <= 5; ++i) hourly.push_back(st.ev.HRVALS(12, i));
        group = st.ev.GRPAVE(st.ev.IDXEV(1));
    };
    run(r);
    EXPECT_EQ(seen, (V{"S1", "S2", "S3", "S4", "S5"}));
    ASSERT_EQ(hourly.size(), 5u);
    EXPECT_EQ(hourly[0], 0.0);
    EXPECT_EQ(hourly[2], 0.0);
    EXPECT_EQ(hourly[4], 0.0);
    EXPECT_GT(hourly[1], 0.0);
    EXPECT_GT(hourly[3], 0.0);
    EXPECT_EQ(group, hourly[1] + hourly[3]);
    EXPECT_FALSE(s->msg.RUNERR);
}

}  // namespace
