#pragma once
// GPU copies of textures, meshes and render textures, made on first use and refreshed when their
// revision changes. Listens for the CPU objects' destruction and forgets everything (clearing the
// handles it wrote) at Release, while the context is still current. Internal to the GPU backend.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gl/gl_target.h"
#include "engine/render/gpu_resources.h"

class Texture;
class Mesh;
class RenderTexture;

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range {
        uint32_t first, count;
    };
    std::vector<Range> submeshes;
    Mesh* owner = nullptr;
    /// What the buffers hold: a mesh whose vertices alone moved only rewrites the vertex buffer.
    uint32_t topologyRevision = 0;
    size_t vertexCount = 0;
};

class GlResources final : public GpuResourceListener {
public:
    GlResources();
    ~GlResources() override;

    /// The texture's GL name, uploading it when needed; `fallback` for null or empty textures.
    GLuint TextureName(const Texture* texture, GLuint fallback);
    /// The uploaded mesh, or null for a mesh without triangles.
    const GlMesh* MeshFor(const Mesh* mesh);
    /// The render texture's target at its current size, or null when it cannot be made.
    GlTarget* TargetFor(RenderTexture& target);

    /// Frees every GPU object and clears the handles in the CPU objects.
    void Release();

    void OnTextureDestroyed(Texture& texture) override;
    void OnMeshDestroyed(Mesh& mesh) override;
    void OnRenderTextureDestroyed(RenderTexture& target) override;

private:
    void Upload(Texture& texture);
    void Upload(Mesh& mesh, GlMesh& gpu);
    /// Fills scratch_ with the interleaved vertices.
    void Interleave(const Mesh& mesh);

    std::unordered_set<Texture*> textures_;
    std::vector<GlMesh> meshes_;  // Mesh::gpuHandle - 1
    std::vector<uint32_t> freeMeshes_;
    std::unordered_map<RenderTexture*, std::unique_ptr<GlTarget>> targets_;
    std::vector<float> scratch_;
};
