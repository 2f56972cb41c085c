/*
 * Builds sprites from a texture and a pixel rect, and converts that rect to texture coordinates.
 */
#include "engine/ui/sprite.h"

#include "engine/render/texture.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height))
                         : Rect();
    // The rect is computed first because the move leaves the local texture pointer empty.
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    return sprite;
}

Vec2 Sprite::UvTopLeft() const {
    // Avoids dividing by zero; with UvBottomRight's fallback of (1, 1) the range covers the whole
    // texture.
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0};
    return {rect.x / static_cast<float>(texture->width), rect.y / static_cast<float>(texture->height)};
}

// In a texture 256 wide, x 64 and width 128 run from 0.25 to 0.75.
Vec2 Sprite::UvBottomRight() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {1, 1};
    return {(rect.x + rect.width) / static_cast<float>(texture->width),
            (rect.y + rect.height) / static_cast<float>(texture->height)};
}
