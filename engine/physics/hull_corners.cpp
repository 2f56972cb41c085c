#include "engine/physics/hull_corners.h"

#include <LinearMath/btConvexHullComputer.h>

void KeepHullCorners(btAlignedObjectArray<btVector3>& points) {
    const int n = points.size();
    if (n <= 4) return;
    btConvexHullComputer hull;
    hull.compute(&points[0].x(), sizeof(btVector3), n, 0, 0);
    const int corners = hull.vertices.size();
    // Points on a line have no hull worth the name: leave them.
    if (corners < 3 || corners >= n) return;
    // The computer hands back rounded corners: each marks the input point nearest to it. The
    // marks live in the points' unused fourth lane until the points are compacted.
    for (int i = 0; i < n; ++i) points[i].setW(0);
    for (int c = 0; c < corners; ++c) {
        int nearest = 0;
        btScalar best = BT_LARGE_FLOAT;
        for (int i = 0; i < n; ++i)
            if (const btScalar d2 = (points[i] - hull.vertices[c]).length2(); d2 < best) {
                best = d2;
                nearest = i;
            }
        points[nearest].setW(1);
    }
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (points[i].w() != 0) {
            points[kept] = points[i];
            points[kept++].setW(0);
        }
    points.resize(kept);
}
