#pragma once
// A material: a shader and a bag of properties by shader-property name (colours, floats, vectors,
// float and vector arrays, textures). Properties the shader does not use are kept for the game.
//
// Shaders and the properties they read:
//   "Lit" (default)  _BaseColor, _MainTex, _EmissionColor, _Smoothness (0...1, default 0.5),
//                    _Surface (0 opaque, 1 transparent), _Cull (0 none, 2 back faces; default 2)
//   "Unlit"          _BaseColor, _MainTex, _Surface, _Cull
//   "Particle"       _BaseColor, _MainTex (default: a soft dot), _Blend (0 alpha, 1 additive)
//   "Dissolve"       everything "Lit" reads, and _Ratio (1 and above whole, 0 and below gone;
//                    between, blocks of the surface drop out), _EdgeColor (glow at the cut)
//   "SpotLightCone"  unlit and see-through: _SpotLightColor x _SpotLightIntensity, alpha _BaseColor's
// A "Lit" or "Dissolve" material with the arrays _SpotLightPositions, _SpotLightDirections
// (4-vectors), _SpotLightConeCoses, _SpotLightPenumbraCoses, _SpotLightColors and
// _SpotLightIntensities (up to four entries) is also lit by those spots.
// A "Lit", "Dissolve" or "Unlit" material with the texture _HitTexture is painted by it: where a
// texel is red, green or blue the surface takes _R_COLOR, _G_COLOR or _B_COLOR (mixed by the
// channels), where it is clear (alpha 0) _N_COLOR, where it is opaque black its own colour.
// With the colour _ScreenColor the same materials are tinted: their brightness in that colour, as
// strongly as its alpha.
//   "Sky"            _Tint (0.5 grey is neutral, default), _SkyColor, _HorizonColor,
//                    _GroundColor, _MainTex (an equirectangular panorama, replaces the gradient)
// "_Color" is another name of "_BaseColor" and "_BaseMap" of "_MainTex".
//
// Asset files ".mat.json":
//   { "name": "Enemy", "shader": "Lit",
//     "colors": { "_BaseColor": "#F2C9A0", "_EmissionColor": [0, 0, 0, 1] },
//     "floats": { "_Smoothness": 0.3 }, "vectors": { "_Offset": [0, 1, 0, 0] },
//     "textures": { "_MainTex": "Textures/Skin" } }
// "name" defaults to the file's name; textures are resource paths of PNG images.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/math.h"

class Texture;

/// What the renderer reads for every draw, kept beside the named properties so a draw does no
/// look-up by name.
struct MaterialDrawParams {
    Color baseColor = Color::White();
    Color emission = Color::Black();
    float smoothness = 0.5f;
    bool lit = true;
    bool transparent = false;
    /// Particle blending: added to what is behind instead of mixed over it.
    bool additive = false;
    /// 0 none, 1 front faces, 2 back faces.
    int cull = 2;
    const Texture* mainTexture = nullptr;
    /// Features of the lit shader beyond the common path (Feature bits); a material with any of
    /// them is drawn by its own variant, one draw at a time.
    enum Feature : uint8_t { Dissolve = 1, SpotLights = 2, HitPaint = 4, ScreenTint = 8 };
    static constexpr int kFeatureCombinations = 16;
    uint8_t features = 0;
    bool Has(Feature f) const { return (features & f) != 0; }
    float ratio = 1;
    Color edgeColor = Color::White();
    const Texture* hitTexture = nullptr;
    /// _R_COLOR, _G_COLOR, _B_COLOR, _N_COLOR.
    Color hitColors[4] = {};
    Color screenColor = Color::White();
};

class Material final : public Asset {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Lit");

    std::string name;
    std::string shader = "Lit";

    /// The main colour ("_BaseColor").
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(Color c) { SetColor("_BaseColor", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    bool HasProperty(std::string_view property) const;
    /// An unset property reads as the shader's default (white for colours) or zero.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const { return int(GetFloat(property)); }
    void SetInt(std::string_view property, int value) { SetFloat(property, float(value)); }
    Vec4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, Vec4 value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    const std::vector<float>* GetFloatArray(std::string_view property) const;
    void SetFloatArray(std::string_view property, std::vector<float> values);
    const std::vector<Vec4>* GetVectorArray(std::string_view property) const;
    void SetVectorArray(std::string_view property, std::vector<Vec4> values);

    /// Copies every property of `other` (Material.CopyPropertiesFromMaterial); keeps this name.
    void CopyPropertiesFrom(const Material& other);
    /// A copy with the same name and properties.
    std::shared_ptr<Material> Clone() const;

    bool IsTransparent() const { return DrawParams().transparent; }
    /// The draw parameters as the properties and `shader` stand now.
    const MaterialDrawParams& DrawParams() const;

private:
    template <class T>
    struct Property {
        std::string name;
        T value;
    };
    std::vector<Property<Color>> colors_;
    std::vector<Property<float>> floats_;
    std::vector<Property<Vec4>> vectors_;
    std::vector<Property<std::shared_ptr<Texture>>> textures_;
    std::vector<Property<std::vector<float>>> floatArrays_;
    std::vector<Property<std::vector<Vec4>>> vectorArrays_;
    // Rebuilt on the first read after a property changed; `shader` is compared on each read since
    // it is a plain field.
    mutable MaterialDrawParams drawParams_;
    mutable bool drawParamsStale_ = true;
    mutable std::string drawParamsShader_;

    template <class T>
    static const T* Find(const std::vector<Property<T>>& list, std::string_view property);
    template <class T>
    void Put(std::vector<Property<T>>& list, std::string_view property, T value);
};
