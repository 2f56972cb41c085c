/*
 * Registers the loaders that turn ".json" files into templates and ".txt" files into text assets.
 * Both read the whole file first; one that cannot be read is logged and gives a null asset. A
 * template that fails to parse is logged with the parser's own message.
 */
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/template_parser.h"

namespace {
bool ReadFile(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file still succeeds with empty text: inserting nothing sets failbit on buffer,
    // while the result is judged by in.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// "ui/menu.json" gives ".json"; in "v1.2/menu" the dot belongs to a directory, so the result is
// empty.
std::string Extension(const std::string& file) {
    size_t dot = file.find_last_of('.');
    size_t slash = file.find_last_of('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                   : file.substr(dot);
}
}  // namespace

void RegisterCoreAssetLoaders() {
    Resources::RegisterLoader<Template>({".json"}, [](const std::string& file, const std::string& path) {
        std::string text;
        if (!ReadFile(file, text)) {
            Log::Error("{}: cannot be read", file);
            return std::shared_ptr<Asset>();
        }
        // The path stays on this stack while its text is parsed, so code run by Parse can see
        // which templates are still loading.
        auto& loading = TemplatesBeingLoaded();
        loading.push_back(path);
        std::string error;
        auto result = Template::Parse(text, path + Extension(file), &error);
        loading.pop_back();
        if (!result) Log::Error(std::string_view(error));
        return std::shared_ptr<Asset>(std::move(result));
    });
    Resources::RegisterLoader<TextAsset>({".txt"}, [](const std::string& file, const std::string&) {
        auto asset = std::make_shared<TextAsset>();
        if (!ReadFile(file, asset->text)) {
            Log::Error("{}: cannot be read", file);
            return std::shared_ptr<Asset>();
        }
        return std::shared_ptr<Asset>(std::move(asset));
    });
}
