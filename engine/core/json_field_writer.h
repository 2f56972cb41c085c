#pragma once
// Writes fields as JSON in the order they are visited: nlohmann::ordered_json for the JSON records
// (member order matters in save files), nlohmann::json for node cloning. Internal to engine/core (it
// carries the JSON library).
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/fields.h"

template <class Json>
class BasicJsonFieldWriter : public FieldVisitor {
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
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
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
    void AssetPath(std::string_view name, AssetRefBase& ref) override { Put(name, ref.Path()); }
    /// Records hold no scene events: nothing is written.
    void Event(std::string_view, SceneEvent&) override {}
    bool BeginObject(std::string_view name) override;
    void EndObject() override { frames_.pop_back(); }
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override { frames_.pop_back(); }

    Json& Result() { return root_; }

protected:
    /// Stores `value` under `name` in the current object (appends inside an array).
    Json& Put(std::string_view name, Json value);

private:
    double Float(float f) const;

    Json root_;
    std::vector<Json*> frames_;
    bool shortFloats_;
};

using JsonFieldWriter = BasicJsonFieldWriter<nlohmann::ordered_json>;

extern template class BasicJsonFieldWriter<nlohmann::json>;
extern template class BasicJsonFieldWriter<nlohmann::ordered_json>;
