#pragma once
// The loading overlay that every menu-to-gameplay switch goes through: tips
// and a simulated percentage, then the caller's scene load, then 2 s more of
// real time before it hides. It survives scene loads; `instance` is the
// latest one created.
#include <functional>
#include <string>
#include <vector>

#include "core/loading_progress.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class LoadingScreen : public eng::Component {
  SORTIE_COMPONENT(LoadingScreen, eng::Component)
 public:
  static inline eng::SingleInstance<LoadingScreen> instance;

  eng::Ref<eng::SceneObject> Loading_BG;
  eng::Ref<eng::Text> txt_Tips;
  eng::Ref<eng::Text> txt_percent;
  eng::Ref<eng::Image> LongFillbar;
  eng::Ref<eng::Image> ShortFillbar;
  float loadingstatusTim = 0.02f;  // real seconds per step
  float waitTim = 2;               // real seconds the overlay stays after the load
  std::vector<std::string> Tips;

  void Awake() override;

  // Shows the overlay, counts, runs `action` (the caller's scene load) and
  // hides 2 s later. A second call while one runs starts a second count.
  void ShowLoading(std::function<void()> action);

 private:
  eng::Routine LoadingRoutine(std::function<void()> action);
};
