/*
 * Forwards destruction notices to one process-wide listener and drops them while it is null. The
 * pointer does not own the listener, so uninstall it before destroying it.
 */
#include "engine/render/gpu_resources.h"

namespace {
// Returns a reference so that SetListener can assign through it.
GpuResourceListener*& Current() {
    static GpuResourceListener* listener = nullptr;
    return listener;
}
}  // namespace

namespace GpuResources {
void SetListener(GpuResourceListener* listener) {
    Current() = listener;
}
GpuResourceListener* Listener() {
    return Current();
}
void TextureDestroyed(Texture& texture) {
    if (Current()) Current()->OnTextureDestroyed(texture);
}
void MeshDestroyed(Mesh& mesh) {
    if (Current()) Current()->OnMeshDestroyed(mesh);
}
void RenderTextureDestroyed(RenderTexture& target) {
    if (Current()) Current()->OnRenderTextureDestroyed(target);
}
}  // namespace GpuResources
