// The output of an outside tool (GDAL's, libtiff's) that the terrain tests
// compare against.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tervue_test {

// What cmd writes to its standard output; empty when it cannot be run.
inline std::string command_output(const std::string& cmd)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p) return out;
    char b[4096];
    while (std::fgets(b, sizeof b, p.get())) out += b;
    return out;
}

}  // namespace tervue_test
