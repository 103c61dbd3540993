/*
 * Recomputes the look of two HUD images each frame from a little state: the hit marker from the
 * time since the last Show, the hurt vignette from the player's current health. Both run on
 * unscaled time.
 */
#include "player/hit_feedback.h"

#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "player/playercontroller.h"

void HitMarker::Awake() {
  if (!image) image = GetComponent<eng::Image>();
  // age_ starts at 1e9, so this first call gives alpha 0 and hides the marker until a hit.
  Apply();
}

void HitMarker::Show(bool headshot) {
  headshot_ = headshot;
  age_ = 0;
  ++shown_;
  Apply();
}

void HitMarker::Update() {
  // Tested before the age grows, so the frame that passes the end still applies alpha 0.
  if (!visible()) return;
  // Real time: the last enemy's slow motion must not freeze the marker.
  age_ += gameObject().world().time().unscaledDeltaTime;
  Apply();
}

void HitMarker::Apply() {
  eng::Image* img = image.get();
  if (!img) return;
  // With the default times, age 0.16 gives 1 - 0.10 / 0.2 = 0.5. The floor on fadeTime avoids
  // dividing by zero.
  const float fade = age_ <= holdTime ? 1.0f : eng::Clamp01(1 - (age_ - holdTime) / std::max(fadeTime, 1e-3f));
  eng::Color c = headshot_ ? headshotColor : bodyColor;
  c.a *= fade;
  img->color = c;
  if (auto* rect = GetComponent<eng::RectTransform>()) {
    const float pop = 1 + (popScale - 1) * eng::Clamp01(1 - age_ / std::max(holdTime, 1e-3f));
    rect->transform().SetLocalScale(eng::Vec3(pop, pop, 1));
  }
}

void HurtVignette::Awake() {
  if (!image) image = GetComponent<eng::Image>();
}

float HurtVignette::AlphaAt(float fraction, float time) const {
  if (startFraction <= 0 || fraction >= startFraction) return 0;
  // With the defaults, a fraction of 0.25 gives depth 0.5, so alpha swings between 0.21 and 0.30.
  const float depth = eng::Clamp01((startFraction - std::max(fraction, 0.0f)) / startFraction);
  const float pulse = 0.85f + 0.15f * std::sin(time * 5.0f);
  return maxAlpha * depth * pulse;
}

void HurtVignette::Update() {
  if (!player) player = gameObject().world().FindObjectOfType<playercontroller>();
  eng::Image* img = image.get();
  const playercontroller* p = player.get();
  if (!img) return;
  // No player, or a maximum of 0, counts as full health.
  const float fraction = p && p->maxhitpoints > 0 ? p->hitpoints / p->maxhitpoints : 1.0f;
  const float a = AlphaAt(fraction, static_cast<float>(gameObject().world().time().unscaledTime));
  if (img->color.a != a) img->color.a = a;
}

SORTIE_REGISTER(HitMarker, SORTIE_FIELD(image), SORTIE_FIELD(holdTime), SORTIE_FIELD(fadeTime), SORTIE_FIELD(popScale),
                SORTIE_FIELD(bodyColor), SORTIE_FIELD(headshotColor), SORTIE_OP(Show))
SORTIE_REGISTER(HurtVignette, SORTIE_FIELD(player), SORTIE_FIELD(image), SORTIE_FIELD(startFraction),
                SORTIE_FIELD(maxAlpha))
