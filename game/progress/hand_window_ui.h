#pragma once
// What the in-level hand windows hide of the main UI while they are open, and give back.
#include "engine/core/object.h"

class Node;

class HandWindowUi {
public:
    /// Hides the level text, the kill counter and the tutorial finger, remembering what showed.
    void Hide();
    /// Shows again what Hide found shown (the finger stays hidden).
    void Restore();

private:
    Ref<Node> levelText_;
    Ref<Node> killCount_;
    bool levelTextShown_ = false;
    bool killCountShown_ = false;
};
