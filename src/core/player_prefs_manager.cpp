/*
 * Fills the preference store with its starting values when the component is enabled, by visiting
 * each table entry and choosing the typed setter that fits its value. Later starts leave at the
 * marker check, so the player's saved values are not overwritten.
 */
#include "core/player_prefs_manager.h"

#include <string>
#include <variant>

#include "core/saved_keys.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"

void PlayerPrefsManager::OnEnable() { SeedFirstRun(gameObject().world().random()); }

void PlayerPrefsManager::SeedFirstRun(eng::RandomSource& random) {
  using eng::Prefs;
  if (Prefs::GetInt(keys::firstRunMarker) != 0) return;
  struct Write {
    const std::string& key;
    eng::RandomSource& random;
    void operator()(int v) const { Prefs::SetInt(key, v); }
    void operator()(float v) const { Prefs::SetFloat(key, v); }
    void operator()(const keys::RandomName& n) const {
      // The name is drawn once and saved: prefix Soldier with 45454 to 84646 gives Soldier45454 up
      // to Soldier84645.
      Prefs::SetString(key, std::string(n.prefix) + std::to_string(random.Range(n.from, n.below)));
    }
  };
  for (const keys::FirstRunEntry& e : keys::FirstRunTable()) std::visit(Write{e.key, random}, e.value);
  Prefs::SetInt(keys::firstRunMarker, 1);
}

SORTIE_REGISTER(PlayerPrefsManager)
