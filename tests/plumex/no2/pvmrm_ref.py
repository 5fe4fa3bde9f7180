# Expected values of pvmrm_test.cpp: the NOx moles of two stacks inside
# one volume (receptor_moles), and the lateral spread of its dominant area
# (PvmrmAreaTest): the area's own plume at the receptor 400 m downwind of
# its centre in the fixture's stable hour, released at 2 m with the
# receptor at the ground. Its plume-layer values are the averages over the
# layer from the ground to 5 m (plume and receptor both at most 5 m up;
# so too for the open pit of OpenPitDominantSource, released at 0 m), its
# ambient sigma-y the stable-plume formula with them at the plume height.
import math

# The 87 heights of the grid.
GRIDHT = ([0, 0.5, 1, 2, 4, 8, 14, 20] + list(range(30, 101, 10)) + list(range(120, 201, 20))
          + list(range(250, 2001, 50)) + list(range(2100, 5001, 100)))
assert len(GRIDHT) == 87

# The fixture's stable hour (tests/plumex/plume/source_fixture.hpp).
ZIMECH, ZI = 300.0, 300.0
SVMIN, WSMIN = 0.2, 0.2828


def ws(z):
    return 1.0 + 0.8 * math.log1p(z)


def sv(z):
    return 0.4 + 0.0002 * z


def locate(z):
    """The 1-based level at or below z."""
    k = 0
    while k < len(GRIDHT) and GRIDHT[k] <= z:
        k += 1
    return k


def interp(f, k, z):
    """f at z between levels k and k + 1 (1-based)."""
    h0, h1 = GRIDHT[k - 1], GRIDHT[k]
    return f(h0) + (z - h0) / (h1 - h0) * (f(h1) - f(h0))


def layer_average(f, zb, zt):
    """The average of the gridded profile f over [zb, zt]."""
    nt = min(locate(zt), 86)
    nb = min(locate(zb) + 1, 87)
    if zb < 0.5:
        zb, nb = 0.5, 2
    if zt < 0.51:
        zt, nt = 0.51, 2
    if nb > nt:
        return interp(f, nb - 1, 0.5 * (zb + zt))
    h = lambda i: GRIDHT[i - 1]
    s = sum(0.5 * (h(i) - h(i - 1)) * (f(h(i)) + f(h(i - 1))) for i in range(nb + 1, nt + 1))
    b = 0.5 * (h(nb) - zb) * (f(h(nb)) + interp(f, nb - 1, zb))
    t = 0.5 * (zt - h(nt)) * (f(h(nt)) + interp(f, nt, zt))
    return (s + b + t) / (zt - zb)


def stable_sigy(u, v, he, x):
    f = he / 0.46 if he >= 0.46 else 1.0
    t = (ZIMECH / (156.0 * v)) * f
    return max(v / u, 0.05) * x / (1.0 + x / (2.0 * u * t)) ** 0.3


def receptor_moles():
    """NOx moles of EachReceptorSumsOnlyTheSourcesInItsOwnVolume: two
    stacks of 100 g/s, in-stack ratio 0.1, both inside the volume, in an
    hour whose wind is 4 m/s at every height. The dominant plume's
    effective speed is the layer average of that profile over whatever
    layer the plume takes (any layer gives 4 m/s), above the floor WSMIN;
    the moles are (1 - ratio) QSUM DISTDOM / (46 UEFFDOM)."""
    wind = lambda z: 4.0
    for zb, zt in [(0.0, 5.0), (12.5, 87.0), (30.0, 30.4), (150.0, 260.0)]:
        assert abs(layer_average(wind, zb, zt) - 4.0) < 1e-14
    ueff = max(4.0, WSMIN)
    qsum, ratio = 200.0, 0.1
    for distdom in (500.0, 600.0, 900.0, 1000.0):
        print("DISTDOM", distdom, "NOxMOLES", repr((1.0 - ratio) * qsum * distdom / (46.0 * ueff)))


def main():
    receptor_moles()
    he, x = 2.0, 400.0
    u = layer_average(ws, 0.0, min(5.0, ZI))
    v = layer_average(sv, 0.0, min(5.0, ZI))
    v = max(0.05 * u, max(v, SVMIN))
    u = max(u, WSMIN)
    sy = stable_sigy(u, v, he, x)
    print("UEFF", repr(u), "SVEFF", repr(v))
    print("SYAMB at 400 m", repr(sy), "4.3 SYAMB", repr(4.3 * sy))
    print("with a later source's state (UEFF 7, SVEFF 1.3, HE 40):", repr(4.3 * stable_sigy(7.0, 1.3, 40.0, x)))


if __name__ == "__main__":
    main()
