#pragma once
// Things a puzzle breaks open or lets go: an egg and its shell pieces, a bubble that pops, a weapon
// dropped from its rack, a stick of dynamite.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Explosive;
class Node;
class ThrowableObject;

class Egg : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// The whole egg hides and its pieces take its place.
    void Break();

    Ref<Node> main;
    std::vector<Ref<Node>> cells;
};

class Puchi : public Component {
public:
    void Break();
};

class Drop : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// The weapon leaves its rack and falls.
    void BeginDrop();

    Ref<Node> weapon;
    Ref<Node> parent;
};

class Dynamite : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void ExplodeImmediately();
    /// Goes off only while it flies from a throw.
    void Explode();

    Ref<Explosive> explosive;
    Ref<ThrowableObject> throwable;
};
