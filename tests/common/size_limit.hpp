// A program run as a process of its own under a file-size limit, as an
// ordinary shell's `ulimit -f` leaves it: SIGXFSZ at its default action
// (which ends the process unless the program ignores it).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace test_files {

struct LimitedRun {
    int status = -1;     // the exit status, or 128 + the signal that ended it (as a shell shows it)
    bool exited = false;  // ended by exit, not by a signal
    std::string screen;  // standard output and error together
};

// Runs the program exe in folder dir with the arguments args, every file
// it writes limited to limit bytes (no limit for RLIM_INFINITY); the limit
// and SIGXFSZ's default action are set in the child before the exec.
inline LimitedRun run_with_size_limit(const std::string& exe, const std::filesystem::path& dir,
                                      const std::vector<std::string>& args, rlim_t limit)
{
    int out[2];
    LimitedRun r;
    if (::pipe(out) != 0) return r;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[1]);
        ::signal(SIGXFSZ, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const struct rlimit l {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &l) != 0 || ::chdir(dir.c_str()) != 0) ::_exit(120);
        std::vector<std::string> words = {exe};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.screen.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int ws = 0;
    if (::waitpid(pid, &ws, 0) != pid) return r;
    r.exited = WIFEXITED(ws);
    r.status = r.exited ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return r;
}

}  // namespace test_files
