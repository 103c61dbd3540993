#pragma once
// Opening an external link (store pages, the privacy-policy document) in the
// desktop's browser or store. Only http, https and market links are opened;
// anything else is refused and logged. The desktop opener runs xdg-open with
// the link as its single argument (posix_spawn, never a shell), so nothing
// in a link is ever interpreted. Until the application chooses the desktop
// opener (and always in headless runs and tests) links are only recorded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LinkCheck { Ok, Empty, TooLong, BadCharacter, BadScheme, NoTarget };
const char* ToString(LinkCheck c);
// Whether `url` may be opened, and if not, why.
LinkCheck CheckLink(std::string_view url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Hands an already checked link on; false when that failed.
  virtual bool Launch(const std::string& url) = 0;
};

class DesktopLinkOpener : public LinkOpener {
 public:
  // Starts argv[0] (looked up on PATH) with argv and does not wait for it;
  // false with a reason when it could not be started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
  static bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

  explicit DesktopLinkOpener(std::string program = "xdg-open", Spawner spawn = SpawnDetached)
      : program_(std::move(program)), spawn_(std::move(spawn)) {}
  bool Launch(const std::string& url) override;

 private:
  std::string program_;
  Spawner spawn_;
};

// Opens nothing; keeps every link it is given (headless runs, tests).
class RecordingLinkOpener : public LinkOpener {
 public:
  bool Launch(const std::string& url) override {
    links.push_back(url);
    return true;
  }
  std::vector<std::string> links;
};

class DeviceLinks {
 public:
  DeviceLinks() = delete;

  // Checks `url` and hands it to the current opener. False, after logging
  // why, when it is refused or cannot be opened.
  static bool Open(std::string_view url);
  // The desktop opener (windowed game).
  static void UseDesktop();
  // Any opener, owned by the caller; null returns to recording.
  static void Use(LinkOpener* opener);
  // The links the recording opener has been given since the last Clear.
  static const std::vector<std::string>& Recorded();
  static void ClearRecorded();
};

}  // namespace eng
