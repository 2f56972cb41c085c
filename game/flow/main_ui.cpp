/*
 * Thin layer between the game flow and the header and overlay widgets. Each method forwards one
 * request to a widget held by reference and does nothing when that reference is empty, so a
 * template may leave widgets out. Init passes the start-up work on to the kill counter and the
 * level-count test.
 */
#include "game/flow/main_ui.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/flow/kill_count.h"
#include "game/progress/ab_tests.h"
#include "game/progress/level_count_ab_test.h"
#include "services/hypercasual/level_complete.h"

// The number is printed as given, so a count of 0 reads "Level 0".
void MainUi::UpdateLevelCount(int count) {
    if (levelText) levelText->text = "Level " + std::to_string(count);
}

void MainUi::EnableHeader(bool isEnable) {
    if (levelText) levelText->node()->SetActive(isEnable);
    if (killCountUi) killCountUi->node()->SetActive(isEnable);
}

void MainUi::Init() {
    if (killCountUi) killCountUi->Init();
    if (levelCountAbTest) levelCountAbTest->SetBackgroundABTest(AbTests::Background);
}

void MainUi::UpdateKillCount() {
    if (killCountUi) killCountUi->UpdateUI();
}

void MainUi::SetEnableLevelResetButton(bool isEnable) {
    if (levelResetButton) levelResetButton->SetActive(isEnable);
}

void MainUi::HideFingerUi() {
    // The ActiveSelf check makes repeated calls cheap: once the finger is hidden, SetActive is not
    // called again.
    if (fingerUi && fingerUi->ActiveSelf()) fingerUi->SetActive(false);
}

void MainUi::ShowLevelComplete() {
    if (levelComplete) levelComplete->Show();
}

void MainUi::HideLevelComplete() {
    if (levelComplete) levelComplete->Hide();
}

void MainUi::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("levelComplete", levelComplete);
    v("levelResetButton", levelResetButton);
    v("levelText", levelText);
    v("killCountUi", killCountUi);
    v("fingerUi", fingerUi);
    v("levelCountAbTest", levelCountAbTest);
}
