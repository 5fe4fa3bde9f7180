// From a normal run to its event-only run: the event file that a normal
// run writes is run as a runstream of its own, which recomputes every
// event and reproduces the value the normal run recorded for it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::run_plumex;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

class EventFileRunTest : public StateTest {
protected:
    // Two days of met, 1 and 2 January 2010, one level an hour, at a wind
    // speed that changes with the hour: in hours 1 to 8 of the first day the
    // wind blows from 250 degrees, towards the receptors, and hour 2 is
    // calm; in all other hours it blows from 70 degrees, away from them. So
    // the highest 8-hour values hold the calm hour.
    std::string met_pathway()
    {
        std::string sfc = plumex_test::met_header() + "\n", pfl;
        for (int day = 1; day <= 2; ++day) {
            for (int h = 1; h <= 24; ++h) {
                const bool calm = day == 1 && h == 2, towards = day == 1 && h <= 8;
                char speed[16];
                std::snprintf(speed, sizeof speed, "%.1f", 2.0 + 0.25 * ((h + 3 * day) % 9));
                const std::string ws = calm ? "0.0" : speed, wd = calm ? "0.0" : towards ? "250.0" : "70.0";
                const std::string date = "10 01 0" + std::to_string(day);
                sfc += date + " " + std::to_string(day) + " " + std::to_string(h) +
                       "  -12.4 0.214 -9.000 -9.000 -999. 198. 72.5 0.12 0.80 1.00 " + ws + " " + wd +
                       " 10.0 268.1 2.0 0 0.00 72. 1002. 8 NAD-SFC NoSubs\n";
                pfl += date + " " + std::to_string(h) + " 10.0 1 " + wd + " " + ws + " -5.05 99.00 99.00\n";
            }
        }
        write_file(dir / "met.sfc", sfc);
        write_file(dir / "met.pfl", pfl);
        return "ME STARTING\nME SURFFILE met.sfc\nME PROFFILE met.pfl\nME SURFDATA 14735 2010\nME UAIRDATA 54321 2010\nME PROFBASE 0.0 METERS\nME FINISHED\n";
    }

    // The normal run: two stacks, groups ALL and G1 (S1 and the SEASON
    // background), two receptors downwind, 3- and 8-hour averages, the
    // highest value of each; its event file EVT.INP in the SOCONT style.
    std::string normal_runstream()
    {
        return "CO STARTING\nCO TITLEONE Events end to end\nCO MODELOPT CONC FLAT\nCO AVERTIME 3 8\n"
               "CO POLLUTID OTHER\nCO RUNORNOT RUN\nCO EVENTFIL EVT.INP SOCONT\nCO FINISHED\n"
               "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
               "SO LOCATION S2 POINT 200 0 0\nSO SRCPARAM S2 2 20 420 12 1.5\n"
               "SO BACKGRND SEASON 10 20 30 40\nSO BACKUNIT UG/M3\n"
               "SO SRCGROUP ALL\nSO SRCGROUP G1 S1 BACKGROUND\nSO FINISHED\n"
               "RE STARTING\nRE DISCCART 940 342\nRE DISCCART 500 180\nRE FINISHED\n" +
               met_pathway() + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
    }
};

// The events of an event file: name and value of each EVENTPER record.
struct Event {
    std::string name, date;
    double value;
};
std::vector<Event> events_of(const V& file)
{
    std::vector<Event> out;
    for (const std::string& l : file) {
        if (l.rfind("   EVENTPER", 0) == 0) out.push_back({l.substr(12, 10), l.substr(39, 8), std::stod(l.substr(47))});
    }
    return out;
}

// An event's page of the SOCONT report: the group value and the
// contributions listed, from the title of the event on.
struct Page {
    double group = -1;
    double members = 0;
};
Page page_of(const V& report, const std::string& name)
{
    Page p;
    bool in = false;
    for (const std::string& l : report) {
        if (l.find("*** SOURCE CONTRIBUTIONS FOR EVENT: ") != std::string::npos) {
            if (in) break;
            in = l.find(name) != std::string::npos;
            continue;
        }
        if (!in) continue;
        if (const auto at = l.find("*** GROUP VALUE ="); at != std::string::npos) {
            p.group = std::stod(l.substr(at + 17));
            continue;
        }
        // Rows: up to three pairs of a 12-column name and a 13-column value.
        if (l.rfind("  ", 0) != 0 || l.size() < 30 || l[2] == ' ' || l[2] == '-') continue;
        for (std::size_t b = 0; b + 30 <= l.size(); b += 41) p.members += std::stod(l.substr(b + 17, 13));
    }
    return p;
}

TEST_F(EventFileRunTest, TheEventRunReproducesEachEventOfTheNormalRun)
{
    const plumex_test::PlumexRun normal = run_plumex(dir, normal_runstream());
    ASSERT_EQ(normal.status, 0) << testing::PrintToString(normal.ids());
    const V file = read_lines(dir / "EVT.INP");
    const std::vector<Event> events = events_of(file);
    V names;
    for (const Event& e : events) names.push_back(e.name);
    ASSERT_EQ(names, (V{"H001H03001", "H001H03002", "H001H08001", "H001H08002"}));
    EXPECT_EQ(events[2].date, "10010108");  // hours 1 to 8, the calm hour among them
    EXPECT_EQ(events[3].date, "10010108");

    std::string text;
    for (const std::string& l : file) text += l + "\n";
    const plumex_test::PlumexRun ev = run_plumex(dir, text, dir / "EVT.OUT");
    EXPECT_EQ(ev.status, 0);
    for (const plumex_test::Message& m : ev.messages) EXPECT_NE(m.type + m.code, "W497") << m.id();
    for (const Event& e : events) {
        const Page p = page_of(ev.report, e.name);
        EXPECT_NEAR(p.group, e.value, 0.5e-5) << e.name;
        EXPECT_NEAR(p.members, p.group, 1e-4) << e.name;
    }
    for (const std::string& l : ev.report) EXPECT_EQ(l.find("NOTE: EVENT Inconsistency"), std::string::npos);

    // The value of H001H08002 raised by 1 percent: its recomputed value no
    // longer agrees.
    std::string raised;
    for (const std::string& l : file) {
        std::string r = l;
        if (l.rfind("   EVENTPER H001H08002", 0) == 0) {
            char v[32];
            std::snprintf(v, sizeof v, "%17.5f", events[3].value * 1.01);
            r.replace(48, 17, v);
        }
        raised += r + "\n";
    }
    const plumex_test::PlumexRun warned = run_plumex(dir, raised, dir / "EVT.OUT");
    V w497;
    for (const plumex_test::Message& m : warned.messages) {
        if (m.type + m.code == "W497") w497.push_back(m.id());
    }
    EXPECT_EQ(w497, V{"W497 H001H08002"});
    const V& rep = warned.report;
    std::size_t note = rep.size(), box = rep.size();
    for (std::size_t i = 0; i < rep.size(); ++i) {
        if (rep[i] == "    NOTE: EVENT Inconsistency Warning(s) Issued!") note = i;
        if (note < rep.size() && box == rep.size() && i > note && rep[i].find("***") != std::string::npos) box = i;
    }
    ASSERT_LT(note, rep.size());
    EXPECT_LT(note, box);
}

}  // namespace

namespace {

// An event dated after the met data is not computed: the run still
// finishes with the other events' pages, and the event is named in a
// warning of the message summary.
TEST_F(EventFileRunTest, AnEventAfterTheMetDataIsNamedInTheMessageSummary)
{
    const plumex_test::PlumexRun normal = run_plumex(dir, normal_runstream());
    ASSERT_EQ(normal.status, 0) << testing::PrintToString(normal.ids());
    std::string text;
    for (const std::string& l : read_lines(dir / "EVT.INP")) {
        text += l + "\n";
        // A copy of the first event a month later, beyond the met data.
        if (l.rfind("   EVENTPER H001H03001", 0) == 0 || l.rfind("   EVENTLOC H001H03001", 0) == 0) {
            std::string late = l;
            late.replace(12, 10, "LATE000001");
            if (late.rfind("   EVENTPER", 0) == 0) late.replace(39, 4, "1002");
            text += late + "\n";
        }
    }
    const plumex_test::PlumexRun ev = run_plumex(dir, text, dir / "EVT.OUT");
    EXPECT_EQ(ev.status, 0);
    V w417;
    for (const plumex_test::Message& m : ev.messages) {
        if (m.type + m.code == "W417") w417.push_back(m.id());
    }
    EXPECT_EQ(w417, V{"W417 LATE000001"});
    for (const char* name : {"H001H03001", "H001H08002"}) {
        EXPECT_GT(page_of(ev.report, name).group, 0.0) << name;
    }
    std::size_t warnings = ev.report.size();
    for (std::size_t i = 0; i < ev.report.size(); ++i) {
        if (ev.report[i].find("WARNING MESSAGES") != std::string::npos) warnings = i;
    }
    ASSERT_LT(warnings, ev.report.size());
    const auto listed = std::find_if(ev.report.begin() + static_cast<long>(warnings), ev.report.end(),
                                     [](const std::string& l) { return l.find("W417") != std::string::npos; });
    ASSERT_NE(listed, ev.report.end());
    EXPECT_NE(listed->find("Event not computed; met data do not reach it:"), std::string::npos) << *listed;
    EXPECT_NE(listed->find("LATE000001"), std::string::npos) << *listed;
}

}  // namespace
