#pragma once
// The coin-counter animation of every result and shop screen: the number a
// text shows moves by a tenth of `amount` every 0.05 s of real time (so it
// runs while the game is paused) until `amount` has been covered. The saved
// balance is never touched here.
#include "platform/engine/routine.h"
#include "platform/ui/text.h"

namespace core {

// direction +1 counts up, -1 down. With `withSound` each step plays the
// sound player's coin sound. Stops when the text holds no whole number; a
// destroyed text is simply no longer updated.
eng::Routine CountCoinsText(int amount, int direction, bool withSound, eng::Ref<eng::Text> text);

}  // namespace core
