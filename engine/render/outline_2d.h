#pragma once
// A level ground cut from a 2D outline: path 0 is its outer edge and every further path a hole, all
// in world points (x, z). Its node's MeshFilter draws the slab, top at the node's height, `thickness`
// deep. The node may move and turn about Y; it is not meant to tilt.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class Mesh;

class Outline2D final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override;

    size_t PathCount() const { return paths_.size(); }
    const std::vector<Vec2>& Path(size_t index) const { return paths_[index]; }
    /// Replaces path `index` (or adds it at index PathCount()) and rebuilds the mesh. A hole that
    /// does not lie wholly inside the outer path is left out of the mesh until it does.
    void SetPath(size_t index, std::vector<Vec2> points);
    /// The slab in the node's space; null while the outer path has fewer than three points.
    const std::shared_ptr<Mesh>& Slab() const { return slab_; }

    std::vector<Vec2> outerPath;
    float thickness = 1;

private:
    void Rebuild();

    std::vector<std::vector<Vec2>> paths_;
    std::shared_ptr<Mesh> slab_;
    std::vector<bool> holeOutside_;
};
