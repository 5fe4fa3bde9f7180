// CO GASDEPVD, GDLANUSE, GDSEASON, GASDEPDF and ERRORFIL: the gas
// deposition defaults and the detailed-message file.
#include <array>
#include <cstddef>

#include "common/nint.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

// A table of categories, one value a field, a repeat prefix storing the
// value n times, in entries 1, 2, ... of the table; top is the largest
// valid category. The hourly gas calculation looks up every entry, so a
// record that leaves entries without a category is refused (E201).
template <std::size_t N>
void categories(Record& r, std::array<int, N>& table, int top)
{
    constexpr int size = static_cast<int>(N);
    if (!r.fields(3, size + 2)) return;
    int iset = 0;
    for (int i = 3; i <= r.count(); ++i) {
        float value = 0.0f;
        int copies = 0;
        if (!r.repeated(i, value, copies)) continue;
        for (int k = 0; k < copies; ++k) {
            ++iset;
            if (iset > size) {
                if (r.fatal_limit_passed()) break;
                r.error("234");
                continue;
            }
            const int category = common::nint(value);
            if (category < 1 || category > top) {
                r.error("380");
                continue;
            }
            table[static_cast<std::size_t>(iset - 1)] = category;
        }
    }
    if (iset < size) r.error("201");
}

}  // namespace

void gvsubd(State& s)
{
    Record r(s, "GVSUBD");
    Deposition& d = s.dep;
    if (!r.fields(3, 3)) return;
    double v = 0.0;
    if (!r.real(3, v)) return;
    d.USERVD = v;
    if (v < 0.0) r.error("209", " USERVD ");
    else if (v == 0.0) r.error("380", "USERVD=0");
    else if (v > 0.05) r.warning("320", " USERVD ");
    d.LUSERVD = true;
}

void gdland(State& s)
{
    Record r(s, "GDLAND");
    categories(r, s.dep.ILAND_GD, 9);
}

void gdseas(State& s)
{
    Record r(s, "GDSEAS");
    categories(r, s.dep.ISEAS_GD, 5);
}

void gddef(State& s)
{
    Record r(s, "GDDEF");
    Deposition& d = s.dep;
    if (!r.fields(5, 6)) return;
    // Each factor is kept as soon as it is read.
    if (!r.real(3, d.FO) || !r.real(4, d.FSEAS2) || !r.real(5, d.FSEAS5)) return;
    if (r.count() == 6) d.REFSPE = r.field(6).view().substr(0, 40);
    else d.REFSPE.clear();
}

void errfil(State& s)
{
    Record r(s, "ERRFIL");
    Control& c = s.ctl;
    if (!r.fields(2, 3)) return;
    Text<200> name;
    if (!r.output_name(3, name, "ERRORS.LST")) return;
    c.ERRLST = true;
    c.MSGFIL = name;
}

}  // namespace plumex
