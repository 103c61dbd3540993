// The committed sounds: every file is one the engine reads, in the house
// format, and the sounds the game relies on are all there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_clip.h"

using namespace eng;

// A clip that fails to load ends the test at once, because the lines below it dereference the
// pointer. The format checks only record their failures, so one run reports every clip in the
// wrong format, each named by the trace.
TEST(AudioAssets, EveryFileIsAReadableMonoClip) {
  const std::vector<std::string> names = AudioClips::Available();
  // With an empty list the loop would check nothing and the test would pass, so an empty or
  // misplaced folder has to fail here.
  ASSERT_FALSE(names.empty()) << AudioClips::Folder();
  std::uintmax_t bytes = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const AudioClip* clip = AudioClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.03f);
    bytes += std::filesystem::file_size(clip->file());
  }
  // The limit is 3,145,728 bytes for all clips together, summed from their sizes on disk.
  EXPECT_LT(bytes, 3u * 1024 * 1024) << "the sound folder should stay small";
}

TEST(AudioAssets, TheGamesSoundsArePresent) {
  struct Want {
    const char* name;
    float minLength, maxLength;
  };
  const Want wanted[] = {
      {"rifle_shot", 0.1f, 1.5f},      {"pistol_shot", 0.1f, 1.5f},     {"shotgun_shot", 0.1f, 1.5f},
      {"sniper_shot", 0.1f, 2.0f},     {"machinegun_shot", 0.05f, 0.5f}, {"launcher_shot", 0.2f, 2.0f},
      {"reload", 0.5f, 3.0f},          {"dry_fire", 0.03f, 0.3f},       {"footstep_1", 0.05f, 0.5f},
      {"knife_swish", 0.1f, 1.0f},     {"explosion", 1.0f, 4.0f},       {"grenade_pin", 0.1f, 1.0f},
      {"coin", 0.1f, 1.0f},            {"button_click", 0.03f, 0.3f},   {"hit_impact", 0.05f, 0.5f},
      {"music_menu", 10.0f, 20.0f},    {"music_gameplay", 10.0f, 20.0f}, {"stinger_win", 1.0f, 6.0f},
      {"stinger_lose", 1.0f, 6.0f},    {"vo_headshot", 0.3f, 2.0f},     {"vo_reloading", 0.3f, 2.0f},
      {"vo_grenade_out", 0.3f, 2.0f},  {"vo_enemy_down", 0.3f, 2.0f},   {"vo_mission_complete", 0.3f, 2.5f},
      {"vo_mission_failed", 0.3f, 2.5f}, {"vo_double_kill", 0.3f, 2.0f}, {"vo_triple_kill", 0.3f, 2.0f},
  };
  // Both bounds are inclusive and in seconds: a rifle_shot of 0.1 s or 1.5 s still passes. A
  // missing clip ends the test, so the entries after it go unchecked in that run.
  for (const Want& w : wanted) {
    SCOPED_TRACE(w.name);
    const AudioClip* clip = AudioClips::Get(w.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), w.minLength);
    EXPECT_LE(clip->length(), w.maxLength);
  }
}
