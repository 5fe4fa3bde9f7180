# The expected values of prime_dfsn_test.cpp, worked from the formulas of
# the PRIME wake dispersion: the rational approximation of erf and erfc with its
# asymptotic series, erf differences and the fraction of a Gaussian between
# two heights; the PRIME ambient sigma-y and sigma-z at a plume height on
# stable and convective hours. The hour is that of prime_setup.hpp: ZI
# 500 m, ZIMECH 400 m, u* 0.3 m/s, L 100 m, UEFF 4, SVEFF 0.3, SWEFF 0.2 m/s,
# TGEFF 0.02 K/m, potential temperature 290 + 0.01 z. The polynomial is
# evaluated by Horner's rule: the error functions then agree with the test
# to within its tolerances (their last digits depend on the order of
# evaluation). Then the wake of a building (its scales, turbulence, decay
# distances and spread growth), the wake and cavity tables of a plume in
# it at a fixed height or along a trajectory, the spreads at any distance
# and the fraction the cavity captures.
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



# The wake of a building (25 m high, 15 m wide, 60 m long, its upwind face
# at the source, wind 3 m/s at its top and 4 m/s at the stack) and the wake
# and cavity tables of a plume in it.
AFAC, XBYRMAX, WIZ0, WIY0, WFZ, WFY, DUA_UA, XDECAY, XDECAYI = 1.3, 15.0, 0.06, 0.08, 1.7, 1.7, 0.7, 2.0 / 3.0, 1.5


class Wake:
    def __init__(self, hour, hb=25.0, wb=15.0, xlb=60.0, xbadj=0.0, ub=3.0, urh=4.0):
        self.h, self.hb, self.wb, self.xlb, self.xbadj, self.ub, self.urh = hour, hb, wb, xlb, xbadj, ub, urh
        rw = wb / hb
        rl = min(max(xlb / hb, 0.3), 3.0)
        hp = min(hb, 8 * wb)
        wp = min(wb, 8 * hp)
        s, l = min(hp, wp), max(hp, wp)
        self.rb = s ** (2 * THIRD) * l ** THIRD
        self.xlc = 0.9 * self.rb
        self.hr = hb + 0.22 * self.rb
        e = max(0.3 * (rw - 0.33) / 0.67, 0.0) if rw < 1 else 0.3
        self.xlr = 1.8 * wb / (rl ** e * (1 + 0.24 * rw))

    def intensities(self):
        az, ay = self.h.sweff / self.h.ueff, self.h.sveff / self.h.ueff
        return az, ay, min(WIZ0, az), min(WIY0, ay)

    def turb(self, xb):
        az, ay, wz, wy = self.intensities()
        d = ((max(xb - self.xlb, 0.0) + self.rb) / self.rb) ** XDECAY - DUA_UA
        rz = wz * (1 + (WFZ * WIZ0 / wz - 1 + DUA_UA) / d)
        ry = wy * (1 + (WFY * WIY0 / wy - 1 + DUA_UA) / d)
        if xb < self.xlb:
            rz = az + (rz - az) * xb / self.xlb
            ry = ay + (ry - ay) * xb / self.xlb
        return rz, ry

    def xa(self):
        az, ay, wz, wy = self.intensities()
        fz, fy = max(az, AFAC * wz), max(ay, AFAC * wy)
        l, r = self.xlb, self.rb
        xaz = r * min(l / r + XBYRMAX, l / r - 1 + ((WFZ * WIZ0 - (1 - DUA_UA) * wz) / (fz - wz) + DUA_UA) ** XDECAYI)
        xay = r * min(l / r + XBYRMAX, l / r - 1 + ((WFY * WIY0 - (1 - DUA_UA) * wy) / (fy - wy) + DUA_UA) ** XDECAYI)
        return xaz, xay

    def sig(self, x, xd, xold, rz, ry, szold, syold, k):
        """k: [kz, ky], carried between calls."""
        r = self.rb
        if x / r > 0:
            hw = 1.2 * r * ((self.hb / (1.2 * r)) ** 3 + x / r) ** (1.0 / 3.0)
            ww = self.wb + (2.0 / 3.0) * r * (x / r) ** (1.0 / 3.0)
        else:
            hw = ww = 0.0
        if x < xd:
            return szold + rz * (x - xold), syold + ry * (x - xold), rz
        if xold > xd:
            sz = math.sqrt(szold ** 2 + k[0] * rz * hw * (x - xold))
            sy = math.sqrt(syold ** 2 + k[1] * ry * ww * (x - xold))
            return sz, sy, (sz - szold) / (x - xold)
        szd, syd = szold + rz * (xd - xold), syold + ry * (xd - xold)
        k[0], k[1] = 2 * szd / hw, 2 * syd / ww
        sz = math.sqrt(szd ** 2 + k[0] * rz * hw * (x - xd))
        sy = math.sqrt(syd ** 2 + k[1] * ry * ww * (x - xd))
        return sz, sy, (sz - szold) / (x - xold)

    def cav0(self, sy):
        b = min(2.506628274631 * sy, self.wb)
        c = max(self.hb * THIRD, min(self.wb, 3 * self.hb))
        hc = self.hb if self.xlb > self.xlc else self.hr
        return (self.ub / self.urh) * 0.797884560802866 * hc * THIRD, max(b, c) / 2.506628274631

    def dfsn(self, xi, szi, syi, zpl, traj=None):
        """The tables for a plume at height zpl, or along the trajectory
        traj = (xtr, ztr) (the second form of the tables)."""
        h = self.h
        sigz = lambda x, z: h.sigzpr(x, z)[0]
        xaz, xay = self.xa()
        xamx, xamn = max(xaz, xay), min(xaz, xay)
        height = (lambda x: zpl) if traj is None else (lambda x: numgrad(x, traj[0], traj[1]))
        zaz, zay = height(xaz + self.xbadj), height(xay + self.xbadj)
        self.vsigy = self.vsigz = self.vsigyc = self.vsigzc = 0.0
        xbend = self.xlb + self.xlr
        xbc = min(max(xi, self.xlb), xbend)
        xdc, xd = xbc + self.xlr, xi + self.xlr
        szc0, syc0 = self.cav0(syi)
        # One-entry tables until the grid fills them.
        self.xcav, self.szcav, self.sycav = [xbc + self.xbadj], [szc0], [syc0]
        self.xwak, self.szwak, self.sywak, self.drwak = [xi + self.xbadj], [szi], [syi], [0.0]
        lwak, lcav = xi < xamx, xi < xbend
        recheck = lcav and xi < self.xlb
        self.xbc, self.xdc = xbc, xdc
        if not lwak and not lcav:
            return
        xstart, xend = (min(xi, xbc), max(xbend, xamx)) if lcav else (xi, xamx)
        np_ = min(int(math.floor((xend - xstart + 2) / 2 + 0.5)) + 1, 4999)
        dx = (xend - xstart + 2) / (np_ - 1)
        xb = [xstart + k * dx for k in range(np_)]
        dist = [self.xbadj + v for v in xb]
        sz, sy, dz = [szi] + [0.0] * (np_ - 1), [syi] + [0.0] * (np_ - 1), [0.0] * np_
        czs, cys = [szc0] + [0.0] * (np_ - 1), [syc0] + [0.0] * (np_ - 1)
        nws = ncs = 0
        kp, kc, scratch = [0.0, 0.0], [0.0, 0.0], [0.0, 0.0]
        for k in range(1, np_):
            xold, x = xb[k - 1], xb[k]
            if recheck and xold >= self.xlb:
                s2 = self.cav0(sy[k - 1] if lwak else syi)[1]
                if s2 > syc0:
                    cys[:k] = [max(v, s2) for v in cys[:k]]
                    syc0 = s2
                recheck = False
            prim = lwak
            cav = lcav
            if lwak and x <= xi:
                sz[k], sy[k], dz[k] = sz[k - 1], sy[k - 1], dz[k - 1]
                nws = k + 1
                prim = False
            if lcav and x <= xbc:
                czs[k], cys[k] = szc0, syc0
                ncs = k + 1
                cav = False
            if xold > xamx:
                if prim and x > xi:
                    self.vsigz, self.vsigy = max(self.vsigz, szi), max(self.vsigy, syi)
                    sz[k] = math.sqrt(sigz(dist[k], height(dist[k])) ** 2 + self.vsigz ** 2)
                    sy[k] = math.sqrt(h.sigypr(dist[k], height(dist[k])) ** 2 + self.vsigy ** 2)
                    dz[k] = (sz[k] - sz[k - 1]) / dx
                if cav and x > xbc:
                    self.vsigzc, self.vsigyc = max(self.vsigzc, szc0), max(self.vsigyc, syc0)
                    czs[k] = math.sqrt(sigz(dist[k], 0) ** 2 + self.vsigzc ** 2)
                    cys[k] = math.sqrt(h.sigypr(dist[k], 0) ** 2 + self.vsigyc ** 2)
                continue
            if x < xamn:
                rz, ry = self.turb((xold + x) / 2)
                if prim and x >= xi:
                    sz[k], sy[k], dz[k] = self.sig(x, xd, xold, rz, ry, sz[k - 1], sy[k - 1], kp)
                if cav and x >= xbc:
                    a, b, _ = self.sig(x, xdc, xold, rz, ry, czs[k - 1], cys[k - 1], kc)
                    czs[k], cys[k] = max(a, szc0), b
                continue
            # vertical
            if xold < xaz and x < xaz:
                rz, ry = self.turb((xold + x) / 2)
                if prim and x >= xi:
                    k2 = [kp[0], scratch[1]]
                    sz[k], _, dz[k] = self.sig(x, xd, xold, rz, ry, sz[k - 1], sy[k - 1], k2)
                    kp[0] = k2[0]
                if cav and x >= xbc:
                    k2 = [kc[0], scratch[1]]
                    czs[k] = max(self.sig(x, xdc, xold, rz, ry, czs[k - 1], cys[k - 1], k2)[0], szc0)
                    kc[0] = k2[0]
            elif xold < xaz <= x:
                rz, ry = self.turb((xold + xaz) / 2)
                if prim and xaz >= xi:
                    k2 = [kp[0], scratch[1]]
                    sa = self.sig(xaz, xd, xold, rz, ry, sz[k - 1], sy[k - 1], k2)[0]
                    kp[0] = k2[0]
                    sam = sigz(xaz + self.xbadj, zaz)
                    self.vsigz = math.sqrt(sa * sa - sam * sam) if sa > sam else 0.0
                    sz[k] = math.sqrt(sigz(dist[k], height(dist[k])) ** 2 + self.vsigz ** 2)
                    dz[k] = (sz[k] - sz[k - 1]) / dx
                if cav and xaz >= xbc:
                    k2 = [kc[0], scratch[1]]
                    sa = self.sig(xaz, xdc, xold, rz, ry, czs[k - 1], cys[k - 1], k2)[0]
                    kc[0] = k2[0]
                    sam = sigz(xaz + self.xbadj, 0)
                    self.vsigzc = max(math.sqrt(sa * sa - sam * sam) if sa > sam else 0.0, szc0)
                    czs[k] = math.sqrt(sigz(dist[k], 0) ** 2 + self.vsigzc ** 2)
            else:
                if prim and x >= xi:
                    self.vsigz = max(szi, self.vsigz)
                    sz[k] = math.sqrt(sigz(dist[k], height(dist[k])) ** 2 + self.vsigz ** 2)
                    dz[k] = (sz[k] - sz[k - 1]) / dx
                if cav and x >= xbc:
                    if traj is None:
                        czs[k] = max(math.sqrt(sigz(dist[k], 0) ** 2 + self.vsigzc ** 2), szc0)
                    else:
                        self.vsigzc = max(self.vsigzc, szc0)
                        czs[k] = math.sqrt(sigz(dist[k], 0) ** 2 + self.vsigzc ** 2)
            # lateral
            if xold < xay and x < xay:
                rz, ry = self.turb((xold + x) / 2)
                if prim and x >= xi:
                    k2 = [scratch[0], kp[1]]
                    sy[k] = self.sig(x, xd, xold, rz, ry, sz[k - 1], sy[k - 1], k2)[1]
                    kp[1] = k2[1]
                if cav and x >= xbc:
                    k2 = [scratch[0], kc[1]]
                    cys[k] = self.sig(x, xdc, xold, rz, ry, czs[k - 1], cys[k - 1], k2)[1]
                    kc[1] = k2[1]
            elif xold < xay <= x:
                rz, ry = self.turb((xold + xay) / 2)
                if prim and xay >= xi:
                    k2 = [scratch[0], kp[1]]
                    sa = self.sig(xay, xd, xold, rz, ry, sz[k - 1], sy[k - 1], k2)[1]
                    kp[1] = k2[1]
                    sam = h.sigypr(xay + self.xbadj, zay)
                    self.vsigy = math.sqrt(sa * sa - sam * sam) if sa > sam else 0.0
                    sy[k] = math.sqrt(h.sigypr(dist[k], height(dist[k])) ** 2 + self.vsigy ** 2)
                if cav and xay >= xbc:
                    k2 = [scratch[0], kc[1]]
                    sa = self.sig(xay, xdc, xold, rz, ry, czs[k - 1], cys[k - 1], k2)[1]
                    kc[1] = k2[1]
                    sam = h.sigypr(xay + self.xbadj, 0)
                    self.vsigyc = math.sqrt(sa * sa - sam * sam) if sa > sam else 0.0
                    cys[k] = math.sqrt(h.sigypr(dist[k], 0) ** 2 + self.vsigyc ** 2)
            else:
                if prim and x >= xi:
                    self.vsigy = max(syi, self.vsigy)
                    sy[k] = math.sqrt(self.vsigy ** 2 + h.sigypr(dist[k], height(dist[k])) ** 2)
                if cav and x >= xbc:
                    self.vsigyc = max(self.vsigyc, syc0)
                    cys[k] = math.sqrt(h.sigypr(dist[k], 0) ** 2 + self.vsigyc ** 2)
        self.np, self.nws, self.ncs = np_, nws, ncs

        def table(n0, values):
            m = np_ - n0
            if m <= 49:
                points = [n0 + j for j in range(2, m + 1)]
            else:
                if m <= 100:
                    points = [n0 + int(j * m / 50.0) for j in range(2, 50)]
                else:
                    t, points = 1.0, []
                    for j in range(2, 50):
                        t = t + 1 + (j - 1) * 2 * (m - 50) / 2450.0
                        points.append(n0 + int(t))
                points.append(np_)
            return [[v[g - 1] for g in points] for v in values]

        if lwak:
            x, a, b, c = table(nws, [dist, sz, sy, dz])
            self.xwak, self.szwak, self.sywak = [xi + self.xbadj] + x, [szi] + a, [syi] + b
            self.drwak = [0.0] + [1.2533141373155 * v for v in c]
        if lcav:
            x, a, b = table(ncs, [dist, czs, cys])
            self.xcav, self.szcav, self.sycav = [xbc + self.xbadj] + x, [szc0] + a, [syc0] + b

    def fqc(self, xbi, xtr, ztr):
        fqcav = 0.0
        xbstart, xbend = max(xbi, self.xlb), self.xlb + self.xlr
        yb = abs(0.0)
        span = 0.99 * (xbend - xbstart)
        ns = max(int(span / 10 + 1), 5)
        step = span / ns
        zc = numgrad(self.xbadj + xbend, xtr, ztr)
        sz = self.xsig(self.xbadj + xbend, self.hb, 0.0, True)[0]
        fz0 = frgauss(zc, sz, self.hb, -self.hb)
        r = self.rb
        for i in range(ns + 1):
            xb = xbstart + i * step
            x = self.xbadj + xb
            zc = numgrad(x, xtr, ztr)
            if xb < 0 or xb >= xbend:
                yc = zcav = 0.0
            else:
                if xb <= r:
                    yc = 0.5 * self.wb + r / 3 - (xb - r) ** 2 / (3 * r)
                else:
                    yc = (0.5 * self.wb + r / 3) * math.sqrt(1 - ((xb - r) / (xbend - r)) ** 2)
                if self.xlb > self.xlc:
                    zcav = self.hb if xb <= self.xlb else self.hb * math.sqrt(1 - ((xb - self.xlb) / self.xlr) ** 2)
                elif xb <= r / 2:
                    zcav = self.hr + 4 * (xb - r / 2) ** 2 * (self.hb - self.hr) / r ** 2
                else:
                    zcav = self.hr * math.sqrt(1 - ((xb - r / 2) / (xbend - r / 2)) ** 2)
            sz, sy = self.xsig(x, zc, 0.0, True)[:2]
            fz = min(frgauss(zc, sz, zcav, -zcav), fz0)
            fy = frgauss(yb, sy, yc, -yc)
            fqcav = max(fqcav, fy * fz)
        xb85 = self.xlb + 0.85 * self.xlr
        if xbstart > xb85:
            fqcav = min(fqcav, max(0.0, 1 - (xbstart - xb85) / (xbend - xb85)))
        return fqcav

    def xsig(self, x, hs, dh, nobid):
        h = self.h
        if x <= 0:
            sz = sy = 0.0
        elif len(self.xwak) <= 1 or x < self.xwak[0]:
            sz, sy = h.sigzpr(x, hs + dh)[0], h.sigypr(x, hs + dh)
            if not nobid:
                sz, sy = math.hypot(sz, dh / 3.5), math.hypot(sy, dh / 3.5)
        elif x > self.xwak[-1]:
            sz = math.hypot(h.sigzpr(x, hs + dh)[0], self.vsigz)
            sy = math.hypot(h.sigypr(x, hs + dh), self.vsigy)
        else:
            sz, sy = interpolate(x, self.xwak, self.szwak), interpolate(x, self.xwak, self.sywak)
        if len(self.xcav) <= 1 or x < self.xcav[0]:
            szc, syc = self.szcav[0], self.sycav[0]
        elif x > self.xcav[-1]:
            szc = math.hypot(h.sigzpr(x, 0)[0], self.vsigzc)
            syc = math.hypot(h.sigypr(x, 0), self.vsigyc)
        else:
            szc, syc = interpolate(x, self.xcav, self.szcav), interpolate(x, self.xcav, self.sycav)
        return sz, sy, szc, syc


def numgrad(x, xtr, ztr):
    if x >= xtr[-1]:
        return ztr[-1]
    for i in range(len(xtr) - 2, -1, -1):
        if x >= xtr[i]:
            return ztr[i + 1] - (ztr[i + 1] - ztr[i]) * (xtr[i + 1] - x) / (xtr[i + 1] - xtr[i])
    return ztr[0]


def interpolate(x, xs, vs):
    for i in range(len(xs) - 2, -1, -1):
        if x >= xs[i]:
            return vs[i] + (vs[i + 1] - vs[i]) * (x - xs[i]) / (xs[i + 1] - xs[i])
    return vs[0]


def wake_tables():
    print("PlumeEnteringOverTheRoof (wake of 25 x 15 x 60 m, from 20 m, spreads 2 and 3 m at 30 m)")
    w = Wake(Hour())
    w.dfsn(20.0, 2.0, 3.0, 30.0)
    print("  xbc, xdc", repr(w.xbc), repr(w.xdc), " grid points", w.np, " nws", w.nws, " ncs", w.ncs)
    for j in (1, 2, 3, 25, 49, 50):
        print("  wake", j, repr(w.xwak[j - 1]), repr(w.szwak[j - 1]), repr(w.sywak[j - 1]), repr(w.drwak[j - 1]))
    for j in (1, 2, 49, 50):
        print("  cavity", j, repr(w.xcav[j - 1]), repr(w.szcav[j - 1]), repr(w.sycav[j - 1]))
    print("  VSIGY", repr(w.vsigy), "VSIGZ", repr(w.vsigz), "VSIGYC", repr(w.vsigyc), "VSIGZC", repr(w.vsigzc))
    for x in (10.0, 100.0, 500.0):
        print("  at", x, [repr(v) for v in w.xsig(x, 30.0, 5.0, False)])

    print("TrajectoryHeightsAndTheCavityRuleBeyondTheVerticalDecay (SWEFF 4)")
    hour = Hour()
    hour.sweff = 4.0
    w = Wake(hour)
    xtr = [6.0 * i for i in range(50)]
    w.dfsn(20.0, 2.0, 3.0, 30.0)
    fixed = (list(w.szcav), list(w.sycav))
    w.dfsn(20.0, 2.0, 3.0, None, (xtr, [30.0] * 50))
    for j in (2, 6, 21, 50):
        print("  cavity", j, repr(fixed[0][j - 1]), repr(w.szcav[j - 1]), repr(fixed[1][j - 1]), repr(w.sycav[j - 1]))
    print("  VSIGZ", repr(w.vsigz), "VSIGY", repr(w.vsigy), "SZWAK(50)", repr(w.szwak[49]))
    hour.sweff = 0.2
    w.dfsn(20.0, 2.0, 3.0, None, (xtr, [30.0 + 0.1 * x for x in xtr]))
    print("  rising: VSIGY", repr(w.vsigy), "VSIGZ", repr(w.vsigz), "SZWAK(11)", repr(w.szwak[10]),
          "SZWAK(50)", repr(w.szwak[49]))

    print("OneEntryTablesBeyondTheWakeAndTheCavity")
    w = Wake(Hour())
    w.dfsn(400.0, 2.0, 3.0, 30.0)
    print("  entries", len(w.xwak), len(w.xcav), "XCAV(1)", repr(w.xcav[0]))
    print("  at 500, dh 14", [repr(v) for v in w.xsig(500.0, 30.0, 14.0, False)])
    print("  without the buoyancy spread", [repr(v) for v in w.xsig(500.0, 30.0, 14.0, True)[:2]])

    print("UntrackedPlumeOverTheRoofKeepsItsCavityWidth (SWEFF = SVEFF = 4, from 56 m)")
    hour = Hour()
    hour.sweff = hour.sveff = 4.0
    w = Wake(hour)
    w.dfsn(56.0, 2.0, 3.0, 30.0)
    print("  NCAV", len(w.xcav), "ncs", w.ncs, "SYCAV(1)", repr(w.sycav[0]))
    print("  2:", repr(w.xcav[1]), repr(w.szcav[1]), repr(w.sycav[1]), " 12:", repr(w.xcav[11]), repr(w.sycav[11]))

    print("GridOfAtMost4999Points (800 m cube)")
    w = Wake(Hour(), 800.0, 800.0, 800.0)
    w.dfsn(20.0, 2.0, 3.0, 30.0)
    print("  points", w.np, "XWAK(50)", repr(w.xwak[49]), "XWAK(49)", repr(w.xwak[48]))

    print("FractionCapturedByTheCavity")
    w = Wake(Hour())
    w.dfsn(20.0, 2.0, 3.0, 30.0)
    for xbi, z in ((20, 20), (80, 1), (81, 1), (81.2311, 1), (20, 1000)):
        print("  xbi", xbi, "z", z, repr(w.fqc(xbi, xtr, [float(z)] * 50)))


if __name__ == "__main__":
    main()
    wake_tables()
