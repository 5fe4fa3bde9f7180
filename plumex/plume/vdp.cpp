// Dry deposition velocities and wet scavenging coefficients.
#include "plumex/plume/vdp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/iblval.hpp"

namespace plumex {

namespace {

// Also the ceiling put on rs, RM and rg in gas. The test r1 == BIG there is an exact comparison,
// so a table entry for a missing path has to be this very constant.
constexpr double BIG = 1.0e7;  // a path that does not exist

// Divisor of the cuticle resistance, by land-use category 1..9.
constexpr std::array<double, 9> STAB = {1.0e-5, 6.0, 5.0, 7.0, 3.0, 4.0, 1.0e-5, 1.0e-5, 3.0};

// Resistances (s/m) by seasonal category, column and land-use category:
// RESTAB[is-1][col-1][il-1]. Columns: stomatal base resistance; wet
// surface (solubility path); canopy (reactivity path); in-canopy transfer
// coefficient; ground (solubility path); ground (reactivity path).
constexpr std::array<std::array<std::array<double, 9>, 6>, 5> RESTAB = {{
    // Seasonal category 1
    {{
        {BIG, 60.0, 120.0, 100.0, 200.0, 150.0, BIG, BIG, 80.0},
        {BIG, 2000.0, 2000.0, 2000.0, 2000.0, 2000.0, BIG, BIG, 2500.0},
        {BIG, 1000.0, 1000.0, 1000.0, 2000.0, 2000.0, BIG, BIG, 1000.0},
        {100.0, 200.0, 100.0, 2000.0, 100.0, 1500.0, 0.0, 0.0, 300.0},
        {400.0, 150.0, 350.0, 300.0, 500.0, 450.0, 0.0, 1000.0, 0.0},
        {300.0, 150.0, 200.0, 200.0, 300.0, 300.0, 2000.0, 400.0, 1000.0},
    }},
    // Seasonal category 2
    {{
        {BIG, BIG, BIG, 350.0, BIG, 700.0, BIG, BIG, BIG},
        {BIG, 6500.0, 6500.0, 3000.0, 2000.0, 2000.0, BIG, BIG, 6500.0},
        {BIG, 400.0, 300.0, 500.0, 600.0, 1000.0, BIG, BIG, 300.0},
        {100.0, 150.0, 100.0, 1700.0, 100.0, 1200.0, 0.0, 0.0, 200.0},
        {400.0, 200.0, 350.0, 300.0, 500.0, 450.0, 0.0, 1000.0, 0.0},
        {300.0, 150.0, 200.0, 200.0, 300.0, 300.0, 2000.0, 400.0, 800.0},
    }},
    // Seasonal category 3
    {{
        {BIG, BIG, BIG, 500.0, BIG, 1000.0, BIG, BIG, BIG},
        {BIG, BIG, 9000.0, 6000.0, 2000.0, 2000.0, BIG, BIG, 9000.0},
        {BIG, BIG, 400.0, 600.0, 800.0, 1600.0, BIG, BIG, 800.0},
        {100.0, 0.0, 100.0, 1500.0, 100.0, 1000.0, 0.0, 0.0, 100.0},
        {400.0, 150.0, 350.0, 300.0, 500.0, 450.0, 0.0, 0.0, 1000.0},
        {300.0, 150.0, 200.0, 200.0, 300.0, 300.0, 2000.0, 400.0, 1000.0},
    }},
    // Seasonal category 4
    {{
        {BIG, BIG, BIG, 800.0, BIG, 1600.0, BIG, BIG, BIG},
        {BIG, BIG, BIG, 400.0, BIG, 800.0, BIG, BIG, 9000.0},
        {BIG, 2000.0, 1000.0, 600.0, 2000.0, 1200.0, BIG, BIG, 800.0},
        {100.0, 0.0, 10.0, 1500.0, 100.0, 1000.0, 0.0, 0.0, 50.0},
        {100.0, 100.0, 100.0, 100.0, 200.0, 200.0, 0.0, 1000.0, 100.0},
        {600.0, 3500.0, 3500.0, 3500.0, 500.0, 500.0, 2000.0, 400.0, 3500.0},
    }},
    // Seasonal category 5
    {{
        {BIG, 100.0, 120.0, 100.0, 200.0, 150.0, BIG, BIG, 80.0},
        {BIG, 2000.0, 2000.0, 1500.0, 2000.0, 2000.0, BIG, BIG, 2000.0},
        {BIG, 1000.0, 250.0, 350.0, 500.0, 700.0, BIG, BIG, 300.0},
        {100.0, 50.0, 80.0, 1500.0, 100.0, 1000.0, 0.0, 0.0, 200.0},
        {500.0, 150.0, 350.0, 300.0, 500.0, 450.0, 0.0, 1000.0, 0.0},
        {300.0, 150.0, 200.0, 200.0, 300.0, 300.0, 2000.0, 400.0, 1000.0},
    }},
}};

// The inputs of the hour that every part of vdp shares.
struct Common {
    // Station pressure divided by 10, with 100 put in for a result under 10: 950 gives 95, while
    // 50 would give 5 and so becomes 100.
    double p;     // pressure, kPa
    double vpd;   // vapour-pressure deficit, kPa
    // Kept above zero, because the dew test in gas divides by it.
    double delq;  // humidity deficit of the air against saturation, g/kg
    double ra;    // turbulent-transfer resistance, s/m
    // u*, with a -0 read from the file as +0: the resistances divide by
    // it, and -0 would turn them to -inf.
    double ustar;
};

void particles(const State& s, Work& w, const Common& c);
// Takes Common by value: a dewy night raises ra in the copy, and the caller's value stays as
// computed.
void gas(const State& s, Work& w, Common c, int il, int is);

}  // namespace

// Works out what particles and gases share (pressure, humidity, ra, XNU), then hands over to
// particles when NPD is above 0 or to gas when the gas model is on. With NPD 0 and gas deposition
// off, it ends after ZRDEP, RH and XNU, with no velocity set.
void vdp(State& s, Work& w)
{
    Met& m = s.met;
    const Deposition& d = s.dep;
    const bool is_gas = w.NPD == 0;
    const bool gas_model = is_gas && d.LDGAS;
    if (gas_model && d.LUSERVD) return;

    Common c{};
    // Adding +0.0 turns -0 into +0 and changes no other value, so the sum has to stay although it
    // looks idle.
    c.ustar = m.USTAR + 0.0;
    c.p = m.SFCP / 10.0 >= 10.0 ? m.SFCP / 10.0 : 100.0;

    // Categories of the gas model: land use by the flow sector at the
    // release height, season by month.
    int il = 0, is = 0;
    // Outside the gas model both categories stay 0 and are not checked. A month outside 1..12 also
    // leaves the season at 0 and ends in the error below. The check must come before gas, which
    // uses il - 1 and is - 1 as table indexes. If both are bad, the land use is the one reported.
    if (gas_model) {
        il = d.ILAND_GD[static_cast<std::size_t>(flow_sector(w.AFV) - 1)];
        if (m.IMONTH >= 1 && m.IMONTH <= 12) is = d.ISEAS_GD[static_cast<std::size_t>(m.IMONTH - 1)];
        if (il < 1 || il > 9 || is < 1 || is > 5) {
            const char* keyword = il < 1 || il > 9 ? "GDLANUSE" : "GDSEASON";
            w.sink.message(s.rs.PATH.view(), "VDP", 'E', "380", keyword);
            w.sink.runerr = true;
            return;
        }
    }

    // One metre above the roughness length, so z / z0 exceeds 1 and its logarithm is positive for
    // a positive roughness.
    w.ZRDEP = m.SFCZ0 + 1.0;

    // Humidity, with the hour's RH kept in 5..100.
    m.RH = std::clamp(m.RH, 5.0, 100.0);
    const double ea = m.ESTA * m.RH / 100.0;
    c.vpd = std::max(0.0, m.ESTA * (1.0 - m.RH / 100.0));
    // Specific humidity in g/kg from vapour pressure. With ESTA 2 kPa, RH 50 and p 100 kPa, qsat
    // is about 12.53 and q about 6.24, a deficit of 6.29. At RH 100 the deficit is 0 and the floor
    // of 0.001 takes its place.
    const double qsat = 622.0 * m.ESTA / (c.p - 0.378 * m.ESTA);
    const double q = 622.0 * ea / (c.p - 0.378 * ea);
    c.delq = qsat - q > 0.0 ? qsat - q : 0.001;

    // Turbulent transfer from ZRDEP to the roughness length.
    const double z = w.ZRDEP, z0 = m.SFCZ0, l = m.OBULEN;
    // Stable form, with a correction linear in z / l. For z0 0.1, z 1.1, l 100 and u* 0.3 it is
    // (2.398 + 0.055) / 0.12, about 20.4 s/m.
    if (l >= 0.0) {
        c.ra = (std::log(z / z0) + 5.0 * z / l) / (0.4 * c.ustar);
    } else {
        // Here l is negative, so both roots exceed 1 and the logarithm below has a positive
        // argument.
        const double az = std::sqrt(1.0 - 16.0 * z / l);
        const double az0 = std::sqrt(1.0 - 16.0 * z0 / l);
        c.ra = std::log(((az - 1.0) * (az0 + 1.0)) / ((az + 1.0) * (az0 - 1.0))) / (0.4 * c.ustar);
    }
    // Kinematic viscosity of air, m2/s, equal to the leading constant at 273.16 K and 101.3 kPa,
    // where each correction factor is 1.
    w.XNU = 1.505e-5 * std::pow(w.TA / 273.16, 1.772) * (c.p / 101.3) *
            (1.0 + 0.0132 * (c.p - 101.3));

    if (!is_gas) {
        particles(s, w, c);
    } else if (gas_model) {
        gas(s, w, c, il, is);
    }
}

namespace {

// Method 1 gives each size its own resistance and velocity; method 2 treats the source as one
// mixture of fine and coarse mass, kept in the first element.
void particles(const State& s, Work& w, const Common& c)
{
    const Met& m = s.met;
    const Deposition& d = s.dep;
    const bool dbg = s.ctl.DEBUG;
    const bool dep_file = s.ctl.DEBUG || s.ctl.DEPOSDBG;
    const double ustar = c.ustar;
    const double ra = c.ra;
    const auto npd = static_cast<std::size_t>(w.NPD);

    // Schmidt number of a size from the slip-corrected Brownian diffusivity.
    auto schmidt = [&](std::size_t i) {
        // PDIAM is in micrometres and the slip correction wants centimetres. The correction grows
        // as the particle shrinks: about 1.16 at 1 micrometre and 2.86 at 0.1.
        const double dcm = 1.0e-4 * w.PDIAM[i];
        const double scf = 1.0 + (1.257 + 0.4 * std::exp(-0.55 * dcm / 6.5e-6)) * 1.3e-5 / dcm;
        const double db = 8.09e-14 * w.TA * scf / w.PDIAM[i];
        return w.XNU / db;
    };

    std::vector<double> rd(npd, 0.0);
    const bool method2 = d.L_METHOD2(w.ISRC);
    if (!method2) {
        // Convective gain in transfer near the ground; a zero or negative WSTAR means none. With
        // WSTAR 1.5 and u* 0.3 it is 1 + 0.24 * 2.25 / 0.09 = 7.
        const double conv = m.WSTAR <= 0.0 ? 1.0 : 1.0 + 0.24 * m.WSTAR * m.WSTAR / (ustar * ustar);
        for (std::size_t i = 0; i < npd; ++i) {
            // Stokes number of the size. Impaction rises steeply with it: 0.001 at st = 1, about
            // 0.5 at st = 10, and towards 0 for very small particles, which leaves them to the
            // Brownian term.
            const double st = ustar * ustar * w.TSTOP[i] / w.XNU;
            const double impaction = std::pow(10.0, -3.0 / st);
            w.SCHMIDT[i] = schmidt(i);
            rd[i] = 1.0 / (ustar * conv * (std::pow(w.SCHMIDT[i], -2.0 / 3.0) + impaction));
            // Settling acts beside the resistances, hence the product term and the added VGRAV.
            // With ra 50, rd 200 and VGRAV 0.01, it is 1 / (50 + 200 + 100) + 0.01, about 0.0129
            // m/s before VDPHOR is added.
            w.VDEP[i] = 1.0 / (ra + rd[i] + ra * rd[i] * w.VGRAV[i]) + w.VGRAV[i] + d.VDPHOR;
        }
    } else if (npd > 0) {
        // A coarse fraction settling at 0.002 m/s, a fine one without.
        const double rp =
            m.OBULEN >= 0.0 ? 500.0 / ustar : 500.0 / ((1.0 - 300.0 / m.OBULEN) * ustar);
        // Fine share of the mass, weighting the two velocities. With ra 50, rp 2000 and fm 0.8,
        // the coarse part moves at 0.00244 and the fine part at 0.00049, together about 0.00088
        // m/s.
        const double fm = d.FINEMASS(w.ISRC);
        w.SCHMIDT[0] = schmidt(0);
        w.VDEP[0] = (1.0 - fm) * (1.0 / (ra + rp + ra * rp * 0.002) + 0.002) + fm / (ra + rp);
        // Cut to one element, since the debug records below take their item count from rd.
        rd.assign(1, rp);
    }

    if (dbg) {
        dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::vdp_ra, {ra});
        std::vector<platform::Value> items(rd.begin(), rd.end());
        dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::vdp_rd, items);
        items.assign(w.VDEP.begin(), w.VDEP.begin() + static_cast<std::ptrdiff_t>(rd.size()));
        dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::vdp_vd, items);
    }
    if (dep_file) {
        const int kurdat = m.KURDAT;
        if (!method2) {
            for (std::size_t i = 0; i < npd; ++i) {
                dbg_rec(s, w.sink, s.fil.PDEPDBG, DebugFormat::vdp_method1,
                        {kurdat, w.ISRC, static_cast<int>(i + 1), ra, rd[i], w.VGRAV[i], w.VDEP[i]});
            }
        } else if (npd > 0) {
            dbg_rec(s, w.sink, s.fil.PDEPDBG, DebugFormat::vdp_method2,
                    {kurdat, w.ISRC, ra, rd[0], w.VGRAV[0], w.VDEP[0]});
        }
    }
}

// Resistance model: the air (ra), the thin layer at the surface (rd) and the surface itself (rc)
// act in series, and rc combines stomata, cuticle and ground in parallel. The table values are
// first adjusted for wetness and then for cold.
void gas(const State& s, Work& w, Common c, int il, int is)
{
    const Met& m = s.met;
    const Deposition& d = s.dep;
    const auto& col = RESTAB[static_cast<std::size_t>(is - 1)];
    const auto lu = static_cast<std::size_t>(il - 1);
    const double r1 = col[0][lu], r4 = col[3][lu];
    double r2 = col[1][lu], r3 = col[2][lu], r5 = col[4][lu], r6 = col[5][lu];
    // Seasonal scaling of the leaf paths, from the user's factors in categories 2 and 5. Land uses
    // 4 and 6 take it whole, the others its square root: a factor of 0.5 stays 0.5 for il 4 but
    // becomes 0.71 for il 2.
    double sf = is == 2 ? d.FSEAS2 : is == 5 ? d.FSEAS5 : 1.0;
    double al = 30.0;
    if (il != 4 && il != 6) {
        al = 100.0;
        sf = std::sqrt(sf);
    }
    const double ta = w.TA;
    const double ustar = c.ustar;

    // Light, humidity and temperature factors of the stomatal path.
    double f1 = std::clamp((m.QSW / al + 0.01) / (m.QSW / al + 1.0), 0.01, 1.0);
    if (r1 == BIG) f1 = 0.01;
    const double fv = std::max(0.01, 1.0 / (1.0 + 0.1 * c.vpd));
    // Peaks at 298.2 K and would reach 0 at 25 K either side. The floors on these factors keep the
    // division in rs finite.
    const double ft = std::max(0.01, 1.0 - 0.0016 * (298.2 - ta) * (298.2 - ta));

    // Wet surfaces: dew on a clear night, or recent rain; not with frozen
    // precipitation below freezing in seasonal category 4.
    const double cd = m.NCLOUD <= 2 ? 0.45 : m.NCLOUD <= 7 ? 0.3 : 0.15;
    const double ptot = m.PRATE + m.PREC1 + m.PREC2;
    if (!(is == 4 && m.IPCODE > 18 && ta < 273.16)) {
        // Dew needs a light wind: with NCLOUD 1 and a deficit of 2 g/kg, u* must be under 0.225.
        // Hours 8 to 19 are excluded. Dew is tested before rain because it also raises ra to at
        // least 1000.
        if (cd / c.delq > ustar && (m.IHOUR < 8 || m.IHOUR > 19)) {
            r3 *= 0.75;
            r2 = r5 = 50.0;
            c.ra = std::max(c.ra, 1000.0);
        } else if (ptot > 0.0) {
            r3 *= 0.75;
            r2 = r5 = 50.0;
        }
    }
    // Extra resistance of cold surfaces: 1000 at 269.2 K, about 0.05 ten degrees warmer. It is
    // added after the wet-surface changes, which would otherwise overwrite it in r2 and r5 and
    // scale it in r3. It also lifts r5 off zero for land uses whose table entry is 0, as rg
    // divides by it.
    const double rcold = 1000.0 * std::exp(269.2 - ta);
    r2 += rcold;
    r3 += rcold;
    r5 += rcold;
    r6 += rcold;
    const double rac = 0.3 * r4 / ustar;

    const double pdiff = d.PDIFF(w.ISRC);
    const double h = d.HENRY(w.ISRC);
    const double fo = d.FO;
    const double rd = 2.2 * std::pow(w.XNU / pdiff, 2.0 / 3.0) / (0.4 * ustar);
    // Scaled from the table by the gas's diffusivity and held at BIG, so a closed stomatal path
    // adds next to nothing to the sum in rc.
    const double rs = std::min(BIG, r1 * (2.19e-5 / pdiff) / (f1 * m.F2 * fv * ft));
    w.RM = std::min(BIG, 1.0 / (0.034 / h + 100.0 * fo));
    // Three conductances in parallel. The last one's resistance is kept at 100 or more; a STAB
    // entry of 1e-5 makes it so large that the path practically drops out.
    w.RCUT = 1.0 / ((fo + fo * fo / h) / r3 + 0.001 / (h * r2) +
                    1.0 / std::max(100.0, rcold + d.RCLI(w.ISRC) / (STAB[lu] * sf)));
    const double rg = std::min(BIG, 1.0 / ((fo + 0.1 * fo * fo) / r6 + 0.001 / (h * r5)));
    // The seasonal factor weights both leaf paths, while the ground path, in series with the
    // in-canopy transfer rac, is unweighted.
    const double rc = 1.0 / (sf / (rs + w.RM) + sf / w.RCUT + 1.0 / (rac + rg));
    w.VDEPG = 1.0 / (c.ra + rd + rc);

    if (s.ctl.DEBUG || s.ctl.DEPOSDBG) {
        dbg_rec(s, w.sink, s.fil.GDEPDBG, DebugFormat::vdp_gas, {m.KURDAT, w.ISRC, c.ra, rd, rc, w.VDEPG});
    }
}

}  // namespace

void scavrat(const State& s, Work& w)
{
    const Met& m = s.met;
    const Deposition& d = s.dep;
    const bool dbg = s.ctl.DEBUG;
    const auto npd = static_cast<std::size_t>(w.NPD);
    const double prate = m.PRATE;
    const double ta = w.TA;
    if (dbg) {
        dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_inputs, {m.IPCODE, prate, ta, w.NPD});
    }

    // Written so that a NaN rate counts as dry too. The zeros clear what a wet hour left behind;
    // LIQCONT, DENOM and FRACSAT keep their earlier values.
    if (!(prate > 0.0)) {
        w.GSCVRT = 0.0;
        for (std::size_t i = 0; i < npd; ++i) w.PSCVRT[i] = w.WASHOUT[i] = w.ECOLL[i] = 0.0;
    } else {
        // Raindrop fall speed (m/s) and radius (cm).
        const double vr = 3.75 * std::pow(prate, 0.111);
        // At 1 mm/h the drop has a radius of about 0.055 cm and falls at 3.75 m/s.
        const double rdr = std::pow(prate, 0.232) / 18.11;
        if (npd > 0) {
            const double re = vr * (0.01 * rdr) / w.XNU;
            const double sre = std::sqrt(re);
            // Critical Stokes number, 1.2 for a very small re and lower as re grows; below it a
            // particle follows the air round the drop.
            const double sstar = (std::log1p(re) / 12.0 + 1.2) / (1.0 + std::log1p(re));
            for (std::size_t i = 0; i < npd; ++i) {
                const double sc = w.SCHMIDT[i];
                const double brownian =
                    4.0 / (re * sc) * (1.0 + 0.4 * sre * std::cbrt(sc) + 0.16 * std::sqrt(re * sc));
                const double ratio = 1.0e-6 * w.PDIAM[i] / (0.02 * rdr);  // particle to drop
                const double interception = 4.0 * ratio * (0.0181 + (1.0 + 2.0 * sre) * ratio);
                const double stk = (vr - w.VGRAV[i]) * w.TSTOP[i] / (0.01 * rdr);
                // The smaller of the two makes the excess stk - st zero below the critical value,
                // so pow is not given a negative base.
                const double st = std::min(sstar, stk);
                const double impaction = std::pow((stk - st) / (stk - st + 2.0 / 3.0), 1.5);
                // Skipping the density factor when impaction is 0 avoids infinity times zero for a
                // density of 0.
                const double dense =
                    impaction > 0.0 ? std::sqrt(1.0 / w.PDENS[i]) * impaction : 0.0;
                w.ECOLL[i] = std::min(1.0, brownian + interception + dense);
                w.WASHOUT[i] = 1.5 * w.ZSUBP * w.ECOLL[i] / (0.02 * rdr);
                // The 36000 turns mm/h into cm/s to match the drop diameter 2 * rdr in cm. At 1
                // mm/h and ECOLL 0.1 the rate is about 3.8e-5 per second.
                w.PSCVRT[i] = 1.5 * w.ECOLL[i] * prate / (2.0 * rdr * 36000.0);
            }
        } else {
            const double henry = d.HENRY(w.ISRC);
            const double rt = 8.3145 * ta;
            w.LIQCONT = std::pow(prate, 0.889) / 13.28;
            // Chosen by drop radius: 0.5 mm/h gives 0.047 cm and so 2.6, 1 mm/h gives 0.055 cm and
            // so 20.
            const double cv = rdr < 0.01 ? 1.0 : rdr <= 0.05 ? 2.6 : 20.0;
            w.DENOM = w.LIQCONT * rt / (henry * 1.0e6) + 1.0;
            const double sumt =
                4.0 * rdr * rt / (henry * 3.0 * 50000.0 * 0.01) +
                rdr * rdr * rt / ((80.0 * rdr + 1.0) * d.PDIFF(w.ISRC) * henry * 3.0 * 10000.0) +
                0.17 * rdr * rdr / (cv * d.PDIFFW(w.ISRC) * 3.0 * 10000.0);
            // Time the drop takes to fall through ZSUBP against the time it needs to fill with
            // gas; a drop cannot pass saturation, hence the cap at 1.
            w.FRACSAT = std::min(1.0, (w.ZSUBP / vr) / (sumt / w.DENOM));
            w.GSCVRT = w.FRACSAT * rt * prate / (w.DENOM * w.ZSUBP * 3600.0 * henry * 1000.0);
        }
    }

    if (dbg) {
        dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_results);
        if (npd == 0) {
            dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_gas, {w.GSCVRT});
        } else {
            const auto n = static_cast<std::ptrdiff_t>(npd);
            std::vector<platform::Value> items(w.PSCVRT.begin(), w.PSCVRT.begin() + n);
            dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_rate, items);
            items.assign(w.ECOLL.begin(), w.ECOLL.begin() + n);
            dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_eff, items);
            items.assign(w.WASHOUT.begin(), w.WASHOUT.begin() + n);
            dbg_rec(s, w.sink, s.fil.DBGUNT, DebugFormat::scav_washout, items);
        }
    }
}

// The user velocity is tested first, so such a gas skips vdp even in a run with particle
// deposition; XNU and RH are then left as they were. With neither branch taken, nothing is set.
void dry_deposition_setup(State& s, Work& w)
{
    const Deposition& d = s.dep;
    if (d.LUSERVD && d.LDGAS && w.NPD == 0) {
        w.VDEPG = d.USERVD;
        w.ZRDEP = s.met.SFCZ0 + 1.0;  // the deposition terms read it as for a computed velocity
    } else if (d.LDPART || (!d.LUSERVD && d.LDGAS && w.NPD == 0)) {
        vdp(s, w);
    }
}

}  // namespace plumex
