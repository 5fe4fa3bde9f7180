// DEM files for the terrain tests: Record A laid out column by column as
// the USGS standard lays it out, and a state that checks the files with the
// map-detail file in the test's folder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "tervue/program/phases.hpp"
#include "tests/tervue/fixture.hpp"

namespace tervue_test {

// The fields of Record A that the tests vary; the rest are fixed. The
// corners hold four profiles of four nodes; the elevation range is none
// (minimum = maximum), which admits any node value.
struct RecordA {
    int DEMLVL = 1, ELEVPAT = 1, IPLAN = 1, IZO = 17, CUNIT = 2, ELUNIT = 2;
    double corner[8] = {500000, 4000000, 500000, 4000090, 500090, 4000090, 500090, 4000000};
    double ELEVMN = 0, ELEVMX = 0, DXM = 30, DYM = 30, DCI = 1;
    int NROW = 1, NPROF = 4, LPINT = 0, SPINT = 0, SUSF = 0, VDAT = 2, NADD = 1;

    // Corners that hold `profiles` profiles of up to `nodes` nodes, DXM and
    // DYM apart from the south-west corner.
    void hold(int profiles, int nodes)
    {
        const double w = corner[0], s = corner[1];
        const double e = w + DXM * (profiles - 1), n = s + DYM * (nodes - 1);
        const double c[8] = {w, s, w, n, e, n, e, s};
        std::copy(c, c + 8, corner);
    }

    static std::string d24(double v)
    {
        char b[40];
        std::snprintf(b, sizeof b, "%24.15E", v);
        std::string t(b);
        t[t.find('E')] = 'D';
        return t;
    }
    static std::string e12(double v)
    {
        char b[40];
        std::snprintf(b, sizeof b, v < 0 ? "%12.5E" : "%12.6E", v);  // twelve columns either sign
        return b;
    }
    static std::string in(long long v, int w)
    {
        char b[40];
        std::snprintf(b, sizeof b, "%*lld", w, v);
        return b;
    }
    // The 1024 characters of the record.
    std::string text() const
    {
        std::string r = common::fit("TEST QUAD", 40) + common::fit("FREE TEXT", 40) + std::string(55, ' ');
        r += "1 ";  // process code, filler
        r += "   ";
        r += "    ";
        r += in(DEMLVL, 6) + in(ELEVPAT, 6) + in(IPLAN, 6) + in(IZO, 6);
        for (int k = 0; k < 15; ++k) r += d24(0);
        r += in(CUNIT, 6) + in(ELUNIT, 6) + in(4, 6);
        for (double c : corner) r += d24(c);
        r += d24(ELEVMN) + d24(ELEVMX) + d24(0) + in(0, 6);
        r += e12(DXM) + e12(DYM) + e12(DCI);
        r += in(NROW, 6) + in(NPROF, 6) + in(0, 5) + in(LPINT, 1) + in(0, 5) + in(SPINT, 1);
        r += in(9001, 4) + in(0, 4) + " " + in(0, 1) + in(SUSF, 2) + in(VDAT, 2) + in(NADD, 2);
        r += in(0, 4) + in(0, 4);
        r.resize(1024, ' ');
        return r;
    }
};

struct DemSet : Handlers {
    explicit DemSet(const std::string& name, int ndem = 3) : Handlers(name, ndem)
    {
        s->opt.TYPDAT = "DEM";
        s->fil.MAPDET_FILE = (dir / "mapdet.out").string();
    }
    // The next file: its text written into the test's folder.
    int add(const std::string& text, bool check = false, const std::string& name = "")
    {
        tervue::Terrain& d = s->dem;
        const int i = ++d.NUMDEM;
        std::string file = name;
        if (file.empty()) file.append("f").append(std::to_string(i)).append(".dem");
        const fs::path p = dir / file;
        std::ofstream(p, std::ios::binary) << text;
        d.DEMFIL(i) = p.string();
        d.IDMUNT(i) = 3 * i + 98;
        d.L_DEMCHECK(i) = check;
        return i;
    }
    int add_file(const fs::path& p)
    {
        tervue::Terrain& d = s->dem;
        const int i = ++d.NUMDEM;
        d.DEMFIL(i) = p.string();
        d.IDMUNT(i) = 3 * i + 98;
        return i;
    }
    std::vector<std::string> mapdet() const { return read_lines(dir / "mapdet.out"); }
    // Whether a line of the map-detail file begins with text.
    bool listed(const std::string& text) const
    {
        for (const std::string& l : mapdet())
            if (l.rfind(text, 0) == 0) return true;
        return false;
    }
};

}  // namespace tervue_test
