#pragma once
// Instanced drawing of meshes (internal to the GPU backend). A pass gathers one GlInstance per
// mesh piece it draws, each with a key of what must be equal to share a draw call; Flush sorts by
// key, uploads every instance of the pass in one buffer and issues one instanced draw per run of
// equal keys. The lit and shadow shaders read the instance attributes at kInstanceLocation on.
#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

/// Per-instance data as uploaded: the model matrix, the colour, emission rgb and smoothness.
struct GlInstance {
    Mat4 model{1.0f};
    Color color = Color::White();
    Vec4 emissionSmoothness{0, 0, 0, 0.5f};
};
static_assert(sizeof(GlInstance) == 96, "GlInstance is uploaded as is");

inline constexpr GLuint kInstanceLocation = 3;  // model: 3...6, colour: 7, emission: 8

/// What a run of instances shares: the mesh range and the material state the pass binds.
struct GlBatchKey {
    /// The mesh's vertex array: its name stays valid while GlResources gains meshes mid-pass.
    GLuint vao = 0;
    uint32_t first = 0, count = 0;
    GLuint texture = 0;
    uint8_t lit = 1, cull = 2, receiveShadows = 1;

    /// Program and material state first, so state changes are few; then the mesh.
    bool operator<(const GlBatchKey& o) const;
    bool operator==(const GlBatchKey& o) const = default;
};

class GlInstances {
public:
    GlInstances() = default;
    GlInstances(const GlInstances&) = delete;
    GlInstances& operator=(const GlInstances&) = delete;
    ~GlInstances() = default;

    void Create();
    void Destroy();

    void Clear();
    void Add(const GlBatchKey& key, const GlInstance& instance);
    bool Empty() const { return items_.empty(); }
    /// Sorts, uploads and draws every run of equal keys; `bind` sets a run's material state
    /// before its draw (called only when the key changes). Returns the number of draw calls.
    template <class Bind>
    int Flush(Bind&& bind) {
        SortAndUpload();
        int calls = 0;
        for (size_t begin = 0; begin < items_.size();) {
            size_t end = begin + 1;
            while (end < items_.size() && items_[end].key == items_[begin].key) ++end;
            if (begin == 0 || !SameState(items_[begin].key, items_[begin - 1].key)) bind(items_[begin].key);
            Draw(items_[begin].key, begin, end - begin);
            ++calls;
            begin = end;
        }
        return calls;
    }
    /// Uploads `instance` alone and draws it (for draws that must keep their own order).
    void DrawOne(const GlBatchKey& key, const GlInstance& instance);

private:
    struct Item {
        GlBatchKey key;
        uint32_t instance;
    };
    static bool SameState(const GlBatchKey& a, const GlBatchKey& b);
    void SortAndUpload();
    void Upload(const GlInstance* data, size_t count);
    void Draw(const GlBatchKey& key, size_t firstInstance, size_t instanceCount);

    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Item> items_;
    std::vector<GlInstance> instances_;
    std::vector<GlInstance> sorted_;
};
