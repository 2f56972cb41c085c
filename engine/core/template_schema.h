#pragma once
// A JSON Schema (draft-07) of template files, made from the component registry: node keys, every
// component type with its fields (types, defaults, ranges) and the scene-event operations with
// their argument types. Editors use it to complete and check level and prefab files.
#include <string>

class ComponentRegistry;

/// The schema as indented JSON text.
std::string TemplateSchema(const ComponentRegistry& registry);
