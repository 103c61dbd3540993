/*
 * Tells for how many frames in a row the 3D scene has stayed the same, by hashing the screen size,
 * the quality and the registered render components into one key. Observe counts its own calls as
 * frames, so it expects one per rendered frame; it asks SceneKey for the key and compares it with
 * the one before. While the caller says time stands still, moving values skip the hash and go to a
 * list that is compared with a tolerance.
 */
#include "platform/render/scene_still.h"

#include <bit>
#include <cmath>
#include <string_view>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"

namespace eng {
namespace {

// Mixes words into 64 bits; the same inputs give the same key, and any
// changed bit of a value changes it (up to chance, 2^-64). Poses and
// particles go to `loose` instead when it is given.
class KeyMix {
 public:
  explicit KeyMix(std::vector<float>* loose) : loose_(loose) {}
  void Word(std::uint64_t w) {
    // The multiplication carries changes only towards higher bits, so the shift below folds the
    // high bits back down for the next word. Order counts: the same words in another order give
    // another key.
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  // Hashes the bit pattern, not the number, so 0.0 and -0.0 count as different.
  void F(float v) { Word(std::bit_cast<std::uint32_t>(v)); }
  void I(long long v) { Word(static_cast<std::uint64_t>(v)); }
  void C(const Color& c) {
    Word((std::uint64_t{std::bit_cast<std::uint32_t>(c.r)} << 32) | std::bit_cast<std::uint32_t>(c.g));
    Word((std::uint64_t{std::bit_cast<std::uint32_t>(c.b)} << 32) | std::bit_cast<std::uint32_t>(c.a));
  }
  void M(const Mat4& m) {
    const float* f = &m[0][0];
    for (int i = 0; i < 16; i += 2)
      Word((std::uint64_t{std::bit_cast<std::uint32_t>(f[i])} << 32) | std::bit_cast<std::uint32_t>(f[i + 1]));
  }
  void S(std::string_view s) {
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    I(static_cast<long long>(s.size()));
    for (char ch : s) Word(static_cast<unsigned char>(ch));
  }
  void P(const void* p) { Word(reinterpret_cast<std::uintptr_t>(p)); }
  // A value that moves: exact into the key, or kept aside to be compared
  // with a tolerance.
  void Loose(float v) {
    if (loose_) loose_->push_back(v);
    else F(v);
  }
  void LooseM(const Mat4& m) {
    if (!loose_) return M(m);
    const float* f = &m[0][0];
    loose_->insert(loose_->end(), f, f + 16);
  }
  std::uint64_t value() const { return h_ | 1; }  // never 0, which means "none"

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
  std::vector<float>* loose_;
};

}  // namespace

// Whatever can change the 3D picture has to be fed in here, since a renderer that trusts an equal
// key goes on showing the picture it kept. When given, `poses` is emptied and refilled in registry
// order, so its entries line up between calls only if the lists do.
std::uint64_t SceneKey(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen, std::vector<float>* poses) {
  if (poses) poses->clear();
  KeyMix k(poses);
  // Keeps the two modes apart, so switching between exact and set-aside poses starts a new run.
  k.I(poses != nullptr);
  k.F(screen.x), k.F(screen.y);
  k.F(q.renderScale), k.I(q.shadows), k.I(q.shadowMapSize), k.F(q.shadowDistance), k.I(q.softShadows);
  k.I(q.msaaSamples), k.I(q.smoothTextures), k.I(q.edgeSmoothing);
  k.I(static_cast<long long>(reg.cameras().size()));
  for (const Camera* c : reg.cameras()) {
    // Camera poses stay exact in both modes: even a tiny camera move breaks the run, while lights
    // and meshes get the tolerance.
    k.P(c), k.M(c->transform().localToWorld());
    k.F(c->fieldOfView), k.F(c->nearClipPlane), k.F(c->farClipPlane), k.F(c->depth);
    k.I(static_cast<int>(c->clearFlags)), k.C(c->backgroundColor), k.I(c->cullingMask);
    k.I(c->orthographic), k.F(c->orthographicSize);
    k.F(c->rect.x), k.F(c->rect.y), k.F(c->rect.z), k.F(c->rect.w);
    k.S(c->targetTexture), k.I(c->targetWidth), k.I(c->targetHeight);
  }
  k.I(static_cast<long long>(reg.lights().size()));
  for (const Light* l : reg.lights()) {
    k.P(l), k.LooseM(l->transform().localToWorld());
    k.I(static_cast<int>(l->type)), k.C(l->color), k.F(l->intensity), k.F(l->range);
    k.I(static_cast<int>(l->shadows)), k.F(l->shadowStrength), k.I(l->gameObject().layer());
  }
  const RenderSettings& env = reg.settings();
  k.C(env.ambientLight), k.C(env.skyColor), k.C(env.horizonColor), k.I(env.fog), k.C(env.fogColor);
  k.I(static_cast<int>(env.fogMode)), k.F(env.fogDensity), k.F(env.fogStartDistance), k.F(env.fogEndDistance);
  k.F(env.exposure), k.F(env.contactShade);
  k.I(static_cast<long long>(reg.meshes().size()));
  for (const MeshRenderer* m : reg.meshes()) {
    k.P(m), k.LooseM(m->transform().localToWorld());
    k.C(m->color), k.S(m->material);
    // The flags take bits 2, 1 and 0 and the mesh starts at bit 8: mesh 3 that casts shadows and
    // is unlit gives 768 + 4 + 1 = 773.
    k.I((static_cast<int>(m->mesh) << 8) | (m->castShadows << 2) | (m->receiveShadows << 1) | int{m->unlit});
    k.I(m->gameObject().layer());
  }
  for (const LineRenderer* l : reg.lines()) {
    // A line with fewer than two points leaves the key alone, so enabling one does not end a run.
    if (l->positions.size() < 2) continue;
    k.P(l), k.F(l->width), k.C(l->color), k.I(l->gameObject().layer());
    k.I(static_cast<long long>(l->positions.size()));
    for (const Vec3& p : l->WorldPositions()) k.Loose(p.x), k.Loose(p.y), k.Loose(p.z);
  }
  for (const ParticleSystem* ps : reg.particles()) {
    if (ps->particleCount() == 0) continue;
    k.P(ps), k.I(ps->additive), k.I(ps->gameObject().layer()), k.I(ps->particleCount());
    for (const Particle& p : ps->particles()) {
      const Vec3 at = ps->WorldPosition(p);
      const Color c = ps->ColorOf(p);
      k.Loose(at.x), k.Loose(at.y), k.Loose(at.z), k.Loose(ps->SizeOf(p));
      k.Loose(c.r), k.Loose(c.g), k.Loose(c.b), k.Loose(c.a);
    }
  }
  return k.value();
}

namespace {
bool Within(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
  if (a.size() != b.size()) return false;
  // The negated comparison makes a NaN on either side count as a difference.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::abs(a[i] - b[i]) <= tolerance)) return false;
  return true;
}
}  // namespace

int SceneStill::Observe(const RenderRegistry& reg, const QualityProfile& q, Vec2 screen, bool eligible, bool standsStill) {
  ++frame_;
  // After a change no key is computed until kQuietFrames frames have passed, which spares a moving
  // scene the walk. Were it 3, a change at frame 10 would give 0 at frames 11 and 12 and a new key
  // at 13. An ineligible frame restarts the wait.
  if (!eligible || frame_ - changedAt_ < static_cast<std::uint64_t>(kQuietFrames)) {
    if (!eligible) changedAt_ = frame_;
    key_ = 0, run_ = 0;
    return 0;
  }
  const std::uint64_t key = SceneKey(reg, q, screen, standsStill ? &poses_ : nullptr);
  // Standing still, the poses are held against those the run began with,
  // so a slow drift still ends it once it adds up to something visible.
  bool same = key == key_ && keyFrame_ + 1 == frame_;
  if (standsStill) {
    same = same && Within(poses_, runPoses_, kStillTolerance);
    if (!same) runPoses_ = poses_;
  }
  // A key of 0 means there was nothing to compare with. Counting the first key after a wait as a
  // change would start the wait again, and no run could ever reach 2.
  if (!same && key_ != 0) changedAt_ = frame_;
  run_ = same ? run_ + 1 : 1;
  key_ = key;
  keyFrame_ = frame_;
  return run_;
}

}  // namespace eng
