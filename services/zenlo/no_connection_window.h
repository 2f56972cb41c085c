#pragma once
// A modal window saying the game cannot load data. It measures how long the device has been
// offline; asked before an interstitial it shows itself only past a tolerance, and it hides
// itself once a connection check succeeds.
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Image;
class Node;
class Text;

namespace Zenlo {

class NoConnectionWindow : public Component {
public:
    /// Full-screen image behind the window.
    Ref<Image> blackScreen;
    Ref<Image> icon;
    /// The window's frame; the window is visible while its node is shown.
    Ref<Node> frameTransform;
    Ref<Text> text;
    /// Seconds between connection checks.
    float checkInterval = 1;

    /// Creates the window from "Zenlo/Prefabs/NoConnectionWindow" under `parent`; null when missing.
    static NoConnectionWindow* Instantiate(Node& parent);

    void Fields(FieldVisitor& v) override;
    /// Starts hidden; `torrelanceSeconds` of offline time are tolerated before it shows.
    void ManualStart(int torrelanceSeconds);
    /// Called every frame by the system service.
    void ManualUpdate(float unscaledDeltaTime);
    /// Shows the window when offline for longer than the tolerance, then waits until it is hidden.
    Routine CoTryShow();
    bool Visible() const;

    float Disconnection() const { return disconnection; }
    float AnimCurrent() const { return animCurrent; }

    /// Up to three numbers of a version text ("1.2.3", "10.20", "ver1.2"); a missing one has no value.
    static void ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor,
                                     std::optional<int>& patch, std::string_view text);

private:
    void TryShow();
    void Show();
    void ApplyAnimation();

    float animGoal = 0;
    float animCurrent = 0;
    float disconnection = 0;
    float torrelanceSeconds = std::numeric_limits<float>::max();
    float checkTimer = 0;
};

}  // namespace Zenlo
