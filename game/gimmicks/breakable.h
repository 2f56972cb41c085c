#pragma once
// Marker: the hand shatters an object that carries it.
#include "engine/core/component.h"

class Breakable : public Component {
public:
    void Start() override;
};
