#pragma once
// A view into the world. Cameras draw in order of depth (lowest first); each
// draws the objects whose layer is in its culling mask. A camera with a
// target texture draws into that named texture instead of the screen, and a
// UI image shows it by using the name as its sprite.
//
// Screen points are in pixels from the bottom-left corner of the screen;
// viewport points are 0..1 over the camera's rect. The camera looks along its
// transform's forward (+Z).
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

// Skybox: the sky gradient of RenderSettings; SolidColor: backgroundColor;
// Depth: keeps the colour of cameras drawn before (a weapon camera over the
// main view); Nothing: clears neither.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  SORTIE_COMPONENT(Camera, eng::Component)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  // Normalised viewport on the screen: x, y (from bottom-left), width, height.
  Vec4 rect{0, 0, 1, 1};
  // Non-empty: draw into this named texture of targetWidth x targetHeight.
  std::string targetTexture;
  int targetWidth = 256;
  int targetHeight = 256;

  // The main camera of the current world: see RenderRegistry::mainCamera.
  static Camera* main();

  // Pixel size of what this camera draws into (its target texture, or its
  // rect of the screen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  // OpenGL-style matrices: the view looks down -Z in camera space.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  // x, y in screen pixels; z the distance in front of the camera (negative
  // behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // z is the distance in front of the camera at which to place the point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
