# The expected values of the scripted NWS day of mppbl_test.cpp, worked
# from the formulas of the boundary-layer computation in single precision
# (every step rounded to a 32-bit float; the cubic in double precision).
import math
import struct


def f(x):
    return struct.unpack("f", struct.pack("f", x))[0]


DEG = f(57.29578)
VONK, G, VONKG, CP = f(0.4), f(9.80655), f(3.92262), f(1004.0)


def rhocal(p, t):
    return f(f(100.0 * p) / f(f(287.04) * t))


def albedo(a, angd):
    if angd <= 0:
        return 1.0
    return f(a + f((1 - a) * f(math.exp(f(f(-0.1 * angd) - f(0.5 * f((1 - a) * (1 - a))))))))


def nr_ang(alb, angd, ncld, tk):
    if angd <= 0:
        return 94.0
    r = albedo(alb, angd)
    if r >= 1:
        return 94.0
    n = f(ncld / 10.0)
    t4 = f(f(f(tk * tk) * tk) * tk)
    w = f(f(f(5.67e-8) * t4) - f(f(f(f(5.31e-13) * t4) * tk) * tk)) - f(60.0 * n)
    w = f(w)
    fc = f(1 - f(0.75 * f(n**3.4)))
    acrt = angd
    for _ in range(21):
        s = f(f(0.030303031) + f(w / f(f(fc * f(1 - r)) * 990.0)))
        if s <= 0:
            return 0.0
        if s > 1:
            return 92.0
        new = f(f(math.asin(s)) * f(57.295826))
        if new <= 0:
            return 0.0
        prev, acrt = acrt, new
        r = albedo(alb, new)
        if abs(new - prev) <= abs(f(0.01 * new)):
            break
    return acrt


def cubic(a, b, c):
    c3 = a / 3
    p = (b - a * c3) / 3
    q = 2 * c3**3 - c3 * b + c
    h = q / 2
    d = p**3 + h * h
    if d > 0:
        sd = math.sqrt(d)
        if sd - h < 0:
            return -9.0
        root = (sd - h) ** 0.333333 - c3
        o = -h - sd
        if o != 0:
            root += math.copysign(abs(o) ** 0.333333, o)
        return f(root)
    sp = math.sqrt(-p)
    return f(2 * sp * math.cos(math.acos(q / (2 * p * sp)) / 3) - c3)


def stable(wspd, zref, z0, t, ccvr, p, bowen, adj):
    """ucalst at night, the heat-flux limit, then HFLUX, MOL and RN."""
    rho = rhocal(p, t)
    if not adj:
        beta = 5.0
        cdn = f(VONK / f(math.log(f(zref / z0))))
        n = f(ccvr / 10.0)
        th = f(0.09 * f(1 - f(0.5 * f(n * n))))
        a = f(2 * f(math.sqrt(f(f(f(f(beta * G) * zref) * th) / t))))
        c = f(a / f(wspd * f(math.sqrt(cdn))))
        if f(c * c) <= 1:
            u = f(f(f(cdn * wspd) / 2) * f(1 + f(math.sqrt(f(1 - f(c * c))))))
        else:
            u, th = f(f(cdn * wspd) / 2), f(th / c)
        z = zref
    else:
        beta = 4.7
        z = f(zref - f(5 * z0))
        cdn = f(VONK / f(math.log(f(z / z0))))
        th = f(0.08)
        a = f(2 * f(math.sqrt(f(f(f(f(beta * G) * f(zref - f(6 * z0))) * th) / t))))
        c = f(a / f(wspd * f(math.sqrt(cdn))))
        u1 = f(f(f(f(cdn * wspd) / 2) * f(1 + f(math.exp(f(-c * c) / 2)))) / f(1 - f(math.exp(f(-2 / c)))))
        u2 = f(f(0.25 * a) * f(math.sqrt(cdn)))
        u = max(u1, u2)
        if f(c * c) > 1:
            th = f(th / c)
    hlim = f(64.0 / f(rho * CP))
    capped = f(u * th) > hlim
    if capped:
        r = cubic(-cdn * wspd, 0.0, 9.80655 * beta * z * hlim * cdn / t)
        if r != -9.0:
            u = r
        th = f(hlim / u)
    hflux = f(f(f(-rho * CP) * u) * th)
    mol = f(f(f(t * u) * u) / f(VONKG * th))
    raised = max(mol, f(f(1100.0 * u) * u)) if adj else mol
    rn = f(f(hflux * f(1 + f(1 / bowen))) / f(0.9))
    return dict(capped=capped, u=u, th=th, hflux=hflux, mol=mol, raised=raised, rn=rn, rho=rho)


def sun_angles(lat, lon, tzone, jday):
    """The elevations (radians) at the end of clock hours 1..24."""
    d = f(f(0.0172028) * (jday - 1))
    sd, cd, s2, c2 = f(math.sin(d)), f(math.cos(d)), f(math.sin(f(2 * d))), f(math.cos(f(2 * d)))
    solong = f(f(f(f(f(f(DEG * d) + 279.93481) + f(1.914827 * sd)) - f(0.079525 * cd)) + f(0.019938 * s2)) - f(0.00162 * c2))
    sindec = f(f(0.39785) * f(math.sin(f(solong / DEG))))
    cosdec = f(math.sqrt(f(1 - f(sindec * sindec))))
    noon = f(f(f(f(12 + f(0.12357 * sd)) - f(0.004289 * cd)) + f(0.153809 * s2)) + f(0.060783 * c2))
    sl, cl = f(math.sin(f(lat / DEG))), f(math.cos(f(lat / DEG)))
    out = []
    for i in range(1, 25):
        ha = f(f(f(15 * f(i - noon)) + f(15.0 * tzone)) - lon)
        s = f(f(sindec * sl) + f(f(cosdec * cl) * f(math.cos(f(ha / DEG)))))
        out.append(f(math.atan2(s, f(math.sqrt(f(1 - f(s * s)))))))
    return out


T = f(f(20 / 10.0) + f(273.15))  # TMPD 20
P = 1000.0  # PRES 10000

h2 = stable(9.0, 10.0, 0.5, T, 0, P, 1.0, False)
print("hour 2, 9.0 m/s, z0 0.5: capped %s u* %.4f HFLUX %.1f MOL %.1f NRAD %.1f" %
      (h2["capped"], h2["u"], h2["hflux"], h2["mol"], h2["rn"]))
h4 = stable(15.0, 10.0, 0.5, T, 0, P, 1.0, False)
print("hour 4, 15.0 m/s: capped %s MOL %.1f (limited to 8888)" % (h4["capped"], h4["mol"]))
adj = stable(3.0, 10.0, 0.1, T, 0, P, 1.0, True)
print("ADJ_U*, 3.0 m/s, z0 0.1: capped %s u* %.4f MOL %.2f raised to %.2f" %
      (adj["capped"], adj["u"], adj["mol"], adj["raised"]))
ang = sun_angles(70.0, 150.0, 10, 172)
print("70N 150W (10) day 172 hour 1 ANGLE %.3f" % f(f(0.5 * f(ang[23] + ang[0])) * DEG))
print("albedo at 30 degrees %.4f" % albedo(0.2, 30.0))
print("ACRT at 30 degrees, 5 tenths, 288 K %.2f" % nr_ang(0.2, 30.0, 5, 288.0))
print("CBL hour, NRAD -10, Bowen 1: HFLUX %.2f" % f(f(0.9 * -10.0) / f(1 + 1 / 1.0)))
