// Writes a million result-file records through a numbered unit under the
// run-time format of a POSTFILE record and prints the rate.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/io.hpp"

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "bench_records.txt";
    long count = argc > 2 ? std::atol(argv[2]) : 1000000;
    platform::Io io;
    platform::OpenSpec opts;
    opts.file = path;
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::write;
    if (!platform::ok(io.units.open(11, opts))) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    // The format is obtained once, before the clock starts, and reused for each record.
    const platform::Format* fmt =
        io.format("(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)");
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        double x = 500000.0 + 25.0 * static_cast<double>(i % 1000);
        // A new row starts every 1000 records: record 1000 has x 500000 and y 4100025. Seven
        // digits before the point fill F13.5 exactly, leaving no spare column.
        double y = 4100000.0 + 25.0 * static_cast<double>(i / 1000);
        double c = 1.0e-3 * static_cast<double>(i % 9973) + 0.123456;
        double z = static_cast<double>(i % 300) * 0.5;
        // Ten values in the order of the format's ten items, so each write makes one record. The
        // integer cycles from 16010101 to 16010124.
        platform::Value v[] = {x, y, c, z, z + 1.25, 0.0, "1-HR", "ALL", 16010100 + static_cast<int>(i % 24) + 1, "NET1"};
        if (!platform::ok(io.write(11, *fmt, v))) {
            std::fprintf(stderr, "write failed at record %ld\n", i);
            return 1;
        }
    }
    // The close comes before the clock is read, so output still buffered until then counts in the
    // rate.
    if (!platform::ok(io.units.close(11))) {
        std::fprintf(stderr, "close failed\n");
        return 1;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.0f\n", static_cast<double>(count) / s);
    return 0;
}
