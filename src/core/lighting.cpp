/*
 * Changes a light's brightness over time. Start launches four independent timers, and Update works
 * each frame from the flags and the rate they alter. While flashingFlg is set the intensity swings
 * between minLight and maxLight; otherwise it fades towards 0 unless lightKeepFlg holds it.
 */
#include "core/lighting.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "platform/engine/world.h"

void Lighting::Start() {
  // Found before the timers start, since Flash and FlashingOff reach the light through this
  // reference.
  lightPower = GetComponent<eng::Light>();
  StartCoroutine(Flash());
  StartCoroutine(Reverse());
  StartCoroutine(Keep());
  StartCoroutine(FlashingOff());
}

eng::Routine Lighting::Flash() {
  if (!flashFlg) co_return;
  if (eng::Light* l = lightPower.get()) l->SetEnabled(false);
  co_await eng::Wait(flashTimer);
  if (eng::Light* l = lightPower.get()) l->SetEnabled(true);
}

eng::Routine Lighting::Reverse() {
  if (revOnTime <= 0) co_return;
  co_await eng::Wait(revOnTime);
  // The sign of the rate decides the direction, so a fade becomes a brightening and the reverse.
  lighting = -lighting;
}

eng::Routine Lighting::Keep() {
  if (keepOnTime <= 0) co_return;
  co_await eng::Wait(keepOnTime);
  lightKeepFlg = true;
}

eng::Routine Lighting::FlashingOff() {
  if (flashingOff <= 0) co_return;
  co_await eng::Wait(flashingOff);
  flashingFlg = false;
  if (flashingOffPower > 0) {
    if (eng::Light* l = lightPower.get()) l->intensity = flashingOffIntensity;
    // From here on the rate drives the plain fade: an intensity of 1 with a rate of 2 is gone
    // after half a second.
    lighting = flashingOffPower;
  }
}

void Lighting::Update() {
  eng::Light* l = lightPower.get();
  const float dt = gameObject().world().time().deltaTime;
  if (l) {
    if (flashingFlg) {
      // lightOffFlg is the direction of the swing and flips at either bound. The intensity may
      // pass a bound by one frame's step before it turns.
      l->intensity += (lightOffFlg ? -lighting : lighting) * dt;
      if (l->intensity <= minLight) lightOffFlg = false;
      else if (l->intensity > maxLight) lightOffFlg = true;
    } else if (l->intensity > 0 && l->enabled() && !lightKeepFlg) {
      // Held at 0, because a long frame could otherwise take the intensity below it.
      l->intensity = std::max(0.0f, l->intensity - lighting * dt);
    }
  }
  // Only a positive keepTime counts down and ends the hold; with 0 or less the light stays held.
  if (lightKeepFlg && keepTime > 0) {
    keepTime -= dt;
    if (keepTime <= 0) lightKeepFlg = false;
  }
}

SORTIE_REGISTER(Lighting, SORTIE_FIELD(lighting), SORTIE_FIELD(lightPower), SORTIE_FIELD(flashFlg),
                SORTIE_FIELD(flashTimer), SORTIE_FIELD(lightKeepFlg), SORTIE_FIELD(revOnTime), SORTIE_FIELD(keepOnTime),
                SORTIE_FIELD(keepTime), SORTIE_FIELD(flashingFlg), SORTIE_FIELD(minLight), SORTIE_FIELD(maxLight),
                SORTIE_FIELD(lightOffFlg), SORTIE_FIELD(flashingOff), SORTIE_FIELD(flashingOffPower),
                SORTIE_FIELD(flashingOffIntensity))
