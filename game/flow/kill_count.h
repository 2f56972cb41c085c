#pragma once
// The kill counter in the header: the player's lifetime kill total in one of three styles chosen by
// AbTests::UI_KillCount. Coin and tally show one number capped at "99999"; the slot style shows one
// digit per text. With None no counter is shown.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/flow/ui_kill_count_type.h"

class Node;
class Text;

/// One counter style, set in the scene.
struct KillCountUiInfo {
    UI_KillCountType Type = UI_KillCountType::None;
    /// Shown or hidden as a whole.
    Ref<Node> RootObj;
    /// One text for coin and tally (only the first is used), one per digit for the slot.
    std::vector<Ref<Text>> Texts;
    void Fields(FieldVisitor& v);
};

class KillCount : public Component {
public:
    /// Hides every style, then shows the one the tuning value picks.
    void Init();
    /// Redraws the total from Main::user.
    void UpdateUI();

    KillCountUiInfo* coinHeader() { return Find(UI_KillCountType::CoinHeader); }
    KillCountUiInfo* tallyHeader() { return Find(UI_KillCountType::TallyHeader); }
    KillCountUiInfo* slotHeader() { return Find(UI_KillCountType::SlotHeader); }

    void Fields(FieldVisitor& v) override;

    std::vector<KillCountUiInfo> killCountUis;
    UI_KillCountType CurrentKillCountType = UI_KillCountType::None;
    UI_KillCountType ui_killCountType = UI_KillCountType::None;

private:
    KillCountUiInfo* Find(UI_KillCountType type);
    /// Too many digits: slot digits all "9", otherwise coin and tally "99999" past five digits.
    void ApplyOverflow(const std::string& count);
    static void SetFirstText(KillCountUiInfo* info, const std::string& text);
};
