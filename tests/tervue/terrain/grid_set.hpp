// Terrain files for the tests of the elevations and hill heights: each one
// a table of profiles (x, y of the first node, node elevations) written
// into its elevation store, with the header values, corners and zone that
// the checks and the geodesy would give it; and receptors and sources
// placed in them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue_test {

struct Profile {
    double x, y;
    std::vector<double> z;
};

struct GridSet : Handlers {
    explicit GridSet(const std::string& name, int ndem = 2, int nrec = 5, int nsrc = 3, int maxprf = 8)
        : Handlers(name, ndem, nrec, nsrc)
    {
        s->opt.TYPDAT = "DEM";
        tervue::Profiles& p = s->prf;
        for (auto* a : {&p.XBASE, &p.YBASE, &p.MINEL, &p.MAXEL, &p.LOCEL})
            EXPECT_TRUE(common::allocate_array(s->sz, *a, {maxprf}));
        for (auto* a : {&p.NODES, &p.IZONP}) EXPECT_TRUE(common::allocate_array(s->sz, *a, {maxprf}));
    }

    // The next terrain file: UTM (metres, zone 17) or geographic
    // (arc-seconds), with spacings dx, dy, its store built from the
    // profiles (their MAXEL the largest node) and its corners those of the
    // profiles' box (SE and NE at the last profile, SW and NW at the first).
    int add(const std::vector<Profile>& profiles, double dx, double dy, bool utm = true)
    {
        tervue::State& t = *s;
        tervue::Terrain& d = t.dem;
        tervue::Corners& c = t.cnr;
        const int i = ++d.NUMDEM;
        std::string stem(1, 't');
        stem += std::to_string(i);
        d.DIRFIL(i) = (dir / stem).replace_extension(".dir").string();
        d.IDXFIL(i) = (dir / stem).replace_extension(".idx").string();
        d.DEMFIL(i) = (fs::path(stem).replace_extension(".dem")).string();
        d.FLN(i) = d.DEMFIL(i).str();
        c.MAPNAME(i) = "MAP " + std::to_string(i);
        d.IDRUNT(i) = 3 * i + 99;
        d.IDXUNT(i) = 3 * i + 100;
        d.IPLAN(i) = utm ? 1 : 0;
        d.DXM(i) = dx;
        d.DYM(i) = dy;
        d.NADD(i) = 4;
        c.IZOND(i) = 17;
        double zmax = -1e30, south = 1e30, north = -1e30;
        EXPECT_TRUE(tervue::open_store(t, i, "TEST"));
        std::int64_t r = 0;
        for (const Profile& p : profiles) {
            double m = -1e30;
            for (double z : p.z) m = std::max(m, z);
            zmax = std::max(zmax, m);
            south = std::min(south, p.y);
            north = std::max(north, p.y + (static_cast<double>(p.z.size()) - 1) * dy);
            EXPECT_TRUE(tervue::write_index(t, i, p.x, p.y, static_cast<int>(p.z.size()), 17, m));
            for (double z : p.z) EXPECT_TRUE(tervue::writez(t, i, ++r, z));
        }
        EXPECT_TRUE(tervue::close_store(t, i));
        t.prf.NUMPRF(i) = static_cast<int>(profiles.size());
        d.ELEVMX(i) = zmax;
        const double west = profiles.empty() ? 0 : profiles.front().x;
        const double east = profiles.empty() ? 0 : profiles.back().x;
        c.SWE_MTRS(i) = c.NWE_MTRS(i) = utm ? west : 0;
        c.SEE_MTRS(i) = c.NEE_MTRS(i) = utm ? east : 0;
        c.SWN_MTRS(i) = c.SEN_MTRS(i) = utm ? south : 0;
        c.NWN_MTRS(i) = c.NEN_MTRS(i) = utm ? north : 0;
        if (!utm) {
            c.SELON_ARCS(i) = east;
            c.SWLON_DEGS(i) = c.NWLON_DEGS(i) = west / 3600;
            c.SELON_DEGS(i) = c.NELON_DEGS(i) = east / 3600;
            c.SWLAT_DEGS(i) = c.SELAT_DEGS(i) = south / 3600;
            c.NWLAT_DEGS(i) = c.NELAT_DEGS(i) = north / 3600;
        }
        return i;
    }

    // A regular UTM file of n x m nodes from (x0, y0), spacing h, node
    // elevations z(x, y).
    template <class F>
    int add_regular(double x0, double y0, double h, int n, int m, F z)
    {
        std::vector<Profile> ps;
        for (int j = 0; j < n; ++j) {
            Profile p{x0 + j * h, y0, {}};
            for (int k = 0; k < m; ++k) p.z.push_back(z(p.x, y0 + k * h));
            ps.push_back(p);
        }
        return add(ps, h, h);
    }

    // Receptor k at easting, northing (zone 17, datum NADA), inside file
    // i (code 1) and first found there.
    void receptor(int k, double x, double y, int file = 1, int code = 1)
    {
        tervue::Receptors& r = s->rec;
        r.NUMREC = std::max(r.NUMREC, k);
        r.XRECU(k) = x;
        r.YRECU(k) = y;
        r.IZONR(k) = 17;
        r.IRIN(k, file) = code;
        r.JDM(k) = file;
    }
    void source(int k, const std::string& id, double x, double y, int file = 1)
    {
        tervue::Sources& r = s->src;
        r.NUMSRC = std::max(r.NUMSRC, k);
        r.SRCID(k) = id;
        r.XSRCU(k) = x;
        r.YSRCU(k) = y;
        r.IZONS(k) = 17;
        r.ISIN(k, file) = 1;
        r.JDMS(k) = file;
    }
};

}  // namespace tervue_test
