#pragma once
// Builds the parsed form of a template from its JSON text and checks all of it: node properties,
// component types and fields, references, assets and nested templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/template_data.h"

/// Null on failure, with one "<file>: <json path>: <what was expected>" line per problem in `errors`.
std::unique_ptr<TemplateData> ParseTemplateData(const std::string& text, const std::string& file,
                                                std::vector<std::string>& errors);

/// Resource paths of the templates being loaded right now, outermost first (finds a template that
/// contains itself).
std::vector<std::string>& TemplatesBeingLoaded();
