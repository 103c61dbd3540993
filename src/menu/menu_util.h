#pragma once
// Small helpers of the menu screens: the sound player's menu sounds (skipped
// when no sound player lives), showing optional objects, and list entries by
// index where a missing entry is simply skipped.
#include <vector>

#include "core/sound_manager.h"

namespace menu {

inline void ButtonSound(int n) {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerBtnSFX(n);
}
inline void CoinSound() {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerCoinSFX();
}
inline void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}
inline bool Showing(const eng::Ref<eng::SceneObject>& o) { return o && o->activeSelf(); }

template <typename T>
T* At(const std::vector<eng::Ref<T>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

inline eng::SceneObject* Child(eng::SceneObject& o, std::size_t i) {
  const auto& c = o.transform().children();
  return i < c.size() ? c[i] : nullptr;
}

}  // namespace menu
