// Button edges: held / down / up per frame from the transitions sources report
// between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/edge_latch.h"

namespace {

// One frame: the writes before its latch ("a+" source a presses, "b-" source b
// releases, "R" release all), then the expected state "h d u" as three flags.
struct Frame {
  std::string writes;
  std::string want;  // e.g. "110": held, down, not up
};

TEST(EdgeLatch, EachTransitionShowsOnAFrameOfItsOwn) {
  const struct {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"press, hold, release", {{"a+", "110"}, {"", "100"}, {"a-", "001"}, {"", "000"}}},
      {"press and release between two frames", {{"a+a-", "110"}, {"", "001"}, {"", "000"}}},
      {"release and press again between two frames", {{"a+", "110"}, {"a-a+", "001"}, {"", "110"}, {"", "100"}}},
      {"tap, tap, tap in one gap keeps only the last tap", {{"a+a-a+a-a+a-", "110"}, {"", "001"}, {"", "000"}}},
      {"press, release, press in one gap: held after", {{"a+a-a+", "110"}, {"", "100"}, {"a-", "001"}}},
      {"repeated writes of the same level change nothing", {{"a+a+a+", "110"}, {"a+", "100"}}},
      {"two sources: down until both let go", {{"a+", "110"}, {"b+", "100"}, {"a-", "100"}, {"b-", "001"}}},
      {"release all", {{"a+b+", "110"}, {"R", "001"}, {"a-", "000"}, {"a+", "110"}}},
      {"release all when nothing is held", {{"R", "000"}}},
  };
  for (const auto& c : cases) {
    eng::EdgeLatch l;
    int frame = 0;
    for (const Frame& f : c.frames) {
      for (std::size_t i = 0; i < f.writes.size();) {
        if (f.writes[i] == 'R') {
          l.ReleaseAll();
          i += 1;
          continue;
        }
        l.Set(f.writes[i] - 'a', f.writes[i + 1] == '+');
        i += 2;
      }
      l.Latch();
      const std::string got = std::string(l.held() ? "1" : "0") + (l.down() ? "1" : "0") + (l.up() ? "1" : "0");
      EXPECT_EQ(got, f.want) << c.name << ", frame " << frame;
      ++frame;
    }
  }
}

}  // namespace
