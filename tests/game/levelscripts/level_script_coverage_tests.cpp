// Every level script is played somewhere: each registered script type appears in at least one
// level of the default table, directly or inside a template that level nests or names in a field
// (a dispenser's cup, a spawner's prefab).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "game/levelscripts/register_level_scripts.h"

namespace {
// Collects the component types reachable from the levels of a table, then checks that the types
// registered by four script groups are among them. The walk goes through each level's JSON and
// into the templates it refers to, adding to one set of types. A second set of visited paths is
// shared by the whole table, so a template is expanded once and templates that nest each other
// cannot recurse for ever.
const std::string kAssets = FLING_ASSET_DIR;

// A file that cannot be opened records a failure but yields an empty object, so the walk goes on
// and reports other missing templates in the same run.
nlohmann::json ReadTemplate(const std::string& path) {
    std::ifstream in(kAssets + "/" + path + ".json");
    EXPECT_TRUE(in) << "missing template " << path;
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

void CollectTypes(const nlohmann::json& node, std::set<std::string>& types, std::set<std::string>& visited) {
    if (node.is_object()) {
        if (auto t = node.find("type"); t != node.end() && t->is_string())
            types.insert(t->get<std::string>());
        if (auto ref = node.find("template"); ref != node.end() && ref->is_string()) {
            const std::string path = ref->get<std::string>();
            if (visited.insert(path).second) CollectTypes(ReadTemplate(path), types, visited);
        }
        // This meets the "template" string again as a plain value, but its path is already in
        // visited, so nothing is expanded twice.
        for (const auto& [key, value] : node.items()) CollectTypes(value, types, visited);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectTypes(value, types, visited);
    } else if (node.is_string()) {
        const std::string path = node.get<std::string>();
        // Ordinary text may contain a slash too, so a string counts as a template only if its file
        // exists. It is otherwise skipped without a failure.
        if (path.find('/') != std::string::npos &&
            std::filesystem::is_regular_file(kAssets + "/" + path + ".json") && visited.insert(path).second)
            CollectTypes(ReadTemplate(path), types, visited);
    }
}

std::set<std::string> TypesUsedByTable(const std::string& table) {
    std::set<std::string> types, visited;
    std::ifstream in(kAssets + "/LevelTables/" + table + ".txt");
    // If the table cannot be opened, the loop does not run and the empty result is caught by the
    // caller's assertion.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) CollectTypes(ReadTemplate("Levels/" + line), types, visited);
    return types;
}
}  // namespace

TEST(LevelScripts, EveryRegisteredScriptIsUsedByALevelOfTheDefaultTable) {
    const std::set<std::string> used = TypesUsedByTable("Standard");
    ASSERT_FALSE(used.empty());
    const struct {
        const char* group;
        void (*registerGroup)(ComponentRegistry&);
    } groups[] = {
        {"devices and movers", RegisterDeviceAndMoverScripts},
        {"enemies and hazards", RegisterEnemyAndHazardScripts},
        {"puzzles and weapons", RegisterPuzzleAndWeaponScripts},
        {"vehicles and cups", RegisterVehicleAndCupScripts},
    };
    for (const auto& g : groups) {
        // A fresh registry for each group lets the failure message name the group a type came
        // from.
        ComponentRegistry registry;
        g.registerGroup(registry);
        for (const std::string& type : registry.TypeNames())
            EXPECT_TRUE(used.count(type))
                << type << " (" << g.group << ") is in no level of the default table";
    }
}
