#pragma once
// Scenes: named sets of root objects, where they come from, and loads in progress.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/reflection.h"

namespace eng {

class SceneObject;
class World;

enum class LoadMode { Single, Additive };

struct Scene {
  std::string name;
  int handle = 0;
  std::vector<SceneObject*> roots;
};

// A load started with LoadSceneAsync. Progress rises to 0.9 while activation
// is held back; the scene takes over at the end of the frame in which
// allowSceneActivation is true, and then isDone is true and progress 1.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

// A load that failed: names the file and, where known, the object path,
// component and field, and what was wrong.
class SceneLoadError : public DataError {
 public:
  using DataError::DataError;
};

// Objects built by a load but not yet placed in any scene (no hooks ran).
struct StagedScene {
  std::string file;
  std::vector<SceneObject*> roots;
};

// Where scenes and templates come from: JSON files under the asset root
// (scenes/NAME.json, templates/NAME.json), or sources registered in code.
class SceneLibrary {
 public:
  using Builder = std::function<void(World&)>;
  SceneLibrary();

  void SetAssetRoot(std::string dir) { assetRoot_ = std::move(dir); }
  const std::string& assetRoot() const { return assetRoot_; }

  // A scene given as JSON text (tests); `file` is the name errors use.
  void AddSceneJson(const std::string& name, std::string text);
  void AddTemplateJson(const std::string& name, std::string text);
  // A scene built by code: called with the new scene active.
  void AddSceneBuilder(const std::string& name, Builder b);

  const Builder* FindBuilder(const std::string& name) const;
  // Reads a scene's or template's JSON text. False when there is none.
  bool ReadScene(const std::string& name, std::string& file, std::string& text) const;
  bool ReadTemplate(const std::string& name, std::string& file, std::string& text) const;
  bool HasScene(const std::string& name) const;

 private:
  bool Read(const std::unordered_map<std::string, std::string>& mem, const std::string& dir, const std::string& name,
            std::string& file, std::string& text) const;
  std::string assetRoot_;
  std::unordered_map<std::string, std::string> sceneJson_;
  std::unordered_map<std::string, std::string> templateJson_;
  std::unordered_map<std::string, Builder> builders_;
};

// The default asset directory: $SORTIE_ASSET_DIR (or $SORTIE_ASSETS), else
// <prefix>/share/sortie when the program runs from <prefix>/bin (an installed
// game), else the source tree it was built from, else ./assets.
std::string DefaultAssetRoot();

}  // namespace eng
