#pragma once
// Animator controllers and animation clips by name: registered from code, or
// read once from assets/animators/NAME.json and assets/animations/NAME.json
// under the world's asset root. A missing or bad asset is logged once.
#include <map>
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace eng {

class World;

class AnimationAssets {
 public:
  explicit AnimationAssets(World& world) : world_(world) {}

  void AddController(std::shared_ptr<const AnimatorController> c);
  // Throws AnimationDataError for bad JSON.
  void AddControllerJson(const std::string& name, const std::string& text);
  void AddClip(std::shared_ptr<const AnimationClip> c);
  void AddClipJson(const std::string& name, const std::string& text);

  // Null when there is none (or it does not read).
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);
  std::shared_ptr<const AnimationClip> Clip(const std::string& name);

 private:
  bool ReadFile(const std::string& dir, const std::string& name, std::string& path, std::string& text) const;

  World& world_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace eng
