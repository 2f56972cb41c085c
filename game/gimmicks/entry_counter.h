#pragma once
// Counts the colliders of each object inside a volume, so an object made of several colliders
// counts as entering once: when its first collider comes in, and again only after all have left.
#include <cstdint>
#include <map>

class Object;

class EntryCounter {
public:
    /// One more collider of `object` inside; true when it was the first.
    bool Register(const Object& object);
    /// One collider of `object` left (never below zero).
    void Leave(const Object& object);

private:
    static uint64_t Key(const Object& object);
    std::map<uint64_t, int32_t> counts_;
};
