#pragma once
// The stand-ins keep their recent calls for tests and debug views; a long session must not keep
// them all, and a call in play (a banner's revenue) must not reach the heap for its record.
#include <cstddef>
#include <iterator>
#include <vector>

/// Entries kept.
inline constexpr size_t kRecentEntries = 1000;

/// The last `capacity` entries, oldest first, in slots made once: a new entry overwrites the
/// oldest slot when all are in use, so the strings and lists it assigns keep their capacity.
template <class T>
class RecentEntries {
public:
    /// `prepare` readies each slot's storage (reserves its strings and lists) up front.
    template <class Prepare>
    RecentEntries(size_t capacity, Prepare prepare) : slots_(capacity) {
        for (T& slot : slots_) prepare(slot);
    }

    /// The slot for a new entry, the newest from now on. It holds an older entry's values: the
    /// caller sets every field.
    T& Add() {
        T& slot = slots_[(first_ + size_) % slots_.size()];
        if (size_ < slots_.size())
            ++size_;
        else
            first_ = (first_ + 1) % slots_.size();
        return slot;
    }
    void clear() { first_ = size_ = 0; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return (*owner_)[index_]; }
        const T* operator->() const { return &**this; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class RecentEntries;
        const_iterator(const RecentEntries* owner, size_t index) : owner_(owner), index_(index) {}
        const RecentEntries* owner_ = nullptr;
        size_t index_ = 0;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// 0 is the oldest kept.
    const T& operator[](size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    std::vector<T> slots_;
    size_t first_ = 0;
    size_t size_ = 0;
};
