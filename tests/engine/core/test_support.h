#pragma once
// Components and fixtures shared by the core data tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/platform/engine_state.h"

enum class MoverKind { Walk, Fly, Swim };
template <>
struct EnumNames<MoverKind> {
    static constexpr std::array names{"Walk", "Fly", "Swim"};
};

/// A component with one field of every kind the template format carries.
class Mover : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    Vec3 direction{0, 0, 1};
    std::string label;
    MoverKind kind = MoverKind::Walk;
    std::vector<float> weights;
    Ref<Node> target;
    Ref<Mover> partner;
    AssetRef<TextAsset> note;
    SceneEvent onHit;

    // What Awake saw: references are wired before anything wakes.
    bool awakeSawTarget = false;
    int bumps = 0;

    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("count", count);
        v("direction", direction);
        v("label", label);
        v("kind", kind);
        v("weights", weights);
        v("target", target);
        v("partner", partner);
        v("note", note);
        v("onHit", onHit);
    }
    void Awake() override { awakeSawTarget = target != nullptr; }
    void Bump() { ++bumps; }
    void SetSpeed(float s) { speed = s; }
};

/// A second type, for references that must find a component of the right type.
class Marker : public Component {
public:
    int value = 0;
    void Fields(FieldVisitor& v) override { v("value", value); }
};

inline void RegisterTestComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Mover>("Mover")
        .Operation("Bump", &Mover::Bump)
        .Operation("SetSpeed", &Mover::SetSpeed)
        .Operation("Rename", [](Mover& m, const std::string& name) { m.label = name; })
        .Operation("Add", [](Mover& m, const EventArgument& a) { m.count += std::get<int>(a); });
    registry.Register<Marker>("Marker");
}

/// A fresh asset root in a temporary folder, the core loaders and the test components; collects
/// logged errors.
class CoreDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("fling_core_data_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets");
        Resources::Clear();
        Resources::SetRoot((root_ / "assets").string());
        RegisterCoreAssetLoaders();
        RegisterTestComponents();
        Log::SetEcho(false);
        logId_ = Log::Subscribe([this](std::string_view message, std::string_view, LogLevel level) {
            if (level != LogLevel::Info) errors_.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(logId_);
        ResetEngineState();
        std::filesystem::remove_all(root_);
    }

    /// Writes an asset file, e.g. WriteAsset("Prefabs/Crate.json", "{...}").
    void WriteAsset(const std::string& relative, const std::string& text) {
        auto file = root_ / "assets" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path root_;
    std::vector<std::string> errors_;
    int logId_ = 0;
};
