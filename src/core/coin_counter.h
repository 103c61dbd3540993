#pragma once
// The coin-counter animation of every result and shop screen: the number a
// text shows moves by a tenth of `amount` every 0.05 s of real time (so it
// runs while the game is paused) until `amount` has been covered. The saved
// balance is never touched here.
//
// Coin sums saturate at the int range: a balance near INT_MAX plus a reward
// stays at INT_MAX instead of wrapping to a negative number.
#include "platform/engine/routine.h"
#include "platform/ui/text.h"

namespace core {

// a + b, held within [INT_MIN, INT_MAX].
int SaturatingAdd(int a, int b);
// The coins of a mission: kills x killMultiplier + headshots x
// headshotMultiplier, saturated.
int MissionReward(int kills, int headshots, int killMultiplier, int headshotMultiplier);
// keys::haveCoins raised by `amount` (saturated) and written at once; returns the new balance.
int CreditCoins(int amount);

// direction +1 counts up, -1 down. With `withSound` each step plays the
// sound player's coin sound. Stops when the text holds no whole number; a
// destroyed text is simply no longer updated.
eng::Routine CountCoinsText(int amount, int direction, bool withSound, eng::Ref<eng::Text> text);

// Credits `amount` to keys::haveCoins at once, then counts the text up to match
// with a coin sound per step (the holder's AddTotalCoins).
eng::Routine PayCoins(int amount, eng::Ref<eng::Text> text);

// The result screens' kill and headshot counters: the number shown rises by
// 1 per step, `amount` steps 0.05 s of real time apart, each with the coin
// sound.
eng::Routine CountUpByOne(int amount, eng::Ref<eng::Text> text);

}  // namespace core
