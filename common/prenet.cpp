/*
 * Counts the points that one network record adds. Each counter first finds its secondary keyword,
 * then either adds one per following field (count_values) or requires a fixed number of values and
 * replaces the counts (GDIR and XYINC). Results build up in NetPoints, where these functions set
 * RECERR but do not clear it; count_network clears it at STA and multiplies ICOUNT by JCOUNT at
 * END.
 */
#include "common/prenet.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/nint.hpp"
#include "common/parse.hpp"

namespace common {

namespace {

std::string_view field(const Runstream& rs, int i)
{
    return rs.FIELD[static_cast<std::size_t>(i - 1)].view();
}

bool numeric(const Runstream& rs, int i, double& v)
{
    int st = 0;
    stodbl(field(rs, i), ILEN_FLD, v, st);
    // A prefixed field such as "3*5." comes back with status 3, so it passes and v is 5.
    return st != -1;
}

bool numeric(const Runstream& rs, int i, float& v)
{
    int st = 0;
    stonum(field(rs, i), ILEN_FLD, v, st);
    return st != -1;
}

bool numeric(const Runstream& rs, int i, Precision p)
{
    if (p == Precision::single) {
        float v = 0;
        return numeric(rs, i, v);
    }
    double v = 0;
    return numeric(rs, i, v);
}

// ISC: the position after the last field equal to the secondary keyword,
// as the network handlers take it (0 when there is none).
void find_isc(const Runstream& rs, NetPoints& u, std::string_view word)
{
    u.ISC = 0;
    // Starting at field 3 also finds the word on a continuation record, where it stands in the
    // id's place. With XPNTS in field 4 ISC is 5; a word in the last field leaves ISC at IFC + 1.
    for (int i = 3; i <= rs.IFC; ++i) {
        if (same(field(rs, i), word)) u.ISC = i + 1;
    }
}

// Exactly n values after word: false (RECERR set) otherwise.
bool exactly(const Runstream& rs, NetPoints& u, std::string_view word, int n)
{
    find_isc(rs, u, word);
    if (u.ISC == 0 || rs.IFC - u.ISC + 1 != n) {
        u.RECERR = true;
        return false;
    }
    return true;
}

}  // namespace

void count_values(const Runstream& rs, NetPoints& u, std::string_view word, int& count, int& limit,
                  Precision numbers)
{
    find_isc(rs, u, word);
    if (u.ISC == 0 || u.ISC > rs.IFC) {
        u.RECERR = true;
        return;
    }
    // A count left negative by GDIR or XYINC starts again from 0.
    u.ISET = std::max(count, 0);
    for (int i = u.ISC; i <= rs.IFC; ++i) {
        if (!numeric(rs, i, numbers)) u.RECERR = true;
        ++u.ISET;
        if (u.ISET > limit) limit = u.ISET;
    }
    count = u.ISET;
}

void prexypnts(const Runstream& rs, NetPoints& u, std::string_view ktype, int& IXM, int& IYM,
               Precision numbers)
{
    if (same(ktype, "XPNTS")) count_values(rs, u, "XPNTS", u.ICOUNT, IXM, numbers);
    else count_values(rs, u, "YPNTS", u.JCOUNT, IYM, numbers);
}

void pregenpol(const Runstream& rs, NetPoints& u, int& IYM)
{
    if (!exactly(rs, u, "GDIR", 3)) return;
    bool ok = true;
    // All three are read into v before JCOUNT is touched, so a bad field leaves the earlier count
    // in place.
    std::array<double, 3> v{};
    for (int k = 0; k < 3; ++k) ok = numeric(rs, u.ISC + k, v[static_cast<std::size_t>(k)]) && ok;
    if (!ok) {
        u.RECERR = true;
        return;
    }
    u.JCOUNT = nint(v[0]);
    if (u.JCOUNT < 0) u.RECERR = true;  // generates no receptor
    IYM = std::max(IYM, u.JCOUNT);
}

void pregencar(const Runstream& rs, NetPoints& u, int& IXM, int& IYM, Precision counts)
{
    if (!exactly(rs, u, "XYINC", 6)) return;
    bool ok = true;
    std::array<double, 6> d{};
    for (int k = 0; k < 6; ++k) {
        const int i = u.ISC + k;
        double& v = d[static_cast<std::size_t>(k)];
        // k 1 and 4 are the x and y counts. Their precision matters because a value close to a
        // half may round to another integer in float than in double.
        if ((k == 1 || k == 4) && counts == Precision::single) {
            float f = 0;
            ok = numeric(rs, i, f) && ok;
            v = f;
        } else {
            ok = numeric(rs, i, v) && ok;
        }
    }
    if (!ok) {
        u.RECERR = true;
        return;
    }
    u.XINT = d[0];
    u.ICOUNT = nint(d[1]);
    u.XDELTA = d[2];
    u.YINT = d[3];
    u.JCOUNT = nint(d[4]);
    u.YDELTA = d[5];
    if (u.ICOUNT < 0 || u.JCOUNT < 0) u.RECERR = true;  // generates no receptor
    IXM = std::max(IXM, u.ICOUNT);
    IYM = std::max(IYM, u.JCOUNT);
}

}  // namespace common
