/*
 * Recolours the level counter's text and toggles its shadow for a background variant; every value
 * other than Pastel counts as the default, and an unset reference is skipped without affecting the
 * other.
 */
#include "game/progress/level_count_ab_test.h"

#include "engine/core/fields.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

void LevelCountABTest::SetBackgroundABTest(BackgroundTest background) {
    const bool pastel = background == BackgroundTest::Pastel;
    if (levelCountText) levelCountText->color = pastel ? pastelTextColor : defaultTextColor;
    if (textShadow) textShadow->SetEnabled(!pastel);
}

void LevelCountABTest::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("levelCountText", levelCountText);
    v("textShadow", textShadow);
    v("defaultTextColor", defaultTextColor);
    v("pastelTextColor", pastelTextColor);
}
