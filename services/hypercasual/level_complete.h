#pragma once
// The level-complete banner: an image with its animation.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Animator;
class Image;

namespace Zenlo::HyperCasual {

class LevelComplete : public Component {
public:
    Ref<Image> image;
    /// Has the states "LevelComplete" and "0".
    Ref<Animator> animator;

    void Fields(FieldVisitor& v) override;
    /// Hides the image on the first frame.
    void Start() override;
    void Show();
    void Hide();
};

}  // namespace Zenlo::HyperCasual
