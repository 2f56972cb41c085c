#pragma once
// Writes fields as JSON in the order they are visited: nlohmann::ordered_json for the JSON records
// (member order matters in save files), nlohmann::json for node cloning. Internal to engine/core (it
// carries the JSON library).
#include <nlohmann/json.hpp>

#include <type_traits>
#include <vector>

#include "engine/core/fields.h"

template <class Json>
class BasicJsonFieldWriter : public FieldVisitor {
    static constexpr bool kInPlace = std::is_same_v<Json, nlohmann::ordered_json>;

public:
    /// `shortFloats`: floats as the shortest decimal that reads back the same (0.1f is written 0.1),
    /// for text meant to be read; otherwise their exact double value, which is cheaper.
    explicit BasicJsonFieldWriter(bool shortFloats = true);
    bool IsReading() const override { return false; }

    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int32_t& v) override { Put(name, v); }
    void Value(std::string_view name, int64_t& v) override { Put(name, v); }
    /// An infinite value (an unbreakable joint's break force) is written as "Infinity" / "-Infinity".
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { PutString(name, v); }
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Enum(std::string_view name, int64_t& value, const std::string_view*, size_t) override {
        Put(name, value);
    }
    /// Records hold no scene references: written as null.
    void NodeRef(std::string_view name, Ref<Node>&) override { Put(name, nullptr); }
    void ComponentRef(std::string_view name, const ComponentRefSlot&) override { Put(name, nullptr); }
    void AssetPath(std::string_view name, AssetRefBase& ref) override { PutString(name, ref.Path()); }
    /// Records hold no scene events: nothing is written.
    void Event(std::string_view, SceneEvent&) override {}
    bool BeginObject(std::string_view name) override;
    void EndObject() override { End(); }
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override { End(); }

    /// The written fields; a restarted writer's leftovers past them are dropped first.
    Json& Result();
    /// Writes the next record over the last one in place (ordered JSON only): a record of the same
    /// shape, with no longer texts, is written again without reaching the heap.
    void Restart() requires kInPlace { frames_.assign(1, {&root_, 0}); }

protected:
    /// Stores `value` under `name` in the current object (appends inside an array).
    Json& Put(std::string_view name, Json value);

private:
    struct Frame {
        Json* json;
        size_t next;  // index of the next member or element written
    };
    /// The next member (`name`) or element of the current object or array, kept from the last
    /// record when it is in the same place.
    Json& Slot(std::string_view name);
    void PutString(std::string_view name, std::string_view value);
    template <size_t N>
    void PutFloats(std::string_view name, const float (&values)[N]);
    void End();
    static void DropPast(const Frame& frame);
    double Float(float f) const;

    Json root_;
    std::vector<Frame> frames_;
    bool shortFloats_;
};

using JsonFieldWriter = BasicJsonFieldWriter<nlohmann::ordered_json>;

extern template class BasicJsonFieldWriter<nlohmann::json>;
extern template class BasicJsonFieldWriter<nlohmann::ordered_json>;
