#include "core/coin_counter.h"

#include <charconv>
#include <string>

#include "core/sound_manager.h"

namespace core {
namespace {

bool ReadShownAmount(const eng::Text& t, int& out) {
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  const auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

// A tenth of the amount per step, at least 1 so that every amount ends.
int StepOf(int amount) { return amount / 10 > 0 ? amount / 10 : 1; }

}  // namespace

eng::Routine CountCoinsText(int amount, int direction, bool withSound, eng::Ref<eng::Text> text) {
  const int step = StepOf(amount);
  for (int done = 0; done < amount; done += step) {
    if (withSound)
      if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerCoinSFX();
    co_await eng::WaitRealtime(0.05f);
    eng::Text* t = text.get();
    if (!t) continue;
    int shown = 0;
    if (!ReadShownAmount(*t, shown)) co_return;
    t->SetText(std::to_string(shown + direction * step));
  }
}

}  // namespace core
