/*
 * Writes a JSON Schema for template files, as text. Registered component types are created and
 * their fields visited by a class that notes a schema for a field instead of reading a value into
 * it. The results become definitions that refer to one another by name, which lets a node contain
 * nodes. A set of if/then rules picks the definition that fits a component's "type", and another
 * ties an event call's method to the argument it takes.
 */
#include "engine/core/template_schema.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <map>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"

namespace {
using Json = nlohmann::json;

/// A float as the shortest decimal that reads back as it (0.05, not 0.0500000007).
double Shortest(float v) {
    // The float is printed with the fewest digits that identify it, then parsed as a double, which
    // the JSON writer prints just as short. A direct conversion to double would bring out the
    // float's rounding error.
    return std::stod(fmt::format("{}", v));
}

Json Numbers(size_t count) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

Json NullOr(Json schema) {
    return {{"anyOf", {std::move(schema), {{"type", "null"}}}}};
}

/// Learns a component's fields by visiting a fresh instance. It poses as a reader so that empty
/// vectors grow one default element, whose fields give the array's item schema.
class SchemaVisitor final : public FieldVisitor {
public:
    SchemaVisitor() { stack_.push_back({Json::object(), false}); }

    Json Properties() { return std::move(stack_.front().schema); }

    bool IsReading() const override { return true; }
    // The instance has just been created, so the value a field holds is its default. The same goes
    // for the overloads below that write one.
    void Value(std::string_view name, bool& v) override { Add(name, {{"type", "boolean"}, {"default", v}}); }
    void Value(std::string_view name, int32_t& v) override {
        Add(name, {{"type", "integer"}, {"default", v}});
    }
    void Value(std::string_view name, int64_t& v) override {
        Add(name, {{"type", "integer"}, {"default", v}});
    }
    void Value(std::string_view name, float& v) override { AddNumber(name, v, Shortest(v)); }
    void Value(std::string_view name, double& v) override { AddNumber(name, v, v); }
    void Value(std::string_view name, std::string& v) override {
        Add(name, {{"type", "string"}, {"default", v}});
    }
    void Value(std::string_view name, Vec2& v) override {
        Add(name, WithDefault(Numbers(2), {Shortest(v.x), Shortest(v.y)}));
    }
    void Value(std::string_view name, Vec3& v) override {
        Add(name, WithDefault(Numbers(3), {Shortest(v.x), Shortest(v.y), Shortest(v.z)}));
    }
    void Value(std::string_view name, Vec4& v) override {
        Add(name, WithDefault(Numbers(4), {Shortest(v.x), Shortest(v.y), Shortest(v.z), Shortest(v.w)}));
    }
    // No default is given: the file takes degrees, while the instance holds a quaternion.
    void Value(std::string_view name, Quat&) override { Add(name, {{"$ref", "#/definitions/eulerAngles"}}); }
    void Value(std::string_view name, Color& v) override {
        Json color = {{"$ref", "#/definitions/color"},
                      {"default", {Shortest(v.r), Shortest(v.g), Shortest(v.b), Shortest(v.a)}}};
        Add(name, std::move(color));
    }
    // A named enum accepts a name or its index, so 3 names allow 0 to 2. Without names any integer
    // passes; testing count first also keeps count - 1 from wrapping round at zero.
    void Enum(std::string_view name, int64_t& value, const std::string_view* names, size_t count) override {
        Json schema = {{"default", value}};
        if (count) {
            Json list = Json::array();
            for (size_t i = 0; i < count; ++i) list.push_back(std::string(names[i]));
            schema["anyOf"] = {{{"type", "integer"}, {"minimum", 0}, {"maximum", count - 1}},
                               {{"enum", list}}};
        } else {
            schema["type"] = "integer";
        }
        Add(name, std::move(schema));
    }
    void NodeRef(std::string_view name, Ref<Node>&) override {
        Add(name, {{"$ref", "#/definitions/nodePath"}});
    }
    void ComponentRef(std::string_view name, const ComponentRefSlot&) override {
        Add(name, {{"$ref", "#/definitions/componentPath"}});
    }
    void AssetPath(std::string_view name, AssetRefBase&) override {
        Add(name, {{"$ref", "#/definitions/assetPath"}});
    }
    void Event(std::string_view name, SceneEvent&) override {
        Add(name, {{"$ref", "#/definitions/sceneEvent"}});
    }
    // EndObject gets no name, so the name waits in names_ until the level closes. Returning true
    // asks the caller to visit the members.
    bool BeginObject(std::string_view name) override {
        names_.emplace_back(name);
        stack_.push_back({Json::object(), false});
        return true;
    }
    void EndObject() override {
        // The level's schema is taken out and the level popped before Add, which writes to the top
        // of the stack and so has to find the parent there. The name goes last, as Add still reads
        // it.
        Json object = {{"type", "object"},
                       {"properties", std::move(stack_.back().schema)},
                       {"additionalProperties", false}};
        stack_.pop_back();
        Add(names_.back(), std::move(object));
        names_.pop_back();
    }
    bool BeginArray(std::string_view name, size_t& count) override {
        count = 1;
        names_.emplace_back(name);
        stack_.push_back({Json::object(), true});
        return true;
    }
    void EndArray() override {
        Json array = {{"type", "array"}};
        // Still an empty object when the element added nothing; "items" is then left out, which
        // puts no limit on the elements.
        if (!stack_.back().schema.is_null() && !stack_.back().schema.empty())
            array["items"] = std::move(stack_.back().schema);
        stack_.pop_back();
        Add(names_.back(), std::move(array));
        names_.pop_back();
    }

protected:
    // Bounds attach to the field added last, so a range has to arrive directly after its field. An
    // infinite side writes nothing: an exclusive min of 0 with an infinite max gives just
    // "exclusiveMinimum": 0.
    void Range(const FieldRange& range, double) override {
        if (!last_) return;
        if (std::isfinite(range.min))
            (*last_)[range.minExclusive ? "exclusiveMinimum" : "minimum"] = range.min;
        if (std::isfinite(range.max))
            (*last_)[range.maxExclusive ? "exclusiveMaximum" : "maximum"] = range.max;
    }

private:
    // For an object, `schema` maps field names to their schemas; for an array it is the schema of
    // one element.
    struct Level {
        Json schema;
        bool array;  ///< elements have no names: the first visited one is the item schema
    };

    static Json WithDefault(Json schema, Json value) {
        schema["default"] = std::move(value);
        return schema;
    }
    // JSON has no infinity or NaN, so such a default is left out. `v` is what gets tested, `shown`
    // what gets written.
    void AddNumber(std::string_view name, double v, double shown) {
        Json schema = {{"type", "number"}};
        if (std::isfinite(v)) schema["default"] = shown;
        Add(name, std::move(schema));
    }
    // Puts a field into the innermost open level. For an array of floats named "weights",
    // BeginArray opens a level, the element's number schema becomes that level's schema, and
    // EndArray wraps it as "items" and adds the result under "weights" one level up.
    void Add(std::string_view name, Json schema) {
        Level& top = stack_.back();
        if (top.array) {
            if (top.schema.empty()) top.schema = std::move(schema);
            last_ = &top.schema;
            return;
        }
        Json& slot = top.schema[std::string(name)];
        slot = std::move(schema);
        last_ = &slot;
    }

    std::vector<Level> stack_;
    std::vector<std::string> names_;
    Json* last_ = nullptr;
};

// Null means no single JSON type: CallSchema handles None before it asks, and gives Any no rule.
const char* ArgumentType(OperationArgument argument) {
    switch (argument) {
        case OperationArgument::Bool:
            return "boolean";
        case OperationArgument::Int:
            return "integer";
        case OperationArgument::Float:
            return "number";
        case OperationArgument::String:
            return "string";
        case OperationArgument::None:
        case OperationArgument::Any:
            break;
    }
    return nullptr;
}

/// The operations of a type and its registered bases ("Play" -> argument).
std::map<std::string, OperationArgument> OperationsOf(const ComponentRegistry& registry,
                                                      const ComponentType& type) {
    // Walks from the type up through its bases. emplace keeps an entry that exists, so a derived
    // type's operation wins over a base's of the same name. The depth limit admits the type and at
    // most 15 bases, and ends the walk if the bases form a loop.
    std::map<std::string, OperationArgument> ops;
    const ComponentType* t = &type;
    for (int depth = 0; t && depth < 16; ++depth, t = t->base.empty() ? nullptr : registry.Find(t->base))
        for (const auto& [name, op] : t->operations) ops.emplace(name, op.argument);
    return ops;
}

Json ComponentSchema(const ComponentRegistry& registry, const ComponentType& type) {
    Json properties = Json::object();
    try {
        std::unique_ptr<Component> probe = type.create();
        SchemaVisitor visitor;
        probe->Fields(visitor);
        properties = visitor.Properties();
    } catch (const std::exception&) {
        // A type that cannot be built without a node still lists its name and operations.
    }
    // Set after the fields, so these two keys replace any fields of the same name.
    properties["type"] = {{"const", type.name}};
    properties["enabled"] = {{"type", "boolean"}, {"default", true}};
    std::string description = type.name;
    if (!type.base.empty()) description += " (a " + type.base + ")";
    auto ops = OperationsOf(registry, type);
    if (!ops.empty()) {
        description += ". Operations:";
        for (const auto& [name, argument] : ops)
            description += " " + name + "(" +
                           (argument == OperationArgument::None ? "" : DescribeArgument(argument)) + ")";
    }
    return {{"type", "object"},
            {"description", description},
            {"properties", std::move(properties)},
            {"required", {"type"}},
            {"additionalProperties", false}};
}

Json CallSchema(const ComponentRegistry& registry) {
    Json methods = Json::array({"SetActive"});
    Json rules = Json::array();
    // SetActive needs a boolean. For the other methods below the argument may be missing, as
    // "properties" constrains a key only when it is present.
    rules.push_back(
        {{"if", {{"properties", {{"method", {{"const", "SetActive"}}}}}}},
         {"then", {{"properties", {{"argument", {{"type", "boolean"}}}}}, {"required", {"argument"}}}}});
    for (const ComponentType* type : registry.Types())
        for (const auto& [name, argument] : OperationsOf(registry, *type)) {
            std::string method = type->name + "." + name;
            methods.push_back(method);
            // An operation without argument accepts null; a typed one accepts its type or null.
            // One that takes anything gets no rule, but its method is already in the list and the
            // general argument types still apply.
            Json argumentSchema;
            if (argument == OperationArgument::None)
                argumentSchema = {{"type", "null"}};
            else if (const char* t = ArgumentType(argument))
                argumentSchema = {{"type", {t, "null"}}};
            else
                continue;
            rules.push_back({{"if", {{"properties", {{"method", {{"const", method}}}}}}},
                             {"then", {{"properties", {{"argument", argumentSchema}}}}}});
        }
    return {{"type", "object"},
            {"properties",
             {{"target", {{"$ref", "#/definitions/nodePath"}}},
              {"method",
               {{"description", "\"Type.Operation\", a bare operation name, or \"SetActive\""},
                {"anyOf", {{{"enum", methods}}, {{"type", "string"}}}}}},
              {"argument", {{"type", {"boolean", "number", "string", "null"}}}}}},
            {"required", {"target", "method"}},
            {"additionalProperties", false},
            {"allOf", rules}};
}

Json NodeSchema() {
    Json layerNames = Json::array();
    for (int i = 0; i < 32; ++i)
        if (const std::string& name = Layers::LayerToName(i); !name.empty()) layerNames.push_back(name);
    // The keys have to match those the parser accepts, as any other is refused here. Override
    // contents are checked just for being objects, since what fits depends on the nested template.
    return {
        {"type", "object"},
        {"properties",
         {{"name", {{"type", "string"}}},
          {"position", Numbers(3)},
          {"rotation", {{"$ref", "#/definitions/eulerAngles"}}},
          {"scale", Numbers(3)},
          {"layer",
           {{"anyOf", {{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}, {{"enum", layerNames}}}}}},
          {"tag", {{"type", "string"}}},
          {"active", {{"type", "boolean"}}},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/node"}}}}},
          {"template", {{"$ref", "#/definitions/assetPath"}, {"description", "a template to nest here"}}},
          {"overrides",
           {{"type", "object"},
            {"description",
             "node paths inside the nested template -> node keys, or a component type name -> its fields"},
            {"additionalProperties", {{"type", "object"}}}}}}},
        {"additionalProperties", false}};
}
}  // namespace

std::string TemplateSchema(const ComponentRegistry& registry) {
    Json definitions = Json::object();
    Json types = Json::array();
    Json dispatch = Json::array();
    for (const ComponentType* type : registry.Types()) {
        types.push_back(type->name);
        definitions["component." + type->name] = ComponentSchema(registry, *type);
        // The "required" inside the condition matters: "properties" alone also holds for an object
        // without "type", which would then have to satisfy every component's definition at once.
        dispatch.push_back(
            {{"if", {{"properties", {{"type", {{"const", type->name}}}}}, {"required", {"type"}}}},
             {"then", {{"$ref", "#/definitions/component." + type->name}}}});
    }
    definitions["node"] = NodeSchema();
    definitions["component"] = {{"type", "object"},
                                {"properties", {{"type", {{"enum", types}}}}},
                                {"required", {"type"}},
                                {"allOf", dispatch}};
    definitions["sceneEvent"] = {{"type", "array"}, {"items", CallSchema(registry)}};
    definitions["eulerAngles"] = Numbers(3);
    definitions["eulerAngles"]["description"] = "Euler angles in degrees [x, y, z]";
    // Three or four numbers, or "#" with 6 or 8 hex digits. The anchors are needed because a
    // pattern otherwise matches anywhere in the string.
    definitions["color"] = {
        {"anyOf",
         {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
          {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}}};
    definitions["nodePath"] =
        NullOr({{"type", "string"}, {"description", "a node path relative to the template root"}});
    definitions["componentPath"] =
        NullOr({{"type", "string"},
                {"description", "a node path; \"path#n\" takes its n-th component of the field's type"}});
    definitions["assetPath"] = NullOr({{"type", "string"}, {"description", "a resource path under assets/"}});
    // A template file is itself a node, so the top level just points at that definition.
    Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                   {"title", "Fling template"},
                   {"$ref", "#/definitions/node"},
                   {"definitions", std::move(definitions)}};
    return schema.dump(1) + "\n";
}
