#pragma once
// A multiplier gate: a body passing through it comes out as several, side by side, faster. Its own
// copies, ragdoll parts and what its lists exclude pass untouched, and it multiplies at most once per
// `instantiateInterval` seconds.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Node;
class Text;

class MultiplyObject : public Component {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    int multiplyCount = 2;
    Ref<Text> text;
    float instantiateInterval = 10;
    std::vector<std::string> ignoreTags;
    /// Layer names.
    std::vector<std::string> ignoreLayers;
    /// Units between neighbours along X.
    float positionSpace = 1;
    float speedMultiplier = 1;

private:
    bool Ignores(const Node& body) const;

    std::vector<Ref<Node>> copies_;
    double lastMultiplied_ = 0;
    bool multiplied_ = false;
};
