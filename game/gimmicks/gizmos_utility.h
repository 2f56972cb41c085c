#pragma once
// Drawing aids for developer views of gimmicks, on the renderer's debug lines.
#include "engine/math/math.h"

class GizmosUtility {
public:
    /// A closed loop of `vertexCount` points on the circle of `radius` around `center`, in the plane
    /// whose normal is `normal`; nothing for a zero radius.
    static void DrawCircle(Vec3 center, float radius, Vec3 normal, int vertexCount,
                           Color color = Color(0, 1, 0, 1));
};
