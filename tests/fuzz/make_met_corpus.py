#!/usr/bin/env python3
"""Writes the seed inputs of the met fuzz target into corpus/met/: the
made-up hours of make_met.py cut and shaped for each of
the target's runstreams. An input is the runstream's byte ('0' to '9',
':' or ';'), the surface file, a line "%%PROFILE" and the profile file
and, for the NO2 runstreams (also as event-only runs), a line
"%%BACKGRND" and the hourly background file and a line "%%OZONE" and the
hourly ozone file, and for the hourly emission runstreams a line
"%%HOUREMIS" and the hourly emission file. Run it in tests/fuzz/ to remake
the seeds; inputs that once failed are kept in the same folder beside
them, and so are the seed-restart-* inputs: a seed's files followed by a
line "%%INITFILE" and a restart file, the one that a run of the same
runstream with CO SAVEFILE wrote after the first day (seed-restart-day-one
and seed-restart-olm), or that file cut short, misframed or with values
no run writes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_met import HEADER, hour_values, profile_line, surface_line  # noqa: E402

MARKER = "%%PROFILE"
LEAP = {16: True, 17: False}
MONTH_DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def jday_of(yr, month, day):
    days = sum(MONTH_DAYS[:month - 1])
    if month > 2 and not LEAP[yr]:
        days -= 1
    return days + day


def hours(dates, hour_range=range(1, 25)):
    """(yr, month, day, h, values) of each hour of the dates, in order; the
    values of the example's day 1 or 2 by the date's parity."""
    for yr, month, day in dates:
        for h in hour_range:
            yield yr, month, day, h, hour_values(1 + day % 2, h)


def seed(variant, sfc, pfl, bg=None, o3=None, hq=None):
    text = variant + "\n".join(sfc) + "\n" + MARKER + "\n" + "\n".join(pfl) + "\n"
    if bg is not None:
        text += "%%BACKGRND\n" + "\n".join(bg) + "\n" + "%%OZONE\n" + "\n".join(o3) + "\n"
    if hq is not None:
        text += "%%HOUREMIS\n" + "\n".join(hq) + "\n"
    return text


def houremis(dates, sources):
    """The hourly emission records of each hour, a record for each
    (source id, values(h)) in order; no values: a record without them."""
    out = []
    for yr, month, day, h, _ in hours(dates):
        for sid, values in sources:
            v = values(h)
            out.append(f"SO HOUREMIS {yr} {month} {day} {h} {sid}" + (" " + v if v else ""))
    return out


def stack1(h):
    """Rate, exit temperature and velocity: no values at 5 h, a missing
    rate at 9 h, an exit temperature of 0 at 14 h, a fast exit at 20 h."""
    special = {5: "", 9: "-999.0 420.0 12.0", 14: "80.0 0.0 12.0", 20: "90.0 410.0 60.0"}
    return special.get(h, f"{100 + h:.1f} {420 + h:.1f} {12 + 0.1 * h:.2f}")


def volume_area_pit():
    """A volume source with hourly height and dimensions (no lateral size
    at 6 h), an area source and an open pit (nothing emitted at 3 h, no
    values at 11 h)."""
    return [("VOL1", lambda h: "5.0 10.0 0.0 3.0" if h == 6 else f"{5 + 0.2 * h:.2f} {10 + 0.5 * h:.1f} 7.0 3.0"),
            ("AREA1", lambda h: f"{0.001 * (1 + h % 3):.4f}"),
            ("PIT1", lambda h: {3: "0.0", 11: ""}.get(h, f"{0.002 * (1 + h % 2):.4f}"))]


def hourly(dates, line, value):
    """A record of an hourly background or ozone file for each hour:
    line(yr, month, day, h, value(h))."""
    return [line(yr, month, day, h, value(h)) for yr, month, day, h, _ in hours(dates)]


def free(yr, month, day, h, v):
    return f"{yr} {month} {day} {h} {v:.3f}"


def no2_files(dates, formatted):
    """Background rising through the day, missing (-1) at 12 h in the
    free-format file (whose sector has a substitute); ozone falling
    through it, missing (900 in a PPB file, -1 under a format) at 7 h.
    With formatted, the records fit the runstream's formats."""
    bg = hourly(dates, (lambda yr, m, d, h, v: f"{yr:2d}{m:2d}{d:2d}{h:2d}{v:8.2f}") if formatted else free,
                lambda h: -1.0 if h == 12 and not formatted else 10.0 + 0.5 * h)
    o3 = hourly(dates, (lambda yr, m, d, h, v: f"{yr:3d}{m:3d}{d:3d}{h:3d}{v:6.1f}") if formatted else free,
                lambda h: (-1.0 if formatted else 900.0) if h == 7 else 60.0 - h)
    return bg, o3


def plain(variant, dates, levels=(10.0,), hour_range=range(1, 25), change=None):
    """A surface record and one profile record a level for each hour;
    change(yr, month, day, h, v) may alter an hour's values (a copy)."""
    sfc, pfl = [HEADER], []
    for yr, month, day, h, v in hours(dates, hour_range):
        v = dict(v)
        extra = change(yr, month, day, h, v) if change else {}
        sfc.append(surface_line(yr, month, day, jday_of(yr, month, day), h, v, **extra))
        for k, ht in enumerate(levels):
            top = 1 if k == len(levels) - 1 else 0
            lv = dict(v, wspd=v["wspd"] * (ht / levels[0]) ** 0.2)
            pfl.append(profile_line(yr, month, day, h, lv, ht=ht, top=top))
    return sfc, pfl


def rain(yr, month, day, h, v):
    """Rain from 14 to 18 h of each day."""
    if 14 <= h <= 18:
        v["rh"] = 95.0
        return {"ipcode": 11, "prate": 1.5 + 0.5 * (h - 14)}
    return {}


def calm_and_missing(yr, month, day, h, v):
    """Calm hours at 3 and 4 h; missing wind, temperature or mixing height
    at 9, 10 and 22 h."""
    if h in (3, 4):
        v["wspd"], v["wdir"] = 0.0, 0.0
    elif h == 9:
        v["wspd"], v["wdir"] = 999.0, 999.0
    elif h == 10:
        v["t"] = 999.0
    elif h == 22:
        v["zimech"], v["mol"] = -999.0, -99999.0
    return {}


def year_end():
    """The last 12 hours of 2016 and the first 12 of 2017, with the
    surface header repeated where the years meet (two files joined)."""
    first, fp = plain("0", [(16, 12, 31)], hour_range=range(13, 25))
    second, sp = plain("0", [(17, 1, 1)], hour_range=range(1, 13))
    return first + second, fp + sp


def window_traces():
    """Two levels an hour from 1 July 1 h to 2 July 18 h, the end of the
    runstream's window."""
    sfc, pfl = plain("2", [(16, 7, 1), (16, 7, 2)], levels=(10.0, 150.0))
    return sfc[:1 + 42], pfl[:2 * 42]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "corpus", "met")
    os.makedirs(out, exist_ok=True)
    july = [(16, 7, 1), (16, 7, 2)]
    seeds = {
        "seed-conc-two-days": seed("0", *plain("0", july)),
        "seed-deposition-rain": seed("1", *plain("1", july[:1], levels=(10.0, 100.0), change=rain)),
        "seed-year-end": seed("0", *year_end()),
        "seed-calm-missing": seed("0", *plain("0", july[:1], change=calm_and_missing)),
        "seed-window-traces": seed("2", *window_traces()),
        "seed-default-dayrange": seed("3", *plain("3", july[:1], change=calm_and_missing)),
        "seed-surface-only": "0" + "\n".join(plain("0", july[:1])[0]) + "\n",
        "seed-olm-hourly-files": seed("4", *plain("4", july), *no2_files(july, False)),
        "seed-olm-sectors": seed("5", *plain("5", july[:1]), *no2_files(july[:1], True)),
        "seed-hourly-stacks": seed("6", *plain("6", july[:1]),
                                   hq=houremis(july[:1], [("STACK1", stack1),
                                                          ("STACK2", lambda h: f"{20 + 0.5 * h:.2f} 400.0 15.0")])),
        "seed-hourly-area-pit": seed("7", *plain("7", july[:1]), hq=houremis(july[:1], volume_area_pit())),
        "seed-event-conc-two-days": seed("8", *plain("8", july)),
        "seed-event-calm-missing-one-day": seed("8", *plain("8", july[:1], change=calm_and_missing)),
        "seed-event-olm-hourly-files": seed("9", *plain("9", july), *no2_files(july, False)),
        "seed-event-olm-sectors": seed(":", *plain(":", july), *no2_files(july, True)),
        "seed-event-hourly-stacks": seed(";", *plain(";", july),
                                         hq=houremis(july, [("STACK1", stack1),
                                                            ("STACK2", lambda h: f"{20 + 0.5 * h:.2f} 400.0 15.0")])),
    }
    for name, text in seeds.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
