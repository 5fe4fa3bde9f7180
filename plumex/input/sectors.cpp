// Sectors, sector ids, tables of values and read formats of the ozone and
// background inputs.
#include "plumex/input/sectors.hpp"

#include <cctype>
#include <string>

namespace plumex {

namespace {

bool begins_with_sect(std::string_view field) { return field.starts_with("SECT"); }

// The sector of an id "SECT1" to "SECT6" when it is at most nsects, else 0.
int sector_number(std::string_view field, int nsects)
{
    const std::string_view id = common::trimr(field);
    if (id.size() != 5 || !begins_with_sect(id) || id[4] < '1' || id[4] > '6') return 0;
    const int k = id[4] - '0';
    return k <= nsects ? k : 0;
}

}  // namespace

bool units_word(std::string_view word) { return one_of(word, {"PPM", "PPB", "UG/M3"}); }

void units_record(const Record& r, Text<200>& units, Detail bad)
{
    if (!r.fields(3, 3)) return;
    if (r.require(units_word(r.field(3).view()), "203", bad)) units = r.field(3);
}

void sector_starts(Record& r, std::array<double, NSECTS>& starts, int& nsects, bool& given,
                   std::string_view name)
{
    if (!r.fields(4, NSECTS + 2)) return;
    given = true;
    const int n = r.count() - 2;
    bool failed = false;
    for (int k = 1; k <= n; ++k) {
        double v = 0.0;
        int repeat = 0;  // a repeat prefix is taken as the value once
        if (!r.repeated(k + 2, v, repeat, r.detail("(A,I1)", {name, k}))) {
            failed = true;
            continue;
        }
        starts[static_cast<std::size_t>(k - 1)] = v;
        if (v >= 0.0 && v <= 360.0) continue;
        if (v > 9999.0) r.error("380", r.detail("(A,'>9999.')", {name}));
        else if (v < -999.0) r.error("380", r.detail("(A,'<-999.')", {name}));
        else r.error("380", r.detail("(A,'=',F5.0)", {name, v}));
    }
    if (failed) return;
    nsects = n;
    // Each sector must span at least 30 degrees and should span 60; the
    // last one wraps through north to the first start.
    auto width_test = [&](double width, int j) {
        if (width < 30.0) r.error("227", r.detail("(A,I1,' < 30')", {name, j}));
        else if (width < 60.0) r.warning("227", r.detail("(A,I1,' < 60')", {name, j}));
    };
    for (int j = 2; j <= n; ++j) {
        const double lo = starts[static_cast<std::size_t>(j - 2)];
        const double hi = starts[static_cast<std::size_t>(j - 1)];
        if (lo > hi) r.error("222", r.detail("(A,I1,' < #',I1)", {name, j, j - 1}));
        else width_test(hi - lo, j);
    }
    width_test(360.0 + starts[0] - starts[static_cast<std::size_t>(n - 1)], n);
}

SectorField sector_of(const Record& r, bool sectors, int nsects, const SectorRecord& layout,
                      std::string_view id_detail)
{
    const std::string_view first = r.count() >= 3 ? r.field(3).view() : std::string_view();
    if (!sectors) {
        if (!r.fields(2 + layout.least, 2 + layout.most)) return {};
        if (!r.require(!begins_with_sect(first), "171")) return {};
        return {1, 3};
    }
    const int params = r.count() - 2;
    if (params < 1) {
        r.error("200");
        return {};
    }
    if (params < layout.least + 1) {
        const bool lone = layout.lone_id_tested && params == layout.least && !begins_with_sect(first);
        if (lone) r.error("203", id_detail);
        else r.error("201");
        return {};
    }
    if (params > layout.most + 1) {
        r.error("202");
        return {};
    }
    const int k = sector_number(first, nsects);
    if (!r.require(k > 0, "203", id_detail)) return {};
    return {k, 4};
}

Text<12> qualifier_detail(bool sectors, int k, std::string_view qualifier)
{
    const std::string_view q = common::trimr(qualifier);
    if (!sectors) return Text<12>(q);
    return Text<12>(std::string(q.size() > 6 ? "SEC" : "SECT") + std::to_string(k) + " " +
                    std::string(q));
}

void fill_values(const Record& r, int from, Array<double>& table, int k, int most, int& set,
                 Detail too_many)
{
    int n = set;
    for (int i = from; i <= r.count(); ++i) {
        double v = 0.0;
        int repeat = 0;
        if (!r.repeated(i, v, repeat)) continue;
        for (int copy = 0; copy < repeat; ++copy) {
            if (++n > most) {
                r.error("231", too_many);
                set = n;
                return;
            }
            // The pre-scan sized the table for the largest qualifier in use.
            if (n <= table.extent(1) && k <= table.extent(2)) table(n, k) = v;
            if (v < 0.0) r.error("209");
        }
    }
    set = n;
}

void read_format(const Record& r, int i, Text<200>& form, const platform::Format*& parsed,
                 bool invalid_chars, Detail bad)
{
    parsed = nullptr;
    const int len = r.length(i);
    if (len > 200) {
        r.error("292", r.detail("('LEN=',I6)", {len}));
        return;
    }
    if (r.is(i, "FREE")) {
        form = "FREE";
        return;
    }
    form = r.typed(i);
    // The record holds four integers and one real: the descriptor letters
    // are counted as a guard (a repeat count is not, a letter in a quoted
    // text is).
    int ints = 0, reals = 0;
    for (const char c : form.trimmed()) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == 'I') {
            ++ints;
        } else if (u == 'D' || u == 'E' || u == 'F') {
            ++reals;
        } else if (invalid_chars && (c == '"' || c == '\'' || c == '-' || c == ';')) {
            const std::string detail = std::string("InvalidChr ") + c;
            r.warning("292", std::string_view(detail));
        }
    }
    if (ints < 1 || ints > 4) r.warning("292", r.detail("('NumInts= ',I3)", {ints}));
    if (reals != 1) r.warning("292", r.detail("('NumReal= ',I3)", {reals}));
    // Parsed here once; a text that is no format, or one without a data
    // descriptor, could read no record of the file.
    const platform::Format* f = r.s.io.format(form.trimmed());
    if (f == nullptr || !f->has_data_descriptor()) {
        r.error("292", bad);
        return;
    }
    parsed = f;
}

}  // namespace plumex
