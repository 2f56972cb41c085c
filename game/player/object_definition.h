#pragma once
// A kind tag on a level object; gimmicks filter their contacts by it instead of by physics layer.
#include <cstdint>

#include "engine/core/component.h"

class ObjectDefinition : public Component {
public:
    /// Bit set.
    enum class ObjectType : int32_t { None = 0, Player = 1, RagDoll = 2, Prop = 4, Ground = 8 };

    ObjectType Type() const { return type; }
    /// True when the two sets share a flag.
    static bool Overlaps(ObjectType a, ObjectType b) {
        return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
    }

    void Fields(FieldVisitor& v) override;

    ObjectType type = ObjectType::None;
};
