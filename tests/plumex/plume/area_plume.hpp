// A plume for the area-integral kernels with known functions: sigma-y =
// a x, the lateral fraction from the model's table, and the integrand g(x)
// times the lateral fraction of side IVERT (1 while LSEG is set, or
// always when lateral is off). It counts its calls. Also the AREA debug
// lines that a Work's sink holds.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "plumex/plume/pwidth.hpp"
#include "plumex/plume/work.hpp"

namespace plumex_test {

struct TestPlume {
    plumex::Work& w;
    double a = 0.1;
    std::function<double(double)> g = [](double) { return 1.0; };
    bool lateral = true;
    int values = 0, widths = 0;

    double value(double x)
    {
        ++values;
        double wl = 1.0;
        if (lateral && !w.LSEG) wl = plumex::lateral_fraction(plumex::xwidth(w, x) / (a * x));
        return g(x) * wl;
    }
    void width(double x, double y, double& vn, double& wl)
    {
        ++widths;
        vn = y / (a * x);
        wl = plumex::lateral_fraction(vn);
    }
};

// The lines of the records for unit that the sink holds.
inline std::vector<std::string> sink_lines(const plumex::Sink& sink, int unit)
{
    std::vector<std::string> out;
    for (const plumex::Sink::Entry& e : sink.entries()) {
        if (e.kind != plumex::Sink::Entry::Kind::record || e.unit != unit) continue;
        std::istringstream in(e.text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
    }
    return out;
}

inline int count_lines(const std::vector<std::string>& lines, const std::string& text)
{
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace plumex_test
