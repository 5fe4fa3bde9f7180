// The setup pass of an event-only run: pathway order and completeness, the
// EV pathway's events, receptors and processing window, the OU pathway's
// report style, and the option string.
#include "plumex/event/event.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// msgs() and the EVENTOUT test keep the messages of these modules and drop the rest, so an empty
// list there does not mean that the message file is empty.
const std::set<std::string> EVENT_MODULES = {"EV_SETUP", "EV_SETORD", "EVCARD", "EVPER",
                                             "EVLOC",    "EV_OUCARD", "OEVENT", "JULIAN"};

class EvSetupTest : public StateTest {
protected:
    std::string co(const std::string& avertime = "1 24") const
    {
        return "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC FLAT\nCO AVERTIME " + avertime +
               "\nCO POLLUTID OTHER\nCO RUNORNOT RUN\nCO FINISHED\n";
    }
    const std::string so = "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
                           "SO SRCGROUP ALL\nSO FINISHED\n";
    // The met pathway with the century window of 1988 (88 is 1988, 21 is 2021).
    std::string me()
    {
        // me_pathway() also writes met.sfc and met.pfl into dir, so the runstream can name them.
        // Their one hour stays in 2010; the loop below changes just the years of the SURFDATA and
        // UAIRDATA records.
        std::string t = plumex_test::me_pathway(dir);
        // The search restarts at the front after each replacement and ends because the new text no
        // longer holds " 2010".
        for (std::size_t at; (at = t.find(" 2010")) != std::string::npos;) t.replace(at, 5, " 1988");
        return t;
    }
    static std::string ev(const std::string& body)
    {
        return "EV STARTING\n" + body + "EV FINISHED\n";
    }
    const std::string ou = "OU STARTING\nOU EVENTOUT SOCONT\nOU FINISHED\n";

    // The setup pass of an event-only run on the runstream text, sized by
    // the pre-scan as the start-up sizes it.
    void run(const std::string& text)
    {
        // size() reads its own copy of the text on INUNIT and closes it. The open below can
        // therefore use the same unit again, and ev_setup reads from the first record into arrays
        // that are already allocated.
        size(text);
        write_file(dir / "run.inp", text);
        open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file,
             platform::Action::read);
        // A failed assertion leaves run() before ev_setup, but the calling test goes on with its
        // own checks.
        ASSERT_TRUE(s->sz.EVONLY);
        plumex::ev_setup(*s, plumex::CARDS);
    }
    // The events of a runstream whose EV pathway holds body.
    void run_events(const std::string& body, const std::string& avertime = "1 24")
    {
        run(co(avertime) + so + me() + ev(body) + ou);
    }
    // The messages of the event setup, as "pathway|Tccc|line|module|detail".
    V msgs()
    {
        V out;
        for (const plumex_test::Message& m : message_records()) {
            if (EVENT_MODULES.count(m.module) != 0) out.push_back(m.fields());
        }
        return out;
    }
    // Sums the day flags, so events on one day count once when the flag is held at 1: events on
    // days 65 and 67 give 2.
    int days() const
    {
        int n = 0;
        for (int f : s->met.IPROC) n += f;
        return n;
    }
};

TEST_F(EvSetupTest, CompleteRunstreamDefinesItsEventsAndStopsReadingAtOuFinished)
{
    // The locations come in the reverse order of the events, which shows that EVENTLOC finds its
    // slot by the event name and not by position.
    run(co() + so + me() +
        ev("EV EVENTPER EV01 24 ALL 88030524 1.5\n"
           "EV EVENTPER EV02 1 ALL 88030716 2.5\n"
           "EV EVENTLOC EV02 XR= 100 YR= 200 10 20 2\n"
           "EV EVENTLOC EV01 RNG= 500 DIR= 180 7\n") +
        ou + "CO never read\n");
    EXPECT_EQ(msgs(), V{});
    const plumex::Events& e = s->ev;
    EXPECT_EQ(e.NUMEVE, 2);
    EXPECT_EQ(e.EVNAME(2), "EV02");
    EXPECT_EQ(e.EVAPER(1), 24);
    EXPECT_EQ(e.EVGRP(1), "ALL");
    EXPECT_EQ(e.IDXEV(1), 1);
    // The event keeps its end date as written, with the two-digit year; the window checked below
    // uses the four-digit year.
    EXPECT_EQ(e.EVDATE(2), 88030716);
    // 31 + 29 + 5 = 65 for 5 March.
    EXPECT_EQ(e.EVJDAY(1), 65);  // 1988 is a leap year
    EXPECT_EQ(e.EVJDAY(2), 67);
    EXPECT_DOUBLE_EQ(e.EV_ORIGCONC(2), 2.5);
    const plumex::Receptors& r = s->rec;
    // Range 500 at direction 180 gives x = 500 sin 180 = 0 and y = 500 cos 180 = -500. The sine
    // and cosine round, hence the tolerance.
    EXPECT_NEAR(r.AXR(1), 0.0, 1e-9);
    EXPECT_NEAR(r.AYR(1), -500.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.AZELEV(1), 7.0);
    // The EV01 record ends after the elevation 7, so the two heights after it become 0; the EV02
    // record gives all three.
    EXPECT_DOUBLE_EQ(r.AZHILL(1), 0.0);
    EXPECT_DOUBLE_EQ(r.AZFLAG(1), 0.0);
    EXPECT_EQ((std::vector<double>{r.AXR(2), r.AYR(2), r.AZELEV(2), r.AZHILL(2), r.AZFLAG(2)}),
              (std::vector<double>{100, 200, 10, 20, 2}));
    EXPECT_EQ(days(), 2);
    // IPROC is indexed from 0, so day 65 is element 64.
    EXPECT_EQ(s->met.IPROC[64], 1);
    EXPECT_EQ(s->met.IPROC[66], 1);
    const plumex::Met& m = s->met;
    // The window opens at hour 0 of the earliest event's day and closes at the end hour of the
    // latest event, here 16 on 7 March.
    EXPECT_EQ(m.ISDATE, 1988030500);
    EXPECT_EQ(m.IEDATE, 1988030716);
    EXPECT_EQ((std::vector<int>{m.ISYR, m.ISMN, m.ISDY, m.ISHR, m.IEYR, m.IEMN, m.IEDY, m.IEHR}),
              (std::vector<int>{1988, 3, 5, 0, 1988, 3, 7, 16}));
    EXPECT_TRUE(e.SOCONT);
    EXPECT_FALSE(e.DETAIL);
    EXPECT_DOUBLE_EQ(s->calc.MAXDIST, 1.0E20);
    EXPECT_EQ(s->rs.ILINE, 0);
    const V rep = report();
    ASSERT_FALSE(rep.empty());
    // The last line echoed is OU FINISHED, so the CO record after it was not read.
    EXPECT_EQ(rep.back(), "OU FINISHED");
}

TEST_F(EvSetupTest, PathwayOrderAndCompleteness)
{
    // EV right after SO: E120 under SO; no ME pathway.
    run(co() + so + ev("EV EVENTPER EV01 1 ALL 88030501 1\nEV EVENTLOC EV01 XR= 0 YR= 0 0\n") + ou);
    EXPECT_EQ(msgs(), (V{"SO|E120|13|EV_SETORD|EV", "OU|E125|0|EV_SETUP|11011"}));
    EXPECT_FALSE(s->ctl.STOP);
}

TEST_F(EvSetupTest, SecondStartingAndAnReRecordAreRefused)
{
    run("CO STARTING\nCO STARTING\n" + co().substr(12) + so + "RE STARTING\n" + me() +
        ev("EV EVENTPER EV01 1 ALL 88030501 1\nEV EVENTLOC EV01 XR= 0 YR= 0 0\n") + ou);
    const V m = msgs();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], "CO|E115|2|EV_SETORD|CO");
    EXPECT_EQ(m[1], "SO|E100|14|EV_SETUP|RE");
}

TEST_F(EvSetupTest, EvPathwayWithoutStartingFillsTheFirstSlot)
{
    run(co() + so + me() + "EV EVENTPER EV01 1 ALL 88030501 1\nEV EVENTLOC EV01 XR= 0 YR= 0 0\n" +
        "EV FINISHED\n" + ou);
    const V m = msgs();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], "ME|E115|20|EV_SETORD|EV");
    EXPECT_EQ(s->ev.NUMEVE, 1);
    EXPECT_EQ(s->ev.EVNAME(1), "EV01");
}

TEST_F(EvSetupTest, RunstreamWithoutAnyFinishedStops)
{
    run("CO STARTING\nEV STARTING\nEV EVENTPER EV01 1 ALL 88030501 1\n");
    const V m = msgs();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "EV|E125|0|EV_SETUP|00000");
    // The text fills its 50 columns exactly; the digits 00000 follow in the detail field.
    EXPECT_EQ(messages().back().substr(30, 50),
              "Missing FINISHED-Runstream File Incomplete: ISTAT=");
    EXPECT_TRUE(s->ctl.STOP);
    const V rep = report();
    ASSERT_GE(rep.size(), 2u);
    EXPECT_EQ(V(rep.end() - 2, rep.end()),
              (V{"", " All PLUMEX input pathways missing! Processing aborted!!!"}));
}

TEST_F(EvSetupTest, EventPeriodRecords)
{
    struct Case {
        std::string records;
        V messages;
        int events;
        int days = -1;  // the days flagged, when not one for each event
    };
    const std::string loc = "EV EVENTLOC EV01 XR= 0 YR= 0 0\n";
    // Errors in the period or the group keep the event, while a bad end hour or an unreadable
    // number drops it. Names are cut to ten characters, so EVENTNAME01 and EVENTNAME02 clash as
    // EVENTNAME0. A 24-hour event ending at hour 05 is refused; 29 February 1989 draws a message,
    // yet the event stays.
    const std::vector<Case> cases = {
        {"EV EVENTPER\n", {"EV|E200|21|EVPER|EVENTPER"}, 0},
        {"EV EVENTPER EV01 24 ALL 88030524\n", {"EV|E201|21|EVPER|EVENTPER"}, 0},
        {"EV EVENTPER EV01 24 ALL 88030524 1 2\n", {"EV|E202|21|EVPER|EVENTPER"}, 0},
        {"EV EVENTPER EVENTNAME01 24 ALL 88030524 1\nEV EVENTPER EVENTNAME02 24 ALL 88030624 1\n"
         "EV EVENTLOC EVENTNAME01 XR= 0 YR= 0 0\n",
         {"EV|E313|22|EVPER|EVENTNAME0"}, 1},
        {"EV EVENTPER EV01 5 ALL 88030524 1\n", {"EV|E203|21|EVPER|AVEPER"}, 1},
        {"EV EVENTPER EV01 24 NOGRP 88030524 1\n", {"EV|E203|21|EVPER|GROUPID"}, 1},
        {"EV EVENTPER EV01 x ALL 88030524 1\n", {"EV|E208|21|EVPER|EVENTPER"}, 0},
        // The day is flagged before the value is read.
        {"EV EVENTPER EV01 24 ALL 88030524 x\n", {"EV|E208|21|EVPER|EVENTPER"}, 0, 1},
        {"EV EVENTPER EV01 24 ALL 21030200 1\n", {"EV|E203|21|EVPER|END HOUR"}, 0},
        {"EV EVENTPER EV01 24 ALL 21030225 1\n", {"EV|E203|21|EVPER|END HOUR"}, 0},
        {"EV EVENTPER EV01 24 ALL 21030205 1\n", {"EV|E203|21|EVPER|END HOUR"}, 0},
        // Beyond the integers: the hour of the end of their range.
        {"EV EVENTPER EV01 24 ALL 16070116070112 1\n", {"EV|E203|21|EVPER|END HOUR"}, 0},
        {"EV EVENTPER EV01 24 ALL -16070116070112 1\n", {"EV|E203|21|EVPER|END HOUR"}, 0},
        {"EV EVENTPER EV01 8 ALL 21030216 1\n", {"EV|E203|21|EVPER|AVEPER"}, 1},
        {"EV EVENTPER EV01 24 ALL 88023024 1\n",
         {"EV|E203|21|JULIAN|DAY=30 MO= 2", "EV|E203|21|EVPER|Juli Day"}, 0},
        {"EV EVENTPER EV01 24 ALL 89022924 1\n", {"EV|E370|21|JULIAN|YR= 1989"}, 1},
    };
    for (const Case& c : cases) {
        // Each case needs a new state and an emptied message file, or earlier events and messages
        // would be counted again.
        fresh();
        run_events(c.records + loc);
        V got = msgs();
        // The EVENTLOC of an event that was not defined.
        if (!got.empty() && got.back().find("EVNAME") != std::string::npos) got.pop_back();
        EXPECT_EQ(got, c.messages) << c.records;
        EXPECT_EQ(s->ev.NUMEVE, c.events) << c.records;
        EXPECT_EQ(days(), c.days < 0 ? c.events : c.days) << c.records;
    }
}

TEST_F(EvSetupTest, MonthPeriodDrawsE297AndTheEventStays)
{
    run_events("EV EVENTPER EV01 720 ALL 88030524 1\nEV EVENTLOC EV01 XR= 0 YR= 0 0\n", "MONTH");
    EXPECT_EQ(msgs(), V{"EV|E297|21|EVPER|EV01"});
    EXPECT_EQ(s->ev.NUMEVE, 1);
    EXPECT_EQ(s->ev.EVAPER(1), 720);
}

TEST_F(EvSetupTest, EndDatesAndTheWindowOfTheirCentury)
{
    run_events("EV EVENTPER A 24 ALL 88123124 1\nEV EVENTPER B 24 ALL 89022924 1\n"
               "EV EVENTPER C 24 ALL 2016031124 1\n"
               "EV EVENTLOC A XR= 0 YR= 0 0\nEV EVENTLOC B XR= 0 YR= 0 0\nEV EVENTLOC C XR= 0 YR= 0 0\n");
    EXPECT_EQ(msgs(), V{"EV|E370|22|JULIAN|YR= 1989"});
    const plumex::Events& e = s->ev;
    EXPECT_EQ(e.NUMEVE, 3);
    // 31 December 1988 is day 366; 29 February counts as 31 + 29 = 60 even in 1989; 11 March 2016,
    // written with four year digits, is 31 + 29 + 11 = 71.
    EXPECT_EQ((std::vector<int>{e.EVJDAY(1), e.EVJDAY(2), e.EVJDAY(3)}), (std::vector<int>{366, 60, 71}));
    EXPECT_EQ(s->met.IPROC[365], 1);
    EXPECT_EQ(s->met.ISDATE, 1988123100);
    EXPECT_EQ(s->met.IEDATE, 2016031124);
}

TEST_F(EvSetupTest, SingleEventWindow)
{
    run_events("EV EVENTPER A 24 ALL 88123124 1\nEV EVENTLOC A XR= 0 YR= 0 0\n");
    EXPECT_EQ(s->met.ISDATE, 1988123100);
    EXPECT_EQ(s->met.IEDATE, 1988123124);
    // The end hour stays 24 and does not turn into hour 0 of the next day.
    EXPECT_EQ(s->met.IEHR, 24);
}

TEST_F(EvSetupTest, EventLocationRecords)
{
    run_events("EV EVENTPER A 1 ALL 88030501 1\n"
               "EV EVENTLOC A RNG= 1000 DIR= 90 5 6\n"
               "EV EVENTLOC A XR= 1 DIR= 2 3\n"        // mixed pair: location kept
               "EV EVENTLOC B XR= 1 YR= 2 3\n"         // no such event
               "EV EVENTLOC A XR= 1 YR= 2\n"           // no elevation
               "EV EVENTLOC A XR= 1 YR= 2 3 4 5 6\n");  // too many
    EXPECT_EQ(msgs(), (V{"EV|E203|23|EVLOC|REC-TYPE", "EV|E203|24|EVLOC|EVNAME",
                         "EV|E201|25|EVLOC|EVENTLOC", "EV|E202|26|EVLOC|EVENTLOC"}));
    const plumex::Receptors& r = s->rec;
    EXPECT_NEAR(r.AXR(1), 1000.0, 1e-9);
    EXPECT_NEAR(r.AYR(1), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.AZELEV(1), 3.0);  // the mixed record's values are still taken
    // The first record gave 6; the mixed record has no value here, so it resets the height to 0.
    EXPECT_DOUBLE_EQ(r.AZHILL(1), 0.0);
}

TEST_F(EvSetupTest, MissingMandatoryKeywordsAtEvFinished)
{
    run_events("EV EVENTPER A 1 ALL 88030501 1\nEV EVENTPER B 1 ALL 88030501 1\n"
               "EV EVENTLOC A XR= 0 YR= 0 0\n");
    EXPECT_EQ(msgs(), V{"EV|E130|24|EVCARD|EVENTLOC"});
    EXPECT_EQ(s->ev.NUMEVE, 2);
}

TEST_F(EvSetupTest, EventOutRecords)
{
    struct Case {
        std::string records;
        V messages;
        bool socont, detail;
    };
    // A record with both options sets neither, whereas a second EVENTOUT record draws a message
    // and still sets its option. The plural forms are taken as well.
    const std::vector<Case> cases = {
        {"OU EVENTOUT DETAILS\n", {}, false, true},
        {"OU EVENTOUT SOCONTS\n", {}, true, false},
        {"OU EVENTOUT SUMMARY\n", {"OU|E203|OEVENT|EVENTOUT"}, false, false},
        {"OU EVENTOUT\n", {"OU|E200|OEVENT|EVENTOUT"}, false, false},
        {"OU EVENTOUT SOCONT DETAIL\n", {"OU|E202|OEVENT|EVENTOUT"}, false, false},
        {"OU EVENTOUT SOCONT\nOU EVENTOUT DETAIL\n", {"OU|E135|EV_OUCARD|EVENTOUT"}, true, true},
        {"OU RECTABLE ALLAVE FIRST\nOU EVENTOUT SOCONT\n", {"OU|E110|EV_OUCARD|RECTABLE"}, true, false},
    };
    for (const Case& c : cases) {
        fresh();
        run(co() + so + me() + ev("EV EVENTPER A 1 ALL 88030501 1\nEV EVENTLOC A XR= 0 YR= 0 0\n") +
            "OU STARTING\n" + c.records + "OU FINISHED\n");
        V got;
        for (const plumex_test::Message& m : message_records()) {
            if (EVENT_MODULES.count(m.module) != 0)
                got.push_back(m.path + "|" + m.type + m.code + "|" + m.module + "|" +
                              std::string(common::triml(m.detail)));
        }
        EXPECT_EQ(got, c.messages) << c.records;
        EXPECT_EQ(s->ev.SOCONT, c.socont) << c.records;
        EXPECT_EQ(s->ev.DETAIL, c.detail) << c.records;
    }
}

TEST_F(EvSetupTest, IncludedEventRecordsAreDefinedAndTheLineCountGoesOn)
{
    write_file(dir / "events.inc", "EV EVENTPER A 1 ALL 88030501 1\nEV EVENTLOC A XR= 0 YR= 0 0\n");
    run_events("EV INCLUDED events.inc\nEV EVENTLOC A XR= 0 YR= 0 0 x\n");
    EXPECT_EQ(msgs(), V{"EV|E208|22|EVLOC|EVENTLOC"});
    EXPECT_EQ(s->ev.NUMEVE, 1);
}

TEST(EventOptionString, NineCharactersOfEachLabelButTheLast)
{
    plumex::State s;
    s.hdr.MODOPS.fill({});
    s.hdr.MODOPS[0] = "NonDFAULT";
    s.hdr.MODOPS[1] = "CONC";
    s.hdr.MODOPS[3] = "ABCDEFGHIJKL";
    s.hdr.MODOPS[4] = "XY";
    s.hdr.MODOPS[25] = "BEYOND24";  // only the first 24 labels count
    plumex::ev_modops_string(s);
    // CONC is padded to nine characters and followed by a blank, the empty third label takes no
    // room, and ABCDEFGHIJKL is cut to ABCDEFGHI. XY comes last because the label at index 25 lies
    // past the 24 that count.
    EXPECT_EQ(s.hdr.MODOPS_STRING.trimmed(), " NonDFAULT CONC      ABCDEFGHI XY");
}

}  // namespace
