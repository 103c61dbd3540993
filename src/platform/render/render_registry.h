#pragma once
// The enabled render components of a world, kept by their OnEnable/OnDisable
// so the renderer and Camera::main() never walk the whole scene. Holds no GL
// state: worlds without a window keep one too.
#include <algorithm>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace eng {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

class RenderRegistry : public WorldSystem {
 public:
  explicit RenderRegistry(World& world) : world_(world) {}

  // Meshes are many and unordered: removal swaps the last one in.
  void Add(MeshRenderer& m);
  void Remove(MeshRenderer& m);
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }

  // The rest keep the order in which they were enabled.
  void Add(Camera& c) { cameras_.push_back(&c); }
  void Remove(Camera& c) { Erase(cameras_, &c); }
  void Add(Light& l) { lights_.push_back(&l); }
  void Remove(Light& l) { Erase(lights_, &l); }
  void Add(LineRenderer& l) { lines_.push_back(&l); }
  void Remove(LineRenderer& l) { Erase(lines_, &l); }
  void Add(ParticleSystem& p) { particles_.push_back(&p); }
  void Remove(ParticleSystem& p) { Erase(particles_, &p); }
  void Add(RenderSettings& s) { settings_.push_back(&s); }
  void Remove(RenderSettings& s) { Erase(settings_, &s); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<ParticleSystem*>& particles() const { return particles_; }
  // The scene's lighting and fog: the first enabled RenderSettings, else defaults.
  const RenderSettings& settings() const;

  // The highest-depth enabled camera tagged "MainCamera" (the first one
  // enabled among equals), or null.
  Camera* mainCamera() const;
  // The directional light the renderer lights and shadows with: the most
  // intense enabled one (the first among equals), or null.
  Light* sun() const;

  // Pixel size of the screen the cameras draw to: the UI system's screen
  // size, which the renderer keeps at the window's drawable size.
  Vec2 screenSize() const;

  World& world() const { return world_; }

 private:
  template <typename T>
  static void Erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
  }
  World& world_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
  std::vector<RenderSettings*> settings_;
};

// For OnDisable/OnDestroy: the registry if the world still has one (never
// creates it while a world is being torn down).
inline RenderRegistry* FindRenderRegistry(const Component& c) { return c.gameObject().world().FindSys<RenderRegistry>(); }

}  // namespace eng
