#include "platform/render/gl_scene_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/camera.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/engine/log.h"
#include "platform/render/material.h"
#include "platform/render/material_cache.h"
#include "platform/render/mesh_data.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/shadow_fit.h"

namespace eng::gl {

namespace {

constexpr int kMaxPointLights = 8;
// Big planes last, so that what stands on them hides their pixels from shading.
constexpr int kDrawOrder[kPrimitiveMeshCount] = {static_cast<int>(PrimitiveMesh::Cube), static_cast<int>(PrimitiveMesh::Capsule),
                                                 static_cast<int>(PrimitiveMesh::Sphere), static_cast<int>(PrimitiveMesh::Cylinder),
                                                 static_cast<int>(PrimitiveMesh::Quad), static_cast<int>(PrimitiveMesh::Plane)};

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Scene colours are authored as seen (sRGB); light adds up in linear terms.
float ToLinear(float c) {
  c = Clamp01(c);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Vec3 ToLinear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// Half sizes of the unit primitives along their axes, and whether they
// stand on a base (see uExtent in the lit shader).
Vec4 PrimitiveExtent(PrimitiveMesh m) {
  switch (m) {
    case PrimitiveMesh::Cube:
    case PrimitiveMesh::Sphere: return {0.5f, 0.5f, 0.5f, 1};
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder: return {0.5f, 1, 0.5f, 1};
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Quad: return {0, 0, 0, 0};
  }
  return {0, 0, 0, 0};
}

void ToBytes(const Color& c, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
  out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
  out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
  out[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
}

}  // namespace

ScenePass::~ScenePass() {
  if (!instanceVbos_[0]) return;  // never set up (no GL context)
  for (MeshGpu& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  glDeleteBuffers(kInstanceBuffers, instanceVbos_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
  glDeleteBuffers(kInstanceBuffers, effectVbos_);
  if (materials_) glDeleteTextures(1, &materials_);
}

void ScenePass::SetMaterialSource(MaterialTextures first, std::filesystem::path folder) {
  const std::size_t layerBytes = static_cast<std::size_t>(first.size) * static_cast<std::size_t>(first.size) * 4;
  if (first.count != MaterialCount() || first.size <= 0 || first.pixels.size() != layerBytes * static_cast<std::size_t>(first.count))
    return;  // nothing usable: every surface keeps its plain colour
  materialsFirst_ = std::make_unique<MaterialTextures>(std::move(first));
  materialFolder_ = std::move(folder);
  materialSource_ = true;
  materialLayer_.assign(static_cast<std::size_t>(MaterialCount()), -1);
}

bool ScenePass::SyncMaterials(const RenderRegistry& reg, double sceneKey) {
  if (!materialSource_) return false;
  const std::size_t count = materialLayer_.size();
  materialWanted_.assign(count, 0);
  bool missing = false;
  for (MeshRenderer* mr : reg.meshes()) {
    const auto m = static_cast<std::size_t>(MaterialOf(*mr));
    if (materialWanted_[m]) continue;
    materialWanted_[m] = 1;
    missing = missing || materialLayer_[m] < 0;
  }
  if (!missing) return false;
  // Within one scene the set only grows, so objects that come and go never
  // make it read the file again and again.
  if (sceneKey == materialScene_)
    for (std::size_t m = 0; m < count; ++m) materialWanted_[m] = materialWanted_[m] || materialLayer_[m] >= 0;
  materialScene_ = sceneKey;
  int layers = 0;
  for (std::size_t m = 0; m < count; ++m) materialLayer_[m] = materialWanted_[m] ? layers++ : -1;

  const int size = kMaterialTextureSize;
  // The frames in flight done first, so the old set's memory goes before the
  // new set's comes rather than both being held at once (a stall of a frame
  // or two, at a scene's start or when a new material first shows).
  if (!materialsFirst_) glFinish();
  glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const auto put = [&](int index, const std::uint8_t* pixels) {
    const int layer = materialLayer_[static_cast<std::size_t>(index)];
    if (layer >= 0) glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  };
  const auto putAll = [&](const MaterialTextures& t) {
    const std::size_t layerBytes = static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4;
    for (int i = 0; i < t.count; ++i) put(i, t.pixels.data() + layerBytes * static_cast<std::size_t>(i));
  };
  if (materialsFirst_) {
    putAll(*materialsFirst_);
    materialsFirst_.reset();  // the GPU has what it needs; later sets come from the file
  } else if (!ReadMaterialLayers(materialFolder_, size, put)) {
    log::Info("materials: ", MaterialCacheFile(materialFolder_, size).string(), " cannot be read; drawing them again");
    const MaterialTextures t = LoadMaterialTextures(materialFolder_, size);
    if (t.count == MaterialCount() && t.size == size) putAll(t);
  }
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const bool smooth = materialFilter_ == 1;
  materialFilter_ = -1;
  SetMaterialFiltering(smooth);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  CheckErrors("material textures");
  return true;
}

void ScenePass::SetMaterialFiltering(bool smooth) {
  if (materialFilter_ == static_cast<int>(smooth)) return;
  materialFilter_ = static_cast<int>(smooth);
  glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
}

const Program& ScenePass::Lit(int shadow, int fog, bool pointLights) {
  const int points = pointLights ? 1 : 0;
  Program& p = lit_[shadow][fog + 1][points];
  if (!litTried_[shadow][fog + 1][points]) {
    litTried_[shadow][fog + 1][points] = true;  // a variant that fails says so once (BuildProgram logs it)
    const std::string defines = "#version 330 core\n#define SHADOW " + std::to_string(shadow) + "\n#define FOG " +
                                std::to_string(fog) + "\n#define POINT_LIGHTS " + std::to_string(points) + "\n";
    p = Program("lit", (defines + shaders::kLitVertex).c_str(), (defines + shaders::kLitFragment).c_str());
  }
  return p;
}

bool ScenePass::Init(std::string* error) {
  // The plainest variant now, so a shader that does not build fails here
  // rather than in the middle of play; then let go of it: the game's scenes
  // all have fog, so none draws with it, and a software renderer holds a
  // megabyte or more for each program it keeps.
  const bool ok = Lit(0, -1, false).ok();
  lit_[0][0][0] = Program();
  litTried_[0][0][0] = false;
  sky_ = Program("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  effect_ = Program("effect", shaders::kEffectVertex, shaders::kEffectFragment);
  if (!ok || !sky_.ok() || !effect_.ok()) {
    if (error) *error = "a scene shader failed to build (see the log)";
    return false;
  }
  glGenBuffers(kInstanceBuffers, instanceVbos_);
  for (int i = 0; i < kMeshSlots; ++i) {
    const MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(i / 2), i % 2 ? kCoarseSegments : kDetailedSegments);
    MeshGpu& m = meshes_[i];
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.radius = data.boundingRadius;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, tex)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  // Until the materials arrive, one white layer: every surface its plain colour.
  glGenTextures(1, &materials_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &effectVao_);
  glBindVertexArray(effectVao_);
  glGenBuffers(kInstanceBuffers, effectVbos_);
  for (GLuint a = 0; a <= 2; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
  return CheckErrors("scene pass set-up");
}

GLuint ScenePass::UploadInstances() {
  const GLuint buf = instanceVbos_[nextInstanceVbo_];
  nextInstanceVbo_ = (nextInstanceVbo_ + 1) % kInstanceBuffers;
  glBindBuffer(GL_ARRAY_BUFFER, buf);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all_.size() * sizeof(Instance)), all_.data(), GL_STREAM_DRAW);
  return buf;
}

void ScenePass::DrawOpaque(GLuint buffer, std::size_t runCount, const Program& lit, FrameStats& stats) {
  // A software rasterizer starts on its queued draws when they are flushed,
  // and its threads wait while the calling thread prepares triangles. Handing
  // the opaque geometry over in parts of about equal size lets them shade the
  // first parts while the later ones are prepared.
  constexpr long kParts = 4;
  long total = 0;
  for (std::size_t i = 0; i < runCount; ++i)
    total += static_cast<long>(runs_[i].count) * meshes_[runs_[i].mesh].indexCount;
  const long part = std::max(total / kParts, 1L);
  long budget = part;  // indices still to send before the next flush
  for (std::size_t i = 0; i < runCount; ++i) {
    Run r = runs_[i];
    const long perInstance = std::max<long>(meshes_[r.mesh].indexCount, 1);
    while (r.count) {
      const std::size_t n =
          std::min(r.count, static_cast<std::size_t>(std::max((budget + perInstance - 1) / perInstance, 1L)));
      DrawRun(buffer, {r.mesh, r.first, n}, &lit, stats);
      r.first += n;
      r.count -= n;
      budget -= static_cast<long>(n) * perInstance;
      if (budget <= 0 && (r.count || i + 1 < runCount)) {
        glFlush();
        budget += part;
      }
    }
  }
}

void ScenePass::DrawRun(GLuint buffer, const Run& run, const Program* lit, FrameStats& stats) {
  if (!run.count) return;
  const MeshGpu& m = meshes_[run.mesh];
  if (lit) lit->Set("uExtent", PrimitiveExtent(static_cast<PrimitiveMesh>(run.mesh / 2)));
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(Instance);
  const std::size_t base = run.first * sizeof(Instance);
  auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + sizeof(float) * 4 * static_cast<std::size_t>(c)));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(static_cast<GLuint>(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + sizeof(float) * 3 * static_cast<std::size_t>(c)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, flags)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(run.count));
  ++stats.drawCalls;
}

namespace {
void FillInstance(const Mat4& model, const MeshRenderer& mr, int material, int layer, float* outModel, float* outNormal,
                  float* outColor, float* outFlags) {
  std::copy(&model[0][0], &model[0][0] + 16, outModel);
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  std::copy(&n[0][0], &n[0][0] + 9, outNormal);
  // Unlit meshes keep the colour as authored: it goes to the screen as it is.
  const Vec3 c = mr.unlit ? Vec3(mr.color.r, mr.color.g, mr.color.b) : ToLinear(mr.color);
  outColor[0] = c.r;
  outColor[1] = c.g;
  outColor[2] = c.b;
  outColor[3] = mr.color.a;
  outFlags[0] = mr.receiveShadows ? 1.0f : 0.0f;
  outFlags[1] = mr.unlit ? 1.0f : 0.0f;
  outFlags[2] = static_cast<float>(layer);
  const float tile = MaterialTileMetres(material);
  outFlags[3] = tile > 0 ? 1 / tile : 0;
}
}  // namespace

int ScenePass::MaterialOf(MeshRenderer& mr) {
  if (mr.material != mr.resolvedMaterial_) {
    mr.resolvedMaterial_ = mr.material;
    mr.materialIndex_ = std::max(FindMaterial(mr.material), 0);
    if (FindMaterial(mr.material) < 0 && !warnedMaterial_) {
      // Scene files cannot name one (their load fails); code can.
      warnedMaterial_ = true;
      log::Warn("renderer: '", mr.gameObject().name(), "' has the unknown material \"", mr.material, "\"; shown plain");
    }
  }
  return mr.materialIndex_;
}

ShadowState ScenePass::RenderShadows(const RenderRegistry& reg, const Camera* view, const QualityProfile& q, bool current,
                                     FrameStats& stats) {
  ShadowState s;
  const Light* sun = reg.sun();
  // The shadow pass's program is built with the first shadow: shadows are
  // off until the player switches them on, and each program a software
  // renderer keeps costs it about a megabyte.
  if (q.shadows && !depthTried_) {
    depthTried_ = true;
    depth_ = Program("depth", shaders::kDepthVertex, shaders::kDepthFragment);
  }
  if (!q.shadows || !sun || sun->shadows == LightShadows::None || !view || q.shadowMapSize <= 0 || !depth_.ok()) {
    shadowStates_[0] = shadowStates_[1] = ShadowState{};
    return s;
  }
  const int slot = nextShadowMap_;
  nextShadowMap_ = 1 - nextShadowMap_;
  ShadowTarget& map = shadowMaps_[slot];
  map.Ensure(q.shadowMapSize);
  ShadowView sv;
  sv.cameraPosition = view->transform().position();
  sv.cameraRotation = view->transform().rotation();
  sv.fieldOfView = view->fieldOfView;
  sv.aspect = view->aspect();
  sv.nearClip = view->nearClipPlane;
  sv.distance = std::min(q.shadowDistance, view->farClipPlane);
  sv.lightDirection = sun->transform().forward();
  sv.mapSize = q.shadowMapSize;
  const ShadowFrame frame = FitDirectionalShadow(sv);
  s.on = true;
  s.texture = map.texture();
  s.mapSize = map.size();
  s.soft = sun->shadows == LightShadows::Soft && q.softShadows;
  s.viewProj = frame.viewProj;
  s.texelWorld = frame.texelWorld;
  s.strength = Clamp01(sun->shadowStrength);
  s.distance = sv.distance;

  const Frustum fr(frame.viewProj);
  // Casters whose shadow cannot reach the view are skipped; the view is
  // widened a little, as the map is usually seen a frame later, when the
  // camera may have turned.
  ShadowView wider = sv;
  wider.fieldOfView = std::min(sv.fieldOfView + 10.0f, 170.0f);
  const ShadowCasterCull cull(wider);
  for (auto& v : opaque_) v.clear();
  for (MeshRenderer* mr : reg.meshes()) {
    if (!mr->castShadows || mr->color.a < 0.999f) continue;
    // Shadows do not show the difference: coarse meshes always.
    const int mesh = static_cast<int>(mr->mesh) * 2 + 1;
    const Mat4& model = mr->transform().localToWorld();
    const Vec3 centre(model[3]);
    const float radius = meshes_[mesh].radius * MaxScale(model);
    if (!fr.Sees(centre, radius) || !cull.MayShadowView(centre, radius)) continue;
    Instance in;
    std::copy(&model[0][0], &model[0][0] + 16, in.model);
    opaque_[mesh].push_back(in);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo());
  glViewport(0, 0, map.size(), map.size());
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Closed meshes only need the faces towards the light (the nearest depth is
  // always one of those); planes and quads cast from either side. The
  // light's view does not flip Z, so front faces wind counter-clockwise.
  // Slope-scaled offset keeps lit faces out of their own shadow.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  depth_.Set("uViewProj", frame.viewProj);
  all_.clear();
  runs_.clear();
  for (int m = 0; m < kMeshSlots; ++m) {
    if (opaque_[m].empty()) continue;
    runs_.push_back({m, all_.size(), opaque_[m].size()});
    all_.insert(all_.end(), opaque_[m].begin(), opaque_[m].end());
    stats.shadowCasters += static_cast<int>(opaque_[m].size());
  }
  if (!all_.empty()) {
    const GLuint buf = UploadInstances();
    for (const Run& r : runs_) {
      const auto mesh = static_cast<PrimitiveMesh>(r.mesh / 2);
      if (mesh == PrimitiveMesh::Plane || mesh == PrimitiveMesh::Quad)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      DrawRun(buf, r, nullptr, stats);
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowStates_[slot] = s;
  const ShadowState& last = shadowStates_[1 - slot];
  if (current || !last.on || last.mapSize != s.mapSize) return s;
  return last;
}

void ScenePass::DrawCamera(const RenderRegistry& reg, const Camera& cam, const Viewport& vp, const ShadowState& shadow,
                           GLuint atlas, const Vec4& dotUv, const Vec4& whiteUv, FrameStats& stats) {
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  const RenderSettings& env = reg.settings();
  const Mat4 view = cam.worldToCameraMatrix();
  const Mat4 proj = cam.projectionMatrix();
  const Mat4 viewProj = proj * view;
  const Vec3 camPos = cam.transform().position();

  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color c = cam.clearFlags == CameraClearFlags::SolidColor ? cam.backgroundColor : env.horizonColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  // ---- gather visible meshes
  const Frustum fr(viewProj);
  for (auto& v : opaque_) v.clear();
  blended_.clear();
  // Round meshes smaller than this on screen (radius, pixels) use the coarse level.
  constexpr float kCoarseBelowPixels = 24;
  const float pixelsPerUnitAtOne = cam.orthographic ? static_cast<float>(vp.height) / (2 * std::max(cam.orthographicSize, 1e-3f))
                                                    : static_cast<float>(vp.height) * 0.5f / std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  for (MeshRenderer* mr : reg.meshes()) {
    if (!cam.SeesLayer(mr->gameObject().layer())) continue;
    const Mat4& model = mr->transform().localToWorld();
    const Vec3 centre(model[3]);
    const float radius = meshes_[static_cast<int>(mr->mesh) * 2].radius * MaxScale(model);
    if (!fr.Sees(centre, radius)) continue;
    const float dist = cam.orthographic ? 1.0f : std::max(glm::length(centre - camPos), 1e-3f);
    const int mesh = static_cast<int>(mr->mesh) * 2 + (radius / dist * pixelsPerUnitAtOne < kCoarseBelowPixels ? 1 : 0);
    const int material = MaterialOf(*mr);
    // SyncMaterials has put every mesh's material up; before the first
    // upload, layer 0 is the white stand-in.
    const int layer = std::max(materialLayer_.empty() ? 0 : materialLayer_[static_cast<std::size_t>(material)], 0);
    if (mr->color.a < 0.999f) {
      Blended b{glm::length(centre - camPos), mesh, {}};
      FillInstance(model, *mr, material, layer, b.inst.model, b.inst.normal, b.inst.color, b.inst.flags);
      blended_.push_back(b);
    } else {
      Instance& in = opaque_[mesh].emplace_back();
      FillInstance(model, *mr, material, layer, in.model, in.normal, in.color, in.flags);
    }
  }

  // ---- lighting uniforms
  const Light* sun = reg.sun();
  std::vector<std::pair<float, const Light*>> points;
  for (const Light* l : reg.lights())
    if (l->type == LightType::Point && l->intensity > 0 && cam.SeesLayer(l->gameObject().layer()))
      points.emplace_back(glm::length(l->transform().position() - camPos) - l->range, l);
  const Program& lit = Lit(shadow.on ? (shadow.soft ? 2 : 1) : 0,
                           env.fog ? std::clamp(static_cast<int>(env.fogMode), 0, 2) : -1, !points.empty());
  lit.Use();
  lit.Set("uViewProj", viewProj);
  lit.Set("uCameraPos", camPos);
  lit.Set("uSunDir", sun ? glm::normalize(sun->transform().forward()) : Vec3(0, -1, 0));
  lit.Set("uSunColor", sun ? ToLinear(sun->color) * sun->intensity : Vec3(0));
  // Hemispheric ambient: the scene's ambient light, tinted from above by
  // the sky and from below by light the ground throws back.
  {
    const Vec3 ambient = ToLinear(env.ambientLight);
    const auto tint = [](const Vec3& c) {
      const float lum = std::max(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 1e-3f);
      return glm::mix(Vec3(1), c / lum, 0.5f);
    };
    lit.Set("uAmbientSky", ambient * tint(ToLinear(env.skyColor)) * 1.15f);
    lit.Set("uAmbientGround", ambient * tint(ToLinear(env.horizonColor)) * 0.6f);
  }
  lit.Set("uContactShade", env.contactShade);
  lit.Set("uExposure", env.exposure);
  lit.Set("uMaterials", 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
  glActiveTexture(GL_TEXTURE0);
  lit.Set("uLightViewProj", shadow.viewProj);
  lit.Set("uShadowStrength", shadow.strength);
  lit.Set("uShadowTexel", shadow.texelWorld);
  // Shadows fade out over the last 15% of their distance.
  const float shadowDistance = std::max(shadow.distance, 1.0f);
  lit.Set("uShadowFade", Vec2(1 / (0.15f * shadowDistance), -0.85f / 0.15f));
  lit.Set("uShadowMap", 1);
  lit.Set("uShadowMapTexel", Vec2(1.0f / static_cast<float>(std::max(shadow.mapSize, 1))));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow.on ? shadow.texture : 0);
  glActiveTexture(GL_TEXTURE0);
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int pointCount = std::min(static_cast<int>(points.size()), kMaxPointLights);
  Vec4 posRange[kMaxPointLights];
  Vec3 pointColor[kMaxPointLights];
  for (int i = 0; i < pointCount; ++i) {
    const Light* l = points[static_cast<std::size_t>(i)].second;
    posRange[i] = Vec4(l->transform().position(), std::max(l->range, 1e-3f));
    pointColor[i] = ToLinear(l->color) * l->intensity;
  }
  lit.Set("uPointCount", pointCount);
  if (pointCount) {
    glUniform4fv(lit.Loc("uPointPosRange"), pointCount, &posRange[0].x);
    glUniform3fv(lit.Loc("uPointColor"), pointCount, &pointColor[0].x);
  }
  // Linear: (d - start) / (end - start). Exponential: e^-(density d) as
  // 2^-(density d / ln 2), squared: 2^-((density d)^2 / ln 2), so the
  // scale takes the logarithm in.
  switch (env.fogMode) {
    case FogMode::Linear: {
      const float range = std::max(env.fogEndDistance - env.fogStartDistance, 1e-4f);
      lit.Set("uFog", Vec2(1 / range, -env.fogStartDistance / range));
      break;
    }
    case FogMode::Exponential:
      lit.Set("uFog", Vec2(env.fogDensity / std::log(2.0f), 0));
      break;
    case FogMode::ExponentialSquared:
      lit.Set("uFog", Vec2(env.fogDensity / std::sqrt(std::log(2.0f)), 0));
      break;
  }
  lit.Set("uFogColor", ToVec3(env.fogColor));

  // ---- opaque, then blended back to front
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view flips Z (world forward is into the screen), which mirrors
  // winding: faces counter-clockwise in world space show clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  all_.clear();
  runs_.clear();
  for (int slot = 0; slot < kMeshSlots; ++slot) {
    const int m = kDrawOrder[slot / 2] * 2 + slot % 2;
    // Near to far: the depth test then spares the shading of hidden pixels.
    auto& list = opaque_[m];
    if (list.empty()) continue;
    std::sort(list.begin(), list.end(), [&camPos](const Instance& a, const Instance& b) {
      return glm::length(Vec3(a.model[12], a.model[13], a.model[14]) - camPos) <
             glm::length(Vec3(b.model[12], b.model[13], b.model[14]) - camPos);
    });
    runs_.push_back({m, all_.size(), list.size()});
    all_.insert(all_.end(), list.begin(), list.end());
  }
  const std::size_t opaqueRuns = runs_.size();
  std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (std::size_t i = 0; i < blended_.size();) {
    Run r{blended_[i].mesh, all_.size(), 0};
    while (i < blended_.size() && blended_[i].mesh == r.mesh) {
      all_.push_back(blended_[i++].inst);
      ++r.count;
    }
    runs_.push_back(r);
  }
  stats.meshesDrawn += static_cast<int>(all_.size());
  const GLuint buf = all_.empty() ? 0 : UploadInstances();
  DrawOpaque(buf, opaqueRuns, lit, stats);
  // The sky after the opaque geometry, only where nothing was drawn (its
  // triangle sits on the far plane), so covered pixels are never shaded twice.
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(viewProj));
    sky_.Set("uCameraPos", camPos);
    sky_.Set("uSkyColor", ToVec3(env.skyColor));
    sky_.Set("uHorizonColor", ToVec3(env.fog ? env.fogColor : env.horizonColor));
    sky_.Set("uSunDir", sun ? glm::normalize(sun->transform().forward()) : Vec3(0, -1, 0));
    sky_.Set("uSunGlow", sun && sun->intensity > 0 ? ToVec3(sun->color) * std::min(sun->intensity, 1.5f) : Vec3(0));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
  }

  if (runs_.size() > opaqueRuns) {
    lit.Use();
    glEnable(GL_CULL_FACE);
    for (std::size_t i = opaqueRuns; i < runs_.size(); ++i) {
      if (i == opaqueRuns) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      DrawRun(buf, runs_[i], &lit, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // ---- lines and particles
  BuildEffects(reg, cam, dotUv, whiteUv);
  if (!alphaFx_.empty() || !additiveFx_.empty()) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    effect_.Use();
    effect_.Set("uViewProj", viewProj);
    effect_.Set("uTex", 0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(effectVao_);
    auto draw = [&](const std::vector<EffectVertex>& v) {
      if (v.empty()) return;
      glBindBuffer(GL_ARRAY_BUFFER, effectVbos_[nextEffectVbo_]);
      nextEffectVbo_ = (nextEffectVbo_ + 1) % kInstanceBuffers;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(EffectVertex)), v.data(), GL_STREAM_DRAW);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, pos)));
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, color)));
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
      ++stats.drawCalls;
    };
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(alphaFx_);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    draw(additiveFx_);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void ScenePass::BuildEffects(const RenderRegistry& reg, const Camera& cam, const Vec4& dotUv, const Vec4& whiteUv) {
  alphaFx_.clear();
  additiveFx_.clear();
  const Vec3 camPos = cam.transform().position();
  const Quat camRot = cam.transform().rotation();
  const Vec3 right = camRot * Vec3(1, 0, 0), up = camRot * Vec3(0, 1, 0);
  auto quad = [](std::vector<EffectVertex>& out, const Vec3 c[4], const Vec4& uv, const Color& col) {
    EffectVertex v[4];
    const float us[4] = {uv.x, uv.z, uv.z, uv.x}, vs[4] = {uv.w, uv.w, uv.y, uv.y};
    for (int i = 0; i < 4; ++i) {
      v[i].pos[0] = c[i].x;
      v[i].pos[1] = c[i].y;
      v[i].pos[2] = c[i].z;
      v[i].uv[0] = us[i];
      v[i].uv[1] = vs[i];
      ToBytes(col, v[i].color);
    }
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  };
  const Vec2 whiteCentre((whiteUv.x + whiteUv.z) * 0.5f, (whiteUv.y + whiteUv.w) * 0.5f);
  const Vec4 solid(whiteCentre.x, whiteCentre.y, whiteCentre.x, whiteCentre.y);
  for (const LineRenderer* lr : reg.lines()) {
    if (!cam.SeesLayer(lr->gameObject().layer()) || lr->positions.size() < 2) continue;
    const std::vector<Vec3> pts = lr->WorldPositions();
    const float half = lr->width * 0.5f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i], b = pts[i + 1];
      Vec3 side = glm::cross(b - a, camPos - a);
      if (glm::length(side) < 1e-8f) continue;
      side = glm::normalize(side) * half;
      const Vec3 c[4] = {a - side, b - side, b + side, a + side};
      quad(alphaFx_, c, solid, lr->color);
    }
  }
  for (const ParticleSystem* ps : reg.particles()) {
    if (!cam.SeesLayer(ps->gameObject().layer())) continue;
    auto& out = ps->additive ? additiveFx_ : alphaFx_;
    for (const Particle& p : ps->particles()) {
      const Vec3 c = ps->WorldPosition(p);
      const float h = ps->SizeOf(p) * 0.5f;
      const Vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h, c - right * h + up * h};
      quad(out, corners, dotUv, ps->ColorOf(p));
    }
  }
}

}  // namespace eng::gl
