#pragma once
// The hands table, built in code from the AB value Skin.
#include <string>
#include <string_view>
#include <vector>

struct HandMaster {
    /// Also names the model "Hands/" + name and the picture "HandImages/Big/" + name.
    std::string name;
    /// Level index from which the hand is offered; -1 for the starting hand, never offered.
    int adLevel = -1;
};

class MasterData {
public:
    /// The table for AbTests::Skin.
    MasterData();
    explicit MasterData(std::string_view skin);

    void AddHand(std::string name, int adLevel);
    /// The row named `name`, or null.
    const HandMaster* Find(std::string_view name) const;

    /// In table order; the first row is the starting hand.
    std::vector<HandMaster> hands;
};
