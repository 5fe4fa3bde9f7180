// Writes the post file of a run of 10,000 receptors and one output type
// through the post-file record writer, a block at the end of every hour,
// as PLOT lines or as UNFORM records, and prints the seconds it took.
//
//     bench_postfile_records plot|unform <file> [hours]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plumex/framework/allocate.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/hourloop/postrec.hpp"

namespace {

constexpr int NREC = 10000, UNIT = 211;
constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// KURDAT of hour h (from 1) of 2021.
int kurdat(int h)
{
    // The day of the year, counted from 1, is reduced month by month until it fits. Hour 745 gives
    // day 32, which the loop turns into day 1 of month 2, so the result is 21020101. The loop
    // stops at month 12 to stay inside DAYS, so an hour beyond 8760 gives a December day above 31.
    int day = (h - 1) / 24 + 1;
    int month = 1;
    while (month < 12 && day > DAYS[month - 1]) day -= DAYS[month++ - 1];
    // Hours run from 1 to 24, so the last hour of a day keeps that day's date.
    return 21000000 + month * 10000 + day * 100 + (h - 1) % 24 + 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s plot|unform file [hours]\n", argv[0]);
        return 2;
    }
    const bool text = std::strcmp(argv[1], "plot") == 0;
    // 744 hours are the 31 days of January. Text that is not a number gives 0, and then no block
    // is written.
    const int hours = argc > 3 ? std::atoi(argv[3]) : 744;

    auto s = std::make_unique<plumex::State>();
    // The sizes have to be set before allsetup, since the receptor arrays filled below are indexed
    // up to NREC.
    s->sz.NREC = NREC;
    s->sz.NGRP = 1;
    s->sz.NAVE = 1;
    s->sz.NTYP = 1;
    plumex::allsetup(*s);
    if (s->sz.ALLOC_ERR) return 1;
    plumex::Receptors& rc = s->rec;
    rc.NUMREC = NREC;
    s->opt.NUMTYP = 1;
    s->out.PSTFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";
    for (int i = 1; i <= NREC; ++i) {
        // Rows of 100 receptors, 25 apart: receptor 101 returns to x 500000 and moves y up to
        // 4100025.
        rc.AXR(i) = 500000.0 + 25.0 * static_cast<double>((i - 1) % 100);
        rc.AYR(i) = 4100000.0 + 25.0 * static_cast<double>((i - 1) / 100);
        rc.AZELEV(i) = static_cast<double>((i - 1) % 300) * 0.5;
        rc.AZHILL(i) = rc.AZELEV(i) + 1.25;
        rc.AZFLAG(i) = 0.0;
        rc.NETID(i) = "GRID1";
    }

    platform::OpenSpec opts;
    opts.file = argv[2];
    opts.status = platform::FileStatus::replace;
    opts.action = platform::Action::write;
    opts.form = text ? platform::Form::formatted : platform::Form::unformatted;
    if (!platform::ok(s->io.units.open(UNIT, opts))) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }

    std::vector<double> value(NREC);
    const plumex::Record r(*s, "POSTFL");
    plumex::PostBlock b;
    b.unit = UNIT;
    b.text = text;
    b.label = " 1-HR";
    b.group = "ALL     ";
    b.count = 1;
    // The lambda refers to value itself, so each block sees the numbers refilled for its hour
    // without b being set again.
    b.values = [&](int) { return std::span<const double>(value); };
    // Allocation and opening stay outside the timing; filling the values and closing the unit are
    // inside it.
    const auto t0 = std::chrono::steady_clock::now();
    for (int h = 1; h <= hours; ++h) {
        for (int i = 0; i < NREC; ++i) {
            // The remainder keeps the values between 0.123456 and 10.095456, and the hour term
            // shifts them from one block to the next.
            value[static_cast<std::size_t>(i)] =
                1.0e-3 * static_cast<double>((h * 7919 + i * 31) % 9973) + 0.123456;
        }
        b.date = b.field = kurdat(h);
        if (!plumex::post_block(r, b, true)) {
            std::fprintf(stderr, "write failed in hour %d\n", h);
            return 1;
        }
    }
    if (!platform::ok(s->io.units.close(UNIT))) {
        std::fprintf(stderr, "close failed\n");
        return 1;
    }
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return 0;
}
