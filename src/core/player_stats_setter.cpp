/*
 * Copies one player's values into the widgets of a rank board row. Each widget is checked
 * separately, so a row without a flag image, for example, still shows its name and kills, and
 * nothing here is stored.
 */
#include "core/player_stats_setter.h"

void PlayerStatsSetterScript::SetPlayerData(int playerID, const std::string& playerName,
                                            const std::string& playerFlagSprite, int playerKills) {
  if (eng::Text* t = playerIDText.get()) t->SetText(std::to_string(playerID));
  if (eng::Text* t = playerNameText.get()) t->SetText(playerName);
  if (eng::Image* i = playerFlagImage.get()) i->SetSprite(playerFlagSprite);
  if (eng::Text* t = playerKillText.get()) t->SetText(std::to_string(playerKills));
}

SORTIE_REGISTER(PlayerStatsSetterScript, SORTIE_FIELD(playerIDText), SORTIE_FIELD(playerNameText),
                SORTIE_FIELD(playerFlagImage), SORTIE_FIELD(playerKillText), SORTIE_FIELD(icons), SORTIE_FIELD(flairs))
