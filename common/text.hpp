// Fixed-length texts, as the runstream programs keep them: a text of N
// characters is always exactly N characters long, blank-padded on the right.
// Assignment cuts or pads to N; comparison ignores trailing blanks, so a
// text equals a shorter literal when the rest of it is blank.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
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

// N characters held in place: no heap, trivially copyable, sizeof N. The
// length is part of the type; what a caller can change is the characters.
template <std::size_t N>
class Text {
    static_assert(N > 0);

public:
    Text() { c_.fill(' '); }
    Text(std::string_view v) { assign(v); }
    Text(const char* v) { assign(v); }
    Text(const std::string& v) { assign(v); }
    template <std::size_t M>
    Text(const Text<M>& o) { assign(o.view()); }

    Text& operator=(std::string_view v) { assign(v); return *this; }
    Text& operator=(const char* v) { assign(v); return *this; }
    Text& operator=(const std::string& v) { assign(v); return *this; }
    template <std::size_t M>
    Text& operator=(const Text<M>& o) { assign(o.view()); return *this; }

    static constexpr std::size_t size() { return N; }
    std::string str() const { return std::string(c_.data(), N); }
    std::string_view view() const { return std::string_view(c_.data(), N); }
    std::string_view trimmed() const { return trimr(view()); }
    std::size_t len_trim() const { return trimmed().size(); }
    bool blank() const { return is_blank(view()); }
    void clear() { c_.fill(' '); }

    // Character at 0-based position i (column i+1).
    char operator[](std::size_t i) const { return c_[i]; }
    char& operator[](std::size_t i) { return c_[i]; }

    friend bool operator==(const Text& a, std::string_view b) { return same(a.view(), b); }
    template <std::size_t M>
    friend bool operator==(const Text& a, const Text<M>& b) { return same(a.view(), b.view()); }

private:
    // v may be a view of this text itself.
    void assign(std::string_view v)
    {
        const std::size_t n = v.size() < N ? v.size() : N;
        if (n > 0) std::memmove(c_.data(), v.data(), n);
        std::memset(c_.data() + n, ' ', N - n);
    }

    std::array<char, N> c_;
};

}  // namespace common
