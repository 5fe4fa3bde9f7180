// The spheroid constants of the transverse Mercator projection, with n the
// third flattening from its series in e2.
#include "tervue/geodesy/tm.hpp"

namespace tervue {

void tmcof(TmConstants& c)
{
    const double e2 = c.e2;
    const double n = 0.25 * e2 * (1.0 + e2 * (0.5 + e2 * (0.3125 + 0.21875 * e2)));
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;

    c.U0 = -n * (3.0 + n * (3.75 + n * (3.25 + 3.046875 * n)));
    c.U2 = n2 * (7.5 + n * (70.0 / 3.0 + 45.46875 * n));
    c.U4 = -n3 * (70.0 / 3.0 + 118.125 * n);
    c.U6 = 78.75 * n4;

    c.V0 = n * (3.0 + n * (-5.25 + n * (7.75 - 10.265625 * n)));
    c.V2 = n2 * (10.5 + n * (-151.0 / 3.0 + 157.65625 * n));
    c.V4 = n3 * (151.0 / 3.0 - 411.375 * n);
    c.V6 = 274.25 * n4;

    c.R = c.a * (1.0 - n) * (1.0 - n2) * (1.0 + 2.25 * n2 + 3.515625 * n4);
}

}  // namespace tervue
