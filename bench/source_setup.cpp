// The setup of runs with many point sources (RUNORNOT NOT: start-up, the
// pre-scan, the setup pass and the summaries), timed in process for each
// count given (default 1000, 10000 and 50000 sources): with the source
// ids indexed, and with the plain scan of SRCID as the reference, in the
// same run. Prints one line per count: sources, both times in seconds and
// their ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/system.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/program/mainprog.hpp"

namespace {

namespace fs = std::filesystem;

void write_runstream(const fs::path& p, int n)
{
    std::ofstream out(p);
    out << "CO STARTING\nCO TITLEONE many sources\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\n"
           "CO POLLUTID OTHER\nCO RUNORNOT NOT\nCO FINISHED\nSO STARTING\n";
    char buf[128];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "SO LOCATION S%07d POINT %d.0 0.0 0.0\n", i, 10 * i);
        out << buf;
    }
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "SO SRCPARAM S%07d 1.0 10.0 400.0 10.0 1.0\n", i);
        out << buf;
    }
    out << "SO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n"
           "ME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n";
}

// Seconds of one whole run of the main program on run.inp in the working
// directory; false when the run did not end successfully.
bool run(bool linear, double& seconds)
{
    auto s = std::make_unique<plumex::State>();
    s->src.LINEAR_SRCID_SEARCH = linear;
    const platform::CommandLine cl(std::vector<std::string>{"run.inp", "run.out"});
    const auto t0 = std::chrono::steady_clock::now();
    const int status = plumex::main_program(*s, cl);
    s->io.units.close_all();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return status == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 10000, 50000};

    const fs::path dir = fs::temp_directory_path() / ("bench_source_setup_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    // The runs' screen lines go nowhere; the table goes to the screen.
    std::fflush(stdout);
    const int screen = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);

    std::printf("%8s %14s %14s %8s\n", "sources", "indexed (s)", "scan (s)", "ratio");
    std::fflush(stdout);
    bool ok = true;
    for (int n : counts) {
        write_runstream(dir / "run.inp", n);
        double indexed = 0, linear = 0;
        ::dup2(null, 1);
        ok = run(false, indexed) && run(true, linear) && ok;
        std::fflush(stdout);
        ::dup2(screen, 1);
        char buf[160];
        std::snprintf(buf, sizeof buf, "%8d %14.3f %14.3f %8.1f", n, indexed, linear, linear / indexed);
        std::printf("%s\n", buf);
        std::fflush(stdout);
    }
    fs::current_path(home);
    fs::remove_all(dir);
    if (!ok) {
        std::fprintf(stderr, "a setup run did not end successfully\n");
        return 1;
    }
    return 0;
}
