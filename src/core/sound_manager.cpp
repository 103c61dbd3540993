/*
 * Plays music on one audio source and effects and voice lines on another, so changing the track
 * does not cut off a running effect. The voice triggers test the sound switch, some also draw
 * odds, and then hand a clip list to PlayRandom; TriggerMusic picks a track by number and passes
 * it to PlayMusic. A missing source, an unset clip or an empty list gives silence instead of an
 * error.
 */
#include "core/sound_manager.h"

#include "mission/game_manager.h"
#include "platform/engine/world.h"

void SoundManagerScript::Awake() { Instance.KeepFirstAcrossLoads(this); }

// A null clip still replaces the old one, but nothing is started. Since TriggerMusic has already
// stopped the source, a track left unset gives silence, not the previous music.
void SoundManagerScript::PlayMusic(eng::AudioClip* clip, float volume, bool loop) {
  eng::AudioSource* src = musicSource.get();
  if (!src) return;
  src->clip = clip;
  src->volume = volume;
  src->loop = loop;
  if (clip) src->Play();
}

// isMusic is not tested here: the menu's switch mutes the source instead, so a track started while
// music is off can be heard once the switch goes back on.
void SoundManagerScript::TriggerMusic(int musicID) {
  if (eng::AudioSource* src = musicSource.get()) src->Stop();
  switch (musicID) {
    case 0: PlayMusic(mainMenuMusic, 1.0f, true); break;
    case 1: PlayMusic(gameplayMusic, 0.25f, true); break;
    case 2: PlayMusic(gameplayCompletedMusic, 1.0f, false); break;
    case 3: PlayMusic(gameplayFailedMusic, 1.0f, false); break;
    default: break;
  }
}

void SoundManagerScript::TriggerBtnSFX(int sfxID) {
  // The range test must come before the list is indexed. With three clips, ids 0, 1 and 2 can play
  // and -1 or 3 is ignored.
  if (!isSound || sfxID < 0 || sfxID >= static_cast<int>(btnClickSFX.size())) return;
  if (eng::AudioSource* src = soundSource.get(); src && btnClickSFX[static_cast<std::size_t>(sfxID)])
    src->PlayOneShot(btnClickSFX[static_cast<std::size_t>(sfxID)]);
}

void SoundManagerScript::TriggerCoinSFX() {
  eng::AudioSource* src = soundSource.get();
  if (!src || !coinsSFX) return;
  src->PlayOneShot(coinsSFX, gameObject().world().random().Range(0.7f, 1.0f));
}

void SoundManagerScript::PlayRandom(const std::vector<eng::AudioClip*>& clips, float volume) {
  eng::AudioSource* src = soundSource.get();
  if (!src || clips.empty()) return;
  // The whole-number Range leaves out its upper bound, so size() is right here: four clips give 0
  // to 3. The empty list was turned away above, as it has no valid index.
  const int i = gameObject().world().random().Range(0, static_cast<int>(clips.size()));
  if (eng::AudioClip* c = clips[static_cast<std::size_t>(i)]) src->PlayOneShot(c, volume);
}

// Draws 0 to 10; the even results, 0 included, let the line play.
bool SoundManagerScript::VoiceChance() { return gameObject().world().random().Range(0, 11) % 2 == 0; }

void SoundManagerScript::TriggerHeadshot() {
  if (isSound && VoiceChance()) PlayRandom(atHeadshots, 1.0f);
}
void SoundManagerScript::TriggerAtReloadingVO() {
  if (isSound && VoiceChance()) PlayRandom(atReloading, 1.0f);
}
void SoundManagerScript::TriggerAtGrenadeThrowVO() {
  if (isSound && VoiceChance()) PlayRandom(atGrenade, 1.0f);
}
void SoundManagerScript::TriggerHumanDeathSFX() {
  if (isSound && VoiceChance()) PlayRandom(deathSFX, 1.0f);
}

void SoundManagerScript::TriggerAtEnemyKillVO() {
  GameManagerScript* gm = GameManagerScript::Instance;
  if (!isSound || !gm) return;
  // A kill made while the headshot banner is up gets no kill line and is not counted either, so
  // the turn passes to the next plain kill.
  if (eng::SceneObject* banner = gm->headshot.get(); banner && banner->activeInHierarchy()) return;
  // Starting from 0, the first, fourth and seventh counted kills get a line, at a varying volume.
  if (rand % 3 == 0) PlayRandom(atEnemyKill, gameObject().world().random().Range(0.3f, 0.8f));
  ++rand;
}

void SoundManagerScript::TriggerAtMissionComplteVO() {
  if (isSound) PlayRandom(atMissionComlpete, 1.0f);
}
void SoundManagerScript::TriggerAtMissionFailedVO() {
  if (isSound) PlayRandom(atMissionFailed, 1.0f);
}
void SoundManagerScript::TriggerOtherSFX(int id) {
  if (isSound) PlayRandom(otherSFX, 1.0f);
}

SORTIE_REGISTER(SoundManagerScript, SORTIE_FIELD(isMusic), SORTIE_FIELD(isSound), SORTIE_FIELD(musicSource),
                SORTIE_FIELD(soundSource), SORTIE_FIELD(mainMenuMusic), SORTIE_FIELD(gameplayMusic),
                SORTIE_FIELD(gameplayCompletedMusic), SORTIE_FIELD(gameplayFailedMusic), SORTIE_FIELD(deathSFX),
                SORTIE_FIELD(immortalSFX), SORTIE_FIELD(btnClickSFX), SORTIE_FIELD(coinsSFX), SORTIE_FIELD(otherSFX),
                SORTIE_FIELD(atStart), SORTIE_FIELD(atMissionComlpete), SORTIE_FIELD(atMissionFailed),
                SORTIE_FIELD(atEnemyKill), SORTIE_FIELD(atReloading), SORTIE_FIELD(atOnDeath), SORTIE_FIELD(atGrenade),
                SORTIE_FIELD(atHeadshots), SORTIE_FIELD(rand), SORTIE_FIELD(animalSFX), SORTIE_OP(TriggerMusic),
                SORTIE_OP(TriggerBtnSFX), SORTIE_OP(TriggerCoinSFX), SORTIE_OP(TriggerHeadshot),
                SORTIE_OP(TriggerAtReloadingVO), SORTIE_OP(TriggerAtGrenadeThrowVO), SORTIE_OP(TriggerHumanDeathSFX),
                SORTIE_OP(TriggerAtEnemyKillVO), SORTIE_OP(TriggerAtMissionComplteVO),
                SORTIE_OP(TriggerAtMissionFailedVO), SORTIE_OP(TriggerOtherSFX), SORTIE_OP(TriggerATStartVO), SORTIE_OP(TriggerSFX),
                SORTIE_OP(TriggerImmortalSFX))
