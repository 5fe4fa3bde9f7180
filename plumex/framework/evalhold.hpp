// The values of the evaluation file (OU EVALFILE) that outlive a source's
// receptor loop: a receptor's candidate for the maximum of its arc, and
// what a source's records take of its set-up for the hour. Under an NO2
// method a source's records wait for the hour's conversion, which gives
// each receptor its converted value.
#pragma once

#include <vector>

namespace plumex {

// The candidate of one receptor for the maximum of its arc: its
// normalized value (HRVAL of the first output type over the emission rate
// QTK times EMIFAC of the first type), distance and plume state. arc 0: the
// receptor is on no arc, or the rate is 0 (no normalized value).
struct ArcValues {
    int arc = 0;
    bool stable = false;
    double v = 0, q = 0, dx = 0, sy = 0, u = 0, u3 = 0, sy3 = 0, sv = 0, sw = 0, he = 0, sz = 0, hsbl = 0;
};

// What the records of a source take of its set-up for the hour.
struct EvalSource {
    int ISRC = 0, IURB = 0;
    double HS = 0, PPF = 0, FB = 0, FM = 0, UP = 0, AFV = 0;
};

// The records of a source held for the hour's NO2 conversion: the
// candidate of each receptor (index IREC - 1; its value 0 until the
// conversion gives one) and, once its receptor loop has ended, the values
// its records take (pending).
struct HeldEval {
    bool pending = false;
    EvalSource src;
    std::vector<ArcValues> arcs;
};

}  // namespace plumex
