#pragma once
#include <array>

#include "engine/core/fields.h"

/// Style of the kill counter in the header; None shows no counter.
enum class UI_KillCountType { CoinHeader = 0, TallyHeader = 1, SlotHeader = 2, None = 3 };

template <>
struct EnumNames<UI_KillCountType> {
    static constexpr std::array names{"CoinHeader", "TallyHeader", "SlotHeader", "None"};
};
