# The expected values of windgrid_test.cpp, worked from the formulas of the
# wind-speed profile: the similarity speeds (stable and unstable), the
# reference speed by where the reference height lies, and the gridded
# profile from one or two observed speeds or from none (ratio
# extrapolation and interpolation on the reference profile).
import math

K = 0.4
PI = math.pi
GRIDHT = ([0, 0.5, 1, 2, 4, 8, 14, 20] + list(range(30, 101, 10)) + list(range(120, 201, 20))
          + list(range(250, 2001, 50)) + list(range(2100, 5001, 100)))
assert len(GRIDHT) == 87


def stblu(ustar, z, obulen, z0, k):
    return ustar / k * (math.log(z / z0) + 17.0 * (1.0 - math.exp(-0.29 * z / obulen))
                        - 17.0 * (1.0 - math.exp(-0.29 * z0 / obulen)))


def unstu(ustar, z, obulen, z0, pi, k):
    def psi(h):
        x = (1.0 - 16.0 * h / obulen) ** 0.25
        return 2 * math.log((1 + x) / 2) + math.log((1 + x * x) / 2) - 2 * math.atan(x) + pi / 2
    return ustar / k * (math.log(z / z0) - psi(z) + psi(z0))


class Hour:
    def __init__(self, ustar=0.3, obulen=100.0, z0=0.1, urefht=10.0, uref=4.0, zi=300.0):
        self.ustar, self.obulen, self.z0 = ustar, obulen, z0
        self.urefht, self.uref, self.zi = urefht, uref, zi

    def us(self, h):
        if self.obulen >= 0:
            return stblu(self.ustar, h, self.obulen, self.z0, K)
        return unstu(self.ustar, h, self.obulen, self.z0, PI, K)

    def refws(self, z):
        z7 = 7.0 * self.z0
        if z7 < self.urefht <= self.zi:
            if z <= z7:
                return self.us(z7) * z / z7
            return self.us(z) if z <= self.zi else self.us(self.zi)
        if self.urefht > self.zi:
            if z < z7:
                return self.us(z7)
            if z == z7:
                return self.us(z7)
            return self.us(z) if z <= self.zi else self.uref
        if z <= z7:
            return self.uref * z / self.urefht
        return self.us(z) if z <= self.zi else self.us(self.zi)

    def grdws(self, obs):
        """obs: (height, speed) in ascending order, speed < 0 missing."""
        n = len(obs)
        out = [-99.0] * 87
        i, zl, vl = 0, None, -999.0
        for lev, z in enumerate(GRIDHT):
            while out[lev] < -90 and i < n:
                zo, vo = obs[i]
                if vo >= 0:
                    if abs(zo - z) <= 0.1:
                        out[lev] = vo
                    elif zo < z:
                        if i < n - 1:
                            zl, vl = zo, vo
                            i += 1
                        else:
                            out[lev] = self.refws(z) / self.refws(zo) * vo
                    else:
                        if vl >= 0:
                            yi = vl + (vo - vl) * (z - zl) / (zo - zl)
                            ri = self.refws(zl) + (self.refws(zo) - self.refws(zl)) * (z - zl) / (zo - zl)
                            out[lev] = self.refws(z) / ri * yi
                        else:
                            out[lev] = self.refws(z) / self.refws(zo) * vo
                else:
                    if i < n - 1:
                        i += 1
                    elif vl >= 0:
                        out[lev] = self.refws(z) / self.refws(zl) * vl
                    else:
                        out[lev] = self.refws(z) / self.refws(self.urefht) * self.uref
            out[lev] = max(out[lev], 0.01)
        return out


def at(profile, z):
    return profile[GRIDHT.index(z)]


def main():
    print("SimilaritySpeeds")
    print(" stblu", repr(stblu(0.3, 50.0, 100.0, 0.1, 0.4)))
    print(" unstu", repr(unstu(0.4, 50.0, -30.0, 0.1, PI, 0.4)))

    print("ReferenceSpeedByWhereTheReferenceHeightLies")
    cases = [(100, 0.1, 10, 500, 0.5), (100, 0.1, 10, 500, 0.7), (100, 0.1, 10, 500, 20),
             (100, 0.1, 10, 500, 500), (100, 0.1, 10, 500, 800), (100, 0.1, 10, 5, 0.5),
             (100, 0.1, 10, 5, 0.7), (100, 0.1, 10, 5, 4), (100, 0.1, 10, 5, 8),
             (100, 0.5, 2, 500, 1), (100, 0.5, 2, 500, 3.5), (100, 0.5, 2, 500, 20),
             (100, 0.5, 2, 500, 800), (-30, 0.1, 10, 1000, 0.5), (-30, 0.1, 10, 1000, 50),
             (-30, 0.1, 10, 1000, 1500)]
    for obulen, z0, urefht, zi, z in cases:
        h = Hour(ustar=0.4 if obulen < 0 else 0.3, obulen=obulen, z0=z0, urefht=urefht, zi=zi)
        print(" ", obulen, z0, urefht, zi, z, repr(h.refws(z)))

    print("OneObservedSpeedShapesTheWholeProfile")
    h = Hour(zi=500.0)
    g = h.grdws([(20.0, 5.0)])
    print("  at 14 m", repr(at(g, 14)), " above ZI", repr(g[-1]))

    print("SpeedBetweenObservationsAndWithoutAny")
    g = h.grdws([(20.0, 3.0), (100.0, 6.0)])
    print("  at 50 m", repr(at(g, 50)))
    g = h.grdws([(20.0, -99.0), (100.0, -99.0)])
    print("  none: at 50 m", repr(at(g, 50)), " at 20 m", repr(at(g, 20)))


if __name__ == "__main__":
    main()
