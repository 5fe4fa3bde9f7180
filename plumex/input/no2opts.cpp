// CO NO2STACK, NO2EQUIL, LOW_WIND and ARMRATIO: the NO2 and low-wind
// settings. A value that fails its range test is still stored: a fatal
// message stops the run after setup, and a value that only drew a warning
// is used.
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

void no2stk(State& s)
{
    Record r(s, "NO2STK");
    double ratio = 0.0;
    if (!r.fields(3, 3) || !r.real(3, ratio)) return;
    s.opt.NO2STACK = ratio;
    if (!r.require(ratio >= 0.0 && ratio <= 1.0, "380", "NO2Stack")) return;
    // Every source, defined yet or not; SO NO2RATIO replaces single ones.
    s.opt.ANO2_RATIO.fill(ratio);
}

void no2eq(State& s)
{
    Record r(s, "NO2EQ");
    double ratio = 0.0;
    if (!r.fields(3, 3) || !r.real(3, ratio)) return;
    s.opt.NO2EQUIL = ratio;
    r.require(ratio >= 0.1 && ratio <= 1.0, "380", "NO2Equil");
}

void low_wnd(State& s)
{
    Record r(s, "LOW_WIND");
    Options& o = s.opt;
    if (!r.fields(3, 6)) return;
    // A value of field i into v: E380 outside [low, high] with the label and
    // the value under range_fmt, else the warning that reports it.
    auto value = [&](int i, double& v, double low, double high, std::string_view range_fmt,
                     Code accepted) {
        double x = 0.0;
        if (!r.real(i, x)) return;
        v = x;
        if (x < low || x > high) r.error("380", r.detail(range_fmt, {x}));
        else r.warning(accepted, r.detail("(F6.4)", {x}));
    };
    value(3, o.SVMIN, 0.01, 1.001, "('SVMIN=',F5.2)", "111");
    if (r.count() >= 4) value(4, o.WSMIN, 0.01, 1.001, "('WSMIN=',F5.2)", "112");
    if (r.count() >= 5) value(5, o.FRANMAX, 0.0, 1.0, "('FRANMAX=',F4.2)", "113");
}

void arm2_ratios(State& s)
{
    Record r(s, "ARM2_Ratios");
    Options& o = s.opt;
    if (r.count() <= 3) {
        r.error("201");
        return;
    }
    double low = 0.0;
    if (!r.real(3, low)) return;
    o.ARM2_MIN = low;
    if (low <= 0.0) r.error("380", "ARM2Min <= 0");
    else if (low > 1.0) r.error("380", "ARM2Min > 1");
    else if (low < 0.5 && o.DFAULT) r.error("380", "ARM2Min <0.5");
    else if (low < 0.5) r.warning("380", "ARM2Min <0.5");
    else if (low > 0.5) r.warning("380", "ARM2Min >0.5");

    double high = 0.0;
    if (!r.real(4, high)) return;
    o.ARM2_MAX = high;
    if (high <= 0.0) r.error("380", "ARM2Max <= 0");
    else if (high > 1.0) r.error("380", "ARM2Max > 1");
    else if (high < o.ARM2_MIN) r.error("380", "ARM2 Max<Min");
    else if (high < 0.9 && o.DFAULT) r.error("380", "ARM2Max <0.9");
    else if (high < 0.9) r.warning("380", "ARM2Max <0.9");
}

}  // namespace plumex
