#pragma once
// Draws one primitive mesh (sized as a unit primitive, scaled by the
// transform) in a flat colour. Models are built from several of these on
// child objects.
#include "platform/engine/component.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

// Unit primitives: cube 1x1x1, sphere of diameter 1, capsule and cylinder
// 2 high with radius 0.5 (along Y), plane 10x10 facing up, quad 1x1 facing -Z.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

class MeshRenderer : public Component {
  SORTIE_COMPONENT(MeshRenderer, eng::Component)
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  // Alpha below 1 draws it blended, after the opaque geometry.
  Color color = Color::White();
  bool castShadows = true;
  bool receiveShadows = true;
  // Full colour regardless of lighting and fog (muzzle flashes, screens).
  bool unlit = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int registrySlot_ = -1;
};

}  // namespace eng

SORTIE_NAMED_ENUM(eng::PrimitiveMesh, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad")
