#pragma once
// A world's clock, written by its frame only; Time reads the current world's.
#include <cstdint>

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};
