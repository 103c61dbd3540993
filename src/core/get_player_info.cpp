/*
 * Reads the saved player name once at start and writes it into each text of the list, passing over
 * empty references.
 */
#include "core/get_player_info.h"

#include "core/saved_keys.h"
#include "platform/storage/prefs.h"

void getplayerInfo::Start() {
  const std::string name = eng::Prefs::GetString(keys::PlayerName);
  for (const auto& t : Name)
    if (eng::Text* p = t.get()) p->SetText(name);
}

SORTIE_REGISTER(getplayerInfo, SORTIE_FIELD(Name), SORTIE_FIELD(flag), SORTIE_FIELD(flagsSprites))
