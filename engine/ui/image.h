#pragma once
// A picture (sprite or texture) tinted by the graphic's colour, optionally kept at its aspect
// ratio and partly filled (bars, radial timers).
#include <array>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array names{"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    /// Drawn whole when there is no sprite (a render texture, a picture made in code).
    AssetRef<Texture> texture;
    /// Named so, not "type", because templates name the component type with that key.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 to 1: the part shown when `imageType` is Filled.
    float fillAmount = 1.0f;
    /// Where the fill starts. Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
    /// radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fill direction.
    bool fillClockwise = true;
    /// Shrinks the drawn rect (about the pivot) to the picture's aspect ratio.
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    const Texture* MainTexture() const override;

private:
    void AddRadialFill(UiMesh& mesh, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight) const;
};
