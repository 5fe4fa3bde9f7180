// A state for the terrain tests that checks NED GeoTIFF files (made by
// tiff_builder.hpp or checked in) with the map-detail file in the test's
// folder.
#pragma once

#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tests/tervue/tiff_builder.hpp"
#include "tervue/framework/phases.hpp"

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

}  // namespace tervue_test
