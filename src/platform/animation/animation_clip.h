#pragma once
// A clip for the Animation component: curves keying local position, rotation
// (Euler degrees) and scale of the object or a child, or a reflected field of
// one of its components, or an operation called with the value; plus events.
// Keys are linearly interpolated; before the first key the first value holds,
// after the last the last.
//
// assets/animations/NAME.json, or inline in a scene (with a "name"):
// {
//   "length": 0.5,                               // default: the last key's time
//   "wrapMode": "Once",                          // Once | Loop | PingPong | ClampForever
//   "curves": [
//     {"path": "Slide", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 2, 0]]]},
//     {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 90, 0]]]},
//     {"path": "Panel", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]},  // a component field
//     {"op": "SetGlow", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}   // an operation(float)
//   ],
//   "events": [ {"time": 0.4, "function": "ThrowGrenade"} ]
// }
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/clip_event.h"
#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace eng {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class CurveTarget { Position, Rotation, Scale, Field, Operation };

struct AnimationCurve {
  std::string path;       // "" for the animated object itself, else "Child/Grandchild"
  CurveTarget target = CurveTarget::Position;
  std::string component;  // Field: the component class that holds the field
  std::string member;     // Field: the field; Operation: the operation
  int size = 3;           // values per key, 1..4
  std::vector<float> times;
  std::vector<Vec4> values;

  Vec4 Sample(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationCurve> curves;
  std::vector<ClipEvent> events;

  // Throws AnimationDataError naming the file (when given), the clip and the place in it.
  static std::shared_ptr<const AnimationClip> FromJson(const std::string& name, const DataValue& doc,
                                                       const std::string& file = {});
  static std::shared_ptr<const AnimationClip> FromText(const std::string& name, const std::string& text,
                                                       const std::string& file = {});
};

// An entry of an Animation's clip list in a scene file: an asset name
// ("door_open") or an inline clip object.
struct ClipSource {
  std::string asset;
  std::shared_ptr<const AnimationClip> clip;
};

WrapMode ParseWrapMode(const std::string& s, const std::string& where);

}  // namespace eng

template <>
struct eng::reflect::Codec<eng::ClipSource> {
  static void Load(eng::ClipSource& v, const eng::DataValue& j, eng::LoadContext& ctx);
  static void Remap(eng::ClipSource&, const eng::Remapper&) {}
};
