#pragma once
// The component whose code runs right now (its callbacks, routines, contact and pointer handlers,
// scene-event operations). Tweens and delayed calls started without an owner of their own bind to
// it, so the lambdas they hold, which usually capture that component, never outlive it.
class Component;

class OwnerScope {
public:
    explicit OwnerScope(Component* owner);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

    /// The innermost open scope's component, or null outside every component's code.
    static Component* Current();

private:
    Component* previous_;
};
