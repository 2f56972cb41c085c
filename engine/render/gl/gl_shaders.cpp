/*
 * Holds the GLSL source for lit meshes, shadow depth, sky, coloured geometry and UI as string
 * constants. None of the stage sources carries a #version line, so kPrelude has to come first in
 * whatever is compiled. The lit fragment is one source with optional blocks switched by defines,
 * which must stand between the prelude and the source. Attribute locations, uniform names and the
 * v_ variables passed between stages are matched by number or spelling, so a change here needs the
 * same change at the other end.
 */
#include "engine/render/gl/gl_shaders.h"

namespace GlShaders {

#ifdef FLING_GLES
// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so without
// these lines the lit fragment would not compile.
const char* const kPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
// Version 330 is the first desktop GLSL with layout(location) on vertex inputs in core, which the
// vertex shaders here rely on.
const char* const kPrelude = "#version 330 core\n";
#endif

// A mat4 attribute takes four locations, so a_model fills 3 to 6 and the colour starts at 7. The
// cofactor matrix keeps normals perpendicular under uneven scale: with scale (2, 1, 1) it is
// diag(1, 2, 2), turning normal (1, 1, 0) into (1, 2, 0), still at right angles to the stretched
// surface direction (2, -1, 0).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_emissionSmoothness;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_local;
flat out vec4 v_color;
flat out vec4 v_emissionSmoothness;
void main() {
    v_local = a_position;
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    // The cofactor matrix is the inverse transpose times the determinant; the normal is
    // renormalised later, so only the determinant's sign (mirrored parts) needs undoing.
    mat3 m = mat3(a_model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = cofactor * a_normal * sign(dot(m[0], cofactor[0]));
    // Mesh uvs start at the bottom of an image, textures are stored top row first.
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
    v_emissionSmoothness = a_emissionSmoothness;
    gl_Position = u_viewProj * world;
}
)";

// Hit paint changes the base colour before lighting, while the screen tint comes last and so
// appears at both exits, unlit and lit. Only light 0 casts shadows. Shadow picks the first cascade
// whose far distance reaches the fragment, so u_cascadeFar must ascend: with 10, 20, 40, 80, depth
// 25 passes two limits and gives cascade 2. The fade covers the last tenth, here 72 to 80, so
// depth 76 gets half strength. Smoothness 0, 0.5 and 1 give shininess 2, 64 and 2048.
const char* const kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
flat in vec4 v_color;
flat in vec4 v_emissionSmoothness;
out vec4 o_color;

uniform sampler2D u_mainTex;
#ifdef DISSOLVE
uniform float u_ratio;
uniform vec3 u_edgeColor;
#endif
#ifdef SPOTLIGHTS
uniform int u_spotCount;
uniform vec4 u_spotPositions[4];
uniform vec4 u_spotDirections[4];
uniform float u_spotConeCoses[4];
uniform float u_spotPenumbraCoses[4];
uniform vec4 u_spotColors[4];
uniform float u_spotIntensities[4];
#endif
uniform int u_unlit;

uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_reflection;
uniform int u_lightCount;
uniform vec3 u_lightDir[4];
uniform vec3 u_lightColor[4];
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;

uniform int u_shadowOn;
uniform int u_softShadows;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix[4];
uniform vec4 u_cascadeFar;
uniform vec4 u_normalBias;
uniform vec4 u_depthBias;
uniform int u_cascadeCount;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;

float Shadow(vec3 n) {
    float depth = dot(v_worldPos - u_cameraPos, u_cameraForward);
    int c = 0;
    for (int i = 0; i < 3; ++i)
        if (i + 1 < u_cascadeCount && depth > u_cascadeFar[i]) c = i + 1;
    if (depth > u_cascadeFar[u_cascadeCount - 1]) return 1.0;
    vec4 s = u_shadowMatrix[c] * vec4(v_worldPos + n * u_normalBias[c], 1.0);
    vec3 p = vec3(s.xy / s.w, s.z / s.w - u_depthBias[c]);
    if (p.z >= 1.0) return 1.0;
    float lit;
    if (u_softShadows == 1) {
        // 3 x 3 taps of the hardware 2 x 2 filter: a soft edge about four texels wide.
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel * 1.25, p.z));
        lit /= 9.0;
    } else {
        lit = texture(u_shadowMap, p);
    }
    // Fade out towards the end of the shadow distance instead of a hard border.
    float fade = clamp((u_cascadeFar[u_cascadeCount - 1] - depth) / (0.1 * u_cascadeFar[u_cascadeCount - 1]), 0.0, 1.0);
    return mix(1.0, lit, u_shadowStrength * fade);
}

void main() {
    vec4 base = v_color * texture(u_mainTex, v_uv);
#ifdef HIT_PAINT
    base.rgb = HitPaint(base.rgb, v_uv);
#endif
    vec3 emission = v_emissionSmoothness.rgb;
#ifdef DISSOLVE
    // Blocks in mesh space, so the pattern sticks to the body as it moves.
    float cut = fract(sin(dot(floor(v_local * 12.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    if (cut >= u_ratio) discard;
    emission += u_edgeColor * (1.0 - smoothstep(0.0, 0.08, u_ratio - cut));
#endif
    float smoothness = v_emissionSmoothness.a;
    if (u_unlit == 1) {
        o_color = vec4(base.rgb + emission, base.a);
#ifdef SCREEN_TINT
        o_color.rgb = ScreenTint(o_color.rgb);
#endif
        return;
    }
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    float shininess = exp2(10.0 * smoothness + 1.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lightCount) break;
        vec3 l = -u_lightDir[i];
        float ndl = max(dot(n, l), 0.0);
        float shadow = (i == 0 && u_shadowOn == 1 && ndl > 0.0) ? Shadow(n) : 1.0;
        diffuse += u_lightColor[i] * ndl * shadow;
        vec3 h = normalize(l + v);
        specular += u_lightColor[i] * pow(max(dot(n, h), 0.0), shininess) * shadow * step(0.0, ndl);
    }
#ifdef SPOTLIGHTS
    // Full light inside the penumbra cone, fading to none at the outer cone.
    for (int i = 0; i < 4; ++i) {
        if (i >= u_spotCount) break;
        vec3 toSurface = normalize(v_worldPos - u_spotPositions[i].xyz);
        float inCone = smoothstep(u_spotConeCoses[i], max(u_spotPenumbraCoses[i], u_spotConeCoses[i] + 1e-4),
                                  dot(toSurface, normalize(u_spotDirections[i].xyz)));
        diffuse += u_spotColors[i].rgb * u_spotIntensities[i] * inCone * max(dot(n, -toSurface), 0.0);
    }
#endif
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 color = base.rgb * (ambient + diffuse) + specular * (0.3 * smoothness) +
                 u_reflection * (fresnel * smoothness * 0.3) + emission;
    o_color = vec4(color, base.a);
#ifdef SCREEN_TINT
    o_color.rgb = ScreenTint(o_color.rgb);
#endif
}
)";

// Each mesh-space block hashes to a value from 0 up to 1 and is dropped once that reaches u_ratio,
// so ratio 1 keeps the whole body and 0 removes it. Blocks less than 0.08 below the ratio glow
// with the edge colour, strongest right at the cut.
const char* const kDissolveDefine = "#define DISSOLVE\n";
// Adds up to four cone lights to the diffuse term only, without highlights or shadows; unlit
// surfaces return before reaching them. Cone limits are cosines, so the wider outer cone has the
// smaller value: outer 0.5 and penumbra 0.7 give half light at 0.6. The 1e-4 margin keeps
// smoothstep's edges apart, as equal edges are undefined.
const char* const kSpotLightsDefine = "#define SPOTLIGHTS\n";

// Uses the same locations for position and model matrix as the lit vertex shader, so the same
// vertex layout can feed both.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0)); }
)";

// Depth is written by the fixed pipeline, so no colour output is needed.
const char* const kShadowFragment = R"(
void main() {}
)";

// A triangle covering the screen, at the far plane.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane and takes the direction from the camera, so
// u_invViewProj and u_cameraPos must describe the same view. Looking along +z samples the middle
// column of the texture, and straight up the row at v = 0; the clamp keeps rounding from pushing
// asin out of range. Without a texture, dir.y = 0.25 gives a square root of 0.5, halfway from
// horizon to sky colour.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec4 u_tint;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform int u_hasTexture;
uniform sampler2D u_mainTex;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    vec3 c;
    if (u_hasTexture == 1) {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
        c = texture(u_mainTex, uv).rgb;
    } else if (dir.y >= 0.0) {
        c = mix(u_horizonColor, u_skyColor, pow(dir.y, 0.5));
    } else {
        c = mix(u_horizonColor, u_groundColor, pow(-dir.y, 0.35));
    }
    // A grey tint of 0.5 leaves the sky as it is.
    o_color = vec4(c * u_tint.rgb * 2.0, 1.0);
}
)";

// Particles and trails: world-space vertices with their own colour.
const char* const kColoredVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// No lighting is applied; u_baseColor scales a whole draw on top of the vertex colours, alpha
// included, and white leaves them unchanged.
const char* const kColoredFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_baseColor;
void main() { o_color = texture(u_mainTex, v_uv) * v_color * u_baseColor; }
)";

// Positions are in the units of u_screenSize, with the origin top left and y down, and the size
// must not be zero. At 800 x 600, (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

// Tint comes from the vertices alone, and alphas multiply: 0.5 in both texture and vertex gives
// 0.25.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_mainTex;
void main() { o_color = texture(u_mainTex, v_uv) * v_color; }
)";

}  // namespace GlShaders
