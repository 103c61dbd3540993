#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace eng::gl::shaders {

// Instanced lit meshes. Per instance: model matrix, normal matrix, colour
// (linear, or as authored for unlit meshes) and flags (x: receives shadows,
// y: unlit, z: material layer, w: texture repeats per metre). Light is added
// up in linear terms and brought to the display by a filmic curve whose fit
// includes the display encoding (no power function per pixel); fog then
// mixes in the display's terms, so it meets the sky's horizon exactly.
// Built for every combination of the features below (the sources leave the
// #version line and the defines to the builder) rather than branching on
// uniforms: a software rasterizer runs both sides of a branch for every
// pixel, so a switched-off feature would still cost.
//   SHADOW       0 none, 1 one filtered tap, 2 four filtered taps (soft edge)
//   FOG          -1 none, 0 linear, 1 exponential, 2 exponential squared
//   POINT_LIGHTS 0 none, 1 up to eight
// Fog and the shadow fade are `clamp(distance * scale + offset)`, with scale
// and offset worked out once per frame.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iFlags;
layout(location = 11) in vec4 aTex;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
// The primitive's half size along its own axes; w 1 when it has a base
// that stands on something (closed meshes), 0 for planes and quads.
uniform vec4 uExtent;
out vec3 vFromCamera;
flat out vec4 vColor;
flat out vec2 vFlags;
flat out float vLayer;
out vec3 vNormal;
out vec2 vUv;
out float vBase;
flat out float vBaseRamp;
#if SHADOW
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform vec3 uSunDir;
out vec3 vShadowPos;
#endif
void main() {
  vec4 wp = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vFromCamera = wp.xyz - uCameraPos;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vNormal = n;
  vColor = iColor;
  vFlags = iFlags.xy;
  vLayer = iFlags.z;
  // Texture coordinates in metres of the scaled object, so the texture
  // keeps its size on any box; round surfaces get a whole number of repeats.
  vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  float perMetre = iFlags.w;
  float around = max(1.0, floor(3.14159265 * scale.x * perMetre + 0.5));
  float u = aTex.z > 2.5 ? aTex.x * around : aTex.x * scale[int(min(aTex.z, 2.0))] * perMetre;
  vUv = vec2(u, aTex.y * scale[int(aTex.w)] * perMetre);
  // Height above the object's lowest point: the shade where it meets what
  // it stands on ramps up over half its height, at most a metre.
  float extentY = dot(abs(vec3(iModel0.y, iModel1.y, iModel2.y)), uExtent.xyz);
  // (Planes and quads have no base: they sit far above theirs.)
  vBase = wp.y - (iModel3.y - extentY) + (1.0 - uExtent.w) * 100.0;
  vBaseRamp = 1.0 / clamp(extentY, 0.05, 1.0);
#if SHADOW
  // The light's view is orthographic, so its coordinates interpolate exactly.
  // Offset along the normal, more at grazing light, so surfaces do not
  // shadow themselves.
  float ndl = max(dot(n, -uSunDir), 0.0);
  vec4 lp = uLightViewProj * vec4(wp.xyz + n * (1.5 + 2.0 * (1.0 - ndl)) * uShadowTexel, 1.0);
  vShadowPos = lp.xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * wp;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vFromCamera;
flat in vec4 vColor;
flat in vec2 vFlags;
flat in float vLayer;
in vec3 vNormal;
in vec2 vUv;
in float vBase;
flat in float vBaseRamp;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uContactShade;
uniform float uExposure;
uniform sampler2DArray uMaterials;
#if SHADOW
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowMapTexel;
uniform float uShadowStrength;
uniform vec2 uShadowFade;
#endif
#if POINT_LIGHTS
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
#endif
#if FOG >= 0
uniform vec2 uFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;

#if SHADOW
// How much sun reaches the pixel (0..1), 1 outside the map; faded out
// towards the end of the shadow distance.
float SunShadow(float dist) {
  vec3 c = vShadowPos;
  c.z -= 0.0015;
#if SHADOW == 2
  // Four filtered taps half a texel out: a 3x3-texel soft edge.
  vec2 t = 0.5 * uShadowMapTexel;
  float s = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-t.x, -t.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t.x, -t.y), c.z)) +
                    texture(uShadowMap, vec3(c.xy + vec2(-t.x, t.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t.x, t.y), c.z)));
#else
  float s = texture(uShadowMap, c);
#endif
  bool inside = all(greaterThan(c.xy, vec2(0.0))) && all(lessThan(c, vec3(1.0)));
  return inside ? mix(s, 1.0, clamp(dist * uShadowFade.x + uShadowFade.y, 0.0, 1.0)) : 1.0;
}
#endif

void main() {
  float dist = length(vFromCamera);
  vec3 n = normalize(vNormal);
  // Stored as seen; squared is near enough to linear, and far cheaper for a
  // software renderer than decoding sRGB texels.
  vec3 texel = texture(uMaterials, vec3(vUv, vLayer)).rgb;
  vec3 tex = texel * texel;
  float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOW
  ndl *= mix(1.0, SunShadow(dist), uShadowStrength * vFlags.x);
#endif
  // Sky light from above, light thrown back by the ground from below.
  float ao = 1.0 - uContactShade * (1.0 - smoothstep(0.0, 1.0, vBase * vBaseRamp));
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * ao + uSunColor * ndl * (0.7 + 0.3 * ao);
#if POINT_LIGHTS
  vec3 worldPos = vFromCamera + uCameraPos;
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosRange[i].xyz - worldPos;
    float len = length(d);
    float att = clamp(1.0 - len / uPointPosRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(len, 1e-4)), 0.0) * att * att;
  }
#endif
  vec3 x = max(vColor.rgb * tex * light * uExposure - 0.004, 0.0);
  vec3 col = (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);
#if FOG == 0
  col = mix(col, uFogColor, clamp(dist * uFog.x + uFog.y, 0.0, 1.0));
#elif FOG == 1
  col = mix(col, uFogColor, 1.0 - exp2(-uFog.x * dist));
#elif FOG == 2
  col = mix(col, uFogColor, 1.0 - exp2(-(uFog.x * dist) * (uFog.x * dist)));
#endif
  // Unlit meshes show their colour as authored.
  fragColor = vec4(vFlags.y > 0.5 ? vColor.rgb * texel : col, vColor.a);
}
)";

// Shadow casters: depth only, same instance layout.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky gradient behind everything, from a full-screen triangle. The
// direction from the camera through a point of the far plane is a linear
// function of the screen position (up to its length), so the vertices
// compute it and the pixels only normalise it.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = (far.xyz - uCameraPos * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uSunDir;    // the way the sunlight travels
uniform vec3 uSunGlow;   // 0 without a sun
out vec4 fragColor;
void main() {
  vec3 d = vDir * inversesqrt(dot(vDir, vDir));
  float up = d.y;
  // Above the horizon towards the sky colour, below it towards a darker horizon.
  bool above = up >= 0.0;
  vec3 target = above ? uSkyColor : uHorizonColor * 0.55;
  vec3 col = mix(uHorizonColor, target, pow(abs(up), above ? 0.6 : 0.5));
  // The sun: a bright disc with a halo that widens near it.
  float s = max(dot(d, -uSunDir), 0.0);
  float s8 = s * s; s8 *= s8; s8 *= s8;
  float s64 = s8 * s8; s64 *= s64; s64 *= s64;
  col += uSunGlow * (0.22 * s8 + 0.45 * s64 + 2.0 * smoothstep(0.9991, 0.9995, s));
  fragColor = vec4(col, 1.0);
}
)";

// Particles and lines: world-space vertices with a colour and atlas UVs.
inline constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// UI quads in screen pixels (origin bottom-left). `aLocal` is the position
// inside the item's quad (0..1); `aFill` = (radial: 1, amount, origin, clockwise).
// The fragment shader is built twice, with RADIAL 0 and 1: radial fills are
// rare, and every other UI pixel would pay for their angle.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
uniform sampler2D uTex;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
#if RADIAL
  if (vFill.x > 0.5) {
    vec2 d = vLocal - vec2(0.5);
    int origin = int(vFill.z + 0.5);
    vec2 o = origin == 0 ? vec2(0, -1) : origin == 1 ? vec2(1, 0) : origin == 2 ? vec2(0, 1) : vec2(-1, 0);
    // Counter-clockwise angle from the origin direction, then flipped for clockwise fills.
    float a = atan(o.x * d.y - o.y * d.x, dot(o, d));
    if (vFill.w > 0.5) a = -a;
    if (a < 0.0) a += kTau;
    if (a > vFill.y * kTau) discard;
  }
#endif
  fragColor = texture(uTex, vUv) * vColor;
}
)";

// Copies a texture to the bound framebuffer (presenting, scaling).
inline constexpr const char* kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// Edge smoothing of a finished picture (a light form of fast approximate
// anti-aliasing), as it is scaled to the window. The four direct neighbours
// are read unfiltered (a filtered read costs a software renderer several
// times as much) to find how strongly and which way an edge crosses the
// pixel; the pixel then takes two filtered taps along the edge, by the
// edge's contrast, unless they leave the local range of luma.
inline constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
uniform ivec2 uSize;
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  vec3 m = texture(uTex, vUv).rgb;
  ivec2 p = clamp(ivec2(vUv * vec2(uSize)), ivec2(1), uSize - 2);
  float lN = dot(texelFetch(uTex, p + ivec2(0, 1), 0).rgb, kLuma);
  float lS = dot(texelFetch(uTex, p - ivec2(0, 1), 0).rgb, kLuma);
  float lE = dot(texelFetch(uTex, p + ivec2(1, 0), 0).rgb, kLuma);
  float lW = dot(texelFetch(uTex, p - ivec2(1, 0), 0).rgb, kLuma);
  float lM = dot(m, kLuma);
  float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
  float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
  // Along the edge: perpendicular to the luma gradient.
  vec2 along = vec2(lN - lS, lW - lE);
  along *= uTexel / max(max(abs(along.x), abs(along.y)), 1e-4);
  vec3 a = 0.5 * (texture(uTex, vUv + along).rgb + texture(uTex, vUv - along).rgb);
  float la = dot(a, kLuma);
  float amount = clamp((lMax - lMin) * 4.0 - 0.25, 0.0, 1.0);
  fragColor = vec4(la < lMin || la > lMax ? m : mix(m, a, amount), 1.0);
}
)";

}  // namespace eng::gl::shaders
