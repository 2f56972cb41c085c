#pragma once
// Reads fields from nlohmann::json for the template loader and the JSON records: typed values with
// clear messages, the JSON path of every value, and which keys of each object were asked for.
// Internal to engine/core (it carries the JSON library).
#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/fields.h"

class JsonFieldReader : public FieldVisitor {
public:
    bool IsReading() const override { return true; }

    /// Starts reading the object `root`; `rootPath` begins every path in messages ("$.components[0]").
    void Begin(const nlohmann::json& root, std::string rootPath);
    /// Closes the root object (subclasses check it like any other object).
    void Finish();

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int32_t& v) override;
    void Value(std::string_view name, int64_t& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, double& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Enum(std::string_view name, int64_t& value, const std::string_view* names, size_t count) override;
    bool BeginObject(std::string_view name) override;
    void EndObject() override;
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override;

    /// "<json path>: <what was expected>", in the order found.
    const std::vector<std::string>& Errors() const { return errors_; }

    // Value parsers shared with the template loader; false when the JSON holds something else.
    static bool ReadInt(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out);
    static bool ReadFloats(const nlohmann::json& j, float* out, size_t count);
    static bool ReadColor(const nlohmann::json& j, Color& out);
    /// "a string", "an array", ... for messages.
    static std::string Describe(const nlohmann::json& j);
    /// A JSON library error without its tag: "parse error at line 1, column 2: ...".
    static std::string DescribeError(const nlohmann::json::exception& e);
    /// Appends a member access to a JSON path: `.name`, or `["odd key"]`.
    static void AppendKey(std::string& path, std::string_view key);

protected:
    /// The value stored under `name` (inside an array: the next element); null when absent.
    const nlohmann::json* Next(std::string_view name);
    /// Reports that the value last returned by Next is not `expected` ("expected a number");
    /// `sayFound` adds what the JSON holds instead.
    void Fail(std::string_view expected, bool sayFound = true);
    void AddError(std::string message) { errors_.push_back(std::move(message)); }
    /// JSON path of the value last returned by Next.
    std::string CurrentPath() const;
    /// Reports a value read from the JSON that lies outside its field's range.
    void Range(const FieldRange& range, double value) override;
    /// An object closes: `asked` are the keys the fields asked for (ClosingPath() names it).
    virtual void OnObjectDone(const nlohmann::json& object, std::span<const std::string_view> asked);
    /// JSON path of the object that is closing, for OnObjectDone.
    std::string ClosingPath() const { return PathOf(frames_.size(), nullptr); }

private:
    struct Segment {
        std::string_view key;
        long index = -1;  ///< >= 0 for an array element
    };
    struct Frame {
        const nlohmann::json* value;
        Segment segment;       ///< where this object or array sits in its parent
        size_t askedStart;     ///< its first entry in asked_
        size_t nextIndex = 0;  ///< arrays: next element to read
    };
    std::string PathOf(size_t frameCount, const Segment* last) const;
    void CloseTop();

    std::string rootPath_;
    // Pooled: templates are read again at every instantiation, mid-play.
    PooledVector<Frame> frames_;
    PooledVector<std::string_view> asked_;
    Segment last_;
    bool lastFound_ = false;  ///< the value last asked for is in the JSON
    std::vector<std::string> errors_;
};
