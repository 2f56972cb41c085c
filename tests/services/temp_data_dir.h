#pragma once
// A fresh persistent data directory and key-value store for one test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/data_paths.h"
#include "engine/core/prefs.h"

struct TempDataDir {
    std::filesystem::path path;

    TempDataDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("fling_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "data"));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Prefs::Close();
        DataPaths::SetPersistentDataPath(path.string());
        Prefs::Open((path / "prefs.sqlite").string());
    }
    ~TempDataDir() {
        Prefs::Close();
        std::filesystem::remove_all(path);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// Reopens the store from disk, as a restart would.
    void RestartPrefs() const {
        Prefs::Close();
        Prefs::Open((path / "prefs.sqlite").string());
    }
};
