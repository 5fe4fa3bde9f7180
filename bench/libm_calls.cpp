// The counting shims of the library calls (linked with --wrap=<name>).
#include "libm_calls.hpp"

namespace bench {

// Returned by reference so that a caller can zero the counters before a run and copy them after
// it, before measuring costs adds calls of its own.
std::array<std::uint64_t, static_cast<std::size_t>(Libm::count)>& libm_calls()
{
    static std::array<std::uint64_t, static_cast<std::size_t>(Libm::count)> calls{};
    return calls;
}

}  // namespace bench

namespace {

void count(bench::Libm f) { ++bench::libm_calls()[static_cast<std::size_t>(f)]; }

}  // namespace

extern "C" {
// Under --wrap=exp the linker sends outside references to exp to __wrap_exp and resolves
// __real_exp to the library's own. Both names need C linkage to match, and a shim calling plain
// exp would come back to itself.
double __real_exp(double);
double __real_pow(double, double);
double __real_cbrt(double);
double __real_sin(double);
double __real_cos(double);
double __real_atan2(double, double);
double __real_atan(double);
double __real_erf(double);
double __real_log(double);

// The comma operator counts first, then returns the library's value unchanged.
double __wrap_exp(double x) { return count(bench::Libm::exp), __real_exp(x); }
double __wrap_pow(double x, double y) { return count(bench::Libm::pow), __real_pow(x, y); }
double __wrap_cbrt(double x) { return count(bench::Libm::cbrt), __real_cbrt(x); }
double __wrap_sin(double x) { return count(bench::Libm::sin), __real_sin(x); }
double __wrap_cos(double x) { return count(bench::Libm::cos), __real_cos(x); }
double __wrap_atan2(double y, double x) { return count(bench::Libm::atan2), __real_atan2(y, x); }
double __wrap_atan(double x) { return count(bench::Libm::atan), __real_atan(x); }
double __wrap_erf(double x) { return count(bench::Libm::erf), __real_erf(x); }
double __wrap_log(double x) { return count(bench::Libm::log), __real_log(x); }
}
