/*
 * Finds animator controllers and clips by name in two maps, which fill from JSON files on first
 * request. The maps are searched first, so an asset registered from code is used instead of a file
 * of the same name, and registering again replaces the entry, a remembered failure included. Code
 * that already holds the earlier shared_ptr keeps that object.
 */
#include "platform/animation/animation_assets.h"

#include "platform/animation/data_error.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace eng {

void AnimationAssets::AddController(std::shared_ptr<const AnimatorController> c) {
  if (c) controllers_[c->name] = std::move(c);
}

void AnimationAssets::AddControllerJson(const std::string& name, const std::string& text) {
  // Parsing comes before the map is touched, so bad text throws and leaves an earlier entry in
  // place.
  controllers_[name] = AnimatorController::FromText(name, text);
}

void AnimationAssets::AddClip(std::shared_ptr<const AnimationClip> c) {
  if (c) clips_[c->name] = std::move(c);
}

void AnimationAssets::AddClipJson(const std::string& name, const std::string& text) {
  clips_[name] = AnimationClip::FromText(name, text);
}

bool AnimationAssets::ReadFile(const std::string& dir, const std::string& name, std::string& path,
                               std::string& text) const {
  // Built before the name is checked, so that the caller can log the path even for a refused name.
  path = world_.scenes().assetRoot() + "/" + dir + "/" + name + ".json";
  // A name must stay inside dir, so separators and ".." are refused.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return false;
  return ReadTextFile(path, text);
}

std::shared_ptr<const AnimatorController> AnimationAssets::Controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  std::string path, text;
  std::shared_ptr<const AnimatorController> c;
  if (!ReadFile("animators", name, path, text)) {
    log::Error("no animator controller '", name, "' (looked for ", path, ")");
  } else {
    try {
      c = AnimatorController::FromText(name, text, path);
    } catch (const AnimationDataError& e) {
      log::Error(e.what());
    }
  }
  controllers_[name] = c;  // a failure is not retried every frame
  return c;
}

std::shared_ptr<const AnimationClip> AnimationAssets::Clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string path, text;
  std::shared_ptr<const AnimationClip> c;
  if (!ReadFile("animations", name, path, text)) {
    log::Error("no animation clip '", name, "' (looked for ", path, ")");
  } else {
    try {
      c = AnimationClip::FromText(name, text, path);
    } catch (const AnimationDataError& e) {
      log::Error(e.what());
    }
  }
  // Null is stored too, so a missing clip costs one file lookup and one log line until AddClip or
  // AddClipJson replaces it.
  clips_[name] = c;
  return c;
}

}  // namespace eng
