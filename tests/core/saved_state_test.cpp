// First-run seeding of the preference store and the companion switch.
#include <gtest/gtest.h>

#include <cctype>
#include <variant>

#include "core/player_prefs_manager.h"
#include "core/playerprefz.h"
#include "game_support/game_fixture.h"

namespace {

using eng::PrefEntry;
using eng::PrefType;

struct Expected {
  const char* key;
  eng::PrefValue value;
};

// Every key the first run writes and its value ("PlayerName" is checked apart).
const std::vector<Expected>& FirstRunValues() {
  static const std::vector<Expected> v = {
      {"sensitivity", 2.6f},        {"ControllerSensitivity", 2.6f}, {"isAutoFire", 1},
      {"MMT", 0},                   {"isSound", 1},                  {"isMusic", 1},
      {"GameQuality", 0},           {"GrenadeCounter", 3},           {"EquipedWeaponID", 0},
      {"PrimaryWeaponID", 0},       {"haveCoins", 0},                {"Episode_0", 0},
      {"Episode_1", 0},             {"Episode_2", 0},                {"Episode_3", 0},
      {"Episode_4", 0},             {"IsEpisode_0", 1},              {"IsEpisode_1", 1},
      {"IsEpisode_2", 1},           {"IsEpisode_3", 1},              {"isSelectedFemaleCompanion", 4},
      {"isFemaleCompanion_0", 0},   {"isFemaleCompanion_1", 0},      {"isFemaleCompanion_2", 0},
      {"isFemaleCompanion_3", 0},   {"isFemaleCompanion_4", 4},      {"isFemaleCompanion_5", 0},
      {"tommyrifle", 1},            {"shotgun2", 0},                 {"smg3", 0},
      {"pdr", 0},                   {"doublepistol", 0},             {"qkgun", 0},
      {"thumper", 0},               {"sniper", 0},                   {"minigun", 0},
      {"rpg", 0},                   {"music", 0.6f},                 {"sound", 0.5f},
      {"playerIconID", 3},          {"SelectedFlagID", 0},           {"PlayerKills", 0},
      {"PlayerHeadshots", 0},       {"haveGrenades", 0},             {"haveHealthKit", 0},
      {"isTDMT", 0},                {"PlayerKillRank", 100},         {"PlayerHeadshotRank", 100},
      {"isTDMPlayed", 0},           {"isChecked", 1},                {"v1.0", 1},
  };
  return v;
}

eng::PrefValue ValueOf(const PrefEntry& e) {
  switch (e.type) {
    case PrefType::Int: return e.int_value;
    case PrefType::Float: return e.float_value;
    case PrefType::String: return e.string_value;
  }
  return 0;
}

class SavedStateTest : public gametest::GameTest {
 protected:
  // What the start-up scene does: a PlayerPrefsManager becomes active.
  void Start() { world.CreateObject("prefs")->AddComponent<PlayerPrefsManager>(); }
};

TEST_F(SavedStateTest, FreshStoreGetsExactlyTheFirstRunValues) {
  Start();
  std::map<std::string, eng::PrefValue> got;
  for (const PrefEntry& e : store.All()) got[e.key] = ValueOf(e);

  const std::string name = std::get<std::string>(got.at("PlayerName"));
  const std::string digits = name.substr(std::min<std::size_t>(7, name.size()));
  ASSERT_EQ(name.substr(0, 7), "Soldier") << name;
  ASSERT_EQ(digits.size(), 5u) << name;
  for (char ch : digits) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << name;
  const int n = std::stoi(digits);
  EXPECT_GE(n, 45454);
  EXPECT_LT(n, 84646);
  got.erase("PlayerName");

  std::map<std::string, eng::PrefValue> want;
  for (const Expected& e : FirstRunValues()) want[e.key] = e.value;
  EXPECT_EQ(got, want);
  EXPECT_EQ(store.GetInt("IsEpisode_4", -1), -1) << "episode 5 stays locked until an unlock rule opens it";
  EXPECT_EQ(store.GetInt("Daily_Rewards_Count_", -1), -1);
}

TEST_F(SavedStateTest, PlayerNamesSpreadOverTheWholeRange) {
  int lo = 1 << 30, hi = 0;
  for (int i = 0; i < 400; ++i) {
    eng::PrefsStore fresh;
    eng::Prefs::SetCurrent(&fresh);
    PlayerPrefsManager::SeedFirstRun(world.random());
    const int n = std::stoi(fresh.GetString("PlayerName").substr(7));
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  eng::Prefs::SetCurrent(&store);
  EXPECT_GE(lo, 45454);
  EXPECT_LT(hi, 84646);
  EXPECT_GT(hi - lo, 30000) << "the draw must cover the range, not a corner of it";
}

TEST_F(SavedStateTest, LaterStartsKeepWhatThePlayerChanged) {
  Start();
  const std::string name = store.GetString("PlayerName");
  store.SetInt("isMusic", 0);
  store.SetInt("haveCoins", 1234);
  store.SetFloat("ControllerSensitivity", 4.1f);
  Start();
  EXPECT_EQ(store.GetInt("isMusic"), 0);
  EXPECT_EQ(store.GetInt("haveCoins"), 1234);
  EXPECT_FLOAT_EQ(store.GetFloat("ControllerSensitivity"), 4.1f);
  EXPECT_EQ(store.GetString("PlayerName"), name);
}

TEST_F(SavedStateTest, InterruptedFirstRunStartsOverInFull) {
  // A run that died before "v1.0" was written: every value is written again.
  store.SetInt("isMusic", 0);
  store.SetInt("haveCoins", 99);
  Start();
  EXPECT_EQ(store.GetInt("isMusic"), 1);
  EXPECT_EQ(store.GetInt("haveCoins"), 0);
  EXPECT_EQ(store.GetInt("v1.0"), 1);
}

TEST_F(SavedStateTest, CompanionSwitchReadsOnUnlessOff) {
  struct Case {
    const char* stored;  // null: never written
    bool expected;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"on", true}, Case{"off", false}, Case{"On", false}}) {
    eng::PrefsStore fresh;
    eng::Prefs::SetCurrent(&fresh);
    if (c.stored) fresh.SetString("f_companion", c.stored);
    EXPECT_EQ(playerprefz::GetCompanion(), c.expected) << (c.stored ? c.stored : "(absent)");
  }
  eng::Prefs::SetCurrent(&store);
  playerprefz::SetCompanion_ON(false);
  EXPECT_EQ(store.GetString("f_companion"), "off");
  playerprefz::SetCompanion_ON(true);
  EXPECT_EQ(store.GetString("f_companion"), "on");
}

}  // namespace
