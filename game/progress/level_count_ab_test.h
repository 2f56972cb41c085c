#pragma once
// The level counter's look per background variant: pastel backdrops get their own text colour and
// no shadow.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/progress/ab_tests.h"

class Shadow;
class Text;

class LevelCountABTest : public Component {
public:
    void SetBackgroundABTest(BackgroundTest background);
    void Fields(FieldVisitor& v) override;

    Ref<Text> levelCountText;
    Ref<Shadow> textShadow;
    Color defaultTextColor = Color::White();
    Color pastelTextColor = Color::White();
};
