// The hourly background and ozone files: one record of every sector's file
// each hour, the hour's value with its substitutes, and the date checks.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/hourloop/background.hpp"
#include "plumex/hourloop/ozone.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;
namespace fs = std::filesystem;

// A sector's hourly file: its records, or none.
using File = std::optional<std::string>;
const File NONE;
using Files = std::vector<File>;

std::string number(double v)
{
    std::ostringstream o;
    o.precision(10);
    o << v;
    return o.str();
}

// 1 March 2021, hour 5, of a run whose surface data are of 2021 (so that
// two-digit years are 20xx). The sectors' inputs come from runstream
// records handed to their handlers as the setup pass hands them.
class HourlyFileTest : public StateTest {
protected:
    // The records, the state sized by their pre-scan, then handed to their
    // handlers (the tables decoded after them as at SO FINISHED), the
    // setup without a message; then the hour as its met reading and the
    // hour loop leave it: its date, and the records read of each file.
    void set_up(const V& records)
    {
        std::string text = "ME SURFDATA 14735 2021\n";
        for (const std::string& r : records) text += r + "\n";
        size(text);
        feed(records);
        plumex::decode_schemes(*s);
        ASSERT_EQ(message_keys(), V{});
        plumex::Met& m = s->met;
        m.IMONTH = 3;
        m.IHOUR = 5;
        m.FULLDATE = 2021030105;
        s->hr.IBLINE = 7;
        s->hr.IOLINE = 9;
    }
    // The hourly file of sector k of the background or ozone, written.
    fs::path sector_file(const char* what, int k, const std::string& records)
    {
        const fs::path p = dir / (what + std::to_string(k) + ".txt");
        write_file(p, records);
        return p;
    }
    // The NO2 background of sectors 1 and 2 (0 to 180 and 180 to 360
    // degrees): each sector's hourly file (NONE: no file) in its format
    // (free when blank) and its annual table value (negative: none), in
    // the units.
    void background(const Files& files, const std::vector<double>& table, const char* units = "PPM",
                    const std::string& format = "")
    {
        V records = {"CO POLLUTID NO2", "SO BGSECTOR 0 180"};
        for (int k = 1; k <= 2; ++k) {
            const auto j = static_cast<std::size_t>(k - 1);
            const std::string sector = "SO BACKGRND SECT" + std::to_string(k);
            if (files[j]) {
                records.push_back(sector + " HOURLY " + sector_file("bg", k, *files[j]).filename().string() +
                                  (format.empty() ? "" : " " + format));
            }
            if (table[j] >= 0.0) records.push_back(sector + " ANNUAL " + number(table[j]));
        }
        records.push_back(std::string("SO BACKUNIT ") + units);
        set_up(records);
    }
    int bgext()
    {
        int error = 0;
        readerr = enderr = plumex::Text<5>();
        plumex::bgext(*s, error, readerr, enderr);
        return error;
    }
    // The ozone of a PVMRM run of NO2 with as many sectors as files (one:
    // no sectors; two: 0 and 180 degrees; three: 0, 120 and 240): each
    // sector's hourly file (NONE: no file) in its units, and its single
    // value in ug/m3 (negative: none); then the other records given.
    void ozone(const Files& files, const V& units, const std::vector<double>& single, const V& more = {})
    {
        const std::size_t n = files.size();
        V records = {"CO MODELOPT CONC FLAT PVMRM", "CO POLLUTID NO2"};
        if (n == 2) records.push_back("CO O3SECTOR 0 180");
        if (n == 3) records.push_back("CO O3SECTOR 0 120 240");
        for (std::size_t j = 0; j < n; ++j) {
            const int k = static_cast<int>(j) + 1;
            const std::string sector = n > 1 ? "SECT" + std::to_string(k) + " " : "";
            if (files[j]) {
                records.push_back("CO OZONEFIL " + sector + sector_file("o3", k, *files[j]).filename().string() + " " +
                                  units[j]);
            }
            if (single[j] >= 0.0) records.push_back("CO OZONEVAL " + sector + number(single[j]) + " UG/M3");
        }
        records.insert(records.end(), more.begin(), more.end());
        set_up(records);
    }
    int o3ext()
    {
        int error = 0;
        readerr = enderr = plumex::Text<5>();
        plumex::o3ext(*s, error, readerr, enderr);
        return error;
    }
    plumex::Text<5> readerr, enderr;
};

TEST_F(HourlyFileTest, BackgroundOfTheHoursSectorWithItsSubstitutes)
{
    struct Case {
        const char* name;
        Files files;
        std::vector<double> table;
        int isect;
        double bgconc;
        V messages;
        bool runerr;
        int substituted;
    };
    const Case cases[] = {
        {"PPM read", {"21 3 1 5 0.035\n", NONE}, {-1, -1}, 1, 65.80184245158866, {}, false, 0},
        {"zero", {"21 3 1 5 0\n", NONE}, {-1, -1}, 1, 0.0, {}, false, 0},
        {"missing, table", {NONE, "2021 3 1 5 -1\n"}, {-1, 0.012}, 2, 22.560631697687533,
         {"I453|BGEXT|2021030105s2"}, false, 1},
        {"missing, file only", {NONE, "21 3 1 5 -1\n"}, {-1, -1}, 2, -5.0,
         {"E452|BGEXT|2021030105s2"}, true, 0},
        {"both sectors an hour off", {"21 3 1 4 1\n", "21 3 1 4 1\n"}, {-1, -1}, 1, -5.0,
         {"E454|BGEXT|2021030105s1", "E454|BGEXT|2021030105s2"}, true, 0},
        {"other sector's value unread", {"21 3 1 5 0.035\n", "21 3 1 5 x\n"}, {-1, -1}, 1,
         65.80184245158866, {}, false, 0},
        {"other sector's value unused", {"21 3 1 5 0.035\n", "21 3 1 5 -1\n"}, {-1, -1}, 1,
         65.80184245158866, {}, false, 0},
        {"sector without file", {"21 3 1 5 0.035\n", NONE}, {-1, 0.012}, 2, 22.560631697687533,
         {}, false, 0},
    };
    for (const Case& c : cases) {
        fresh();
        background(c.files, c.table);
        s->bg.IBGSECT = c.isect;
        s->hr.BGCONC = -5.0;
        EXPECT_EQ(bgext(), 0) << c.name;
        EXPECT_NEAR(s->hr.BGCONC, c.bgconc, 1e-9) << c.name;
        EXPECT_EQ(message_keys(), c.messages) << c.name;
        EXPECT_EQ(s->msg.RUNERR, c.runerr) << c.name;
        EXPECT_EQ(s->hr.NSUBBGHOUR, c.substituted) << c.name;
        EXPECT_EQ(s->rs.ILINE, 7) << c.name;
        EXPECT_FALSE(s->hr.BG_EOF) << c.name;
    }
}

TEST_F(HourlyFileTest, BackgroundReadFailuresNameTheirSector)
{
    // The current sector's value that is no number.
    background({"21 3 1 5 0.01\n", "21 3 1 5 x\n"}, {-1, -1});
    s->bg.IBGSECT = 2;
    EXPECT_EQ(bgext(), 1);
    EXPECT_EQ(readerr.view(), "SECT2");
    EXPECT_EQ(message_keys(), V{});

    // An ended file, the other sector read on.
    fresh();
    background({"", "21 3 1 5 0.01\n"}, {-1, -1});
    s->bg.IBGSECT = 2;
    EXPECT_EQ(bgext(), 0);
    EXPECT_TRUE(s->hr.BG_EOF);
    EXPECT_EQ(enderr.view(), "SECT1");
    EXPECT_EQ(message_keys(), V{});

    // The hour's own sector's file ended: the caller names the end; the
    // hour is neither missing from the file nor given the table value.
    for (const double table : {-1.0, 0.012}) {
        SCOPED_TRACE(table);
        fresh();
        background({"", NONE}, {table, -1});
        s->bg.IBGSECT = 1;
        s->hr.BGCONC = -5.0;
        EXPECT_EQ(bgext(), 0);
        EXPECT_TRUE(s->hr.BG_EOF);
        EXPECT_EQ(enderr.view(), "SECT1");
        EXPECT_EQ(message_keys(), V{});
        EXPECT_FALSE(s->msg.RUNERR);
        EXPECT_EQ(s->hr.NSUBBGHOUR, 0);
        EXPECT_EQ(s->hr.BGCONC, -5.0);
    }

    // Records read with the sector's format.
    fresh();
    background({"210301050012.00\n", NONE}, {-1, -1}, "PPB", "(4I2,F8.2)");
    s->bg.IBGSECT = 1;
    EXPECT_EQ(bgext(), 0);
    EXPECT_NEAR(s->hr.BGCONC, 22.560631697687533, 1e-9);
}

TEST_F(HourlyFileTest, OzoneOfTheHoursSectorWithItsFloorAndSubstitutes)
{
    struct Case {
        const char* name;
        Files files;
        V units;
        std::vector<double> single;
        int isect;
        bool stable;
        double obulen;
        double o3conc;
        bool o3miss;
        V messages;
        std::vector<double> slots;  // hour 5 of each sector
    };
    const Case cases[] = {
        {"PPB", {"21 3 1 5 30\n", NONE, NONE}, {"PPB", "", ""}, {-1, -1, -1}, 1, false, 0, 58.8, false,
         {}, {58.8, 78.4, 78.4}},
        {"PPM", {NONE, "21 3 1 5 0.05\n", NONE}, {"", "PPM", ""}, {-1, -1, -1}, 2, false, 0, 98.0, false,
         {}, {50.0, 98.0, 78.4}},
        {"UG/M3, other sector stored", {"21 3 1 5 45\n", "21 3 1 5 30\n", NONE}, {"UG/M3", "PPB", ""},
         {-1, -1, -1}, 1, false, 0, 45.0, false, {}, {45.0, 58.8, 78.4}},
        {"900 missing, file only", {"21 3 1 5 900\n", NONE, NONE}, {"UG/M3", "", ""}, {-1, -1, -1}, 1,
         false, 0, 0.0, true, {"I459|O3EXT|2021030105"}, {0.0, 78.4, 78.4}},
        {"missing other sector", {"21 3 1 5 20\n", "21 3 1 5 -1\n", NONE}, {"UG/M3", "UG/M3", ""},
         {-1, -1, -1}, 1, false, 0, 20.0, false, {}, {20.0, 0.0, 78.4}},
        {"stable, OBULEN 100", {"21 3 1 5 20\n", NONE, NONE}, {"UG/M3", "", ""}, {-1, -1, -1}, 1, true,
         100, 37.5, false, {}, {20.0, 78.4, 78.4}},
        {"stable, OBULEN 300", {"21 3 1 5 20\n", NONE, NONE}, {"UG/M3", "", ""}, {-1, -1, -1}, 1, true,
         300, 20.0, false, {}, {20.0, 78.4, 78.4}},
        {"stable, OBULEN 30", {"21 3 1 5 20\n", NONE, NONE}, {"UG/M3", "", ""}, {-1, -1, -1}, 1, true,
         30, 50.0, false, {}, {20.0, 78.4, 78.4}},
        {"missing, OZONEVAL", {"21 3 1 5 -1\n", NONE, NONE}, {"UG/M3", "", ""}, {60, -1, -1}, 1, true,
         30, 60.0, false, {}, {0.0, 78.4, 78.4}},
        {"sector without file, OZONEVAL", {"21 3 1 5 20\n", NONE, NONE}, {"UG/M3", "", ""},
         {-1, 60, -1}, 2, false, 0, 60.0, false, {}, {20.0, 78.4, 78.4}},
        {"sector without file or value", {"21 3 1 5 20\n", NONE, NONE}, {"UG/M3", "", ""},
         {-1, -1, -1}, 2, false, 0, 0.0, true, {"I459|O3EXT|2021030105"}, {20.0, 78.4, 78.4}},
        {"an hour behind", {NONE, NONE, "21 3 1 4 20\n"}, {"", "", "UG/M3"}, {-1, -1, -1}, 3, false, 0,
         20.0, false, {"E457|O3EXT|2021030105S3"}, {50.0, 78.4, 78.4}},
        {"hour 25 stores nothing", {"21 3 1 25 20\n", NONE, NONE}, {"UG/M3", "", ""}, {-1, -1, -1}, 1,
         false, 0, 20.0, false, {"E457|O3EXT|2021030105S1"}, {50.0, 78.4, 78.4}},
    };
    for (const Case& c : cases) {
        fresh();
        ozone(c.files, c.units, c.single);
        s->o3.IO3SECT = c.isect;
        s->met.STABLE = c.stable;
        s->met.OBULEN = c.obulen;
        for (auto& hour : s->hr.O3_MAX24HR) hour[0] = 50.0;  // sector 1's last 24 hours
        EXPECT_EQ(o3ext(), 0) << c.name;
        EXPECT_NEAR(s->hr.O3CONC, c.o3conc, 1e-9) << c.name;
        EXPECT_EQ(s->hr.O3MISS, c.o3miss) << c.name;
        EXPECT_EQ(message_keys(), c.messages) << c.name;
        EXPECT_EQ(s->msg.RUNERR, !c.messages.empty() && c.messages[0][0] == 'E') << c.name;
        EXPECT_EQ(s->rs.ILINE, 9) << c.name;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_NEAR(s->hr.O3_MAX24HR[4][j], c.slots[j], 1e-9) << c.name << " sector " << j + 1;
        }
    }
}

TEST_F(HourlyFileTest, OzoneReadFailuresAndTableValues)
{
    ozone({"21 3 1 5 20\n", "21 3 1 x 20\n"}, {"UG/M3", "UG/M3"}, {-1, -1});
    s->o3.IO3SECT = 1;
    EXPECT_EQ(o3ext(), 1);
    EXPECT_EQ(readerr.view(), "SECT2");
    EXPECT_EQ(message_keys(), V{"E510|O3EXT|SECT2"});
    EXPECT_TRUE(s->msg.RUNERR);

    fresh();
    ozone({"", "21 3 1 5 20\n"}, {"UG/M3", "UG/M3"}, {-1, -1});
    s->o3.IO3SECT = 2;
    EXPECT_EQ(o3ext(), 0);
    EXPECT_TRUE(s->hr.O3_EOF);
    EXPECT_EQ(enderr.view(), "SECT1");
    EXPECT_EQ(message_keys(), V{"E457|O3EXT|2021030105S1"});

    // The table of a sector by hour of day, in its units (none given:
    // PPB).
    struct Case { const char* units; double ugm3; } cases[] = {
        {"PPB", 9.8}, {"PPM", 9800.0}, {"UG/M3", 5.0}, {"", 9.8}};
    const std::string hours = "CO O3VALUES SECT2 HROFDY" + plumex_test::series_text(1, 24);
    for (const Case& c : cases) {
        fresh();
        V more = {hours};
        if (*c.units) more.push_back(std::string("CO OZONUNIT ") + c.units);
        ozone({NONE, NONE}, {"", ""}, {-1, -1}, more);
        EXPECT_NEAR(plumex::ozonvals(*s, 2), c.ugm3, 1e-9) << c.units;
    }
}

}  // namespace

// A record that leaves its value out is the hour's missing value, with the
// substitute or message of a missing hour, never the first field of the
// next line; the next hour reads its own record. Hours 5 and 6 of 1 March
// 2021, from sector 1's file.
TEST_F(HourlyFileTest, RecordsWithoutTheirValueAreTheHoursMissingValue)
{
    struct Hour {
        double conc;
        V messages;
    };
    struct Case {
        const char* name;
        bool ozone;
        std::string file;
        double substitute;  // BACKGRND ANNUAL (PPM) or OZONEVAL (ug/m3); negative: none
        Hour h5, h6;
    };
    // 0.005 PPM of NO2: 0.005 / 0.0005319 ug/m3; 30 PPB of ozone 58.8.
    const double bg6 = 0.005 / 0.0005319;
    const Case cases[] = {
        {"background, file only", false, "21 3 1 5\n21 3 1 6 0.005\n", -1, {-5.0, {"E452|BGEXT|2021030105s1"}},
         {-5.0, {}}},
        {"background with its table", false, "21 3 1 5\n21 3 1 6 0.005\n", 0.012,
         {22.560631697687533, {"I453|BGEXT|2021030105s1"}}, {bg6, {}}},
        {"background after a blank line", false, "\n21 3 1 5\n\n21 3 1 6 0.005\n", 0.012,
         {22.560631697687533, {"I453|BGEXT|2021030105s1"}}, {bg6, {}}},
        {"background, the date cut short", false, "21 3 1\n21 3 1 6 0.005\n", 0.012,
         {-5.0, {"E454|BGEXT|2021030105s1"}}, {-5.0, {}}},
        {"ozone, file only", true, "21 3 1 5\n21 3 1 6 30\n", -1, {0.0, {"I459|O3EXT|2021030105"}}, {58.8, {}}},
        {"ozone with OZONEVAL", true, "21 3 1 5\n21 3 1 6 30\n", 60, {60.0, {}}, {58.8, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.ozone) {
            ozone({c.file}, {"PPB"}, {c.substitute});
            s->o3.IO3SECT = 1;
        } else {
            background({c.file, NONE}, {c.substitute, -1});
            s->bg.IBGSECT = 1;
        }
        const Hour* expected[] = {&c.h5, &c.h6};
        for (int h = 5; h <= 6; ++h) {
            SCOPED_TRACE(h);
            const Hour& e = *expected[h - 5];
            const std::size_t before = message_keys().size();
            s->met.IHOUR = h;
            s->met.FULLDATE = 2021030100 + h;
            s->hr.BGCONC = -5.0;
            EXPECT_EQ(c.ozone ? o3ext() : bgext(), 0);
            EXPECT_NEAR(c.ozone ? s->hr.O3CONC : s->hr.BGCONC, e.conc, 1e-9);
            const V keys = message_keys();
            EXPECT_EQ(V(keys.begin() + static_cast<long>(before), keys.end()), e.messages);
            if (c.ozone) {
                EXPECT_EQ(s->hr.O3MISS, e.messages == V{"I459|O3EXT|2021030105"});
                EXPECT_NEAR(s->hr.O3_MAX24HR[static_cast<std::size_t>(h - 1)][0], h == 5 ? 0.0 : 58.8, 1e-9);
            }
            if (s->msg.RUNERR) break;  // the loop ends at a fatal hour
        }
        EXPECT_EQ(s->msg.RUNERR, !c.h5.messages.empty() && c.h5.messages[0][0] == 'E');
    }

    // Another sector's record needs no value: it gives only its date.
    fresh();
    background({"21 3 1 5 0.005\n", "21 3 1 5\n"}, {-1, -1});
    s->bg.IBGSECT = 1;
    EXPECT_EQ(bgext(), 0);
    EXPECT_NEAR(s->hr.BGCONC, bg6, 1e-9);
    EXPECT_EQ(message_keys(), V{});
}
