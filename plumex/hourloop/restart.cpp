// The restart file: rsdump saves what the run has accumulated so far,
// rsinit takes it back at the start of a later run (an interrupted run
// continued, or the next year of a MULTYEAR chain). The file is
// unformatted: the restart date and hour count, the six counts of the
// run, then one record per array or counter block, present as the run's
// switches say.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/cleanup.hpp"
#include "platform/runfiles.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Status;

constexpr std::string_view HINT_SAVE = "SAVEFILE", HINT_INIT = "INITFILE";
constexpr int TOP_PERIOD = 10;  // the ten highest PERIOD averages

// The counts of record 2: NHIVAL, NMXVAL, NUMREC, NUMGRP, NUMAVE, NUMTYP.
using Counts = std::array<std::int32_t, 6>;

Counts run_counts(const State& s)
{
    return {s.out.NHIVAL, s.sz.NMXVAL, s.rec.NUMREC, s.grp.NUMGRP, s.opt.NUMAVE, s.opt.NUMTYP};
}

// The elements of an array over the first counts of its dimensions, in
// storage order (first index fastest).
template <class T>
struct Box {
    Array<T>* array;
    std::vector<long long> counts;

    std::size_t elements() const
    {
        std::size_t n = 1;
        for (long long c : counts) n *= static_cast<std::size_t>(c > 0 ? c : 0);
        return n;
    }
    // The counts lie inside the array's bounds (none counted: always).
    bool fits() const
    {
        if (elements() == 0) return true;
        if (!array->allocated() || array->rank() != static_cast<int>(counts.size())) return false;
        for (std::size_t d = 0; d < counts.size(); ++d) {
            if (counts[d] > array->extent(static_cast<int>(d) + 1)) return false;
        }
        return true;
    }
    template <class F>
    void each(F f) const
    {
        if (elements() == 0) return;
        const std::size_t rank = counts.size();
        std::vector<long long> stride(rank, 1), idx(rank, 0);
        for (std::size_t d = 1; d < rank; ++d) stride[d] = stride[d - 1] * array->extent(static_cast<int>(d));
        T* data = array->data();
        while (true) {
            long long off = 0;
            for (std::size_t d = 0; d < rank; ++d) off += idx[d] * stride[d];
            f(data[off]);
            std::size_t d = 0;
            while (d < rank && ++idx[d] == counts[d]) idx[d++] = 0;
            if (d == rank) return;
        }
    }
};

// A record of single counters.
struct Ints {
    std::vector<std::int32_t*> values;
};

using Content = std::variant<Box<double>, Box<std::int32_t>, Box<Text<1>>, Ints>;

std::size_t element_bytes(const Content& c)
{
    switch (c.index()) {
    case 0: return 8;
    case 2: return 1;
    default: return 4;
    }
}

std::size_t record_bytes(const Content& c)
{
    if (const Ints* i = std::get_if<Ints>(&c)) return 4 * i->values.size();
    return element_bytes(c) * std::visit(
                                  [](const auto& b) -> std::size_t {
                                      if constexpr (std::is_same_v<std::decay_t<decltype(b)>, Ints>) return 0;
                                      else return b.elements();
                                  },
                                  c);
}

// The records after record 2 that the run's switches give, for the counts
// c and numyrs complete years in the by-year daily values.
std::vector<Content> records(State& s, const Counts& c, int numyrs)
{
    const Options& o = s.opt;
    Results& r = s.res;
    const long long hi = c[0], mx = c[1], rec = c[2], grp = c[3], ave = c[4], typ = c[5];
    std::vector<Content> v;
    if (hi > 0) {
        v.emplace_back(Box<double>{&r.HIVALU, {rec, hi, grp, ave, typ}});
        v.emplace_back(Box<std::int32_t>{&r.NHIDAT, {rec, hi, grp, ave, typ}});
        v.emplace_back(Box<Text<1>>{&r.HCLMSG, {rec, hi, grp, ave, typ}});
        if (o.PM25AVE || o.NO2AVE || o.SO2AVE) {
            v.emplace_back(Ints{{&s.hr.NUMYRS}});
            v.emplace_back(Box<double>{&r.SUMHNH, {rec, grp, hi}});
            v.emplace_back(Box<double>{&r.HIMXDLY, {rec, grp, hi}});
            v.emplace_back(Box<std::int32_t>{&r.NHIDATMXD, {rec, grp, hi}});
            v.emplace_back(Box<double>{&r.HIMXDLY_BYYR, {rec, grp, hi, numyrs}});
            v.emplace_back(Box<std::int32_t>{&r.NHIDATMXD_BYYR, {rec, grp, hi, numyrs}});
        }
    }
    if (mx > 0) {
        v.emplace_back(Box<double>{&r.RMXVAL, {mx, grp, ave, typ}});
        v.emplace_back(Box<std::int32_t>{&r.MXDATE, {mx, grp, ave, typ}});
        v.emplace_back(Box<std::int32_t>{&r.MXLOCA, {mx, grp, ave, typ}});
        v.emplace_back(Box<Text<1>>{&r.MCLMSG, {mx, grp, ave, typ}});
    }
    if (s.out.SEASONHR) {
        v.emplace_back(Box<double>{&r.SHVALS, {rec, grp, 4, 24, typ}});
        for (auto* cells : {&r.NSEAHR, &r.NSEACM}) {
            Ints n;
            for (auto h = 0u; h < 24; ++h) {
                for (auto& season : *cells) n.values.push_back(&season[h]);
            }
            v.emplace_back(std::move(n));
        }
    }
    const Ints counters{{&r.IANHRS, &r.IANCLM, &r.IANMSG, &s.hr.NUMYRS}};
    if (o.PERIOD) {
        v.emplace_back(counters);
        v.emplace_back(Box<double>{&r.ANNVAL, {rec, grp, typ}});
        if (s.ctl.MULTYR) {
            v.emplace_back(Box<double>{&r.AMXVAL, {TOP_PERIOD, grp, typ}});
            v.emplace_back(Box<std::int32_t>{&r.IMXLOC, {TOP_PERIOD, grp, typ}});
        }
    } else if (o.ANNUAL) {
        v.emplace_back(counters);
        v.emplace_back(Box<double>{&r.ANNVAL, {rec, grp, typ}});
        v.emplace_back(Box<double>{&r.SUMANN, {rec, grp, typ}});
    }
    return v;
}

bool fits(const Content& c)
{
    return std::visit(
        [](const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(b)>, Ints>) return true;
            else return b.fits();
        },
        c);
}

void encode(const Content& c, platform::RecordWriter& w)
{
    std::visit(
        [&w](const auto& b) {
            using B = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<B, Ints>) {
                for (const std::int32_t* v : b.values) w.i4(*v);
            } else if constexpr (std::is_same_v<B, Box<double>>) {
                b.each([&w](double v) { w.r8(v); });
            } else if constexpr (std::is_same_v<B, Box<std::int32_t>>) {
                b.each([&w](std::int32_t v) { w.i4(v); });
            } else {
                b.each([&w](const Text<1>& v) { w.text(v.view(), 1); });
            }
        },
        c);
}

// Fills the record's arrays and counters from bytes of its exact size.
void decode(const Content& c, const Bytes& bytes)
{
    platform::RecordReader rd(bytes);
    std::visit(
        [&rd](const auto& b) {
            using B = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<B, Ints>) {
                for (std::int32_t* v : b.values) rd.i4(*v);
            } else if constexpr (std::is_same_v<B, Box<double>>) {
                b.each([&rd](double& v) { rd.r8(v); });
            } else if constexpr (std::is_same_v<B, Box<std::int32_t>>) {
                b.each([&rd](std::int32_t& v) { rd.i4(v); });
            } else {
                std::string t;
                b.each([&rd, &t](Text<1>& v) {
                    rd.text(t, 1);
                    v = t;
                });
            }
        },
        c);
}

// The file a save name stands for: the file a link leads to, so that the
// new save replaces that file and not the link.
std::filesystem::path save_target(const Text<200>& name)
{
    const std::filesystem::path p(std::string(name.trimmed()));
    std::error_code ec;
    if (std::filesystem::is_symlink(p, ec)) {
        const std::filesystem::path t = std::filesystem::weakly_canonical(p, ec);
        if (!ec) return t;
    }
    return p;
}

// Writes the records into the new file open on unit; false at the first
// write that fails.
bool write_dump(State& s, int unit)
{
    platform::Units& u = s.io.units;
    platform::RecordWriter w;
    const auto put = [&] { return platform::ok(u.write_record(unit, w.bytes())); };
    w.i4(s.met.FULLDATE).i4(s.hr.NTOTHRS);
    if (!put()) return false;
    const Counts c = run_counts(s);
    w.clear();
    for (std::int32_t n : c) w.i4(n);
    if (!put()) return false;
    for (const Content& rec : records(s, c, s.hr.NUMYRS)) {
        if (!fits(rec)) return false;
        w.clear();
        encode(rec, w);
        if (!put()) return false;
    }
    return true;
}

// The next record of the restart file into bytes; false after E580 at
// its end (also inside the record) or E510 after a read error, either
// with RUNERR.
bool read_next(const Record& r, int unit, Bytes& bytes)
{
    const Status st = r.s.io.units.read_record(unit, bytes);
    if (platform::ok(st)) return true;
    if (st == Status::end_of_file || st == Status::cut_short) {
        r.fatal("580", HINT_INIT);
    } else {
        r.fatal("510", HINT_INIT);
    }
    return false;
}

// The restart date against the processing window. False after E484 or
// E486 (RUNERR set). In a MULTYEAR chain with STARTEND, W485 only when
// hours are missing between the saved run's last hour and the window's
// start: a start at the restart date or the hour after it leaves none
// (the hours up to the restart date are not modelled again).
bool restart_date_fits(const Record& r, std::int32_t date)
{
    State& s = r.s;
    Met& m = s.met;
    const bool startend = counter(s, MeSlot::STARTEND) == 1;
    if (!s.ctl.MULTYR) {
        if (startend && date < m.ISDATE) {
            r.fatal("484", "STARTEND");
            return false;
        }
        m.ISDATE = date;
    } else if (startend) {
        if (hour_after(date) < m.ISDATE) {
            r.warning("485", "STARTEND");
        } else if (date > m.ISDATE) {
            r.fatal("486", r.detail("(I10.10)", {date % 100000000}));
            return false;
        }
    } else {
        m.ISDATE = date;
    }
    return true;
}

// What the rest of the run takes for indices and counts among the values
// just restored for the counts c: the receptor of every kept maximum 0
// (none) to NUMREC, the hour, season-hour and year counters not negative,
// and the year count of the counters that of the design-value record
// (design_years, -1 without one). A damaged file fails here rather than
// in the report.
bool restored_values_fit(State& s, const Counts& c, int design_years)
{
    const Results& r = s.res;
    const long long mx = c[1], rec = c[2], grp = c[3], ave = c[4], typ = c[5];
    bool fit = true;
    const auto receptor = [&](std::int32_t i) { fit = fit && i >= 0 && i <= rec; };
    if (mx > 0) Box<std::int32_t>{&s.res.MXLOCA, {mx, grp, ave, typ}}.each(receptor);
    if (s.opt.PERIOD && s.ctl.MULTYR) Box<std::int32_t>{&s.res.IMXLOC, {TOP_PERIOD, grp, typ}}.each(receptor);
    for (const auto* cells : {&r.NSEAHR, &r.NSEACM}) {
        for (const auto& season : *cells) {
            for (int n : season) fit = fit && n >= 0;
        }
    }
    const int years = s.hr.NUMYRS;
    return fit && r.IANHRS >= 0 && r.IANCLM >= 0 && r.IANMSG >= 0 && years >= 0 &&
           (design_years < 0 || years == design_years);
}

}  // namespace

namespace {

// Opens a new file beside target on unit, its name in temp: <target>.part,
// or <target>.<n>.part when something stands at that name already (a
// file of the user's, a file the run reads, a folder), which is never
// touched. A signal that stops the run removes the new file. False when
// no new file could be made there.
bool open_beside(platform::Units& u, int unit, const std::filesystem::path& target,
                 std::filesystem::path& temp)
{
    constexpr int NAMES_TRIED = 100;
    platform::OpenSpec opts;
    opts.status = platform::FileStatus::new_file;
    opts.action = platform::Action::write;
    opts.form = platform::Form::unformatted;
    opts.temporary = true;
    for (int n = 0; n < NAMES_TRIED; ++n) {
        temp = target;
        if (n > 0) temp += '.' + std::to_string(n);
        temp += ".part";
        opts.file = temp.string();
        if (platform::ok(u.open(unit, opts))) return true;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(temp, ec))) return false;
    }
    return false;
}

// Writes a save file through a new file beside target, which replaces it
// only when complete: a failed save leaves the last good one. write puts
// the records on the unit; false after E500 or E520.
template <class Write>
bool replace_save(const Record& r, int unit, const std::filesystem::path& target, Write write)
{
    State& s = r.s;
    platform::Units& u = s.io.units;
    std::filesystem::path temp;
    if (!open_beside(u, unit, target, temp)) {
        r.fatal("500", HINT_SAVE);
        return false;
    }
    if (!write(unit)) {
        platform::ignore(u.close(unit, platform::Disposition::remove), "the failed save is reported below");
        r.fatal("520", HINT_SAVE);
        return false;
    }
    std::error_code ec;
    // Closed, the new file stays on the signal-cleanup list until renamed.
    const int slot = platform::add_cleanup(temp.string());
    bool saved = platform::ok(u.close(unit));
    // Only a regular file is ever replaced: a device, pipe or folder put
    // at the name since setup is left alone.
    if (saved && platform::renamable(target.string())) std::filesystem::rename(temp, target, ec);
    else ec = std::make_error_code(std::errc::file_exists);
    saved = saved && !ec;
    if (!saved) std::filesystem::remove(temp, ec);
    platform::drop_cleanup(slot);
    if (!saved) r.fatal("520", HINT_SAVE);
    return saved;
}

}  // namespace

bool rsdump_saved(State& s)
{
    Control& c = s.ctl;
    ++c.NDUMP;
    if (s.opt.MONTH && !s.met.ENDMON) return false;
    const bool first = c.SAVFIL.str() == c.SAVFL2.str() || c.NDUMP % 2 == 1;
    const int unit = first ? s.fil.IDPUNT : s.fil.IDPUN2;
    const Record r(s, "RSDUMP");
    return replace_save(r, unit, save_target(first ? c.SAVFIL : c.SAVFL2),
                        [&](int u) { return write_dump(s, u); });
}

void rsdump(State& s) { rsdump_saved(s); }

void rsdump_period_list(State& s)
{
    if (!s.opt.PERIOD || !s.ctl.MULTYR) return;
    const Record r(s, "RSDUMP");
    platform::Units& u = s.io.units;
    const int unit = s.fil.IDPUNT;
    const std::filesystem::path target = save_target(s.ctl.SAVFIL);
    platform::OpenSpec opts;
    opts.file = target.string();
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    opts.form = platform::Form::unformatted;
    std::vector<Bytes> saved;
    bool read = platform::ok(u.open(unit, opts));
    for (Bytes b; read;) {
        const Status st = u.read_record(unit, b);
        if (st == Status::end_of_file) break;
        read = platform::ok(st);
        if (read) saved.push_back(b);
    }
    if (u.is_open(unit)) read = platform::ok(u.close(unit)) && read;
    // The list closes the file: its two records take the new values in
    // the same layout.
    const std::vector<Content> list = records(s, run_counts(s), s.hr.NUMYRS);
    const std::size_t n = saved.size();
    if (!read || n < 2 || list.size() < 2) {
        r.fatal("510", HINT_SAVE);
        return;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const Content& rec = list[list.size() - 2 + k];
        platform::RecordWriter w;
        encode(rec, w);
        if (w.bytes().size() != saved[n - 2 + k].size()) {
            r.fatal("510", HINT_SAVE);
            return;
        }
        saved[n - 2 + k] = Bytes(w.bytes().begin(), w.bytes().end());
    }
    replace_save(r, unit, target, [&](int un) {
        for (const Bytes& b : saved) {
            if (!platform::ok(u.write_record(un, b))) return false;
        }
        return true;
    });
}

void rsinit(State& s)
{
    const Record r(s, "RSINIT");
    const int unit = s.fil.IRSUNT;
    Bytes bytes;
    if (!read_next(r, unit, bytes)) return;
    platform::RecordReader first(bytes);
    std::int32_t date = 0, hours = 0;
    if (bytes.size() != 8 || !first.i4(date) || !first.i4(hours) || hours < 0) {
        r.fatal("510", HINT_INIT);
        return;
    }
    if (!restart_date_fits(r, date)) return;
    s.hr.IRSDATE = date;

    // A file of a run with other counts or other switches would not fit
    // this run's arrays: every record must have the size this run gives
    // it before any array is filled.
    const Counts c = run_counts(s);
    if (!read_next(r, unit, bytes)) return;
    Counts saved{};
    platform::RecordReader counts(bytes);
    bool same = bytes.size() == 4 * saved.size();
    for (std::int32_t& n : saved) same = same && counts.i4(n);
    if (!same || saved != c) {
        r.fatal("510", HINT_INIT);
        return;
    }
    std::vector<Content> list = records(s, c, 0);
    const bool design = c[0] > 0 && (s.opt.PM25AVE || s.opt.NO2AVE || s.opt.SO2AVE);
    constexpr std::size_t YEARS = 3;  // record 6: the complete years
    int design_years = -1;
    std::vector<Bytes> data(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!read_next(r, unit, data[k])) return;
        if (design && k == YEARS) {
            // The by-year daily values cover the years of record 6.
            std::int32_t numyrs = -1;
            platform::RecordReader years(data[k]);
            if (data[k].size() == 4) years.i4(numyrs);
            if (numyrs < 0) {
                r.fatal("510", HINT_INIT);
                return;
            }
            design_years = numyrs;
            list = records(s, c, numyrs);
        }
        if (data[k].size() != record_bytes(list[k]) || !fits(list[k])) {
            r.fatal("510", HINT_INIT);
            return;
        }
    }
    // Bytes after the last record: the counts no longer describe the file.
    if (Bytes more; r.s.io.units.read_record(unit, more) != Status::end_of_file) {
        r.fatal("510", HINT_INIT);
        return;
    }
    for (std::size_t k = 0; k < list.size(); ++k) decode(list[k], data[k]);
    if (!restored_values_fit(s, c, design_years)) {
        r.fatal("510", HINT_INIT);
        return;
    }
    s.hr.NTOTHRS = hours;
    if (s.opt.PERIOD && s.ctl.MULTYR) {
        // Each year of the chain starts its PERIOD average afresh; the ten
        // highest PERIOD averages and the year count carry over.
        Results& res = s.res;
        res.ANNVAL.fill(0.0);
        res.IANHRS = res.IANCLM = res.IANMSG = 0;
    }
}

}  // namespace plumex
