/*
 * Clears the level text and kill count from the screen and later puts them back as they were.
 * Restore relies on what Hide recorded, and does nothing before it.
 */
#include "game/progress/hand_window_ui.h"

#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/flow/kill_count.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"

void HandWindowUi::Hide() {
    MainUi* ui = Main::instance ? Main::instance->mainUi.Get() : nullptr;
    if (!ui) return;
    levelText_ = ui->levelText ? ui->levelText->node() : nullptr;
    killCount_ = ui->killCountUi ? ui->killCountUi->node() : nullptr;
    // Recorded before hiding, so an element that was already hidden stays hidden after Restore.
    levelTextShown_ = levelText_ && levelText_->ActiveSelf();
    killCountShown_ = killCount_ && killCount_->ActiveSelf();
    if (levelText_) levelText_->SetActive(false);
    if (killCount_) killCount_->SetActive(false);
    ui->HideFingerUi();
}

void HandWindowUi::Restore() {
    if (levelText_) levelText_->SetActive(levelTextShown_);
    if (killCount_) killCount_->SetActive(killCountShown_);
}
