#pragma once
// The sound player: music tracks, button and coin sounds, voice lines. One
// lives for the whole run (the first created); later copies remove
// themselves. `isMusic` / `isSound` are the live switches.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class SoundManagerScript : public eng::Component {
  SORTIE_COMPONENT(SoundManagerScript, eng::Component)
 public:
  static inline eng::SingleInstance<SoundManagerScript> Instance;

  bool isMusic = true;
  bool isSound = true;
  eng::Ref<eng::AudioSource> musicSource;
  eng::Ref<eng::AudioSource> soundSource;
  eng::AudioClip* mainMenuMusic = nullptr;
  eng::AudioClip* gameplayMusic = nullptr;
  eng::AudioClip* gameplayCompletedMusic = nullptr;
  eng::AudioClip* gameplayFailedMusic = nullptr;
  std::vector<eng::AudioClip*> deathSFX;
  std::vector<eng::AudioClip*> immortalSFX;
  std::vector<eng::AudioClip*> btnClickSFX;  // by button-sound number
  eng::AudioClip* coinsSFX = nullptr;
  std::vector<eng::AudioClip*> otherSFX;
  std::vector<eng::AudioClip*> atStart;
  std::vector<eng::AudioClip*> atMissionComlpete;
  std::vector<eng::AudioClip*> atMissionFailed;
  std::vector<eng::AudioClip*> atEnemyKill;
  std::vector<eng::AudioClip*> atReloading;
  std::vector<eng::AudioClip*> atOnDeath;
  std::vector<eng::AudioClip*> atGrenade;
  std::vector<eng::AudioClip*> atHeadshots;
  int rand = 0;  // kill calls counted for the kill voice line
  std::vector<eng::AudioClip*> animalSFX;

  void Awake() override;

  // 0 menu music, 1 gameplay music (quiet, looping), 2 mission complete, 3
  // mission failed; any other id leaves the music stopped.
  void TriggerMusic(int musicID);
  void TriggerBtnSFX(int sfxID);
  void TriggerCoinSFX();
  void TriggerHeadshot();
  void TriggerAtReloadingVO();
  void TriggerAtGrenadeThrowVO();
  void TriggerHumanDeathSFX();
  void TriggerAtEnemyKillVO();
  void TriggerAtMissionComplteVO();
  void TriggerAtMissionFailedVO();
  void TriggerOtherSFX(int id);
  // Kept for the scenes that bind them; they play nothing.
  void TriggerATStartVO() {}
  void TriggerSFX(eng::AudioClip* clip) {}
  void TriggerImmortalSFX(int id) {}

 private:
  // A random clip of `clips` once on the effects source.
  void PlayRandom(const std::vector<eng::AudioClip*>& clips, float volume);
  // The odds of the short voice lines: 6 draws in 11.
  bool VoiceChance();
  void PlayMusic(eng::AudioClip* clip, float volume, bool loop);
};
