// The remote configuration service: a fetch runs off the main thread and is
// delivered in Poll(); a good answer (http or file) is cached and reported
// "remote"; with no answer the cache is used ("cached"), and with neither the
// callers' defaults ("default"). Typed reads fall back on a wrong type with
// one warning naming the key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/local_http_server.h"
#include "platform/services/remote_config.h"
#include "services_test_support.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  fs::path d = fs::path(testing::TempDir()) / ("sortie-remote-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Fetches and polls until delivered (bounded: the fetch has a 2 s timeout).
eng::ConfigOrigin FetchNow(eng::RemoteConfig& rc, const std::string& url, const fs::path& cache) {
  int calls = 0;
  rc.Fetch(url, cache.string(), [&calls](eng::ConfigOrigin) { ++calls; }, 1.0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!rc.Poll() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(calls, 1) << "the completion handler runs once, in Poll";
  return rc.origin();
}

TEST(RemoteConfigTest, RemoteThenCachedThenDefault) {
  const fs::path dir = Scratch();
  const fs::path cache = dir / "remote.json";
  testhttp::LocalHttpServer server;
  server.Serve(R"({"mainMenuAds": 3, "isRandomAds": true})");
  {
    eng::RemoteConfig rc;
    EXPECT_EQ(FetchNow(rc, server.Url(), cache), eng::ConfigOrigin::Remote);
    EXPECT_EQ(rc.GetInt("mainMenuAds", 1), 3);
    EXPECT_TRUE(rc.GetBool("isRandomAds", false));
  }
  {
    eng::RemoteConfig rc;  // the service is down: the last good answer
    EXPECT_EQ(FetchNow(rc, testhttp::UnreachableUrl(), cache), eng::ConfigOrigin::Cached);
    EXPECT_EQ(rc.GetInt("mainMenuAds", 1), 3);
  }
  {
    server.Serve("{not json", 200);  // a broken answer is no answer; the cache stays good
    eng::RemoteConfig rc;
    EXPECT_EQ(FetchNow(rc, server.Url(), cache), eng::ConfigOrigin::Cached);
    server.Serve("{}", 503);
    EXPECT_EQ(FetchNow(rc, server.Url(), cache), eng::ConfigOrigin::Cached);
  }
  fs::remove(cache);
  eng::RemoteConfig rc;
  EXPECT_EQ(FetchNow(rc, testhttp::UnreachableUrl(), cache), eng::ConfigOrigin::Default);
  EXPECT_EQ(FetchNow(rc, "", cache), eng::ConfigOrigin::Default) << "no URL at all";
  EXPECT_EQ(rc.GetInt("mainMenuAds", 1), 1);
}

TEST(RemoteConfigTest, FileUrlsAndTypedReads) {
  const fs::path dir = Scratch();
  std::ofstream(dir / "doc.json") << R"({"n": 2, "big": 1e12, "b": "yes", "t": 5, "ok": true, "s": "x"})";
  eng::RemoteConfig rc;
  ASSERT_EQ(FetchNow(rc, "file://" + (dir / "doc.json").string(), dir / "cache.json"), eng::ConfigOrigin::Remote);
  servicestest::LogCapture log;
  EXPECT_EQ(rc.GetInt("n", 1), 2);
  EXPECT_EQ(rc.GetInt("big", 1), 1);
  EXPECT_FALSE(rc.GetBool("b", false));
  EXPECT_FALSE(rc.GetBool("b", false));
  EXPECT_EQ(rc.GetText("t", "d"), "d");
  EXPECT_TRUE(rc.GetBool("ok", false));
  EXPECT_EQ(rc.GetText("s", "d"), "x");
  EXPECT_EQ(rc.GetInt("missing", 7), 7);
  for (const char* key : {"\"big\"", "\"b\"", "\"t\""}) EXPECT_TRUE(log.Has(key)) << key;
  const std::string& t = log.text();
  EXPECT_EQ(t.find("\"b\""), t.rfind("\"b\"")) << "one warning per key";
}

TEST(RemoteConfigTest, ParseAcceptsOnlyAnObject) {
  for (const char* bad : {"", "[]", "3", "\"x\"", "{\"a\":", "null"}) EXPECT_FALSE(eng::ParseRemoteSettings(bad)) << bad;
  EXPECT_TRUE(eng::ParseRemoteSettings("{}"));
}

}  // namespace
