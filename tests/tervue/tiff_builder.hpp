// GeoTIFF files for the tervue tests: a TIFF laid out byte by byte from a
// list of directory entries (either byte order, the raster pieces before
// the value area and the directory last), a small valid NED file to vary,
// and the NED file that stands in for the terrain file of the whole runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tervue_test {

// One directory entry: integer values (ints), reals (reals) or characters
// (chars) by its type. count and offset, when not -1, are written in place
// of the true count and value offset (hostile files).
struct Entry {
    Entry() = default;
    Entry(int t, int ty, std::vector<std::int64_t> v = {}, long long n = -1, long long at = -1)
        : tag(t), type(ty), ints(std::move(v)), count(n), offset(at)
    {
    }
    Entry(int t, std::vector<double> v) : tag(t), type(12), reals(std::move(v)) {}
    static Entry text(int t, int ty, std::string c)
    {
        Entry e(t, ty);
        e.chars = std::move(c);
        return e;
    }
    int tag = 0, type = 3;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    std::string chars;
    long long count = -1, offset = -1;
};

struct Tiff {
    bool big = false;
    std::vector<Entry> entries;
    std::vector<std::string> pieces;  // strips or tiles, in order
    int magic = 42;

    Entry* find(int tag)
    {
        for (Entry& e : entries)
            if (e.tag == tag) return &e;
        return nullptr;
    }
    Tiff& drop(int tag)
    {
        std::erase_if(entries, [&](const Entry& e) { return e.tag == tag; });
        return *this;
    }
    // Sets the values of an entry (added when absent).
    Tiff& set(int tag, int type, std::vector<std::int64_t> ints)
    {
        Entry* e = find(tag);
        if (!e) e = &entries.emplace_back();
        *e = Entry(tag, type, std::move(ints));
        return *this;
    }
    Tiff& set_reals(int tag, std::vector<double> reals)
    {
        Entry* e = find(tag);
        if (!e) e = &entries.emplace_back();
        *e = Entry(tag, std::move(reals));
        return *this;
    }
    // Sets GeoKey id to value (located in its entry), added when absent.
    Tiff& key(int id, std::int64_t value)
    {
        Entry* e = find(34735);
        std::vector<std::int64_t>& k = e->ints;
        for (std::size_t j = 4; j + 3 < k.size(); j += 4)
            if (k[j] == id) {
                k[j + 3] = value;
                return *this;
            }
        k.insert(k.end(), {id, 0, 1, value});
        ++k[3];
        return *this;
    }
    Tiff& drop_key(int id)
    {
        std::vector<std::int64_t>& k = find(34735)->ints;
        for (std::size_t j = 4; j + 3 < k.size(); j += 4)
            if (k[j] == id) {
                k.erase(k.begin() + static_cast<long>(j), k.begin() + static_cast<long>(j) + 4);
                --k[3];
                return *this;
            }
        return *this;
    }

    // The bytes of one value of a TIFF field type: BYTE, ASCII, SHORT, LONG,
    // RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE
    // (1 to 12); 1 for any other type.
    static int size_of(int type)
    {
        constexpr std::array<int, 13> sizes = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        return type >= 1 && type <= 12 ? sizes[static_cast<std::size_t>(type)] : 1;
    }
    void put(std::string& out, std::uint64_t v, int len) const
    {
        for (int k = 0; k < len; ++k) {
            const int shift = 8 * (big ? len - 1 - k : k);
            out.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    std::string values(const Entry& e) const
    {
        std::string out;
        if (e.type == 2 || e.type == 7 || !e.chars.empty()) return e.chars;
        if (e.type == 11 || e.type == 12) {
            for (double r : e.reals) {
                if (e.type == 11) {
                    const float f = static_cast<float>(r);
                    std::uint32_t b = 0;
                    std::memcpy(&b, &f, 4);
                    put(out, b, 4);
                } else {
                    std::uint64_t b = 0;
                    std::memcpy(&b, &r, 8);
                    put(out, b, 8);
                }
            }
            return out;
        }
        const int len = e.type == 5 || e.type == 10 ? 4 : size_of(e.type);
        for (std::int64_t v : e.ints) put(out, static_cast<std::uint64_t>(v), len);
        return out;
    }
    // Sample bytes of a 16-bit value in the file's order.
    std::string i16(std::int64_t v) const
    {
        std::string out;
        put(out, static_cast<std::uint64_t>(v), 2);
        return out;
    }
    std::string bytes() const
    {
        std::string out = big ? "MM" : "II";
        put(out, static_cast<std::uint64_t>(magic), 2);
        put(out, 0, 4);  // the directory offset, filled in below
        std::vector<std::int64_t> offsets;
        for (const std::string& p : pieces) {
            offsets.push_back(static_cast<std::int64_t>(out.size()));
            out += p;
        }
        std::vector<Entry> es = entries;
        for (Entry& e : es)
            if ((e.tag == 273 || e.tag == 324) && e.ints.empty() && e.count < 0) e.ints = offsets;
        std::vector<std::string> field(es.size());
        for (std::size_t k = 0; k < es.size(); ++k) {
            const std::string v = values(es[k]);
            if (v.size() > 4) {
                std::string f;
                put(f, static_cast<std::uint64_t>(es[k].offset >= 0 ? es[k].offset : static_cast<long long>(out.size())), 4);
                field[k] = f;
                out += v;
                if (out.size() % 2) out.push_back('\0');
            } else {
                field[k] = v + std::string(4 - v.size(), '\0');
                if (es[k].offset >= 0) {
                    field[k].clear();
                    put(field[k], static_cast<std::uint64_t>(es[k].offset), 4);
                }
            }
        }
        const std::size_t ifd = out.size();
        std::string head;
        put(head, ifd, 4);
        out.replace(4, 4, head);
        put(out, es.size(), 2);
        for (std::size_t k = 0; k < es.size(); ++k) {
            const Entry& e = es[k];
            const std::size_t per = e.type == 5 || e.type == 10 ? 2 : 1;
            const std::size_t n = e.type == 2 || e.type == 7 ? e.chars.size()
                                  : !e.reals.empty()         ? e.reals.size()
                                                             : e.ints.size() / per;
            put(out, static_cast<std::uint64_t>(e.tag), 2);
            put(out, static_cast<std::uint64_t>(e.type), 2);
            put(out, static_cast<std::uint64_t>(e.count >= 0 ? e.count : static_cast<long long>(n)), 4);
            out += field[k];
        }
        put(out, 0, 4);
        return out;
    }
};

// A valid NED file: 4 columns by 3 rows of Int16 in two strips of two rows
// (the last one row), geographic NAD83 in degrees, 1/3 arc-second pixels
// tied at (-120, 40), pixel is area, metres; the samples
// 100 + 3 column + 7 row.
inline Tiff ned_tiff(bool big = false)
{
    Tiff t;
    t.big = big;
    const double third = 1.0 / 10800.0;
    t.entries = {
        {256, 3, {4}},        {257, 3, {3}},   {258, 3, {16}}, {259, 3, {1}},  {273, 4, {}},
        {274, 3, {1}},        {277, 3, {1}},   {278, 3, {2}},  {339, 3, {2}},
        Entry(33550, std::vector<double>{third, third, 0.0}),
        Entry(33922, std::vector<double>{0, 0, 0, -120.0, 40.0, 0}),
        {34735, 3, {1, 1, 0, 0}},
    };
    t.key(1024, 2).key(1025, 1).key(2048, 4269).key(2054, 9102).key(4099, 9001);
    std::string strip1, strip2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) (r < 2 ? strip1 : strip2) += t.i16(100 + 3 * c + 7 * r);
    t.pieces = {strip1, strip2};
    return t;
}

// The terrain file of the whole runs: UTM zone 17, NAD83, 67 x 67 Int16
// nodes 30 m apart, pixel is area, tied at (499000, 4001000), so that the
// nodes cover easting 499015 to 500995 and northing 3999005 to 4000985:
// the user coordinates -985 to 995 of the runs' anchor (500000, 4000000).
// The samples are 100 + column + row.
inline Tiff standin_tiff()
{
    Tiff t = ned_tiff();
    const int n = 67;
    t.set(256, 3, {n}).set(257, 3, {n}).set(278, 3, {n});
    t.set_reals(33550, {30, 30, 0}).set_reals(33922, {0, 0, 0, 499000, 4001000, 0});
    t.key(1024, 1).drop_key(2048).drop_key(2054).key(3072, 26917).key(3076, 9001);
    std::string strip;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) strip += t.i16(100 + c + r);
    t.pieces = {strip};
    return t;
}

}  // namespace tervue_test
