#pragma once
// `fling schema`: writes the JSON Schema of template files for editors.
#include <string>

/// Writes the schema to `file` ("" or "-": standard output); the process exit code.
int WriteSchema(const std::string& file);
