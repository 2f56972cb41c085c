/*
 * Registers the render components under their names and supplies the loaders that turn files into
 * materials, meshes, textures and plain field records. The JSON loaders read the whole text, parse
 * and check it, then hand back either a finished asset or null with the reason in the log.
 * Material loading gathers several faults in one pass, while mesh loading stops at the first. A
 * material's textures are fetched through Resources, so the Texture loader has to be registered
 * before such a material is loaded.
 */
#include "engine/render/render_registration.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_renderer.h"
#include "engine/render/skybox.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"

using nlohmann::json;

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<Skybox>("Skybox");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Outline2D>("Outline2D");
    registry.Register<SkinnedRenderer>("SkinnedRenderer");
    // Play, Stop and Clear take default arguments, which a member pointer would not carry, so
    // lambdas call them and children are included.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Operation("Play", [](ParticleSystem& p) { p.Play(); })
        .Operation("Stop", [](ParticleSystem& p) { p.Stop(); })
        .Operation("Clear", [](ParticleSystem& p) { p.Clear(); });
    registry.Register<TrailRenderer>("TrailRenderer").Operation("Clear", &TrailRenderer::Clear);
}

namespace {
bool ReadText(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

/// Parses `file` as JSON; logs "<file>: <reason>" and returns false when it is not.
bool ParseJson(const std::string& file, json& out) {
    std::string text;
    if (!ReadText(file, text)) {
        Log::Error("{}: cannot read the file", file);
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {
        Log::Error("{}: {}", file, JsonFieldReader::DescribeError(e));
        return false;
    }
    // `contains` answers false on anything but an object, so without this check a mesh file
    // holding just [] would pass for one with no keys.
    if (!out.is_object()) {
        Log::Error("{}: $: expected an object, found {}", file, JsonFieldReader::Describe(out));
        return false;
    }
    return true;
}

/// The last part of a resource path ("Materials/Enemy" -> "Enemy").
std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Asset> LoadMaterial(const std::string& file, const std::string& path) {
    json j;
    if (!ParseJson(file, j)) return nullptr;
    auto m = std::make_shared<Material>(BaseName(path));
    // Faults clear this flag instead of returning, so one load can report several; the half-built
    // material is dropped at the end.
    bool ok = true;
    auto fail = [&](const std::string& where, const std::string& expected, const json& found) {
        Log::Error("{}: $.{}: expected {}, found {}", file, where, expected,
                   JsonFieldReader::Describe(found));
        ok = false;
    };
    static const char* kKeys[] = {"name", "shader", "colors", "floats", "vectors", "textures"};
    // Unknown keys are refused rather than skipped: a misspelling such as "color" fails the load
    // instead of silently losing the section.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) ==
            std::end(kKeys)) {
            Log::Error("{}: $.{}: unknown key (expected name, shader, colors, floats, vectors or textures)",
                       file, key);
            ok = false;
        }
    }
    // An absent key leaves `out` as it was: the name stays the last part of the path and the
    // shader stays the Material's own default.
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (j[key].is_string())
            out = j[key].get<std::string>();
        else
            fail(key, "a string", j[key]);
    };
    text("name", m->name);
    text("shader", m->shader);
    if (m->shader != "Lit" && m->shader != "Unlit" && m->shader != "Dissolve" &&
        m->shader != "SpotLightCone" && m->shader != "Particle" && m->shader != "Sky") {
        Log::Error(
            "{}: $.shader: unknown shader \"{}\" (expected Lit, Unlit, Dissolve, SpotLightCone, Particle or "
            "Sky)",
            file, m->shader);
        ok = false;
    }
    // Calls `read` for each entry with its dotted place for messages: entry "tint" of "colors" is
    // passed as "colors.tint" and logged as "$.colors.tint". A missing section is accepted; one
    // that is not an object is a fault.
    auto section = [&](const char* key, auto&& read) {
        if (!j.contains(key)) return;
        if (!j[key].is_object()) return fail(key, "an object", j[key]);
        for (const auto& [name, value] : j[key].items()) read(std::string(key) + "." + name, name, value);
    };
    section("colors", [&](const std::string& where, const std::string& name, const json& value) {
        Color c;
        if (JsonFieldReader::ReadColor(value, c))
            m->SetColor(name, c);
        else
            fail(where, "a colour ([r, g, b, a] or \"#RRGGBB\")", value);
    });
    section("floats", [&](const std::string& where, const std::string& name, const json& value) {
        if (value.is_number())
            m->SetFloat(name, value.get<float>());
        else
            fail(where, "a number", value);
    });
    section("vectors", [&](const std::string& where, const std::string& name, const json& value) {
        float v[4] = {0, 0, 0, 0};
        if (JsonFieldReader::ReadFloats(value, v, 4))
            m->SetVector(name, Vec4(v[0], v[1], v[2], v[3]));
        else
            fail(where, "4 numbers", value);
    });
    section("textures", [&](const std::string& where, const std::string& name, const json& value) {
        if (!value.is_string()) return fail(where, "a resource path", value);
        auto texture = Resources::Load<Texture>(value.get<std::string>());
        if (!texture) {
            Log::Error("{}: $.{}: no texture \"{}\"", file, where, value.get<std::string>());
            ok = false;
        }
        // A missing texture still reaches this call as null, but `ok` is already false, so the
        // material is not returned.
        m->SetTexture(name, std::move(texture));
    });
    return ok ? m : nullptr;
}

// Appends the numbers under `key` to `out`. A missing key counts as success with nothing added, so
// callers see an optional list as empty.
bool ReadFloatList(const json& j, const char* key, size_t stride, std::vector<float>& out,
                   std::string& error) {
    if (!j.contains(key)) return true;
    const json& a = j[key];
    // The comma expression stores the message first and then yields false; the readers below use
    // the same form.
    if (!a.is_array()) return error = std::string("$.") + key + ": expected an array of numbers", false;
    // Rejects incomplete groups: 7 numbers with stride 3 leave a remainder of 1, while 6 pass as
    // two groups and 0 as none.
    if (a.size() % stride != 0)
        return error = std::string("$.") + key + ": expected a multiple of " + std::to_string(stride) +
                       " numbers",
               false;
    out.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number())
            return error = std::string("$.") + key + "[" + std::to_string(i) + "]: expected a number", false;
        out.push_back(a[i].get<float>());
    }
    return true;
}

bool ReadIndices(const json& a, const std::string& where, std::vector<uint32_t>& out, std::string& error) {
    if (!a.is_array()) return error = where + ": expected an array of indices", false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The parser stores whole numbers without a minus sign as unsigned, so 3 passes while -1,
        // 2.5 and 2.0 are refused.
        if (!a[i].is_number_unsigned())
            return error = where + "[" + std::to_string(i) + "]: expected an index (a whole number >= 0)",
                   false;
        out.push_back(a[i].get<uint32_t>());
    }
    return true;
}

std::vector<Vec3> ToVec3(const std::vector<float>& f) {
    std::vector<Vec3> out;
    out.reserve(f.size() / 3);
    // Testing i + 2 < size avoids subtracting from an unsigned size, which would wrap for an empty
    // list. Six floats give vectors at i = 0 and 3.
    for (size_t i = 0; i + 2 < f.size(); i += 3) out.emplace_back(f[i], f[i + 1], f[i + 2]);
    return out;
}

// Shapes are appended as they are read, so a failure midway leaves the earlier ones in `mesh`;
// LoadMesh then drops the whole mesh.
bool ReadBlendShapes(const json& j, Mesh& mesh, std::string& error) {
    if (!j.contains("blendShapes")) return true;
    const json& list = j["blendShapes"];
    if (!list.is_array()) return error = "$.blendShapes: expected an array of shapes", false;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "$.blendShapes[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            return error = where + ": expected an object with a \"name\" string", false;
        std::vector<float> p, n;
        std::string inner;
        // `inner` starts with "$", which substr(1) removes before joining: "$.positions[4]:
        // expected a number" under shape 2 becomes "$.blendShapes[2].positions[4]: expected a
        // number".
        if (!ReadFloatList(entry, "positions", 3, p, inner) || !ReadFloatList(entry, "normals", 3, n, inner))
            return error = where + inner.substr(1), false;
        mesh.blendShapes.push_back({entry["name"].get<std::string>(), ToVec3(p), ToVec3(n)});
    }
    return true;
}

// Each reading step runs only while `ok` holds, so `error` keeps the first reason and is logged
// once at the end.
std::shared_ptr<Asset> LoadMesh(const std::string& file, const std::string&) {
    json j;
    if (!ParseJson(file, j)) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    std::vector<float> p, n, uv;
    std::string error;
    bool ok = ReadFloatList(j, "positions", 3, p, error) && ReadFloatList(j, "normals", 3, n, error) &&
              ReadFloatList(j, "uvs", 2, uv, error);
    // When both keys are present "submeshes" wins and "indices" is not read; "indices" alone makes
    // a single submesh.
    if (ok && j.contains("submeshes")) {
        if (!j["submeshes"].is_array()) {
            error = "$.submeshes: expected an array of index arrays";
            ok = false;
        }
        for (size_t s = 0; ok && s < j["submeshes"].size(); ++s) {
            mesh->submeshes.emplace_back();
            ok = ReadIndices(j["submeshes"][s], "$.submeshes[" + std::to_string(s) + "]",
                             mesh->submeshes.back(), error);
        }
    } else if (ok && j.contains("indices")) {
        mesh->submeshes.emplace_back();
        ok = ReadIndices(j["indices"], "$.indices", mesh->submeshes.back(), error);
    }
    if (ok) {
        mesh->positions = ToVec3(p);
        mesh->normals = ToVec3(n);
        for (size_t i = 0; i + 1 < uv.size(); i += 2) mesh->uvs.emplace_back(uv[i], uv[i + 1]);
        // Gives each position a zero uv when the file has none, so the positions must be set
        // first.
        if (mesh->uvs.empty()) mesh->uvs.assign(mesh->positions.size(), Vec2(0.0f));
        // Normals are worked out only when the file gives none, once positions and submeshes are
        // filled in.
        if (mesh->normals.empty()) mesh->RecalculateNormals();
        // Validation comes last so that it sees the blend shapes and the filled-in lists too.
        ok = ReadBlendShapes(j, *mesh, error) && mesh->Validate(&error);
    }
    if (!ok) {
        Log::Error("{}: {}", file, error);
        return nullptr;
    }
    mesh->MarkChanged();
    return mesh;
}

/// Assets whose JSON is exactly their fields.
template <class T>
std::shared_ptr<Asset> LoadRecord(const std::string& file, const std::string&) {
    std::string text, error;
    if (!ReadText(file, text)) {
        Log::Error("{}: cannot read the file", file);
        return nullptr;
    }
    // T must be default-constructible; the fresh object is filled in place and dropped when
    // JsonRecord refuses the text.
    auto asset = std::make_shared<T>();
    if (!JsonRecord::FromJson(text, *asset, &error)) {
        Log::Error("{}: {}", file, error);
        return nullptr;
    }
    return asset;
}
}  // namespace

void RegisterRenderAssetLoaders() {
    Resources::RegisterLoader<Texture>(
        {".png"}, [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
            std::string error;
            auto texture = Texture::LoadFile(file, &error);
            if (!texture) Log::Error("{}", error);
            return texture;
        });
    // LoadMaterial alone uses the resource path it is given, as the default name; the other
    // loaders ignore theirs.
    Resources::RegisterLoader<Material>({".mat.json"}, LoadMaterial);
    Resources::RegisterLoader<Mesh>({".mesh.json"}, LoadMesh);
    Resources::RegisterLoader<RenderQuality>({".quality.json"}, LoadRecord<RenderQuality>);
    Resources::RegisterLoader<RenderTexture>({".rendertexture.json"}, LoadRecord<RenderTexture>);
}
