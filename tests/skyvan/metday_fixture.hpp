// The fixture of the tests of the METPREP day: a run state with the
// surface and profile files open, an empty merged day (every value its
// missing code) of a date, one sector all round (albedo 0.2, Bowen ratio
// 1, roughness 1 m), REFLEVEL SUBNWS with NWS_HGT 10; the hourly inputs
// of the day as the hourly pass takes them, the day's surface records and
// their columns.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/mpout.hpp"
#include "skyvan/metprep/mppbl.hpp"
#include "skyvan/metprep/subst.hpp"

namespace skyvan_test {

using namespace skyvan;

// The message line of the METPREP pathway.
inline std::string line(long long key, const std::string& code, const std::string& routine, const std::string& text)
{
    return message_key(key) + " " + common::fit("METPREP", 10) + " " + code + " " + common::fit(routine, 8) + ":" +
           text;
}

class MetDayTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open_new(SURFACE_FILE_UNIT, "surface.out");
        open_new(PROFILE_FILE_UNIT, "profile.out");
        s->metprep.REFSUBNWS = 1;
        s->metprep.NWSWINDHT = 10.0F;
        date(97, 1, 1, 1);
        // One sector all round, roughness 1 m.
        auto& c = s->sfchar.primary;
        c.OSNWDS = 1;
        c.OSWDS(1, 1) = 0.0F;
        c.OSWDS(1, 2) = 360.0F;
        for (int m = 1; m <= 12; ++m) {
            c.OSSFC(m, 1, 1) = 0.2F;
            c.OSSFC(m, 1, 2) = 1.0F;
            c.OSSFC(m, 1, 3) = 1.0F;
        }
    }
    void date(int yr, int mo, int dy, int jdy)
    {
        auto& d = s->day;
        d.MPYR = yr;
        d.MPMO = mo;
        d.MPDY = dy;
        d.MPJDY = jdy;
        new_day();
    }
    // The merged day emptied: every value its missing code.
    void new_day()
    {
        reset_day(*s);
        for (int h = 1; h <= 24; ++h) {
            for (int v = 30; v <= 51; ++v) s->mrday.SFOBS(h, v) = surface_variable(v).missing;
            s->mrday.asos(h) = 'N';
            s->mrday.MNSPD(h) = -999.0F;
            s->mrday.MNDIR(h) = -999.0F;
            for (int v = 1; v <= 14; ++v) s->onsite.OSSOBS(h, v) = s->onsite.missing(v);
            for (int v = 30; v <= 51; ++v) s->onsite.OSSURF(h, v) = s->onsite.missing(v);
            for (int l = 1; l <= Onsite::MAXLEV; ++l) {
                for (int v = 1; v <= Onsite::TOWER_VARS; ++v) s->onsite.OSVOBS(h, l, v) = s->onsite.tower_missing(v);
            }
        }
    }
    // Every hour's surface value of variable v.
    void all(int v, int value)
    {
        for (int h = 1; h <= 24; ++h) s->mrday.SFOBS(h, v) = value;
    }
    // The day's inputs as the hourly pass takes them.
    void inputs()
    {
        getccvr(*s);
        gettemp(*s);
        for (int h = 1; h <= 24; ++h) {
            int st = 0;
            subst(*s, st, h);
            EXPECT_EQ(st, 2);
        }
    }
    // The surface records of the day.
    std::vector<std::string> records()
    {
        int st = 2;
        mpout(*s, st);
        EXPECT_TRUE(platform::ok(s->io.units.flush(SURFACE_FILE_UNIT)));
        const auto all = read_lines(dir / "surface.out");
        return {all.end() - std::min<std::ptrdiff_t>(24, std::ssize(all)), all.end()};
    }
    long long key() const { return full_date(s->day); }
    std::string msg(const std::string& code, const std::string& text) { return line(key(), code, " SUBST", text); }
};

// Columns of a surface record: wind speed, direction and height, and others.
inline std::string wind(const std::string& rec) { return rec.substr(87, 21); }
inline std::string temperature(const std::string& rec) { return rec.substr(109, 6); }
inline std::string pcode(const std::string& rec) { return rec.substr(123, 5); }
inline std::string amount(const std::string& rec) { return rec.substr(129, 6); }
inline std::string pressure(const std::string& rec) { return rec.substr(143, 6); }
inline std::string cloud(const std::string& rec) { return rec.substr(150, 5); }
inline std::string wind_flag(const std::string& rec) { return rec.substr(156, 7); }
inline std::string sub_flags(const std::string& rec) { return rec.substr(164, 12); }

}  // namespace skyvan_test
