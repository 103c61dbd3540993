// The analytics services: every event is one JSON line in the service's file;
// a buffered service writes nothing until Send; a collector gets the events
// in batches, keeps them through failures in a bounded queue (oldest dropped
// first, counted) and empties it once it is reachable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/data_reader.h"

#include "platform/services/local_http_server.h"
#include "platform/services/analytics_service.h"

namespace {

namespace fs = std::filesystem;

// Parses one JSON value per line. A file that does not exist gives an empty list, because the
// stream fails to open and the loop body is not entered; the buffered check below therefore holds
// whether or not the service has created its file.
std::vector<eng::Json> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<eng::Json> out;
  for (std::string l; std::getline(in, l);) out.push_back(eng::Json::parse(l));
  return out;
}

fs::path Scratch() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // Process id and test name keep parallel runs apart; what an earlier run left under the same
  // name is removed first.
  fs::path d = fs::path(testing::TempDir()) / ("sortie-analytics-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(AnalyticsServiceTest, JsonLinesAndTheBufferedService) {
  const fs::path dir = Scratch();
  eng::AnalyticsService a("analytics", (dir / "a.jsonl").string());
  eng::AnalyticsService e("events", (dir / "e.jsonl").string(), /*buffered=*/true);
  // A raw newline in the name would split the record, and the count of two lines below would fail.
  a.Log("design", "Open_\"First\"\n");
  a.Log("progression", "Start_Level_1", {{"status", "start"}});
  e.Log("event", "Game_Start");
  EXPECT_TRUE(Lines(dir / "e.jsonl").empty()) << "buffered until sent";
  e.Send();
  const auto al = Lines(dir / "a.jsonl");
  ASSERT_EQ(al.size(), 2u);
  EXPECT_EQ(al[0]["name"], "Open_\"First\"\n") << "names are escaped, one event a line";
  EXPECT_EQ(al[0]["service"], "analytics");
  EXPECT_EQ(al[1]["kind"], "progression");
  EXPECT_EQ(al[1]["params"]["status"], "start");
  EXPECT_TRUE(al[1]["time"].is_number());
  const auto el = Lines(dir / "e.jsonl");
  ASSERT_EQ(el.size(), 1u);
  EXPECT_EQ(el[0]["name"], "Game_Start");
}

TEST(AnalyticsServiceTest, CollectorQueueSurvivesFailuresAndDropsOldestPastItsBound) {
  eng::AnalyticsService a("analytics", "");
  bool up = false;
  std::vector<std::string> batches;
  int attempts = 0;
  a.SetCollector("http://collector", [&](const std::string&, const std::string& body) {
    ++attempts;
    if (up) batches.push_back(body);
    return up;
  }, /*bound=*/3, /*retries=*/2, /*backoffSeconds=*/0);
  // An unbuffered service tries to send at each Log: 5 events x 2 tries = 10, so retries counts
  // the tries in total, not the extra ones. With room for three, E0 and E1 fall out and E2 to E4
  // wait.
  for (int i = 0; i < 5; ++i) a.Log("design", "E" + std::to_string(i));
  EXPECT_EQ(attempts, 10) << "each send tries its retries";
  EXPECT_EQ(a.queued(), 3u);
  EXPECT_EQ(a.dropped(), 2u);
  up = true;
  // E5 pushes E2 out before the send, so one batch carries E3, E4 and E5 in order.
  a.Log("design", "E5");
  ASSERT_EQ(batches.size(), 1u);
  const auto batch = eng::Json::parse(batches[0]);
  ASSERT_EQ(batch.size(), 3u) << "the queue holds the newest three";
  EXPECT_EQ(batch[0]["name"], "E3");
  EXPECT_EQ(batch[2]["name"], "E5");
  EXPECT_EQ(a.queued(), 0u);
}

TEST(AnalyticsServiceTest, AnUnreachableCollectorIsLeftAloneForItsBackoff) {
  eng::AnalyticsService a("analytics", "");
  int attempts = 0;
  a.SetCollector("http://collector", [&](const std::string&, const std::string&) { return ++attempts, false; }, 10, 1,
                 /*backoffSeconds=*/3600);
  // The first Log makes the one allowed try and fails, which starts the hour of backoff; the other
  // three arrive inside it and are just queued.
  for (int i = 0; i < 4; ++i) a.Log("design", "E");
  EXPECT_EQ(attempts, 1) << "one timeout, then the events wait without a try per event";
  EXPECT_EQ(a.queued(), 4u);
}

TEST(AnalyticsServiceTest, PostsToARealCollector) {
  testhttp::LocalHttpServer server;
  eng::AnalyticsService e("events", "", /*buffered=*/true);
  // No sender function is given here, so the posts go over HTTP to the local server.
  e.SetCollector(server.Url("/collect"));
  e.Log("event", "A");
  e.Log("event", "B");
  EXPECT_TRUE(server.posts().empty());
  e.Send();
  ASSERT_EQ(server.posts().size(), 1u);
  EXPECT_EQ(eng::Json::parse(server.posts()[0]).size(), 2u);
}

}  // namespace
