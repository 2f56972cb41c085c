#pragma once
// Reducing a convex collider's points to its hull's corners. Included only by the physics module's
// own sources.
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

/// Drops the points that are no corner of the points' convex hull (repeats, points inside or on a
/// face), keeping the others exactly and in their order: the same surface, while every support
/// point the narrowphase asks for looks at fewer points. A mesh's vertices repeat per face.
void KeepHullCorners(btAlignedObjectArray<btVector3>& points);
