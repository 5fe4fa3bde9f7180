# The domain limits of the mixed-basis domain tests of initer_dem_test.cpp: the geographic
# coordinates of the UTM nodes and the UTM coordinates of the geographic
# nodes, by the forward series of the UTM conversion (tm_series.py), and the
# limits halfway between neighbouring nodes.
import contextlib
import io
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "geodesy"))
GRS80 = (6378137.0, 6356752.31414)
CLARKE = (6378206.4, 6356583.8)


def fwd(latd, lond, zone, ab):
    with contextlib.redirect_stdout(io.StringIO()):  # tm_series prints its own cases
        from tm_series import fwd as f
    return f(latd, lond, zone, *ab)


def inverse(e, n, zone, ab):
    """Latitude and longitude (arc-seconds, west negative) of (e, n) by
    Newton's method on the forward series."""
    lat, lon = 36.0, -81.0
    for _ in range(30):
        e0, n0 = fwd(lat, lon, zone, ab)
        h = 1e-6
        e1, n1 = fwd(lat + h, lon, zone, ab)
        e2, n2 = fwd(lat, lon + h, zone, ab)
        a, b, c, d = (e1 - e0) / h, (e2 - e0) / h, (n1 - n0) / h, (n2 - n0) / h
        det = a * d - b * c
        dlat = (d * (e - e0) - b * (n - n0)) / det
        dlon = (-c * (e - e0) + a * (n - n0)) / det
        lat, lon = lat + dlat, lon + dlon
    return lat * 3600, lon * 3600


def mid(a, b):
    return 0.5 * (a + b)


# A UTM file in zone 17 (GRS80): profiles at 500000 + 30 k, nodes at
# 4000000 + 30 n; the limits in arc-seconds between profiles 1-2 and 3-4
# and between nodes 1-2 and 3-4 (latitudes along profile 2).
lon = [inverse(500000 + 30 * k, 4000000, 17, GRS80)[1] for k in range(4)]
lat = [inverse(500030, 4000000 + 30 * n, 17, GRS80)[0] for n in range(4)]
print("LAT over UTM: lon %.4f %.4f  lat %.4f %.4f" % (mid(lon[0], lon[1]), mid(lon[2], lon[3]),
                                                     mid(lat[0], lat[1]), mid(lat[2], lat[3])))
print("  profile longitudes", ["%.4f" % v for v in lon], "node latitudes", ["%.4f" % v for v in lat])
# A geographic file (Clarke 1866, datum 1): profiles at 81W + 2 k
# arc-seconds, nodes at 36N + 2 n arc-seconds; the limits in metres.
east = [fwd(36.0, -81.0 + 2 * k / 3600, 17, CLARKE)[0] for k in range(4)]
north = [fwd(36.0 + 2 * n / 3600, -81.0 + 2 / 3600, 17, CLARKE)[1] for n in range(4)]
print("UTM over geographic: east %.3f %.3f  north %.3f %.3f" % (mid(east[0], east[1]), mid(east[2], east[3]),
                                                               mid(north[0], north[1]), mid(north[2], north[3])))
print("  profile eastings", ["%.3f" % v for v in east], "node northings", ["%.3f" % v for v in north])
