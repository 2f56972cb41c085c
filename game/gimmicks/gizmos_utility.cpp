/*
 * Draws a circle as straight debug lines between evenly spaced points, laid out flat first and
 * then turned to face the normal. Without a current world nothing is drawn.
 */
#include "game/gimmicks/gizmos_utility.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/debug_lines.h"

void GizmosUtility::DrawCircle(Vec3 center, float radius, Vec3 normal, int vertexCount, Color color) {
    World* world = World::Current();
    if (!world || std::abs(radius) < 1e-6f || vertexCount < 1) return;
    // The circle of the horizontal plane, turned from world up onto the normal.
    const Quat turn = Math::FromToRotation(Vec3(0, 1, 0), normal);
    // With 4 vertices the points lie at 0, 90, 180 and 270 degrees.
    auto point = [&](int i) {
        const float angle = glm::radians(360.0f / static_cast<float>(vertexCount) * static_cast<float>(i));
        return center + turn * Vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
    };
    DebugLines& lines = DebugLines::Of(*world);
    // The modulo joins the last point to the first, which closes the loop.
    for (int i = 0; i < vertexCount; ++i) lines.Line(point(i), point((i + 1) % vertexCount), color);
}
