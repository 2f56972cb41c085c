#pragma once
// A world for service-layer tests: a fresh data directory and key-value store, every platform
// stand-in back to its defaults, the log captured, and a driver that runs a callback each frame
// (where the system service would run its frame step).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_paths.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/desktop/ad_mediation_stand_in.h"
#include "engine/platform/desktop/analytics_stand_in.h"
#include "engine/platform/desktop/attribution_stand_in.h"
#include "engine/platform/desktop/device_vibration_stand_in.h"
#include "engine/platform/desktop/haptics_stand_in.h"
#include "engine/platform/desktop/platform_settings.h"
#include "engine/platform/desktop/review_stand_in.h"
#include "engine/platform/main_thread_queue.h"

/// Runs `step` in its Update, so tests can put per-frame work in the frame's Update phase.
struct FrameDriver : Component {
    std::function<void()> step;
    void Update() override {
        if (step) step();
    }
};

class ServiceTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("fling_services_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        DataPaths::SetPersistentDataPath(dataDir.string());
        Prefs::Open((dataDir / "prefs.sqlite").string());

        settings = PlatformSettings{};
        // Quick answers, so tests run few frames.
        settings.ads.initializeSeconds = 0;
        settings.ads.loadSeconds = 0.1;
        settings.ads.showSeconds = 1;
        settings.analytics.dependencyCheckSeconds = 0;
        settings.attribution.attributionSeconds = 0.5;
        settings.review.latencySeconds = 0.1;
        settings.language = SystemLanguage::English;
        ApplySettings();
        MainThreadQueue::Clear();
        AdMediationStandIn::Reset();
        AnalyticsStandIn::ResetRecord();
        AttributionStandIn::Reset();
        ReviewStandIn::ResetRecord();
        DeviceVibrationStandIn::ResetRecord();
        DeviceVibrationStandIn::SetFailing(false);
        HapticsStandIn::ResetRecord();

        Log::SetEcho(false);
        logId = Log::Subscribe([this](std::string_view message, std::string_view stack, LogLevel level) {
            logs.push_back({std::string(message), std::string(stack), level});
        });

        world = std::make_unique<World>();
        driverNode = world->CreateNode("Driver");
        driver = driverNode->AddComponent<FrameDriver>();
        OnFrame(nullptr);
    }

    /// Each frame the driver delivers the SDKs' answers, then runs `step` (the frame step's work).
    void OnFrame(std::function<void()> step) {
        driver->step = [step = std::move(step)] {
            MainThreadQueue::Deliver();
            if (step) step();
        };
    }

    void TearDown() override {
        world.reset();
        Log::Unsubscribe(logId);
        Log::SetEcho(true);
        MainThreadQueue::Clear();
        AdMediationStandIn::Reset();
        AttributionStandIn::Reset();
        Prefs::Close();
        std::filesystem::remove_all(dataDir);
    }

    void ApplySettings() { settings.Apply(); }

    void Frame(double dt = 1.0 / 60.0) { world->Frame(dt); }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    /// Frames until `done` holds or `maxSeconds` of unscaled time pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30, double dt = 1.0 / 60.0) {
        const double end = Time::UnscaledSinceStart() + maxSeconds;
        while (!done()) {
            if (Time::UnscaledSinceStart() > end) return false;
            Frame(dt);
        }
        return true;
    }

    struct LogLine {
        std::string message;
        std::string stack;
        LogLevel level;
    };
    bool Logged(std::string_view text, LogLevel level) const {
        return std::any_of(logs.begin(), logs.end(), [&](const LogLine& l) {
            return l.level == level && l.message.find(text) != std::string::npos;
        });
    }

    /// Events the analytics service received, by name.
    static int SentCount(std::string_view event) {
        const auto& entries = AnalyticsStandIn::Entries();
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(),
                          [&](const AnalyticsStandIn::Entry& e) { return e.event == event; }));
    }
    static std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsStandIn::Entries())
            names.push_back(e.event.empty() ? "property:" + e.userProperty : e.event);
        return names;
    }

    std::filesystem::path dataDir;
    PlatformSettings settings;
    std::vector<LogLine> logs;
    int logId = 0;
    std::unique_ptr<World> world;
    Node* driverNode = nullptr;
    FrameDriver* driver = nullptr;
};
