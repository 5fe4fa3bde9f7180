// The CO pathway dispatcher: its keyword table with the rules applied
// before each handler, and the completion steps at the first FINISHED.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runfiles.hpp"
#include "plumex/framework/dispatch.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/filopn.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

using enum CoSlot;

constexpr std::string_view MODNAM = "COCARD";

void finish_co(State& s);

// ---------------------------------------------------------------------
// Rules of the keyword table.

// STARTING opens the pathway, FINISHED closes it, repeated or not.
bool opens_pathway(Record& r)
{
    r.s.urb.IURB = 0;
    r.s.rs.ISTART = true;
    return true;
}
bool closes_pathway(Record& r)
{
    r.s.rs.IFINIS = true;
    return true;
}

// HALFLIFE and DCAYCOEF exclude each other: the one that comes second
// draws W155 and is neither counted nor handled.
bool other_decay_not_given(Record& r)
{
    const CoSlot other = r.keyword() == "HALFLIFE" ? DCAYCOEF : HALFLIFE;
    if (!given(r.s, other)) return true;
    r.warning("155");
    return false;
}

// Keywords that must follow MODELOPT (and POLLUTID): E140, handled all the
// same.
bool after_modelopt_and_pollutid(Record& r)
{
    if (counter(r.s, MODELOPT) != 1 || counter(r.s, POLLUTID) != 1) r.error("140");
    return true;
}
bool after_modelopt(Record& r)
{
    if (counter(r.s, MODELOPT) != 1) r.error("140");
    return true;
}

bool warns_under_psdcredit(Record& r)
{
    if (r.s.opt.PSDCREDIT) r.warning("147");
    return true;
}

bool needs_alpha(Record& r) { return r.require(r.s.opt.L_ALPHA, "133"); }
bool needs_arm2(Record& r) { return r.require(r.s.opt.ARM2, "145"); }

constexpr Rule OPENS_PATHWAY{Stage::before_count, opens_pathway};
constexpr Rule CLOSES_PATHWAY{Stage::before_count, closes_pathway};
constexpr Rule NOT_AFTER_OTHER_DECAY{Stage::before_count, other_decay_not_given};
constexpr Rule AFTER_MODELOPT_AND_POLLUTID{Stage::before_handler, after_modelopt_and_pollutid};
constexpr Rule AFTER_MODELOPT{Stage::before_handler, after_modelopt};
constexpr Rule WARNS_UNDER_PSDCREDIT{Stage::before_handler, warns_under_psdcredit};
constexpr Rule NEEDS_ALPHA{Stage::before_handler, needs_alpha};
constexpr Rule NEEDS_ARM2{Stage::before_handler, needs_arm2};

constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat ANY = Repeat::any;

// The keywords in the order they are compared.
constexpr std::array<Keyword<CoSlot>, 31> CO_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, ONCE, {OPENS_PATHWAY}},
    {"TITLEONE", TITLEONE, titles, ONCE},
    {"TITLETWO", TITLETWO, titles, ONCE},
    {"MODELOPT", MODELOPT, modopt, ONCE},
    {"AVERTIME", AVERTIME, avetim, ONCE},
    {"POLLUTID", POLLUTID, pollid, ONCE},
    {"HALFLIFE", HALFLIFE, edecay, ONCE, {NOT_AFTER_OTHER_DECAY, AFTER_MODELOPT_AND_POLLUTID}},
    {"DCAYCOEF", DCAYCOEF, edecay, ONCE, {NOT_AFTER_OTHER_DECAY, AFTER_MODELOPT_AND_POLLUTID}},
    {"FLAGPOLE", FLAGPOLE, flagdf, ONCE},
    {"RUNORNOT", RUNORNOT, runnot, ONCE},
    {"EVENTFIL", EVENTFIL, evntfl, ONCE, {NORMAL_RUN_ONLY, WARNS_UNDER_PSDCREDIT}},
    {"SAVEFILE", SAVEFILE, savefl, ONCE, {NORMAL_RUN_ONLY}},
    {"INITFILE", INITFILE, initfl, ONCE, {NORMAL_RUN_ONLY}},
    {"MULTYEAR", MULTYEAR, myear, ONCE, {NORMAL_RUN_ONLY}},
    {"ERRORFIL", ERRORFIL, errfil, ONCE},
    {"GDSEASON", GDSEASON, gdseas, ONCE},
    {"GASDEPDF", GASDEPDF, gddef, ONCE},
    {"GDLANUSE", GDLANUSE, gdland, ONCE},
    {"GASDEPVD", GASDEPVD, gvsubd, ONCE},
    {"DEBUGOPT", DEBUGOPT, debopt, ONCE},
    {"URBANOPT", URBANOPT, urbopt, ANY, {AFTER_MODELOPT}},
    {"OZONEVAL", OZONEVAL, o3val, ANY, {NEEDS_PVMRM_OR_OLM}},
    {"O3VALUES", O3VALUES, o3vals, ANY, {NEEDS_PVMRM_OR_OLM}},
    {"OZONEFIL", OZONEFIL, o3file, ANY, {NEEDS_PVMRM_OR_OLM}},
    {"OZONUNIT", OZONUNIT, ozon_unit, ONCE, {NEEDS_PVMRM_OR_OLM}},
    {"NO2STACK", NO2STACK, no2stk, ONCE, {NEEDS_PVMRM_OR_OLM}},
    {"NO2EQUIL", NO2EQUIL, no2eq, ONCE, {NEEDS_PVMRM_OR_OLM}},
    {"LOW_WIND", LOW_WIND, low_wnd, ONCE, {NEEDS_ALPHA}},
    {"O3SECTOR", O3SECTOR, o3sector, ONCE, {NEEDS_PVMRM_OR_OLM}},
    {"ARMRATIO", ARMRATIO, arm2_ratios, ONCE, {NEEDS_ARM2}},
    {"FINISHED", FINISHED, finish_co, ONCE, {CLOSES_PATHWAY}},
}};

// ---------------------------------------------------------------------
// Completion steps at CO FINISHED.

// The mandatory keywords, in this order.
void mandatory(Record& r)
{
    static constexpr std::array<std::pair<CoSlot, std::string_view>, 6> REQUIRED = {{
        {STARTING, "STARTING"}, {TITLEONE, "TITLEONE"}, {MODELOPT, "MODELOPT"},
        {AVERTIME, "AVERTIME"}, {POLLUTID, "POLLUTID"}, {RUNORNOT, "RUNORNOT"},
    }};
    for (const auto& [k, key] : REQUIRED) {
        if (!given(r.s, k)) r.error("130", key);
    }
}

// The ozone and in-stack ratio checks of the OLM and PVMRM options.
void no2_inputs(Record& r)
{
    State& s = r.s;
    const Options& o = s.opt;
    const Ozone& z = s.o3;
    if (!given(s, OZONEVAL) && !given(s, O3VALUES) && !given(s, OZONEFIL))
        r.error("283", o.OLM ? "OLM Option" : "PVMRM Option");
    if (given(s, OZONEVAL) && given(s, O3VALUES)) {
        if (!z.L_O3SECTOR) {
            r.error("148", o.OLM ? "for OLM" : "for PVMRM");
        } else {
            const int n = std::min(z.NUMO3SECTS, NSECTS);
            for (int k = 1; k <= n; ++k) {
                const auto i = static_cast<std::size_t>(k - 1);
                if (!(z.L_O3VAL[i] && z.L_O3VALUES[i])) continue;
                r.error("148", r.detail(o.OLM ? "('  OLM SECT',I1)" : "('PVMRM SECT',I1)", {k}));
            }
        }
    }
    if (!given(s, NO2STACK)) s.opt.ANO2_RATIO.fill(-9.0);
    if (!given(s, O3VALUES) && given(s, OZONUNIT)) r.error("193", "CO O3VALUES");
}

// Holds a save file on unit until the end of setup: made when missing,
// never emptied. A setup that runs lets it go as it stands (the hour loop
// replaces its contents by renaming each save over it); a setup that fails
// or only checks leaves it as it was (removed when the hold made it). The
// save is renamed over the name, so a name that is not a regular file (a
// device, a pipe, a folder, through a link or not) is refused untouched.
// False when refused; clash then takes the file of the run it is, if any.
bool hold_save_file(State& s, int unit, const Text<200>& name, FileEntry& clash)
{
    clash = FileEntry{};
    if (!platform::renamable(name.view())) return false;
    platform::OpenSpec opts;
    opts.file = std::string(name.trimmed());
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::write;
    opts.form = platform::Form::unformatted;
    return platform::ok(s.io.files.hold(unit, opts, SAVE_FILE, platform::RunFiles::Role::as_is, &clash));
}

// The restart files. False when an open failed (the remaining checks
// are then skipped).
bool restart_files(Record& r)
{
    State& s = r.s;
    Control& c = s.ctl;
    if (c.RSTSAV && initfile_is_savefile(s)) {
        r.error("590", "       ");
        return true;
    }
    if (c.RSTSAV) {
        FileEntry clash;
        const Text<200>* failed = nullptr;
        if (!hold_save_file(s, s.fil.IDPUNT, c.SAVFIL, clash)) {
            failed = &c.SAVFIL;
        } else if (c.SAVFL2.str() != c.SAVFIL.str() && !hold_save_file(s, s.fil.IDPUN2, c.SAVFL2, clash) &&
                   clash.label != SAVE_FILE) {
            // (A second name of the first file saves into that file.)
            failed = &c.SAVFL2;
        }
        if (failed != nullptr) {
            r.error("500", "SAVEFILE");
            // The file of the run it is, or one that holds it open.
            const std::string other = clash_keyword(s, clash, failed->view());
            if (!other.empty()) r.error("501", std::string_view(other));
            for (int unit : {s.fil.IDPUNT, s.fil.IDPUN2}) s.io.files.drop_unit(unit);
            c.RSTSAV = false;
            return false;
        }
    }
    if (c.RSTINP) {
        name_input(s, s.rs.PATH.view(), r.module(), c.INIFIL.view(), c.MULTYR ? "MULTYEAR" : "INITFILE",
                   s.fil.IRSUNT);
        platform::OpenSpec opts;
        opts.file = std::string(c.INIFIL.trimmed());
        opts.status = platform::FileStatus::old_file;
        opts.action = platform::Action::read;
        opts.form = platform::Form::unformatted;
        if (!platform::ok(s.io.units.open(s.fil.IRSUNT, opts))) {
            r.error("500", "INITFILE");
            c.RSTINP = false;
            return false;
        }
    }
    return true;
}

// SCREEN periods and the gas deposition keywords.
void screen_and_gas_deposition(Record& r)
{
    State& s = r.s;
    Options& o = s.opt;
    if (o.SCREEN) {
        if (!(o.NUMAVE == 1 && o.KAVE(1) == 1)) r.error("295", " 1h Only");
        if (o.PERIOD) r.error("295", " 1h Only");
    }
    static constexpr std::array<std::pair<CoSlot, std::string_view>, 4> GAS = {{
        {GDSEASON, "GDSEASON"}, {GASDEPDF, "GASDEPDF"}, {GDLANUSE, "GDLANUSE"},
        {GASDEPVD, "GASDEPVD"},
    }};
    for (const auto& [k, key] : GAS) {
        if (!given(s, k)) continue;
        if (o.DFAULT) r.error("196", key);
        else o.L_NONDFAULT = true;
    }
    if (s.dep.LUSERVD) {
        if (o.DEPOS || o.WDEP || o.WDPLETE) r.error("243", "GASDEPVD");
        for (std::size_t i = 0; i < 3; ++i) {
            if (given(s, GAS[i].first)) r.error("195", GAS[i].second);
        }
    }
}

// The option labels MODOPS (elements 1 to 21 and 23).
void option_labels(State& s)
{
    const Options& o = s.opt;
    auto set = [&](int e, std::string_view text) { modops(s, e) = text; };
    auto set_if = [&](int e, bool cond, std::string_view text) {
        if (cond) set(e, text);
    };
    set(1, o.DFAULT ? "RegDFAULT" : o.L_NONDFAULT ? "NonDFAULT" : "");
    set_if(2, o.CONC, "CONC");
    set_if(3, o.DEPOS, "DEPOS");
    set_if(4, o.DDEP, "DDEP");
    set_if(5, o.WDEP, "WDEP");
    if (o.FLATSRCS) set(6, "FLAT and");
    else if (o.FLAT) set(6, "FLAT");
    set_if(7, o.FLATSRCS || !o.FLAT, "ELEV");
    set_if(8, s.ctl.FLGPOL, "FLGPOL");
    set_if(9, o.NOSTD, "NOSTD");
    if (o.NOCHKD) set(10, "NOCHKD");
    else if (o.L_WARNCHKD) set(10, "WARNCHKD");
    if (o.FASTALL) set(11, "FASTALL");
    else if (o.FASTAREA) set(11, "FASTAREA");
    else if (o.NOWARN) set(11, "NOWARN");
    set_if(12, o.SCREEN, "SCREEN");
    set_if(13, s.ctl.MULTYR, "MULTYR");
    set(14, o.ARDPLETE ? "AREADPLT" : o.ROMBERG ? "ROMBERG" : o.DDPLETE ? "DRYDPLT" : "NODRYDPLT");
    set(15, o.WDPLETE ? "WETDPLT" : "NOWETDPLT");
    set_if(16, o.SCIM, "SCIM");
    if (o.PVMRM) set(17, "PVMRM");
    else if (o.OLM) set(17, "OLM");
    else if (o.ARM2) set(17, "ARM2");
    set_if(18, o.PSDCREDIT, "PSDCREDIT");
    if (!o.DFAULT) {
        set_if(19, o.L_ALPHA, "ALPHA");
        set_if(19, o.BETA, "BETA");
    }
    const int nurb = s.urb.NURBSRC;
    set(20, nurb == 0 ? "RURAL" : nurb == s.sz.NSRC ? "URBAN" : "Urb&Rur");
    set_if(21, !o.L_URBANTRANSITION, "NoUrbTran");
    set_if(23, o.L_VECTORWS, "VectorWS");
}

// SCIM restrictions and the annual deposition labels.
void scim_and_annual(Record& r)
{
    Options& o = r.s.opt;
    if (o.SCIM) {
        if (o.NUMAVE > 0) r.error("154", "ST AVES");
        if (o.PERIOD) r.error("154", "PERIOD");
        if (o.DEPOS) {
            o.DEPOS = false;
            --o.NUMTYP;
            r.warning("156", " DEPOS ");
        }
    }
    if (o.ANNUAL) {
        const long long n = o.PERLBL.allocated() ? o.PERLBL.extent(1) : 0;
        for (o.ITYP = 1; o.ITYP <= o.NUMTYP; ++o.ITYP) {
            if (o.ITYP == 1 && o.CONC) continue;
            if (o.ITYP <= n) o.PERLBL(o.ITYP) = "GRAMS/M**2/YR";
        }
    }
}

// Completeness of the ozone inputs, per sector.
void ozone_data(Record& r)
{
    const Ozone& z = r.s.o3;
    auto short_of_values = [&](int k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const int set = z.IO3SET[i];
        if (set >= z.IO3MAX[i]) return;
        if (!z.L_O3SECTOR) r.error("261", r.detail("('NumVals=',I4)", {set}));
        else if (set <= 99) r.error("261", r.detail("('O3SECT',I1,' N=',I2)", {k, set}));
        else r.error("261", r.detail("('SECT',I1,' N=',I4)", {k, set}));
    };
    const int n = z.L_O3SECTOR ? std::min(z.NUMO3SECTS, NSECTS) : 1;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (z.L_O3FILE[i] && z.L_O3VALUES[i]) {
            short_of_values(k);
        } else if (z.L_O3FILE[i]) {
            if (!z.L_O3VAL[i])
                r.warning("271", z.L_O3SECTOR ? r.detail("('O3SECT',I1)", {k}) : Text<12>(" "));
        } else if (z.L_O3VALUES[i]) {
            short_of_values(k);
        } else if (z.L_O3SECTOR && !z.L_O3VAL[i]) {
            r.error("261", r.detail("('O3SECT',I1,' Msg')", {k}));
        }
    }
}

// The special design-value processing of PM2.5, NO2 and SO2.

struct Periods {
    int n = 0;         // short-term periods
    int first = 0;     // length of the first one
    int shortest = 0;  // length of the shortest one
};

Periods short_term(const State& s)
{
    Periods p;
    p.n = s.opt.NUMAVE;
    for (int i = 1; i <= p.n; ++i) {
        const int k = s.opt.KAVE(i);
        if (i == 1) p.first = p.shortest = k;
        p.shortest = std::min(p.shortest, k);
    }
    return p;
}

Text<12> hours_detail(Record& r, int hours) { return r.detail("(I3,'-hr Ave')", {hours}); }

void pm25_processing(Record& r)
{
    Options& o = r.s.opt;
    const bool evonly = r.s.sz.EVONLY;
    if (o.L_NO_PM25AVE || o.NOCHKD || o.L_WARNCHKD) {
        if (!(o.SCREEN || evonly)) {
            if (o.NOCHKD) r.warning("363", "NOCHKD");
            else if (o.L_WARNCHKD) r.warning("363", "WARNCHKD");
        }
        o.PM25AVE = false;
        return;
    }
    if (evonly) {
        o.PM25AVE = false;
        return;
    }
    o.PM25AVE = true;
    const Periods p = short_term(r.s);
    if (p.n > 1 || (p.n == 1 && p.first != 24)) {
        for (int i = 1; i <= p.n; ++i) {
            if (o.KAVE(i) == 24) continue;
            r.error("363", hours_detail(r, o.KAVE(i)));
            o.PM25AVE = false;
        }
    }
    if (o.PERIOD) {
        r.error("363", "PERIOD Ave");
        o.PM25AVE = false;
    }
}

// NO2 and SO2 share their rules except where the pollutant differs: SO2
// does not test SCREEN outside the switch-off branch, is silent with one
// period that is not 1 hour, and with several periods warns only when the
// shortest is 1 hour.
void one_hour_processing(Record& r, bool so2)
{
    Options& o = r.s.opt;
    bool& flag = so2 ? o.SO2AVE : o.NO2AVE;
    const bool switched_off = (so2 ? o.L_NO_SO2AVE : o.L_NO_NO2AVE) || o.NOCHKD || o.L_WARNCHKD;
    const bool evonly = r.s.sz.EVONLY;
    const bool multyr = r.s.ctl.MULTYR;
    const Periods p = short_term(r.s);
    const bool annual_multyr = o.ANNUAL && multyr && !o.PERIOD;
    const bool one_hour = p.n == 1 && p.first == 1;
    const bool needs_multyear = (o.PERIOD || o.ANNUAL) && !multyr;
    auto warn_multyear = [&]() {
        if (needs_multyear) r.warning("361", "MULTYEAR Opt");
    };
    auto warn_not_one_hour = [&]() {
        for (int i = 1; i <= p.n; ++i) {
            if (o.KAVE(i) != 1) r.warning("362", hours_detail(r, o.KAVE(i)));
        }
    };

    if (switched_off) {
        if (!(o.SCREEN || evonly) && one_hour && !annual_multyr) {
            if (o.NOCHKD) r.warning("362", "NOCHKD");
            else if (o.L_WARNCHKD) r.warning("362", "WARNCHKD");
        }
        flag = false;
    } else if (evonly || (!so2 && o.SCREEN)) {
        flag = false;
    } else if (one_hour) {
        flag = !annual_multyr;
        warn_multyear();
    } else if (p.n == 1) {
        if (!so2) {
            warn_multyear();
            warn_not_one_hour();
        }
        flag = false;
    } else if (p.n > 1) {
        if (!so2 || p.shortest == 1) {
            warn_multyear();
            warn_not_one_hour();
        }
        flag = false;
    } else {
        flag = false;
    }
}

void design_values(Record& r)
{
    const Text<8>& pollut = r.s.opt.POLLUT;
    if (is_pm25(pollut.view())) pm25_processing(r);
    else if (pollut == "NO2") one_hour_processing(r, false);
    else if (pollut == "SO2") one_hour_processing(r, true);
}

constexpr std::string_view SPECIAL_PLTFRM =
    "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,               "
    "10(F13.5,2X,I8.8,2X:))";

void finish_co(State& s)
{
    Record r(s, MODNAM);
    Options& o = s.opt;
    mandatory(r);
    if (o.OLM || o.PVMRM) no2_inputs(r);
    if (o.ARM2 && !given(s, ARMRATIO)) {
        o.ARM2_MIN = 0.5;
        o.ARM2_MAX = 0.9;
    }
    if (!restart_files(r)) return;
    screen_and_gas_deposition(r);
    option_labels(s);
    scim_and_annual(r);
    ozone_data(r);
    if (!given(s, OZONUNIT)) s.o3.OZONEUNITS = "PPB";
    design_values(r);
    if ((o.PVMRM || o.OLM || o.ARM2) && !(o.POLLUT == "NO2")) r.error("284", " NO2 ");
    if (o.PM25AVE || o.NO2AVE || o.SO2AVE) s.out.PLTFRM = SPECIAL_PLTFRM;
}

}  // namespace

void cocard(State& s) { dispatch(s, MODNAM, CO_KEYWORDS); }

bool is_pm25(std::string_view id) { return one_of(id, {"PM25", "PM-2.5", "PM-25", "PM2.5"}); }

}  // namespace plumex
