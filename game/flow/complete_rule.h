#pragma once
#include "engine/core/component.h"

class Level;

/// Decides when a level is won; Level::Init adds an EliminateRule when the template has none.
class CompleteRule : public Component {
public:
    virtual void Init(Level& level) = 0;
    virtual bool IsCompleted() = 0;
};
