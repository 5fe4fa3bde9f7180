#!/usr/bin/env python3
"""Writes the raw inputs of the example study, made up but physically
plausible, for a site on rolling grassland at 39.50 N, 96.25 W, 400 m above
sea level, six hours behind Greenwich (the hours below are local standard
time, LST, unless they say GMT):

  example.ish  hourly surface observations in the ISHD layout, 30 June to
               4 July 2016 (GMT): routine reports at 53 minutes past each
               hour, a special report before a shower, one calm hour.
               Station USAF 999999, WBAN 99901, call letters KEXA.
  example.fsl  twice-daily soundings (00 and 12 GMT) in the FSL layout,
               30 June 12 GMT to 4 July 12 GMT, pressures in tenths of
               millibars, winds in knots. Station WBAN 99902, WMO 72999.
  example.dem  a USGS DEM of 133 by 133 nodes 30 m apart (UTM zone 14,
               NAD83, elevations in metres) around the stack at easting
               736470, northing 4375890: a gentle slope, a 130 m hill
               about 1.1 km north-east of the stack, a low ridge to the
               west and a shallow creek valley to the south.

The weather: three mostly clear summer days with a few afternoon cumulus, light
southerly to south-westerly winds, a stable night with a morning inversion
in the 12 GMT sounding and a deep mixed layer in the 00 GMT one, and a
shower late on the afternoon of 3 July. Everything is computed from the
formulas below, so a run always gives the same files. Run it in examples/.
"""
import math

# ---------------------------------------------------------------- site
LAT, LON = 39.50, -96.25          # degrees, west negative
ELEV = 400                        # station elevation, m
GMT_TO_LST = 6                    # hours behind Greenwich
H_SCALE = 287.04 * 290.0 / 9.8    # pressure scale height, m
G, RD = 9.80665, 287.04


def date_of(day):
    """(year, month, day of month) of a day counted from 1 July 2016
    (0 = 30 June, -1 = 29 June)."""
    return (2016, 6, 30 + day) if day <= 0 else (2016, 7, day)


# ---------------------------------------------------- surface weather
def weather(day, h):
    """The weather of LST hour h (0-23, the hour that begins then) of day
    (1 = 1 July): temperature and dew point (deg C), wind direction
    (degrees) and speed (m/s), total and opaque sky cover (oktas), sea-level
    pressure (hPa), precipitation of the hour (mm) and present weather."""
    t = 24.0 + 7.0 * math.sin(math.pi * (h - 9) / 12.0) + 0.6 * day
    td = 17.0 + 0.8 * math.sin(math.pi * (h - 12) / 12.0) + 0.3 * day
    if 9 <= h <= 18:      # daytime mixing: stronger winds
        spd = 4.2 + 1.6 * math.sin(math.pi * (h - 9) / 9.0)
    else:
        spd = 2.2 + 0.4 * math.cos(math.pi * h / 12.0)
    spd += 0.3 * ((day * 7 + h * 3) % 5) / 4.0
    wdir = 205.0 + 25.0 * math.sin(math.pi * (h - 4) / 12.0) + 8.0 * (day - 2)
    tot = 1 if h < 11 or h > 19 else 3 + (h % 2)
    shower = day == 3 and h in (16, 17)
    if day == 3 and 14 <= h <= 19:
        tot = 6 if shower else 5
    opq = max(0, tot - 1)
    slp = 1013.0 + 1.2 * math.sin(math.pi * (h - 10) / 6.0) - 0.8 * (day - 1)
    prcp, wx = 0.0, None
    if day == 3 and 16 <= h <= 19:   # rain-cooled air lingers after it
        t -= (4.0, 4.0, 2.5, 1.0)[h - 16]
        td = min(td, t - 1.0)
    if shower:
        prcp, wx = (2.5, 61) if h == 16 else (0.8, 60)
        spd += 2.5
    calm = day == 2 and h == 3
    return dict(t=t, td=td, wdir=wdir, spd=0.0 if calm else spd, calm=calm, tot=tot, opq=opq,
                slp=slp, prcp=prcp, wx=wx)


# ------------------------------------------------------- ISHD reports
def gmt(day, h):
    """GMT date and hour of LST hour h of day."""
    hh = h + GMT_TO_LST
    d = day + hh // 24
    return date_of(d), hh % 24


def ishd_report(ymd, hh, mm, kind, w):
    """One ISHD report line: control section, mandatory section and the
    additional-data section with its remarks."""
    yr, mo, dy = ymd
    if w["calm"]:
        wind = "999" + "9" + "C" + "0000" + "1"
    else:
        wind = "%03d" % (int(round(w["wdir"] / 10.0)) * 10 % 360 or 360) + "1" + "N" + \
               "%04d" % int(round(w["spd"] * 10)) + "1"
    ceiling = 22000 if w["opq"] < 5 else 1500
    vis = 16093 if w["prcp"] == 0 else 8047
    mandatory = (wind + "%05d" % ceiling + "1" + "9" + "N" + "%06d" % vis + "1" + "N" + "1"
                 + "%+05d" % int(round(w["t"] * 10)) + "1" + "%+05d" % int(round(w["td"] * 10)) + "1"
                 + "%05d" % int(round(w["slp"] * 10)) + "1")
    assert len(mandatory) == 45
    stp = w["slp"] * math.exp(-ELEV / H_SCALE)
    alt = w["slp"] + 0.4
    add = "ADD"
    if kind == "FM-15":
        add += "AA101%04d" % int(round(w["prcp"] * 10)) + "91"
    base = 1500 if w["tot"] > 2 else 2400   # lowest cloud base, m
    add += "GA1%02d1+%05d1999" % (w["tot"], base)
    code = 0 if w["tot"] == 0 else 1 if w["tot"] <= 2 else 2 if w["tot"] <= 4 else 3
    add += "GD1%d%02d1+%05d19" % (code, code, base)
    add += "GF1%02d%02d1%02d1991%05d1991991" % (w["tot"], w["opq"], w["tot"], base)
    add += "MA1%05d1%05d1" % (int(round(alt * 10)), int(round(stp * 10)))
    if w["wx"] is not None:
        add += "MW1%02d1" % w["wx"]
    text = "%s KEXA %02d%02d%02dZ" % ("METAR" if kind == "FM-15" else "SPECI", dy, hh, mm)
    remark = "REMMET%03d%s" % (len(text), text)
    variable = add + remark
    control = ("%04d" % len(variable) + "999999" + "99901" + "%04d%02d%02d" % (yr, mo, dy) + "%02d%02d" % (hh, mm)
               + "4" + "%+06d" % int(round(LAT * 1000)) + "%+07d" % int(round(LON * 1000)) + kind
               + "%+05d" % ELEV + "KEXA " + "V020")
    assert len(control) == 60
    return control + mandatory + variable


def surface_archive():
    lines = []
    for day in range(-1, 5):
        for h in range(24):
            ymd, hh = gmt(day, h)
            if ymd < (2016, 6, 30) or ymd > (2016, 7, 4):
                continue
            w = weather(day, h)
            # The shower of 3 July begins with a special report at 35
            # minutes past; the routine report of the hour follows it.
            if day == 3 and h == 16:
                lines.append(ishd_report(ymd, hh, 35, "FM-16", w))
            lines.append(ishd_report(ymd, hh, 53, "FM-15", w))
    # The archive runs in GMT order; the first LST hours of 30 June (before
    # 00 GMT) are not in it.
    lines.sort(key=lambda r: r[15:27])
    return lines


# ------------------------------------------------------------ soundings
MANDATORY = (1000, 925, 850, 700, 500, 400)


def temperature(z, morning, tsfc):
    """Temperature (deg C) at z metres above ground: a 250 m inversion
    of 4 K in the morning, a 1800 m mixed layer in the evening, a lapse
    rate of 6 K/km above."""
    if morning:
        if z <= 250.0:
            return tsfc + 4.0 * z / 250.0
        return tsfc + 4.0 - 6.0e-3 * (z - 250.0)
    if z <= 1800.0:
        return tsfc - 9.8e-3 * z
    return tsfc - 9.8e-3 * 1800.0 + 1.5 - 6.0e-3 * (z - 1800.0)


def dew_point(z, t, td_sfc):
    """Dew point (deg C): moist near the ground, drying aloft."""
    return min(t - 0.5, td_sfc - 2.0e-3 * z - 6.0 * (1.0 - math.exp(-z / 2500.0)))


def wind_aloft(z, wdir_sfc, spd_sfc):
    """Direction (degrees) and speed (m/s): veering and strengthening with
    height."""
    return (wdir_sfc + 40.0 * (1.0 - math.exp(-z / 1500.0))) % 360.0, spd_sfc + 9.0 * (1.0 - math.exp(-z / 2000.0))


def sounding(day, gmt_hour):
    """The FSL group of the sounding released at gmt_hour of the GMT day
    (0 = 30 June)."""
    lst_day, lst_h = (day, gmt_hour - GMT_TO_LST) if gmt_hour >= GMT_TO_LST else (day - 1, gmt_hour + 24 - GMT_TO_LST)
    w = weather(max(lst_day, 0), lst_h)
    morning = lst_h < 12
    # Pressure from the surface up by the hypsometric equation, in steps
    # of 10 m.
    p_sfc = w["slp"] * math.exp(-ELEV / H_SCALE)
    prof, p, z = [], p_sfc, 0.0
    while z <= 7800.0:
        prof.append((z, p))
        tk = temperature(z + 5.0, morning, w["t"]) + 273.15
        p *= math.exp(-G * 10.0 / (RD * tk))
        z += 10.0

    def height_of(pl):
        for (z1, p1), (z2, p2) in zip(prof, prof[1:]):
            if p1 >= pl > p2:
                return z1 + (z2 - z1) * math.log(p1 / pl) / math.log(p1 / p2)
        return None

    def pressure_at(zl):
        k = int(zl // 10)
        (z1, p1), (z2, p2) = prof[k], prof[k + 1]
        return p1 * math.exp(math.log(p2 / p1) * (zl - z1) / (z2 - z1))

    levels = [(9, 0.0, p_sfc)]
    sig = (250.0,) if morning else (1800.0,)
    for zl in sig + (3200.0, 6200.0):
        levels.append((5, zl, pressure_at(zl)))
    levels.append((6, 300.0, pressure_at(300.0)))   # a wind-only level
    for pl in MANDATORY:
        zl = height_of(pl)
        if zl is not None:
            levels.append((4, zl, float(pl)))
    levels.sort(key=lambda lv: -lv[2])
    rows = []
    for typ, zl, pl in levels:
        t = temperature(zl, morning, w["t"])
        td = dew_point(zl, t, w["td"])
        wd, ws = wind_aloft(zl, w["wdir"], max(w["spd"], 1.0))
        if typ == 6:
            row = (6, int(round(pl * 10)), int(round(zl)) + ELEV, 99999, 99999, int(round(wd)),
                   int(round(ws / 0.51444)))
        else:
            row = (typ, int(round(pl * 10)), int(round(zl)) + ELEV, int(round(t * 10)), int(round(td * 10)),
                   int(round(wd)), int(round(ws / 0.51444)))
        rows.append(row)
    yr, mo, dy = date_of(day)
    month = ("JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC")[mo - 1]
    f7 = lambda *v: "".join("%7s" % x for x in v)
    out = [f7(254, gmt_hour, dy) + " " * 6 + month + "%8d" % yr,
           f7(1, 99902, 72999, "%.2f" % LAT, "%.2f" % LON, ELEV, "%02d%02d" % ((gmt_hour - 1) % 24, 2)),
           f7(2, 99999, 99999, 99999, 4 + len(rows), 99999, 3),
           f7(3, "", "EXP", "", "", 99999, "kt")]
    out += [f7(*r) for r in rows]
    return out


def upper_air_archive():
    lines = []
    for day in range(0, 5):
        for hh in (0, 12):
            if day > 0 or hh == 12:
                lines += sounding(day, hh)
    return lines


# ------------------------------------------------------------------ DEM
X0, Y0, NODES, DX = 736470 - 66 * 30, 4375890 - 66 * 30, 133, 30


def ground(x, y):
    """Ground elevation (m) at UTM (x, y)."""
    u, v = x - 736470.0, y - 4375890.0
    z = 395.0 + 0.004 * u + 0.006 * v
    z += 130.0 * math.exp(-((u - 850.0) ** 2 + (v - 750.0) ** 2) / (2 * 380.0 ** 2))
    z += 45.0 * math.exp(-((u + 1300.0) ** 2) / (2 * 280.0 ** 2) - (v - 200.0) ** 2 / (2 * 900.0 ** 2))
    z -= 10.0 * math.exp(-((v + 700.0 - 0.3 * u) ** 2) / (2 * 120.0 ** 2))
    return int(round(z))


def d24(v):
    return ("%24.15E" % v).replace("E", "D")


def iw(v, w):
    return "%*d" % (w, v)


def dem():
    """Record A and one Record B a profile, each in 1024-character
    records with no line ends."""
    grid = [[ground(X0 + DX * p, Y0 + DX * n) for n in range(NODES)] for p in range(NODES)]
    lo, hi = min(map(min, grid)), max(map(max, grid))
    top = X0 + DX * (NODES - 1)
    north = Y0 + DX * (NODES - 1)
    corners = [(X0, Y0), (X0, north), (top, north), (top, Y0)]
    a = "EXAMPLE HILL, KS".ljust(40) + "MADE BY EXAMPLES/MAKE_INPUTS.PY".ljust(40) + " " * 55
    a += "1" + " " + "   " + "    "
    a += iw(2, 6) + iw(1, 6) + iw(1, 6) + iw(14, 6)
    a += "".join(d24(0.0) for _ in range(15))
    a += iw(2, 6) + iw(2, 6) + iw(4, 6)
    a += "".join(d24(c) for xy in corners for c in xy)
    a += d24(lo) + d24(hi) + d24(0.0) + iw(0, 6)
    a += "%12.6E%12.6E%12.6E" % (DX, DX, 1.0)
    a += iw(1, 6) + iw(NODES, 6) + iw(10, 5) + iw(2, 1) + iw(10, 5) + iw(2, 1)
    a += iw(1607, 4) + iw(0, 4) + " " + iw(0, 1) + iw(0, 2) + iw(3, 2) + iw(4, 2) + iw(1, 4) + iw(0, 4)
    assert len(a) == 900, len(a)
    recs = [a.ljust(1024)]
    for p in range(NODES):
        vals = grid[p]
        b = iw(1, 6) + iw(p + 1, 6) + iw(NODES, 6) + iw(1, 6)
        b += d24(X0 + DX * p) + d24(Y0) + d24(0.0) + d24(min(vals)) + d24(max(vals))
        b += "".join(iw(v, 6) for v in vals)
        assert len(b) <= 1024
        recs.append(b.ljust(1024))
    return "".join(recs)


def main():
    with open("example.ish", "w") as f:
        f.write("\n".join(surface_archive()) + "\n")
    with open("example.fsl", "w") as f:
        f.write("\n".join(upper_air_archive()) + "\n")
    with open("example.dem", "w") as f:
        f.write(dem())


if __name__ == "__main__":
    main()
