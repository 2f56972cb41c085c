/*
 * Collects instances with their batch keys, sorts them so that equal keys lie side by side, and
 * draws runs of them from one buffer. The order per batch is Clear, Add, SortAndUpload, then Draw
 * with ranges of the sorted order. Create must come before any upload.
 */
#include "engine/render/gl/gl_instances.h"

#include <algorithm>
#include <tuple>

// State fields are compared before the mesh range, so batches that share state end up next to each
// other and need fewer state changes.
bool GlBatchKey::operator<(const GlBatchKey& o) const {
    return std::tie(lit, texture, cull, receiveShadows, vao, first, count) <
           std::tie(o.lit, o.texture, o.cull, o.receiveShadows, o.vao, o.first, o.count);
}

bool GlInstances::SameState(const GlBatchKey& a, const GlBatchKey& b) {
    return a.lit == b.lit && a.texture == b.texture && a.cull == b.cull &&
           a.receiveShadows == b.receiveShadows;
}

void GlInstances::Create() {
    if (!buffer_) glGenBuffers(1, &buffer_);
}

void GlInstances::Destroy() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    // A new buffer has no storage, so the remembered size must go with the old one.
    capacity_ = 0;
}

void GlInstances::Clear() {
    items_.clear();
    instances_.clear();
}

void GlInstances::Add(const GlBatchKey& key, const GlInstance& instance) {
    // The index ties the key to its instance, so sorting moves only the items.
    items_.push_back({key, uint32_t(instances_.size())});
    instances_.push_back(instance);
}

void GlInstances::SortAndUpload() {
    // Stable, so instances with equal keys keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    sorted_.clear();
    for (const Item& item : items_) sorted_.push_back(instances_[item.instance]);
    Upload(sorted_.data(), sorted_.size());
}

void GlInstances::DrawOne(const GlBatchKey& key, const GlInstance& instance) {
    // Overwrites the shared buffer, so draws from the sorted batch must be issued before this or
    // uploaded again.
    Upload(&instance, 1);
    Draw(key, 0, 1);
}

void GlInstances::Upload(const GlInstance* data, size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grows at least twofold to make regrowth rare: from 1000 bytes, a need of 1200 gives 2000.
    const size_t bytes = count * sizeof(GlInstance);
    // Orphan the old storage so the driver need not wait for draws still reading it.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void GlInstances::Draw(const GlBatchKey& key, size_t firstInstance, size_t instanceCount) {
    glBindVertexArray(key.vao);
    // Each attribute pointer records the buffer bound at this moment, so the bind must come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The first instance is chosen by shifting the attribute pointers, as OpenGL ES 3.0 draws have
    // no base instance.
    const uintptr_t base = firstInstance * sizeof(GlInstance);
    for (GLuint i = 0; i < 6; ++i) {
        const GLuint location = kInstanceLocation + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<void*>(base + i * sizeof(Vec4)));
        // Advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    // key.first counts indices of 4 bytes, so 36 becomes byte offset 144.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(key.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(uintptr_t(key.first) * 4), GLsizei(instanceCount));
}
