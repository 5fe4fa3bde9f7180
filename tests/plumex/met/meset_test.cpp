// The ME pathway: dispatcher rules, parameter counts, the met file names,
// stations, profile base, wind rotation and categories, years, SCIM
// sampling, the processing window, the days to process and the steps of
// FINISHED that need no met file.
#include "plumex/met/meset.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/slots.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;

// The sizes of the tests: two sources, two receptors, and the SURFDATA
// year that sets the two-digit-year window (2010: century 20, window 9).
std::string sizes(const std::string& year)
{
    return "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\n"
           "RE STARTING\nRE DISCCART 0 0\nRE DISCCART 0 0\n"
           "ME STARTING\nME SURFDATA 14735 " + year + "\n";
}

// Each test starts from a state sized for 2010, feeds records to it and reads the outcome from the
// message list and the met fields. Messages pile up within a test, so a table of cases notes the
// count before a record and looks from there on.
class MesetTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        size(sizes("2010"));
    }
    // Starts again from a fresh state, so neither the flagged days nor the year window of an
    // earlier case reach the next one.
    void resize(const std::string& year)
    {
        fresh();
        size(sizes(year));
    }
    // The messages as "E130 SURFFILE", from message from on.
    V ids(std::size_t from = 0) { return message_ids(from); }
    // Taken before a record is fed, this is the index of the first message that record can raise.
    std::size_t count() { return messages().size(); }
    // The days flagged in a: "a-b" runs of consecutive days.
    static V runs(const std::array<int, 366>& a)
    {
        V out;
        for (int d = 1; d <= 366; ++d) {
            // Day d sits at index d - 1.
            if (a[static_cast<std::size_t>(d - 1)] != 1) continue;
            // For the same reason a[e] is the day after e, and the bound e < 366 keeps the
            // look-ahead inside the array. With days 10 to 20 flagged, e climbs from 10 to 20 and
            // the run reads "10-20"; a lone day 59 reads "59-59".
            int e = d;
            while (e < 366 && a[static_cast<std::size_t>(e)] == 1) ++e;
            out.push_back(std::to_string(d) + "-" + std::to_string(e));
            // The loop's own increment then resumes at the day after the run.
            d = e;
        }
        return out;
    }
    plumex::Met& m() { return s->met; }
};

// ---------------------------------------------------------------------
// Dispatcher.

TEST_F(MesetTest, KeywordsOfOtherPathwaysAndRepeats)
{
    // LOCATION belongs to another pathway (E110). SURFFILE and STARTING may be given once (E135 on
    // the repeat), while DAYRANGE may be repeated and raises nothing.
    feed({"ME STARTING", "ME LOCATION S1", "ME SURFFILE a.sfc", "ME SURFFILE b.sfc",
          "ME DAYRANGE 1", "ME DAYRANGE 2", "ME STARTING"});
    EXPECT_EQ(ids(), (V{"E110 LOCATION", "E135 SURFFILE", "E135 STARTING"}));
    EXPECT_EQ(message_records()[0].module, "MECARD");
    // The refused repeat leaves the first name in place.
    EXPECT_EQ(m().METINP.str().substr(0, 5), "a.sfc");
    // A repeat is counted even when it is refused, so a counter of 2 does not mean that two
    // records were taken.
    EXPECT_EQ(plumex::counter(*s, plumex::MeSlot::SURFFILE), 2);
    EXPECT_EQ(plumex::counter(*s, plumex::MeSlot::DAYRANGE), 2);
    EXPECT_EQ(runs(m().IPROC), (V{"1-2"}));
}

TEST_F(MesetTest, ScimOnlyAndNotWithScimKeywords)
{
    using plumex::MeSlot;
    // Without the SCIM option the keyword is treated like an unknown one: E110, and its counter
    // stays at 0.
    feed("ME SCIMBYHR 1 24");
    EXPECT_EQ(ids(), V{"E110 SCIMBYHR"});
    EXPECT_EQ(plumex::counter(*s, MeSlot::SCIMBYHR), 0);

    s->opt.SCIM = true;
    feed({"ME STARTEND 2010 1 1 2010 1 31", "ME STARTEND 2010 1 1 2010 1 31", "ME DAYRANGE 5",
          "ME SCIMBYHR 1 24"});
    // Under SCIM the window keywords are refused but still counted. The second STARTEND gets E154
    // again and not the E135 of a repeat.
    EXPECT_EQ(ids(1), (V{"E154 STARTEND", "E154 STARTEND", "E154 DAYRANGE"}));
    EXPECT_EQ(plumex::counter(*s, MeSlot::STARTEND), 2);
    EXPECT_EQ(plumex::counter(*s, MeSlot::DAYRANGE), 1);
    // The window end still holds its starting value, which reads as year 2147, month 12, day 31,
    // hour 24. The next check shows the same for the days: with DAYRANGE refused, the whole year
    // stays flagged.
    EXPECT_EQ(m().IEDATE, 2147123124);
    EXPECT_EQ(runs(m().IPROC), (V{"1-366"}));
    EXPECT_EQ(m().NREGSTART, 1);
}

TEST_F(MesetTest, WindowKeywordsAreNotKeywordsOfAnEventOnlyRun)
{
    // Unlike the refusal under SCIM, this one leaves the counters at 0, as for a keyword that does
    // not exist.
    s->sz.EVONLY = true;
    feed(V{"ME STARTEND 2010 1 1 2010 1 31", "ME DAYRANGE 5"});
    EXPECT_EQ(ids(), (V{"E110 STARTEND", "E110 DAYRANGE"}));
    EXPECT_EQ(plumex::counter(*s, plumex::MeSlot::STARTEND), 0);
    EXPECT_EQ(plumex::counter(*s, plumex::MeSlot::DAYRANGE), 0);
    EXPECT_EQ(m().IEDATE, 2147123124);
}

TEST_F(MesetTest, ParameterCounts)
{
    struct Case {
        const char* record;
        const char* id;
        bool scim = false;
    };
    // E202 stands for too many parameters; E200 and E201 cover none or too few, depending on the
    // keyword. STARTEND takes six parameters, or eight with the hours, so seven is an error too.
    // SCIMBYHR takes two, four or six, and the odd counts between them give E201.
    const Case cases[] = {
        {"ME SURFFILE", "E200 SURFFILE"},
        {"ME PROFFILE a b c", "E202 PROFFILE"},
        {"ME SURFDATA", "E200 SURFDATA"},
        {"ME UAIRDATA 1", "E201 UAIRDATA"},
        {"ME SITEDATA 1 2 N 4 5 6", "E202 SITEDATA"},
        {"ME PROFBASE", "E200 PROFBASE"},
        {"ME PROFBASE 1 METERS 3", "E202 PROFBASE"},
        {"ME STARTEND", "E201 STARTEND"},
        {"ME STARTEND 2010 1 1 2010 12", "E201 STARTEND"},
        {"ME STARTEND 2010 1 1 1 2010 12 31", "E202 STARTEND"},
        {"ME STARTEND 2010 1 1 1 2010 12 31 24 1", "E202 STARTEND"},
        {"ME DAYRANGE", "E200 DAYRANGE"},
        {"ME WDROTATE", "E200 WDROTATE"},
        {"ME WDROTATE 1 2", "E202 WDROTATE"},
        {"ME WINDCATS 1 2 3 4", "E200 WINDCATS"},
        {"ME WINDCATS 1 2 3 4 5 6", "E202 WINDCATS"},
        {"ME SCIMBYHR", "E201 SCIMBYHR", true},
        {"ME SCIMBYHR 1 2 3", "E201 SCIMBYHR", true},
        {"ME SCIMBYHR 1 2 3 4 5", "E201 SCIMBYHR", true},
        {"ME SCIMBYHR 1 2 3 4 5 6 7", "E202 SCIMBYHR", true},
        {"ME NUMYEARS", "E200 NUMYEARS"},
        {"ME NUMYEARS 1 2", "E202 NUMYEARS"},
    };
    for (const Case& c : cases) {
        // Clears the keyword counters; otherwise the second SURFDATA or STARTEND row would be
        // reported as a repeat and not for its parameter count.
        s->kw.IMSTAT.fill(0);
        // Set row by row, because SCIMBYHR needs the option to be known at all, whereas STARTEND
        // and DAYRANGE would give E154 with it on.
        s->opt.SCIM = c.scim;
        const std::size_t from = count();
        feed(c.record);
        EXPECT_EQ(ids(from), V{c.id}) << c.record;
    }
    // None of them took a value.
    EXPECT_TRUE(m().METINP.blank());
    EXPECT_EQ(m().IDSITE, 0);
    EXPECT_EQ(m().ISDATE, 0);
    // The lowest wind category still has its default, although two WINDCATS records were fed.
    EXPECT_EQ(m().UCAT[0], 1.54);
}

// ---------------------------------------------------------------------
// Handlers.

TEST_F(MesetTest, MetFileNamesKeepTheirCase)
{
    // The optional second parameter is a format. "free" passes silently; any other, here (F10.2),
    // draws W293 and the format becomes FREE.
    feed(V{"ME SURFFILE Data/Met.SFC free", "ME PROFFILE Data/Met.PFL (F10.2)"});
    EXPECT_EQ(ids(), V{"W293 format"});
    EXPECT_EQ(std::string(m().METINP.trimmed()), "Data/Met.SFC");
    EXPECT_EQ(std::string(m().PROINP.trimmed()), "Data/Met.PFL");
    EXPECT_EQ(std::string(m().PROFRM.trimmed()), "FREE");

    s->kw.IMSTAT.fill(0);
    // One character over the limit of 200: the name is refused whole, not cut, and the earlier one
    // stays.
    feed("ME SURFFILE " + std::string(201, 'a'));
    EXPECT_EQ(ids(1), V{"E291 200"});
    // The number is right-aligned in twelve columns; message_ids gives it without the padding.
    EXPECT_EQ(message_records()[1].detail, "         200");
    EXPECT_EQ(std::string(m().METINP.trimmed()), "Data/Met.SFC");
}

TEST_F(MesetTest, Stations)
{
    feed({"ME SURFDATA 14735 2010", "ME UAIRDATA 54321 10 Albany 1.5 -2.5",
          "ME SITEDATA 7 95 Tower 3"});
    EXPECT_EQ(ids(), V{});
    EXPECT_EQ(m().IDSURF, 14735);
    // The four-digit year is taken as it is, while the upper-air year 10 below becomes 2010, since
    // 10 is not under the window's 9.
    EXPECT_EQ(m().ISYEAR, 2010);
    EXPECT_EQ(std::string(m().SFNAME.trimmed()), "UNKNOWN");
    EXPECT_EQ(m().SFX, 0.0);
    EXPECT_EQ(m().SFY, 0.0);
    EXPECT_EQ(m().IUYEAR, 2010);
    // Station names are put in upper case, unlike the file names.
    EXPECT_EQ(std::string(m().UANAME.trimmed()), "ALBANY");
    EXPECT_EQ(m().UAX, 1.5);
    EXPECT_EQ(m().UAY, -2.5);
    EXPECT_EQ(m().IOYEAR, 95);  // as given
    EXPECT_EQ(m().ONX, 0.0);    // four parameters: the fourth is ignored

    // A failed number: zero for the surface and upper-air stations, kept
    // for the onsite station; a year below the window takes the next
    // century.
    s->kw.IMSTAT.fill(0);
    feed({"ME SURFDATA X14735 5", "ME UAIRDATA 54321 Y", "ME SITEDATA Z 1.5e1"});
    EXPECT_EQ(m().IDSURF, 0);
    EXPECT_EQ(m().ISYEAR, 2105);
    s->kw.IMSTAT.fill(0);
    // Two faults in one record: a name of 45 characters, cut to 40 without a message, and a second
    // coordinate that is no number. The fields read before the bad one are still stored, so
    // IDSURF, ISYEAR and SFX change.
    feed("ME SURFDATA 1 2 " + std::string(45, 'n') + " 1 Q");
    // One E208 for each of the four records; the list is read from its start, so it covers both
    // feeds.
    EXPECT_EQ(ids(), (V{"E208 SURFDATA", "E208 UAIRDATA", "E208 SITEDATA", "E208 SURFDATA"}));
    EXPECT_EQ(m().IDSURF, 1);
    EXPECT_EQ(m().ISYEAR, 2102);
    EXPECT_EQ(m().SFX, 1.0);
    EXPECT_EQ(m().SFNAME.str(), std::string(40, 'N'));
    EXPECT_EQ(m().IDUAIR, 54321);
    EXPECT_EQ(m().IUYEAR, 0);
    EXPECT_EQ(m().IDSITE, 7);
    // 1.5e1 is accepted as the whole number 15.
    EXPECT_EQ(m().IOYEAR, 15);
}

TEST_F(MesetTest, ProfileBase)
{
    struct Case {
        const char* record;
        double zbase;
        V ids;
    };
    // A negative base is stored with a warning. Feet are converted, 100 * 0.3048 = 30.48. An
    // unknown unit draws W203 and the number is then kept as metres, as it is when no unit is
    // given.
    const Case cases[] = {
        {"ME PROFBASE -5 METERS", -5.0, {"W340 PROFBASE"}},
        {"ME PROFBASE 100 FEET", 30.48, {}},
        {"ME PROFBASE 100 YARDS", 100.0, {"W203 ZRUNIT"}},
        {"ME PROFBASE 12.5", 12.5, {}},
    };
    for (const Case& c : cases) {
        s->kw.IMSTAT.fill(0);
        const std::size_t from = count();
        feed(c.record);
        EXPECT_DOUBLE_EQ(m().ZBASE, c.zbase) << c.record;
        EXPECT_EQ(ids(from), c.ids) << c.record;
    }
}

TEST_F(MesetTest, ProfileBaseOfFlatTerrain)
{
    // The sizing run makes room for the arrays, but no SO or RE record is fed here, so the counts
    // are set by hand.
    s->src.NUMSRC = 2;
    s->rec.NUMREC = 2;
    // Three different heights, none equal to a base used below, so that a moved value and an
    // untouched one can be told apart.
    s->src.AZS.fill(50.0);
    s->rec.AZELEV.fill(60.0);
    s->rec.AZHILL.fill(70.0);
    feed("ME PROFBASE 10");  // elevated terrain: nothing moves
    EXPECT_EQ(s->src.AZS(1), 50.0);

    s->opt.FLAT = true;
    // Each further PROFBASE in this test needs the counter cleared, or it would be refused as a
    // repeat.
    s->kw.IMSTAT.fill(0);
    feed("ME PROFBASE 20");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(s->src.AZS(i), 20.0);
        EXPECT_EQ(s->rec.AZELEV(i), 20.0);
        EXPECT_EQ(s->rec.AZHILL(i), 20.0);
    }

    // Some sources flat: only those; a wrong count still places them at
    // the base as it stands, a bad number does not.
    s->opt.FLATSRCS = true;
    // Source 1 stays elevated, and with it the receptors: AZELEV must keep its 60 below.
    s->src.L_FLATSRC(2) = true;
    s->src.AZS.fill(50.0);
    s->rec.AZELEV.fill(60.0);
    s->kw.IMSTAT.fill(0);
    feed("ME PROFBASE 30 METERS extra");
    EXPECT_EQ(ids(), V{"E202 PROFBASE"});
    EXPECT_EQ(s->src.AZS(1), 50.0);
    // The base is still the 20 of the record before, not the 30 of the refused one.
    EXPECT_EQ(s->src.AZS(2), 20.0);
    EXPECT_EQ(s->rec.AZELEV(1), 60.0);
    s->src.AZS.fill(50.0);
    s->kw.IMSTAT.fill(0);
    // The last character is the letter O, so this is no number; the same trick appears in the
    // WDROTATE record further down.
    feed("ME PROFBASE 3O");
    EXPECT_EQ(ids(1), V{"E208 PROFBASE"});
    EXPECT_EQ(s->src.AZS(2), 50.0);
}

TEST_F(MesetTest, WindRotationCategoriesAndYears)
{
    feed({"ME WDROTATE -190", "ME WINDCATS 2 2 3 4 5", "ME NUMYEARS 2.5"});
    // The first two values are reported and stored all the same: -190 stays the rotation angle,
    // and the second category bound equal to the first stays 2. The year count of 2.5 fails as it
    // is not whole.
    EXPECT_EQ(ids(), (V{"E380 ROTANG", "E203 UCAT", "E208 NUMYEARS"}));
    EXPECT_EQ(m().ROTANG, -190.0);
    EXPECT_EQ(m().UCAT, (std::array<double, 5>{2, 2, 3, 4, 5}));

    // Out-of-range bounds are not stored; a later one is compared with
    // what is stored before it.
    s->kw.IMSTAT.fill(0);
    // Back to the defaults, as the record above has overwritten them.
    m().UCAT = {1.54, 3.09, 5.14, 8.23, 10.8};
    // Traced bound by bound: 0.5 is out of range and 1.54 stays; 2 is above 1.54 and is stored; 25
    // is out of range and 5.14 stays; X is no number and 8.23 stays; 11 is above 8.23 and is
    // stored.
    feed({"ME WDROTATE 1O", "ME WINDCATS 0.5 2 25 X 11", "ME NUMYEARS 3"});
    EXPECT_EQ(ids(3), (V{"E208 WDROTATE", "E380 UCAT", "E380 UCAT", "E208 WINDCATS"}));
    // A failed angle sets the rotation to 0 and does not keep the earlier -190.
    EXPECT_EQ(m().ROTANG, 0.0);
    EXPECT_EQ(m().UCAT, (std::array<double, 5>{1.54, 2, 5.14, 8.23, 11}));
    EXPECT_EQ(m().NYEARS, 3);
}

TEST_F(MesetTest, ScimSampling)
{
    s->opt.SCIM = true;
    struct Case {
        const char* record;
        V ids;
        int start, interval;
        const char* surface;  // SCIM surface file, "" for none
    };
    // With four parameters the last two are either file names or a second pair of numbers. The
    // numbers draw W157 and name no file; with six, the files come after them. An X as start hour
    // gives two messages, since the 0 left in its place is out of range as well.
    const Case cases[] = {
        {"ME SCIMBYHR 1 24", {}, 1, 24, ""},
        {"ME SCIMBYHR 3 12 sfc.dat Pfl.dat", {}, 3, 12, "sfc.dat"},
        {"ME SCIMBYHR 1 24 1 24", {"W157 SCIMBYHR"}, 1, 24, ""},
        {"ME SCIMBYHR 1 24 1 24 s.out p.out", {"W157 SCIMBYHR"}, 1, 24, "s.out"},
        {"ME SCIMBYHR 0 0", {"E380 StartHr", "E380 NRegInt"}, 0, 0, ""},
        {"ME SCIMBYHR X 25.4", {"E208 SCIMBYHR", "E380 StartHr"}, 0, 25, ""},
    };
    for (const Case& c : cases) {
        s->kw.IMSTAT.fill(0);
        // These fields outlive a record, so each row starts with them empty; otherwise a row
        // without files would show the names of the row before.
        s->opt.SCIMOUT = false;
        m().NREGSTART = m().NREGINT = 0;
        m().SCIM_SFCFIL.clear();
        const std::size_t from = count();
        feed(c.record);
        EXPECT_EQ(ids(from), c.ids) << c.record;
        EXPECT_EQ(m().NREGSTART, c.start) << c.record;
        EXPECT_EQ(m().NREGINT, c.interval) << c.record;
        EXPECT_EQ(std::string(m().SCIM_SFCFIL.trimmed()), c.surface) << c.record;
        // SCIM output is switched on exactly in the rows that name files.
        EXPECT_EQ(s->opt.SCIMOUT, *c.surface != '\0') << c.record;
    }
    // The profile name is not cleared between rows, so it is still that of the last row with
    // files.
    EXPECT_EQ(std::string(m().SCIM_PROFIL.trimmed()), "p.out");
}

// ---------------------------------------------------------------------
// The processing window.

TEST_F(MesetTest, WindowOfTwoDigitYears)
{
    // The expected dates rest on this window, so the test stops here if the sizing did not set it:
    // 10 is not below 9 and takes century 20.
    ASSERT_EQ(m().ISTRT_CENT, 20);
    ASSERT_EQ(m().ISTRT_WIND, 9);
    feed("ME STARTEND 10 1 1 10 12 31");
    EXPECT_EQ(ids(), V{});
    // Year, month, day and hour packed into one number as YYYYMMDDHH. The record gives no hours,
    // so the window runs from hour 1 of the first day to hour 24 of the last.
    EXPECT_EQ(m().ISDATE, 2010010101);
    EXPECT_EQ(m().IEDATE, 2010123124);
    EXPECT_EQ(m().ISJDAY, 1);
    EXPECT_EQ(m().IEJDAY, 365);
    EXPECT_EQ(m().ISHR, 1);
    EXPECT_EQ(m().IEHR, 24);
}

TEST_F(MesetTest, WindowOfAtLeastAYear)
{
    struct Case {
        const char* window;
        bool annual, multyr, maxdcont;
        V ids;
    };
    // Any one of the three switches demands a full year, counted to the hour. From 1 July 2010
    // hour 1 the window must reach 30 June 2011 hour 24, and hour 23 gives E480; from hour 5 it
    // must reach hour 4 of 1 July. With no switch set, a single month passes. An end year before
    // the start year is reported as such, without E480.
    const Case cases[] = {
        {"2010 1 1 1 2010 12 31 24", true, false, false, {}},
        {"2010 1 1 1 2010 12 30 24", true, false, false, {"E480 STARTEND"}},
        {"2010 1 2 1 2010 12 31 24", true, false, false, {"E480 STARTEND"}},
        {"2010 7 1 1 2011 6 30 24", true, false, false, {}},
        {"2010 7 1 1 2011 6 30 23", false, true, false, {"E480 STARTEND"}},
        {"2010 7 1 5 2011 7 1 4", false, false, true, {}},
        {"2010 7 1 5 2011 7 1 3", false, false, true, {"E480 STARTEND"}},
        {"2010 7 3 2011 7 2", true, false, false, {}},
        {"2010 7 3 2011 7 1", true, false, false, {"E480 STARTEND"}},
        // A year from 1 March ends on the last day of the next February.
        {"2010 3 1 2011 2 28", true, false, false, {}},
        {"2011 3 1 2012 2 28", true, false, false, {"E480 STARTEND"}},
        {"2011 3 1 2012 2 29", true, false, false, {}},
        {"2010 12 31 2012 1 1", true, false, false, {}},
        {"2010 1 1 1 2010 1 31 24", false, false, false, {}},
        {"2011 1 1 2010 12 31", true, false, false, {"E203 END YEAR"}},
    };
    for (const Case& c : cases) {
        s->kw.IMSTAT.fill(0);
        // All three are assigned in every row, so a switch from the row before cannot stay on.
        s->opt.ANNUAL = c.annual;
        s->ctl.MULTYR = c.multyr;
        s->out.L_MAXDCONT = c.maxdcont;
        const std::size_t from = count();
        feed(std::string("ME STARTEND ") + c.window);
        EXPECT_EQ(ids(from), c.ids) << c.window;
    }
}

TEST_F(MesetTest, HourBeforeTheWindowStart)
{
    struct Case {
        const char* start;
        int month, day, hour;
    };
    // From a start hour above 1 the step back stays in the same day, 5 to 4. From hour 1 it goes
    // to hour 24 of the day before: 3 July to 2 July, 1 July to 30 June, 1 January to 31 December.
    const Case cases[] = {
        {"2010 7 1 5", 7, 1, 4},
        {"2010 7 3 1", 7, 2, 24},
        {"2010 1 1 1", 12, 31, 24},
        {"2010 7 1 1", 6, 30, 24},
        {"2011 3 1 1", 2, 29, 24},  // the next February is that of 2012
    };
    for (const Case& c : cases) {
        s->kw.IMSTAT.fill(0);
        // An end in 2013 lies well after each of the starts, so no message about the window can
        // mix in.
        feed(std::string("ME STARTEND ") + c.start + " 2013 1 1 24");
        EXPECT_EQ(m().IENDMN, c.month) << c.start;
        EXPECT_EQ(m().IENDDY, c.day) << c.start;
        EXPECT_EQ(m().IENDHOUR, c.hour) << c.start;
    }
    EXPECT_EQ(ids(), V{});
}

TEST_F(MesetTest, BadDatesOfTheWindow)
{
    struct Case {
        const char* window;
        V ids;
    };
    // A bad month gives two messages, the second naming the value in the form that DAYRANGE gives
    // for 13/1. The two hours are checked separately, 0 being too low and 25 too high, so both are
    // reported.
    const Case cases[] = {
        {"2010 13 1 2010 12 31", {"E203 MONTH", "E203 MONTH = 13"}},
        // The month before such a start month is no month either.
        {"2010 14 1 2010 12 31", {"E203 MONTH", "E203 MONTH = 14"}},
        {"2010 2 30 2010 12 31", {"E203 DAY", "E203 DAY=30 MO= 2"}},
        {"2010 1 1 0 2010 12 31 25", {"E203 HOUR", "E203 HOUR"}},
        {"2010 1 X 2010 12 31", {"E208 STARTEND"}},
        {"2148 1 1 2148 12 31", {"E365 STARTEND", "E365 STARTEND"}},
    };
    for (const Case& c : cases) {
        s->kw.IMSTAT.fill(0);
        const std::size_t from = count();
        feed(std::string("ME STARTEND ") + c.window);
        EXPECT_EQ(ids(from), c.ids) << c.window;
    }
    // Packed as YYYYMMDDHH, a date in 2148 would be 2148010101 or more, beyond 2147483647, the
    // largest signed 32-bit number. Both ends are therefore held at the last hour of 2147.
    EXPECT_EQ(m().ISDATE, 2147123124);
    EXPECT_EQ(m().IEDATE, 2147123124);
}

// ---------------------------------------------------------------------
// The days to process.

TEST_F(MesetTest, DaysOfACommonAndALeapYear)
{
    struct Case {
        const char* year;
        const char* days;
        V iproc, iprocl;
    };
    // IPROC numbers the days as in a common year, IPROCL as in a leap year. 1 March is day 31 + 28
    // + 1 = 60 in the first and 61 in the second, so "2/28 3/1" fills 59 and 60 in IPROC but 59
    // and 61 in IPROCL. Plain day numbers go into both unchanged.
    const Case cases[] = {
        {"2010", "3/1-3/31", {"60-90"}, {"60-90"}},
        {"2012", "3/1-3/31", {"60-90"}, {"61-91"}},
        {"2010", "1/1-12/31", {"1-365"}, {"1-366"}},
        {"2012", "2/28-3/1", {"59-60"}, {"59-61"}},
        {"2010", "2/28 3/1", {"59-60"}, {"59-59", "61-61"}},
        {"2012", "2/29 3/1", {"60-60"}, {"60-61"}},
        {"2010", "10 20-22 366", {"10-10", "20-22", "366-366"}, {"10-10", "20-22", "366-366"}},
    };
    for (const Case& c : cases) {
        // The start year decides how dates are read, and flags add up over records, so each case
        // needs a state of its own.
        resize(c.year);
        feed(std::string("ME DAYRANGE ") + c.days);
        EXPECT_EQ(ids(), V{}) << c.days;
        EXPECT_EQ(runs(m().IPROC), c.iproc) << c.year << " " << c.days;
        EXPECT_EQ(runs(m().IPROCL), c.iprocl) << c.year << " " << c.days;
    }
}

TEST_F(MesetTest, BadDaySpecifications)
{
    struct Case {
        const char* days;
        V ids;
    };
    // Day 367 is refused and also warned about as outside the window. "3/1-40" mixes a date with a
    // day number and fails like the X. A month of 13 is reported first for itself and then for the
    // day that comes of it.
    const Case cases[] = {
        {"0", {"E203 Juli Day"}},
        {"367", {"E203 Juli Day", "W350 367"}},
        {"20-10", {"E203 Juli Day"}},
        {"1-X", {"E208 DAYRANGE"}},
        {"3/1-40", {"E208 DAYRANGE"}},
        {"13/1", {"E203 MONTH = 13", "E203 Juli Day"}},
        {"2/29", {"E370 YR= 2010"}},
        {"3/31-3/1", {"E203 Juli Day"}},
    };
    // The state is kept from case to case on purpose: DAYRANGE may be repeated, and the flags read
    // after the loop show what all the records together have set.
    for (const Case& c : cases) {
        const std::size_t from = count();
        feed(std::string("ME DAYRANGE ") + c.days);
        EXPECT_EQ(ids(from), c.ids) << c.days;
    }
    // Only 29 February of the common year (day 60) was flagged.
    EXPECT_EQ(runs(m().IPROC), (V{"60-60"}));
    EXPECT_EQ(runs(m().IPROCL), (V{"60-60"}));
}

TEST_F(MesetTest, DaysOutsideAnEarlierWindow)
{
    feed("ME DAYRANGE 10-20");  // before STARTEND: the whole year
    s->opt.ANNUAL = true;
    // 1 July is day 182 and 30 June day 181, so no day number lies between start and end. 7/15 is
    // day 181 + 15 = 196. W350 is a warning, and the days it names are flagged all the same.
    feed(V{"ME STARTEND 2010 7 1 1 2011 6 30 24", "ME DAYRANGE 10-20 200 7/15"});
    // The window crosses the year end: every day is outside it.
    EXPECT_EQ(ids(), (V{"W350 10- 20", "W350 200", "W350 196"}));
    const auto msgs = message_records();
    EXPECT_EQ(msgs[0].detail, "      10- 20");
    EXPECT_EQ(msgs[1].detail, "         200");
    EXPECT_EQ(msgs[1].module, "DAYRNG");
    // A second record adds its days.
    EXPECT_EQ(runs(m().IPROC), (V{"10-20", "196-196", "200-200"}));
}

// ---------------------------------------------------------------------
// FINISHED without met files.

TEST_F(MesetTest, FinishedWithoutMandatoryKeywords)
{
    // The option adds SCIMBYHR to the mandatory keywords and makes DAYRANGE an error.
    s->opt.SCIM = true;
    feed({"ME STARTING", "ME DAYRANGE 1-10", "ME FINISHED"});
    EXPECT_EQ(ids(), (V{"E154 DAYRANGE", "E130 SURFFILE", "E130 PROFFILE", "E130 SURFDATA",
                        "E130 UAIRDATA", "E130 PROFBASE", "E130 SCIMBYHR"}));
    EXPECT_EQ(message_records()[1].module, "MECARD");
    EXPECT_FALSE(s->io.units.is_open(s->fil.MFUNIT));
    // Without SURFDATA there is no leap year to find, and the refused DAYRANGE leaves every day
    // flagged, which gives the hours of a whole common year.
    EXPECT_FALSE(m().L_LEAPYEAR);
    EXPECT_EQ(m().NHOURS, 24 * 365);
    EXPECT_EQ(s->ctl.INCRST, 1);
    feed("ME FINISHED");
    // The second FINISHED is turned away as a repeat, and the missing keywords are not listed
    // again.
    EXPECT_EQ(ids(7), V{"E135 FINISHED"});
}

TEST_F(MesetTest, HoursOfTheDaysToProcess)
{
    struct Case {
        const char* year;
        const char* days;
        bool multyr;
        bool leap;
        int nhours, incrst;
    };
    // The hours are 24 for each flagged day of the year's own kind: 10 days give 240, day 366
    // gives none in 2010, and all of 2012 gives 366 * 24 = 8784. With MULTYR the increment is the
    // length of the year in days, otherwise 1.
    const Case cases[] = {
        {"2010", "1-10", false, false, 240, 1},
        {"2010", "366", true, false, 0, 365},  // day 366 only in a leap year
        {"2012", "1/1-12/31", true, true, 8784, 366},
        {"2012", "3/1", false, true, 24, 1},
    };
    for (const Case& c : cases) {
        resize(c.year);
        // This has to follow resize, which replaces the state and the option with it.
        s->ctl.MULTYR = c.multyr;
        feed({"ME STARTING", "ME SURFFILE a", "ME SURFDATA 14735 " + std::string(c.year),
              std::string("ME DAYRANGE ") + c.days, "ME FINISHED"});
        EXPECT_EQ(m().L_LEAPYEAR, c.leap) << c.days;
        EXPECT_EQ(m().NHOURS, c.nhours) << c.days;
        EXPECT_EQ(s->ctl.INCRST, c.incrst) << c.days;
    }
}

}  // namespace
