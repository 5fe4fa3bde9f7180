# The expected values of the error-function and ambient-law tests of
# prime_dfsn_test.cpp, worked from the formulas of the PRIME wake
# dispersion: the rational approximation of erf and erfc with its
# asymptotic series, erf differences and the fraction of a Gaussian between
# two heights; the PRIME ambient sigma-y and sigma-z at a plume height on
# stable and convective hours. The hour is that of prime_setup.hpp: ZI
# 500 m, ZIMECH 400 m, u* 0.3 m/s, L 100 m, UEFF 4, SVEFF 0.3, SWEFF 0.2 m/s,
# TGEFF 0.02 K/m, potential temperature 290 + 0.01 z. The polynomial is
# evaluated by Horner's rule: the error functions then agree with the test
# to within its tolerances (their last digits depend on the order of
# evaluation). The wake and cavity tables of the test are not worked here.
import math

A = (0.0705230784, 0.0422820123, 0.0092705272, 0.0001520143, 0.0002765672, 0.0000430638)
RTOF2, RTOFPI, THIRD = math.sqrt(2.0), math.sqrt(math.pi), 1.0 / 3.0
GRIDHT = ([0, 0.5, 1, 2, 4, 8, 14, 20] + list(range(30, 101, 10)) + list(range(120, 201, 20))
          + list(range(250, 2001, 50)) + list(range(2100, 5001, 100)))


def t16(x):
    u = abs(x)
    t = 1.0 / (1.0 + u * (A[0] + u * (A[1] + u * (A[2] + u * (A[3] + u * (A[4] + u * A[5]))))))
    return t ** 16


def fnerf(x):
    if abs(x) > 3.919206:
        return 1.0 if x > 0 else -1.0
    return 1.0 - t16(x) if x > 0 else t16(x) - 1.0


def fnerfc(x):
    if x > 13.306:
        return 0.0
    if x < -3.919206:
        return 2.0
    if x > 2.79:
        return math.exp(-x * x) * (0.564189583547756 / x) * (1 - (0.5 / (x * x)) * (1 - 1.5 / (x * x)))
    return t16(x) if x > 0 else 2.0 - t16(x)


def erfdif(x1, x2):
    if x1 == x2:
        return 0.0
    m = min(abs(x1), abs(x2))
    if x1 * x2 > 0 and m >= 0.47:
        if m >= 9.15:
            return 0.0
        s = 1.0
        if x1 <= 0:
            s, x1, x2 = -1.0, -x1, -x2
        e1 = 0.0 if x1 >= 9.15 else fnerfc(x1)
        e2 = 0.0 if x2 >= 9.15 else fnerfc(x2)
        return 0.0 if e1 == e2 else s * (e2 - e1)
    return fnerf(x1) - fnerf(x2)


def frgauss(c, sigma, h1, h2):
    d = 1.4142135623731 * sigma if sigma >= 1e-5 else 1.4142135623731002e-05
    z1, z2 = (h1 - c) / d, (h2 - c) / d
    return 0.0 if z1 == z2 else 0.5 * abs(erfdif(z1, z2))


class Hour:
    def __init__(self):
        self.stable, self.zi, self.zimech, self.ustar, self.obulen = True, 500.0, 400.0, 0.3, 100.0
        self.ueff, self.sveff, self.sweff, self.tgeff = 4.0, 0.3, 0.2, 0.02
        self.urbstab = False
        self.gridpt = [290.0 + 0.01 * z for z in GRIDHT]

    def theta(self, z):
        if z < GRIDHT[0]:
            return self.gridpt[0]
        for k in range(86):
            if GRIDHT[k] <= z < GRIDHT[k + 1]:
                return self.gridpt[k] + (z - GRIDHT[k]) / (GRIDHT[k + 1] - GRIDHT[k]) * (self.gridpt[k + 1] - self.gridpt[k])
        return self.gridpt[-1]

    def sigypr(self, x, z):
        s = max(self.sveff / self.ueff, 0.05)
        if self.stable:
            f = z / 0.46 if z >= 0.46 else 1.0
            return s * x / (1 + x / (2 * self.ueff * (self.zimech / (156 * self.sveff)) * f)) ** 0.3
        a = 78.0 if z < 0.46 else max(78.0 * 0.46 / z, 0.7)
        return s * x / (1 + a * s * x / self.zi) ** 0.3

    def szsfclpr(self, x, z):
        if not self.stable and z < 0.1 * self.zi:
            return 0.5 * (1 - 10 * z / self.zi) * (self.ustar / self.ueff) ** 2 * x * x / abs(self.obulen)
        if self.stable:
            return self.ustar * (RTOF2 / RTOFPI) * (x / self.ueff) * (1 + 0.7 * x / self.obulen) ** (-THIRD)
        return 0.0

    def sigzpr(self, x, z):
        """sigma-z, with SZAMB and SZSURF of a stable hour."""
        if self.stable:
            n = max(math.sqrt(9.80616 * self.tgeff / self.theta(z)), 1e-10)
            t = 13888.888888888889 if z < 0.0001 else 1.0 / (0.72 * z)
            tau = x / self.ueff
            if self.urbstab:
                szamb = self.sweff * tau / math.sqrt(1 + t * self.sweff * tau)
            else:
                szamb = self.sweff * tau / math.sqrt(1 + self.sweff * tau * (t + n / (0.54 * self.sweff)))
            if z < self.zi:
                szsurf = self.szsfclpr(x, z)
                w = min(z / self.zi, 1.0)
                return (1 - w) * szsurf + w * szamb, szamb, szsurf
            return szamb, szamb, None
        g = 1.0 if z >= 0.1 * self.zi else 0.6 + 0.4 * z / (0.1 * self.zi)
        s = g * self.sweff * x / self.ueff
        szsurf = self.szsfclpr(x, z)
        return math.sqrt(s * s + szsurf * szsurf), None, szsurf


def main():
    print("ErrorFunctions")
    print("  fnerfc 2.8", repr(fnerfc(2.8)), " 2.79", repr(fnerfc(2.79)), " -1", repr(fnerfc(-1.0)))
    print("  fnerf 0.5", repr(fnerf(0.5)), " -0.5", repr(fnerf(-0.5)))
    for x1, x2 in [(1, 2), (-1, -2), (0.3, 2), (3, 9.2), (9.2, 10), (-10, -9.5)]:
        print("  erfdif", x1, x2, repr(erfdif(x1, x2)))
    print("FractionBetweenTwoHeights")
    print("  frgauss(10, 8, 25, -25)", repr(frgauss(10, 8, 25, -25)), " (0, 1, 1, -1)", repr(frgauss(0, 1, 1, -1)))

    print("AmbientLawsOnStableAndConvectiveHours")
    h = Hour()
    print("  stable, x 100, z 0: sigma-z, SZAMB, SZSURF", [repr(v) for v in h.sigzpr(100, 0)])
    h.gridpt[0] = 250.0
    print("  first grid temperature 250: SZAMB", repr(h.sigzpr(100, 0)[1]))
    h.gridpt[0] = 290.0
    print("  z 50", repr(h.sigzpr(100, 50)[0]), " z 600", repr(h.sigzpr(100, 600)[0]))
    h.urbstab = True
    print("  urban, z 50", repr(h.sigzpr(100, 50)[0]))
    h.urbstab = False
    print("  sigma-y z 0.2", repr(h.sigypr(100, 0.2)), " z 46", repr(h.sigypr(100, 46.0)))
    h.stable, h.obulen = False, -50.0
    print("  convective sigma-y z 0.2", repr(h.sigypr(100, 0.2)), " z 46", repr(h.sigypr(100, 46.0)),
          " z 1000", repr(h.sigypr(100, 1000.0)))
    print("  convective sigma-z z 10", repr(h.sigzpr(100, 10)[0]), "SZSURF", repr(h.sigzpr(100, 10)[2]),
          " z 60", repr(h.sigzpr(100, 60)[0]))


if __name__ == "__main__":
    main()
