#pragma once
// How CPU-side resources tell the GPU backend that their GPU copy must go: a texture, mesh or
// render texture that the backend uploaded calls here from its destructor. Only the GPU backend
// installs a listener; without one (headless) these calls do nothing.
class Texture;
class Mesh;
class RenderTexture;

class GpuResourceListener {
public:
    virtual ~GpuResourceListener() = default;
    virtual void OnTextureDestroyed(Texture& texture) = 0;
    virtual void OnMeshDestroyed(Mesh& mesh) = 0;
    virtual void OnRenderTextureDestroyed(RenderTexture& target) = 0;
};

namespace GpuResources {
/// One listener at a time (the live GPU backend); null uninstalls.
void SetListener(GpuResourceListener* listener);
GpuResourceListener* Listener();
void TextureDestroyed(Texture& texture);
void MeshDestroyed(Mesh& mesh);
void RenderTextureDestroyed(RenderTexture& target);
}  // namespace GpuResources
