# The geodesic distance by the inverse solution with Helmert's elliptical
# terms, the meridian arc and the equatorial long line, worked step by step
# from their formulas; prints the expected values of distll_test.cpp.
import math

A, F, E2, PI = 6378137.0, 0.0033528106647474805, 0.0066943799901413165, 3.141592653589793


def arc(p1, p2):
    t1, t2, t3 = 3 * E2 / 4, 15 * E2**2 / 64, 35 * E2**3 / 512
    t4, t5 = 315 * E2**4 / 16384, 693 * E2**5 / 131072
    a = 1 + t1 + 3 * t2 + 10 * t3 + 35 * t4 + 126 * t5
    b = t1 + 4 * t2 + 15 * t3 + 56 * t4 + 210 * t5
    c = t2 + 6 * t3 + 28 * t4 + 120 * t5
    d = t3 + 8 * t4 + 45 * t5
    e = t4 + 10 * t5
    dk = lambda k: math.sin(k * p2) - math.sin(k * p1)
    s2 = -(b / 2) * dk(2) + (c / 4) * dk(4) - (d / 6) * dk(6) + (e / 8) * dk(8) - (t5 / 10) * dk(10)
    if abs(abs(p2) - PI / 2) < 5e-15 and abs(p1) <= 5e-15:
        s2 = 0
    return A * (1 - E2) * (a * (p2 - p1) + s2)


def loa(dl):
    c = (PI - abs(dl)) / (PI * F)
    z = math.asin(c)
    for _ in range(7):
        s2 = math.cos(z) ** 2
        a0 = 1 - F * (F * F + F + 1) * s2 / 4 + 3 * F * F * (1 + 9 * F / 4) * s2**2 / 16 - 25 * F**3 * s2**3 / 128
        zn = math.asin(c / a0)
        if abs(zn - z) < 5e-13:
            break
        z = zn
    az1 = 2 * PI - zn if dl < 0 else zn
    u = E2 / (1 - E2) * math.cos(az1) ** 2
    b0 = 1 + u / 4 - 3 * u * u / 64 + 5 * u**3 / 256 - 175 * u**4 / 16384
    return A * PI * (1 - F * abs(math.sin(az1)) * a0 - (1 - F) * b0)


def dist(p1, l1, p2, l2):
    if abs(l2 - l1) < 5e-14:
        return abs(arc(p1, p2))
    dl = l2 - l1
    if PI <= abs(dl) < 2 * PI:
        dl += 2 * PI if dl < 0 else -2 * PI
    s = abs(dl)
    if s > PI:
        s = 2 * PI - s
    if s >= PI * (1 - F):
        r1, r2 = abs(p1), abs(p2)
        if not ((r1 > 0.007 and r2 > 0.007) or (r1 < 5e-14 and r2 > 0.007) or (r2 < 5e-14 and r1 > 0.007)):
            if r1 > 5e-14 or r2 > 5e-14:
                return 0.0
            return A * abs(dl) - loa(dl)
    dl = l2 - l1
    b = A * (1 - F)
    ep2 = E2 / (1 - E2)
    u1, u2 = math.atan((1 - F) * math.tan(p1)), math.atan((1 - F) * math.tan(p2))
    lam = dl
    for n in range(1, 9):
        cs = math.cos(u1) * math.cos(u2) * math.cos(lam) + math.sin(u1) * math.sin(u2)
        ss = math.sqrt((math.sin(lam) * math.cos(u2)) ** 2
                       + (math.sin(u2) * math.cos(u1) - math.sin(u1) * math.cos(u2) * math.cos(lam)) ** 2)
        sg = math.atan2(ss, cs)
        sa = math.cos(u1) * math.cos(u2) * math.sin(lam) / ss
        w = 1 - sa * sa
        a0 = F - F**2 * (1 + F + F**2) * w / 4 + 3 * F**3 * (1 + 9 * F / 4) * w**2 / 16 - 25 * F**4 * w**3 / 128
        a2 = F**2 * (1 + F + F**2) * w / 4 - F**3 * (1 + 9 * F / 4) * w**2 / 4 + 75 * F**4 * w**3 / 256
        a4 = F**3 * (1 + 9 * F / 4) * w**2 / 32 - 15 * F**4 * w**3 / 256
        a6 = 5 * F**4 * w**3 / 768
        q0 = -2 * math.sin(u1) * math.sin(u2) / w if w > 5e-15 else 0
        q2 = cs + q0
        q4, q6 = 2 * q2 * q2 - 1, q2 * (4 * q2 * q2 - 3)
        r2, r3 = 2 * ss * cs, ss * (3 - 4 * ss * ss)
        new = dl + sa * (a0 * sg + a2 * ss * q2 + a4 * r2 * q4 + a6 * r3 * q6)
        if abs(new - lam) < 5e-14:
            break
        lam = new
    z = ep2 * w
    b0 = 1 + z / 4 - 3 * z**2 / 64 + 5 * z**3 / 256 - 175 * z**4 / 16384
    b2 = -z / 4 + z**2 / 16 - 15 * z**3 / 512 + 35 * z**4 / 2048
    b4 = -z**2 / 128 + 3 * z**3 / 512 - 35 * z**4 / 8192
    b6 = -z**3 / 1536 + 5 * z**4 / 6144
    return b * (b0 * sg + b2 * ss * q2 + b4 * r2 * q4 + b6 * r3 * q6)


D = math.radians
CASES = [
    ("short", D(35.0), D(-84.0), D(35.01), D(-83.99)),
    ("meridian", D(10.0), D(-75.0), D(60.0), D(-75.0)),
    ("pole arc", 0.0, 0.5, PI / 2, 0.5),
    ("south east", D(-33.9), D(18.4), D(-41.3), D(174.8)),
    ("antimeridian", D(51.0), D(179.5), D(52.0), D(-179.5)),
    ("equator long line", 0.0, 0.0, 0.0, PI - 0.001),
    ("near antipodal band", 0.005, 0.0, -0.004, PI - 0.001),
]
for name, p1, l1, p2, l2 in CASES:
    print(f'{{"{name}", {p1!r}, {l1!r}, {p2!r}, {l2!r}, {dist(p1, l1, p2, l2)!r}}},')
