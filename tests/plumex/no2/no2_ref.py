# The expected values of no2_test.cpp, worked from the formulas of the NO2
# conversions: the ozone-limited share of OLM (a single source and an OLM
# group pooling its members) and the ARM2 ratio polynomial of the total
# NOx, held between the minimum and maximum ratios (0.5 and 0.9).
NO_MASS = 0.6521739130434783  # 30/46
O3_TO_NO2 = 0.9583333333333334  # 46/48


def share(n, a, b, o3, equil=0.9, missing=False):
    """NO2 share of total NOx n, in-stack NO2 a and NO b (NO mass)."""
    if missing or b / 30.0 <= o3 / 48.0:
        return min(1.0, equil)
    if n > 0:
        return min((a + O3_TO_NO2 * o3) / n, 1.0, equil)
    return min(1.0, equil)


def single(nox, ratio, o3, equil=0.9, missing=False):
    return share(nox, ratio * nox, (1.0 - ratio) * nox * NO_MASS, o3, equil, missing)


def pooled(members, o3, equil=0.9):
    n = sum(x for x, _ in members)
    a = sum(r * x for x, r in members)
    b = sum((1.0 - r) * x * NO_MASS for x, r in members)
    return share(n, a, b, o3, equil)


def arm2(x, lo=0.5, hi=0.9):
    r = (-1.1723e-17 * x ** 6 + 4.2795e-14 * x ** 5 - 5.8345e-11 * x ** 4 + 3.4555e-8 * x ** 3
         - 5.6062e-6 * x ** 2 - 0.0027383 * x + 1.2441)
    if r > hi:
        return hi
    if r < lo:
        return lo
    return r


def main():
    print("OlmShareOfASingleSource")
    for nox, ratio, equil, o3, missing in [(200, 0.2, 0.9, 50, False), (46, 0.0, 1.0, 48, False),
                                           (46, 0.0, 1.0, 47.9, False), (46, 0.0, 1.2, 1000, False),
                                           (200, 0.2, 0.9, 50, True), (-10, 0.2, 0.9, 0, False),
                                           (100, 1.0, 0.9, 0, False)]:
        print(" ", nox, ratio, equil, o3, missing, repr(single(nox, ratio, o3, equil, missing)))
    print("OlmGroupPoolsItsMembers (ozone 40)")
    print("  pooled 150 at 0.1 with 50 at 0.3", repr(pooled([(150, 0.1), (50, 0.3)], 40)))
    print("  alone: 150 at 0.1", repr(single(150, 0.1, 40)), " 50 at 0.3", repr(single(50, 0.3, 40)),
          " 200 at 0.2", repr(single(200, 0.2, 40)))
    print("Arm2RatioOfTheReceptorsTotalNox")
    for x in (120, 180, 320, 0, 250):
        print(" ", x, repr(arm2(x)))
    print("EvalfileRecordsCarryEachSourcesConvertedValueAndDistance")
    print("  OLM: source 1 (200 at rate 10)", repr(single(200, 0.2, 40) * 200 / 10),
          " source 2 (100 at rate 5)", repr(single(100, 0.2, 40) * 100 / 5))
    print("  ARM2 (total 250): source 1", repr(arm2(250) * 200 / 10), " source 2", repr(arm2(250) * 100 / 5))


if __name__ == "__main__":
    main()
