// Fixed-length texts, as the runstream programs keep them: a text of N
// characters is always exactly N characters long, blank-padded on the right.
// Assignment cuts or pads to N; comparison ignores trailing blanks, so a
// text equals a shorter literal when the rest of it is blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// s without its trailing blanks.
inline std::string_view trimr(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// s without its leading blanks.
inline std::string_view triml(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// s cut or blank-padded to n characters.
inline std::string fit(std::string_view s, std::size_t n)
{
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}

// The non-blank part of s (at most n characters from its start, up to its
// last non-blank one) right-aligned in n columns.
inline std::string right(std::string_view s, std::size_t n)
{
    std::string_view t = trimr(s.substr(0, n));
    return std::string(n - t.size(), ' ') + std::string(t);
}

inline bool is_blank(std::string_view s) { return trimr(s).empty(); }

// Equality of two texts with the shorter one taken as blank-padded.
inline bool same(std::string_view a, std::string_view b) { return trimr(a) == trimr(b); }

template <std::size_t N>
class Text {
public:
    Text() : s_(N, ' ') {}
    Text(std::string_view v) : s_(fit(v, N)) {}
    Text(const char* v) : s_(fit(v, N)) {}
    Text(const std::string& v) : s_(fit(v, N)) {}
    template <std::size_t M>
    Text(const Text<M>& o) : s_(fit(o.view(), N)) {}

    Text& operator=(std::string_view v) { s_ = fit(v, N); return *this; }
    Text& operator=(const char* v) { s_ = fit(v, N); return *this; }
    Text& operator=(const std::string& v) { s_ = fit(v, N); return *this; }
    template <std::size_t M>
    Text& operator=(const Text<M>& o) { s_ = fit(o.view(), N); return *this; }

    static constexpr std::size_t size() { return N; }
    const std::string& str() const { return s_; }
    std::string_view view() const { return s_; }
    std::string_view trimmed() const { return trimr(s_); }
    std::size_t len_trim() const { return trimr(s_).size(); }
    bool blank() const { return is_blank(s_); }
    void clear() { s_.assign(N, ' '); }

    // Character at 0-based position i (column i+1).
    char operator[](std::size_t i) const { return s_[i]; }
    char& operator[](std::size_t i) { return s_[i]; }

    // The string itself, for a formatted read that fills it at length N.
    std::string& buffer() { return s_; }

    friend bool operator==(const Text& a, std::string_view b) { return same(a.s_, b); }
    template <std::size_t M>
    friend bool operator==(const Text& a, const Text<M>& b) { return same(a.view(), b.view()); }

private:
    std::string s_;
};

}  // namespace common
