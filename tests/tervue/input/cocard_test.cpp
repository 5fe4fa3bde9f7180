// The CO pathway: the options' parameters and messages, the mandatory
// keywords and the anchor zone against the domain at CO FINISHED, with the
// DOMAINLL longitudes negated when west was typed positive.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tervue/framework/slots.hpp"
#include "tervue/framework/state.hpp"

namespace {

using namespace tervue_test;

// TITLE, DATA and RUN each end in a newline, so a case can join them in any mix or leave one out
// to provoke its E130. RUN holds the option NOT.
const std::string TITLE = "CO TITLEONE A test run\n";
const std::string DATA = "CO DATATYPE NED\nCO DATAFILE a.tif\n";
const std::string RUN = "CO RUNORNOT NOT\n";
// The datum defaults to 4, and the cases below find 7 accepted and 8 and -1 refused with E203.
std::string anchor(int zone, int datum = 4)
{
    return "CO ANCHORXY 0 0 500000 4000000 " + std::to_string(zone) + " " + std::to_string(datum) + "\n";
}
// The two later pathways are opened and closed empty; whatever they report is dropped by the
// pathway filter in co_messages.
const std::string REST = "RE STARTING\nRE FINISHED\nOU STARTING\nOU FINISHED\n";

// The CO messages of a whole run: type and code, routine and the detail
// as written (12 columns).
std::vector<std::string> co_messages(const TervueRun& run)
{
    std::vector<std::string> out;
    for (const Message& m : run.messages()) {
        // The detail keeps its leading blanks, so the expected strings must be padded to the full
        // 12 columns between the brackets.
        if (m.path() == "CO") out.push_back(m.id() + " " + m.routine() + " [" + m.detail() + "]");
    }
    return out;
}

// Each case compares the whole list, so an extra message, a missing one or a changed order fails
// it.
TEST(TervueCocard, MessagesOfTheOptions)
{
    struct Case {
        std::string co;  // the records between CO STARTING and CO FINISHED
        std::vector<std::string> messages;
    };
    // The base lacks only the anchor, so that a case can supply a good or a bad one and see just
    // the messages this causes.
    const std::string base = TITLE + DATA + RUN;
    // A refused record still counts as present: TITLEONE without text or RUNORNOT with two options
    // gives its own error but no E130. The anchor may lie one zone from the domain: zone 17 passes
    // against 16 to 16, zone 18 gets E242. That test also runs after a DOMAINXY in error, hence
    // the pairs ending in E242.
    const std::vector<Case> cases = {
        {DATA + anchor(17),
         {"E130 COCARD [    TITLEONE]", "E130 COCARD [    RUNORNOT]"}},
        {"CO TITLEONE\nCO TITLETWO  \n" + DATA + anchor(17) + RUN,
         {"E200 TITLES [    TITLEONE]", "W200 TITLES [    TITLETWO]"}},
        // ANCHORXY: parameter counts, numbers, the datum code.
        {base + "CO ANCHORXY 0 0 500000 4000000 17 4 9\n", {"E202 ANCHOR [    ANCHORXY]"}},
        {base + "CO ANCHORXY 0 0 500000 4000000 17\n", {"E200 ANCHOR [    ANCHORXY]"}},
        {base + "CO ANCHORXY 0 0 5e5x 4000000 zz 4\n", {"E208 ANCHOR [    ANCHORXY]"}},
        {base + anchor(17, 8), {"E203 ANCHOR [    ANCHORXY]"}},
        {base + anchor(17, -1), {"E203 ANCHOR [    ANCHORXY]"}},
        {base + anchor(17, 7), {}},
        // The domain and the anchor zone.
        {base + anchor(17) + "CO DOMAINXY 100000 3900000 17 300000 4100000 19\n",
         {"E232 DOMAIN [     17   19]", "E242 COCARD [          17]"}},
        {base + anchor(18) + "CO DOMAINXY 600000 3900000 16 700000 4100000 16\n",
         {"E242 COCARD [          18]"}},
        {base + anchor(17) + "CO DOMAINXY 600000 3900000 16 700000 4100000 16\n", {}},
        {base + anchor(17) + "CO DOMAINXY 600000 3900000 16 700000 4100000 17\n", {}},
        {base + anchor(17) + "CO DOMAINXY 600000 3900000 16 700000 4100000\n",
         {"E200 DOMAIN [    DOMAINXY]", "E242 COCARD [          17]"}},
        {base + anchor(17) + "CO DOMAINXY 600000 3900000 1x 700000 4100000 16\n",
         {"E208 DOMAIN [    DOMAINXY]", "E242 COCARD [          17]"}},
        {base + anchor(1) + "CO DOMAINLL 179.5 10 -179.5 11\n", {"W246 DOMAIN [    DOMAINLL]"}},
        {base + anchor(17) + "CO DOMAINXY 1 2 16 3 4 16\nCO DOMAINLL -81 35 -80 36\n",
         {"E135 COCARD [    DOMAINLL]"}},
        {base + anchor(17) + "CO DOMAINLL 80.5 35.0 81.5 36.0\n", {"W244 COCARD [    Neg West]"}},
        {base + anchor(19) + "CO DOMAINLL 80.5 35.0 81.5 36.0\n", {"E242 COCARD [          19]"}},
        // TERRHGTS, RUNORNOT, FLAGPOLE, DEBUGOPT.
        {base + anchor(17) + "CO TERRHGTS SOME\n", {"E203 TERRHT [    TERRHGTS]"}},
        {base + anchor(17) + "CO TERRHGTS\n", {"E200 TERRHT [    TERRHGTS]"}},
        {TITLE + DATA + anchor(17) + "CO RUNORNOT RUN NOT\n", {"E202 RUNNOT [    RUNORNOT]"}},
        {base + anchor(17) + "CO FLAGPOLE\n", {"W205 FLAGDF [    ZFLAG=0.]"}},
        {base + anchor(17) + "CO FLAGPOLE -1.5\n", {"E209 FLAGDF [       ZFLAG]"}},
        {base + anchor(17) + "CO FLAGPOLE 2*1.5\n", {"E208 FLAGDF [    FLAGPOLE]"}},
        {base + anchor(17) + "CO FLAGPOLE 1 2\n", {"E202 FLAGDF [    FLAGPOLE]"}},
        {base + anchor(17) + "CO DEBUGOPT HILL XYZ RECEPTORS\n", {"E203 DEBOPT [    DEBUGOPT]"}},
        {base + anchor(17) + "CO DEBUGOPT HILL HILL HILL HILL\n", {"E202 DEBOPT [    DEBUGOPT]"}},
        {base + anchor(17) + "CO DEBUGOPT\n", {"E200 DEBOPT [    DEBUGOPT]"}},
        {base + anchor(17) + "CO LOCATION S1 POINT 0 0\n", {"E110 COCARD [    LOCATION]"}},
    };
    const auto dir = scratch_dir("cocard");
    for (const Case& c : cases) {
        const TervueRun run = run_text(dir, "CO STARTING\n" + c.co + "CO FINISHED\n" + REST);
        std::vector<std::string> got = co_messages(run);
        EXPECT_EQ(got, c.messages) << c.co;
    }
}

TEST(TervueCocard, DomainllLongitudesTypedPositiveWest)
{
    const auto dir = scratch_dir("domainll");
    const TervueRun run = run_text(dir, "CO STARTING\n" + TITLE + DATA + RUN + anchor(17) +
                                            "CO DOMAINLL 80.5 35.0 81.5 36.0\nCO FINISHED\n" + REST);
    // The report echoes the records, and the adjusted corners are looked for directly after the
    // echo of CO FINISHED.
    const auto fin = std::find(run.report.begin(), run.report.end(), "CO FINISHED");
    ASSERT_NE(fin, run.report.end());
    // Three lines are needed, the echo and the two after it, before fin[1] and fin[2] may be read.
    ASSERT_GE(run.report.end() - fin, 3);
    EXPECT_EQ(fin[1], "** Adjusted DOMAINLL inputs:");
    // Negating 80.5 and 81.5 reverses their order, so they are swapped to keep the smaller, -81.5,
    // first. The report line ends in a blank that the comparison includes.
    EXPECT_EQ(fin[2], "** DOMAINLL      -81.50000     35.00000     -80.50000     36.00000 ");
}

// The state the handlers leave, record by record.
struct Co {
    std::unique_ptr<tervue::State> s = std::make_unique<tervue::State>();
    test_files::ScratchDir dir = scratch_dir("co_state");
    Co()
    {
        open_messages(*s, dir / "m.tmp");
        open_report(*s, dir / "report.out");
        // Records are fed singly here, without the steps of a whole run, so the test itself sizes
        // the array that FLAGPOLE fills, for three receptors.
        s->rec.AZFLAG.allocate({3});
    }
    // Returning the object lets records be chained in runstream order, each one acting on the
    // state the earlier ones left.
    Co& operator<<(const std::string& record)
    {
        feed(*s, record);
        return *this;
    }
};

TEST(TervueCocard, WhatTheHandlersStore)
{
    {
        Co co;
        // The zone -17.4 and datum 3.6 are there to show rounding to the nearest whole number:
        // they are stored as -17 and 4, where truncation would give 3 for the datum.
        co << "CO STARTING" << "CO TITLEONE   Case Kept, \"and quotes\"  " << "CO TITLETWO x"
           << "CO ANCHORXY 10 20.5 500010 4000020.5 -17.4 3.6" << "CO TERRHGTS PROVIDED"
           << "CO RUNORNOT RUN" << "CO FLAGPOLE 1.5" << "CO DEBUGOPT RECEPTORS";
        const tervue::State& s = *co.s;
        // One blank after the keyword is the separator; the other two belong to the title, as do
        // its case and quotes. Only the trailing blanks go.
        EXPECT_EQ(s.hdr.TITLE1.trimmed(), "  Case Kept, \"and quotes\"");
        EXPECT_EQ(s.hdr.TITLE2.trimmed(), "x");
        EXPECT_EQ(s.anc.XAUSER, 10.0);
        EXPECT_EQ(s.anc.YATERR, 4000020.5);
        EXPECT_EQ(s.anc.ZATERR, -17);
        EXPECT_EQ(s.anc.NADA, 4);
        EXPECT_FALSE(s.opt.EXTRACT);
        EXPECT_TRUE(s.opt.RUN);
        EXPECT_TRUE(s.opt.FLGPOL);
        // The last element is checked, since the one height given applies to every receptor.
        EXPECT_EQ(s.rec.AZFLAG(3), 1.5);
        EXPECT_TRUE(s.opt.RECDBG);
        EXPECT_FALSE(s.opt.HILLDBG || s.opt.SRCDBG);
    }
    {
        Co co;
        // ANCHORXY has its full six parameters, so it passes the count and fails only at the third
        // field.
        co << "CO STARTING" << "CO ANCHORXY 1 2 x 4 5 6" << "CO FLAGPOLE" << "CO DEBUGOPT ALL"
           << "CO DOMAINLL -81.5 -35 -80.5 -34";
        const tervue::State& s = *co.s;
        EXPECT_EQ(s.anc.XAUSER, 1.0);  // stored before the bad field; nothing after it
        EXPECT_EQ(s.anc.YAUSER, 2.0);
        EXPECT_EQ(s.anc.YATERR, 0.0);
        EXPECT_EQ(s.anc.ZATERR, 0);
        // FLAGPOLE without a height still turns the option on, with heights of zero.
        EXPECT_TRUE(s.opt.FLGPOL);
        EXPECT_EQ(s.rec.AZFLAG(2), 0.0);
        EXPECT_TRUE(s.opt.HILLDBG && s.opt.RECDBG && s.opt.SRCDBG);
        EXPECT_EQ(s.dom.DOMTYP, "LAT");
        // Longitudes -81.5 and -80.5 both fall in zone 17, and the southern latitudes make the
        // zone negative.
        EXPECT_EQ(s.dom.ZONMIN, -17);
        EXPECT_EQ(s.dom.ZONMAX, -17);
        EXPECT_TRUE(s.dom.GOTDOMFLG);
    }
    {
        // West typed positive: the corners negated and swapped at FINISHED.
        Co co;
        // Read as typed, the longitudes lie in zone 44, far from the anchor's 17; negated, they
        // lie in zone 17 itself.
        co << "CO STARTING" << "CO ANCHORXY 0 0 0 0 17 1" << "CO DOMAINLL 80.5 35.0 81.5 36.0"
           << "CO FINISHED";
        const tervue::State& s = *co.s;
        EXPECT_TRUE(s.opt.DOMFIX);
        EXPECT_EQ(s.dom.XDMIN, -81.5);
        EXPECT_EQ(s.dom.XDMAX, -80.5);
        EXPECT_EQ(s.dom.YDMIN, 35.0);
        // The zones must follow the negated longitudes, or the anchor would be tested against the
        // wrong side of the globe.
        EXPECT_EQ(s.dom.ZONMIN, 17);
        EXPECT_EQ(s.dom.ZONMAX, 17);
        EXPECT_EQ(s.opt.DOMADJ.trimmed(),
                  "DOMAINLL      -81.50000     35.00000     -80.50000     36.00000");
    }
    {
        // Corners in zones 60 and 1: the domain is not used, the anchor test
        // still runs.
        Co co;
        // Anchor zone 30 is near neither 60 nor 1, so the anchor test has something to report.
        co << "CO STARTING" << "CO ANCHORXY 0 0 0 0 30 1" << "CO DOMAINLL 179.5 10 -179.5 11"
           << "CO FINISHED";
        EXPECT_FALSE(co.s->dom.GOTDOMFLG);
        // The message unit is flushed first so that the file read next holds all that was
        // recorded.
        EXPECT_TRUE(platform::ok(co.s->io.units.flush(co.s->msg.IERUNT)));
        const std::vector<std::string> m = read_lines(co.dir / "m.tmp");
        ASSERT_FALSE(m.empty());
        // The code starts at the fourth column, after the pathway and a blank. E242 is the last
        // message because the anchor is tested at CO FINISHED, after the DOMAINLL record has been
        // handled.
        EXPECT_EQ(m.back().substr(3, 4), "E242");
    }
}

}  // namespace
