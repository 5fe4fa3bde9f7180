// A memo table of the receptor loop: values that the receptors of one
// source and hour share, computed at the first receptor that needs them and
// taken from the table at the others. Keys are the exact bits of the
// arguments, so a value from the table is the value the formula gives.
//
// Open addressing with linear probing; clear() forgets every entry in
// constant time (a new generation), so a table is kept for the whole run
// and cleared at every source's set-up.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plumex {

// The exact bits of n doubles, as a key.
template <std::size_t N>
struct BitsKey {
    std::array<std::uint64_t, N> bits{};

    static BitsKey of(const std::array<double, N>& v)
    {
        BitsKey k;
        for (std::size_t i = 0; i < N; ++i) k.bits[i] = std::bit_cast<std::uint64_t>(v[i]);
        return k;
    }
    bool operator==(const BitsKey& o) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (bits[i] != o.bits[i]) return false;
        }
        return true;
    }
    // Every bit of every number reaches the low bits (the finisher of
    // splitmix64): small integers, whose low bits are all 0, spread too.
    std::uint64_t hash() const
    {
        std::uint64_t h = bits[0];
        for (std::size_t i = 1; i < N; ++i) h = h * 0x9E3779B97F4A7C15ULL + bits[i];
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        return h ^ (h >> 31);
    }
};

template <class Key, class Value>
class Memo {
public:
    // The value stored for k, or null.
    const Value* find(const Key& k) const
    {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = index(k);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.generation != generation_) return nullptr;
            if (s.key == k) return &s.value;
        }
    }

    // Starts loading the slot where k is looked for first, so that the
    // load of a large table overlaps the work done before find(k) and
    // insert(k, ...). Changes nothing else.
    void prefetch(const Key& k) const
    {
        if (slots_.empty()) return;
        const char* p = reinterpret_cast<const char*>(&slots_[index(k)]);
        __builtin_prefetch(p);
        __builtin_prefetch(p + sizeof(Slot) - 1);
    }

    // Stores v for k (not yet stored).
    void insert(const Key& k, const Value& v)
    {
        if (2 * (size_ + 1) > slots_.size()) grow();
        std::size_t i = index(k);
        while (slots_[i].generation == generation_) i = (i + 1) & mask();
        slots_[i] = Slot{generation_, k, v};
        ++size_;
    }

    void clear()
    {
        ++generation_;
        size_ = 0;
    }

    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t generation = 0;
        Key key{};
        Value value{};
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t index(const Key& k) const { return static_cast<std::size_t>(k.hash()) & mask(); }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        const std::uint64_t g = generation_;
        generation_ = 1;
        size_ = 0;
        for (const Slot& s : old) {
            if (s.generation == g) insert(s.key, s.value);
        }
    }

    std::vector<Slot> slots_;
    std::uint64_t generation_ = 1;
    std::size_t size_ = 0;
};

}  // namespace plumex
