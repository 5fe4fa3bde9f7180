/*
 * Keeps a list of the files a run names and compares them by device and inode, so that an output
 * is not written over an input or another output. Entries come in through add_input, add_output
 * and hold; check looks for clashes among them, and the release, drop and leave verbs then settle
 * each held output through the shared Units table. An entry's id is its index in entries_, so
 * entries change state but must not be erased or reordered.
 */
#include "platform/runfiles.hpp"

#include <sys/stat.h>

namespace platform {

namespace {

std::string trimmed(std::string_view name)
{
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}

// The file a name leads to (links followed); false when there is none.
bool identity(const std::string& name, struct stat& st)
{
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

bool same(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Drops a held output: what the run wrote to it is thrown away and its file
// is left as it was, so there is nothing that could fail.
void drop_held(Units& units, int unit)
{
    ignore(units.close(unit), "closing a held unit writes nothing");
}

}  // namespace

int RunFiles::add_input(std::string_view name, std::string_view label, int unit)
{
    std::string n = trimmed(name);
    if (n.empty()) return -1;
    for (Entry& e : entries_) {
        // Only input entries are matched: a name already recorded as an output gets an input entry
        // of its own, which check() needs to see the clash.
        if (e.state != State::input || e.name != n || e.label != label) continue;
        if (e.unit < 0) e.unit = unit;
        return e.id;
    }
    const int id = static_cast<int>(entries_.size());
    entries_.push_back({id, std::move(n), std::string(label), State::input, Role::result, unit});
    return id;
}

int RunFiles::add_output(std::string_view name, std::string_view label, int unit)
{
    std::string n = trimmed(name);
    if (n.empty()) return -1;
    const int id = static_cast<int>(entries_.size());
    entries_.push_back({id, std::move(n), std::string(label), State::written, Role::result, unit});
    return id;
}

std::optional<RunFiles::Entry> RunFiles::entry(int id) const
{
    if (id < 0 || id >= static_cast<int>(entries_.size())) return std::nullopt;
    return entries_[static_cast<std::size_t>(id)];
}

std::optional<RunFiles::Entry> RunFiles::on_unit(int unit, const Filter& among) const
{
    if (unit < 0) return std::nullopt;
    for (const Entry& e : entries_) {
        if (e.live() && e.unit == unit && (!among || among(e))) return e;
    }
    return std::nullopt;
}

std::optional<RunFiles::Entry> RunFiles::same_as(std::string_view name, const Filter& among) const
{
    // Dropped entries are ruled out before among is asked, so a filter is called with live entries
    // only.
    const auto taken = [&among](const Entry& e) { return e.live() && (!among || among(e)); };
    struct stat want {};
    const std::string n = trimmed(name);
    if (!identity(n, want)) {
        // No such file yet: only another output of that very name can be it.
        for (const Entry& e : entries_)
            if (e.output() && e.name == n && taken(e)) return e;
        return std::nullopt;
    }
    for (const Entry& e : entries_) {
        if (!taken(e)) continue;
        // Each recorded name is looked up again here, since the file behind it may have appeared
        // or been replaced since it was recorded.
        struct stat st {};
        if (identity(e.name, st) && same(st, want)) return e;
    }
    return std::nullopt;
}

Status RunFiles::hold(int unit, OpenSpec spec, std::string_view label, Role role, Entry* clash)
{
    if (clash) *clash = Entry{};
    spec.file = trimmed(spec.file);
    spec.held = true;
    // This test must come before same_as, which would find the unit's own entry and report a
    // repeated hold as a clash.
    if (units_.is_open(unit)) {
        // The same file again is a no-op of the table; anything else is
        // refused by it.
        return units_.open(unit, spec);
    }
    // Checked before the open, because opening would create a missing file, and because the list
    // also knows files that are on no unit.
    if (const std::optional<Entry> e = same_as(spec.file)) {
        if (clash) *clash = *e;
        return Status::already_open;
    }
    const Status st = units_.open(unit, spec);
    if (ok(st)) {
        const int id = static_cast<int>(entries_.size());
        entries_.push_back({id, spec.file, std::string(label), State::held, role, unit});
    }
    return st;
}

RunFiles::Clash RunFiles::check() const
{
    // For two clashing outputs the earlier one is returned as the output: with outputs 0 and 2 on
    // one file, the result is {0, 2}. An input is only ever the other side.
    for (const Entry& out : entries_) {
        if (!out.output()) continue;
        struct stat a {};
        const bool exists = identity(out.name, a);
        for (const Entry& other : entries_) {
            if (other.id == out.id || !other.live()) continue;
            struct stat b {};
            // While the output's file is missing there is no inode to compare, so only another
            // output of the same name counts; an input of that name does not.
            const bool hit = exists ? identity(other.name, b) && same(a, b)
                                    : other.output() && other.name == out.name;
            if (hit) return {out, other};
        }
    }
    return {};
}

Status RunFiles::release_entry(Entry& e)
{
    if (!units_.is_held(e.unit)) {
        // Its unit closed meanwhile: nothing of the run reaches the file.
        e.state = State::dropped;
        return Status::ok;
    }
    if (e.role == Role::as_is) {
        e.state = State::written;
        const Status st = units_.close_as_is(e.unit);
        // The unit is free for another file from here on, so the entry must not go on matching its
        // number.
        e.unit = -1;
        return st;
    }
    const Status st = units_.release(e.unit);
    // Units::release leaves the unit held when the new file cannot be opened, and the entry then
    // stays held too. If the copying fails, the unit is no longer held, so the entry becomes
    // written although an error is returned.
    if (!units_.is_held(e.unit)) e.state = State::written;
    return st;
}

Status RunFiles::release_if(const std::function<bool(const Entry&)>& which, std::vector<Entry>* failed)
{
    Status first = Status::ok;
    for (Entry& e : entries_) {
        if (e.state != State::held || !which(e)) continue;
        const Status st = release_entry(e);
        if (ok(st)) continue;
        if (ok(first)) first = st;
        // The copy is taken after the attempt, so it shows the state the failure left.
        if (failed) failed->push_back(e);
    }
    return first;
}

Status RunFiles::release(std::vector<Entry>* failed)
{
    return release_if([](const Entry& e) { return e.role != Role::writer; }, failed);
}

Status RunFiles::release_reports(std::vector<Entry>* failed)
{
    return release_if([](const Entry& e) { return e.role == Role::report; }, failed);
}

Status RunFiles::release_unit(int unit)
{
    for (Entry& e : entries_) {
        if (e.state == State::held && e.unit == unit) return release_entry(e);
    }
    // No held entry has this unit; the table answers ok when the unit is not held or not open.
    return units_.release(unit);
}

void RunFiles::drop_entry(Entry& e)
{
    // The second test matters because Units::close on a unit that is not held would close an
    // ordinary connection, perhaps one opened later under the same number.
    if (e.state == State::held && units_.is_held(e.unit)) drop_held(units_, e.unit);
    e.state = State::dropped;
}

void RunFiles::discard()
{
    for (Entry& e : entries_) {
        if (e.state == State::held) drop_entry(e);
    }
}

void RunFiles::leave_unit(int unit)
{
    if (unit < 0 || !units_.is_held(unit)) return;
    drop_held(units_, unit);
    for (Entry& e : entries_) {
        if (e.state != State::held || e.unit != unit) continue;
        // As an input the entry stays live, so same_as and check() still guard its file.
        e.state = State::input;
        e.unit = -1;
    }
}

void RunFiles::drop(int id)
{
    // The range test lets the -1 that a blank name gets from add_input or add_output pass through
    // without effect.
    if (id >= 0 && id < static_cast<int>(entries_.size())) drop_entry(entries_[static_cast<std::size_t>(id)]);
}

void RunFiles::drop_unit(int unit)
{
    if (unit < 0) return;
    // The loop goes on after a match, since several entries may carry one unit.
    for (Entry& e : entries_) {
        if (e.live() && e.unit == unit) drop_entry(e);
    }
}

bool renamable(std::string_view name)
{
    const std::string n = trimmed(name);
    struct stat st {};
    if (n.empty()) return false;
    if (::stat(n.c_str(), &st) != 0) return true;
    return S_ISREG(st.st_mode);
}

bool same_file(std::string_view a, std::string_view b)
{
    struct stat sa {}, sb {};
    return identity(trimmed(a), sa) && identity(trimmed(b), sb) && same(sa, sb);
}

}  // namespace platform
