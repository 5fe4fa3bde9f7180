// CO TITLEONE, TITLETWO, AVERTIME, POLLUTID, HALFLIFE, DCAYCOEF, FLAGPOLE
// and RUNORNOT.
#include <string>
#include <string_view>

#include "common/nint.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

void titles(State& s)
{
    Record r(s, "TITLES");
    const std::string_view title = r.text_after(2).substr(0, 200);
    Text<200>& target = r.keyword() == "TITLEONE" ? s.hdr.TITLE1 : s.hdr.TITLE2;
    // An empty title is stored as well, so the warning follows a target that is already blank.
    target = title;
    if (title.empty()) r.warning("200");
}

void avetim(State& s)
{
    Record r(s, "AVETIM");
    Options& o = s.opt;
    if (!r.fields(3)) return;
    // Periods are compared on their first 8 characters.
    auto period = [&](int i) { return r.field(i).view().substr(0, 8); };
    const int ifc = r.count();
    // PERIOD and ANNUAL are looked for first because the field limit below depends on them: either
    // one earns a field beyond the NAVE short-term periods. With NAVE 2, four fields pass without
    // them and five with one of them.
    for (int i = 3; i <= ifc; ++i) {
        if (common::same(period(i), "PERIOD")) o.PERIOD = true;
        else if (common::same(period(i), "ANNUAL")) o.ANNUAL = true;
    }
    const int nave = s.sz.NAVE;
    if (o.PERIOD && o.ANNUAL) r.error("294");
    else if ((o.PERIOD || o.ANNUAL) ? ifc > nave + 3 : ifc > nave + 2) r.error("202");

    int j = 0;
    // Stores a period of length hours as the next one; E290 beyond NAVE.
    auto store = [&](int hours, std::string_view label) {
        // j also counts the periods that find no room, so each of them draws its own E290 while
        // NUMAVE stays within NAVE.
        ++j;
        if (j > nave) {
            r.error("290", r.detail("('NAVE=',I7)", {nave}));
            return;
        }
        o.KAVE(j) = hours;
        o.CHRAVE(j) = label;
        o.NUMAVE = j;
        // A duplicate is reported only after it has been stored and counted, so it keeps its place
        // in KAVE.
        for (int k = 1; k < j; ++k) {
            if (o.KAVE(k) == hours) r.error("211");
        }
    };
    for (int i = 3; i <= ifc; ++i) {
        const std::string_view f = period(i);
        if (common::same(f, "PERIOD") || common::same(f, "ANNUAL")) continue;
        if (common::same(f, "MONTH")) {
            if (j + 1 <= nave) o.MONTH = true;
            store(720, "MONTH");
            continue;
        }
        int n = 0;
        if (!r.integer(i, n, 8)) {
            r.error("203", "AVEPER");
            continue;
        }
        // Only divisors of 24 pass: 8 does, 5 leaves remainder 4 and is refused. Testing n < 1
        // first keeps a zero out of the modulo.
        if (n < 1 || n > 24 || 24 % n != 0) {
            r.error("203", "AVEPER");
            continue;
        }
        store(n, r.detail("(I2,\"-HR\")", {n}).view().substr(0, 5));
    }
}

void pollid(State& s)
{
    Record r(s, "POLLID");
    Options& o = s.opt;
    if (!r.fields(3, 4)) return;
    o.POLLUT = r.field(3).view().substr(0, 8);
    if (r.count() == 3) return;

    const std::string_view id = r.field(3).view();
    const std::string_view word = r.field(4).view();
    const bool option_word = one_of(word, {"H1H", "H2H", "INC"});
    auto detail = [&]() {
        return r.detail("(A,1X,A3)", {std::string(o.POLLUT.trimmed()), word.substr(0, 3)});
    };
    // Both pointers stay null for a pollutant without a switch. That decides the ending: with a
    // switch, an unknown fourth field is passed over silently; without one, H1H, H2H or INC draws
    // E277 and other words E202.
    bool* off = nullptr;
    Text<3>* stored = nullptr;
    if (common::same(id, "NO2")) {
        off = &o.L_NO_NO2AVE;
        stored = &o.NO2_FIELD4;
    } else if (common::same(id, "SO2")) {
        off = &o.L_NO_SO2AVE;
        stored = &o.SO2_FIELD4;
    } else if (is_pm25(id)) {
        off = &o.L_NO_PM25AVE;
        stored = &o.PM25_FIELD4;
    }
    if (off != nullptr) {
        if (!option_word) return;
        *off = true;
        *stored = word.substr(0, 3);
        r.warning("276", detail());
    } else if (option_word) {
        r.error("277", detail());
    } else {
        r.error("202");
    }
}

void edecay(State& s)
{
    Record r(s, "EDECAY");
    Options& o = s.opt;
    double value = 0.0;
    if (!r.fields(3, 3) || !r.real(3, value)) return;
    const bool halflife = r.keyword() == "HALFLIFE";
    // A zero half-life has no decay coefficient (0.693 / 0).
    if (halflife && !r.require(value != 0.0, "203")) return;
    double coef = value;
    if (halflife) {
        o.HAFLIF = value;
        coef = 0.693 / value;
    }
    o.DECOEF = coef;
    if (o.DFAULT) {
        // The record's value never survives DFAULT; it only decides the warning. The comparison is
        // exact: a half-life of 14400 gives 0.693 / 14400 = 4.8125E-5, which differs from 4.81E-5
        // and warns. POLLUT and DFAULT must already be set here.
        const double rule = (s.sz.L_PRESET_URBAN && o.POLLUT == "SO2") ? 4.81E-5 : 0.0;
        if (coef != rule) r.warning("206", "DCAYCOEF");
        o.DECOEF = rule;
    } else if (o.DECOEF != 0.0) {
        o.L_NONDFAULT = true;
    }
}

void flagdf(State& s)
{
    Record r(s, "FLAGDF");
    // Set before the field check, so a record with too many fields still turns the option on.
    s.ctl.FLGPOL = true;
    if (!r.fields(2, 3)) return;
    if (r.count() == 2) {
        r.warning("205", "ZFLAG=0.");
        return;
    }
    double value = 0.0;
    if (!r.real(3, value)) {
        r.error("203");
    } else if (r.require(value >= 0.0, "209", "ZFLAG")) {
        s.rec.AZFLAG.fill(value);
    }
}

void runnot(State& s)
{
    Record r(s, "RUNNOT");
    if (!r.fields(3, 3)) return;
    if (r.is(3, "RUN")) s.opt.RUN = true;
    else if (r.is(3, "NOT")) s.opt.RUN = false;
    else r.error("203");
}

}  // namespace plumex
