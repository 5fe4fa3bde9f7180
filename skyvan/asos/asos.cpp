// The commissioning lookup and the hourly automated flag.
#include "skyvan/asos/asos.hpp"

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/record.hpp"

namespace skyvan {

// Decides whether an hour's observation came from an automated station. fndcomdt fills the
// commissioning table, takes the first present record that matches the station and leaves its
// date, anemometer height and FOUND in s.asos; asosrec compares the hour it is given with that
// date and sets ASOSFLG. The lookup has to come first, because without FOUND the flag stays N.
// SEARCHED is set whatever the outcome, so a caller can avoid a second search.
void fndcomdt(State& s, std::string_view pathnm)
{
    AsosLookup& a = s.asos;
    initasoscomminfo(a.asoscommdates);
    auto note = [&](std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> v) {
        errhdl(s, 0, pathnm, code, "FNDCOMDT", common::write_text<100>(s.io.formats, fmt, v).view());
    };
    for (const StationRecord& r : a.asoscommdates) {
        if (!r.PRESENT || (r.WBAN != a.ASOS_WBAN && r.CALL4 != a.CALL4 && r.CALL3 != a.CALL3)) continue;
        a.CCOMDT = r.COMMDATE;
        int date = 0;
        if (!read_as(s, a.CCOMDT, "(I8)", date)) {
            note("W49", "(' ASOS commission date cannot convert to integer: ',A8)", {std::string_view(a.CCOMDT)});
            break;
        }
        a.COMMISSIONED = date;
        a.FOUND = true;
        a.ASOSANEM = r.ANEMHTM;
        if (r.WBAN == a.ASOS_WBAN) {
            a.CALL4 = r.CALL4;
            a.CALL3 = r.CALL3;
        }
        note("I41", "(' ASOS commission date FOUND for WBAN = ',I6,'; CALL4 = ',A4,'; CALL3 = ',A3,'; CommDate = ',I8)",
             {a.ASOS_WBAN, std::string_view(a.CALL4), std::string_view(a.CALL3), a.COMMISSIONED});
        break;
    }
    if (!a.FOUND) {
        a.COMMISSIONED = -9;
        note("I81", "(' ASOS commission date NOT found for WBAN = ',I6,'; of Call_ID = ',A4)",
             {a.ASOS_WBAN, std::string_view(a.CALL4)});
    }
    a.SEARCHED = true;
}

void asosrec(State& s, int year, int month, int day, int hour, int jday, int tzadj)
{
    AsosLookup& a = s.asos;
    a.ASOSFLG = 'N';
    if (!a.FOUND) return;
    int iyr = year, imo = month, idy = day, ihr = hour, jdy = jday;
    // Hour 0 becomes hour 24 of the day before, and greg rebuilds month and day from the changed
    // day of year, before the time-zone shift.
    if (ihr == 0) {
        hr0024(iyr, jdy, ihr);
        greg(iyr, jdy, imo, idy);
    }
    if (tzadj != 0) gmtlst(iyr, imo, idy, ihr, tzadj);
    int yr4 = 0;
    yr2toyr4(iyr, yr4);
    const long long stamp = common::date_key(yr4, imo, idy, ihr);
    // The comparison is strict: for a commissioning date of 19950801, hour 1 of that day is
    // flagged, hour 24 of 31 July is not.
    if (stamp > common::hour_key(a.COMMISSIONED, 0)) {
        a.ASOSFLG = 'A';
        ++a.NASOSHR;
    }
}

}  // namespace skyvan
