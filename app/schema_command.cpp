/*
 * Registers the components, builds the JSON Schema text from that registry, and writes it to
 * standard output or a file.
 */
#include "app/schema_command.h"

#include <cstdio>
#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/template_schema.h"
#include "game/register_game_components.h"

int WriteSchema(const std::string& file) {
    RegisterAllComponents(ComponentRegistry::Get());
    const std::string schema = TemplateSchema(ComponentRegistry::Get());
    if (file.empty() || file == "-") {
        std::fwrite(schema.data(), 1, schema.size(), stdout);
        return 0;
    }
    std::ofstream out(file, std::ios::binary);
    out << schema;
    // One test covers opening, writing and flushing, because a stream that failed earlier stays
    // failed here.
    if (!out.flush()) {
        std::fprintf(stderr, "fling schema: cannot write \"%s\"\n", file.c_str());
        return 1;
    }
    return 0;
}
