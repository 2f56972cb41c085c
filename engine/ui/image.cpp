/*
 * Builds an image's geometry in steps: pick the texture area, optionally shrink the rect to the
 * picture's proportions, then emit a whole quad, a cropped quad or a triangle fan. Cropping trims
 * positions and UVs by the same fraction, so a partial fill reveals part of the picture instead of
 * squeezing it. The rect's y grows upwards while v grows downwards, so uvMin.y belongs to max.y.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/fields.h"
#include "engine/render/texture.h"

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("texture", texture);
    v("imageType", imageType);
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
}

const Texture* Image::MainTexture() const {
    // A sprite wins over the plain texture, the same order in which PopulateMesh picks its UVs.
    if (sprite) return sprite->texture.get();
    return texture.Get();
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rectIn) {
    Rect rect = rectIn;
    Vec2 uvTopLeft{0, 0}, uvBottomRight{1, 1};
    Vec2 content{0, 0};
    if (sprite) {
        uvTopLeft = sprite->UvTopLeft();
        uvBottomRight = sprite->UvBottomRight();
        content = sprite->rect.Size();
    } else if (const Texture* t = texture.Get()) {
        content = {static_cast<float>(t->width), static_cast<float>(t->height)};
    }

    // The size checks keep the divisions below from dividing by zero.
    if (preserveAspect && content.x > 0 && content.y > 0 && rect.width > 0 && rect.height > 0) {
        // The rect is relative to the pivot, so -min / size is the pivot; shrink about it.
        Vec2 pivot = -rect.Min() / rect.Size();
        float pictureRatio = content.x / content.y;
        // A relatively wider picture keeps the full width: 200 x 100 in a 100 x 100 rect with a
        // central pivot gets height 50, and y moves from -50 to -25.
        if (pictureRatio > rect.width / rect.height) {
            float height = rect.width / pictureRatio;
            rect.y += (rect.height - height) * pivot.y;
            rect.height = height;
        } else {
            float width = rect.height * pictureRatio;
            rect.x += (rect.width - width) * pivot.x;
            rect.width = width;
        }
    }

    if (imageType == ImageType::Simple || fillAmount >= 1.0f) {
        mesh.AddQuad(rect.Min(), rect.Max(), uvTopLeft, uvBottomRight, color);
        return;
    }
    float amount = Math::Clamp01(fillAmount);
    if (amount <= 0.0f) return;

    Vec2 min = rect.Min(), max = rect.Max();
    Vec2 uvMin = uvTopLeft, uvMax = uvBottomRight;  // uvMin pairs with (min.x, max.y)
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float cut = rect.width * amount;
            float uvCut = (uvBottomRight.x - uvTopLeft.x) * amount;
            if (fillOrigin == 1) {
                // At 0.25 on a rect 100 wide, the right 25 units stay, with the last quarter of
                // the u range.
                min.x = max.x - cut;
                uvMin.x = uvMax.x - uvCut;
            } else {
                max.x = min.x + cut;
                uvMax.x = uvMin.x + uvCut;
            }
            break;
        }
        case FillMethod::Vertical: {
            float cut = rect.height * amount;
            float uvCut = (uvBottomRight.y - uvTopLeft.y) * amount;  // v grows downwards
            if (fillOrigin == 1) {
                min.y = max.y - cut;
                // Keeps the top part: for v from 0 to 1 and an amount of 0.25, v runs from 0 to
                // 0.25.
                uvMax.y = uvMin.y + uvCut;
            } else {
                max.y = min.y + cut;
                uvMin.y = uvMax.y - uvCut;
            }
            break;
        }
        case FillMethod::Radial360:
            AddRadialFill(mesh, rect, uvTopLeft, uvBottomRight);
            return;
    }
    mesh.AddQuad(min, max, uvMin, uvMax, color);
}

void Image::AddRadialFill(UiMesh& mesh, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight) const {
    // A fan about the centre. Angles are measured on the unit square the rect maps to, where the
    // corners sit at 45, 135, 225 and 315 degrees.
    static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.0f * Math::Clamp01(fillAmount);
    float direction = fillClockwise ? -1.0f : 1.0f;

    Vec2 center = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    auto vertex = [&](Vec2 unit) {
        Vec2 p = center + unit * half;
        Vec2 f = (p - rect.Min()) / rect.Size();
        Vec2 uv{Math::LerpUnclamped(uvTopLeft.x, uvBottomRight.x, f.x),
                Math::LerpUnclamped(uvBottomRight.y, uvTopLeft.y, f.y)};
        mesh.AddVertex(p, uv, color);
    };
    auto boundary = [](float degrees) {
        Vec2 d{std::cos(degrees * Math::Deg2Rad), std::sin(degrees * Math::Deg2Rad)};
        // Pushes the direction out to the edge of the square: 45 degrees, about (0.71, 0.71),
        // becomes (1, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };

    // Corners passed on the way, in sweep order.
    float cornerOffsets[4];
    int corners = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Distance from the start along the sweep: clockwise from 90, the corner at 45 gives 45
        // and the one at 135 gives 315. Corners strictly inside the sweep become vertices; without
        // them the fan would cut straight across the rect's corners.
        float offset = Math::Repeat((corner - start) * direction, 360.0f);
        if (offset > 0.0f && offset < sweep) cornerOffsets[corners++] = offset;
    }
    for (int i = 1; i < corners; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && cornerOffsets[j] < cornerOffsets[j - 1]; --j)
            std::swap(cornerOffsets[j], cornerOffsets[j - 1]);

    // The mesh may already hold vertices, so the fan's indices start from its current size.
    auto first = static_cast<uint32_t>(mesh.vertices.size());
    vertex({0, 0});
    vertex(boundary(start));
    for (int i = 0; i < corners; ++i) vertex(boundary(start + direction * cornerOffsets[i]));
    vertex(boundary(start + direction * sweep));
    auto last = static_cast<uint32_t>(mesh.vertices.size());
    // With one corner passed there are four vertices and two triangles: (0, 1, 2) and (0, 2, 3),
    // counted from first.
    for (uint32_t i = first + 1; i + 1 < last; ++i) mesh.AddTriangle(first, i, i + 1);
}
