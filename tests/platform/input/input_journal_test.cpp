// Input journals: what the sources wrote, frame by frame, comes back the same
// from the file and, fed in place of the sources, gives every frame the same
// input; the on-screen controls' own writes are left out (they follow from the
// pointer events) and the live sources are ignored while a replay runs. A
// file that is damaged or cut short anywhere is refused whole, with the file
// and the byte named.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/input.h"
#include "platform/input/input_journal.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace {
using namespace eng;

InputWrite W(InputWrite::Kind k, int source, std::string name, int index, Vec2 v, bool held) {
  return InputWrite::Make(k, source, std::move(name), index, v, held);
}

// Every kind of write, a view change and a change of frame duration.
std::vector<JournalFrame> Sample() {
  std::vector<JournalFrame> f(4);
  f[0].dt = 1 / 60.f;
  f[0].viewChanged = true;
  f[0].view = {1280, 720, false};
  f[0].writes = {W(InputWrite::Button, 2, "Fire1", 0, {0, 0}, true), W(InputWrite::Axis, 2, "Vertical", 0, {-0.75f, 0}, false),
                 W(InputWrite::AxisDelta, 0, "Mouse X", 0, {3.5f, 0}, false), W(InputWrite::Key, 3, "space", 0, {0, 0}, true)};
  f[1].dt = 1 / 60.f;
  f[1].writes = {W(InputWrite::MousePosition, 0, "", 0, {10, 700}, false), W(InputWrite::MouseButton, 3, "", 1, {0, 0}, true),
                 W(InputWrite::Scroll, 0, "", 0, {0, -1}, false), W(InputWrite::TouchDown, 0, "", 2, {5, 6}, false),
                 W(InputWrite::TouchMove, 0, "", 2, {7, 8}, false), W(InputWrite::Button, 2, "Fire1", 0, {0, 0}, false)};
  f[2].dt = 0.25f;
  f[2].viewChanged = true;
  f[2].view = {800, 600, true};
  f[2].writes = {W(InputWrite::TouchUp, 0, "", 2, {7, 8}, false), W(InputWrite::TouchCancel, 0, "", 4, {0, 0}, false),
                 W(InputWrite::ReleaseAll, 0, "", 0, {0, 0}, false), W(InputWrite::SourceGone, 3, "", 0, {0, 0}, false)};
  f[3].dt = 0.25f;
  return f;
}

bool SameFrames(const std::vector<JournalFrame>& a, const std::vector<JournalFrame>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].dt != b[i].dt || a[i].viewChanged != b[i].viewChanged || (a[i].viewChanged && !(a[i].view == b[i].view)) ||
        a[i].writes != b[i].writes)
      return false;
  return true;
}

TEST(InputJournal, ComesBackAsWritten) {
  const std::map<std::string, std::string> header{{"seed", "7"}, {"pref haveCoins", "int 1200"}, {"scene", ""}};
  const std::string bytes = JournalWriter::Encode(header, Sample());
  const Journal j = Journal::Parse(bytes, "sample.journal");
  EXPECT_EQ(j.header, header);
  EXPECT_TRUE(SameFrames(j.frames, Sample()));

  // The file writer gives the same bytes, and leaves out levels a source repeats.
  const auto file = std::filesystem::path(testing::TempDir()) / ("journal-" + std::to_string(::getpid()));
  {
    JournalWriter w(file, header);
    JournalView view;
    for (const JournalFrame& f : Sample()) {
      if (f.viewChanged) view = f.view;
      w.View(view);  // every frame: written only when it changed
      for (const InputWrite& x : f.writes) {
        w.Add(x);
        if (x.kind == InputWrite::Axis) w.Add(x);  // repeated: nothing more is written
      }
      w.EndFrame(f.dt);
    }
    w.Finish();
  }
  EXPECT_TRUE(SameFrames(Journal::Read(file).frames, Sample()));
  std::filesystem::remove(file);
}

TEST(InputJournal, RefusesDamagedFilesWhole) {
  const std::string good = JournalWriter::Encode({{"seed", "1"}}, Sample());
  // Cut short anywhere: refused, never read as a shorter run.
  for (std::size_t n = 0; n < good.size(); ++n) {
    try {
      Journal::Parse(good.substr(0, n), "cut.journal");
      ADD_FAILURE() << "a journal cut to " << n << " bytes was accepted";
    } catch (const JournalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("journal cut.journal: ", 0), 0u) << e.what();
    }
  }
  const std::string head = good.substr(0, 8) + std::string("\x01\x04seed\x01" "1", 8);  // magic and a one-entry header
  const auto nan = std::string("\x01") + std::string("\x00\x00\xc0\x7f", 4);
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"not a journal", "SORTIEX\x01", "not a journal"},
      {"a later version", std::string("SORTIEJ\x02", 8) + "\x00\xff\x00", "version 2"},
      {"unknown record", head + "\x07", "unknown record 7"},
      {"name index past the names", head + std::string("\x02\x01" "a" "\x10\x00\x01\x01", 8), "name index 1 is out of range"},
      {"name index before any name", head + std::string("\x10\x00\x00\x01", 4), "before any name"},
      {"held flag 2", head + std::string("\x02\x01" "a" "\x10\x00\x00\x02", 8), "neither 0 nor 1"},
      {"a source past the holders", head + std::string("\x15\xff\xff\x7f\x00\x01", 6), "source"},
      {"a frame duration that is not a number", head + nan, "not a finite number"},
      {"a frame before any duration", head + std::string("\x00", 1), "before any frame duration"},
      {"a frame count that does not match", head + std::string("\x01\x00\x00\x80\x3f\xff\x02", 7), "end mark for 2 frames after 1"},
      {"bytes after the end", head + std::string("\xff\x00\x00", 3), "bytes after the end mark"},
      {"a header text longer than any header", good.substr(0, 8) + "\x01\xff\xff\x7f", "out of range"},
      {"an overlong number", head + std::string("\x02") + std::string(11, '\xff'), "overlong"},
  };
  for (const auto& c : cases) {
    try {
      Journal::Parse(c.bytes, "bad.journal");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const JournalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(" at byte "), std::string::npos) << c.name << ": " << e.what();
    }
  }
  EXPECT_THROW(Journal::Read("/nonexistent/x.journal"), JournalError);
}

// What a frame's code sees of the input.
struct Seen {
  bool fire, fireDown, fireUp, jumpDown;
  float vertical, mouseX;
  std::size_t touches;
  bool operator==(const Seen&) const = default;
};
Seen Look(const InputSystem& in) {
  return {in.GetButton("Fire1"), in.GetButtonDown("Fire1"), in.GetButtonUp("Fire1"), in.GetButtonDown("Jump"),
          in.GetAxisRaw("Vertical"), in.GetAxisRaw("Mouse X"), in.touches().size()};
}

TEST(InputJournal, ReplayedWritesGiveEveryFrameTheSameInput) {
  std::vector<Seen> recorded;
  std::vector<JournalFrame> frames;
  {
    World world(1);
    InputSystem& in = world.Sys<InputSystem>();
    std::vector<InputWrite> writes;
    in.SetRecorder([&](const InputWrite& w) { writes.push_back(w); });
    ScriptedInput& s = in.scripted();
    s.Hold("Fire1", 3);
    s.SetAxis("Vertical", 0.5f);
    s.AddAxisDelta("Mouse X", 2);
    s.AfterFrames(2, [](ScriptedInput& x) { x.Tap("Jump"); x.TouchDown(0, {100, 100}); });
    s.AfterFrames(4, [](ScriptedInput& x) { x.TouchUp(0, {120, 100}); x.SetAxis("Vertical", 0); });
    for (int i = 0; i < 8; ++i) {
      if (i == 5) in.controls().SetButton("Aim", true);  // the on-screen controls: not journaled
      world.Step(1 / 60.f);
      frames.push_back({1 / 60.f, false, {}, std::move(writes)});
      writes.clear();
      recorded.push_back(Look(in));
    }
    for (const JournalFrame& f : frames)
      for (const InputWrite& w : f.writes) EXPECT_NE(w.name, "Aim");
  }
  World world(1);
  InputSystem& in = world.Sys<InputSystem>();
  in.StartReplay();
  in.scripted().Press("Jump");  // a live source during a replay: ignored
  for (std::size_t i = 0; i < frames.size(); ++i) {
    in.QueueReplay(frames[i].writes);
    world.Step(frames[i].dt);
    EXPECT_EQ(Look(in), recorded[i]) << "frame " << i;
  }
}

}  // namespace
