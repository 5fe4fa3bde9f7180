// Table values of the hourly background and their unit conversion.
#include "plumex/hourloop/background.hpp"

#include "plumex/hourloop/emfact.hpp"

namespace plumex {

void decode_bgunits(State& s)
{
    Background& bg = s.bg;
    const Text<8>& p = s.opt.POLLUT;
    const bool ppb = bg.BACKUNITS == "PPB", ppm = bg.BACKUNITS == "PPM";
    bg.BGDIV = bg.BGMUL = 1.0;
    if (p == "NO2") {
        if (ppb) bg.BGDIV = 0.5319;
        if (ppm) bg.BGDIV = 0.0005319;
    } else if (p == "SO2") {
        if (ppb) bg.BGDIV = 0.3823;
        if (ppm) bg.BGDIV = 0.0003823;
    } else if (p == "CO") {
        if (ppb) bg.BGMUL = 1.144;
        if (ppm) bg.BGMUL = 1144.0;
    }
}

double bgval(const State& s, int isec)
{
    const int k = scheme_index(s.bg.BSCHEME[static_cast<std::size_t>(isec - 1)], s.met);
    if (k < 1) return 0.0;
    return bg_to_ugm3(s.bg, s.bg.BACKGRND(k, isec));
}

void bgext(State&, int& error, Text<5>&, Text<5>&) { error = 0; }

}  // namespace plumex
