// A state set up for the end-of-run tables: sized by the pre-scan of a
// runstream, its CO pathway and source locations read by their handlers,
// the groups, receptors and networks filled by hand as the SO and RE
// handlers would fill them, the result arrays allocated; the report, the
// temporary event file and the summary file open in the test's folder.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/allocate.hpp"

namespace plumex_test {

// The runstream that sizes a run of the tables.
struct TableRun {
    std::string options = "CONC FLAT";   // CO MODELOPT
    std::string averages = "1";          // CO AVERTIME
    std::string pollutant = "OTHER";     // CO POLLUTID
    int sources = 1;                     // S1, S2, ... at (0, 0)
    int groups = 1;                      // G1, G2, ..., every source in each
    std::string receptors;               // RE records (they size the receptor arrays)
    std::string ou;                      // OU records (RECTABLE and MAXTABLE size the tables)
};

// "RE GRIDCART id" records of nx by ny points, for the sizing.
inline std::string gridcart_records(const std::string& id, int nx, int ny)
{
    return "RE GRIDCART " + id + " STA\nRE GRIDCART " + id + " XYINC 0 " + std::to_string(nx) +
           " 100 0 " + std::to_string(ny) + " 100\nRE GRIDCART " + id + " END\n";
}

// n "RE DISCCART" records, for the sizing.
inline std::string disccart_records(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i) t += "RE DISCCART 0 0\n";
    return t;
}

// The page numbers of a report ("PAGE   1" ...), from its header lines.
inline std::vector<std::string> page_numbers(const std::vector<std::string>& lines)
{
    std::vector<std::string> numbers;
    for (const std::string& l : lines) {
        if (l.find("PAGE") != std::string::npos) numbers.push_back(l.substr(119));
    }
    return numbers;
}

// The lines of the pages of a report, each page without its page header.
inline std::vector<std::vector<std::string>> pages_of(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> pages;
    bool in_header = false;
    for (const std::string& l : lines) {
        if (!l.empty() && l[0] == '\f') {
            pages.emplace_back();
            in_header = true;
            continue;
        }
        if (pages.empty()) continue;
        if (in_header) {
            if (l.rfind(" *** MODELOPTs:", 0) == 0) in_header = false;
            continue;
        }
        pages.back().push_back(l);
    }
    return pages;
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// v written in w columns with d decimals (Fw.d).
inline std::string f(int w, int d, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
    return buf;
}

// The dash rule: n times " -".
inline std::string rule(int n = 66)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += " -";
    return r;
}

// A two-entry line: left in its half of left_width columns, right in its
// half, blank to column 132.
inline std::string halves(const std::string& left, int left_width, const std::string& right, int right_width)
{
    std::string line = left + blanks(left_width - static_cast<int>(left.size())) + right;
    line += blanks(left_width + right_width - static_cast<int>(line.size()));
    return line + blanks(132 - static_cast<int>(line.size()));
}

// n x or y points from first, step apart.
inline std::vector<double> points(int n, double first, double step)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(first + step * i);
    return v;
}

// The coordinate line, the first 12 columns of the first and last rows and
// the number of the rows of a page of a network table.
struct NetworkPage {
    std::string coords;
    std::string first_row, last_row;
    std::size_t rows;
    bool operator==(const NetworkPage&) const = default;
};

inline std::vector<NetworkPage> network_pages(const std::vector<std::vector<std::string>>& pages)
{
    std::vector<NetworkPage> out;
    for (const std::vector<std::string>& p : pages) {
        std::size_t r = 0;
        while (r < p.size() && p[r] != rule()) ++r;
        const std::size_t first = r + 2;  // after the rule and its blank line
        if (first >= p.size()) {
            out.push_back({"", "", "", 0});
            continue;
        }
        out.push_back({p[r - 1], p[first].substr(0, 12), p.back().substr(0, 12), p.size() - first});
    }
    return out;
}

class TablesTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        open(s->fil.ITEVUT, dir / "event.tmp", platform::FileStatus::replace);
    }

    // Sizes and sets up the run; the result arrays are then allocated with
    // results().
    void start(const TableRun& run)
    {
        std::string co = "CO STARTING\nCO TITLEONE Tables\nCO MODELOPT " + run.options +
                         "\nCO AVERTIME " + run.averages + "\nCO POLLUTID " + run.pollutant +
                         "\nCO RUNORNOT RUN\nCO FINISHED\n";
        std::string so = "SO STARTING\n";
        for (int i = 1; i <= run.sources; ++i) so += "SO LOCATION S" + std::to_string(i) + " POINT 0 0\n";
        std::string groups;
        for (int g = 1; g <= run.groups; ++g) groups += "SO SRCGROUP G" + std::to_string(g) + " S1\n";
        size(co + so + groups + "RE STARTING\n" + run.receptors + "OU STARTING\n" + run.ou);
        for (std::size_t b = 0; b < co.size();) {
            const std::size_t e = co.find('\n', b);
            feed(co.substr(b, e - b));
            b = e + 1;
        }
        for (std::size_t b = 0; b < so.size();) {
            const std::size_t e = so.find('\n', b);
            feed(so.substr(b, e - b));
            b = e + 1;
        }
        plumex::Groups& g = s->grp;
        g.NUMGRP = run.groups;
        for (int i = 1; i <= run.groups; ++i) {
            g.GRPID(i) = std::string("G").append(std::to_string(i));
            for (int k = 1; k <= run.sources; ++k) g.IGROUP(k, i) = 1;
        }
    }

    // A GRIDCART network of the x and y points, its receptors y point by y
    // point, x fastest.
    void gridcart(const std::string& id, const std::vector<double>& xs, const std::vector<double>& ys)
    {
        network(id, "GRIDCART", xs, ys, [&](double x, double y) { return std::pair{x, y}; });
    }
    // A GRIDPOLR network about (0, 0): ring distances and directions,
    // direction by direction, distance fastest.
    void gridpolr(const std::string& id, const std::vector<double>& dists, const std::vector<double>& dirs)
    {
        network(id, "GRIDPOLR", dists, dirs, [](double d, double a) {
            const double r = a * std::acos(-1.0) / 180.0;
            return std::pair{d * std::sin(r), d * std::cos(r)};
        });
    }
    int disccart(double x, double y)
    {
        ++s->kw.IRSTAT[3];
        return receptor(x, y, "DC", "");
    }
    // A DISCPOLR receptor at (x, y) whose origin is source src.
    int discpolr(int src, double x, double y)
    {
        ++s->kw.IRSTAT[4];
        const int r = receptor(x, y, "DP", "");
        s->rec.IREF(r) = src;
        return r;
    }

    // Allocates the result arrays for the highest RECTABLE rank nhival.
    void results(int nhival)
    {
        s->out.NHIVAL = nhival;
        plumex::allresult(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
    }

    std::vector<std::vector<std::string>> pages() { return pages_of(report()); }
    // The lines of the one page of the report (none, after a failure, when
    // it has another number of pages).
    std::vector<std::string> only_page()
    {
        auto p = pages();
        EXPECT_EQ(p.size(), 1u);
        return p.size() == 1 ? p[0] : std::vector<std::string>{};
    }
    std::vector<std::string> events()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ITEVUT)));
        return read_lines(dir / "event.tmp");
    }

private:
    int receptor(double x, double y, const std::string& type, const std::string& net)
    {
        plumex::Receptors& r = s->rec;
        const int i = ++r.NUMREC;
        r.AXR(i) = x;
        r.AYR(i) = y;
        r.RECTYP(i) = type;
        r.NETID(i) = net;
        return i;
    }
    template <class Place>
    void network(const std::string& id, const std::string& type, const std::vector<double>& xs,
                 const std::vector<double>& ys, Place place)
    {
        plumex::Receptors& r = s->rec;
        const int n = ++r.INNET;
        ++s->kw.IRSTAT[type == "GRIDCART" ? 1 : 2];
        r.NTID(n) = id;
        r.NTTYP(n) = type;
        r.NUMXPT(n) = static_cast<int>(xs.size());
        r.NUMYPT(n) = static_cast<int>(ys.size());
        for (std::size_t i = 0; i < xs.size(); ++i) r.XCOORD(static_cast<int>(i) + 1, n) = xs[i];
        for (std::size_t i = 0; i < ys.size(); ++i) r.YCOORD(static_cast<int>(i) + 1, n) = ys[i];
        r.NETSTA(n) = r.NUMREC + 1;
        for (double y : ys) {
            for (double x : xs) {
                const auto [px, py] = place(x, y);
                receptor(px, py, type == "GRIDCART" ? "GC" : "GP", id);
            }
        }
        r.NETEND(n) = r.NUMREC;
    }
};

}  // namespace plumex_test
