#pragma once
// A target that counts hits down: once the count reaches 0, every further hit pushes the object it
// belongs to 10 units back.
#include "engine/core/component.h"

class Node;

class Clicker : public Component {
public:
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    int initialCount = 100;
    int count = 0;

private:
    /// The top node of the object the clicker sits in: its ancestor just below the level.
    Node* RootOfObject() const;
};
