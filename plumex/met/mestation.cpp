// ME SURFDATA, UAIRDATA, SITEDATA and PROFBASE: the met stations and the
// base elevation of the profile data.
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

// Where a station record's values go.
struct Station {
    int& id;
    int& year;
    Text<40>& name;
    double& x;
    double& y;
    bool surface_or_upper_air;  // zeroes what fails and completes 2-digit years
};

void station(Record& r, const Station& st)
{
    if (!r.fields(4, 7)) return;
    if (!r.integer(3, st.id) && st.surface_or_upper_air) st.id = 0;
    if (r.integer(4, st.year)) {
        if (st.surface_or_upper_air) st.year = full_year(r.s, st.year);
    } else if (st.surface_or_upper_air) {
        st.year = 0;
    }
    st.name = r.count() >= 5 ? r.field(5).view().substr(0, 40) : std::string_view("UNKNOWN");
    if (r.count() == 7) {
        r.real(6, st.x);
        r.real(7, st.y);
    }
}

// With flat terrain, the sources modelled as flat (all sources and
// receptors when no source is named on FLATSRCS) sit at the profile base.
void flat_terrain_at_base(State& s)
{
    const Options& o = s.opt;
    if (!o.FLAT) return;
    const double z = s.met.ZBASE;
    Sources& src = s.src;
    if (o.FLATSRCS) {
        for (int i = 1; i <= src.NUMSRC; ++i) {
            if (src.L_FLATSRC(i)) src.AZS(i) = z;
        }
        return;
    }
    src.AZS.fill(z);
    Receptors& rec = s.rec;
    for (int i = 1; i <= rec.NUMREC; ++i) {
        rec.AZELEV(i) = z;
        rec.AZHILL(i) = z;
    }
}

}  // namespace

int full_year(const State& s, int year)
{
    const Met& m = s.met;
    if (year < m.ISTRT_WIND) return year + 100 * (m.ISTRT_CENT + 1);
    if (year <= 99) return year + 100 * m.ISTRT_CENT;
    return year;
}

void sfdata(State& s)
{
    Record r(s, "SFDATA");
    Met& m = s.met;
    station(r, {m.IDSURF, m.ISYEAR, m.SFNAME, m.SFX, m.SFY, true});
}

void uadata(State& s)
{
    Record r(s, "UADATA");
    Met& m = s.met;
    station(r, {m.IDUAIR, m.IUYEAR, m.UANAME, m.UAX, m.UAY, true});
}

void ondata(State& s)
{
    Record r(s, "ONDATA");
    Met& m = s.met;
    station(r, {m.IDSITE, m.IOYEAR, m.ONNAME, m.ONX, m.ONY, false});
}

void prbase(State& s)
{
    Record r(s, "PRBASE");
    Met& m = s.met;
    // A wrong count still places flat terrain at the base elevation as it
    // stands.
    if (r.fields(3, 4)) {
        if (!r.real(3, m.ZBASE)) return;
        if (r.count() == 4) {
            if (r.is(4, "FEET")) m.ZBASE *= 0.3048;
            else if (!r.is(4, "METERS")) r.warning("203", "ZRUNIT");
        }
        if (m.ZBASE < 0.0) r.warning("340");
    }
    flat_terrain_at_base(s);
}

}  // namespace plumex
