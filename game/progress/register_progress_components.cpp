/*
 * Registers the scene components of the AB tests under string names; these strings, and the
 * operation name ApplyABTestMaterial, must stay in step with the templates that refer to them.
 */
#include "game/progress/register_progress_components.h"

#include "engine/core/component_registry.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/color_ratio_ab_controller.h"
#include "game/progress/level_count_ab_test.h"

void RegisterProgressComponents(ComponentRegistry& registry) {
    registry.Register<ColorRatioABController>("ColorRatioABController");
    registry.Register<ABTestMaterialChanger>("ABTestMaterialChanger")
        .Operation("ApplyABTestMaterial", &ABTestMaterialChanger::ApplyABTestMaterial);
    registry.Register<LevelCountABTest>("LevelCountABTest");
}
