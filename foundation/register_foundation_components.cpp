/*
 * Enters three component types in the registry under fixed names and gives the sound manager two
 * operations that can be invoked by name.
 */
#include "foundation/register_foundation_components.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "foundation/input/full_screen_input_handler.h"
#include "foundation/input/multi_pointer_input_module.h"
#include "foundation/sound/sound_manager.h"

void RegisterFoundationComponents(ComponentRegistry& registry) {
    // The lambda adapts PlaySe to a call with just a name; StopAllSe needs no adapter.
    registry.Register<Zenlo::SoundManager>("SoundManager")
        .Operation("PlaySe", [](Zenlo::SoundManager& sound, const std::string& name) { sound.PlaySe(name); })
        .Operation("StopAllSe", &Zenlo::SoundManager::StopAllSe);
    registry.Register<Zenlo::MultiPointerInputModule>("MultiPointerInputModule");
    registry.Register<Zenlo::HyperCasual::FullScreenInputHandler>("FullScreenInputHandler");
}
