// The geometry of an open pit: wind angle, along-wind length, relative
// depth, emitting fraction and the effective pit with its debug blocks.
#include "plumex/plume/pit_geometry.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/format.hpp"
#include "plumex/framework/debug_formats.hpp"

namespace plumex {

namespace {

// A pit has four corners; entry 4 repeats entry 0, as vertex 5 repeats
// vertex 1.
constexpr std::size_t NCORNER = 4;

struct Corners {
    std::array<double, NCORNER + 1> x{}, y{};
};

// c in the wind's frame: x along the wind (growing downwind), y across it.
Corners wind_frame(const Corners& c, double wdsin, double wdcos)
{
    Corners r;
    for (std::size_t i = 0; i <= NCORNER; ++i) {
        r.x[i] = -(c.x[i] * wdsin + c.y[i] * wdcos);
        r.y[i] = c.x[i] * wdcos - c.y[i] * wdsin;
    }
    return r;
}

// What the debug blocks of piteff report.
struct PitReport {
    Corners pit, eff;  // the pit's corners and the effective pit's
    int iup = 0;       // the upwind corner
    double len = 0, wid = 0, orient = 0;  // effective length, width, orientation (degrees)
};

// The three blocks on one debug file; area_file: the area debug file,
// which also gets a closing empty line after the first block and the
// emitting fraction in the second.
std::string pit_blocks(const State& s, const Work& w, bool area_file, const PitReport& r)
{
    using platform::Value;
    std::string t;
    const auto line = [&t](std::initializer_list<Value> items) {
        platform::write_list(std::span<const Value>(items.begin(), items.size()), t);
    };
    const auto formatted = [&](DebugFormat f, std::initializer_list<Value> items) {
        if (const platform::Format* fmt = debug_format(s, f))
            platform::ignore(platform::write_formatted(*fmt, std::span<const Value>(items.begin(), items.size()), t),
                             "a debug format of the program's own");
    };
    const auto corners = [&](DebugFormat f, const Corners& c) {
        formatted(f, {c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]});
    };
    const auto table = [&](const char* title, const char* rule, const Corners& c) {
        line({});
        line({title});
        line({rule});
        formatted(DebugFormat::pit_heading, {});
        corners(DebugFormat::pit_user, c);
        corners(DebugFormat::pit_wind, wind_frame(c, w.WDSIN, w.WDCOS));
        line({});
    };

    table("ACTUAL PIT COORDINATES:", "----------------------", r.pit);
    line({" UPWIND VERTEX OF THE PIT        = ", r.iup});
    line({" WIND DIR W.R.T. PIT LONG AXIS   = ", w.THETA});
    line({" ALONGWIND LENGTH OF THE PIT     = ", w.PITL});
    line({" RELATIVE DEPTH OF THE PIT       = ", w.PDREL});
    if (area_file) line({});

    table("EFFECTIVE PIT COORDINATES:", "-------------------------", r.eff);
    line({" EFFECTIVE PIT LENGTH            = ", r.len});
    line({" EFFECTIVE PIT WIDTH             = ", r.wid});
    line({" ORIENTATION RELATIVE TO NORTH   = ", r.orient});
    if (area_file) line({" FRACTIONAL SIZE OF EFF PIT AREA = ", w.PITFRA});

    line({});
    line({" X-COORD FOR CENTER OF EFF PIT   = ", w.XCNTR});
    line({" Y-COORD FOR CENTER OF EFF PIT   = ", w.YCNTR});
    return t;
}

}  // namespace

void lwind(SourceWork& w)
{
    const double afv = w.AFV, alpha = w.PALPHA;
    double d = afv - alpha;
    if (std::fabs(d) > 90.0) {
        // Fold by half turns until the wind lies within 90 degrees of the axis.
        if (afv > alpha) {
            for (const double turn : {180.0, 360.0, 540.0}) {
                if (d > 90.0) d = afv - turn - alpha;
            }
        } else {
            for (const double turn : {180.0, 360.0, 540.0}) {
                if (d < -90.0) d = afv + turn - alpha;
            }
        }
    }
    w.THETA = std::fabs(d);
    w.PITL = (1.0 - w.THETA / 90.0) * w.PITLEN + (w.THETA / 90.0) * w.PITWID;
}

void pdepth(SourceWork& w) { w.PDREL = (w.PDEFF - w.EMIHGT) / w.PITL; }

void ptfrac(SourceWork& w)
{
    w.PITFRA = w.PDREL >= 0.2 ? 0.08 : std::sqrt(1.0 - 1.7 * std::cbrt(w.PDREL));
}

void piteff(const State& s, Work& w)
{
    PitReport r;
    for (std::size_t i = 0; i <= NCORNER; ++i) {
        r.pit.x[i] = w.XVERT[i];
        r.pit.y[i] = w.YVERT[i];
    }

    // The upwind corner: the first of the corners furthest upwind, a later
    // one taking its place only when more than 1e-5 m further upwind.
    const Corners wf = wind_frame(r.pit, w.WDSIN, w.WDCOS);
    double m = 1.0e20;
    for (std::size_t i = 0; i < NCORNER; ++i) {
        if (wf.x[i] < m) {
            r.iup = static_cast<int>(i) + 1;
            m = wf.x[i] - 1.0e-5;
        }
    }

    // The effective sides: their product is PITFRA times the pit's area.
    r.orient = (r.iup - 1) * 90.0 + w.ANGLE;
    const double c = std::cos(w.THETA * s.cst.DTORAD);
    const double c2 = c * c;
    r.len = w.PITLEN * std::pow(w.PITFRA, c2);
    r.wid = w.PITWID * std::pow(w.PITFRA, 1.0 - c2);
    const bool odd = r.iup == 1 || r.iup == 3;
    const bool long_x = w.XINIT > w.YINIT;  // the pit's X side is its long one
    w.XEFF = odd != long_x ? r.wid : r.len;
    w.YEFF = odd != long_x ? r.len : r.wid;

    // From the upwind corner: YEFF along the orientation, then XEFF at a
    // right angle clockwise, and back.
    const double a = r.orient * s.cst.DTORAD;
    const double sa = std::sin(a), ca = std::cos(a);
    Corners& e = r.eff;
    e.x[0] = r.pit.x[static_cast<std::size_t>(r.iup - 1)];
    e.y[0] = r.pit.y[static_cast<std::size_t>(r.iup - 1)];
    e.x[1] = e.x[0] + w.YEFF * sa;
    e.y[1] = e.y[0] + w.YEFF * ca;
    e.x[2] = e.x[1] + w.XEFF * ca;
    e.y[2] = e.y[1] - w.XEFF * sa;
    e.x[3] = e.x[2] - w.YEFF * sa;
    e.y[3] = e.y[2] - w.YEFF * ca;
    e.x[4] = e.x[0];
    e.y[4] = e.y[0];

    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i <= NCORNER; ++i) {
        w.XVERT[i] = e.x[i];
        w.YVERT[i] = e.y[i];
        if (i < NCORNER) {
            sx += e.x[i];
            sy += e.y[i];
        }
    }
    w.XCNTR = sx / NCORNER;
    w.YCNTR = sy / NCORNER;

    if (s.ctl.AREADBG) w.sink.record_text(s.fil.AREADBUNT, pit_blocks(s, w, true, r));
    if (s.ctl.DEBUG) w.sink.record_text(s.fil.DBGUNT, pit_blocks(s, w, false, r));
}

}  // namespace plumex
