// First-run seeding of the preference store, the saved keys' texts and the
// companion switch. The expectations spell every key as text on purpose: the
// texts are the saved format, so a renamed constant must fail here.
#include <gtest/gtest.h>

#include <cctype>
#include <variant>

#include "core/player_prefs_manager.h"
#include "core/saved_keys.h"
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
  // The order counts, because the table test below compares it with the seeding order. New keys
  // belong at their place in that order, and "v1.0" must stay last since that test removes the
  // final entry as the marker.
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

// Turns a stored entry into the variant used by the expectations, picking the field that its type
// tag names. The return after the switch is reached only by a tag outside the three types.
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
  // Matched keys are erased from this map as the test goes on, so whatever is left at the end was
  // written without being expected.
  std::map<std::string, eng::PrefValue> got;
  for (const PrefEntry& e : store.All()) got[e.key] = ValueOf(e);

  const std::string name = std::get<std::string>(got.at("PlayerName"));
  // "Soldier" has 7 characters, so "Soldier45454" leaves "45454". The min keeps substr from
  // throwing on a shorter name, which then fails the checks below with a readable message.
  const std::string digits = name.substr(std::min<std::size_t>(7, name.size()));
  ASSERT_EQ(name.substr(0, 7), "Soldier") << name;
  ASSERT_EQ(digits.size(), 5u) << name;
  for (char ch : digits) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << name;
  const int n = std::stoi(digits);
  // The lower bound can be drawn and the upper cannot, so 84645 is the highest number allowed.
  EXPECT_GE(n, 45454);
  EXPECT_LT(n, 84646);
  got.erase("PlayerName");

  for (const Expected& e : FirstRunValues()) {
    auto it = got.find(e.key);
    // A missing key is reported without ending the test, so one run lists them all. The continue
    // is needed because the end iterator must not be read or erased.
    if (it == got.end()) {
      ADD_FAILURE() << e.key << " was not written";
      continue;
    }
    EXPECT_EQ(it->second, e.value) << e.key;
    got.erase(it);
  }
  for (const auto& [key, value] : got) ADD_FAILURE() << key << " was written but is not a first-run key";
  // The default of -1 tells an absent key from one stored as 0; with a default of 0 a wrongly
  // written 0 would go unnoticed.
  EXPECT_EQ(store.GetInt("IsEpisode_4", -1), -1) << "episode 5 stays locked until an unlock rule opens it";
  EXPECT_EQ(store.GetInt("Daily_Rewards_Count_", -1), -1);
}

TEST(SavedKeys, FirstRunTableIsWrittenInItsOrderWithTheMarkerLast) {
  // The seeding walks the table in order; the marker comes after it.
  const std::vector<keys::FirstRunEntry>& table = keys::FirstRunTable();
  // The expected order is rebuilt from FirstRunValues. "PlayerName" is missing there because its
  // value is random, so it is put back right after "EquipedWeaponID", where the seeding writes it.
  std::vector<std::string> got, want;
  for (const keys::FirstRunEntry& e : table) got.push_back(e.key);
  for (const Expected& e : FirstRunValues()) {
    want.push_back(e.key);
    if (want.back() == "EquipedWeaponID") want.push_back("PlayerName");
  }
  // The marker is not part of the table. Written last, it proves that all the values before it
  // were stored.
  want.pop_back();  // "v1.0"
  EXPECT_EQ(got, want);
  EXPECT_EQ(keys::firstRunMarker, "v1.0");
}

TEST(SavedKeys, FamiliesJoinPrefixAndIndexWithoutSeparator) {
  struct Case {
    std::string got;
    const char* want;
  };
  // These texts are the keys in players' saved data, so a changed separator or prefix would make
  // existing values unreachable.
  for (const Case& c : {Case{keys::Episode(0), "Episode_0"}, Case{keys::IsEpisode(4), "IsEpisode_4"},
                        Case{keys::isFemaleCompanion(5), "isFemaleCompanion_5"}, Case{keys::CReward(12), "CReward12"},
                        Case{keys::LevelCountEnv(3), "LevelCountEnv3"}, Case{keys::Env(1), "Env_1"},
                        Case{keys::isEnv(7), "isEnv_7"}, Case{keys::WeaponTrial(keys::AM_RIFLE), "AM-RIFLE_trial"}})
    EXPECT_EQ(c.got, c.want);
  // Keys that cannot be identifiers keep their texts.
  EXPECT_EQ(keys::firstTime, "1st_time");
  EXPECT_EQ(keys::firstTimeEvent, "1st_timeEvent");
  EXPECT_EQ(keys::DOUBLE_GLOCK_PISTOL, "DOUBLE-GLOCK-PISTOL");
}

TEST_F(SavedStateTest, PlayerNamesSpreadOverTheWholeRange) {
  // Both start beyond the possible numbers, so the first draw replaces them.
  int lo = 1 << 30, hi = 0;
  for (int i = 0; i < 400; ++i) {
    // Seeding goes to whichever store is current, so every round gets an empty one. The generator
    // is the world's and carries on between rounds, which is what makes the names differ.
    eng::PrefsStore fresh;
    eng::Prefs::SetCurrent(&fresh);
    PlayerPrefsManager::SeedFirstRun(world.random());
    const int n = std::stoi(fresh.GetString("PlayerName").substr(7));
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  // The last `fresh` has been destroyed by now, so the fixture's own store must be made current
  // again before anything else uses the preferences.
  eng::Prefs::SetCurrent(&store);
  EXPECT_GE(lo, 45454);
  EXPECT_LT(hi, 84646);
  // The range holds 84646 - 45454 = 39192 numbers. With 400 even draws the lowest and highest lie
  // near its ends, so a spread of 30000 leaves ample room for chance.
  EXPECT_GT(hi - lo, 30000) << "the draw must cover the range, not a corner of it";
}

TEST_F(SavedStateTest, LaterStartsKeepWhatThePlayerChanged) {
  Start();
  const std::string name = store.GetString("PlayerName");
  // The changed values all differ from the seeded ones, 1, 0 and 2.6, so a second seeding would
  // show in each of them.
  store.SetInt("isMusic", 0);
  store.SetInt("haveCoins", 1234);
  store.SetFloat("ControllerSensitivity", 4.1f);
  // A second manager becomes active on the same store. The marker from the first start is present,
  // so nothing may be seeded again, and the name must not be drawn anew.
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
  // The store holds values but no marker, and the marker alone decides. Both values must therefore
  // return to their seeds, 1 and 0, and the marker must be written this time.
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
  // The comparison is exact: "On" with a capital letter reads as off, so only "on" or a key that
  // was never written counts as on.
  for (const Case& c : {Case{nullptr, true}, Case{"on", true}, Case{"off", false}, Case{"On", false}}) {
    eng::PrefsStore fresh;
    eng::Prefs::SetCurrent(&fresh);
    // The null case must leave the key absent, since that is the state it tests.
    if (c.stored) fresh.SetString("f_companion", c.stored);
    EXPECT_EQ(playerprefz::GetCompanion(), c.expected) << (c.stored ? c.stored : "(absent)");
  }
  // The setter's results are read from `store` below, so it has to be current again; the stores
  // used in the loop no longer exist.
  eng::Prefs::SetCurrent(&store);
  playerprefz::SetCompanion_ON(false);
  EXPECT_EQ(store.GetString("f_companion"), "off");
  playerprefz::SetCompanion_ON(true);
  EXPECT_EQ(store.GetString("f_companion"), "on");
}

}  // namespace
