#!/usr/bin/env python3
"""Two summer days (1 and 2 July 2016) of made-up but self-consistent hours
in the layout of the met preprocessor's surface and profile files, from
which make_met_corpus.py cuts the seeds of the met fuzz target. A clear
day: a stable night, a convective boundary layer growing to about 1500 m
in the afternoon, light south-westerly winds. Run on its own it writes the
two days as met.sfc and met.pfl."""
import math

RHOCP = 1205.0      # air density times specific heat, J/(m3 K)
Z0, ZREF, ZTREF = 0.10, 10.0, 2.0


def hour_values(day, h):
    t = 295.0 + 7.0 * math.sin(math.pi * (h - 9) / 12.0) + 0.5 * (day - 1)
    sun = math.sin(math.pi * (h - 6) / 14.0) if 6 < h < 20 else 0.0
    wdir = 230.0 + 15.0 * math.sin(math.pi * h / 12.0) + 10.0 * (day - 1)
    if sun > 0.15:  # convective
        hflux = 300.0 * sun
        ustar = 0.25 + 0.20 * sun
        ziconv = 100.0 + 1400.0 * min(1.0, (h - 6) / 9.0)
        wstar = (9.81 * hflux * ziconv / (RHOCP * t)) ** (1.0 / 3.0)
        vptg, albedo = 0.005, 0.18
    else:  # stable
        hflux = -18.0
        ustar = 0.17 + 0.02 * (day - 1)
        ziconv, wstar, vptg, albedo = -999.0, -9.0, -9.0, 1.0
    mol = -ustar ** 3 * t * RHOCP / (0.4 * 9.81 * hflux)
    zimech = 2300.0 * ustar ** 1.5
    wspd = ustar / 0.4 * math.log(ZREF / Z0)
    rh = 85.0 - 30.0 * max(sun, 0.0)
    return dict(t=t, hflux=hflux, ustar=ustar, wstar=wstar, vptg=vptg, ziconv=ziconv,
                zimech=zimech, mol=mol, albedo=albedo, wspd=wspd, wdir=wdir, rh=rh)


def f0(v, w):
    """A number written as Fortran's Fw.0: the value and its point."""
    return f"{v:{w - 1}.0f}."


HEADER = ("   39.500N   96.250W" + " " * 8 + "  UA_ID:    99999  SF_ID:    99999"
          + "  OS_ID: " + " " * 13 + "VERSION: 18081" + "    CCVR_Sub TEMP_Sub")


def surface_line(yr, month, day, jday, h, v, ipcode=0, prate=0.0):
    """The surface record of one hour; yr is the two-digit year."""
    return (f"{yr:02d} {month:2d} {day:2d} {jday:3d} {h:2d} {v['hflux']:6.1f} {v['ustar']:6.3f} "
            f"{v['wstar']:6.3f} {v['vptg']:6.3f} {f0(v['ziconv'], 5)} {f0(v['zimech'], 5)} "
            f"{v['mol']:8.1f} {Z0:7.4f} {0.60:6.2f} {v['albedo']:6.2f} {v['wspd']:7.2f} "
            f"{v['wdir']:6.1f} {ZREF:6.1f} {v['t']:6.1f} {ZTREF:6.1f} {ipcode:5d} {prate:6.2f} "
            f"{f0(v['rh'], 6)} {f0(1012.0, 6)} {2:5d} NAD-SFC NoSubs      ")


def profile_line(yr, month, day, h, v, ht=ZREF, top=1):
    """One level of the profile record of an hour."""
    return (f"{yr:02d} {month:2d} {day:2d} {h:2d} {ht:7.1f} {top} {v['wdir']:7.1f} "
            f"{v['wspd']:8.2f} {v['t'] - 273.15:8.2f} {99.0:8.2f} {99.0:8.2f}")


def main():
    sfc, pfl = [HEADER], []
    for day in (1, 2):
        jday = 182 + day
        for h in range(1, 25):
            v = hour_values(day, h)
            sfc.append(surface_line(16, 7, day, jday, h, v))
            pfl.append(profile_line(16, 7, day, h, v))
    for name, lines in (("met.sfc", sfc), ("met.pfl", pfl)):
        with open(name, "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
