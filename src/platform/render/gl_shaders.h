#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace eng::gl::shaders {

// Instanced lit meshes. Per instance: model matrix, normal matrix, colour and
// flags (x: receives shadows, y: unlit).
inline constexpr const char* kLitVertex = R"(#version 330 core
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
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform vec3 uSunDir;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vFlags;
out vec3 vShadowPos;
void main() {
  vec4 wp = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorldPos = wp.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vColor = iColor;
  vFlags = iFlags;
  // The light's view is orthographic, so its coordinates interpolate exactly.
  // Offset along the normal, more at grazing light, so surfaces do not
  // shadow themselves.
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uSunDir), 0.0);
  vec4 lp = uLightViewProj * vec4(wp.xyz + n * (1.5 + 2.0 * (1.0 - ndl)) * uShadowTexel, 1.0);
  vShadowPos = lp.xyz * 0.5 + 0.5;
  gl_Position = uViewProj * wp;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vFlags;
in vec3 vShadowPos;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uShadowOn;
uniform int uShadowSoft;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowMapTexel;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
out vec4 fragColor;

float SunShadow(float dist) {
  vec3 c = vShadowPos;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  c.z -= 0.0015;
  float s = 0.0;
  if (uShadowSoft != 0) {
    // Four filtered taps half a texel out: a 3x3-texel soft edge.
    vec2 t = 0.5 * uShadowMapTexel;
    s = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-t.x, -t.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t.x, -t.y), c.z)) +
                texture(uShadowMap, vec3(c.xy + vec2(-t.x, t.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t.x, t.y), c.z)));
  } else {
    s = texture(uShadowMap, c);
  }
  // Fade out towards the end of the shadow distance.
  float fade = clamp((dist - uShadowDistance * 0.85) / (uShadowDistance * 0.15), 0.0, 1.0);
  return mix(s, 1.0, fade);
}

void main() {
  vec3 col = vColor.rgb;
  float dist = length(vWorldPos - uCameraPos);
  if (vFlags.y < 0.5) {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = 1.0;
    if (uShadowOn != 0 && vFlags.x > 0.5 && ndl > 0.0) shadow = mix(1.0, SunShadow(dist), uShadowStrength);
    vec3 light = uAmbient + uSunColor * ndl * shadow;
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosRange[i].xyz - vWorldPos;
      float len = length(d);
      float att = clamp(1.0 - len / uPointPosRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / max(len, 1e-4)), 0.0) * att * att;
    }
    col *= light;
    float f = 0.0;
    if (uFogMode == 0) f = clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 1) f = 1.0 - exp(-uFogParams.z * dist);
    else if (uFogMode == 2) f = 1.0 - exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
    col = mix(col, uFogColor, f);
  }
  fragColor = vec4(col, vColor.a);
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

// The sky gradient behind everything, from a full-screen triangle.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 col = up >= 0.0 ? mix(uHorizonColor, uSkyColor, pow(up, 0.6)) : mix(uHorizonColor, uHorizonColor * 0.55, pow(-up, 0.5));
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

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
uniform sampler2D uTex;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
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
