#pragma once
// The objective of a story mission that is more than its waves: the zone the
// player must hold (defuse the bomb, capture the flag, clear the rescue area),
// the mission clock and the random blasts that shake a level.
#include <string>
#include <vector>

#include "core/story_mode.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_static.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

// On the objective zone (a trigger volume). Its timer runs from FlagStayTime
// down; standing CaptureTime seconds inside without leaving wins, the timer
// at 2 s or less loses (the bomb goes off, or the zone's time is up).
class mode_CaptureFlag : public eng::Component {
  SORTIE_COMPONENT(mode_CaptureFlag, eng::Component)
 public:
  float FlagStayTime = 300;
  float CaptureTime = 2;
  float staytime = 0;
  float capturetime = 0;
  bool fail_Compelet = false;
  eng::AudioClip* diffusing = nullptr;
  eng::AudioClip* bombwirecut = nullptr;
  eng::AudioClip* bombexplosion = nullptr;  // the blast cutscene carries its own sound
  eng::AudioClip* bombdiffused = nullptr;
  eng::AudioClip* flagcapture = nullptr;
  eng::AudioClip* arecleared = nullptr;
  eng::Ref<eng::SceneObject> wirecut;
  eng::Ref<eng::SceneObject> toast;
  eng::Ref<eng::AudioSource> onecall;
  eng::Ref<eng::AudioSource> toastsound;
  eng::Ref<eng::AudioSource> wirecutsound;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // "mm:ss" of a timer's remaining seconds (whole seconds, truncated).
  static std::string FormatTimer(float seconds);
  // Whether the player has won the objective (as opposed to run out of time).
  bool won() const { return won_; }

 private:
  F_storyMode::StoryModeType Mode() const;
  void ShowTask(int task, bool show);
  void Won();
  void Lost();
  bool won_ = false;
};

// The mission clock: minutes " : " whole seconds since the mission began.
class TimeCalculatorScript : public eng::Component {
  SORTIE_COMPONENT(TimeCalculatorScript, eng::Component)
 public:
  eng::Ref<eng::Text> timerText;
  float secondsCount = 0;
  int minuteCount = 0;
  int hourCount = 0;

  void Update() override;
  // One frame of `dt` game seconds.
  void Advance(float dt);
};

// Copies its explosion template at a random one of the points every 5 to 10
// game seconds, for as long as it lives.
class TimerBombInstantiatorScript : public eng::Component {
  SORTIE_COMPONENT(TimerBombInstantiatorScript, eng::Component)
 public:
  eng::Ref<eng::SceneObject> explosion;
  std::vector<eng::Ref<eng::SceneObject>> explosionPoints;

  void Start() override;
  int blasts() const { return blasts_; }

 private:
  eng::Routine Blasts();
  int blasts_ = 0;
};

// The short in-scene cutscenes of the objective missions: the scene object of
// the record is shown for its play time while its caption is typed out and
// the player's controls are hidden.
class CutsceneManager : public eng::Component {
  SORTIE_COMPONENT(CutsceneManager, eng::Component)
 public:
  static inline eng::SingleInstance<CutsceneManager> Instance;

  F_storyMode::CutsceneData CaptureFlagScene;
  F_storyMode::CutsceneData BombDiffuseScene;
  F_storyMode::CutsceneData RescueScene;
  F_storyMode::CutsceneData BombBlastScene;
  eng::Ref<eng::SceneObject> CutsceneCanvas;
  eng::Ref<eng::Text> CutsceneText;

  void Awake() override { Instance.KeepLatest(this); }
  void LateUpdate() override;
  void BombCutsceneplay();
  void FlagCutsceneplay();
  void RescueCutsceneplay();
  void BlastCutsceneplay();
  void SkipCutscene();
  void OnCutsceneCanvas(bool control);
  void ShowTextbyTyping(std::string TexttoShow);

  // The cutscene of the current mission's kind, if it has one; false when
  // it has none (the waves then start as in any mission).
  bool PlayForCurrentMode();
  // How many times a cutscene's end steps have run (they run once more after a skip).
  int endings() const { return endings_; }

 private:
  enum class Kind { Bomb, Flag, Rescue, Blast };
  F_storyMode::CutsceneData& Record(Kind k);
  void Play(Kind k);
  eng::Routine Stop(Kind k, float after);
  eng::Routine Typing(std::string text);
  void End(Kind k);
  eng::RoutineId typing_{};
  int endings_ = 0;
};

// The boss intro of a boss mission. While it plays, the HUD's groups in `UI`
// are see-through and locked; its shot (`rootObj`, a camera moving over the
// area with its clip) types `CaptionText` into `Caption`; the clip's events
// call PlayVO, then EnableFadeIn, whose fade ends 1 s later in DisableRoot:
// the HUD back, the "boss is coming" tag shown, the shot hidden. A mission
// that ends under it (the player killed, or the last enemy down) closes it at
// once with the HUD given back, so no result screen sits behind a frozen shot.
class BossCutSceneHandler : public eng::Component {
  SORTIE_COMPONENT(BossCutSceneHandler, eng::Component)
 public:
  static constexpr float kFadeTime = 1;

  bool DisableUI = false;
  std::vector<eng::Ref<eng::CanvasGroup>> UI;
  eng::Ref<eng::SceneObject> fadeInEffect;
  eng::Ref<eng::SceneObject> rootObj;
  eng::Ref<eng::SceneObject> bossIsComingTag;
  eng::Ref<eng::Text> Caption;
  std::string CaptionText;

  void OnEnable() override;
  void LateUpdate() override;
  void PlayVO();
  void EnableFadeIn();
  void DisableRoot();

  // Whether the intro's shot is still on screen.
  bool playing() const;

 private:
  void GiveUIBack();
};

// The scripted end of the first environment's tenth level: the player who
// reaches the chief (this trigger) loses the first-person controls, the
// chief talks in the end cutscene, and the cutscene's clip calls
// TriggerMissionCompleteScreen (the mission-complete screen 5 s later). The
// player, who can no longer move or shoot, takes no more damage meanwhile.
class Env_1Level10EndDetectorScript : public eng::Component {
  SORTIE_COMPONENT(Env_1Level10EndDetectorScript, eng::Component)
 public:
  // Which level it ends (0-based, as the holder keeps them): environment 0, level 9.
  static constexpr int kEnvironment = 0;
  static constexpr int kLevel = 9;

  bool isOnce = false;
  eng::Ref<eng::Animator> policeChiefAnimator;
  eng::Ref<eng::SceneObject> tpsPlayerPos;
  eng::Ref<eng::SceneObject> effect;
  std::vector<eng::Ref<eng::SceneObject>> cutSceneData;
  std::vector<eng::Ref<eng::SceneObject>> objToEnable;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;

  void OnTriggerEnter(eng::Collider& other) override;
  void TriggerMissionCompleteScreen();
};

// The altitude readout: from StartingValue down by MinusValue every
// WaitDelay game seconds while at or above EndingValue, then "0".
class HightDown_Script : public eng::Component {
  SORTIE_COMPONENT(HightDown_Script, eng::Component)
 public:
  eng::Ref<eng::Text> HightText;
  int StartingValue = 5000;
  int EndingValue = 0;
  float WaitDelay = 0.01f;
  int MinusValue = 100;

  void StartCountDown();

 private:
  eng::Routine CountDown();
};

// The camera of the objective cutscenes: circles the area's objective zone
// (or the player, in an area without one), looking at it, while it is shown.
class CutsceneCameraOrbit : public eng::Component {
  SORTIE_COMPONENT(CutsceneCameraOrbit, eng::Component)
 public:
  float radius = 14;
  float height = 7;
  float degreesPerSecond = 20;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  eng::Vec3 Centre() const;
  double since_ = 0;
};
