/*
 * Takes the health found at start as the full value, then each frame fills the bar by the
 * remaining share and turns the canvas, unless it is hidden.
 */
#include "ai/heath_bar_controler.h"

#include "platform/engine/world.h"
#include "platform/kits/soldier_health.h"

void HeathBarControler::Start() {
  if (const auto* health = GetComponentInParent<eng::SoldierHealth>()) maxHealth = health->health;
}

void HeathBarControler::Update() {
  eng::SceneObject* canvas = healthCanvas.get();
  if (!canvas || !canvas->activeInHierarchy()) return;
  const auto* health = GetComponentInParent<eng::SoldierHealth>();
  // Starting at 150 with 60 left gives 0.4; a maxHealth of 0 leaves the bar untouched.
  if (eng::Image* bar = healthBar.get(); bar && health && maxHealth > 0) bar->SetFillAmount(health->health / maxHealth);
  if (eng::SceneObject* player = gameObject().world().FindWithTag("Player")) {
    eng::Vec3 to = player->transform().position() - canvas->transform().position();
    if (glm::length(to) > 1e-5f) canvas->transform().SetRotation(eng::LookRotation(to));
  }
}

SORTIE_REGISTER(HeathBarControler, SORTIE_FIELD(healthCanvas), SORTIE_FIELD(healthBar), SORTIE_FIELD(maxHealth))
