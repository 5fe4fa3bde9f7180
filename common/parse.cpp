/*
 * Turns runstream text into numbers and splits a field in two. The three number readers differ in
 * precision, accepted exponent letters and syntax, and share one single-pass scanner. No message
 * is recorded here: the readers answer with a status and the split through a callback, so the
 * caller decides how an error is reported.
 */
#include "common/parse.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {

namespace {

enum class NumberSyntax { runstream, met };

// The number syntax of the runstream, computed in the precision of T.
template <class T>
void read_number(std::string_view text, int count, bool d_exponent, NumberSyntax syntax,
                 T& value, int& status)
{
    const bool met = syntax == NumberSyntax::met;
    bool plus = false, minus = false, point = false, expo = false, repeat = false;
    bool started = false;
    T a = 0, h = 0, f = 1;
    status = 1;
    const std::size_t n =
        count < 0 ? 0 : std::min(static_cast<std::size_t>(count), text.size());
    // For "2*1.5E2" the star stores 2 as status and clears a, the next digits build 1.5, E moves
    // that to h, and the last digit leaves a at 2: 1.5 x 100 = 150.
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == ' ') {
            if (started) break;
            continue;
        }
        started = true;
        if (c >= '0' && c <= '9') {
            const T d = static_cast<T>(c - '0');
            if (!point) {
                a = T(10) * a + d;
            } else {
                f = f / T(10);
                a = a + d * f;
            }
        } else if ((c == 'E' || (d_exponent && c == 'D')) && (point || met) && !expo) {
            expo = true;
            h = minus ? -a : a;
            point = false;
            minus = false;
            // Runstream syntax keeps plus set, so a plus on both parts, as in "+1.5E+2", is
            // refused there but gives 150 under met.
            if (met) plus = false;
            a = 0;
        } else if (c == '+' && !plus) {
            plus = true;
        } else if (c == '-' && !minus) {
            minus = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == '*' && !repeat && !minus) {
            repeat = true;
            // A count beyond the integer range is no valid repeat count.
            if (!(std::fabs(a) < T(std::numeric_limits<int>::max()))) {
                status = -1;
                return;
            }
            status = met ? static_cast<int>(a) : static_cast<int>(std::lround(a));
            a = 0;
        } else {
            status = -1;
            return;
        }
    }
    T v = minus ? -a : a;
    if (expo) {
        if (std::fabs(v) <= T(30)) {
            v = h * std::pow(T(10), v);
        } else {
            // Exponent -31 gives 0 and 31 gives h x 1.0E30, both stored below despite status -1,
            // so a caller has to test status, not value.
            v = v < 0 ? T(0) : h * T(1.0E30);
            status = -1;
        }
    }
    value = v;
}

}  // namespace

void stonum(std::string_view text, int count, float& value, int& status)
{
    read_number<float>(text, count, false, NumberSyntax::runstream, value, status);
}

void stonum_met(std::string_view text, int count, float& value, int& status)
{
    read_number<float>(text, count, false, NumberSyntax::met, value, status);
}

void stodbl(std::string_view text, int count, double& value, int& status)
{
    read_number<double>(text, count, true, NumberSyntax::runstream, value, status);
}

void fsplit(std::string_view field, int len, char delim, bool& found, std::string& before,
            std::string& after, const std::function<void(std::string_view code)>& report)
{
    const std::size_t n = len < 0 ? 0 : std::min(static_cast<std::size_t>(len), field.size());
    const std::string_view f = field.substr(0, n);
    // Both parts are overwritten before f is read, so field must not be a view of either.
    before.assign(n, ' ');
    after.assign(n, ' ');
    found = false;
    std::size_t at = 0;  // 0-based position of the rightmost delimiter
    bool nonblank = false;
    for (std::size_t i = n; i-- > 0;) {
        const char c = f[i];
        if (c == ' ') {
            // Only the last blank-free run is searched: in "A/ B" the slash goes unseen and both
            // parts get the whole field.
            if (nonblank) break;
            continue;
        }
        nonblank = true;
        if (c != delim) continue;
        if (found) {
            // "A/B/C" reports once here and still splits at the last slash, into "A/B" and "C".
            report("217");
            continue;
        }
        found = true;
        at = i;
        after = fit(f.substr(i + 1), n);
        if (i == 0) {
            report("203");
            return;
        }
    }
    if (found) {
        before = fit(f.substr(0, at), n);
    } else {
        before = std::string(f);
        after = before;
    }
}

}  // namespace common
