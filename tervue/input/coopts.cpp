// The CO pathway's options: titles, the anchor point, the domain, the
// elevation source, the default flagpole height, the run switch and the
// debug switches, and the checks of CO FINISHED (the mandatory keywords
// and the anchor zone against the domain, with the DOMAINLL longitudes
// negated when they were typed positive west).
#include "tervue/input/coopts.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "common/nint.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/slots.hpp"
#include "tervue/framework/utmzone.hpp"

namespace tervue {

namespace {

// A double-precision parameter that is a number (a repeat prefix gives the
// value after its "*"); E208 otherwise.
bool number(const Record& r, int i, double& v)
{
    int repeat = 0;
    return r.repeated(i, v, repeat);
}

// A single-precision parameter to the nearest integer, on the same rule.
bool whole(const Record& r, int i, int& v)
{
    float f = 0;
    int repeat = 0;
    if (!r.repeated(i, f, repeat)) return false;
    v = common::nint(f);
    return true;
}

// Whether the domain's corner zones (magnitudes a and b) agree with the
// anchor zone z.
bool zones_agree(int zmin, int zmax, int zanchor)
{
    const int a = std::abs(zmin), b = std::abs(zmax), z = std::abs(zanchor);
    if (a == b && a - z >= -1 && a - z <= 1) return true;
    if (std::abs(b - a) == 1 && (z == a || z == b)) return true;
    const bool across_180 = (a == 1 && b == 60) || (a == 60 && b == 1);
    return across_180 && (z == 1 || z == 60);
}

// The corners of the domain as the adjusted DOMAINLL record carries them.
std::string corners(State& s)
{
    std::string t;
    platform::ignore(platform::write_internal(s.io.formats, t, 54, "(2(F13.5,1X,F12.5,1X))",
                                              {s.dom.XDMIN, s.dom.YDMIN, s.dom.XDMAX, s.dom.YDMAX}),
                     "the 54 columns the format writes");
    return t;
}

// The anchor zone against the domain, at CO FINISHED.
void anchor_zone(State& s, const Record& r)
{
    Domain& d = s.dom;
    const int z = s.anc.ZATERR;
    if (zones_agree(d.ZONMIN, d.ZONMAX, z)) return;
    const Text<12> zone = r.detail("(I8)", {z});
    if (!(d.DOMTYP == "LAT")) {
        r.error("242", zone);
        return;
    }
    // West longitudes typed as positive numbers?
    d.ZONMAX = utm_zone(-d.XDMIN);
    d.ZONMIN = utm_zone(-d.XDMAX);
    if (!zones_agree(d.ZONMIN, d.ZONMAX, z)) {
        r.error("242", zone);
        return;
    }
    s.opt.DOMFIX = true;
    r.warning("244", "Neg West");
    const double west = -d.XDMAX;
    d.XDMAX = -d.XDMIN;
    d.XDMIN = west;
    const std::string c = corners(s);
    s.io.put_text(s.fil.IOUNIT, "** Adjusted DOMAINLL inputs:\n** DOMAINLL  " + c + "\n");
    s.opt.DOMADJ = "DOMAINLL  " + c;
}

}  // namespace

void titles(State& s)
{
    const Record r(s, "TITLES");
    const bool one = r.keyword() == "TITLEONE";
    const std::string_view t = r.text_after(2);
    (one ? s.hdr.TITLE1 : s.hdr.TITLE2) = t;
    if (!common::is_blank(t)) return;
    if (one) r.error("200");
    else r.warning("200");
}

void anchor(State& s)
{
    const Record r(s, "ANCHOR");
    if (!param_count(r, 6, 6)) return;
    Anchor& a = s.anc;
    if (!number(r, 3, a.XAUSER) || !number(r, 4, a.YAUSER) || !number(r, 5, a.XATERR) ||
        !number(r, 6, a.YATERR) || !whole(r, 7, a.ZATERR))
        return;
    int datum = 0;
    if (!whole(r, 8, datum)) return;
    // The later phases know the datum codes 0 to 7 only.
    if (!r.require(datum >= 0 && datum <= 7, "203")) return;
    a.NADA = datum;
}

void domain(State& s)
{
    const Record r(s, "DOMAIN");
    Domain& d = s.dom;
    if (r.keyword() == "DOMAINXY") {
        d.DOMTYP = "UTM";
        if (param_count(r, 6, 6) &&
            !(number(r, 3, d.XDMIN) && number(r, 4, d.YDMIN) && whole(r, 5, d.ZONMIN) &&
              number(r, 6, d.XDMAX) && number(r, 7, d.YDMAX) && whole(r, 8, d.ZONMAX)))
            return;
    } else {
        d.DOMTYP = "LAT";
        if (param_count(r, 4, 4)) {
            if (!(number(r, 3, d.XDMIN) && number(r, 4, d.YDMIN) && number(r, 5, d.XDMAX) &&
                  number(r, 6, d.YDMAX)))
                return;
            d.ZONMIN = utm_zone(d.XDMIN) * (d.YDMIN < 0.0 ? -1 : 1);
            d.ZONMAX = utm_zone(d.XDMAX) * (d.YDMAX < 0.0 ? -1 : 1);
        }
    }
    // The span of the corner zones.
    d.GOTDOMFLG = true;
    const int a = std::abs(d.ZONMIN), b = std::abs(d.ZONMAX);
    const bool across_180 = (a == 1 && b == 60) || (a == 60 && b == 1);
    if (across_180) {
        d.GOTDOMFLG = false;
        r.warning("246");
    } else if (std::abs(b - a) > 1) {
        r.error("232", r.detail("(I3,2X,I3)", {d.ZONMIN, d.ZONMAX}));
    }
}

void terrht(State& s)
{
    const Record r(s, "TERRHT");
    if (!param_count(r, 1, 1)) return;
    if (r.is(3, "EXTRACT")) s.opt.EXTRACT = true;
    else if (r.is(3, "PROVIDED")) s.opt.EXTRACT = false;
    else r.error("203");
}

void flagdf(State& s)
{
    const Record r(s, "FLAGDF");
    s.opt.FLGPOL = true;
    const int n = params(r);
    if (n == 0) {
        r.warning("205", "ZFLAG=0.");
        return;
    }
    if (n > 1) {
        r.error("202");
        return;
    }
    double height = 0.0;
    if (!r.real(3, height)) return;
    if (!r.require(height >= 0.0, "209", "ZFLAG")) return;
    s.rec.AZFLAG.fill(height);
}

void runnot(State& s)
{
    const Record r(s, "RUNNOT");
    if (!param_count(r, 1, 1)) return;
    if (r.is(3, "RUN")) s.opt.RUN = true;
    else if (r.is(3, "NOT")) s.opt.RUN = false;
    else r.error("203");
}

void debopt(State& s)
{
    const Record r(s, "DEBOPT");
    if (!param_count(r, 1, 3)) return;
    Options& o = s.opt;
    for (int i = 3; i <= r.count(); ++i) {
        const Text<8> option(r.field(i).view());
        if (option == "HILL") {
            o.HILLDBG = true;
        } else if (option == "RECEPTOR") {
            o.RECDBG = true;
        } else if (option == "SOURCE") {
            o.SRCDBG = true;
        } else if (option == "ALL") {
            o.HILLDBG = o.RECDBG = o.SRCDBG = true;
        } else {
            r.error("203");
        }
    }
}

void co_finished(State& s)
{
    const Record r(s, "COCARD");
    using enum CoSlot;
    const std::pair<CoSlot, std::string_view> mandatory[] = {
        {STARTING, "STARTING"}, {TITLEONE, "TITLEONE"}, {DATATYPE, "DATATYPE"},
        {DATAFILE, "DATAFILE"}, {ANCHORXY, "ANCHORXY"}, {RUNORNOT, "RUNORNOT"},
    };
    for (const auto& [slot, name] : mandatory) {
        if (!given(s, slot)) r.error("130", name);
    }
    if (given(s, DOMAIN)) anchor_zone(s, r);
}

}  // namespace tervue
