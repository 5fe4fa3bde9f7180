// The State is built and destroyed here only, with the module initial
// values that are tables rather than single numbers.
#include "plumex/framework/state.hpp"

#include "plumex/framework/msgtable.hpp"

namespace plumex {

// (plumex::ERRTAB: inside the class, ERRTAB is the recorder's own member.)
Messages::Messages() : common::Recorder(plumex::ERRTAB, 10) {}

Met::Met()
{
    // The height grid: 0, 0.5, 1, 2, 4, 8, 14, 20; 30 to 100 by 10;
    // 120 to 200 by 20; 250 to 2000 by 50; 2100 to 5000 by 100.
    std::size_t k = 0;
    for (double h : {0.0, 0.5, 1.0, 2.0, 4.0, 8.0, 14.0, 20.0}) GRIDHT[k++] = h;
    for (int h = 30; h <= 100; h += 10) GRIDHT[k++] = h;
    for (int h = 120; h <= 200; h += 20) GRIDHT[k++] = h;
    for (int h = 250; h <= 2000; h += 50) GRIDHT[k++] = h;
    for (int h = 2100; h <= 5000; h += 100) GRIDHT[k++] = h;
    std::size_t j = 0;
    for (std::size_t b = 0; b < grid_floor.size(); ++b) {
        const double z = static_cast<double>(b) * GRID_STEP;
        while (j < GRIDHT.size() && GRIDHT[j] <= z) ++j;
        grid_floor[b] = static_cast<int>(j);
    }
    IPROC.fill(1);
    IPROCL.fill(1);
}

HourLoop::HourLoop()
{
    for (auto& hour : O3_MAX24HR) hour.fill(78.4);
}

State::State() = default;
State::~State() = default;

}  // namespace plumex
