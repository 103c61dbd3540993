/*
 * Turns reports of opened screens into numbered PNG files. A report becomes an entry in `open_`
 * only if the world has a recorder that `Start` has given a grab function. `AfterFrame` then
 * either writes each entry and drops it, or keeps it with the current picture as its fallback.
 * `Finish` empties what is left when the run ends.
 */
#include "platform/render/screen_recorder.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace eng {

void ScreenRecorder::Opened(const SceneObject& panel, std::string_view name, float settleSeconds) {
  if (ScreenRecorder* r = panel.world().FindSys<ScreenRecorder>(); r && r->recording())
    r->Add(&panel, name, settleSeconds);
}

void ScreenRecorder::Opened(World& world, std::string_view name, float settleSeconds) {
  if (ScreenRecorder* r = world.FindSys<ScreenRecorder>(); r && r->recording()) r->Add(nullptr, name, settleSeconds);
}

std::string ScreenRecorder::FileStem(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Works byte by byte, so a two-byte UTF-8 letter becomes two dashes; path separators are
    // replaced too, which keeps the file directly inside `dir_`.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(keep ? c : '-');
  }
  return out.empty() ? "screen" : out;
}

void ScreenRecorder::Start(const std::filesystem::path& dir, std::function<Pixmap()> grab) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    throw std::runtime_error("--screens: cannot make the folder " + dir.string() + (ec ? ": " + ec.message() : ""));
  dir_ = dir;
  grab_ = std::move(grab);
}

void ScreenRecorder::Add(const SceneObject* panel, std::string_view name, float settleSeconds) {
  Open s;
  // Taken at opening, not at writing: files may appear out of order, and a screen that is never
  // written leaves a gap.
  s.number = next_++;
  s.name = FileStem(name);
  s.panel = const_cast<SceneObject*>(panel);
  // Tells a screen that never had a panel from one whose panel is gone, since `panel` is null in
  // both cases.
  s.watched = panel != nullptr;
  s.openedAt = world_.time().unscaledTime;
  s.settle = settleSeconds > 0 ? settleSeconds : 0;
  open_.push_back(std::move(s));
}

void ScreenRecorder::Write(const Open& s, const Pixmap& picture) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d-", s.number);
  const std::filesystem::path file = dir_ / (number + s.name + ".png");
  std::string error;
  if (!WritePng(picture, file.string(), &error)) throw std::runtime_error("--screens: " + error);
  written_.push_back(file);
  log::Info("screen on record: ", file.string());
}

bool ScreenRecorder::Closed(const Open& s) {
  const SceneObject* p = s.panel.get();
  return s.watched && (!p || !p->activeInHierarchy());
}

void ScreenRecorder::WriteLastSeen(const Open& s) {
  if (s.lastSeen) Write(s, *s.lastSeen);
  else log::Warn("screen '", s.name, "' closed in the frame it opened; not on record");
}

void ScreenRecorder::AfterFrame() {
  if (open_.empty() || !grab_) return;
  std::vector<Open> still;
  std::shared_ptr<const Pixmap> now;
  for (Open& s : open_) {
    // A screen that closed since the last picture keeps the last one it was in.
    if (Closed(s)) {
      WriteLastSeen(s);
      continue;
    }
    // Grabbed at most once per frame, and only if a screen is still open; all waiting entries
    // share this picture.
    if (!now) now = std::make_shared<const Pixmap>(grab_());
    // With a settle of 0.6, a measured wait of 0.59995 already counts. A settle of 0 writes at the
    // first check.
    if (world_.time().unscaledTime - s.openedAt + 1e-4 >= s.settle) {  // float frame times add up short
      Write(s, *now);
      continue;
    }
    s.lastSeen = now;
    still.push_back(std::move(s));
  }
  open_ = std::move(still);
}

void ScreenRecorder::Finish() {
  if (open_.empty() || !grab_) return;
  const Pixmap last = grab_();
  for (const Open& s : open_) {
    if (Closed(s)) WriteLastSeen(s);
    else Write(s, last);
  }
  open_.clear();
}

void RecordedScreen::OnEnable() {
  ScreenRecorder::Opened(gameObject(), screenName.empty() ? gameObject().name() : screenName, settleSeconds);
}

SORTIE_REGISTER(RecordedScreen, SORTIE_FIELD(screenName), SORTIE_FIELD(settleSeconds))

}  // namespace eng
