#pragma once
// Reads a template component's field values. Checking (at parse time) validates every value,
// resolves node and component paths against the template and loads assets, recording the results
// in the layer; applying (at instantiation) fills a live component from the layer.
#include <functional>
#include <span>
#include <string>

#include "engine/core/json_field_reader.h"
#include "engine/core/template_data.h"

class TemplateFieldReader final : public JsonFieldReader {
public:
    /// A component of the given type, used to learn which components a reference field accepts.
    using PrototypeFn = std::function<const Component*(const ComponentType&)>;

    /// Checking: paths resolve from the root of `data`; `typeName` names the fields' owner in messages.
    TemplateFieldReader(const TemplateData& data, const PrototypeFn& prototype, TemplateFieldLayer& layer,
                        std::string_view typeName);
    /// Applying: `nodes` are the instantiated nodes, in the template's order.
    TemplateFieldReader(const TemplateFieldLayer& layer, std::span<Node* const> nodes);

    /// Reads `fields` into `component`. `componentObject`: the fields sit in a component object
    /// whose "type" and "enabled" keys are not fields.
    void Read(Component& component, const nlohmann::json& fields, std::string rootPath, bool componentObject);

    void NodeRef(std::string_view name, Ref<Node>& ref) override;
    void ComponentRef(std::string_view name, const ComponentRefSlot& slot) override;
    void AssetPath(std::string_view name, AssetRefBase& ref) override;
    void Event(std::string_view name, SceneEvent& event) override;

private:
    void OnObjectDone(const nlohmann::json& object, std::span<const std::string_view> asked) override;
    /// Checking: the template node a path names, or -1 (reported) when the value is no such path.
    int CheckNodePath(const nlohmann::json& value, std::string_view what);
    const TemplateRef* NextRef();
    /// Checks the method of a call; returns its operation (null for SetActive or when reported).
    const ComponentOperation* CheckCall(const TemplateNode* target, const std::string& method);
    /// Checks a call's argument against the type its operation takes.
    void CheckArgument(const ComponentOperation& op, const nlohmann::json* argument,
                       const std::string& method);

    bool checking_;
    // Checking
    const TemplateData* data_ = nullptr;
    const PrototypeFn* prototype_ = nullptr;
    TemplateFieldLayer* out_ = nullptr;
    std::string_view typeName_;
    const nlohmann::json* root_ = nullptr;
    bool componentObject_ = false;
    // Applying
    const TemplateFieldLayer* in_ = nullptr;
    std::span<Node* const> nodes_;
    size_t nextRef_ = 0;
    size_t nextAsset_ = 0;
};
