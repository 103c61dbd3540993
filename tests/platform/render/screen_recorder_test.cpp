// Screens on record: a screen is written once it has been open its settle
// time, with the picture of that frame; one that closes sooner keeps the last
// frame it was seen in; numbers follow the opening order, reopening included;
// nothing is recorded (or costs more than a lookup) while recording is off.
// Pictures here come from a stand-in for the renderer that stamps each one
// with its frame number, so a file read back tells which frame it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/screen_recorder.h"

namespace {
using namespace eng;
namespace fs = std::filesystem;

constexpr float kDt = 0.1f;  // ten frames a second: a 0.6 s settle is six frames

class ScreenRecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("screens-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  ScreenRecorder& Record() {
    ScreenRecorder& r = world.Sys<ScreenRecorder>();
    r.Start(dir, [this] {
      ++grabs;
      Pixmap p(2, 2);
      p.At(0, 0)[0] = static_cast<std::uint8_t>(world.time().frameCount);
      p.At(0, 0)[3] = 255;
      return p;
    });
    return r;
  }
  // One frame as the app runs it: the world's step, then the recorder.
  void Frame() {
    world.Step(kDt);
    if (ScreenRecorder* r = world.FindSys<ScreenRecorder>()) r->AfterFrame();
  }
  // The frame number a written picture was taken in.
  int FrameIn(const std::string& file) {
    Pixmap p;
    std::string error;
    EXPECT_TRUE(ReadPng((dir / file).string(), p, &error)) << error;
    return p.empty() ? -1 : p.At(0, 0)[0];
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  World world{1};
  fs::path dir;
  int grabs = 0;
};

TEST_F(ScreenRecorderTest, WritesEachScreenOnceSettledInOpeningOrder) {
  ScreenRecorder& r = Record();
  SceneObject* pause = world.CreateObject("Pause");
  SceneObject* popup = world.CreateObject("Popup");
  ScreenRecorder::Opened(*pause, "pause");                    // frame 0, settles after 0.6 s
  Frame();                                                    // frame 1
  ScreenRecorder::Opened(*popup, "popup", 0.2f);              // settles first, numbered second
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(Files(), (std::vector<std::string>{"000-pause.png", "001-popup.png"}));
  EXPECT_EQ(FrameIn("001-popup.png"), 3);
  EXPECT_EQ(FrameIn("000-pause.png"), 6);
  EXPECT_FALSE(r.waiting());
  const int grabsSoFar = grabs;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(grabs, grabsSoFar) << "no pictures while no screen waits";

  // Opening the same panel again is a new screen with the next number.
  pause->SetActive(false);
  pause->SetActive(true);
  ScreenRecorder::Opened(*pause, "pause");
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(Files().back(), "002-pause.png");
}

TEST_F(ScreenRecorderTest, AScreenClosedBeforeItSettledKeepsTheLastFrameItWasIn) {
  Record();
  SceneObject* banner = world.CreateObject("Banner");
  SceneObject* flash = world.CreateObject("Flash");
  SceneObject* gone = world.CreateObject("Gone");
  ScreenRecorder::Opened(*banner, "banner");
  ScreenRecorder::Opened(*gone, "gone");
  Frame();  // frame 1: both seen
  Frame();  // frame 2: both seen
  banner->SetActive(false);
  world.Destroy(gone);
  Frame();  // frame 3: both gone
  ScreenRecorder::Opened(*flash, "flash");
  flash->SetActive(false);  // closed in the frame it opened: never drawn
  std::string log;
  log::SetCapture(&log);
  for (int i = 0; i < 8; ++i) Frame();
  log::SetCapture(nullptr);
  EXPECT_EQ(Files(), (std::vector<std::string>{"000-banner.png", "001-gone.png"}));
  EXPECT_EQ(FrameIn("000-banner.png"), 2);
  EXPECT_EQ(FrameIn("001-gone.png"), 2);
  EXPECT_NE(log.find("'flash' closed in the frame it opened"), std::string::npos) << log;
}

TEST_F(ScreenRecorderTest, TheEndOfTheRunWritesWhatStillWaits) {
  ScreenRecorder& r = Record();
  SceneObject* hud = world.CreateObject("HUD");
  ScreenRecorder::Opened(*hud, "hud");
  ScreenRecorder::Opened(world, "overlay");  // nothing to watch: waits for its time
  Frame();
  r.Finish();
  EXPECT_EQ(Files(), (std::vector<std::string>{"000-hud.png", "001-overlay.png"}));
  EXPECT_EQ(FrameIn("000-hud.png"), 1);
}

TEST_F(ScreenRecorderTest, ThePanelComponentRecordsEachShowing) {
  Record();
  SceneObject* panel = world.CreateObject("Store Panel");
  panel->SetActive(false);
  panel->AddComponent<RecordedScreen>();
  panel->SetActive(true);
  for (int i = 0; i < 7; ++i) Frame();
  panel->SetActive(false);
  panel->GetComponent<RecordedScreen>()->screenName = "store";
  panel->SetActive(true);
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(Files(), (std::vector<std::string>{"000-Store-Panel.png", "001-store.png"}));
}

TEST_F(ScreenRecorderTest, OffRecordsNothing) {
  SceneObject* hud = world.CreateObject("HUD");
  ScreenRecorder::Opened(*hud, "hud");
  hud->AddComponent<RecordedScreen>();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(world.FindSys<ScreenRecorder>(), nullptr);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ScreenRecorderTest, NamesBecomeSafeFileNames) {
  const struct {
    const char* name;
    const char* stem;
  } cases[] = {
      {"mission-complete", "mission-complete"},
      {"Pause screen!", "Pause-screen-"},
      {"../../etc/passwd", "------etc-passwd"},
      {"", "screen"},
      {"a/b\\c", "a-b-c"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenRecorder::FileStem(c.name), c.stem) << c.name;
}

TEST_F(ScreenRecorderTest, AFolderThatCannotBeMadeIsAnError) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  ScreenRecorder& r = world.Sys<ScreenRecorder>();
  try {
    r.Start(dir / "file" / "sub", [] { return Pixmap(1, 1); });
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "file" / "sub").string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(r.recording());
}

}  // namespace
