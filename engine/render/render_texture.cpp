/*
 * Keeps the size of a render texture's inner Texture equal to its own and reports its destruction
 * to the GPU side.
 */
#include "engine/render/render_texture.h"

#include "engine/core/fields.h"
#include "engine/render/gpu_resources.h"

RenderTexture::RenderTexture() : texture(std::make_shared<Texture>()) {
    texture->width = width;
    texture->height = height;
}

RenderTexture::RenderTexture(int w, int h, int aa)
    : width(w), height(h), antiAliasing(aa), texture(std::make_shared<Texture>()) {
    texture->width = width;
    texture->height = height;
}

RenderTexture::~RenderTexture() {
    if (gpuHandle) GpuResources::RenderTextureDestroyed(*this);
}

void RenderTexture::Fields(FieldVisitor& v) {
    v("width", width);
    v("height", height);
    v("antiAliasing", antiAliasing);
    // The size is passed on when fields are read in; writing them out leaves the Texture alone.
    if (v.IsReading()) {
        texture->width = width;
        texture->height = height;
    }
}
