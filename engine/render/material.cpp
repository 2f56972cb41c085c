/*
 * Stores properties in one list per value type, and condenses them into a flat struct for drawing.
 * Setters go through Put, which resolves alternative names and marks the struct stale; DrawParams
 * rebuilds it on the next read. Getters go through Find and fall back to a default when nothing is
 * stored.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace {
// Applied on both reading and writing, so an alias and its main name reach the same entry.
std::string_view Canonical(std::string_view property) {
    if (property == "_Color") return "_BaseColor";
    if (property == "_BaseMap") return "_MainTex";
    return property;
}

/// Defaults of the built-in shaders' colours; other colours read as white.
Color DefaultColor(std::string_view property) {
    if (property == "_EmissionColor") return Color::Black();
    if (property == "_Tint") return {0.5f, 0.5f, 0.5f, 0.5f};
    if (property == "_SkyColor") return {0.36f, 0.62f, 0.92f, 1};
    if (property == "_HorizonColor") return {0.83f, 0.9f, 0.97f, 1};
    if (property == "_GroundColor") return {0.55f, 0.56f, 0.6f, 1};
    return Color::White();
}

// Unlisted names read as 0, which makes a material without _Surface opaque.
float DefaultFloat(std::string_view property) {
    if (property == "_Smoothness") return 0.5f;
    if (property == "_Cull") return 2.0f;
    if (property == "_Ratio" || property == "_SpotLightIntensity") return 1.0f;
    return 0.0f;
}
}  // namespace

Material::Material(std::string name_, std::string shader_)
    : name(std::move(name_)), shader(std::move(shader_)) {}

template <class T>
const T* Material::Find(const std::vector<Property<T>>& list, std::string_view property) {
    // The result points into the list, so a later Put that adds a property of the same type can
    // invalidate it. This also holds for the pointers GetFloatArray and GetVectorArray return.
    property = Canonical(property);
    for (const auto& p : list)
        if (p.name == property) return &p.value;
    return nullptr;
}

template <class T>
void Material::Put(std::vector<Property<T>>& list, std::string_view property, T value) {
    property = Canonical(property);
    // Set even when the new value equals the old one; that costs one rebuild.
    drawParamsStale_ = true;
    for (auto& p : list)
        if (p.name == property) {
            p.value = std::move(value);
            return;
        }
    // The name is copied, so the caller's string need not outlive the call. The stored name is the
    // canonical one: setting "_Color" creates "_BaseColor".
    list.push_back({std::string(property), std::move(value)});
}

// Defaults do not count as present, but a texture explicitly set to null does.
bool Material::HasProperty(std::string_view property) const {
    return Find(colors_, property) || Find(floats_, property) || Find(vectors_, property) ||
           Find(textures_, property) || Find(floatArrays_, property) || Find(vectorArrays_, property);
}

Color Material::GetColor(std::string_view property) const {
    const Color* c = Find(colors_, property);
    // Find resolves the alias on its own copy of the name, so the fallback has to resolve it
    // again.
    return c ? *c : DefaultColor(Canonical(property));
}
void Material::SetColor(std::string_view property, Color value) {
    Put(colors_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    const float* f = Find(floats_, property);
    return f ? *f : DefaultFloat(property);
}
void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}

Vec4 Material::GetVector(std::string_view property) const {
    const Vec4* v = Find(vectors_, property);
    return v ? *v : Vec4(0.0f);
}
void Material::SetVector(std::string_view property, Vec4 value) {
    Put(vectors_, property, value);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const auto* t = Find(textures_, property);
    // Null can mean either unset or set to null; HasProperty tells them apart.
    return t ? *t : nullptr;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Put(textures_, property, std::move(texture));
}

const std::vector<float>* Material::GetFloatArray(std::string_view property) const {
    return Find(floatArrays_, property);
}
void Material::SetFloatArray(std::string_view property, std::vector<float> values) {
    Put(floatArrays_, property, std::move(values));
}
const std::vector<Vec4>* Material::GetVectorArray(std::string_view property) const {
    return Find(vectorArrays_, property);
}
void Material::SetVectorArray(std::string_view property, std::vector<Vec4> values) {
    Put(vectorArrays_, property, std::move(values));
}

// Replaces the lists rather than merging them, so properties found only here are lost. The shader
// comes along too, and textures are shared, not duplicated.
void Material::CopyPropertiesFrom(const Material& other) {
    shader = other.shader;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    floatArrays_ = other.floatArrays_;
    vectorArrays_ = other.vectorArrays_;
    drawParamsStale_ = true;
}

// The raw texture pointers inside stay valid because textures_ holds the owners and a change there
// forces a rebuild. The returned reference is overwritten in place by later rebuilds, and since
// this const method writes the cache, calls from several threads need outside locking.
const MaterialDrawParams& Material::DrawParams() const {
    if (!drawParamsStale_ && drawParamsShader_ == shader) return drawParams_;
    const float cull = GetFloat("_Cull");
    const bool cone = shader == "SpotLightCone";
    const bool lit = shader == "Lit" || shader == "Dissolve";
    const bool paintable = lit || shader == "Unlit";
    const Texture* hitTexture = paintable ? GetTexture("_HitTexture").get() : nullptr;
    // Asks whether the colour is stored, because GetColor would answer white for an unset one and
    // hide the difference.
    const bool tinted = paintable && Find(colors_, "_ScreenColor");
    // Assigning the whole struct leaves nothing over from an earlier shader. Floats standing for
    // choices are cut at midpoints: a _Cull of 1.4 gives 1 and 1.5 gives 2. A "Dissolve" material
    // with spot positions and a hit texture gets features 1 | 2 | 4 = 7.
    drawParams_ = {
        .baseColor = GetColor("_BaseColor"),
        .emission = GetColor("_EmissionColor"),
        .smoothness = std::clamp(GetFloat("_Smoothness"), 0.0f, 1.0f),
        .lit = lit,
        .transparent = cone || GetFloat("_Surface") >= 0.5f,
        .additive = GetFloat("_Blend") >= 0.5f,
        .cull = cull < 0.5f ? 0 : (cull < 1.5f ? 1 : 2),
        .mainTexture = GetTexture("_MainTex").get(),
        .features = uint8_t(
            (shader == "Dissolve" ? MaterialDrawParams::Dissolve : 0) |
            (lit && GetVectorArray("_SpotLightPositions") ? MaterialDrawParams::SpotLights : 0) |
            (hitTexture ? MaterialDrawParams::HitPaint : 0) | (tinted ? MaterialDrawParams::ScreenTint : 0)),
        .ratio = GetFloat("_Ratio"),
        .edgeColor = GetColor("_EdgeColor"),
        .hitTexture = hitTexture,
        .hitColors = {GetColor("_R_COLOR"), GetColor("_G_COLOR"), GetColor("_B_COLOR"), GetColor("_N_COLOR")},
        .screenColor = GetColor("_ScreenColor")};
    // Must follow the assignment above, as it overwrites two of its fields. Colour (1, 0.5, 0) at
    // intensity 2 becomes (2, 1, 0) without clamping; alpha stays that of _BaseColor, and _Blend
    // is ignored.
    if (cone) {
        const Color c = GetColor("_SpotLightColor");
        const float intensity = GetFloat("_SpotLightIntensity");
        drawParams_.baseColor = {c.r * intensity, c.g * intensity, c.b * intensity, drawParams_.baseColor.a};
        drawParams_.additive = true;
    }
    // Remembered because assigning the public shader field does not set the stale flag.
    drawParamsShader_ = shader;
    drawParamsStale_ = false;
    return drawParams_;
}

// The name goes through the constructor and the path is set separately, since CopyPropertiesFrom
// handles neither. The copy builds its own draw parameters when first read.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, shader);
    copy->CopyPropertiesFrom(*this);
    copy->SetPath(Path());
    return copy;
}
