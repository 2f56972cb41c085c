/*
 * Drives a window from two values: `disconnection`, the offline time summed by periodic checks,
 * and `animCurrent`, which eases towards `animGoal`. ManualUpdate must run each frame, because it
 * measures the offline time, sets the goal back to 0 on a good check and lets ApplyAnimation
 * switch the nodes off. CoTryShow only decides whether to open the window, then waits for
 * ManualUpdate to close it.
 */
#include "services/zenlo/no_connection_window.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/platform/locale.h"
#include "engine/platform/reachability.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Zenlo {

NoConnectionWindow* NoConnectionWindow::Instantiate(Node& parent) {
    Node* node = ::Instantiate(parent.world(), "Zenlo/Prefabs/NoConnectionWindow", &parent);
    return node ? node->GetComponentInChildren<NoConnectionWindow>(true) : nullptr;
}

void NoConnectionWindow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("blackScreen", blackScreen);
    v("icon", icon);
    v("frameTransform", frameTransform);
    v("text", text);
    v("checkInterval", checkInterval);
}

void NoConnectionWindow::ManualStart(int tolerance) {
    torrelanceSeconds = static_cast<float>(tolerance);
    animCurrent = 0;
    ApplyAnimation();
}

void NoConnectionWindow::ManualUpdate(float dt) {
    // Covers a share of the remaining distance each frame: at 60 frames per second that share is
    // 16/60, so opening goes 0, 0.27, 0.46 and slows towards 1.
    animCurrent += (animGoal - animCurrent) * dt * 16;
    if (Visible()) ApplyAnimation();
    checkTimer += dt;
    if (checkTimer >= checkInterval) {
        if (Reachability::Any()) {
            disconnection = 0;
            animGoal = 0;
        } else {
            // Adds the time that really passed, not `checkInterval`: with an interval of 1 and
            // frames of 0.3 s the check comes at 1.2 s and adds 1.2.
            disconnection += checkTimer;
        }
        checkTimer = 0;
    }
}

Routine NoConnectionWindow::CoTryShow() {
    TryShow();
    while (Visible()) co_yield NextFrame{};
}

bool NoConnectionWindow::Visible() const {
    const Node* frame = frameTransform.Get();
    return frame && frame->ActiveSelf();
}

void NoConnectionWindow::TryShow() {
    if (Reachability::Any()) return;
    Log::Info(fmt::format("CheckConnection : {} <> {}", disconnection, torrelanceSeconds));
    // Before ManualStart the tolerance is the largest float, which no measured offline time
    // exceeds, so the window stays closed.
    if (disconnection > torrelanceSeconds) Show();
}

void NoConnectionWindow::Show() {
    if (Image* black = blackScreen.Get()) black->SetEnabled(true);
    if (Node* frame = frameTransform.Get()) frame->SetActive(true);
    // Set along with activating the frame: with the goal still at 0 and `animCurrent` near 0, the
    // next ApplyAnimation would hide the window again at once.
    animGoal = 1;
    if (Text* label = text.Get()) {
        switch (Locale::Language()) {
            case SystemLanguage::Chinese:
            case SystemLanguage::ChineseSimplified:
                label->text = "读取数据失败\n请检查您的网络连接状态";
                break;
            case SystemLanguage::Japanese:
                label->text = "データを読み込めません\n接続を確認してください";
                break;
            default:
                label->text = "Can't load data\nCheck your connection";
                break;
        }
    }
}

void NoConnectionWindow::ApplyAnimation() {
    if (Image* black = blackScreen.Get()) black->color = Color(0, 0, 0, animCurrent * 0.5f);
    if (Node* frame = frameTransform.Get())
        frame->SetLocalScale(Vec3(0.75f * animCurrent, 0.75f * animCurrent, 1));
    if (Image* image = icon.Get()) {
        const float t = static_cast<float>(Time::UnscaledSinceStart());
        // Red swings between 0.5 and 1 with a period of two seconds; t = 0.5 gives the full 1.
        image->color = Color(0.5f + 0.25f * (1 + std::sin(Math::Pi * t)), 0.25f, 0.25f, 1);
    }
    // The easing nears 0 without landing on it, so a threshold ends the fade, after about 21
    // frames from fully open at 60 frames per second. Deactivating the frame makes Visible false,
    // which also ends CoTryShow.
    if (animGoal == 0 && animCurrent < 1.0f / 512.0f) {
        if (Image* black = blackScreen.Get()) black->SetEnabled(false);
        if (Node* frame = frameTransform.Get()) frame->SetActive(false);
    }
}

void NoConnectionWindow::ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor,
                                              std::optional<int>& patch, std::string_view text) {
    size_t at = 0;
    // Skips to a digit, takes the digits, and consumes the one character after them.
    auto next = [&]() -> std::optional<int> {
        while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) return std::nullopt;
        int value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        // May step one past the end of the text; both tests on `at` above compare against the
        // size, so the next call returns no value.
        ++at;
        return value;
    };
    // The three calls share the cursor `at`, so their order decides which number goes where:
    // "ver1.2" gives 1, 2 and no patch.
    major = next();
    minor = next();
    patch = next();
}

}  // namespace Zenlo
