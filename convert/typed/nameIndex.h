// SPDX-License-Identifier: MIT
// A unit's names by their upper-case form. Every typed reading looks names up token by token,
// so the table is flat and finds a name from a view of its text, without building a key string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TypedNameIndex {
  public:
    using Entry = std::pair<std::string, std::size_t>; // the name and its place
    // As a map's: end() when the name is absent, else ->second is its place.
    using const_iterator = const Entry*;

    const_iterator find(std::string_view key) const {
        if (entries_.empty())
            return end();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hashOf(key) & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0)
                return end();
            const Entry& entry = entries_[slot - 1];
            if (entry.first == key)
                return &entry;
        }
    }
    const_iterator end() const { return nullptr; }
    std::size_t count(std::string_view key) const { return find(key) != end() ? 1 : 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void reserve(std::size_t count) {
        entries_.reserve(count);
        if (slotsFor(count) > slots_.size())
            rehash(slotsFor(count));
    }
    // Adds the name at place; false, and nothing changes, when it is there already.
    bool emplace(std::string key, std::size_t place) {
        if (find(key) != end())
            return false;
        if (slotsFor(entries_.size() + 1) > slots_.size())
            rehash(slotsFor(entries_.size() + 1));
        entries_.emplace_back(std::move(key), place);
        insertSlot(entries_.size() - 1);
        return true;
    }
    // The name's place, added as 0 when it is absent.
    std::size_t& operator[](const std::string& key) {
        if (const_iterator found = find(key))
            return entries_[std::size_t(found - entries_.data())].second;
        emplace(key, 0);
        return entries_.back().second;
    }

  private:
    static std::size_t hashOf(std::string_view key) {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : key) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return std::size_t(h ^ (h >> 32));
    }
    // A power of two at least twice the count: probes stay short.
    static std::size_t slotsFor(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        return size;
    }
    void rehash(std::size_t size) {
        slots_.assign(size, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            insertSlot(i);
    }
    void insertSlot(std::size_t entry) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hashOf(entries_[entry].first) & mask;
        while (slots_[s] != 0)
            s = (s + 1) & mask;
        slots_[s] = std::uint32_t(entry + 1);
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_; // 0: empty, else the entry's index plus one
};
