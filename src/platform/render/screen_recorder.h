#pragma once
// Every screen on record: while a run records (sortie --screens DIR), each
// time a UI screen or panel opens it is written as DIR/NNN-<name>.png once it
// has been open `settleSeconds` of real time (its intro animation done).
// Numbers follow the order in which screens opened.
//
// Screen controllers report what they show; the call costs one lookup when
// nothing records:
//
//   pausePanel->SetActive(true);
//   eng::ScreenRecorder::Opened(*pausePanel, "pause");
//
// A panel that has no controller of its own gets the same with the
// RecordedScreen component in its scene file. A screen whose panel closes
// before it has settled is written with the last frame it was seen in; one
// still waiting when the run ends is written with the final frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/render/pixmap.h"

namespace eng {

class ScreenRecorder : public WorldSystem {
 public:
  static constexpr float kSettleSeconds = 0.6f;

  explicit ScreenRecorder(World& world) : world_(world) {}

  // `panel` has just been shown as screen `name`; closing it (deactivating or
  // destroying it) ends the wait.
  static void Opened(const SceneObject& panel, std::string_view name, float settleSeconds = kSettleSeconds);
  // A screen with no object to watch (drawn by the overlay, say).
  static void Opened(World& world, std::string_view name, float settleSeconds = kSettleSeconds);

  // Starts recording into `dir` (made when missing) with pictures from
  // `grab` (the renderer's Capture). Throws std::runtime_error when the
  // folder cannot be made.
  void Start(const std::filesystem::path& dir, std::function<Pixmap()> grab);
  bool recording() const { return static_cast<bool>(grab_); }

  // After every frame: while a screen waits, takes the frame's picture and
  // writes the screens that settled or closed. Throws std::runtime_error when
  // a picture cannot be written.
  void AfterFrame();
  // The end of the run: writes every screen still waiting.
  void Finish();

  bool waiting() const { return !open_.empty(); }
  // Files written so far, in order.
  const std::vector<std::filesystem::path>& written() const { return written_; }

  // "Pause screen!" -> "Pause-screen-": letters, digits, '-' and '_' only.
  static std::string FileStem(std::string_view name);

 private:
  struct Open {
    int number = 0;
    std::string name;
    Ref<SceneObject> panel;
    bool watched = false;  // has a panel whose closing ends the wait
    double openedAt = 0;   // real time
    float settle = kSettleSeconds;
    std::shared_ptr<const Pixmap> lastSeen;
  };
  void Add(const SceneObject* panel, std::string_view name, float settleSeconds);
  static bool Closed(const Open& s);
  void Write(const Open& s, const Pixmap& picture);
  void WriteLastSeen(const Open& s);

  World& world_;
  std::filesystem::path dir_;
  std::function<Pixmap()> grab_;
  std::vector<Open> open_;
  std::vector<std::filesystem::path> written_;
  int next_ = 0;
};

// Puts its object on record as a screen each time it becomes active, for
// panels that no controller reports.
class RecordedScreen : public Component {
  SORTIE_COMPONENT(RecordedScreen, eng::Component)
 public:
  std::string screenName;  // empty: the object's name
  float settleSeconds = ScreenRecorder::kSettleSeconds;

  void OnEnable() override;
};

}  // namespace eng
