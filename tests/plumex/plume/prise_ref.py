# The expected values of prise_test.cpp, worked from the plume-rise
# formulas in double precision: the final rise and its distance, the
# penetration of the mixed-layer top, the convective rises and the stable
# rise at a distance with its iteration on the profiles. The stack: 1.5 m,
# 12 m/s, 420 K in air of 285 K, released at 50 m (48.8 m after stack-tip
# downwash).
import math

G = 9.80616
THIRD = 1.0 / 3.0
GRIDHT = ([0, 0.5, 1, 2, 4, 8, 14, 20] + list(range(30, 101, 10)) + list(range(120, 201, 20))
          + list(range(250, 2001, 50)) + list(range(2100, 5001, 100)))

FB = G * 12.0 * 1.5 ** 2 / 4.0 * (420.0 - 285.0) / 420.0
FM = 12.0 ** 2 * 1.5 ** 2 / 4.0 * 285.0 / 420.0
BVF = math.sqrt(G * 0.015 / 290.0)


class Plume:
    def __init__(self):
        self.fb, self.fm, self.hs, self.hsp = FB, FM, 50.0, 48.8
        self.us = self.up = 3.0
        self.tgs = self.tgp = 0.015
        self.pts = 290.0
        self.bvf, self.bvprim = BVF, 0.7 * BVF
        self.stable, self.unstab, self.urbstab = True, False, False
        self.ustar, self.zi, self.ptatzi, self.vptgzi, self.wstar = 0.3, 300.0, 295.0, 0.004, 1.5
        self.svmin, self.wsmin, self.vectorws = 0.2, 0.2828, False
        self.grid(0.3, 3.0, 0.015, 290.0)

    def grid(self, sv, ws, tg, pt):
        self.gsv = [sv] * 87
        self.gws = [ws] * 87
        self.gtg = [tg] * 87
        self.gpt = [pt] * 87

    def stable_type(self):
        return self.stable or (self.unstab and self.hs >= self.zi)

    def cblprd(self, x, up=None):
        up = self.up if up is None else up
        return (3 * self.fm * x / (0.36 * up * up) + 3 * self.fb * x * x / (0.72 * up ** 3)) ** THIRD

    def cblprn(self, x):
        return (x / self.up) * math.sqrt(2 * self.fb * self.zi / (1.4 * self.up * (
            0.08720306760659283 * self.wstar ** 2 * x * x / self.up ** 2 + (0.4 * (self.zi - self.hsp)) ** 2)))

    def cblpr3(self):
        d = self.zi - self.hsp
        return d * self.hedhh if self.ppf == 1.0 else 0.5 * d + 0.75 * d * self.hedhh

    def sblris(self, x):
        theta = self.bvprim * x / self.up
        a = self.fb / (self.bvf ** 2 * self.up)
        b = self.fm * self.bvprim / self.fb
        # 1 - cos(theta) formed as 2 sin^2(theta/2), which keeps its value
        # when theta is tiny (the frequency at its floor).
        t = b * math.sin(theta) + 2.0 * math.sin(theta / 2.0) ** 2
        if t > 0:
            ds = 2.66 * (a * t) ** THIRD
        else:  # only at x = 0, where it gives 0
            ds = 2.66 * max(a * b * math.sin(theta), 0.0) ** THIRD
        ln = self.fb / (self.up * self.ustar ** 2)
        dn = 1.2 * ln ** 0.6 * (self.hsp + 1.2 * ln) ** 0.4
        return min(min(ds, self.dhfqor), dn)

    def xn(self):
        return 49 * self.fb ** 0.625 if self.fb < 55 else 119 * self.fb ** 0.4

    def penetration(self, gradient):
        self.psubs = self.fb / ((G / self.ptatzi) * gradient * self.up * (self.zi - self.hsp) ** 3)
        self.hedhh = (17.576 * self.psubs + 0.296296) ** THIRD

    def penfct(self):
        if self.stable:
            self.ppf = 0.0
        elif self.unstab and self.hs >= self.zi:
            self.ppf = 1.0
        else:
            self.penetration(self.vptgzi)
            if self.hedhh < 2.0 / 3.0:
                self.ppf = 0.0
            elif self.hedhh > 2.0:
                self.ppf = 1.0
            else:
                self.ppf = 1.5 - 1.0 / self.hedhh

    def distf(self):
        if self.stable_type():
            self.xmax = math.atan2(self.bvprim * self.fm, -self.fb) * self.up / self.bvprim
            ln = self.fb / (self.up * self.ustar ** 2)
            self.dhfqor = min(2.66 * (self.fb / (self.bvf ** 2 * self.up)) ** THIRD,
                              1.2 * ln ** 0.6 * (self.hsp + 1.2 * ln) ** 0.4)
            self.dhfqor = min(self.dhfqor, self.cblprd(self.xn()))
            self.dhfqor = min(self.dhfqor, 4 * self.fb ** 0.25 / (self.bvf ** 2) ** 0.375)
            if self.urbstab and self.hsp + self.dhfqor >= self.zi:
                self.penetration(0.005)
                d = self.zi - self.hsp
                if self.hedhh < 2.0 / 3.0:
                    self.ppf = 0.0
                elif self.hedhh > 2.0:
                    self.ppf = 1.0
                    self.dhfqor = d * self.hedhh
                else:
                    self.ppf = 1.5 - 1.0 / self.hedhh
                    if self.ppf > 0:
                        self.dhfqor = d * self.hedhh if self.ppf == 1.0 else 0.5 * d + 0.75 * d * self.hedhh
        else:
            self.xmax = self.xn()
            self.dhfqor = self.cblprd(self.xmax)

    def at(self, prof, z):
        for k in range(86):
            if GRIDHT[k] <= z <= GRIDHT[k + 1]:
                f = (z - GRIDHT[k]) / (GRIDHT[k + 1] - GRIDHT[k])
                return prof[k] + f * (prof[k + 1] - prof[k])
        return prof[-1]

    def frequency(self, tg, pt):
        bvf2 = G * tg / pt
        bvf = math.sqrt(bvf2) if bvf2 > 0 else 0.0
        if bvf < 1e-10:
            return 1e-10, 7e-11
        return bvf, 0.7 * bvf

    def deltah(self, x):
        """The stable rise at x (stable-type plume)."""
        if x >= self.xmax:
            return self.dhfqor
        cap = lambda: math.atan2(self.bvprim * self.fm, -self.fb) * self.up / self.bvprim
        dhp = self.sblris(min(x, cap()))
        r0, n = dhp, 0
        while True:
            zp = self.hsp + 0.5 * r0
            sv, ws = self.at(self.gsv, zp), self.at(self.gws, zp)
            tg, pt = self.at(self.gtg, zp), self.at(self.gpt, zp)
            sv = max(max(sv, self.svmin), 0.05 * ws)
            if self.vectorws:
                ws = math.sqrt(ws * ws + 2 * sv * sv)
            ws = max(ws, self.wsmin)
            self.up = 0.5 * (ws + self.us)
            self.tgp = 0.5 * (self.tgs + tg)
            self.bvf, self.bvprim = self.frequency(self.tgp, 0.5 * (self.pts + pt))
            n += 1
            dhp = self.sblris(min(x, cap()))
            if dhp > 0 and abs((r0 - dhp) / dhp) < 0.001:
                if n <= 4:
                    r0 = dhp
                    continue
                dhp = max(dhp, 1e-5)
                break
            if n < 10:
                r0 = dhp
                continue
            dhp = 0.5 * (dhp + r0)
            break
        self.up, self.tgp = self.us, self.tgs
        self.bvf, self.bvprim = self.frequency(self.tgs, self.pts)
        return min(dhp, self.cblprd(x, self.us), self.dhfqor)


def main():
    print("FB", repr(FB), "FM", repr(FM), "BVF", repr(BVF))

    print("StableFinalRiseIsTheSmallestOfItsLimits")
    for name, up, ustar, bvf in [("stable", 3.0, 0.3, BVF), ("neutral", 3.0, 2.0, BVF), ("cap", 0.1, 0.3, BVF),
                                 ("convective", 3.0, 0.3, 0.00018388677175802017)]:
        p = Plume()
        p.up, p.ustar, p.bvf, p.bvprim = up, ustar, bvf, 0.7 * bvf
        p.distf()
        print(" ", name, repr(p.xmax), repr(p.dhfqor))
    p = Plume()
    print("  direct rise at 49 FB^0.625", repr(p.cblprd(p.xn())))

    print("ConvectiveFinalRiseIsTheDirectRiseAtTheDistanceToFinalRise")
    p = Plume()
    p.stable, p.unstab = False, True
    p.distf()
    print("  xmax", repr(p.xmax), "dhfqor", repr(p.dhfqor))
    for fb in (54.999, 55.0):
        p.fb = fb
        p.distf()
        print("  FB", fb, "xmax", repr(p.xmax))
    p.fb, p.zi = FB, 50.0
    p.distf()
    print("  above ZI: xmax", repr(p.xmax))

    print("UrbanStablePlumeReachingTheMixingHeightPenetratesIt")
    for zi in (100.0, 52.0, 120.0):
        p = Plume()
        p.urbstab, p.zi = True, zi
        p.ppf = 0.25
        p.distf()
        print("  ZI", zi, [repr(getattr(p, k, None)) for k in ("psubs", "hedhh", "ppf", "dhfqor")])

    print("PenetratedFractionOfAConvectivePlume")
    p = Plume()
    p.stable, p.unstab = False, True
    p.penfct()
    print("  psubs", repr(p.psubs), "hedhh", repr(p.hedhh), "ppf", repr(p.ppf), "dhp3", repr(p.cblpr3()))
    p.fb = 1e-10
    p.penfct()
    print("  flux floor: hedhh", repr(p.hedhh), "ppf", p.ppf)

    print("PenetratedRiseOfAWhollyOrPartlyPenetratedPlume")
    p = Plume()
    p.hedhh = 0.9
    for ppf in (1.0, 0.5, 0.0):
        p.ppf = ppf
        print("  PPF", ppf, repr(p.cblpr3()))

    print("ConvectiveRiseAtADistanceSetsTheThreePlumes")
    p = Plume()
    p.stable, p.unstab = False, True
    p.penfct()
    print("  at 500 m", repr(p.cblprd(500.0)), repr(p.cblprn(500.0)), repr(p.cblpr3()))

    print("StableRiseAtADistanceIteratesOnTheProfiles")
    p = Plume()
    p.distf()
    print("  at 200 m", repr(p.deltah(200.0)), " at 0", repr(p.deltah(0.0)))
    p.grid(0.3, 5.0, 0.03, 300.0)
    print("  faster, more stable mid-rise air: at 200 m", repr(p.deltah(200.0)))

    print("StableIterationRunsFiveToTenPasses")
    p = Plume()
    p.distf()
    p.gws = [3.0 + 0.01 * (z - 70.0) for z in GRIDHT]
    print("  wind growing with height", repr(p.deltah(200.0)))
    p.grid(0.3, 3.0, 0.015, 290.0)
    p.gtg = [0.001 if z <= 60.0 else 0.5 for z in GRIDHT]
    print("  gradient jump", repr(p.deltah(200.0)))
    p.grid(0.1, 3.0, 0.015, 290.0)
    p.vectorws = True
    print("  vector winds", repr(p.deltah(200.0)))

    print("NearlyNeutralStableRiseKeepsItsBuoyantPart")
    p = Plume()
    p.tgs = p.tgp = 0.0
    p.bvf, p.bvprim = 1e-10, 7e-11
    p.grid(0.3, 3.0, 0.0, 290.0)
    p.distf()
    print("  dhfqor", repr(p.dhfqor), "at 1000 m", repr(p.deltah(1000.0)), "at 200 m", repr(p.deltah(200.0)))
    p.grid(0.3, 3.0, -0.01, 290.0)
    p.tgs = -0.001
    print("  negative gradient: at 200 m", repr(p.deltah(200.0)))


if __name__ == "__main__":
    main()
