#pragma once
// Records that travel with the holder: one team deathmatch participant, and
// one daily-reward item.
#include <string>

#include "platform/engine/reflection.h"

struct PlayerInfo {
  int playerID = 0;
  std::string playerName;
  int playerKills = 0;
  int playerDeaths = 0;

  PlayerInfo() = default;
  PlayerInfo(int id, std::string name) : playerID(id), playerName(std::move(name)) {}

  // The flag image is accepted and not kept.
  void FillInfo(int id, std::string name, const std::string& playerFlagSprite, int kills, int deaths) {
    playerID = id;
    playerName = std::move(name);
    playerKills = kills;
    playerDeaths = deaths;
  }
};

struct ItemVariables {
  std::string ItemName;
  std::string ItemSprite;  // sprite name
};

SORTIE_RECORD(PlayerInfo, SORTIE_RECORD_FIELD(PlayerInfo, playerID), SORTIE_RECORD_FIELD(PlayerInfo, playerName),
              SORTIE_RECORD_FIELD(PlayerInfo, playerKills), SORTIE_RECORD_FIELD(PlayerInfo, playerDeaths))
SORTIE_RECORD(ItemVariables, SORTIE_RECORD_FIELD(ItemVariables, ItemName),
              SORTIE_RECORD_FIELD(ItemVariables, ItemSprite))
