#pragma once
// A finger hint that slides over the screen.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Image;
class Node;

namespace Zenlo::HyperCasual {

/// A finger that slides from `start` to `end` with an ease-out and fades, once per `moveDuration`.
class Instruction : public Component {
public:
    Vec2 start{0, 0};
    Vec2 end{0, 0};
    /// Seconds per slide.
    float moveDuration = 1;
    Ref<Node> root;
    Ref<Image> fingerImage;

    void Fields(FieldVisitor& v) override;
    void Show();
    void Hide();
    void ManualUpdate(float deltaTime);
    bool Visible() const;

private:
    float time = 0;
};

}  // namespace Zenlo::HyperCasual
