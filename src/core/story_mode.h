#pragma once
// The kinds of story mission and the records that describe story levels and
// their cutscenes.
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_object.h"

namespace F_storyMode {

enum class StoryModeType : int {
  BombDiffuse = 0,
  BombPlant = 1,
  RescueMission = 2,
  CaptureFlag = 3,
  ClearArea = 4,
  OtherMode = 5,
  NonStory = 6,
};

// One entry of the story level list.
struct Story_Lvldata {
  StoryModeType type = StoryModeType::OtherMode;
  std::string LevelDiscription;
};

// One cutscene: what to show, how long, and the caption under it.
struct CutsceneData {
  eng::Ref<eng::SceneObject> Cutscene;
  float Play_Time = 0;
  std::string TextOnScreen;
};

}  // namespace F_storyMode

SORTIE_RECORD(F_storyMode::Story_Lvldata, SORTIE_RECORD_FIELD(F_storyMode::Story_Lvldata, type),
              SORTIE_RECORD_FIELD(F_storyMode::Story_Lvldata, LevelDiscription))
SORTIE_RECORD(F_storyMode::CutsceneData, SORTIE_RECORD_FIELD(F_storyMode::CutsceneData, Cutscene),
              SORTIE_RECORD_FIELD(F_storyMode::CutsceneData, Play_Time),
              SORTIE_RECORD_FIELD(F_storyMode::CutsceneData, TextOnScreen))
