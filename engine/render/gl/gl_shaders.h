#pragma once
// GLSL sources of the GPU backend. Written for "#version 330 core" using only what GLSL ES 3.00
// also has (no geometry shaders, explicit attribute locations, sampler2DShadow), so a GLES build
// only swaps the prelude.
namespace GlShaders {
extern const char* const kPrelude;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// Put before kLitFragment: fragments cut away by a ratio, glowing at the cut.
extern const char* const kDissolveDefine;
/// Put before kLitFragment: also lit by up to four spots given as uniform arrays.
extern const char* const kSpotLightsDefine;
// More features of kLitFragment live in their own files (gl_hit_paint, gl_screen_tint).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kColoredVertex;
extern const char* const kColoredFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace GlShaders
