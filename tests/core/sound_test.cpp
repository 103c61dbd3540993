// The sound player: music tracks, switches and the odds of voice lines.
#include <gtest/gtest.h>

#include <functional>

#include "core/sound_manager.h"
#include "game_support/game_fixture.h"
#include "mission/game_manager.h"

namespace {

// Checks which clips a sound player starts, how often, and whether its sound switch is obeyed. The
// fixture wires one player to separate music and effects sources and fills its clip lists, so
// music is judged by the state of the first source and effects by the number of sounds on the
// second. Tests call the trigger methods directly. The isSound flag and the kill counter live on
// the player and carry over between calls, so a test that loops over cases sets the flag again and
// stops the effects source before counting.
class SoundTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    eng::SceneObject* o = world.CreateObject("Sound");
    music = world.CreateObject("Music", o)->AddComponent<eng::AudioSource>();
    effects = world.CreateObject("Effects", o)->AddComponent<eng::AudioSource>();
    sound = o->AddComponent<SoundManagerScript>();
    sound->musicSource = music;
    sound->soundSource = effects;
    sound->mainMenuMusic = gametest::TestClip("t_menu", 30);
    sound->gameplayMusic = gametest::TestClip("t_game", 30);
    sound->gameplayCompletedMusic = gametest::TestClip("t_win", 30);
    sound->gameplayFailedMusic = gametest::TestClip("t_lose", 30);
    auto clips = [](const char* n) { return std::vector<eng::AudioClip*>{gametest::TestClip(n, 30)}; };
    // Two button clips make 0 and 1 the valid numbers; the gating test relies on 2 and -1 having
    // none.
    sound->btnClickSFX = {gametest::TestClip("t_btn0", 30), gametest::TestClip("t_btn1", 30)};
    sound->atHeadshots = clips("t_hs");
    sound->atReloading = clips("t_rl");
    sound->atGrenade = clips("t_gr");
    sound->deathSFX = clips("t_death");
    sound->atEnemyKill = clips("t_kill");
    sound->atMissionComlpete = clips("t_done");
    sound->otherSFX = clips("t_other");
  }
  std::size_t Effects() const { return effects->soundCount(); }
  eng::AudioSource* music = nullptr;
  eng::AudioSource* effects = nullptr;
  SoundManagerScript* sound = nullptr;
};

TEST_F(SoundTest, EachMusicTrackReplacesTheLastAndUnknownIdsLeaveSilence) {
  struct Case {
    int id;
    const char* clip;  // null: nothing plays
    float volume;
    bool loop;
  };
  for (const Case& c : {Case{0, "t_menu", 1.0f, true}, Case{1, "t_game", 0.25f, true}, Case{2, "t_win", 1.0f, false},
                        Case{3, "t_lose", 1.0f, false}, Case{5, nullptr, 0, false}, Case{-1, nullptr, 0, false}}) {
    sound->TriggerMusic(0);  // something is playing before each request
    Frame();
    // A menu track is already playing, so the unknown ids 5 and -1 must stop it, not merely fail
    // to start a new one.
    sound->TriggerMusic(c.id);
    Frame();
    SCOPED_TRACE(c.id);
    if (!c.clip) {
      EXPECT_FALSE(music->isPlaying());
      continue;
    }
    ASSERT_TRUE(music->isPlaying());
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->name(), c.clip);
    EXPECT_FLOAT_EQ(music->volume, c.volume);
    EXPECT_EQ(music->loop, c.loop);
    EXPECT_EQ(music->soundCount(), 1u) << "one track at a time";
  }
}

TEST_F(SoundTest, KillLinePlaysOnTheFirstAndEveryThirdKillAfter) {
  eng::SceneObject* gmObj = world.CreateObject("GM");
  eng::SceneObject* banner = world.CreateObject("Headshot");
  banner->SetActive(false);
  // The player looks at this banner before a kill line. It starts inactive here so that it does
  // not block the first ten kills.
  gmObj->AddComponent<GameManagerScript>()->headshot = banner;
  std::vector<int> playedOn;
  for (int kill = 1; kill <= 10; ++kill) {
    const std::size_t before = Effects();
    sound->TriggerAtEnemyKillVO();
    // Sounds pile up on the source, so growth over the earlier count is what shows that this kill
    // was voiced.
    if (Effects() > before) playedOn.push_back(kill);
  }
  EXPECT_EQ(playedOn, (std::vector<int>{1, 4, 7, 10}));

  // `rand` is compared before and after: a kill silenced by the banner must not use up a place in
  // the one-in-three cycle.
  const int counted = sound->rand;
  banner->SetActive(true);
  const std::size_t before = Effects();
  sound->TriggerAtEnemyKillVO();
  EXPECT_EQ(Effects(), before) << "no kill line over the headshot banner";
  EXPECT_EQ(sound->rand, counted);
}

TEST_F(SoundTest, KillLineNeedsAMissionAndTheSoundSwitch) {
  sound->TriggerAtEnemyKillVO();
  EXPECT_EQ(Effects(), 0u) << "no mission manager";
  world.CreateObject("GM")->AddComponent<GameManagerScript>();
  // The mission manager now exists, so the switch is the reason left for silence.
  sound->isSound = false;
  sound->TriggerAtEnemyKillVO();
  EXPECT_EQ(Effects(), 0u);
}

TEST_F(SoundTest, ShortVoiceLinesPlaySixTimesInElevenAndOnlyWithSoundOn) {
  struct Case {
    const char* what;
    std::function<void()> trigger;
  };
  const std::vector<Case> cases = {{"headshot", [&] { sound->TriggerHeadshot(); }},
                                   {"reload", [&] { sound->TriggerAtReloadingVO(); }},
                                   {"grenade", [&] { sound->TriggerAtGrenadeThrowVO(); }},
                                   {"death", [&] { sound->TriggerHumanDeathSFX(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound->isSound = true;
    // About 1200 of 2200 calls should play. The standard error of the share is near 0.011, so the
    // tolerance of 0.04 leaves almost four of them for chance.
    constexpr int kCalls = 2200;
    int played = 0;
    for (int i = 0; i < kCalls; ++i) {
      // Clears the previous call's sound, so a count above zero belongs to this call alone.
      effects->Stop();
      c.trigger();
      played += Effects() > 0;
    }
    const double share = static_cast<double>(played) / kCalls;
    EXPECT_NEAR(share, 6.0 / 11.0, 0.04);
    effects->Stop();
    sound->isSound = false;
    // One silent call proves little when 5 in 11 are silent anyway; fifty in a row would be
    // practically impossible with the line still enabled.
    for (int i = 0; i < 50; ++i) c.trigger();
    EXPECT_EQ(Effects(), 0u);
  }
}

TEST_F(SoundTest, SwitchGatedEffectsFollowTheSoundSwitch) {
  struct Case {
    const char* what;
    std::function<void()> play;
    bool gated;  // plays only with sound on
  };
  const std::vector<Case> cases = {
      {"button", [&] { sound->TriggerBtnSFX(1); }, true},
      {"mission complete", [&] { sound->TriggerAtMissionComplteVO(); }, true},
      {"other", [&] { sound->TriggerOtherSFX(7); }, true},
      {"coin", [&] { sound->TriggerCoinSFX(); }, false},
  };
  // The fixture leaves the coin clip unset, so it is supplied here.
  sound->coinsSFX = gametest::TestClip("t_coin", 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool on : {true, false}) {
      effects->Stop();
      sound->isSound = on;
      c.play();
      // The coin sound is the ungated row and is expected once in both passes; the others drop to
      // zero when the switch is off.
      EXPECT_EQ(Effects(), (on || !c.gated) ? 1u : 0u) << "sound " << (on ? "on" : "off");
    }
  }
  effects->Stop();
  // The loop ended with sound off, which would silence the button whatever its number.
  sound->isSound = true;
  sound->TriggerBtnSFX(2);
  sound->TriggerBtnSFX(-1);
  EXPECT_EQ(Effects(), 0u) << "a button sound number without a clip plays nothing";
}

}  // namespace
