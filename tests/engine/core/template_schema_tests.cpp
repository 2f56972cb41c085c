// The editor schema of templates, as made from the registry of the test components.
#include <nlohmann/json.hpp>

#include "engine/core/template_schema.h"
#include "test_support.h"

namespace {
using Json = nlohmann::json;
using TemplateSchemaTest = CoreDataTest;

/// The `then` rule the scene-event call schema applies for `method`.
const Json* CallRule(const Json& schema, const std::string& method) {
    // Each rule applies to one method name, held in its "const". Indexing a const Json requires
    // the key to exist, so every rule visited must have this whole path. The result points into
    // schema, which must outlive it.
    for (const Json& rule : schema["definitions"]["sceneEvent"]["items"]["allOf"])
        if (rule["if"]["properties"]["method"]["const"] == method) return &rule["then"];
    return nullptr;
}

TEST_F(TemplateSchemaTest, ListsFieldsWithTypesDefaultsAndRangesAndOperationsWithArgumentTypes) {
    Json schema = Json::parse(TemplateSchema(ComponentRegistry::Get()));
    const Json& mover = schema["definitions"]["component.Mover"];
    const Json& fields = mover["properties"];
    // Json equality ignores key order but compares whole objects, so any extra key, such as a
    // bound on a field without a range, fails the test.
    EXPECT_EQ(fields["speed"], Json::parse(R"({"type": "number", "default": 1})"));
    EXPECT_EQ(fields["count"], Json::parse(R"({"type": "integer", "default": 0})"));
    EXPECT_EQ(fields["direction"]["default"], Json::parse("[0, 0, 1]"));
    // The enum names sit in the second alternative of anyOf, so the order of the alternatives
    // matters here.
    EXPECT_EQ(fields["kind"]["anyOf"][1]["enum"], Json::parse(R"(["Walk", "Fly", "Swim"])"));
    EXPECT_EQ(fields["weights"]["items"]["type"], "number") << "an empty vector still gives its item type";
    EXPECT_EQ(fields["target"]["$ref"], "#/definitions/nodePath");
    EXPECT_EQ(fields["onHit"]["$ref"], "#/definitions/sceneEvent");
    EXPECT_EQ(fields["type"]["const"], "Mover");
    // With this set, an editor flags a misspelled field as an error.
    EXPECT_EQ(mover["additionalProperties"], false);
    EXPECT_NE(mover["description"].get<std::string>().find("SetSpeed(a number)"), std::string::npos)
        << mover["description"];

    const Json* setSpeed = CallRule(schema, "Mover.SetSpeed");
    ASSERT_NE(setSpeed, nullptr);
    // Null is accepted beside a number because a call may be wired without an argument and take
    // the raised value instead.
    EXPECT_EQ((*setSpeed)["properties"]["argument"]["type"], Json::parse(R"(["number", "null"])"));
    const Json* bump = CallRule(schema, "Mover.Bump");
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ((*bump)["properties"]["argument"]["type"], "null");
    EXPECT_EQ(CallRule(schema, "Mover.Add"), nullptr) << "a raw operation checks its argument itself";
}

TEST_F(TemplateSchemaTest, RangesOfFieldsBecomeBounds) {
    class Ranged : public Component {
    public:
        float mass = 1;
        int steps = 4;
        void Fields(FieldVisitor& v) override {
            // Above leaves its limit out, so a mass of 0 is invalid and the bound becomes
            // exclusiveMinimum. Between includes both ends, so 1 and 8 are valid steps.
            v("mass", mass, FieldRange::Above(0));
            v("steps", steps, FieldRange::Between(1, 8));
        }
    };
    ComponentRegistry::Get().Register<Ranged>("RangedForSchema");
    // Taking the result by value copies the subtree out of the temporary document; a reference
    // into it would dangle after this statement.
    Json fields = Json::parse(
        TemplateSchema(ComponentRegistry::Get()))["definitions"]["component.RangedForSchema"]["properties"];
    // The default is the value a fresh component holds, here the 1 from the member initialiser.
    EXPECT_EQ(fields["mass"], Json::parse(R"({"type": "number", "default": 1, "exclusiveMinimum": 0})"));
    EXPECT_EQ(fields["steps"],
              Json::parse(R"({"type": "integer", "default": 4, "minimum": 1, "maximum": 8})"));
}
}  // namespace
