#pragma once
// A component that changes the geometry of the graphic on its node after the graphic built it
// (shadows, outlines). Effects run in component order.
#include "engine/core/component.h"
#include "engine/ui/ui_mesh.h"

class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};
