// An event-only run set up for its run phase: met files of the days given
// (2021), the setup pass of an event-only runstream of five stacks (group
// G2 of S2 and S4) with the events given, and the steps that end the setup
// (end_of_setup: the result arrays among them); then the event loop with
// the screen lines it writes.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/event/event.hpp"
#include "plumex/event/evloop.hpp"
#include "plumex/program/card.hpp"

namespace plumex_event_test {

using plumex_test::write_file;

// A day of met: month, day, and the hours that are calm ('c'), missing
// ('m') or lacking from both files ('x').
struct Day {
    int month, day;
    std::map<int, char> kinds{};
};

class EventRunTest : public plumex_test::StateTest {
protected:
    // The surface and profile files of the days, one level an hour.
    void met(const std::vector<Day>& days)
    {
        std::string sfc = plumex_test::met_header() + "\n", pfl;
        for (const Day& d : days) {
            for (int h = 1; h <= 24; ++h) {
                const auto k = d.kinds.find(h);
                const char kind = k == d.kinds.end() ? ' ' : k->second;
                if (kind == 'x') continue;
                const std::string date = "21 " + std::to_string(d.month) + " " + std::to_string(d.day);
                const std::string wind = kind == 'c' ? "0.0 0.0" : kind == 'm' ? "999.0 999.0" : "3.0 250.0";
                sfc += date + " 1 " + std::to_string(h) + "  100.0 0.3 1.0 0.005 800. 400. -50.0 0.1 1.0 0.2 " +
                       wind + " 10.0 293.16 2.0 0 0.0 50. 1000. 5 NAD-SFC NoSubs\n";
                pfl += date + " " + std::to_string(h) + " 10.0 1 " + (kind == 'c' ? "0.0 0.0" : "250.0 3.0") +
                       " 20.0 99.0 99.0\n";
            }
        }
        write_file(dir / "met.sfc", sfc);
        write_file(dir / "met.pfl", pfl);
    }

    // The EV pathway of the EVENTPER records per, with the EVENTLOC records
    // loc (by default each event at (100, 0)).
    static std::string events(const std::string& per, std::string loc = "")
    {
        if (loc.empty()) {
            std::istringstream in(per);
            for (std::string path, key, name, rest; in >> path >> key >> name && std::getline(in, rest);)
                loc += "EV EVENTLOC " + name + " XR= 100.0 YR= 0.0 0.0\n";
        }
        return "EV STARTING\n" + per + loc + "EV FINISHED\n";
    }

    // The setup pass of the event-only run with the EV pathway ev; so and co
    // add records to the SO and CO pathways (before their FINISHED). Setup
    // must end without a fatal message; its messages are then cleared.
    void setup(const std::string& ev, const std::string& so = "", const std::string& co = "",
               const std::string& pollutant = "OTHER")
    {
        std::string so_sources;
        for (int i = 1; i <= 5; ++i) {
            const std::string id = std::string(1, 'S') + std::to_string(i);
            so_sources += "SO LOCATION " + id + " POINT " + std::to_string(100 * i) + " 0 0\n";
            so_sources += "SO SRCPARAM " + id + " 1 10 400 10 1\n";
        }
        std::string text = "CO STARTING\nCO TITLEONE t\nCO MODELOPT " + modelopt + "\nCO AVERTIME 1 3 8 24\n";
        text += "CO POLLUTID " + pollutant + "\nCO RUNORNOT RUN\n";
        text += co;
        text += "CO FINISHED\nSO STARTING\n";
        text += so_sources;
        text += so;
        text += "SO SRCGROUP ALL\nSO SRCGROUP G2 S2 S4\nSO FINISHED\nME STARTING\n";
        text += "ME SURFFILE met.sfc\nME PROFFILE met.pfl";
        text += "\nME SURFDATA 14735 2021\nME UAIRDATA 54321 2021\nME PROFBASE 0.0 METERS\nME FINISHED\n";
        text += ev;
        text += "OU STARTING\nOU EVENTOUT SOCONT\nOU FINISHED\n";
        size(text);
        write_file(dir / "run.inp", text);
        open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file, platform::Action::read);
        ASSERT_TRUE(s->sz.EVONLY);
        plumex::ev_setup(*s, plumex::CARDS);
        ASSERT_FALSE(s->msg.FATAL) << plumex_test::ids(message_records()).front();
        ASSERT_TRUE(plumex::end_of_setup(*s));
        EXPECT_TRUE(platform::ok(s->io.units.close(s->msg.IERUNT)));
        open(s->msg.IERUNT, dir / "ERRMSG.TMP", platform::FileStatus::replace);
    }

    // A file of the run folder, of one record an hour of 2 March 2021 from
    // record(h).
    template <class Record>
    void hourly_file(const std::string& name, Record record, int from = 1, int to = 24)
    {
        std::string t;
        for (int h = from; h <= to; ++h) t += record(h);
        write_file(dir / name, t);
    }

    std::string modelopt = "CONC FLAT";  // the MODELOPT words of setup

    // The event loop with the routines r; the screen lines it wrote.
    std::vector<std::string> run(const plumex::HourRoutines& r)
    {
        ::testing::internal::CaptureStdout();
        plumex::evloop(*s, r);
        std::fflush(stdout);
        const std::string screen = ::testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        std::istringstream in(screen);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

}  // namespace plumex_event_test
