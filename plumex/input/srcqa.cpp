// The source checks at SO FINISHED: completeness of every source's
// multi-record inputs, the values derived from them (polygon size and
// centroid, the profile level of the release height, the counts by type),
// the first record of the hourly emission file, and the checks of the
// pathway as a whole (groups, urban areas, NO2 options, background).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "plumex/framework/hrqread.hpp"
#include "plumex/framework/locate.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "SRCQA";

// Per-source value counts of IWRK2, by column.
enum Column {
    BUILDHGT = 1, BUILDWID = 2, EMISFACT = 4, PARTDIAM = 5, MASSFRAX = 6, PARTDENS = 7,
    AREAVERT = 10, BUILDLEN = 11, XBADJ = 12, YBADJ = 13,
};

int count(const State& s, int isrc, Column c) { return s.src.IWRK2(isrc, static_cast<int>(c)); }

// Building dimensions complete: a source with building dimensions needs a
// full set of each.
void building(Record& r, int isrc)
{
    const State& s = r.s;
    static constexpr std::pair<Column, std::string_view> DIMENSIONS[] = {
        {BUILDHGT, "236"}, {BUILDWID, "237"}, {BUILDLEN, "241"}, {XBADJ, "246"}, {YBADJ, "247"}};
    bool given = false;
    for (const auto& [c, code] : DIMENSIONS) given = given || count(s, isrc, c) > 0;
    if (!given) return;
    const Text<12>& id = s.src.SRCID(isrc);
    if (count(s, isrc, BUILDHGT) < s.sz.NSEC) r.error("236", id);
    if (count(s, isrc, BUILDWID) < s.sz.NSEC) r.error("237", id);
    if (count(s, isrc, BUILDLEN) < s.sz.NSEC) r.error("241", id);
    if (count(s, isrc, XBADJ) < s.sz.NSEC) r.error("246", id);
    if (count(s, isrc, YBADJ) < s.sz.NSEC) r.error("247", id);
}

// Emission factors against their qualifier: the factors the qualifier
// needs; an HOURLY source has the next record of the hourly emission file
// read for it, the runstream line number kept around the read.
void emission_variation(Record& r, int isrc)
{
    State& s = r.s;
    const Text<8>& q = s.src.QFLAG(isrc);
    if (q.blank()) return;
    if (q == "HOURLY") {
        if (!s.io.units.is_open(s.fil.IHREMI)) return;  // its open was refused already
        const int line = s.rs.ILINE;
        ++s.hr.IQLINE;
        s.rs.ILINE = 1;
        s.met.KURDAT = 0;
        hrqread(s, isrc);
        s.rs.ILINE = line;
        return;
    }
    if (count(s, isrc, EMISFACT) < qualifier_values(q.view(), false)) {
        r.error("239", s.src.SRCID(isrc));
    }
}

// Deposition inputs complete: the particle categories, or the gas, of a
// deposition source.
void particles_or_gas(Record& r, int isrc)
{
    State& s = r.s;
    Deposition& d = s.dep;
    const Text<12>& id = s.src.SRCID(isrc);
    const int diameters = count(s, isrc, PARTDIAM);
    if (diameters != 0 || count(s, isrc, MASSFRAX) != 0 || count(s, isrc, PARTDENS) != 0) {
        d.INPD(isrc) = diameters;
        if (diameters != count(s, isrc, MASSFRAX) || diameters != count(s, isrc, PARTDENS)) {
            r.error("240", id);
        }
        if (diameters > s.sz.NPDMAX) {
            r.error("290", r.detail("('NPD= ',I7)", {s.sz.NPDMAX}));
        } else {
            double sum = 0.0;
            for (int i = 1; i <= diameters; ++i) sum += d.APHI(i, isrc);
            if (sum < 0.98 || sum > 1.02) r.warning("330", id);
        }
    }
    const Options& o = s.opt;
    const bool deposition = o.DEPOS || o.DDEP || o.WDEP || o.DDPLETE || o.WDPLETE;
    if (d.INPD(isrc) == 0) {
        if (deposition && !d.LUSERVD && s.src.SOGAS(isrc) == "N") r.error("242", id);
    } else if (s.src.SOGAS(isrc) == "Y") {
        r.error("289", id);
    }
}

// An AREAPOLY polygon closed, its size and its centroid.
void polygon(Record& r, int isrc)
{
    Sources& c = r.s.src;
    // No vertex arrays when the pre-scan saw no vertices (a polygon without
    // its SRCPARAM, reported elsewhere): nothing to close.
    const int n = c.NVERTS.allocated() ? c.NVERTS(isrc) : 0;
    if (count(r.s, isrc, AREAVERT) < n) {
        r.error("265", c.SRCID(isrc));
        return;
    }
    // The vertex arrays hold NVMAX + 1 vertices; the handlers keep the
    // count within them.
    if (n < 0 || n + 1 > c.AXVERT.extent(1)) return;
    c.AXVERT(n + 1, isrc) = c.AXVERT(1, isrc);
    c.AYVERT(n + 1, isrc) = c.AYVERT(1, isrc);
    double area = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double x0 = c.AXVERT(i, isrc), y0 = c.AYVERT(i, isrc);
        const double x1 = c.AXVERT(i + 1, isrc), y1 = c.AYVERT(i + 1, isrc);
        const double ci = x0 * y1 - x1 * y0;
        area += ci;
        sx += (x0 + x1) * ci;
        sy += (y0 + y1) * ci;
    }
    area *= 0.5;
    c.AXINIT(isrc) = c.AYINIT(isrc) = std::sqrt(std::abs(area));
    if (std::abs(area) < 0.0001) {
        r.error("266", c.SRCID(isrc));
        c.AXCNTR(isrc) = c.AYCNTR(isrc) = 0.0;
        return;
    }
    c.AXCNTR(isrc) = sx / (6.0 * area);
    c.AYCNTR(isrc) = sy / (6.0 * area);
}

// The sources counted by type.
void count_type(State& s, int isrc)
{
    Sources& c = s.src;
    switch (c.SRCKIND(isrc)) {
    case SourceKind::pointcap: ++c.NUMCAP; ++c.NUMPNT; break;
    case SourceKind::pointhor: ++c.NUMHOR; ++c.NUMPNT; break;
    case SourceKind::point: ++c.NUMPNT; break;
    case SourceKind::volume: ++c.NUMVOL; break;
    case SourceKind::area:
    case SourceKind::areapoly:
    case SourceKind::areacirc: ++c.NUMAREA; break;
    case SourceKind::line: ++c.NUMLINE; break;
    case SourceKind::openpit: ++c.NUMPIT; break;
    case SourceKind::buoyline: s.bl.NUMBL = 1; break;
    case SourceKind::other: break;
    }
}

// The checks of one source; returns whether it is a buoyant line with hourly
// emissions.
bool check_source(Record& r, int isrc)
{
    State& s = r.s;
    Sources& c = s.src;
    building(r, isrc);
    emission_variation(r, isrc);
    const bool hourly_line = c.SRCKIND(isrc) == SourceKind::buoyline && c.QFLAG(isrc) == "HOURLY";
    particles_or_gas(r, isrc);
    if (c.SRCKIND(isrc) == SourceKind::areapoly) polygon(r, isrc);
    if (c.URBSRC(isrc) == "Y") ++s.urb.NURBSRC;
    count_type(s, isrc);
    // The profile level at or below the release height, among the first 29
    // heights (0 to 600 m).
    constexpr int LEVELS = 29;
    c.NDXSTK(isrc) = locate(std::span<const double>(s.met.GRIDHT.data(), LEVELS), 1, LEVELS,
                            c.AHS(isrc));
    return hourly_line;
}

// The number of the groups 1..n of table (source by group) that hold isrc
// (none beyond the groups the table was sized for).
int memberships(const Array<int>& table, int isrc, int n)
{
    if (!table.allocated()) return 0;
    const long long last = std::min<long long>(n, table.extent(2));
    int k = 0;
    for (long long j = 1; j <= last; ++j) k += table(isrc, j) == 1 ? 1 : 0;
    return k;
}

// Whether any of the sources 1..n belongs to group j of table.
bool has_members(const Array<int>& table, int j, int n)
{
    if (!table.allocated() || j > table.extent(2)) return false;
    for (int isrc = 1; isrc <= n; ++isrc) {
        if (table(isrc, j) == 1) return true;
    }
    return false;
}

// The buoyant lines: hourly emissions for all of them or none, and each
// line's first end not past its second.
void buoyant_lines(Record& r, int hourly_lines)
{
    const BuoyantLine& b = r.s.bl;
    if (hourly_lines > 0 && b.NBLINES > 0 && hourly_lines != b.NBLINES) r.error("383", "BUOYLINE");
    if (b.NBLINES <= 0) return;
    const long long lines = std::min<long long>(b.NBLINES, b.BLINEPARMS.extent(1));
    for (long long k = 1; k <= lines; ++k) {
        if (b.BLINEPARMS(k).LN_X1 > b.BLINEPARMS(k).LN_X2) {
            r.error("388", "BUOYLINE");
            return;
        }
    }
}

// Source groups, or the PSD groups.
void groups(Record& r)
{
    State& s = r.s;
    Groups& g = s.grp;
    const int n = s.src.NUMSRC;
    if (s.opt.PSDCREDIT) {
        // The pre-scan sized the groups for these two.
        g.NUMGRP = 2;
        if (g.GRPID.allocated() && g.GRPID.extent(1) >= 2) {
            g.GRPID(1) = "NAAQS";
            g.GRPID(2) = "PSDINC";
        }
        for (int isrc = 1; isrc <= n; ++isrc) {
            if (memberships(g.IGRP_PSD, isrc, g.NUMPSD) == 0) r.error("317", s.src.SRCID(isrc));
        }
        return;
    }
    bool background = false;
    for (int j = 1; j <= g.NUMGRP; ++j) {
        if (g.GRP_BACK(j)) background = true;
        else if (!has_members(g.IGROUP, j, n)) r.warning("319", g.GRPID(j));
    }
    if (s.bg.L_BACKGRND && !background) r.warning("321", " ");
    for (int isrc = 1; isrc <= n; ++isrc) {
        if (memberships(g.IGROUP, isrc, g.NUMGRP) == 0) r.warning("316", s.src.SRCID(isrc));
    }
}

// Urban areas.
void urban_areas(Record& r)
{
    const State& s = r.s;
    const Urban& u = s.urb;
    const int n = s.src.NUMSRC;
    if (u.URBAN && u.NURBSRC == 0) r.error("130", "URBANSRC");
    if (u.NUMURB <= 1) return;
    for (int j = 1; j <= u.NUMURB; ++j) {
        if (!has_members(u.IURBGRP, j, n)) r.error("318", u.URBID(j));
    }
    for (int isrc = 1; isrc <= n; ++isrc) {
        if (memberships(u.IURBGRP, isrc, u.NUMURB) > 1) r.error("302", s.src.SRCID(isrc));
    }
}

// OLM and PSD groups, and the NO2 options.
void no2_options(Record& r)
{
    State& s = r.s;
    const Groups& g = s.grp;
    const Options& o = s.opt;
    const int n = s.src.NUMSRC;
    for (int isrc = 1; isrc <= n; ++isrc) {
        if (memberships(g.IGRP_OLM, isrc, g.NUMOLM) > 1)
            r.error("282", s.src.SRCID(isrc));
    }
    if (o.PSDCREDIT) {
        for (int isrc = 1; isrc <= n; ++isrc) {
            if (memberships(g.IGRP_PSD, isrc, g.NUMPSD) > 1) r.error("286", s.src.SRCID(isrc));
        }
    }
    if (o.OLM || o.PVMRM) {
        for (int isrc = 1; isrc <= n; ++isrc) {
            if (s.src.AQS(isrc) < 0.0) r.error("338", s.src.SRCID(isrc));
        }
        for (int isrc = 1; isrc <= n; ++isrc) {
            // Unset, the ratio is missing.
            const bool ratio = o.ANO2_RATIO.allocated() && o.ANO2_RATIO(isrc) >= 0.0;
            if (!ratio) r.error("336", s.src.SRCID(isrc));
        }
    } else if (o.ARM2) {
        s.grp.INDX_GRPALL = 0;
        for (int j = 1; j <= g.NUMGRP; ++j) {
            if (g.GRPID(j) == "ALL") {
                s.grp.INDX_GRPALL = j;
                break;
            }
        }
        if (s.grp.INDX_GRPALL == 0) r.warning("299", "ARM2 Option");
    }
}

// Background complete: the background values of each sector against their qualifier, then
// the default units.
void background(Record& r)
{
    State& s = r.s;
    Background& b = s.bg;
    if (!b.L_BACKGRND) return;
    const bool sectors = b.L_BGSECTOR;
    const int last = sectors ? std::min(b.NUMBGSECTS, NSECTS) : 1;
    for (int k = 1; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const int stored = b.IBKGRD[i];
        const bool file = b.L_BGFILE[i] && !b.BKGRND_FILE[i].blank();
        const bool values = b.L_BGVALUES[i];
        const bool short_values = values && stored < b.IBGMAX[i];
        Text<12> none, counted, missing_file, missing_values;
        if (sectors) {
            const std::string n = std::to_string(k);
            none = "No BG SECT" + n + "!";
            counted = stored <= 99 ? r.detail("('BGSECT',I1,' N=',I2)", {k, stored})
                                   : r.detail("('SECT',I1,' N=',I4)", {k, stored});
            missing_file = "BGFILE SECT" + n;
            missing_values = "BGVALs SECT" + n;
        } else {
            none = "No BGVALUES!";
            counted = r.detail("('NumVals=',I4)", {stored});
            missing_values = "BGVALs Msg";
        }
        if (!values && !file) {
            r.error("238", none);
        } else if (short_values) {
            r.error("238", counted);
        } else if (!values) {
            r.warning("248", missing_values);
        } else if (b.L_BGFILE[i] && !file && sectors) {
            r.warning("248", missing_file);
        }
    }
    if (!given(s, SoSlot::BACKUNIT)) {
        const Text<8>& p = s.opt.POLLUT;
        b.BACKUNITS = p == "NO2" || p == "SO2" ? "PPB" : p == "CO" ? "PPM" : "UG/M3";
    }
}

}  // namespace

void srcqa(State& s)
{
    Record r(s, MODNAM);
    // The hourly records are split in the runstream buffers, the first of
    // them setting the column offset of the others; the record in hand and
    // its offset are put back afterwards.
    const Runstream record = s.rs;
    int hourly_lines = 0;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (check_source(r, isrc)) ++hourly_lines;
    }
    s.rs = record;
    if (s.src.HOURLY && s.io.units.is_open(s.fil.IHREMI)) {
        platform::ignore(s.io.units.rewind(s.fil.IHREMI),
                         "fails only on a refused write (recorded) or a closed unit");
        s.hr.IQLINE = 0;
        s.hr.HRQ_EOF = false;
    }
    buoyant_lines(r, hourly_lines);
    groups(r);
    urban_areas(r);
    no2_options(r);
    background(r);
}

}  // namespace plumex
