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

}  // namespace

void RunFiles::add_input(std::string_view name, std::string_view label, int unit)
{
    std::string n = trimmed(name);
    if (n.empty()) return;
    entries_.push_back({std::move(n), std::string(label), false, unit});
}

void RunFiles::forget_unit(int unit)
{
    if (unit < 0) return;
    if (units_.is_held(unit)) units_.close(unit);
    std::deque<Entry> kept;
    for (Entry& e : entries_)
        if (e.unit != unit) kept.push_back(std::move(e));
    entries_ = std::move(kept);
}

void RunFiles::forget(const Entry* entry)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (&*it != entry) continue;
        if (it->output && it->unit >= 0 && units_.is_held(it->unit)) units_.close(it->unit);
        entries_.erase(it);
        return;
    }
}

void RunFiles::add_output(std::string_view name, std::string_view label, int unit)
{
    std::string n = trimmed(name);
    if (n.empty()) return;
    entries_.push_back({std::move(n), std::string(label), true, unit});
}

const RunFiles::Entry* RunFiles::same_as(std::string_view name, int skip_unit) const
{
    return same_as(name, [skip_unit](const Entry& e) { return skip_unit < 0 || e.unit != skip_unit; });
}

const RunFiles::Entry* RunFiles::same_as(std::string_view name,
                                         const std::function<bool(const Entry&)>& among) const
{
    struct stat want {};
    const std::string n = trimmed(name);
    if (!identity(n, want)) {
        // No such file yet: only another output of that very name can be it.
        for (const Entry& e : entries_)
            if (e.output && e.name == n && among(e)) return &e;
        return nullptr;
    }
    for (const Entry& e : entries_) {
        if (!among(e)) continue;
        struct stat st {};
        if (identity(e.name, st) && same(st, want)) return &e;
    }
    return nullptr;
}

Status RunFiles::hold(int unit, OpenSpec spec, std::string_view label, const Entry** clash)
{
    if (clash) *clash = nullptr;
    spec.file = trimmed(spec.file);
    spec.held = true;
    if (units_.is_open(unit)) {
        // The same file again is a no-op of the table; anything else is
        // refused by it.
        return units_.open(unit, spec);
    }
    if (const Entry* e = same_as(spec.file)) {
        if (clash) *clash = e;
        return Status::already_open;
    }
    const Status st = units_.open(unit, spec);
    if (ok(st)) entries_.push_back({spec.file, std::string(label), true, unit});
    return st;
}

RunFiles::Clash RunFiles::check() const
{
    for (const Entry& out : entries_) {
        if (!out.output) continue;
        struct stat a {};
        const bool exists = identity(out.name, a);
        for (const Entry& other : entries_) {
            if (&other == &out) continue;
            struct stat b {};
            const bool hit = exists ? identity(other.name, b) && same(a, b)
                                    : other.output && other.name == out.name;
            if (hit) return {&out, &other};
        }
    }
    return {};
}

Status RunFiles::release(const Entry** failed)
{
    if (failed) *failed = nullptr;
    Status first = Status::ok;
    for (const Entry& e : entries_) {
        if (!e.output || e.unit < 0 || !units_.is_held(e.unit)) continue;
        const Status st = units_.release(e.unit);
        if (!ok(st) && ok(first)) {
            first = st;
            if (failed) *failed = &e;
        }
    }
    return first;
}

Status RunFiles::release_unit(int unit)
{
    return units_.release(unit);
}

void RunFiles::leave_unit(int unit)
{
    if (unit < 0 || !units_.is_held(unit)) return;
    units_.close(unit);
    for (Entry& e : entries_) {
        if (e.unit != unit) continue;
        e.output = false;
        e.unit = -1;
    }
}

void RunFiles::discard()
{
    std::deque<Entry> kept;
    for (Entry& e : entries_) {
        if (e.output && e.unit >= 0 && units_.is_held(e.unit)) {
            units_.close(e.unit);
        } else {
            kept.push_back(std::move(e));
        }
    }
    entries_ = std::move(kept);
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
