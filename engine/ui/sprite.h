#pragma once
// A picture for images: a rect of a texture. Loaded by path from the same files as textures
// ("HandImages/Big/HandPunch" → the whole picture), or cut from a texture in code.
#include <memory>

#include "engine/core/asset.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

class Texture;

class Sprite final : public Asset {
public:
    std::shared_ptr<Texture> texture;
    /// Pixels of the texture it shows, origin at the texture's top-left corner.
    Rect rect;

    /// The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect);

    /// Texture coordinates of its rect's top-left and bottom-right corners.
    Vec2 UvTopLeft() const;
    Vec2 UvBottomRight() const;
};
