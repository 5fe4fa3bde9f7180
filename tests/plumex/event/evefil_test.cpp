// The event file of a normal run: evefil on a temporary event file written
// by the test (column offset, the events left out, W570, the OU block),
// the threshold events of mxevnt from MAXIFILE files written by the test,
// and a whole run whose runstream starts in column 3.
#include "plumex/event/evefil.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/event/event.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// The records of an event by their column layout, for column offset off:
// EVENTPER (name 13-22, hours 24-26, group 29-36, date 40-47, value 49-65)
// and EVENTLOC (XR 28-42, YR 48-62, ZELEV, ZHILL, ZFLAG 10 columns each).
std::string eventper(int off, const char* name, int hours, const char* grp, int date, double value)
{
    char b[128];
    std::snprintf(b, sizeof b, "%*s   EVENTPER %-10s %3d  %-8s   %08d %17.5f", off - 1, "", name, hours, grp, date,
                  value);
    return b;
}
std::string eventloc(int off, const char* name, double x, double y, double zelev, double zhill, double zflag)
{
    char b[160];
    std::snprintf(b, sizeof b, "%*s   EVENTLOC %-10s XR= %15.6f YR= %15.6f %10.4f %10.4f %10.4f", off - 1, "", name, x,
                  y, zelev, zhill, zflag);
    return b;
}
// A MAXIFILE record: hours, group, date, x, y, ZELEV, ZHILL, ZFLAG, value.
std::string maxirec(int hours, const char* grp, int date, double value)
{
    char b[128];
    std::snprintf(b, sizeof b, " %3d %-8s %08d %13.5f %13.5f %7.2f %7.2f %7.2f %13.5f", hours, grp, date, 100.0, 200.0,
                  10.0, 0.0, 0.0, value);
    return b;
}

class EvefilTest : public StateTest {
protected:
    // A state of averaging periods 1 and 24 (and MONTH) and groups ALL and
    // G1, CO EVENTFIL on events.inp with the style style, the temporary
    // event file holding temp, the runstream's column offset off.
    void prepare(const V& temp, int off = 1, const std::string& style = "SOCONT")
    {
        size_and_feed({"CO STARTING", "CO MODELOPT CONC FLAT", "CO AVERTIME 1 24 MONTH", "CO POLLUTID OTHER",
                       "CO FINISHED", "SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO SRCPARAM S1 1 10 400 10 1",
                       "SO SRCGROUP ALL", "SO SRCGROUP G1 S1", "SO FINISHED"});
        std::string t;
        for (const std::string& l : temp) t += l + "\n";
        write_file(dir / "EVENT.TMP", t);
        open(s->fil.ITEVUT, dir / "EVENT.TMP", platform::FileStatus::old_file);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->msg.IERUNT)));
        open(s->msg.IERUNT, dir / "ERRMSG.TMP", platform::FileStatus::replace);
        s->ctl.EVENTS = true;
        s->ctl.EVFILE = "events.inp";
        s->ctl.EVPARM = style;
        s->rs.LOCB[0] = off;
    }
    // The MAXIFILE of group g and period p on unit, holding records.
    void maxifile(int g, int p, int unit, const V& records)
    {
        std::string t;
        for (const std::string& l : records) t += l + "\n";
        const plumex_test::fs::path file = dir / ("maxi" + std::to_string(unit) + ".dat");
        write_file(file, t);
        open(unit, file, platform::FileStatus::old_file);
        s->out.MXFILE = true;
        s->out.MAXFLE(g, p) = 1;
        s->out.IMXUNT(g, p) = unit;
    }
    V event_file() { return read_lines(dir / "events.inp"); }
};

TEST_F(EvefilTest, GeneratedRecordsTakeTheColumnOffsetAndUnrecomputableEventsAreLeftOut)
{
    std::string bad = eventper(1, "H001H24001", 24, "ALL", 21030224, 0.0);
    bad.replace(48, 17, "        1.5.3*.25");
    prepare({"  CO STARTING", "  CO TITLEONE   Events   ", "", "  ** a note", "  CO FINISHED", "EV STARTING", bad,
             eventloc(1, "H001H24001", 100, 200, 10, 0, 0), eventper(1, "H001H72001", 720, "ALL", 21033124, 5.0),
             eventloc(1, "H001H72001", 1, 2, 3, 4, 5), eventper(1, "H002H01001", 1, "ALL", 0, 0.0),
             eventloc(1, "H002H01001", 0, 0, 0, 0, 0), eventper(1, "H001H01001", 1, "G1", 21030201, 3.25),
             eventloc(1, "H001H01001", 100, 200, 10, 0, 1.5), "EV FINISHED"},
            3);
    plumex::evefil(*s);
    EXPECT_EQ(event_file(),
              (V{"  CO STARTING", "  CO TITLEONE   Events", "", "  ** a note", "  CO FINISHED", "  EV STARTING",
                 "  " + bad, eventloc(3, "H001H24001", 100, 200, 10, 0, 0),
                 eventper(3, "H001H01001", 1, "G1", 21030201, 3.25), eventloc(3, "H001H01001", 100, 200, 10, 0, 1.5),
                 "  EV FINISHED", "", "  OU STARTING", "     EVENTOUT  SOCONT", "  OU FINISHED"}));
    const std::vector<plumex_test::Message> m = message_records();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id(), "W570 H001H240");
    EXPECT_EQ(m[0].path, "OU");
    EXPECT_EQ(m[0].module, "EVEFIL");
    EXPECT_FALSE(s->io.units.is_open(s->fil.IEVUNT));
}

TEST_F(EvefilTest, OuBlockAtEachColumnOffsetWithTheStyle)
{
    for (const int off : {1, 2, 4}) {
        fresh();
        prepare({"CO STARTING", "EV STARTING", "EV FINISHED"}, off, "DETAIL");
        plumex::evefil(*s);
        const std::string pad(static_cast<std::size_t>(off - 1), ' ');
        EXPECT_EQ(event_file(), (V{"CO STARTING", pad + "EV STARTING", pad + "EV FINISHED", "", pad + "OU STARTING",
                                   pad + "   EVENTOUT  DETAIL", pad + "OU FINISHED"}))
            << off;
    }
}

TEST_F(EvefilTest, AnEventFileThatCannotBeOpenedGetsNothing)
{
    prepare({"CO STARTING", "EV STARTING", "EV FINISHED"});
    s->ctl.EVFILE = "no_such_folder/events.inp";
    plumex::evefil(*s);
    EXPECT_EQ(message_ids(), V{"E500 EVENTFIL"});
    EXPECT_FALSE(s->ctl.EVENTS);
}

TEST_F(EvefilTest, ThresholdEventsComeBeforeEvFinishedNumberedByPeriod)
{
    prepare({"EV STARTING", eventper(1, "H001H01001", 1, "ALL", 21030201, 2.0),
             eventloc(1, "H001H01001", 100, 200, 10, 0, 0), "EV FINISHED"});
    // Period 1 (index 1) of ALL; period 24 (index 2) of ALL and of G1; the
    // MONTH period's file gives nothing.
    maxifile(1, 1, 41, {"* MAXI-FILE FOR  1-HR VALUES", maxirec(1, "ALL", 21030201, 2.0)});
    maxifile(1, 2, 42,
             {"* MAXI-FILE FOR 24-HR VALUES", "*AVE   GRP", maxirec(24, "G1", 21030224, 9.0),
              maxirec(1, "ALL", 21030201, 9.0), maxirec(720, "ALL", 21033124, 9.0), maxirec(24, "ALL", 21030224, 5.0)});
    maxifile(2, 2, 43, {maxirec(24, "G1", 21030324, 4.0)});
    maxifile(1, 3, 44, {maxirec(720, "ALL", 21033124, 9.0)});
    plumex::evefil(*s);
    EXPECT_EQ(event_file(),
              (V{"EV STARTING", eventper(1, "H001H01001", 1, "ALL", 21030201, 2.0),
                 eventloc(1, "H001H01001", 100, 200, 10, 0, 0), eventper(1, "TH01000001", 1, "ALL", 21030201, 2.0),
                 eventloc(1, "TH01000001", 100, 200, 10, 0, 0), eventper(1, "TH24000001", 24, "ALL", 21030224, 5.0),
                 eventloc(1, "TH24000001", 100, 200, 10, 0, 0), eventper(1, "TH24000002", 24, "G1", 21030324, 4.0),
                 eventloc(1, "TH24000002", 100, 200, 10, 0, 0), "EV FINISHED", "", "OU STARTING",
                 "   EVENTOUT  SOCONT", "OU FINISHED"}));
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(EvefilTest, AnUnreadableMaxifileRecordEndsTheThresholdEvents)
{
    prepare({"EV STARTING", "EV FINISHED"}, 2);
    std::string bad = maxirec(1, "ALL", 21030201, 2.0);
    bad.replace(14, 8, "2103020X");
    maxifile(1, 1, 41, {maxirec(1, "ALL", 21030201, 2.0), bad, maxirec(1, "ALL", 21030202, 3.0)});
    maxifile(1, 2, 42, {maxirec(24, "ALL", 21030224, 5.0)});
    plumex::evefil(*s);
    EXPECT_EQ(event_file(), (V{" EV STARTING", eventper(2, "TH01000001", 1, "ALL", 21030201, 2.0),
                               eventloc(2, "TH01000001", 100, 200, 10, 0, 0), " EV FINISHED", "", " OU STARTING",
                               "    EVENTOUT  SOCONT", " OU FINISHED"}));
    const std::vector<plumex_test::Message> m = message_records();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].fields().substr(0, 8), "OU|E510|");
    EXPECT_EQ(m[0].module, "MXEVNT");
    EXPECT_EQ(m[0].id(), "E510 MAXFL041");
}

TEST_F(EvefilTest, WholeRunStartingInColumnThree)
{
    std::string me = plumex_test::me_pathway(dir);
    std::string text = "CO STARTING\nCO TITLEONE Events\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
                       "CO RUNORNOT RUN\nCO EVENTFIL events.inp SOCONT\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0 0\n"
                       "SO SRCPARAM S1 1 10 400 10 1\nSO SRCGROUP ALL\nSO FINISHED\nRE STARTING\n"
                       "RE DISCCART 940 342\nRE FINISHED\n" +
                       me + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
    std::string indented;
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t e = text.find('\n', b);
        indented += "  " + text.substr(b, e - b + 1);
        b = e + 1;
    }
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, indented);
    EXPECT_EQ(run.ids(), V{});
    // The CO, SO and ME records as they stood (CO EVENTFIL left out), then
    // the generated ones two columns further right than at offset 1.
    V expected;
    for (const std::string& l : read_lines(dir / "run.inp")) {
        if (l.rfind("  RE", 0) == 0 || l.rfind("  OU", 0) == 0 || l.rfind("  CO EVENTFIL", 0) == 0) continue;
        expected.push_back(l);
    }
    const V got = event_file();
    ASSERT_EQ(got.size(), expected.size() + 8);
    EXPECT_EQ(V(got.begin(), got.begin() + static_cast<long>(expected.size())), expected);
    const V tail(got.begin() + static_cast<long>(expected.size()), got.end());
    EXPECT_EQ(tail[0], "  EV STARTING");
    // The value is the model's: its columns hold a positive number.
    EXPECT_EQ(tail[1].substr(0, 50), eventper(3, "H001H01001", 1, "ALL", 10010101, 0.0).substr(0, 50));
    EXPECT_GT(std::stod(tail[1].substr(50)), 0.0);
    EXPECT_EQ(V(tail.begin() + 2, tail.end()),
              (V{eventloc(3, "H001H01001", 940, 342, 0, 0, 0), "  EV FINISHED", "", "  OU STARTING",
                 "     EVENTOUT  SOCONT", "  OU FINISHED"}));
}

}  // namespace

namespace {

// The period and the value of a temporary EVENTPER record are read apart:
// W570 only for a value that cannot be read (the event kept, its value
// large), and a MONTH event dropped whatever its value.
TEST_F(EvefilTest, PeriodAndValueOfAnEventAreReadApart)
{
    struct Case {
        int hours;
        const char* period;  // columns 24-26, or null for the hours
        const char* value;   // columns 49-65, or null for 2.5
        bool warned, kept;
    } cases[] = {
        {24, nullptr, "        1.5.3*.25", true, true},   // the value unreadable: kept
        {720, nullptr, "        1.5.3*.25", true, false},  // ... but a MONTH event is dropped
        {24, "2*4", nullptr, false, true},                // the period unreadable: no warning
        {720, nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + (c.period ? c.period : "") + (c.value ? c.value : ""));
        fresh();
        std::string per = eventper(1, "H001H24001", c.hours, "ALL", 21030224, 2.5);
        if (c.period) per.replace(23, 3, c.period);
        if (c.value) per.replace(48, 17, c.value);
        const std::string loc = eventloc(1, "H001H24001", 100, 200, 10, 0, 0);
        prepare({"CO STARTING", "EV STARTING", per, loc, "EV FINISHED"});
        plumex::evefil(*s);
        V expected = {"CO STARTING", "EV STARTING"};
        if (c.kept) expected.insert(expected.end(), {per, loc});
        expected.insert(expected.end(), {"EV FINISHED", "", "OU STARTING", "   EVENTOUT  SOCONT", "OU FINISHED"});
        EXPECT_EQ(event_file(), expected);
        EXPECT_EQ(message_ids(), c.warned ? V{"W570 H001H240"} : V{});
    }
}

}  // namespace
