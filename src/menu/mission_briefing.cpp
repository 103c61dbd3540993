/*
 * Fills the pre-mission texts and icons from the persistent holder, Prefs and the weapon catalogue
 * each time the panel is enabled, so a changed mission or loadout shows on the next opening.
 */
#include "menu/mission_briefing.h"

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "platform/storage/prefs.h"
#include "player/weapon_catalogue.h"

void MissionBriefingPanel::ShowWeapon(int id, const eng::Ref<eng::Image>& img, const eng::Ref<eng::Text>& name) const {
  const player::WeaponEntry* e = player::WeaponCatalogue::Default().ById(id);
  if (eng::Text* t = name.get()) t->SetText(e ? e->name : "NONE");
  eng::Image* i = img.get();
  if (!i) return;
  // Without a match the icon keeps its former sprite; with several matches the last pair wins, as
  // the loop does not stop.
  for (const auto& pair : kindSprites)
    if (e && pair.size() == 2 && pair[0] == e->kind) i->SetSprite(pair[1]);
}

void MissionBriefingPanel::OnEnable() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  // Both count from 0: episode 0 with mission 4 reads MISSION 1-5, and without a holder the title
  // is MISSION 1-1.
  const int episode = h ? h->selectedEpisode : 0, mission = h ? h->selectedMission : 0;
  if (eng::Text* t = titleText.get()) t->SetText("MISSION " + std::to_string(episode + 1) + "-" + std::to_string(mission + 1));
  if (eng::Text* t = enemiesText.get()) {
    const LevelStats* stats = h ? const_cast<MMDataPersistenceHolderScript*>(h)->SelectedMissionData() : nullptr;
    t->SetText(stats && stats->enemiesInLevel > 0 ? "ENEMIES: " + std::to_string(stats->enemiesInLevel) : "ENEMY WAVES");
  }
  ShowWeapon(eng::Prefs::GetInt(keys::PrimaryWeaponID), primaryIcon, primaryName);
  ShowWeapon(eng::Prefs::GetInt(keys::SecondaryWeaponID), secondaryIcon, secondaryName);
}

SORTIE_REGISTER(MissionBriefingPanel, SORTIE_FIELD(titleText), SORTIE_FIELD(enemiesText), SORTIE_FIELD(primaryIcon),
                SORTIE_FIELD(primaryName), SORTIE_FIELD(secondaryIcon), SORTIE_FIELD(secondaryName),
                SORTIE_FIELD(kindSprites))
