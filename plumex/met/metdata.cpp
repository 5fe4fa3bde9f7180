#include "plumex/met/metdata.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "plumex/framework/calendar.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/dates.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/met/metchk.hpp"
#include "plumex/met/metutil.hpp"
#include "plumex/met/siggrid.hpp"
#include "plumex/met/tempgrid.hpp"
#include "plumex/met/urbgrid.hpp"
#include "plumex/met/windgrid.hpp"

namespace plumex {

namespace {

constexpr double MISSING = -99.0;
constexpr double ZI_CAP = 4000.0;  // m

// Day of the year of the last day of each month (common year).
constexpr std::array<int, 12> MONTH_END = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// A mixing height below 1 m (but not missing) is 1 m.
void floor_at_one(double& zi)
{
    if (zi >= 0.0 && zi < 1.0) zi = 1.0;
}

void month_end(State& s)
{
    Met& m = s.met;
    if (!s.opt.MONTH || m.IHOUR != 24 || m.IMONTH < 1 || m.IMONTH > 12) return;
    const int leap = leap_year(m.IYR) && m.IMONTH >= 2 ? 1 : 0;
    if (m.JDAY == MONTH_END[static_cast<std::size_t>(m.IMONTH - 1)] + leap) m.ENDMON = true;
}

// A direction in (0, 360] turned by the rotation angle and kept in
// (0, 360]; any other direction (missing, or out of range as read) is
// left as it is.
void rotate(double& wd, double angle)
{
    if (!(wd > 0.0 && wd <= 360.0)) return;
    wd -= angle;
    if (wd <= 0.0) wd += 360.0;
    if (wd > 360.0) wd -= 360.0;
}

void rotation(State& s)
{
    Met& m = s.met;
    if (!(std::abs(m.ROTANG) > 1.0e-7)) return;
    rotate(m.WDREF, m.ROTANG);
    const int n = std::clamp(m.NPLVLS, 0, MXPLVL);
    for (int i = 0; i < n; ++i) {
        double& wd = m.PFLWD[static_cast<std::size_t>(i)];
        // A profile direction above 360 (up to 900) is valid as read: it is
        // turned as well and folded into (0, 360] by the gridding.
        if (wd > 360.0) wd -= m.ROTANG;
        else rotate(wd, m.ROTANG);
    }
}

// The day of the hour is one to model (IPROCL in a leap year).
bool day_processed(const Met& m)
{
    if (m.JDAY < 1 || m.JDAY > 366) return false;
    const auto j = static_cast<std::size_t>(m.JDAY - 1);
    return (m.L_LEAPYEAR ? m.IPROCL[j] : m.IPROC[j]) == 1;
}

// The mean observed sigma-w at and above the mixing height, or 2% of the
// speed there when no level has one.
double residual_sigma_w(const Met& m)
{
    const int n = std::clamp(m.NPLVLS, 0, MXPLVL);
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (m.PFLHT[k] >= m.ZI && m.PFLSW[k] >= 0.0) {
            sum += m.PFLSW[k];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.02 * m.UATZI;
}

void preset_grids(State& s)
{
    Met& m = s.met;
    for (auto* g : {&m.GRIDSV, &m.GRIDSW, &m.GRIDWS, &m.GRIDWD, &m.GRIDTG, &m.GRIDPT}) {
        g->fill(MISSING);
    }
    if (s.urb.URBAN) {
        for (auto* g : {&m.GRDSVR, &m.GRDSWR, &m.GRDTGR, &m.GRDPTR}) g->fill(MISSING);
        for (auto* g : {&s.urb.GRDSVU, &s.urb.GRDSWU, &s.urb.GRDTGU, &s.urb.GRDPTU}) {
            if (g->allocated()) g->fill(MISSING);
        }
    }
    if (s.opt.PVMRM) m.GRIDEPS.fill(MISSING);
}

// The gridded profiles of the hour with their values and averages at ZI.
void profiles(State& s)
{
    Met& m = s.met;
    const std::span<const double> ht = m.GRIDHT;
    preset_grids(s);
    m.NDX4ZI = locate(ht, 1, MXGLVL, m.ZI);
    tginit(s);
    grdws(s);
    grdwd(s);
    grdptg(s);
    grdpt(s);
    grdden(s);
    m.UATZI = grid_value(ht, m.GRIDWS, m.NDX4ZI, m.ZI);
    m.PTATZI = grid_value(ht, m.GRIDPT, m.NDX4ZI, m.ZI);
    grdsv(s);
    m.SWRMAX = residual_sigma_w(m);
    grdsw(s);
    m.SVATZI = grid_value(ht, m.GRIDSV, m.NDX4ZI, m.ZI);
    m.SWATZI = grid_value(ht, m.GRIDSW, m.NDX4ZI, m.ZI);
    m.SVAVG = ziaver(MXGLVL, ht, m.GRIDSV, m.ZI, m.NDX4ZI, m.SVATZI);
    m.SWAVG = ziaver(MXGLVL, ht, m.GRIDSW, m.ZI, m.NDX4ZI, m.SWATZI);
    m.UAVG = ziaver(MXGLVL, ht, m.GRIDWS, m.ZI, m.NDX4ZI, m.UATZI);
    if (s.opt.PVMRM) grdeps(s);
    if (s.urb.URBAN) {
        urbcalc(s);
        grdurban(s);
    }
}

void sectors(State& s)
{
    const double wd = s.met.WDREF;
    if (wd <= 0.0 || wd > 360.0) {
        s.o3.IO3SECT = 0;
        s.bg.IBGSECT = 0;
        return;
    }
    double fv = wd + 180.0;
    if (fv > 360.0) fv -= 360.0;
    s.o3.IO3SECT = sector(fv, s.o3.L_O3SECTOR, s.o3.NUMO3SECTS, s.o3.O3SECT);
    s.bg.IBGSECT = sector(fv, s.bg.L_BGSECTOR, s.bg.NUMBGSECTS, s.bg.BGSECT);
}

int wind_speed_category(const Met& m)
{
    for (std::size_t k = 0; k < m.UCAT.size(); ++k) {
        if (m.UREF <= m.UCAT[k]) return static_cast<int>(k) + 1;
    }
    return static_cast<int>(m.UCAT.size()) + 1;
}

void missing_hour(State& s)
{
    const Record r(s, "SET_METDATA");
    const Text<12> date = r.detail("(I10.10)", {s.met.FULLDATE});
    if (s.opt.MSGPRO) {
        r.info("460", date);
    } else {
        r.fatal("460", date);
    }
}

}  // namespace

int sector(double fv, bool by_sector, int n, const std::array<double, NSECTS>& start)
{
    if (!by_sector) return 1;
    n = std::clamp(n, 1, NSECTS);
    const auto last = static_cast<std::size_t>(n - 1);
    if (fv < start[0] || fv >= start[last]) return n;
    for (std::size_t i = 0; i < last; ++i) {
        if (fv >= start[i] && fv < start[i + 1]) return static_cast<int>(i) + 1;
    }
    return n;
}

void set_metdata(State& s)
{
    Met& m = s.met;
    const bool replay = s.out.L_SKIPMESSAGES;
    floor_at_one(m.ZICONV);
    floor_at_one(m.ZIMECH);
    set_dates(s);
    month_end(s);
    if (!replay) metchk(s);
    m.ZICONV = std::min(m.ZICONV, ZI_CAP);
    m.ZIMECH = std::min(m.ZIMECH, ZI_CAP);
    if (!m.MSGHR && !m.CLMHR) {
        m.ZI = m.OBULEN < 0.0 ? std::max(m.ZIMECH, m.ZICONV) : m.ZIMECH;
        floor_at_one(m.ZI);
    } else {
        m.ZI = -999.0;
    }
    if (s.urb.URBAN) m.ZIRUR = m.ZI;
    // The replay restores WDREF as it was stored, rotated already.
    if (!replay) rotation(s);
    if (s.bl.L_BLSOURCE) m.BLTA = m.TA;

    if (!replay) {
        m.URBSTAB = false;
        if (!s.msg.RUNERR && !m.MSGHR && !m.CLMHR) {
            m.STABLE = m.OBULEN > 0.0;
            m.UNSTAB = !m.STABLE;
            if (m.FULLDATE >= m.ISDATE && day_processed(m)) profiles(s);
        }
    }

    sectors(s);
    m.IUCAT = wind_speed_category(m);
    m.KST = s.opt.FASTAREA || s.bl.L_BLSOURCE ? ltopg(s) : 4;
    if (m.MSGHR && !replay) missing_hour(s);
}

}  // namespace plumex
