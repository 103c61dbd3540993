#pragma once
// One mission's enemy budget, as the holder's `MissionData` lists them.
#include <string>

#include "platform/engine/reflection.h"

struct LevelStats {
  std::string LevelNo;          // "Level_" + the 1-based mission number
  int enemiesInLevel = 0;
  bool isRandonEnemies = false;  // episode play draws the count and stores it back

  LevelStats() = default;
  LevelStats(std::string levelNo, int enemies, bool randomEnemies)
      : LevelNo(std::move(levelNo)), enemiesInLevel(enemies), isRandonEnemies(randomEnemies) {}

  void FillInfo(int enemies) { enemiesInLevel = enemies; }
};

SORTIE_RECORD(LevelStats, SORTIE_RECORD_FIELD(LevelStats, LevelNo), SORTIE_RECORD_FIELD(LevelStats, enemiesInLevel),
              SORTIE_RECORD_FIELD(LevelStats, isRandonEnemies))
