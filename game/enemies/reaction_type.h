#pragma once
// The colours that have a hit reaction; the value names are the colour words of material names.
#include <array>
#include <cstdint>

#include "engine/core/fields.h"

enum class ReactionType : int32_t { Red = 0, Pink = 1, Blue = 2, Black = 3, Green = 4, Purple = 5 };

template <>
struct EnumNames<ReactionType> {
    static constexpr std::array names{"Red", "Pink", "Blue", "Black", "Green", "Purple"};
};
