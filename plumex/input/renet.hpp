// What the polar and Cartesian receptor networks share: the frame of a
// network record (network id, STA, secondary keyword), the lists of points,
// the rows of elevations, hill heights and flagpole heights, the
// generation of the receptors and the checks at END.
//
// A network is written as records between STA and END in any order, its id
// left out on every record but STA and the first; its settings are
// collected in the network parsing state of Setup, and its receptors
// generated at END once the whole network is known. Any error inside a
// network sets RECERR, which keeps the network from being generated.
#pragma once

#include <span>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// A direction in degrees brought into (0, 360] (for input in (-360, 720]):
// 360 is subtracted from one above 360 and added to one of 0 or below.
double direction_in_range(double a);

// A secondary keyword: its handler and the record count it advances; a
// keyword that conflicts with an earlier one of the network records code
// when the count excludes is above 0.
struct Secondary {
    std::string_view word;
    void (*handler)(State&);
    int Setup::*count;
    int Setup::*excludes = nullptr;
    Code conflict = "180";
};

struct NetworkSyntax {
    std::string_view modnam;               // the network keyword's handler
    std::span<const Secondary> secondary;  // its secondary keywords but STA and END
    void (*end)(Record&);                  // its END processing
};

// One record of a network keyword: the network id (E170 for a missing or
// changed one), STA, the secondary keywords of syntax and END.
void network(State& s, const NetworkSyntax& syntax);

// ISC: the field after the last one equal to the secondary keyword KTYPE,
// where the values of the record begin (count() + 1 when there is none).
int values_from(Record& r);

// DIST, DDIR, XPNTS and YPNTS: the values of the record appended to the
// points of one axis of the current network, with E290 past the limit and
// W250 for each earlier equal point.
struct Axis {
    Array<double>& points;  // (limit, NNET)
    int& count;             // ICOUNT or JCOUNT
    int limit;              // IXM or IYM
    std::string_view limit_format;
    bool directions;        // DDIR: values brought into range
};
void append_points(Record& r, const Axis& axis);

// GDIR and XYINC: exactly n values after the keyword, read into v; false
// (RECERR set) after E200, E201, E202 or E208.
bool series_values(Record& r, int n, double* v);

// The row handlers ELEV, HILL and FLAG: a row number and its values (a
// value may carry a repeat prefix) appended to the row store.
void terhgt(State& s);
void hilhgt(State& s);
void flghgt(State& s);

// The generation at END of an open, error-free network. kind and rectyp
// name the network type ("GRIDPOLR", "GP"); itab is the receptor layout
// code when the network is the first receptor definition; point gives the
// coordinates of the point of x point (distance) i and y point (direction)
// j. Receptors go direction by direction (y row by y row), the points of
// each in their order; then the rows are placed in row-number order, and
// the network's receptors are labelled.
struct Generation {
    std::string_view modnam;
    std::string_view kind;
    std::string_view rectyp;
    int itab;
    void (*point)(const State& s, int i, int j, double& x, double& y);
};
void generate(State& s, const Generation& g);

// The opening steps of END: the network generated when it is open and
// free of errors (E200 when none is open), then closed.
void close_network(Record& r, void (*generator)(State&));

// The closing steps of END for either kind: the terrain and flagpole rows
// against the options (W213 to W216, the row counters re-aligned), the
// row counts against the points (E218), PNETID.
void end_checks(Record& r);

}  // namespace plumex
