#pragma once
// Draws the 3D world for one camera: sky, instanced lit meshes with the sun's
// shadow map, blended meshes, line strips and particle billboards (private:
// includes GL).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_targets.h"
#include "platform/render/gl_util.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/quality_settings.h"

namespace eng {
class Camera;
class RenderRegistry;
struct MaterialTextures;
}  // namespace eng

namespace eng::gl {

struct FrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;    // instances, over every camera
  int shadowCasters = 0;
  int uiItems = 0;
};

struct ShadowState {
  bool on = false;
  bool soft = false;
  GLuint texture = 0;  // the map to sample
  int mapSize = 0;
  Mat4 viewProj{1.0f};
  float texelWorld = 0;
  float strength = 1;
  float distance = 0;
};

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string* error);
  // Where the material textures come from: `first`, read at start (held
  // until a frame draws meshes), then the cache file in `folder` (see
  // ReadMaterialLayers; drawn again when it is gone or damaged). Until then
  // every surface shows its plain colour.
  void SetMaterialSource(MaterialTextures first, std::filesystem::path folder);
  // Puts on the GPU the materials the meshes of `reg` name, as layers of one
  // mip-mapped array texture, when one of them is not there yet: the
  // layers of the materials in sight, plus those already there while
  // `sceneKey` (a scene load's) stays the same. A level names a dozen of
  // the twenty, and each layer costs 340 KB; a new one costs a read of the
  // file and an upload, which scene loads hide.
  // True when it put a new set up (the old texture's memory is then free
  // once the frames in flight are drawn).
  bool SyncMaterials(const RenderRegistry& reg, double sceneKey);
  // Filtering to the quality: trilinear when `smooth`, else the nearer mip
  // level (half the texture reads on a software renderer).
  void SetMaterialFiltering(bool smooth);
  // Renders the sun's shadow map for `view` (the main camera); off when the
  // quality, the light or the shadows switch says so. Two maps take turns:
  // the frame samples the one rendered last frame (so sampling never waits
  // for the map being drawn now, which stalls tiled and software renderers),
  // unless `current` asks for this frame's (screenshots), or there is none.
  ShadowState RenderShadows(const RenderRegistry& reg, const Camera* view, const QualityProfile& q, bool current,
                            FrameStats& stats);
  // Draws `cam` into the bound framebuffer at `vp` (of a target `targetHeight` high).
  // `atlas` is the sprite atlas texture; `dotUv`/`whiteUv` its soft dot and white sprites.
  void DrawCamera(const RenderRegistry& reg, const Camera& cam, const Viewport& vp, const ShadowState& shadow,
                  GLuint atlas, const Vec4& dotUv, const Vec4& whiteUv, FrameStats& stats);

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float flags[4];
  };
  struct MeshGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    float radius = 0;
  };
  struct EffectVertex {
    float pos[3];
    float uv[2];
    std::uint8_t color[4];
  };
  struct Blended {
    float distance;
    int mesh;  // slot
    Instance inst;
  };
  struct Run {
    int mesh;  // slot
    std::size_t first, count;
  };
  // Uploads `all_` once (into the next buffer of a ring, so no buffer the GPU
  // may still read is rewritten mid-frame) and returns the buffer.
  GLuint UploadInstances();
  // `lit`: the lit program in use (it takes the mesh's extent), or null.
  void DrawRun(GLuint buffer, const Run& run, const Program* lit, FrameStats& stats);
  // Draws the first `runCount` runs, flushing between parts of the work.
  void DrawOpaque(GLuint buffer, std::size_t runCount, const Program& lit, FrameStats& stats);
  // The mesh's material layer (its name looked up once per change).
  int MaterialOf(MeshRenderer& mr);
  void BuildEffects(const RenderRegistry& reg, const Camera& cam, const Vec4& dotUv, const Vec4& whiteUv);
  // The lit program for a frame's features (see kLitVertex): shadow 0..2,
  // fog -1..2, point lights or not; built the first time a frame needs it.
  // A frame uses one or two of the 24, and each built program costs a
  // software renderer 1-2 MB and tens of milliseconds.
  const Program& Lit(int shadow, int fog, bool pointLights);

  Program lit_[3][4][2];
  bool litTried_[3][4][2] = {};
  Program depth_, sky_, effect_;
  bool depthTried_ = false;  // depth_ built (or failed, logged) with the first shadow
  GLuint materials_ = 0;  // array texture, a layer per material on the GPU (a white one until then)
  int materialFilter_ = -1;
  std::vector<int> materialLayer_;  // material index -> its layer, -1 when not on the GPU
  std::vector<char> materialWanted_;
  std::unique_ptr<MaterialTextures> materialsFirst_;  // the start's pixels, until taken
  std::filesystem::path materialFolder_;
  bool materialSource_ = false;
  double materialScene_ = -1;
  bool warnedMaterial_ = false;
  // Each primitive in two levels of detail: [mesh * 2] detailed, [mesh * 2 + 1] coarse.
  static constexpr int kMeshSlots = kPrimitiveMeshCount * 2;
  MeshGpu meshes_[kMeshSlots];
  static constexpr int kInstanceBuffers = 16;
  GLuint instanceVbos_[kInstanceBuffers] = {};
  int nextInstanceVbo_ = 0;
  GLuint emptyVao_ = 0;
  GLuint effectVao_ = 0;
  GLuint effectVbos_[kInstanceBuffers] = {};
  int nextEffectVbo_ = 0;
  ShadowTarget shadowMaps_[2];
  ShadowState shadowStates_[2];  // what each map holds (off: nothing usable)
  int nextShadowMap_ = 0;
  std::vector<Instance> opaque_[kMeshSlots];
  std::vector<Blended> blended_;
  std::vector<Instance> all_;
  std::vector<Run> runs_;
  std::vector<EffectVertex> alphaFx_, additiveFx_;
};

}  // namespace eng::gl
