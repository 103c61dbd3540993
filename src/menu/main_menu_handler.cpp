/*
 * Drives the main menu by switching scene objects in an indexed list on and off; what is visible
 * is itself the state, and the Play and Back handlers read it to choose the next step. OnEnable
 * rebuilds the menu on each visit: saved totals, music and switches first, then the home screen,
 * then any screen a finished match asked for through the persistent data holder. Choices made here
 * are written to that holder, which the gameplay load later reads its scene name from. Coins and
 * switches live in the saved preferences, and the widgets only mirror them.
 */
#include "menu/main_menu_handler.h"

#include <algorithm>

#include "core/loading_screen.h"
#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "core/sound_manager.h"
#include "menu/menu_util.h"
#include "menu/on_rewarded_complete.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/services/device_app.h"
#include "platform/services/device_links.h"
#include "platform/services/device_network.h"
#include "platform/storage/prefs.h"

using eng::Prefs;

namespace {

// Null for an index outside the list, so a saved number that has no sprite does not read past the
// end.
const std::string* Entry(const std::vector<std::string>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(i)];
}

// A null sprite leaves the image as it was, which lets callers pass the result of Entry straight
// in.
void SetSprite(const eng::Ref<eng::Image>& img, const std::string* sprite) {
  if (eng::Image* i = img.get(); i && sprite) i->SetSprite(*sprite);
}

}  // namespace

// Can be null for two reasons, an index outside the list or an empty slot, so callers have to test
// the result.
eng::SceneObject* MainMenuHandler::Screen(int i) const {
  if (i < 0 || i >= static_cast<int>(screen.size())) return nullptr;
  return screen[static_cast<std::size_t>(i)].get();
}

// Looks at the screen's own switch, not at its parents, so it answers the same while the whole
// menu is inactive.
bool MainMenuHandler::Shown(int i) const {
  const eng::SceneObject* s = Screen(i);
  return s && s->activeSelf();
}

namespace {
// Screen names for the screen recorder; the mission map and the store report
// themselves (they also open from elsewhere).
constexpr const char* kScreenNames[] = {"home",     nullptr, "battlefields", nullptr,  nullptr,     "profile",
                                        "free-coins", "team-battleground", "team-screen", "ranks", "leave-game",
                                        "pre-mission", nullptr, "settings", nullptr, "next-match", "play",
                                        "episodes"};
}  // namespace

void MainMenuHandler::Show(int i, bool on) {
  eng::SceneObject* s = Screen(i);
  if (!s) return;
  s->SetActive(on);
  // Only opening is reported, not hiding. The size test guards the name table, which can be
  // shorter than the screen list; a negative index has already been turned away by Screen.
  if (on && i < static_cast<int>(std::size(kScreenNames)) && kScreenNames[i]) eng::ScreenRecorder::Opened(*s, kScreenNames[i]);
}

void MainMenuHandler::HideAll() {
  for (const auto& s : screen)
    if (eng::SceneObject* o = s.get()) o->SetActive(false);
}

// Fills in what is needed once per menu object; values that can change between visits are read
// again in OnEnable. The slider is set without notifying, so showing the saved value does not pass
// for a change by the player.
void MainMenuHandler::Awake() {
  instance.KeepFirst(this);
  if (eng::Text* t = playerNameTag.get()) t->SetText(Prefs::GetString(keys::PlayerName));
  mmDataContainer = MMDataPersistenceHolderScript::Instance.get();
  SetPlayerMIcon();
  if (eng::Slider* s = controllerSensitivitySlider.get()) s->SetValueWithoutNotify(Prefs::GetFloat(keys::ControllerSensitivity));
}

void MainMenuHandler::OnDestroy() {
  instance.Release(this);
}

void MainMenuHandler::OnEnable() {
  if (eng::Text* t = playerKills.get()) t->SetText(std::to_string(Prefs::GetInt(keys::PlayerKills)));
  if (eng::Text* t = playerHeadshots.get()) t->SetText(std::to_string(Prefs::GetInt(keys::PlayerHeadshots)));
  UpdatedMMPlayerFlag();
  if (eng::Text* t = coinsCounter.get()) t->SetText(std::to_string(Prefs::GetInt(keys::haveCoins)));
  eng::TimeState& time = gameObject().world().time();
  // A match may leave time slowed or stopped; only values below 1 are raised, so a faster scale is
  // kept.
  if (time.timeScale < 1) time.timeScale = 1;
  MMDataPersistenceHolderScript* h = mmDataContainer.get();
  // The holder may not have existed yet when Awake looked for it, so an empty reference is looked
  // up once more.
  if (!h) h = mmDataContainer = MMDataPersistenceHolderScript::Instance.get();
  if (h) {
    // The team lists outlive the scene with the holder, so names and flags from the last match are
    // emptied before a new one is set up.
    h->TeamBlueNames.clear();
    h->TeamBlueFlagSprites.clear();
    h->TeamRedNames.clear();
    h->TeamRedFlagSprites.clear();
  }
  if (SoundManagerScript* s = SoundManagerScript::Instance) {
    s->TriggerMusic(0);
    if (Prefs::GetInt(keys::isMusic) == 0) s->isMusic = false;
    if (Prefs::GetInt(keys::isSound) == 0) s->isSound = false;
  }
  // False means apply the saved value without toggling it. This runs before the home screen is
  // opened below, because opening a screen also asks for a button sound, which should follow the
  // saved setting.
  OnMusic(false);
  OnSoundClick(false);
  TriggerScreenByID(0);
  // The home screen is already up, so Play finds none of its special screens, hides everything and
  // shows 4. Each request flag is cleared once used, so the next visit starts at home again.
  if (h && h->isWeaponStore) {
    OnBtnPlayClick();
    h->isWeaponStore = false;
  } else if (h && h->isTDMNextMatch) {
    Show(0, false);
    Show(15, true);
    h->isTDMNextMatch = false;
  }
  if (Prefs::GetInt(keys::Episode(3)) > 4) Prefs::SetInt(keys::IsEpisode(4), 1);
  if (Prefs::GetInt(keys::Episode(4)) > 4) Prefs::SetInt(keys::IsEpisode(1), 1);
  if (h) h->ResetTrailVideoData();
  if (h && h->isDTM) {
    Show(8, true);
    h->isDTM = false;
  }
}

// Hides everything before showing the target, so exactly one listed screen is up afterwards; an
// index without a screen leaves them all hidden. The background changes only when that index has a
// non-empty sprite name, otherwise the old picture stays.
void MainMenuHandler::TriggerScreenByID(int screenID) {
  // 16 is where play starts: the AdMob-only placement and the play event.
  if (screenID == 16) {
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->AdmobOnlyAds();
    if (RemoteValues* r = RemoteValues::Instance) r->LogCustomEvent("Play_Button");
  }
  menu::ButtonSound(0);
  HideAll();
  if (screenID == 11)
    if (SoundManagerScript* s = SoundManagerScript::Instance) s->TriggerImmortalSFX(0);
  Show(screenID, true);
  if (eng::Image* bg = Background.get())
    if (const std::string* sprite = Entry(BGforScreens, screenID); sprite && !sprite->empty()) bg->SetSprite(*sprite);
}

// Moves one step forward from whichever screen is showing. Several can be on at once, since 4
// stays on when it opens 1, so the order of the tests matters: the map has to be tested before the
// store beneath it. On 2 nothing but the button sound happens.
void MainMenuHandler::OnBtnPlayClick() {
  MMDataPersistenceHolderScript* h = mmDataContainer.get();
  if (Shown(1)) {
    // Without a holder the mode becomes -1, which matches neither branch, so the map stays open.
    const int mode = h ? h->selectedMode : -1;
    if (mode == 1) {
      Show(1, false);
      Show(8, true);
    } else if (mode == 0) {
      Show(1, false);
      Show(11, true);
    }
  } else if (Shown(2)) {
  } else if (Shown(7)) {
    Show(7, false);
    Show(8, true);
  } else if (Shown(4)) {
    Show(1, true);
  } else if (Shown(11)) {
    TriggerSoloGP(false);
  } else {
    HideAll();
    Show(4, true);
  }
  menu::ButtonSound(0);
}

// Goes one step back: the first shown screen in the chain decides and the later tests are skipped.
// A screen without a rule, such as 13 on its own, ends in the last branch, which hides everything
// and shows 4.
void MainMenuHandler::BtnOnBackClickGeneric() {
  if (eng::Image* bg = Background.get(); bg && !BGforScreens.empty()) bg->SetSprite(BGforScreens[0]);
  // Used for screen 2 only: mode 0, also assumed without a holder, goes back to 11, any other mode
  // to 4.
  const int mode = mmDataContainer ? mmDataContainer->selectedMode : 0;
  const auto swap = [this](int from, int to) {
    Show(from, false);
    Show(to, true);
  };
  if (Shown(0)) swap(0, 10);
  // The mission map closes itself on the way back to the play screen (it
  // would otherwise stay under it and take every later Back).
  else if (Shown(1)) swap(1, 16);
  else if (Shown(4)) swap(4, 0);
  else if (Shown(17)) swap(17, 16);
  else if (Shown(15)) swap(15, 16);
  else if (Shown(11)) swap(11, 0);
  else if (Shown(16)) swap(16, 0);
  else if (Shown(2)) swap(2, mode != 0 ? 4 : 11);
  else if (Shown(7)) swap(7, 4);
  else if (Shown(5)) Show(5, false);
  else {
    HideAll();
    Show(4, true);
  }
  menu::ButtonSound(1);
}

// Does nothing if the map is already up, so a second tap does not switch it off and on again. The
// handlers below that open a full screen follow the same pattern.
void MainMenuHandler::BtnOnMapClick() {
  if (Shown(1)) return;
  HideAll();
  Show(1, true);
}

void MainMenuHandler::BtnOnRankClick() {
  if (Shown(9)) return;
  HideAll();
  Show(9, true);
}

void MainMenuHandler::BtnOnSettingClick() {
  if (Shown(13)) return;
  HideAll();
  Show(13, true);
}

// Unlike BtnOnSettingClick this hides nothing, so the settings open on top of the current screen.
void MainMenuHandler::BtnOnMMSettingScreen() {
  menu::ButtonSound(1);
  Show(13, true);
}

void MainMenuHandler::BtnOnWeaponStoreClick() {
  if (Shown(4)) return;
  HideAll();
  Show(4, true);
}

void MainMenuHandler::BtnHomeClick() {
  if (Shown(0)) return;
  HideAll();
  Show(4, true);
}

void MainMenuHandler::BtnOnFreeCoinsClick() {
  if (Shown(6)) return;
  HideAll();
  Show(6, true);
}

void MainMenuHandler::BtnOnPlayerProfileIconClick() {
  if (!Shown(5)) Show(5, true);
}

void MainMenuHandler::BtnOnStoreClick() { StartCoroutine(LoadLevel("WeaponSelection")); }

void MainMenuHandler::BtnOnDemoEnvSelection() {
  // The mission is stored before the load starts, so the new scene finds it in the holder.
  if (MMDataPersistenceHolderScript* h = mmDataContainer.get()) h->selectedMission = 0;
  StartCoroutine(LoadLevel("WarhouseEnvironment"));
  Prefs::SetInt(keys::MMTutorial, 1);
}

// The ad request comes first and does not depend on the load. The first entry of episodeSceneName
// is the scene to open; with no holder or an empty list the error is logged and the menu stays.
void MainMenuHandler::TriggerSoloGP(bool /*forStoryMode*/) {
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->MainMenuAds();
  MMDataPersistenceHolderScript* h = mmDataContainer.get();
  if (!h || h->episodeSceneName.empty()) {
    eng::log::Error("main menu: no persistent data holder with a gameplay scene");
    return;
  }
  // Through the loading overlay when there is one, so the player sees the
  // load instead of a frozen menu.
  eng::World* w = &gameObject().world();
  const std::string scene = h->episodeSceneName[0];
  // Captures the world pointer and a copy of the name, not this menu or the holder's list, so the
  // overlay may call it after this method has returned.
  auto load = [w, scene] { w->LoadScene(scene); };
  if (LoadingScreen* overlay = LoadingScreen::instance) overlay->ShowLoading(load);
  else load();
}

void MainMenuHandler::OnEnvClick(int env_ID) {
  if (MMDataPersistenceHolderScript* h = mmDataContainer.get()) h->selectedEpisode = env_ID;
}

// Starts no load despite its name; it only makes the saved level count the selected mission.
void MainMenuHandler::DirectToGameplay() {
  if (MMDataPersistenceHolderScript* h = mmDataContainer.get()) h->selectedMission = Prefs::GetInt(keys::LevelCount);
}

void MainMenuHandler::WatchVideoGetReward() {
  if (!eng::DeviceNetwork::IsReachable()) return;
  // The kind of reward sits in a shared static, so it is set before the video is requested and is
  // in place whenever the reward arrives. Offline, the method has already returned and the kind is
  // unchanged.
  OnRewardedComplete::TypeofRewardE = RewardTypeEnum::FreeCash;
  if (AdsWrapperScript* ads = AdsWrapperScript::Instance) {
    ads->ShowRewardedVideo();
  } else {
    menu::SetActive(videoUnavailable, true);
    // The method is given by name as text, so renaming HideVideoUnavailable means changing this
    // string and its registration too.
    Invoke("HideVideoUnavailable", 3);
  }
}

void MainMenuHandler::HideVideoUnavailable() { menu::SetActive(videoUnavailable, false); }

// Adds at once to both the saved total and the counter; AddRewardAmount saves the same way but
// counts up coinText in steps.
void MainMenuHandler::AddCoinCount(int amount) {
  const int total = Prefs::GetInt(keys::haveCoins) + amount;
  Prefs::SetInt(keys::haveCoins, total);
  if (eng::Text* t = coinsCounter.get()) t->SetText(std::to_string(total));
}

void MainMenuHandler::AddCoin(int amount) {
  // The routine is started on the holder, not on this menu, so it belongs to the object that
  // survives scene loads.
  if (MMDataPersistenceHolderScript* h = mmDataContainer.get()) h->StartCoroutine(h->AddTotalCoins(amount, coinText));
}

void MainMenuHandler::AddRewardAmount(int amount) { StartCoroutine(AddTotalCoins(amount)); }

eng::Routine MainMenuHandler::AddTotalCoins(int amount) {
  // For 100 coins the step is 10, giving ten ticks of 0.05 seconds, half a second in all. For 5
  // coins amount / 10 is 0, and the floor of 1 keeps the loop from running forever.
  const int step = std::max(1, amount / 10);
  // The whole amount is saved before the first wait, so leaving the menu during the count loses no
  // coins.
  Prefs::SetInt(keys::haveCoins, Prefs::GetInt(keys::haveCoins) + amount);
  for (int i = 0; i < amount; i += step) {
    co_await eng::WaitRealtime(0.05f);
    menu::CoinSound();
    if (eng::Text* t = coinText.get()) {
      int shown = 0;
      try {
        // The label is read again on each tick, so the count builds on whatever it shows. stoi
        // throws on empty or non-numeric text, and the count then starts from 0.
        shown = std::stoi(t->text);
      } catch (const std::exception&) {
      }
      t->SetText(std::to_string(shown + step));
    }
  }
}

// Saved under a different key from the controller sensitivity that StepSensitivity writes, so the
// two settings do not affect each other.
void MainMenuHandler::ToSetSensitivity(float value) { Prefs::SetFloat(keys::sensitivity, value); }

void MainMenuHandler::StepSensitivity(float by) {
  if (eng::Slider* s = controllerSensitivitySlider.get()) {
    s->SetValue(s->value + by);
    // Saves the value read back from the slider instead of the computed sum, so the preference
    // matches what the slider accepted.
    Prefs::SetFloat(keys::ControllerSensitivity, s->value);
  }
  menu::ButtonSound(1);
}

void MainMenuHandler::IncreaseSensitivity() { StepSensitivity(0.3f); }
void MainMenuHandler::DecreaseSensitivity() { StepSensitivity(-0.3f); }

// Any saved value other than 0 counts as on. Button sound 1 goes with switching off and 0 with
// switching on, as in ApplySwitch.
void MainMenuHandler::OnAutoFireClick() {
  if (Prefs::GetInt(keys::isAutoFire) != 0) {
    Prefs::SetInt(keys::isAutoFire, 0);
    menu::ButtonSound(1);
  } else {
    Prefs::SetInt(keys::isAutoFire, 1);
    menu::ButtonSound(0);
  }
}

// Shared by music and sound. Without a click it applies the saved value, where anything but 0 is
// on; with a click it turns 1 into 0 or 0 into 1 and saves that. A click on any other saved value
// changes nothing.
void MainMenuHandler::ApplySwitch(keys::Key key, bool isOnClick, bool music) {
  SoundManagerScript* s = SoundManagerScript::Instance;
  // Sets the live flag and mutes the matching source. The mute is needed for music, because a
  // looping track already playing does not look at the flag. Without a sound manager only the
  // preference changes.
  const auto apply = [&](bool on) {
    if (!s) return;
    (music ? s->isMusic : s->isSound) = on;
    if (eng::AudioSource* src = (music ? s->musicSource : s->soundSource).get()) src->mute = !on;
  };
  const int saved = Prefs::GetInt(key);
  if (!isOnClick) {
    apply(saved != 0);
    return;
  }
  if (saved == 1) {
    Prefs::SetInt(key, 0);
    apply(false);
    menu::ButtonSound(1);
  } else if (saved == 0) {
    Prefs::SetInt(key, 1);
    // Applied before the button sound is asked for, so the click already follows the new setting;
    // the branch above keeps the same order.
    apply(true);
    menu::ButtonSound(0);
  }
}

void MainMenuHandler::OnMusic(bool isOnClick) { ApplySwitch(keys::isMusic, isOnClick, true); }
void MainMenuHandler::OnSoundClick(bool isOnClick) { ApplySwitch(keys::isSound, isOnClick, false); }

void MainMenuHandler::SetPlayerMIcon() {
  const std::string* icon = Entry(playerIcons, Prefs::GetInt(keys::playerIconID));
  SetSprite(playerMIcon, icon);
  SetSprite(playerProfileIcon, icon);
}

// A negative id means no flag: the menu's flag image is hidden and the profile one is left alone.
// An id past the end of the list shows the image with the sprite it already had.
void MainMenuHandler::UpdatedMMPlayerFlag() {
  const int id = Prefs::GetInt(keys::SelectedFlagID);
  if (id < 0) {
    if (eng::Image* f = selectedPlayerFlag.get()) f->gameObject().SetActive(false);
    return;
  }
  if (eng::Image* f = selectedPlayerFlag.get()) f->gameObject().SetActive(true);
  SetSprite(selectedPlayerFlag, Entry(flagsSprites, id));
  SetSprite(profileFlag, Entry(flagsSprites, id));
}

void MainMenuHandler::TriggerNormalBtnSFX() { menu::ButtonSound(1); }

void MainMenuHandler::BtnOnRateUSClick() {
  menu::ButtonSound(1);
  // The market scheme opens the app's page in the Android store app, found by the application
  // identifier.
  eng::DeviceLinks::Open(std::string("market://details?id=") + kAppId);
}

void MainMenuHandler::BtnOnPrivacyPolicyLink() {
  menu::ButtonSound(1);
  eng::DeviceLinks::Open(privacyPolicyLink);
}

void MainMenuHandler::BtnOnMoreGameClick() {
  menu::ButtonSound(1);
  eng::DeviceLinks::Open(moreGamesLink);
}

void MainMenuHandler::BtnOnQuit() { eng::DeviceApp::Quit(); }

// The name is taken by value because the routine outlives the call that started it, and a
// reference to a caller's temporary would dangle after the first wait.
eng::Routine MainMenuHandler::LoadLevel(std::string sceneName) {
  asyncLoadLevel = gameObject().world().LoadSceneAsync(sceneName);
  // A local copy keeps this load alive and watched even if a second call replaces asyncLoadLevel
  // meanwhile.
  std::shared_ptr<eng::AsyncLoad> load = asyncLoadLevel;
  while (load && !load->isDone) co_await eng::NextFrame();
}

// mmDataContainer and asyncLoadLevel are left out of the list, as they are filled in while the
// menu runs.
SORTIE_REGISTER(MainMenuHandler, SORTIE_FIELD(Background), SORTIE_FIELD(rateUsLink), SORTIE_FIELD(privacyPolicyLink),
                SORTIE_FIELD(moreGamesLink), SORTIE_FIELD(coinsCounter), SORTIE_FIELD(screen), SORTIE_FIELD(BGforScreens),
                SORTIE_FIELD(flagsSprites), SORTIE_FIELD(selectedPlayerFlag), SORTIE_FIELD(profileFlag),
                SORTIE_FIELD(playerNameTag), SORTIE_FIELD(playerIcons), SORTIE_FIELD(playerMIcon),
                SORTIE_FIELD(playerProfileIcon), SORTIE_FIELD(playerKills), SORTIE_FIELD(playerHeadshots),
                SORTIE_FIELD(coinText), SORTIE_FIELD(controllerSensitivitySlider), SORTIE_FIELD(videoUnavailable),
                SORTIE_OP(HideVideoUnavailable), SORTIE_OP(OnBtnPlayClick),
                SORTIE_OP(BtnOnBackClickGeneric), SORTIE_OP(TriggerScreenByID), SORTIE_OP(BtnOnMapClick),
                SORTIE_OP(BtnOnRankClick), SORTIE_OP(BtnOnSettingClick), SORTIE_OP(BtnOnMMSettingScreen),
                SORTIE_OP(BtnOnWeaponStoreClick), SORTIE_OP(BtnHomeClick), SORTIE_OP(BtnOnFreeCoinsClick),
                SORTIE_OP(BtnOnPlayerProfileIconClick), SORTIE_OP(BtnOnStoreClick), SORTIE_OP(BtnOnDemoEnvSelection),
                SORTIE_OP(TriggerSoloGP), SORTIE_OP(OnEnvClick), SORTIE_OP(DirectToGameplay),
                SORTIE_OP(BtnOnRewardedVideoButtonClick), SORTIE_OP(WatchVideoGetReward), SORTIE_OP(AddCoinCount),
                SORTIE_OP(AddCoin), SORTIE_OP(AddRewardAmount), SORTIE_OP(ToSetSensitivity),
                SORTIE_OP(IncreaseSensitivity), SORTIE_OP(DecreaseSensitivity), SORTIE_OP(OnAutoFireClick),
                SORTIE_OP(OnMusic), SORTIE_OP(OnSoundClick), SORTIE_OP(SetPlayerMIcon), SORTIE_OP(UpdatedMMPlayerFlag),
                SORTIE_OP(TriggerNormalBtnSFX), SORTIE_OP(BtnOnRateUSClick), SORTIE_OP(BtnOnPrivacyPolicyLink),
                SORTIE_OP(BtnOnMoreGameClick), SORTIE_OP(BtnOnQuit), SORTIE_OP(LoadLevel), SORTIE_OP(AddTotalCoins), SORTIE_OP(SetFireState),
                SORTIE_OP(TriggerGameplay), SORTIE_OP(ChangeGameQuality), SORTIE_OP(SetQuatlity),
                SORTIE_OP(TriggerGameLog))
