#pragma once
// Draws one primitive mesh (sized as a unit primitive, scaled by the
// transform) in a colour and a material. Models are built from several of
// these on child objects.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

namespace gl {
class ScenePass;
}

// Unit primitives: cube 1x1x1, sphere of diameter 1, capsule and cylinder
// 2 high with radius 0.5 (along Y), plane 10x10 facing up, quad 1x1 facing -Z.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

class MeshRenderer : public Component {
  SORTIE_COMPONENT(MeshRenderer, eng::Component)
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  // Alpha below 1 draws it blended, after the opaque geometry. Tints the
  // material's texture (white shows it as drawn).
  Color color = Color::White();
  // One of MaterialNames() (material.h), or empty for the plain colour. Its
  // texture repeats by surface size (a long wall tiles, never stretches). A
  // scene file naming an unknown material fails to load.
  std::string material;
  bool castShadows = true;
  bool receiveShadows = true;
  // Full colour regardless of lighting and fog (muzzle flashes, screens).
  bool unlit = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  friend class gl::ScenePass;
  int registrySlot_ = -1;
  // `material` resolved to its index, redone when the name changes.
  std::string resolvedMaterial_;
  int materialIndex_ = 0;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::PrimitiveMesh, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad")
