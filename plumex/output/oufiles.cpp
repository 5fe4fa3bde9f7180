// The common rules of the OU result files: name, unit, conflicts, the hold
// of a new file or the restart positioning of a continued one, and the
// header block.
#include "plumex/output/oufiles.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/date_key.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/output/output.hpp"

namespace plumex {

namespace {

using platform::Status;

constexpr std::string_view IDENTITY_FORMAT = "('* PLUMEX (',A6,'): ',A68,5X,A8)";
constexpr std::string_view OPTIONS_FORMAT =
    "('* SKYVAN (',A6,'):',T93,A8,                                     "
    "/'* MODELING OPTIONS USED: ',A:)";
constexpr std::string_view OPTIONS_TITLE2_FORMAT =
    "('* SKYVAN (',A6,'): ',A68,T93,A8,                                "
    "/'* MODELING OPTIONS USED: ',A:)";

// The open of a sequential result file.
platform::OpenSpec open_options(const std::string& file, platform::FileStatus status,
                        platform::Action action, platform::Form form)
{
    platform::OpenSpec opts;
    opts.file = file;
    opts.status = status;
    opts.action = action;
    opts.form = form;
    return opts;
}


// The full date YYYYMMDDHH of the last hour saved: the first integer of
// the restart file's first record. The restart file is left rewound.
bool restart_date(State& s, long long& date)
{
    platform::Units& u = s.io.units;
    const int unit = s.fil.IRSUNT;
    std::vector<std::uint8_t> bytes;
    std::int32_t v = 0;
    const bool ok = platform::ok(u.rewind(unit)) && platform::ok(u.read_record(unit, bytes)) &&
                    platform::RecordReader(bytes).i4(v);
    platform::ignore(u.rewind(unit), "tested by the rewind above");
    date = v;
    return ok;
}

// The date YYMMDDHH of the next data record of a continued file, header
// lines passed over.
Status next_date(State& s, const ResultKind& kind, int unit, int& date)
{
    platform::Units& u = s.io.units;
    if (kind.form == platform::Form::unformatted) {
        std::vector<std::uint8_t> bytes;
        if (Status st = u.read_record(unit, bytes); !platform::ok(st)) return st;
        std::int32_t v = 0;
        if (!platform::RecordReader(bytes).i4(v)) return Status::bad_value;
        date = v;
        return Status::ok;
    }
    std::string line;
    while (true) {
        if (Status st = u.read_line(unit, line); !platform::ok(st)) return st;
        // As read into a text of line_width characters.
        line.resize(static_cast<std::size_t>(kind.line_width), ' ');
        if (line[0] != '*') break;
    }
    const std::string_view field =
        std::string_view(line).substr(static_cast<std::size_t>(kind.date_column - 1), 8);
    return platform::read_internal(s.io.formats, field, "(I8)", {date});
}

// The full date YYYYMMDDHH of a record's date YYMMDDHH, its year taken
// within 50 years of the restart date's year: the file of a chain holds
// the records of the years before the restart, which the window of the
// run's own met data would put a century later, and the records that a
// run over the later years left in it stay later than the restart.
long long widened(int date, long long restart)
{
    const long long year = restart / 1000000;
    const long long yy = date / 1000000;
    long long full = year - (year % 100) + yy;
    if (full > year + 50) full -= 100;
    if (full <= year - 50) full += 100;
    return common::date_key(full, date / 10000 % 100, date / 100 % 100, date % 100);
}

// Positions an existing continued file after its last record dated at or
// before the restart date, so that the run's first record replaces the
// first later one. False after E585, E500 or E510.
bool reposition(Record& r, const ResultKind& kind, const Text<200>& name, int unit)
{
    State& s = r.s;
    platform::Units& u = s.io.units;
    const std::string file(name.trimmed());
    if (file.empty() || !u.inquire_file(file).exists) {
        r.error("585", kind.word);
        return false;
    }
    // Continued where it is, so not held: refused when it is a file on the
    // run's file list, and recorded there once open.
    if (const std::optional<FileEntry> other = s.io.files.same_as(file)) {
        open_failed(r, kind.tag, unit);
        name_other_file(r, file_keyword(s, *other));
        return false;
    }
    const auto opts =
        open_options(file, platform::FileStatus::old_file, platform::Action::readwrite, kind.form);
    if (!platform::ok(u.open(unit, opts))) {
        open_failed(r, kind.tag, unit);
        return false;
    }
    s.io.files.add_output(file, kind.word, unit);
    long long restart = 0;
    if (!restart_date(s, restart)) {
        r.error("510", "INITFILE");
        return false;
    }
    while (true) {
        int date = 0;
        const Status st = next_date(s, kind, unit, date);
        if (st == Status::end_of_file) break;
        if (!platform::ok(st)) {
            r.error("510", kind.word);
            return false;
        }
        if (kind.whole_days) date = date / 100 * 100;
        if (widened(date, restart) > restart) {
            if (s.ctl.MULTYR) r.error(kind.past, r.detail("(I8.8)", {date}));
            break;
        }
    }
    // Back over the record just read, or over the end of the file.
    if (!platform::ok(u.backspace(unit))) {
        r.error("510", kind.word);
        return false;
    }
    return true;
}

}  // namespace

void name_other_file(Record& r, std::string_view keyword)
{
    if (!keyword.empty()) r.error("501", keyword);
}

Match compare_files(const Text<200>& name, int unit, const Text<200>& other, int other_unit)
{
    const bool same_name = name.view() == other.view();
    const bool same_unit = unit == other_unit;
    if (same_name && same_unit) return Match::shared;
    return same_name || same_unit ? Match::conflict : Match::none;
}

bool FileCheck::against(const Text<200>& other, int other_unit)
{
    switch (compare_files(name_, unit_, other, other_unit)) {
    case Match::shared: shared_ = true; break;
    case Match::conflict: conflict_ = true; return false;
    case Match::none: break;
    }
    return true;
}

bool against_groups(const State& s, FileCheck& check, const Array<Text<200>>& names,
                    const Array<int>& units, int skip)
{
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (g != skip && !check.against(names(g), units(g))) return false;
    }
    return true;
}

Text<12> file_hint(const Record& r, std::string_view tag, int unit)
{
    return r.detail("(\"" + std::string(tag) + "\",I3.3)", {unit});
}

void open_failed(Record& r, std::string_view tag, int unit) { r.error("500", file_hint(r, tag, unit)); }

bool open_result(Record& r, const Text<200>& name, int unit, platform::Form form, Detail failed)
{
    State& s = r.s;
    const std::string file(name.trimmed());
    if (file.empty()) {
        r.error("500", failed);
        return false;
    }
    // A unit already connected to this file stays as it is: the file is
    // another option's (or already waits to be replaced). A new one is
    // held on the run's file list, checked against every file recorded
    // there, and emptied only by the release at the end of setup.
    const auto opts = open_options(file, platform::FileStatus::replace, platform::Action::readwrite, form);
    FileEntry clash;
    if (!platform::ok(s.io.files.hold(unit, opts, std::string_view(failed.text()), platform::RunFiles::Role::result,
                                      &clash))) {
        r.error("500", failed);
        name_other_file(r, clash_keyword(s, clash, file));
        return false;
    }
    return true;
}

Taken result_file(Record& r, const ResultKind& kind, const FileRequest& q, Text<200>& name,
                  int& unit)
{
    State& s = r.s;
    r.output_name(q.name_field, name);  // after E291 the name stays as it was
    if (q.unit_field > 0) {
        int given = 0;
        if (!r.integer(q.unit_field, given) || !r.require(given > 30, "560")) return Taken::dropped;
        if (given > 100) r.warning("565");
        unit = given;
    } else {
        unit = q.default_unit;
        if (q.may_collide) r.warning("565");
    }

    FileCheck check(name, unit);
    if (q.others) q.others(check);
    if (check.conflict()) {
        r.error("550");
        if (q.conflict_ends) return Taken::dropped;
    }

    Taken taken = Taken::shared;
    if (!check.shared()) {
        if (s.ctl.RSTINP && kind.continued) {
            return reposition(r, kind, name, unit) ? Taken::positioned : Taken::dropped;
        }
        if (!open_result(r, name, unit, kind.form, file_hint(r, kind.tag, unit))) return Taken::dropped;
        taken = Taken::opened;
    }
    if (q.header && header_wanted(s, kind.noheader)) q.header(unit);
    return taken;
}

bool header_wanted(const State& s, int noheader)
{
    const bool suppressed =
        noheader >= 1 && noheader <= 8 && s.out.L_NOHEADER[static_cast<std::size_t>(noheader - 1)];
    return !s.ctl.RSTINP && s.opt.RUN && !s.msg.FATAL && !suppressed;
}

bool header_block(State& s, int unit, bool title2)
{
    const Header& h = s.hdr;
    const std::string_view options = h.MODOPS_STRING.trimmed();
    if (!setup_write(s, unit, IDENTITY_FORMAT, {h.VERSN.view(), h.TITLE1.view(), h.RUNDAT.view()}))
        return false;
    if (title2) {
        return setup_write(s, unit, OPTIONS_TITLE2_FORMAT,
                           {h.C_METVER.view(), h.TITLE2.view(), h.RUNTIM.view(), options});
    }
    return setup_write(s, unit, OPTIONS_FORMAT, {h.C_METVER.view(), h.RUNTIM.view(), options});
}

bool setup_write(State& s, int unit, std::string_view fmt,
                 std::initializer_list<platform::Value> items)
{
    return setup_write(s, unit, fmt, std::span<const platform::Value>(items.begin(), items.size()));
}

bool setup_write(State& s, int unit, std::string_view fmt, std::span<const platform::Value> items)
{
    Status st = Status::ok;
    const platform::Format* f = s.io.format(fmt, &st);
    if (f == nullptr) return false;
    return platform::ok(s.io.write(unit, *f, items));
}

bool setup_record(State& s, int unit, std::span<const std::uint8_t> bytes)
{
    return platform::ok(s.io.units.write_record(unit, bytes));
}

}  // namespace plumex
