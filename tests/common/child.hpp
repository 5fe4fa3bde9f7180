// A run in a child process of its own, for the tests that need what only a
// process shows: its exit status or the signal that ended it, a resource
// limit, a stop from outside. The child starts in a folder of the test's
// (the run names its files relative to it, short whatever the temporary
// folder's path), with the signal state an ordinary shell leaves (every
// signal at its default action, none blocked) unless told to ignore some,
// under a time limit, a memory budget and a file-size limit; its standard
// output and error are read into one screen text. The body is a program's
// main program called in the child, or an executable run by exec.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>
#ifdef SUITE_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

namespace test_files {

// What a child is given before its body runs.
struct ChildSpec {
    std::filesystem::path folder;              // its working folder
    int seconds = 60;                          // ended by SIGALRM past this
    std::size_t memory = std::size_t{1} << 30;  // what it may grow by beyond the test program it is forked from
    rlim_t file_size = RLIM_INFINITY;          // every file it writes limited to this many bytes
    std::vector<int> ignored = {};             // signals it starts ignoring (SIGXFSZ for a write refused at the limit)
    std::filesystem::path tmpdir = {};         // its TMPDIR, when given
    std::function<void()> prepare = {};        // called last before the body (a limit or a handler of its own)
};

// How a child ended. status is its exit status (0 to 255), or one of the
// codes below, which no exit status can be: each fails a test that wants
// a status of a program's own.
struct ChildRun {
    static constexpr int KILLED = 1000;          // + the signal that ended it (SIGALRM: past its time)
    static constexpr int OUT_OF_MEMORY = 2000;   // a bad_alloc, or resident memory past the budget
    static constexpr int EXCEPTION = 2001;       // any other exception out of the body
    static constexpr int SANITIZER_DIED = 2002;  // a sanitizer's report (ASan's out of memory too)
    static constexpr int NOT_STARTED = 2003;     // its folder, limits or program could not be set

    int status = NOT_STARTED;
    std::string screen;  // standard output and error together

    bool exited() const { return status >= 0 && status < 256; }
    // The signal that ended it, or 0.
    int signal() const { return status > KILLED && status < OUT_OF_MEMORY ? status - KILLED : 0; }
};

namespace child_detail {

// The memory of process pid (0: this one), in bytes: field 0 of statm is
// the address space, field 1 the resident set.
inline std::size_t statm(pid_t pid, int field)
{
    std::ifstream in(pid == 0 ? std::string("/proc/self/statm") : "/proc/" + std::to_string(pid) + "/statm");
    std::size_t pages[2] = {0, 0};
    in >> pages[0] >> pages[1];
    return pages[field] * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The child's exit statuses for the codes of ChildRun.
enum : int { NOT_STARTED_EXIT = 120, OOM_EXIT = 121, EXCEPTION_EXIT = 122, SANITIZER_EXIT = 123 };

}  // namespace child_detail

// A child started at construction; wait() reads its screen to the end and
// tells how it ended. Between the two, pid() is the running child's (to be
// watched or signalled); a child not waited for is killed and reaped when
// the object goes.
class Child {
public:
    Child(const ChildSpec& spec, const std::function<int()>& body) : spec_(spec)
    {
        using namespace child_detail;
        int out[2];
        if (::pipe(out) != 0) return;
        std::fflush(nullptr);
        resident_at_start_ = statm(0, 1);
        pid_ = ::fork();
        if (pid_ < 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        if (pid_ == 0) {
            ::close(out[0]);
            if (::dup2(out[1], STDOUT_FILENO) < 0 || ::dup2(out[1], STDERR_FILENO) < 0) ::_exit(NOT_STARTED_EXIT);
            ::close(out[1]);
            start(spec);
            // Whatever happens, the child never returns into the test program.
            int status = 125;
            try {
                status = body();
            } catch (const std::bad_alloc&) {
                status = OOM_EXIT;
            } catch (...) {
                status = EXCEPTION_EXIT;
            }
            std::fflush(nullptr);
            ::_exit(status);
        }
        ::close(out[1]);
        screen_fd_ = out[0];
    }
    ~Child()
    {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    ChildRun wait()
    {
        using namespace child_detail;
        ChildRun r;
        if (pid_ <= 0 || waited_) return r;
        waited_ = true;
        // The child's own alarm ends it at its time; a child that ignores
        // or blocks SIGALRM is killed a little later.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(spec_.seconds + 5);
        bool too_big = false, too_long = false;
        char buf[4096];
        for (pollfd p{screen_fd_, POLLIN, 0};;) {
            if (!too_big && spec_.memory != 0 && statm(pid_, 1) > resident_at_start_ + spec_.memory) {
                too_big = true;
                ::kill(pid_, SIGKILL);
            }
            if (!too_long && std::chrono::steady_clock::now() > deadline) {
                too_long = true;
                ::kill(pid_, SIGKILL);
            }
            if (::poll(&p, 1, 50) <= 0) continue;  // nothing yet, or a signal
            const ssize_t n = ::read(screen_fd_, buf, sizeof buf);
            if (n <= 0) break;
            r.screen.append(buf, static_cast<std::size_t>(n));
        }
        ::close(screen_fd_);
        int ws = 0;
        if (::waitpid(pid_, &ws, 0) != pid_) return r;
        if (too_big) {
            r.status = ChildRun::OUT_OF_MEMORY;
        } else if (too_long) {
            r.status = ChildRun::KILLED + SIGALRM;
        } else if (!WIFEXITED(ws)) {
            r.status = ChildRun::KILLED + WTERMSIG(ws);
        } else {
            switch (WEXITSTATUS(ws)) {
            case OOM_EXIT: r.status = ChildRun::OUT_OF_MEMORY; break;
            case EXCEPTION_EXIT: r.status = ChildRun::EXCEPTION; break;
            case SANITIZER_EXIT: r.status = ChildRun::SANITIZER_DIED; break;
            case NOT_STARTED_EXIT: r.status = ChildRun::NOT_STARTED; break;
            default: r.status = WEXITSTATUS(ws);
            }
        }
        return r;
    }

private:
    // In the child: its folder, signal state, limits and environment.
    static void start(const ChildSpec& spec)
    {
        using namespace child_detail;
        if (::chdir(spec.folder.c_str()) != 0) ::_exit(NOT_STARTED_EXIT);
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        for (const int sig : spec.ignored) ::signal(sig, SIG_IGN);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!spec.tmpdir.empty()) ::setenv("TMPDIR", spec.tmpdir.c_str(), 1);
#ifdef SUITE_SANITIZE
        // A sanitizer ends the process with exit status 1 by default,
        // which would pass for a failed run of the program's own.
        __sanitizer_set_death_callback(+[] { ::_exit(SANITIZER_EXIT); });
#endif
        // The address space counts from what the child starts with (ASan
        // reserves terabytes at start); since ASan serves small blocks from
        // space reserved at start, which that limit never sees, the parent
        // watches the resident memory as well.
        if (spec.memory != 0) {
            const rlim_t space = statm(0, 0) + spec.memory;
            const struct rlimit l {space, space};
            if (::setrlimit(RLIMIT_AS, &l) != 0) ::_exit(NOT_STARTED_EXIT);
        }
        const struct rlimit size {spec.file_size, spec.file_size};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(NOT_STARTED_EXIT);
        ::alarm(static_cast<unsigned>(spec.seconds));
        if (spec.prepare) spec.prepare();
    }

    ChildSpec spec_;
    pid_t pid_ = -1;
    int screen_fd_ = -1;
    std::size_t resident_at_start_ = 0;
    bool waited_ = false;
};

// body run in a child of spec, to its end.
inline ChildRun run_child(const ChildSpec& spec, const std::function<int()>& body)
{
    return Child(spec, body).wait();
}

// The executable exe run with the arguments args in a child of spec (the
// exec keeps the child's folder, signal state, limits and alarm).
inline ChildRun run_program(const ChildSpec& spec, const std::string& exe, const std::vector<std::string>& args)
{
    return run_child(spec, [&exe, &args] {
        std::vector<std::string> words = {exe};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        return static_cast<int>(child_detail::NOT_STARTED_EXIT);
    });
}

}  // namespace test_files
