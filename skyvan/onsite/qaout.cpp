// The onsite QAOUT file's hours: the open hour written as one record group
// in the declared layout (oswrte).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "platform/format_control.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/stage.hpp"

namespace skyvan {

namespace {

int items(const Onsite& o, int irec) { return std::clamp(o.OSDNUM[static_cast<std::size_t>(irec - 1)], 0, Onsite::MAXITEM); }

// The items of READ record irec from hour h: the date items of READ
// record 1 as integers, the rest as reals.
std::vector<platform::Value> line_values(State& s, Onsite::Hour& h, int irec)
{
    const Onsite& o = s.onsite;
    const int n = items(o, irec), ndate = irec == 1 ? std::clamp(o.NDATE, 0, n) : 0;
    std::vector<platform::Value> values;
    for (int k = 1; k <= n; ++k) {
        const int v = o.OSDVAR(irec, k), l = o.OSDLEV(irec, k);
        const bool placed = v >= HFLX && v <= OSMN && (!is_tower(v) || (l >= 1 && l <= Onsite::MAXLEV));
        const float x = !placed ? 0.0F : is_date(v) ? static_cast<float>(hour_date(h, v)) : hour_value(h, v, is_tower(v) ? l : 0);
        if (k <= ndate) values.emplace_back(placed && is_date(v) ? hour_date(h, v) : static_cast<int>(std::lround(x)));
        else values.emplace_back(x);
    }
    return values;
}

// The records of one line under the layout of READ record irec; false when
// the layout cannot be applied. overflowed tells whether a field was
// written as asterisks.
bool format_line(State& s, int irec, const std::vector<platform::Value>& values, std::string& out, bool& overflowed)
{
    overflowed = false;
    const std::string_view fmt = common::trimr(s.onsite.OSFRMT[static_cast<std::size_t>(irec - 1)]);
    if (common::triml(fmt) == "*") {
        platform::write_list(values, out);
        return true;
    }
    platform::Status st = platform::Status::ok;
    const platform::Format* parsed = s.io.format(fmt, &st);
    return parsed && platform::ok(platform::write_formatted(*parsed, values, out, &overflowed));
}

// The text of data edit descriptor n as a layout gives it (F5.1, I2, A8).
std::string descriptor_text(const platform::Node& n)
{
    using Op = platform::Node::Op;
    static constexpr std::array<std::string_view, 9> NAMES = {"I", "F", "E", "ES", "EN", "D", "G", "L", "A"};
    std::string out(NAMES[static_cast<std::size_t>(n.op)]);
    auto number = [&out](char lead, int x) {
        if (lead != ' ') out.push_back(lead);
        out.append(std::to_string(x));
    };
    if (n.w >= 0) number(' ', n.w);
    if (n.d >= 0 && n.op != Op::L && n.op != Op::A) number('.', n.d);
    if (n.e >= 0) number('E', n.e);
    return out;
}

// The data edit descriptor that takes item k (from 1) of a write under fmt,
// empty when none does.
std::string descriptor_of_item(const platform::Format& fmt, int k)
{
    platform::FormatWalk walk(fmt);
    int taken = 0;
    for (;;) {
        const platform::Node* n = nullptr;
        const auto step = walk.next(taken < k, n);
        if (step == platform::FormatWalk::Step::done || step == platform::FormatWalk::Step::no_data) return {};
        if (step != platform::FormatWalk::Step::node || !n->is_data()) continue;
        if (++taken == k) return descriptor_text(*n);
    }
}

// Why line irec of the hour cannot be written so that the merge reads it
// back, as a second message line naming the READ record, the variable and
// the cause; empty when no single item is the cause.
std::string unwritable_item(State& s, int irec, const std::vector<platform::Value>& values)
{
    const Onsite& o = s.onsite;
    const std::string_view fmt = common::trimr(o.OSFRMT[static_cast<std::size_t>(irec - 1)]);
    const bool free = common::triml(fmt) == "*";
    platform::Status st = platform::Status::ok;
    const platform::Format* parsed = free ? nullptr : s.io.format(fmt, &st);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const auto ik = static_cast<int>(k) + 1;
        const std::string name = item_name(o.OSDVAR(irec, ik), o.OSDLEV(irec, ik));
        const platform::Value& x = values[k];
        const bool real = x.kind == platform::Value::Kind::real4 || x.kind == platform::Value::Kind::real8;
        if (real && !std::isfinite(x.d)) {
            return std::string(common::trimr(
                common::write_text<120>(s.io.formats, "(' Value of ',A,' on READ record ',I2,' is not a finite number')",
                                        {std::string_view(name), irec})
                    .view()));
        }
        if (!parsed) continue;
        // Item k alone against the layout: every other item made 0, which
        // fits any numeric field.
        std::vector<platform::Value> alone;
        for (std::size_t j = 0; j < values.size(); ++j) {
            const platform::Value& y = values[j];
            alone.push_back(j == k ? y : y.kind == platform::Value::Kind::integer ? platform::Value(0) : platform::Value(0.0F));
        }
        std::string out;
        bool overflowed = false;
        platform::ignore(platform::write_formatted(*parsed, alone, out, &overflowed),
                         "a field that does not take its item is written as asterisks, tested");
        if (!overflowed) continue;
        const std::string desc = descriptor_of_item(*parsed, ik);
        return std::string(common::trimr(
            common::write_text<120>(s.io.formats, "(' Value of ',A,' on READ record ',I2,' too wide for its field ',A)",
                                    {std::string_view(name), irec, std::string_view(desc)})
                .view()));
    }
    return {};
}

}  // namespace

void oswrte(State& s, int kount, int& istat)
{
    Onsite& o = s.onsite;
    if (o.WRITE_FAILED) {
        istat = 1;
        return;
    }
    Onsite::Hour& r = o.staged;
    hour_date(r, OSDY) = o.OSCDY;
    hour_date(r, OSMO) = o.OSCMO;
    hour_date(r, OSYR) = o.OSCYR;
    hour_date(r, OSHR) = o.OSCHR;
    hour_date(r, OSMN) = static_cast<int>(std::lround(o.missing(OSMN)));
    for (int v = HFLX; v <= TSKC; v = next_scalar(v)) hour_value(r, v, 0) = hour_cell(s, v, 0);
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        for (int l = 1; l <= std::clamp(o.NLEV, 0, Onsite::MAXLEV); ++l) hour_value(r, v, l) = hour_cell(s, v, l);
    }
    for (int irec = 1; irec <= std::clamp(o.NREAD, 0, Onsite::MAXREAD); ++irec) {
        // A value too wide for its field would go out as asterisks, and one
        // that is not a finite number as a text: neither reads back in the
        // merge, so the write fails, naming the item that caused it.
        std::string out;
        bool overflowed = false;
        const std::vector<platform::Value> values = line_values(s, r, irec);
        const bool finite = std::all_of(values.begin(), values.end(), [](const platform::Value& x) {
            return x.kind != platform::Value::Kind::real4 || std::isfinite(x.d);
        });
        const bool formatted = finite && format_line(s, irec, values, out, overflowed) && !overflowed;
        if (!formatted || !platform::ok(s.io.write_text(s.units.OS_QAOUT, out))) {
            errhdl(s, kount, "ONSITE", "E53", "OSWRTE  ",
                   common::write_text<120>(s.io.formats, "(' ERROR WRITING ONSITE DATA RECORD #',I5 )", {kount}).view());
            if (!formatted) {
                if (const std::string cause = unwritable_item(s, irec, values); !cause.empty()) {
                    errhdl(s, kount, "ONSITE", "E53", "OSWRTE  ", cause);
                }
            }
            o.WRITE_FAILED = true;
            istat = 1;
            return;
        }
    }
}

}  // namespace skyvan
