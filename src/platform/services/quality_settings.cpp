#include "platform/services/quality_settings.h"

#include "platform/engine/log.h"

namespace eng {

namespace {
// LOW renders the scene at two thirds of the screen without shadows; MEDIUM
// at full size with hard shadows from a small map; HIGH adds a sharper,
// longer-reaching shadow map, soft shadow edges, trilinear textures and
// smoothed edges. The smoothing pass costs a software renderer about 18 ms of
// processor time a frame at 1280x720 (measured), which LOW and MEDIUM cannot
// spend; 4x multisampling, which HIGH had before, cost it several times that.
constexpr QualityProfile kProfiles[QualitySettings::kLevelCount] = {
    {"LOW", 0.667f, false, 0, 0, false, 0, false, false},
    {"MEDIUM", 1.0f, true, 1024, 40, false, 0, false, false},
    {"HIGH", 1.0f, true, 2048, 60, true, 0, true, true},
};
}  // namespace

void QualitySettings::SetLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    log::Warn("quality level ", level, " is outside 0..", kLevelCount - 1, "; kept ", level_);
    return;
  }
  level_ = level;
}

QualityProfile QualitySettings::current() const {
  QualityProfile p = kProfiles[level_];
  if (!shadows_) p.shadows = false;
  return p;
}

const char* QualitySettings::LevelName(int level) {
  return level >= 0 && level < kLevelCount ? kProfiles[level].name : "";
}

QualityProfile QualitySettings::Profile(int level) { return kProfiles[std::clamp(level, 0, kLevelCount - 1)]; }

int QualitySettings::GetQualityLevel() { return World::Current().Sys<QualitySettings>().level(); }
void QualitySettings::SetQualityLevel(int level) { World::Current().Sys<QualitySettings>().SetLevel(level); }
bool QualitySettings::shadows() { return World::Current().Sys<QualitySettings>().shadowsEnabled(); }
void QualitySettings::SetShadows(bool on) { World::Current().Sys<QualitySettings>().SetShadowsEnabled(on); }

}  // namespace eng
