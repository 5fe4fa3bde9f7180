# The expected values of urbgrid_test.cpp, worked from the formulas of the
# urban boundary layer: the mixing height, convective velocity, friction
# velocity and Monin-Obukhov length of an area from its population, and the
# urban sigma-v, sigma-w and potential-temperature profiles.
import math

THIRD = 1.0 / 3.0
G = 9.80616


def urban_scales(pop, urbz0, ustar=0.3, ta=290.0, sfcz0=0.1, zimech=300.0):
    r = pop / 2000000.0
    dt = 12.0 * (1.0 + 0.1 * math.log(r))
    ziurb = 400.0 * r ** 0.25
    h = dt * 0.03 * ustar
    wstr = ((G / ta) * h * ziurb) ** THIRD
    z0u = max(urbz0, sfcz0)
    a = 7.0 * z0u / ziurb
    b = 7.0 * z0u / max(zimech, ziurb)
    u = wstr * math.sqrt(1.6 * a ** (2.0 * THIRD)) / (1.3 * math.sqrt(1.0 - b))
    ustr = u if u > ustar else ustar
    obulen = -(ustr ** 3 * ta) / (h * 3.922464)
    return ziurb, wstr, ustr, obulen


def sigma_v(z, w, zu, rural):
    s = 0.35 * w * w
    if z <= zu:
        v = math.sqrt(s)
    elif z <= 1.2 * zu:
        v = math.sqrt(s + (z - zu) / (1.2 * zu - zu) * (min(s, 0.25) - s))
    else:
        v = min(math.sqrt(s), 0.5)
    return math.sqrt(rural * rural + v * v)


def sigma_w(z, w, zu, rural):
    s = 0.35 * w * w
    if z <= 0.1 * zu:
        v = math.sqrt(1.6 * (z / zu) ** (2.0 * THIRD) * w * w)
    elif z <= zu:
        v = math.sqrt(s)
    else:
        v = math.sqrt(s * math.exp(-6.0 * (z - zu) / zu))
    return math.sqrt(v * v + rural * rural), v


def main():
    print("MixingHeightAndScalesFromPopulation")
    for pop in (2.0e6, 2.0e5):
        print(" ", pop, [repr(v) for v in urban_scales(pop, 1.0)])
    print("UrbanRoughnessAtLeastRuralAndUrbanFrictionVelocityAboveRural")
    print(" ", [repr(v) for v in urban_scales(2.0e6, 0.5, sfcz0=1.2)])
    print("UrbanProfiles (w* 2, ZIURB 400, rural sigma-v 0, sigma-w 0.2, gradient 0.01)")
    for z in (20.0, 400.0, 450.0, 500.0, 2000.0):
        sw, bare = sigma_w(z, 2.0, 400.0, 0.2)
        print("  z", z, "sv", repr(sigma_v(z, 2.0, 400.0, 0.0)), "sw", repr(sw), "urban sw", repr(bare))
    theta_r = 290.0 + 0.00977 * 2.0
    print("  pt at 450", repr(theta_r + 1e-5 * 398 + 50.0 * (1e-5 + 0.01) / 2.0),
          "(the trapezoid steps from 2 m)")
    print("  ZIURB 250: sv at 250", repr(sigma_v(250.0, 2.0, 250.0, 0.0)), "at 300",
          repr(sigma_v(300.0, 2.0, 250.0, 0.0)))
    print("  rural sigma-v 0.3, at 450", repr(sigma_v(450.0, 2.0, 400.0, 0.3)))


if __name__ == "__main__":
    main()
