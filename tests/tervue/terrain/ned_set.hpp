// A state for the terrain tests that checks NED GeoTIFF files (made by
// tiff_builder.hpp or checked in) with the map-detail file in the test's
// folder, and one that also builds their stores there.
#pragma once

#include <string>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tervue/terrain/store.hpp"
#include "tests/tervue/fixture.hpp"
#include "tests/tervue/tiff_builder.hpp"

namespace tervue_test {

struct NedSet : Handlers {
    explicit NedSet(const std::string& name, int ndem = 3) : Handlers(name, ndem)
    {
        s->opt.TYPDAT = "NED";
        s->fil.MAPDET_FILE = (dir / "mapdet.out").string();
    }
    // The next file: bytes written into the test's folder.
    int add(const std::string& bytes, const std::string& name = "")
    {
        tervue::Terrain& d = s->dem;
        const int i = ++d.NUMDEM;
        std::string file = name;
        if (file.empty()) file.append("f").append(std::to_string(i)).append(".tif");
        const fs::path p = dir / file;
        std::ofstream(p, std::ios::binary) << bytes;
        d.DEMFIL(i) = p.string();
        d.IDMUNT(i) = 3 * i + 98;
        d.TIFFDBGFIL(i) = "undefined";
        d.ITIFFDBG_UNT(i) = 5000 + i;
        return i;
    }
    int add(const Tiff& t, const std::string& name = "") { return add(t.bytes(), name); }
    int add_file(const fs::path& p)
    {
        tervue::Terrain& d = s->dem;
        const int i = ++d.NUMDEM;
        d.DEMFIL(i) = p.string();
        d.IDMUNT(i) = 3 * i + 98;
        d.TIFFDBGFIL(i) = "undefined";
        d.ITIFFDBG_UNT(i) = 5000 + i;
        return i;
    }
    std::vector<std::string> mapdet() const { return read_lines(dir / "mapdet.out"); }
    // Whether a line of the map-detail file is text (trailing blanks aside).
    bool listed(const std::string& text) const
    {
        for (const std::string& l : mapdet())
            if (common::trimr(l) == common::trimr(text)) return true;
        return false;
    }
    // The codes and trimmed details of the messages: "W450 278".
    std::vector<std::string> codes() const
    {
        std::vector<std::string> out;
        for (const Message& m : records())
            out.push_back(m.id() + " " + std::string(common::trimr(common::triml(m.detail()))));
        return out;
    }
};

// NED files checked, their corners converted, and their stores built in
// the test's folder.
struct NedBuild : NedSet {
    explicit NedBuild(const std::string& name, int ndem = 3) : NedSet(name, ndem)
    {
        s->fil.MAPPARAMS_FILE = (dir / "mapparams.out").string();
        s->fil.DOMDET_FILE = (dir / "domdet.out").string();
        s->anc.ZATERR = 11;  // the zone of ned_tiff()
    }
    int file(const Tiff& g)
    {
        const int i = add(g);
        tervue::Terrain& d = s->dem;
        d.DIRFIL(i) = (dir / ("ned" + std::to_string(i) + ".dir")).string();
        d.IDXFIL(i) = (dir / ("ned" + std::to_string(i) + ".idx")).string();
        d.IDRUNT(i) = 3 * i + 99;
        d.IDXUNT(i) = 3 * i + 100;
        return i;
    }
    // The check and the corners, as setup runs them.
    void check()
    {
        tervue::State& st = *s;
        ::testing::internal::CaptureStdout();
        tervue::nedchk(st);
        platform::OpenSpec o;
        o.file = st.fil.MAPPARAMS_FILE.str();
        o.status = platform::FileStatus::replace;
        EXPECT_TRUE(platform::ok(st.io.units.open(st.fil.MAPK, o)));
        tervue::cnrcnv(st);
        tervue::chkadj(st);
        EXPECT_TRUE(platform::ok(st.io.units.close(st.fil.MAPK)));
        ::testing::internal::GetCapturedStdout();
    }
    std::string build()
    {
        ::testing::internal::CaptureStdout();
        tervue::initer_ned(*s);
        return ::testing::internal::GetCapturedStdout();
    }
    // The stored nodes of file i, profile by profile from the west, each
    // from the south.
    std::vector<std::vector<double>> nodes(int i)
    {
        tervue::State& st = *s;
        std::vector<std::vector<double>> out;
        if (tervue::open_index(st, i) != tervue::IndexLoad::loaded) return out;
        std::int64_t r = 0;
        for (int p = 1; p <= st.prf.NUMPRF(i); ++p) {
            out.emplace_back();
            for (int n = 1; n <= st.prf.NODES(p); ++n) out.back().push_back(tervue::readz(st, i, ++r));
        }
        tervue::close_index(st, i);
        return out;
    }
};

}  // namespace tervue_test
