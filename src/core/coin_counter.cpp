/*
 * Credits coins to the saved balance and, separately, animates the numbers on screen with routines
 * that wait in real time. The routines move whatever number the text already shows and never read
 * the balance, so the caller must have put the right starting number there.
 */
#include "core/coin_counter.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "platform/storage/prefs.h"

namespace core {
namespace {

bool ReadShownAmount(const eng::Text& t, int& out) {
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  const auto r = std::from_chars(b, e, out);
  // The whole text has to be a number: "120" is accepted, while "120 coins" and an empty text are
  // refused.
  return r.ec == std::errc() && r.ptr == e;
}

int Clamp(std::int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// A tenth of the amount per step, at least 1 so that every amount ends.
int StepOf(int amount) { return amount / 10 > 0 ? amount / 10 : 1; }

void CoinSound() {
  if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerCoinSFX();
}

}  // namespace

// Widening the first operand makes the addition 64-bit, so the sum cannot overflow before it is
// clamped.
int SaturatingAdd(int a, int b) { return Clamp(std::int64_t{a} + b); }

int MissionReward(int kills, int headshots, int killMultiplier, int headshotMultiplier) {
  return Clamp(std::int64_t{kills} * killMultiplier + std::int64_t{headshots} * headshotMultiplier);
}

int CreditCoins(int amount) {
  const int balance = SaturatingAdd(eng::Prefs::GetInt(keys::haveCoins), amount);
  eng::Prefs::SetInt(keys::haveCoins, balance);
  return balance;
}

eng::Routine CountCoinsText(int amount, int direction, bool withSound, eng::Ref<eng::Text> text) {
  const int step = StepOf(amount);
  // An amount of 50 takes ten steps of 5, an amount of 7 seven steps of 1, and 0 or less takes
  // none. The saturated addition lets done stop at INT_MAX, where a plain one could overflow and
  // the loop might not end.
  for (int done = 0; done < amount; done = SaturatingAdd(done, step)) {
    if (withSound) CoinSound();
    co_await eng::WaitRealtime(0.05f);
    // Looked up again after each wait, because the text may have been destroyed meanwhile.
    eng::Text* t = text.get();
    if (!t) continue;
    int shown = 0;
    if (!ReadShownAmount(*t, shown)) co_return;
    t->SetText(std::to_string(SaturatingAdd(shown, direction * step)));
  }
}

eng::Routine PayCoins(int amount, eng::Ref<eng::Text> text) {
  // This is a plain function that returns a routine, so the credit is made during the call and
  // does not depend on the animation running to its end.
  CreditCoins(amount);
  return CountCoinsText(amount, +1, true, std::move(text));
}

eng::Routine CountUpByOne(int amount, eng::Ref<eng::Text> text) {
  for (int i = 0; i < amount; ++i) {
    CoinSound();
    co_await eng::WaitRealtime(0.05f);
    eng::Text* t = text.get();
    if (!t) continue;
    int shown = 0;
    if (!ReadShownAmount(*t, shown)) co_return;
    t->SetText(std::to_string(SaturatingAdd(shown, 1)));
  }
}

}  // namespace core
