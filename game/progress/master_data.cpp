/*
 * Builds the table of hands in code: the starting hand first, then, for certain Skin values, a
 * fixed list of further hands at rising levels. The default constructor reads AbTests::Skin once,
 * so a table does not follow later changes of that value.
 */
#include "game/progress/master_data.h"

#include "game/progress/ab_tests.h"

namespace {
// Every hand after the starting one, in table order.
constexpr const char* kOfferedHands[] = {"HandOct",          "HandMiton",     "HandTongs",   "HandRoboCrab",
                                         "HandElephantNose", "HandCrab",      "HandRobot",   "HandCat",
                                         "HandShark",        "HandMagicHand", "HandDentures"};
}  // namespace

MasterData::MasterData() : MasterData(AbTests::Skin) {}

MasterData::MasterData(std::string_view skin) {
    AddHand("HandPunch", -1);
    // One more hand every 30 levels, from `firstLevel` on.
    auto addOfferedHands = [this](int firstLevel) {
        int level = firstLevel;
        for (const char* name : kOfferedHands) {
            AddHand(name, level);
            level += 30;
        }
    };
    auto addHand_v024_On_02_Oct = [&] { addOfferedHands(30); };
    // The first group offers its hands at levels 30, 60 and so on up to 330, the last one at 80,
    // 110 and so on up to 380. With any other skin the table holds the starting hand alone.
    if (skin == "v024_On_02_Oct" || skin == "v028_On_Popup" || skin == "v028_On_PopupNoAd" ||
        skin == "v028_On_OnlyBadge")
        addHand_v024_On_02_Oct();
    else if (skin == "v030_On_Lv80Later")
        addOfferedHands(80);
}

void MasterData::AddHand(std::string name, int adLevel) {
    hands.push_back({std::move(name), adLevel});
}

// The result points into `hands`, so adding a hand afterwards can invalidate it.
const HandMaster* MasterData::Find(std::string_view name) const {
    for (const HandMaster& h : hands)
        if (h.name == name) return &h;
    return nullptr;
}
