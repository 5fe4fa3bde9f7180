// The event file of CO EVENTFIL: connected at setup without being emptied,
// refused when it names a file that the run reads, and emptied only by the
// entry point of the event writer. Whole runs in process, and the
// operations on a state of their own.
#include "plumex/framework/evfile.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::fs::exists;
using plumex_test::me_pathway;
using plumex_test::read_lines;
using plumex_test::run_plumex;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// A runstream that sets up without a message, with the ME pathway me and
// extra CO and SO records.
std::string runstream(const std::string& me, const std::string& co, const std::string& so = "")
{
    return "CO STARTING\nCO TITLEONE Event file\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\n"
           "CO POLLUTID OTHER\nCO RUNORNOT NOT\n" +
           co +
           "CO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0\n"
           "SO SRCPARAM S1 1 10 400 10 1\n" +
           so +
           "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n" +
           me + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
}

class EventFileTest : public StateTest {};

TEST_F(EventFileTest, SetupLeavesAnExistingEventFileAsItWas)
{
    const auto events = dir / "events.inp";
    write_file(events, "events of an earlier run\n");
    const auto run =
        run_plumex(dir, runstream(me_pathway(dir), "CO EVENTFIL events.inp\n"));
    EXPECT_EQ(run.ids(), V{});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_lines(events), V{"events of an earlier run"});

    // A missing one is not made by a run that only checks its setup.
    const auto made = dir / "new.inp";
    EXPECT_EQ(run_plumex(dir, runstream(me_pathway(dir), "CO EVENTFIL " + made.filename().string() + " SOCONT\n")).status, 0);
    EXPECT_FALSE(exists(made));
}

TEST_F(EventFileTest, AnExistingEventFileSurvivesASetupThatFails)
{
    const auto events = dir / "events.inp";
    write_file(events, "events of an earlier run\n");
    const auto run = run_plumex(
        dir, runstream(me_pathway(dir), "CO EVENTFIL events.inp\nCO BADKEY\n"));
    EXPECT_EQ(run.ids(), V{"E105 BADKEY"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.screen.back(), "+Fatal Error Occurred During Setup Phase!");
    EXPECT_EQ(read_lines(events), V{"events of an earlier run"});
}

TEST_F(EventFileTest, AnEventFileNamingAFileTheRunReadsIsRefused)
{
    // The INCLUDED file of the SO pathway, which the pre-scan has read:
    // refused at the EVENTFIL record (a second message names the input),
    // and the file is read all the same.
    const auto inc = dir / "sources.inc";
    write_file(inc, "SO LOCATION S2 POINT 5 5\nSO SRCPARAM S2 1 10 400 10 1\n");
    auto run = run_plumex(dir, runstream(me_pathway(dir), "CO EVENTFIL sources.inc\n", "SO INCLUDED sources.inc\n"));
    EXPECT_EQ(run.ids(), (V{"E500 EVENTFIL", "E501 INCLUDED"}));
    EXPECT_EQ(run.messages.at(0).fields(), "CO|E500|7|EVNTFL|EVENTFIL");
    EXPECT_EQ(run.messages.at(1).fields(), "CO|E501|7|EVNTFL|INCLUDED");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(read_lines(inc),
              (V{"SO LOCATION S2 POINT 5 5", "SO SRCPARAM S2 1 10 400 10 1"}));

    // The runstream itself, which the run holds open.
    const std::string text =
        runstream(me_pathway(dir), "CO EVENTFIL run.inp\n");
    run = run_plumex(dir, text);
    EXPECT_EQ(run.ids(), (V{"E500 EVENTFIL", "E501 RUN-STRM"}));
    EXPECT_EQ(run.messages.at(0).module, "EVNTFL");
    std::string back;
    for (const std::string& l : read_lines(dir / "run.inp")) back += l + "\n";
    EXPECT_EQ(back, text);
}

TEST_F(EventFileTest, InputsNamedLaterRefuseItAndSoDoesTheCheckAtTheEndOfSetup)
{
    // A met file named like the event file: refused at the met record,
    // the met file read.
    auto run = run_plumex(dir, runstream(me_pathway(dir), "CO EVENTFIL met.pfl\n"));
    EXPECT_EQ(run.ids(), (V{"E500 EVENTFIL", "E501 PROFFILE"}));
    EXPECT_EQ(run.messages.at(0).fields().substr(0, 3), "ME|");

    // An input on the run's file list that reached it another way: the
    // check at the end of setup.
    s->ctl.EVFILE = "shared.dat";
    write_file(dir / "shared.dat", "input\n");
    s->ctl.EVENTS = true;
    ASSERT_TRUE(plumex::open_event_file(*s, "EVNTFL"));
    s->io.files.add_input("other.sfc", "SURFFILE");
    s->io.files.add_input("shared.dat", "INITFILE");
    plumex::end_setup_files(*s);
    EXPECT_EQ(message_ids(), (V{"E500 EVENTFIL", "E501 INITFILE"}));
    EXPECT_FALSE(s->ctl.EVENTS);
    EXPECT_FALSE(s->io.units.is_open(s->fil.IEVUNT));
    EXPECT_EQ(read_lines(dir / "shared.dat"), V{"input"});
}

TEST_F(EventFileTest, OnlyTheWriterEmptiesTheEventFile)
{
    s->ctl.EVFILE = "events.inp";
    write_file(dir / "events.inp", "old\n");
    s->ctl.EVENTS = true;
    ASSERT_TRUE(plumex::open_event_file(*s, "EVNTFL"));
    EXPECT_EQ(read_lines(dir / "events.inp"), V{"old"});
    ASSERT_TRUE(plumex::begin_event_file(*s));
    EXPECT_TRUE(read_lines(dir / "events.inp").empty());
    EXPECT_TRUE(platform::ok(s->io.write(s->fil.IEVUNT, "(A)", {"CO STARTING"})));
    EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.IEVUNT)));
    EXPECT_EQ(read_lines(dir / "events.inp"), V{"CO STARTING"});

    // A file that cannot be written: E500, and no event file.
    fresh();
    s->ctl.EVFILE = "no/such/events.inp";
    s->ctl.EVENTS = true;
    EXPECT_FALSE(plumex::begin_event_file(*s));
    EXPECT_EQ(message_ids(), V{"E500 EVENTFIL"});
    EXPECT_FALSE(s->ctl.EVENTS);
}

}  // namespace
