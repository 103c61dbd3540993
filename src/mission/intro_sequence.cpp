/*
 * Keeps the sound player's object switched off while the intro runs and leads on into the episode
 * scene. Clip events call the camera, audio and jump methods; the closing event reaches
 * enablesceneobj, which waits and then calls TriggerGamePlayScene to restore the sound and load
 * the scene.
 */
#include "mission/intro_sequence.h"

#include <string>

#include "core/mm_data_persistence_holder.h"
#include "core/sound_manager.h"
#include "platform/engine/world.h"

void GameIntroHandlerScript::OnEnable() {
  // The reference is stored because TriggerGamePlayScene later switches the same object back on
  // through it.
  if (SoundManagerScript* s = SoundManagerScript::Instance) {
    SoundHandler = &s->gameObject();
    s->gameObject().SetActive(false);
  }
}

void GameIntroHandlerScript::TriggerCamAnimation(std::string actionString) {
  if (eng::Animator* a = camAnimator.get()) a->SetTrigger(actionString);
}

void GameIntroHandlerScript::DoDisableAudioSource() {
  if (eng::AudioSource* a = toDisableaudioSource.get()) a->mute = true;
  if (eng::AudioSource* a = toEnableaudioSource.get()) a->SetEnabled(true);
}

void GameIntroHandlerScript::TriggerJumpSFX() {
  if (auto* src = gameObject().GetComponent<eng::AudioSource>(); src && jumpSFX) src->PlayOneShot(jumpSFX);
}

void GameIntroHandlerScript::TriggerGamePlayScene() {
  // Without isSwitchScene nothing happens here, so the sound player stays off as well.
  if (!isSwitchScene) return;
  // The sound player is switched on through GI's reference as well as this one's, so it is enough
  // that one of the two holds it.
  if (GameIntroHandlerScript* other = GI.get())
    if (eng::SceneObject* s = other->SoundHandler.get()) s->SetActive(true);
  if (eng::SceneObject* s = SoundHandler.get()) s->SetActive(true);
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  // Episode indices start at 0 and scene names at 1: selectedEpisode 2 loads "Episode_3", and a
  // missing data holder gives "Episode_1".
  gameObject().world().LoadScene("Episode_" + std::to_string((h ? h->selectedEpisode : 0) + 1));
}

SORTIE_REGISTER(GameIntroHandlerScript, SORTIE_FIELD(camAnimator), SORTIE_FIELD(isSwitchScene),
                SORTIE_FIELD(toDisableaudioSource), SORTIE_FIELD(toEnableaudioSource), SORTIE_FIELD(jumpSFX),
                SORTIE_FIELD(SoundHandler), SORTIE_FIELD(GI), SORTIE_OP(TriggerCamAnimation),
                SORTIE_OP(TriggerGamePlayScene), SORTIE_OP(DoDisableAudioSource), SORTIE_OP(TriggerJumpSFX))

void enablesceneobj::Enable() { Invoke("EnableScene", 2.0f); }

void enablesceneobj::EnableScene() {
  // The leading :: is needed because the field of the same name hides the class here.
  if (::GameIntroHandlerScript* intro = GameIntroHandlerScript.get()) intro->TriggerGamePlayScene();
}

SORTIE_REGISTER(enablesceneobj, SORTIE_FIELD(GameIntroHandlerScript), SORTIE_OP(Enable), SORTIE_OP(EnableScene))
