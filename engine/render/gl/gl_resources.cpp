/*
 * Caches GPU objects for CPU-side textures, meshes and render textures, with the link kept in the
 * CPU objects themselves. A texture's gpuHandle is its GL name, a mesh's is its slot plus one, and
 * a render texture's is just a flag. A lookup compares revisions and uploads when they differ, so
 * callers simply ask again each frame. Destruction callbacks free single objects, and Release
 * frees the rest and resets the handles so that later use uploads afresh.
 */
#include "engine/render/gl/gl_resources.h"

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

GlResources::GlResources() {
    GpuResources::SetListener(this);
}

GlResources::~GlResources() {
    // Another instance may have registered since, and its registration must stay.
    if (GpuResources::Listener() == this) GpuResources::SetListener(nullptr);
}

GLuint GlResources::TextureName(const Texture* texture, GLuint fallback) {
    if (!texture) return fallback;
    auto* t = const_cast<Texture*>(texture);
    const bool hasPixels =
        t->width > 0 && t->height > 0 && t->pixels.size() >= size_t(t->width) * t->height * 4;
    // A render texture's colour has no pixels and a name the target gave it.
    if (!hasPixels) return t->gpuHandle ? t->gpuHandle : fallback;
    // The handle is 0 before the first upload, and a changed revision means the pixels are newer
    // than the GPU copy. Uploading binds the texture to the active unit, so callers bind what they
    // need afterwards.
    if (!t->gpuHandle || t->gpuRevision != t->revision) Upload(*t);
    return t->gpuHandle;
}

void GlResources::Upload(Texture& t) {
    if (!t.gpuHandle) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t.gpuHandle = name;
        // Membership means the name was created here and is deleted here. The colour of a render
        // texture is not in the set, since its GlTarget owns it.
        textures_.insert(&t);
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
    if (t.linearFilter) {
        // Mipmaps are built from the level just uploaded, so this must follow glTexImage2D. The
        // nearest branch has no mip levels and therefore needs a filter that does not read them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t.gpuRevision = t.revision;
}

// The pointer leads into meshes_, which may move when another mesh is added. Use it only until the
// next MeshFor call, and copy out what must last longer.
const GlMesh* GlResources::MeshFor(const Mesh* mesh) {
    if (!mesh || mesh->positions.empty() || mesh->IndexCount() == 0) return nullptr;
    auto* m = const_cast<Mesh*>(mesh);
    if (!m->gpuHandle) {
        uint32_t slot;
        // Freed slots are used first. Slots are never shifted, because each mesh remembers its own
        // by index.
        if (!freeMeshes_.empty()) {
            slot = freeMeshes_.back();
            freeMeshes_.pop_back();
        } else {
            slot = uint32_t(meshes_.size());
            meshes_.emplace_back();
        }
        GlMesh& gpu = meshes_[slot];
        gpu.owner = m;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        // Plus one, so that 0 can mean "not uploaded".
        m->gpuHandle = slot + 1;
        Upload(*m, gpu);
    } else if (m->gpuRevision != m->revision) {
        GlMesh& gpu = meshes_[m->gpuHandle - 1];
        // The buffer can be rewritten only if its size still fits, hence the vertex count check
        // beside the topology revision.
        if (gpu.topologyRevision == m->topologyRevision && gpu.vertexCount == m->positions.size()) {
            // Morphed vertices: same layout and triangles, so the buffer is rewritten in place.
            Interleave(*m);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data());
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            m->gpuRevision = m->revision;
        } else {
            Upload(*m, gpu);
        }
    }
    return &meshes_[m->gpuHandle - 1];
}

// Writes eight floats per vertex. Missing normals point up and missing uvs are zero, so shorter
// arrays are fine.
void GlResources::Interleave(const Mesh& m) {
    // Interleaved position, normal, uv.
    const size_t n = m.positions.size();
    scratch_.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * 8];
        const Vec3 p = m.positions[i];
        const Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.0f);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z, v[6] = uv.x, v[7] = uv.y;
    }
}

void GlResources::Upload(Mesh& m, GlMesh& gpu) {
    const size_t n = m.positions.size();
    Interleave(m);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The stride is 8 floats or 32 bytes: position at 0, normal at 12, uv at 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));

    gpu.submeshes.clear();
    std::vector<uint32_t> indices;
    indices.reserve(m.IndexCount());
    for (const auto& sub : m.submeshes) {
        // All submeshes share one index buffer. Sizes 6 and 3 become the ranges {0, 6} and {6, 3}.
        gpu.submeshes.push_back({uint32_t(indices.size()), uint32_t(sub.size())});
        // An index beyond the vertices is replaced by 0, so the GPU never reads outside the vertex
        // buffer.
        for (uint32_t i : sub) indices.push_back(i < n ? i : 0);
    }
    // Must happen while gpu.vao is bound, as the vertex array records this binding. Unbinding it
    // afterwards keeps later index buffer binds from changing this mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.gpuRevision = m.revision;
    gpu.topologyRevision = m.topologyRevision;
    gpu.vertexCount = n;
}

// Call this before drawing into `rt`: Ensure adapts the target to the current size and sample
// count.
GlTarget* GlResources::TargetFor(RenderTexture& rt) {
    auto& slot = targets_[&rt];
    if (!slot) slot = std::make_unique<GlTarget>();
    const int w = std::max(1, rt.width), h = std::max(1, rt.height);
    if (!slot->Ensure(w, h, std::max(1, int(rt.antiAliasing)), true)) {
        Log::Error("RenderTexture \"{}\": cannot create a {} x {} target", rt.Path(), w, h);
        targets_.erase(&rt);
        rt.gpuHandle = 0;
        return nullptr;
    }
    rt.gpuHandle = 1;
    if (!rt.texture) rt.texture = std::make_shared<Texture>();
    rt.texture->width = w;
    rt.texture->height = h;
    // Refreshed on every call, since Ensure may have replaced the colour texture. TextureName
    // returns this handle as is when the texture holds no pixels.
    rt.texture->gpuHandle = slot->ColorTexture();
    return slot.get();
}

void GlResources::Release() {
    for (Texture* t : textures_) {
        GLuint name = t->gpuHandle;
        glDeleteTextures(1, &name);
        t->gpuHandle = t->gpuRevision = 0;
    }
    textures_.clear();
    for (GlMesh& gpu : meshes_) {
        // A slot without an owner is on the free list, with its objects already deleted.
        if (!gpu.owner) continue;
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        gpu.owner->gpuHandle = gpu.owner->gpuRevision = 0;
    }
    meshes_.clear();
    freeMeshes_.clear();
    for (auto& [rt, target] : targets_) {
        rt->gpuHandle = 0;
        if (rt->texture) rt->texture->gpuHandle = 0;
    }
    targets_.clear();
}

void GlResources::OnTextureDestroyed(Texture& texture) {
    // Textures that were never uploaded here, or whose name belongs to a GlTarget, stop at this
    // line.
    if (!textures_.erase(&texture)) return;
    GLuint name = texture.gpuHandle;
    glDeleteTextures(1, &name);
}

void GlResources::OnMeshDestroyed(Mesh& mesh) {
    // A handle of 0 wraps to the largest uint32_t and fails the range check. The owner check makes
    // sure the slot really is this mesh's.
    const uint32_t slot = mesh.gpuHandle - 1;
    if (slot >= meshes_.size() || meshes_[slot].owner != &mesh) return;
    GlMesh& gpu = meshes_[slot];
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    // Clears the owner too, so Release passes over the slot until it is used again.
    gpu = GlMesh{};
    freeMeshes_.push_back(slot);
}

void GlResources::OnRenderTextureDestroyed(RenderTexture& target) {
    // The colour texture is shared and may outlive the render texture, so it must not keep the
    // name that goes with the target.
    if (target.texture) target.texture->gpuHandle = 0;
    targets_.erase(&target);
}
