#pragma once
// Per-run state between a level and the hand windows; never saved.
#include <optional>

#include "game/progress/master_data.h"

struct RewardHandData {
    /// The hand on offer.
    HandMaster handMaster;
    bool targetEnabled = false;
    /// The offer needs a rewarded advert.
    bool ad = false;
};

struct SelectHandData {
    bool targetEnabled = false;
};

/// While either record is present, a level whose enemies are all dead does not yet complete.
struct GameData {
    std::optional<RewardHandData> rewardData;
    std::optional<SelectHandData> selectHandData;
};
