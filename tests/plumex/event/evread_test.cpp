// The day readers of an event-only run's hourly inputs: the hourly
// background with its unit conversion and substitutes, the hourly ozone
// with its stable-hour floor and substitutes, the hourly emissions, and
// their failures, alone and in the event loop.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "evrun_fixture.hpp"
#include "plumex/event/event.hpp"

namespace {

using plumex_event_test::EventRunTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

// One record of an hourly background or ozone file on 2 March 2021.
std::string record(int h, double v, int day = 2)
{
    return "21 3 " + std::to_string(day) + " " + std::to_string(h) + " " + std::to_string(v) + "\n";
}

class EvReadTest : public EventRunTest {
protected:
    // Setup with the background file bg.txt (already written) and the SO
    // records given, then the day of 2 March ready for the readers: its
    // hour 24, every hour in sector 1.
    void background(const std::string& so, const std::string& pollutant = "OTHER")
    {
        met({{3, 2}});
        setup(events("EV EVENTPER E1 1 ALL 21030201 0.0\n"),
              "SO BACKGRND HOURLY bg.txt\n" + so, "", pollutant);
        day_ready();
    }
    void day_ready()
    {
        s->met.FULLDATE = 2021030224;
        s->hs.ABGSECT.fill(1);
        s->hs.AO3SECT.fill(1);
    }
    // Setup with OLM, the CO records given and the ozone file o3.txt
    // (already written) of the sector given.
    void ozone(const std::string& co, const std::string& sector = "")
    {
        met({{3, 2}});
        modelopt = "CONC FLAT OLM";
        setup(events("EV EVENTPER E1 1 ALL 21030201 0.0\n"), "",
              co + "CO OZONEFIL " + sector + "o3.txt PPB\nCO NO2STACK 0.1\n", "NO2");
        day_ready();
    }
    std::vector<double> bg() const { return {s->ev.EV_BGCONC.begin(), s->ev.EV_BGCONC.end()}; }
};

TEST_F(EvReadTest, BackgroundConvertedByPollutantAndUnits)
{
    struct Case {
        const char* pollutant;
        double value, expected;
    };
    for (const Case& c : {Case{"CO", 0.5, 572.0}, Case{"NO2", 0.03, 56.40158}}) {
        SCOPED_TRACE(c.pollutant);
        fresh();
        hourly_file("bg.txt", [&](int h) { return record(h, c.value); });
        background("SO BACKUNIT PPM\n", c.pollutant);
        plumex::bgread(*s);
        EXPECT_NEAR(s->ev.EV_BGCONC[0], c.expected, 5e-6);
        EXPECT_NEAR(s->ev.EV_BGCONC[23], c.expected, 5e-6);
        EXPECT_FALSE(s->msg.RUNERR);
        EXPECT_EQ(s->met.IHOUR, 24);
    }
}

TEST_F(EvReadTest, MissingBackgroundTakesTheTableValueOrStops)
{
    hourly_file("bg.txt", [](int h) { return record(h, h == 7 ? -9.0 : 10.0); });
    background("SO BACKGRND ANNUAL 5.0\n");
    plumex::bgread(*s);
    EXPECT_EQ(message_keys(), V{"I453|BGREAD|2021030207S1"});
    EXPECT_EQ(s->ev.EV_BGCONC[6], 5.0);
    EXPECT_EQ(s->ev.EV_BGCONC[7], 10.0);
    EXPECT_EQ(s->hr.NSUBBGHOUR, 1);

    fresh();
    background("");
    plumex::bgread(*s);
    EXPECT_EQ(message_keys(), V{"E452|BGREAD|2021030207s1"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->ev.EV_BGCONC[6], -9.0);  // the value read, not converted
}

TEST_F(EvReadTest, AnHourWithoutValidWindHasNoBackgroundButEveryFileSteps)
{
    hourly_file("bg.txt", [](int h) { return record(h, 10.0 + h); });
    background("SO BACKGRND ANNUAL 5.0\n");
    s->hs.ABGSECT[4] = 0;
    plumex::bgread(*s);
    EXPECT_EQ(s->ev.EV_BGCONC[4], 0.0);
    EXPECT_EQ(s->ev.EV_BGCONC[23], 34.0);
    EXPECT_TRUE(message_keys().empty());
}

TEST_F(EvReadTest, BackgroundFileFailures)
{
    struct Case {
        const char* name;
        std::string last;  // the day's 24th record
        int records;       // the records of the file
        V messages;
    };
    const std::vector<Case> cases = {
        {"next day", record(24, 10.0, 3), 24, {"E454|BGREAD|2021030324S1"}},
        {"hour 25", record(25, 10.0), 24, {"E510|BGREAD|BGFILE SECT1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        hourly_file("bg.txt", [&](int h) { return h == 24 ? c.last : record(h, 10.0); }, 1, c.records);
        background("");
        plumex::bgread(*s);
        EXPECT_EQ(message_keys(), c.messages);
        EXPECT_TRUE(s->msg.RUNERR);
    }

    // The end of the file within the day ends the call: the hours before
    // it are read, the rest have no record, and the file is named for the
    // event loop, which fails an event that needs one of them.
    fresh();
    hourly_file("bg.txt", [](int h) { return record(h, 10.0); }, 1, 10);
    background("");
    plumex::bgread(*s);
    EXPECT_EQ(message_keys(), V{});
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_TRUE(s->ev.BG_READ[9]);
    EXPECT_FALSE(s->ev.BG_READ[10]);
    EXPECT_EQ(s->ev.BG_END.file, "BGFILE SECT1");
    EXPECT_EQ(s->ev.BG_END.line, 11);  // the read of hour 11 met the end
}

TEST_F(EvReadTest, OzoneStableHourFloorAndSubstitutes)
{
    // 10 PPB (19.6) in hours 1-3 and 5, 25 PPB in hour 4, 900 (missing)
    // in hour 6; the sector's stored values 60 before the day.
    hourly_file("o3.txt", [](int h) { return record(h, h == 4 ? 25.0 : h == 6 ? 900.0 : 10.0); });
    ozone("CO OZONEVAL 40.0 PPB\n");
    for (auto& hour : s->hr.O3_MAX24HR) hour.fill(60.0);
    const double obulen[] = {100.0, 40.0, 260.0, 100.0, -50.0};
    for (int h = 1; h <= 24; ++h) {
        const double l = h <= 5 ? obulen[h - 1] : -50.0;
        s->hs.AOBULEN(h, 1) = l;
        s->hs.ASTABLE(h, 1) = l > 0.0;
    }
    plumex::o3read(*s);
    const auto& o3 = s->ev.EV_O3CONC;
    EXPECT_NEAR(o3[0], 45.0, 1e-12);  // L 100: 60 x 150 / 200
    EXPECT_NEAR(o3[1], 60.0, 1e-12);  // L 40: the whole
    EXPECT_NEAR(o3[2], 19.6, 1e-12);  // L 260: none
    EXPECT_NEAR(o3[3], 49.0, 1e-12);  // 25 PPB above its floor
    EXPECT_NEAR(o3[4], 19.6, 1e-12);  // not stable
    EXPECT_NEAR(o3[5], 78.4, 1e-12);  // OZONEVAL 40 PPB
    EXPECT_EQ(message_keys(), V{"I458|O3READ|2021030206S1"});
    EXPECT_NEAR(s->hr.O3_MAX24HR[0][0], 19.6, 1e-12);
    EXPECT_EQ(s->hr.O3_MAX24HR[5][0], 0.0);
    EXPECT_FALSE(s->ev.L_AO3MISS[5]);
}

TEST_F(EvReadTest, OzoneRecordOfAnHourWithoutSectorTakesTheFloorOfItsFilesSector)
{
    // The record read in hour 5 is dated hour 3, a stable hour without a
    // valid wind direction (no sector): its floor is that of sector 1, the
    // file's, whose stored values are 60.
    hourly_file("o3.txt", [](int h) { return record(h == 5 ? 3 : h, 10.0); });
    ozone("");
    for (auto& hour : s->hr.O3_MAX24HR) hour.fill(60.0);
    s->hs.AO3SECT[2] = 0;
    s->hs.ASTABLE(3, 1) = true;
    s->hs.AOBULEN(3, 1) = 100.0;
    plumex::o3read(*s);
    EXPECT_NEAR(s->ev.EV_O3CONC[2], 45.0, 1e-12);
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(EvReadTest, OzoneMissingWithoutSubstituteIsFullConversion)
{
    hourly_file("o3.txt", [](int h) { return record(h, h == 6 ? 900.0 : 10.0); });
    ozone("");
    plumex::o3read(*s);
    EXPECT_EQ(message_keys(), (V{"I459|O3READ|2021030206S1", "I459|O3READ|2021030206"}));
    EXPECT_TRUE(s->ev.L_AO3MISS[5]);
    EXPECT_FALSE(s->ev.L_AO3MISS[4]);
    EXPECT_EQ(s->ev.EV_O3CONC[5], 0.0);
}

TEST_F(EvReadTest, OzoneSectorWithoutFileTakesItsValue)
{
    // Sector 2 (from 180 degrees) has only OZONEVAL; its hours take it, and
    // sector 1's file still steps.
    hourly_file("o3.txt", [](int h) { return record(h, 10.0); });
    ozone("CO O3SECTOR 0 180\nCO OZONEVAL SECT2 20.0 PPB\n", "SECT1 ");
    s->hs.AO3SECT[2] = 2;
    plumex::o3read(*s);
    EXPECT_NEAR(s->ev.EV_O3CONC[2], 39.2, 1e-12);
    EXPECT_NEAR(s->ev.EV_O3CONC[3], 19.6, 1e-12);
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(EvReadTest, HourlyEmissionsOfTheDayAndTheEndOfTheirFile)
{
    const auto emission = [](int day) {
        return [day](int h) {
            return "SO HOUREMIS 21 3 " + std::to_string(day) + " " + std::to_string(h) + " S1 " +
                   std::to_string(2.0 + h) + " 410.0 12.0\n";
        };
    };
    hourly_file("hq.txt", emission(2));
    met({{3, 2}});
    setup(events("EV EVENTPER E1 1 ALL 21030201 0.0\n"), "SO HOUREMIS hq.txt S1\n");
    day_ready();
    plumex::ev_hrqread(*s, true);
    EXPECT_TRUE(message_keys().empty());
    EXPECT_EQ(s->ev.EV_HRQS(1, 7), 9.0);
    EXPECT_EQ(s->ev.EV_HRTS(1, 24), 410.0);
    // The next day finds the end of the file: nothing more, EOF as it was.
    s->met.FULLDATE = 2021030324;
    for (const bool eof : {false, true}) {
        s->met.END_OF_FILE = eof;
        plumex::ev_hrqread(*s, false);
        EXPECT_EQ(s->met.END_OF_FILE, eof);
    }
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_EQ(s->ev.EV_HRQS(1, 7), 9.0);
}

// An hourly emission, background or ozone file that ends within a day: an
// event whose hours it covers is computed; one that needs an hour past its
// end fails at that hour, never taking the values an earlier day left in
// the day arrays.
TEST_F(EvReadTest, AnEventPastTheEndOfAnHourlyFileFails)
{
    struct File {
        const char* name;
        std::string so, co;  // the records that name it
        const char* detail;  // of the E580
        std::string (*record)(int h);
    };
    const File files[] = {
        {"hq.txt", "SO HOUREMIS hq.txt S1\n", "", "HOUREMIS",
         [](int h) { return "SO HOUREMIS 21 3 2 " + std::to_string(h) + " S1 2.0 410.0 12.0\n"; }},
        {"bg.txt", "SO BACKGRND HOURLY bg.txt\n", "", "BGFILE SECT1", [](int h) { return record(h, 5.0); }},
        {"o3.txt", "", "CO OZONEFIL o3.txt PPB\nCO NO2STACK 0.1\n", "O3FILE SECT1",
         [](int h) { return record(h, 40.0); }},
    };
    for (const File& f : files) {
        for (const bool past : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (past ? " past" : " within"));
            fresh();
            hourly_file(f.name, f.record, 1, 4);
            met({{3, 2}});
            const bool ozone = !f.co.empty();
            modelopt = ozone ? "CONC FLAT OLM" : "CONC FLAT";
            setup(events(past ? "EV EVENTPER E1 3 ALL 21030206 0.0\n" : "EV EVENTPER E1 1 ALL 21030204 0.0\n"),
                  f.so, f.co, ozone ? "NO2" : "OTHER");
            const V screen = run(plumex::event_routines());
            EXPECT_EQ(message_keys(), past ? V{std::string("E580|EVLOOP|") + f.detail} : V{});
            EXPECT_EQ(s->msg.RUNERR, past);
            ASSERT_FALSE(screen.empty());
            EXPECT_EQ(screen.back(), past ? "+EVCALC Error For Day No.   61 of 2021"
                                          : "+Now Processing Events For Day No.   61 of 2021");
        }
    }
}

// The E580 of an event hour past the end of an hourly file carries the
// line of the read that met the end, whichever reader read last and
// whichever later day the event lies on.
TEST_F(EvReadTest, TheEndOfAnHourlyFileIsReportedAtItsLine)
{
    struct Case {
        const char* name;
        int bg_records, o3_records;  // from hour 1 of 2 March
        const char* event;
        const char* id;
        int line;
    };
    const Case cases[] = {
        {"background ends, ozone goes on", 4, 48, "EV EVENTPER E1 3 ALL 21030206 0.0\n", "E580 BGFILE SECT1", 5},
        {"ozone ends, background goes on", 48, 4, "EV EVENTPER E1 3 ALL 21030206 0.0\n", "E580 O3FILE SECT1", 5},
        {"background ended the day before", 10, 48, "EV EVENTPER E1 1 ALL 21030301 0.0\n", "E580 BGFILE SECT1",
         11},
    };
    const auto records = [](int n) {
        std::string t;
        for (int k = 0; k < n; ++k) t += record(k % 24 + 1, 10.0, 2 + k / 24);
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        write_file(dir / "bg.txt", records(c.bg_records));
        write_file(dir / "o3.txt", records(c.o3_records));
        met({{3, 2}, {3, 3}});
        modelopt = "CONC FLAT OLM";
        setup(events(c.event), "SO BACKGRND HOURLY bg.txt\n",
              "CO OZONEFIL o3.txt PPB\nCO NO2STACK 0.1\n", "NO2");
        run(plumex::event_routines());
        const std::vector<plumex_test::Message> m = message_records();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].id(), c.id);
        EXPECT_EQ(m[0].line, c.line);
        EXPECT_EQ(m[0].module, "EVLOOP");
    }
}

// A record that leaves its value out is the hour's missing value (with
// its substitute or message), never the next line's first field; the
// next hour reads its own record.
TEST_F(EvReadTest, RecordsWithoutTheirValueAreTheHoursMissingValue)
{
    const auto without_7 = [](int h) { return h == 7 ? std::string("21 3 2 7\n") : record(h, 10.0); };
    hourly_file("bg.txt", without_7);
    background("SO BACKGRND ANNUAL 5.0\n");
    plumex::bgread(*s);
    EXPECT_EQ(message_keys(), V{"I453|BGREAD|2021030207S1"});
    EXPECT_EQ(s->ev.EV_BGCONC[6], 5.0);
    EXPECT_EQ(s->ev.EV_BGCONC[7], 10.0);

    fresh();
    hourly_file("bg.txt", without_7);
    background("");
    plumex::bgread(*s);
    EXPECT_EQ(message_keys(), V{"E452|BGREAD|2021030207s1"});
    EXPECT_TRUE(s->msg.RUNERR);

    // Ozone: with OZONEVAL the substitute (I458), without it full
    // conversion (I459); 10 PPB is 19.6 ug/m3.
    struct Case {
        const char* co;
        double hour7;
        V messages;
    };
    const Case cases[] = {
        {"CO OZONEVAL 40.0 PPB\n", 78.4, {"I458|O3READ|2021030207S1"}},
        {"", 0.0, {"I459|O3READ|2021030207S1", "I459|O3READ|2021030207"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.co);
        fresh();
        hourly_file("o3.txt", without_7);
        ozone(c.co);
        plumex::o3read(*s);
        EXPECT_EQ(message_keys(), c.messages);
        EXPECT_NEAR(s->ev.EV_O3CONC[6], c.hour7, 1e-12);
        EXPECT_EQ(s->ev.L_AO3MISS[6], c.co[0] == '\0');
        EXPECT_NEAR(s->ev.EV_O3CONC[7], 19.6, 1e-12);
        EXPECT_EQ(s->hr.O3_MAX24HR[6][0], 0.0);
        EXPECT_FALSE(s->msg.RUNERR);
    }
}

// The loop writes the screen line of the day's reader that failed, and
// reads no other file of the day after it.
TEST_F(EvReadTest, AMisdatedEmissionRecordOrMissingBackgroundEndsTheLoop)
{
    hourly_file("hq.txt", [](int h) {
        return "SO HOUREMIS 21 3 2 " + std::to_string(h == 7 ? 8 : h) + " S1 2.0 410.0 12.0\n";
    });
    hourly_file("bg.txt", [](int h) { return record(h, 10.0); });
    met({{3, 2}});
    setup(events("EV EVENTPER E1 1 ALL 21030201 0.0\n"), "SO HOUREMIS hq.txt S1\nSO BACKGRND HOURLY bg.txt\n");
    V screen = run(plumex::event_routines());
    EXPECT_EQ(message_keys(), V{"E455|EV_HRQREAD|2021030207"});
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.back(), "+EV_HRQREAD Error For Day No.   61 of 2021");
    EXPECT_FALSE(s->ev.BG_READ[0]);

    fresh();
    hourly_file("bg.txt", [](int h) { return record(h, h == 7 ? -9.0 : 10.0); });
    met({{3, 2}});
    setup(events("EV EVENTPER E1 1 ALL 21030201 0.0\n"), "SO BACKGRND HOURLY bg.txt\n");
    screen = run(plumex::event_routines());
    EXPECT_EQ(message_keys(), V{"E452|BGREAD|2021030207s1"});
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.back(), "+BGREAD Error For Day No.   61 of 2021");
}

}  // namespace
