#pragma once
// The sound player's menu sounds, skipped when no sound player lives.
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

}  // namespace menu
