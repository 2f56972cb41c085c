#pragma once
// A data asset listing level templates, for level-select tooling; the game loop plays the text
// level tables instead. Files: "<name>.levelselect.json", {"levels": ["Levels/...", ...]}.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/template.h"

class LevelSelectParameterTable final : public Asset {
public:
    std::vector<AssetRef<Template>> levels;

    void Fields(FieldVisitor& v) { v("levels", levels); }

    static void RegisterLoader();
};
