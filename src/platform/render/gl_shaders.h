#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace eng::gl::shaders {

// Instanced lit meshes. Per instance: model matrix, normal matrix, colour and
// flags (x: receives shadows, y: unlit). Built for every combination of the
// features below (the sources leave the #version line and the defines to the
// builder) rather than branching on uniforms: a software rasterizer runs both
// sides of a branch for every pixel, so a switched-off feature would still cost.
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
layout(location = 10) in vec2 iFlags;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec3 vFromCamera;
flat out vec4 vColor;
flat out vec2 vFlags;
out vec3 vNormal;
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
  vFlags = iFlags;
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
in vec3 vNormal;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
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
  float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOW
  ndl *= mix(1.0, SunShadow(dist), uShadowStrength * vFlags.x);
#endif
  vec3 light = uAmbient + uSunColor * ndl;
#if POINT_LIGHTS
  vec3 worldPos = vFromCamera + uCameraPos;
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosRange[i].xyz - worldPos;
    float len = length(d);
    float att = clamp(1.0 - len / uPointPosRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(len, 1e-4)), 0.0) * att * att;
  }
#endif
  vec3 col = vColor.rgb * light;
#if FOG == 0
  col = mix(col, uFogColor, clamp(dist * uFog.x + uFog.y, 0.0, 1.0));
#elif FOG == 1
  col = mix(col, uFogColor, 1.0 - exp2(-uFog.x * dist));
#elif FOG == 2
  col = mix(col, uFogColor, 1.0 - exp2(-(uFog.x * dist) * (uFog.x * dist)));
#endif
  fragColor = vec4(vFlags.y > 0.5 ? vColor.rgb : col, vColor.a);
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
out vec4 fragColor;
void main() {
  float up = vDir.y * inversesqrt(dot(vDir, vDir));
  // Above the horizon towards the sky colour, below it towards a darker horizon.
  bool above = up >= 0.0;
  vec3 target = above ? uSkyColor : uHorizonColor * 0.55;
  fragColor = vec4(mix(uHorizonColor, target, pow(abs(up), above ? 0.6 : 0.5)), 1.0);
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

}  // namespace eng::gl::shaders
