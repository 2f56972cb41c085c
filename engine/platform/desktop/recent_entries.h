#pragma once
// The stand-ins keep their recent calls for tests and debug views; a long session must not keep
// them all (each level adds about 0.75 KB).
#include <cstddef>
#include <vector>

/// Entries kept at least; the list holds between this and twice as many once it is full.
inline constexpr size_t kRecentEntries = 1000;

/// Appends `entry`, dropping the oldest half when the list is full (amortised, no per-call shift).
template <class T>
void AppendRecent(std::vector<T>& list, T entry) {
    if (list.size() >= 2 * kRecentEntries)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kRecentEntries));
    list.push_back(std::move(entry));
}
