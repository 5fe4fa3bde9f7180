// Writes the generated met of the benchmarks (the hours of bench/met_year.hpp,
// 10 levels an hour) as the surface and profile files met.sfc and met.pfl
// in the folder given, for the benchmarks that run whole programs on them.
// Usage: bench_met_files folder [months]   (months 1 to 12, default 1)
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "met_year.hpp"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_met_files folder [months]\n");
        return 2;
    }
    const int months = argc > 2 ? std::atoi(argv[2]) : 1;
    if (months < 1 || months > 12) {
        std::fprintf(stderr, "bench_met_files: months must be 1 to 12\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int hours = bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, months);
    std::printf("%d hours\n", hours);
    return 0;
}
