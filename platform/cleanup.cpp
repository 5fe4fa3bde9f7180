/*
 * Keeps a fixed table of files and folders to be deleted if a stop signal ends the program.
 * add_cleanup claims a free slot, fills it and publishes it; drop_cleanup releases it without
 * touching the disk. Once install_cleanup_handlers has run, SIGTERM, SIGHUP or SIGINT makes the
 * handler claim the listed slots one by one, delete what they name and exit.
 */
#include "platform/cleanup.hpp"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t max_entries = 256;
constexpr std::size_t max_path = 4096;
// Subfolders deeper than this are left (each level holds a descriptor).
constexpr int max_depth = 24;

// Whoever moves a slot to filling by compare-exchange owns its kind and path until the next store
// of the state; others pass over it.
enum SlotState : int { free_slot = 0, filling = 1, listed = 2 };

struct Slot {
    std::atomic<int> state{free_slot};
    CleanupKind kind = CleanupKind::file;
    char path[max_path] = {};
};

// The list the handler reads: fixed storage, set up before the program
// starts (constant initialization), each entry published by its state only
// once its path is complete.
std::array<Slot, max_entries> cleanup_list;

std::array<Slot, max_entries>& slots()
{
    return cleanup_list;
}

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Removes everything inside the open folder dirfd (async-signal-safe:
// system calls only).
void empty_folder(int dirfd, int depth)
{
    alignas(8) char buf[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dirfd, buf, sizeof buf);
        if (n <= 0) return;
        bool removed = false;
        for (long off = 0; off < n;) {
            auto* d = reinterpret_cast<LinuxDirent64*>(buf + off);
            // Stepping on before the checks below lets a skipped entry continue without looping on
            // itself.
            off += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            bool dir = d->d_type == DT_DIR;
            // Some file systems give no type. Not following links here means that a link to a
            // folder is itself unlinked and its target left alone.
            if (d->d_type == DT_UNKNOWN) {
                struct stat st {};
                dir = ::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            if (dir && depth < max_depth) {
                const int sub = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    empty_folder(sub, depth + 1);
                    ::close(sub);
                }
                // Fails when the subfolder still holds something; removed is then not set, so a
                // stubborn entry cannot by itself cause endless rereading.
                if (::unlinkat(dirfd, name, AT_REMOVEDIR) == 0) removed = true;
            } else if (!dir && ::unlinkat(dirfd, name, 0) == 0) {
                removed = true;
            }
        }
        // Entries removed while reading may shift the folder's listing:
        // read it again from the start until a pass removes nothing.
        if (removed) ::lseek(dirfd, 0, SEEK_SET);
    }
}

void remove_listed(Slot& s)
{
    if (s.kind == CleanupKind::folder) {
        const int fd = ::open(s.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            empty_folder(fd, 0);
            ::close(fd);
        }
        ::rmdir(s.path);
    } else {
        ::unlink(s.path);
    }
}

void remove_all()
{
    for (Slot& s : slots()) {
        int expected = listed;
        if (s.state.compare_exchange_strong(expected, filling)) {
            remove_listed(s);
            s.state.store(free_slot);
        }
    }
}

// _exit skips atexit handlers and stdio flushing, which must not run inside a signal handler;
// SIGTERM (15) gives exit status 143.
extern "C" void on_stop_signal(int sig)
{
    remove_all();
    ::_exit(128 + sig);
}

}  // namespace

void install_cleanup_handlers()
{
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigfillset(&sa.sa_mask);  // one stop at a time
    sa.sa_flags = 0;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

// With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of killing the
// process.
void install_program_signals()
{
    install_cleanup_handlers();
    ::signal(SIGXFSZ, SIG_IGN);
}

int add_cleanup(std::string_view path, CleanupKind kind)
{
    if (path.empty()) return -1;
    std::error_code ec;
    // Made absolute so that a later change of working directory cannot redirect the deletion.
    std::string abs = std::filesystem::absolute(std::string(path), ec).string();
    if (ec) abs = std::string(path);
    // One byte is kept for the closing null, so the longest path taken has 4095 characters.
    if (abs.size() >= max_path) return -1;
    auto& table = slots();
    for (std::size_t i = 0; i < table.size(); ++i) {
        int expected = free_slot;
        if (!table[i].state.compare_exchange_strong(expected, filling)) continue;
        Slot& s = table[i];
        s.kind = kind;
        std::memcpy(s.path, abs.data(), abs.size());
        s.path[abs.size()] = '\0';
        s.state.store(listed);
        return static_cast<int>(i);
    }
    return -1;
}

// A slot of -1, as add_cleanup returns on failure, is ignored, and so is one the handler has
// already claimed.
void drop_cleanup(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= max_entries) return;
    Slot& s = slots()[static_cast<std::size_t>(slot)];
    int expected = listed;
    if (s.state.compare_exchange_strong(expected, filling)) s.state.store(free_slot);
}

int cleanup_count()
{
    int n = 0;
    for (const Slot& s : slots())
        if (s.state.load() == listed) ++n;
    return n;
}

}  // namespace platform
