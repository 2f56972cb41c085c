#pragma once
// The six planes of a view-projection, for culling world-space boxes (internal to the GPU backend).
#include "engine/math/math.h"

struct GlFrustum {
    Vec4 planes[6];

    explicit GlFrustum(const Mat4& viewProj) {
        const Mat4 t = glm::transpose(viewProj);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Visible(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            if (glm::dot(n, b.center) + glm::dot(glm::abs(n), b.extents) + p.w < 0) return false;
        }
        return true;
    }
};
