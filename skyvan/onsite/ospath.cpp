// The onsite QA stage: its driver (ospath) and the loop over the hours
// (osqack), which assesses each hour, counts it for the audit and writes
// it to the QAOUT file.
#include <cmath>
#include <string>

#include "common/text_io.hpp"
#include "common/date_key.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/qa.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

// The header records at the start of unit iunit passed over, so that the
// unit stands at the first record that is not one: a record beginning
// "***" ends the header, and is passed over too when past_end is set.
// false on a read error.
bool pass_header(State& s, int iunit, bool past_end)
{
    platform::Units& u = s.io.units;
    platform::ignore(u.rewind(iunit), "fails only on a refused write (recorded) or a closed unit");
    int count = 0;
    std::string rec;
    for (;;) {
        const platform::Status st = u.read_line(iunit, rec, 3);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) return false;
        if (rec.starts_with("***") && past_end) return true;
        if (!rec.starts_with("*") || rec.starts_with("***")) break;
        ++count;
    }
    platform::ignore(u.rewind(iunit), "fails only on a refused write (recorded) or a closed unit");
    for (int i = 0; i < count; ++i)
        if (!platform::ok(u.read_line(iunit, rec, 3))) return false;
    return true;
}

}  // namespace

void ospath(State& s)
{
    s.pos.PROCESSED = ONSITE;
    const int st = s.run.PATHSTAT[ONSITE - 1];
    if ((st != 2 && st != 3) || s.run.STATUS(JOB, CHK_SYNTAX) != 0) return;
    s.io.put(s.units.IPRT, "( ' ' )");
    int istat = 0;
    osqack(s, istat);
    if (istat == 1) {
        s.run.PATHSTAT[ONSITE - 1] = -1;
        s.run.PRCERR = 1;
    }
}

void osqack(State& s, int& istat)
{
    Onsite& o = s.onsite;
    QaAudit& q = s.qaaudit;
    int kount = 0, nhours = 0;
    auto say = [&](long long key, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> v = {}) {
        errhdl(s, key, "ONSITE", code, "OSQACK  ", common::write_text<120>(s.io.formats, fmt, v).view());
    };
    if (o.OSXJD1 > 0 && o.OSXJD2 > 0) {
        const PathSetup& p = s.path(ONSITE);
        chrond(s, "ONSITE", p.YR1, o.OSXJD1, o.WINDOW_START);
        chrond(s, "ONSITE", p.YR2, o.OSXJD2, o.WINDOW_END);
    }
    // A header that cannot be read ends the stage as failed, with nothing
    // written.
    if (!pass_header(s, s.units.OS_DATA, true)) {
        say(kount, "E51", "(' Error reading HEADER records: ONSITE ''DATA'' file.')");
        istat = 1;
        return;
    }
    // The QA header records replace whatever follows this run's header.
    const int qaout = s.units.OS_QAOUT;
    if (!pass_header(s, qaout, false)) {
        say(kount, "E51", "(' Error reading HEADER records: ONSITE ''QAOUT'' file.')");
        istat = 1;
        return;
    }
    s.io.put(qaout, "('*  OS     ON-SITE QUALITY ASSESSMENT ')");
    s.io.put(qaout, "('*** EOH: END OF ON-SITE QA HEADERS')");

    const int nlev = std::clamp(o.NLEV, 0, Onsite::MAXLEV);
    for (;;) {
        osnext(s, kount, nhours, istat);
        if (istat == 1) return;
        if (o.OSCHR == 1) {
            // A write refused on any file ends the QA at the day's first hour.
            if (write_failed(s, "OSQACK  ")) {
                istat = 1;
                return;
            }
            s.io.put(s.units.IPRT, "( '+  Stage 1: QA''ing on-site data for ','month/day/year ', 3(I2.2,:,'/') )",
                     {o.OSCMO, o.OSCDY, o.OSCYR});
        }
        const long long key = common::day_key(o.OSCYR, o.OSCMO, o.OSCDY);
        // The range test of variable v (level l) with its QA entry.
        auto test = [&](int v, int l) {
            int itype = 5;
            realqa(s, ONSITE, static_cast<int>(std::lround(o.qa(v, 1))), o.qa(v, 2), o.qa(v, 3), o.qa(v, 4),
                   hour_cell(s, v, l), vnames(v), o.OSCYR, o.OSCMO, o.OSCDY, o.OSCHR, 99, l, itype);
            return itype;
        };
        auto quiet = [&](int v) { return q.OSNOMS[static_cast<std::size_t>(v - 1)] == 1; };
        for (int v = HFLX; v <= TSKC; v = next_scalar(v)) {
            if (q.os_flag(v) != 1) continue;
            const int result = v <= US03 && is_missing(s, v, hour_cell(s, v, 0)) ? QA_MISSING : test(v, 0);
            if (result == QA_MISSING && !quiet(v)) say(key, "Q59", "(1X,A4,' missing for HR: ',I3.2)", {vnames(v), o.OSCHR});
            ++q.OSAUDT(v, result + 1);
        }
        // Tower variables where READ declares them.
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            if (q.os_flag(v) != 1) continue;
            for (int l = 1; l <= nlev; ++l) {
                if (q.OSVAUD(l, tower_var(v)) != 1) continue;
                const int result = test(v, l);
                if (result == QA_MISSING && !quiet(v)) {
                    say(key, "Q59", "(1X,A4,' missing for HR: ',I3.2,'; LEVEL : ',I2)", {vnames(v), o.OSCHR, l});
                }
                ++q.OSAUD2(l, tower_var(v), result + 1);
            }
        }
        oswrte(s, kount, istat);
        if (istat == 1) return;
        ++nhours;
        if (istat != 2) return;
    }
}

}  // namespace skyvan
