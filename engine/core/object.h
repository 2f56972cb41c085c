#pragma once
// Every scene object (node, component) carries a generational id, so a handle to a destroyed
// object reads as gone instead of dangling.
#include <cstdint>
#include <type_traits>

#include "engine/core/block_pool.h"
#include "engine/core/engine_assert.h"

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Nodes and components come and go all through play (hit effects, fragments, spawns).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

    uint32_t ObjectSlot() const { return slot_; }
    uint32_t ObjectGeneration() const { return generation_; }
    /// True while the object exists (false from the moment it has been destroyed).
    static bool IsAlive(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
    uint32_t generation_;
};

/// Non-owning handle to an Object. Compares equal to null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return ptr_ && Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    /// Following a null or destroyed handle is a mistake: check it (`if (ref)`) first.
    T* operator->() const {
        T* object = Get();
        FLING_ASSERT(object, "followed a null or destroyed handle; check it first");
        return object;
    }
    T& operator*() const {
        T* object = Get();
        FLING_ASSERT(object, "followed a null or destroyed handle; check it first");
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    // T*, not const T*: a qualification step would tie with the built-in pointer comparison through
    // operator T*() (clang reports that as ambiguous); const pointers still compare through it.
    bool operator==(T* o) const { return Get() == o; }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            slot_ = base->ObjectSlot();
            generation_ = base->ObjectGeneration();
        }
    }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};
