/*
 * Checks how a link travels from DeviceLinks::Open to a program on the desktop. CheckLink judges
 * the text first: a refused link is logged and goes no further, and an accepted one is handed to
 * the opener installed with Use, or recorded in a headless run. Most opener tests replace the
 * program start with a recorder, and the last one starts a real script to see what arrives.
 * Openers are installed by pointer, so they must outlive the calls to Open.
 */
#include "platform/services/device_links.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "services_test_support.h"

using namespace eng;
using servicestest::LogCapture;

namespace {

// Every character a shell would act on, in a link that is otherwise fine.
const std::string kShellLink = "https://example.com/a;b?c=$(id)&d=`id`|e>f<g*h'i\"j\\k#{l}~!";

struct LinkTest : servicestest::DeviceFixture {};

// A desktop opener whose program start is recorded instead of performed.
struct FakeSpawn {
  std::vector<std::vector<std::string>> calls;
  // The returned opener keeps a pointer to this object, so the FakeSpawn must outlive it.
  // Returning true from the callback makes Open report success.
  DesktopLinkOpener Opener() {
    return DesktopLinkOpener("xdg-open", [this](const std::vector<std::string>& argv, std::string&) {
      calls.push_back(argv);
      return true;
    });
  }
};

}  // namespace

// The rows also fix the order of the checks: a leading blank is BadCharacter and not BadScheme, so
// characters are judged before the scheme. A host that begins with a hyphen, a user name, an empty
// port and a bracketed address each count as no target. The row with the NUL passes its length, 20
// + 1 + 1 = 22, or the string would end before it.
TEST(LinkCheck, OnlyWebAndStoreLinksPass) {
  struct Case {
    std::string url;
    LinkCheck verdict;
  };
  const Case cases[] = {
      {"https://example.com/privacy", LinkCheck::Ok},
      {"http://example.com", LinkCheck::Ok},
      {"HTTPS://Example.COM/Page", LinkCheck::Ok},
      {"market://details?id=org.sortie.game", LinkCheck::Ok},
      {kShellLink, LinkCheck::Ok},
      {"", LinkCheck::Empty},
      {"file:///etc/passwd", LinkCheck::BadScheme},
      {"javascript:alert(1)", LinkCheck::BadScheme},
      {"JavaScript:alert(1)", LinkCheck::BadScheme},
      {"data:text/html,<script>alert(1)</script>", LinkCheck::BadScheme},
      {"mailto:someone@example.com", LinkCheck::BadScheme},
      {"ftp://example.com/", LinkCheck::BadScheme},
      {"example.com", LinkCheck::BadScheme},
      {"--help", LinkCheck::BadScheme},
      {"https:example.com", LinkCheck::NoTarget},
      {"https://", LinkCheck::NoTarget},
      {"https:///etc/passwd", LinkCheck::NoTarget},
      {"market://", LinkCheck::NoTarget},
      {"market://--foo", LinkCheck::NoTarget},
      {"http://@", LinkCheck::NoTarget},
      {"https://user@example.com/", LinkCheck::NoTarget},
      {"https://-x.example.com/", LinkCheck::NoTarget},
      {"https://example.com:/", LinkCheck::NoTarget},
      {"https://example.com:8080/page", LinkCheck::Ok},
      {"https://[::1]/", LinkCheck::NoTarget},
      {"https://exa mple.com", LinkCheck::BadCharacter},
      {" https://example.com", LinkCheck::BadCharacter},
      {"https://example.com/\nrm -rf ~", LinkCheck::BadCharacter},
      {"https://example.com/\x1b[2J", LinkCheck::BadCharacter},
      {std::string("https://example.com/\0x", 22), LinkCheck::BadCharacter},
      {"https://ex\xc3\xa4mple.com", LinkCheck::BadCharacter},
      {"https://example.com/" + std::string(3000, 'a'), LinkCheck::TooLong},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckLink(c.url), c.verdict) << '"' << c.url.substr(0, 60) << '"';
}

TEST_F(LinkTest, TheOpenerGetsTheLinkAsOneLiteralArgument) {
  FakeSpawn spawn;
  DesktopLinkOpener opener = spawn.Opener();
  DeviceLinks::Use(&opener);
  for (const std::string& url : {std::string("https://example.com/privacy"), kShellLink,
                                 std::string("market://details?id=org.sortie.game")}) {
    EXPECT_TRUE(DeviceLinks::Open(url));
    ASSERT_FALSE(spawn.calls.empty());
    EXPECT_EQ(spawn.calls.back(), (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST_F(LinkTest, RefusedLinksAreLoggedAndNeverHandedOn) {
  FakeSpawn spawn;
  DesktopLinkOpener opener = spawn.Opener();
  DeviceLinks::Use(&opener);
  LogCapture log;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(document.cookie)", "https://example.com/\nforged log line"})
    EXPECT_FALSE(DeviceLinks::Open(url)) << url;
  EXPECT_TRUE(spawn.calls.empty());
  EXPECT_TRUE(log.Has("link refused (only http, https and market links are opened): 'file:///etc/passwd'"));
  EXPECT_TRUE(log.Has("javascript:alert(document.cookie)"));
  EXPECT_TRUE(log.Has("'https://example.com/?forged log line'")) << "control characters are not written to the log";
}

TEST_F(LinkTest, HeadlessRunsRecordLinksInsteadOfOpeningThem) {
  LogCapture log;
  EXPECT_TRUE(DeviceLinks::Open("market://details?id=org.sortie.game"));
  EXPECT_FALSE(DeviceLinks::Open("file:///etc/passwd"));
  EXPECT_EQ(DeviceLinks::Recorded(), (std::vector<std::string>{"market://details?id=org.sortie.game"}));
  DeviceLinks::ClearRecorded();
  EXPECT_TRUE(DeviceLinks::Recorded().empty());
}

// The real start of a program: the link arrives byte for byte as its one
// argument and nothing in it is run.
TEST_F(LinkTest, APosixSpawnedOpenerReceivesTheLinkUninterpreted) {
  std::string pattern = (std::filesystem::temp_directory_path() / "sortie-links-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const std::filesystem::path opener = dir / "opener";
  {
    // The inner block closes the file before it is started; on Linux a file still open for writing
    // cannot be executed.
    std::ofstream script(opener);
    // $0 is the script's own path, so the output lands beside it. Writing to .tmp and renaming
    // makes opener.out appear complete, and printf '%s' adds no newline that would spoil the
    // comparison.
    script << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  }
  chmod(opener.c_str(), 0700);
  const std::string canary = (dir / "ran").string();
  // ${IFS} expands to blanks in a shell, which lets these commands do without literal spaces,
  // since CheckLink refuses those. If a shell did interpret the link, the canary file would
  // appear.
  const std::string url = "https://example.com/?a=$(touch${IFS}" + canary + ")&b=`touch${IFS}" + canary +
                          "`;touch${IFS}" + canary + "|touch${IFS}" + canary;

  DesktopLinkOpener desktop(opener.string());
  DeviceLinks::Use(&desktop);
  ASSERT_TRUE(DeviceLinks::Open(url));
  const std::filesystem::path got = dir / "opener.out";
  // Open does not wait for the opener to finish, so the output is polled for up to 500 x 10 ms = 5
  // s.
  for (int i = 0; i < 500 && !std::filesystem::exists(got); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(got);
  const std::string arg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists(canary));

  std::string error;
  // A program that cannot be started is reported to the caller at once, through both the return
  // value and the error text; Open turns that into false and a log line below.
  EXPECT_FALSE(DesktopLinkOpener::SpawnDetached({(dir / "missing").string(), url}, error));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
  LogCapture log;
  DesktopLinkOpener broken((dir / "missing").string());
  DeviceLinks::Use(&broken);
  EXPECT_FALSE(DeviceLinks::Open("https://example.com/"));
  EXPECT_TRUE(log.Has("cannot start"));
  std::filesystem::remove_all(dir);
}
