#include "game/flow/kill_count.h"

#include <fmt/format.h>

#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"

void KillCountUiInfo::Fields(FieldVisitor& v) {
    v("Type", Type);
    v("RootObj", RootObj);
    v("Texts", Texts);
}

KillCountUiInfo* KillCount::Find(UI_KillCountType type) {
    for (KillCountUiInfo& info : killCountUis)
        if (info.Type == type) return &info;
    return nullptr;
}

void KillCount::SetFirstText(KillCountUiInfo* info, const std::string& text) {
    if (info && !info->Texts.empty() && info->Texts[0]) info->Texts[0]->text = text;
}

void KillCount::Init() {
    for (KillCountUiInfo& info : killCountUis) {
        if (info.RootObj) info.RootObj->SetActive(false);
        for (const Ref<Text>& t : info.Texts)
            if (t) t->text.clear();
    }
    ui_killCountType = AbTests::UI_KillCount;
    if (ui_killCountType != UI_KillCountType::None) {
        for (KillCountUiInfo& info : killCountUis) {
            if (info.Type != ui_killCountType) continue;
            if (info.RootObj) info.RootObj->SetActive(true);
            CurrentKillCountType = info.Type;
        }
    }
    if (CurrentKillCountType != UI_KillCountType::None && Main::user)
        ApplyOverflow(std::to_string(Main::user->killCount));
}

void KillCount::UpdateUI() {
    if (CurrentKillCountType == UI_KillCountType::None || !Main::user) return;
    const int kills = Main::user->killCount;
    const std::string count = std::to_string(kills);
    switch (ui_killCountType) {
        case UI_KillCountType::CoinHeader:
        case UI_KillCountType::TallyHeader:
            SetFirstText(coinHeader(), count);
            SetFirstText(tallyHeader(), count);
            break;
        case UI_KillCountType::SlotHeader:
            if (KillCountUiInfo* slot = slotHeader()) {
                const std::string digits = fmt::format("{:0{}d}", kills, slot->Texts.size());
                for (size_t i = 0; i < slot->Texts.size(); ++i)
                    if (slot->Texts[i]) slot->Texts[i]->text = std::string(1, digits[i]);
            }
            break;
        default:
            for (KillCountUiInfo& info : killCountUis)
                if (info.RootObj) info.RootObj->SetActive(false);
            break;
    }
    ApplyOverflow(count);
}

void KillCount::ApplyOverflow(const std::string& count) {
    if (ui_killCountType == UI_KillCountType::SlotHeader) {
        KillCountUiInfo* slot = slotHeader();
        if (!slot || count.size() <= slot->Texts.size()) return;
        for (const Ref<Text>& t : slot->Texts)
            if (t) t->text = "9";
    } else if (count.size() > 5) {
        SetFirstText(coinHeader(), "99999");
        SetFirstText(tallyHeader(), "99999");
    }
}

void KillCount::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("killCountUis", killCountUis);
    v("CurrentKillCountType", CurrentKillCountType);
    v("ui_killCountType", ui_killCountType);
}
