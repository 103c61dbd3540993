// The HTTP client module is found beside libsortie.so and opened on the
// first http(s) fetch; a module that is missing or is not ours is refused
// with the file and the reason (the fetch then fails with that reason, it
// does not crash). Fetching through it is what the remote settings and
// analytics tests do against the local server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/services/http_fetch.h"
#include "platform/services/http_module.h"

namespace {

TEST(HttpModule, IsFoundBesideTheEngineLibrary) {
  const std::string path = eng::HttpModulePath();
  ASSERT_GT(path.size(), std::string("/libsortie_http.so").size());
  EXPECT_EQ(path.substr(path.size() - 18), "/libsortie_http.so");
  EXPECT_EQ(access(path.c_str(), R_OK), 0) << path;
  std::string error;
  const eng::HttpClientModule* client = eng::OpenHttpModule(path, &error);
  ASSERT_NE(client, nullptr) << error;
  EXPECT_EQ(client->version, eng::kHttpModuleVersion);
  EXPECT_EQ(eng::OpenHttpModule(path, &error), client);
}

TEST(HttpModule, RefusesAMissingOrForeignLibrary) {
  struct Case {
    const char* file;
    const char* error;  // how the reason starts
  } cases[] = {
      {"/nonexistent/libsortie_http.so", "cannot open /nonexistent/libsortie_http.so: "},
      {"libm.so.6", "libm.so.6 lacks sortie_http_client"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(eng::OpenHttpModule(c.file, &error), nullptr) << c.file;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(HttpModule, RefusesUrlsItDoesNotFetch) {
  struct Case {
    const char* url;
    const char* error;
  } cases[] = {
      {"ftp://example.invalid/x", "only http://, https:// and file:// URLs are fetched"},
      {"http:///config", "no host in the URL"},
      {"https://", "no host in the URL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::HttpGet(c.url, 0.1).error, c.error) << c.url;
    EXPECT_EQ(eng::HttpPostJson(c.url, "{}", 0.1).error, c.error) << c.url;
  }
}

}  // namespace
