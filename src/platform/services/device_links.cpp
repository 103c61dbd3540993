#include "platform/services/device_links.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/engine/log.h"

extern char** environ;

namespace eng {
namespace {

constexpr std::size_t kMaxLinkLength = 2048;

struct Links {
  RecordingLinkOpener recorder;
  std::unique_ptr<DesktopLinkOpener> desktop;
  LinkOpener* current = nullptr;  // null: the recorder
};
Links& State() {
  static Links l;
  return l;
}

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A refused link as it may be logged: no line breaks or control bytes.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

const char* ToString(LinkCheck c) {
  switch (c) {
    case LinkCheck::Ok: return "ok";
    case LinkCheck::Empty: return "empty link";
    case LinkCheck::TooLong: return "link too long";
    case LinkCheck::BadCharacter: return "space, control or non-ASCII character in link";
    case LinkCheck::BadScheme: return "only http, https and market links are opened";
    case LinkCheck::NoTarget: return "link names no host or page";
  }
  return "?";
}

LinkCheck CheckLink(std::string_view url) {
  if (url.empty()) return LinkCheck::Empty;
  if (url.size() > kMaxLinkLength) return LinkCheck::TooLong;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return LinkCheck::BadCharacter;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return LinkCheck::BadScheme;
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "market") return LinkCheck::BadScheme;
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return LinkCheck::NoTarget;
  const std::string_view target = rest.substr(2);
  // The opener gets the link as one argument; a target that begins like an
  // option ("market://--foo") or a host that is not a plain name would be read
  // by whatever handles the scheme, so neither passes.
  const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (scheme == "market") return !target.empty() && plain(target[0]) ? LinkCheck::Ok : LinkCheck::NoTarget;
  // http(s): a host name (letters, digits, dots and hyphens, starting with a
  // letter or digit) and an optional port; no user part ("http://@", "http://a@b").
  std::string_view host = target.substr(0, target.find_first_of("/?#"));
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
      return LinkCheck::NoTarget;
    host = host.substr(0, colon);
  }
  if (host.empty() || !plain(host[0])) return LinkCheck::NoTarget;
  for (char c : host)
    if (!plain(c) && c != '.' && c != '-') return LinkCheck::NoTarget;
  return LinkCheck::Ok;
}

bool DesktopLinkOpener::SpawnDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "nothing to start";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group: a terminal's Ctrl-C for the game leaves the browser alone.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  // Reaped in the background so the opener neither blocks the game nor lingers.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool DesktopLinkOpener::Launch(const std::string& url) {
  std::string error;
  if (spawn_({program_, url}, error)) return true;
  log::Warn("link: ", error);
  return false;
}

bool DeviceLinks::Open(std::string_view url) {
  const LinkCheck check = CheckLink(url);
  if (check != LinkCheck::Ok) {
    log::Warn("link refused (", ToString(check), "): '", Printable(url), "'");
    return false;
  }
  Links& s = State();
  if (!s.current) {
    log::Info("link (not opened here): ", url);
    return s.recorder.Launch(std::string(url));
  }
  return s.current->Launch(std::string(url));
}

void DeviceLinks::UseDesktop() {
  Links& s = State();
  if (!s.desktop) s.desktop = std::make_unique<DesktopLinkOpener>();
  s.current = s.desktop.get();
}

void DeviceLinks::Use(LinkOpener* opener) { State().current = opener; }
const std::vector<std::string>& DeviceLinks::Recorded() { return State().recorder.links; }
void DeviceLinks::ClearRecorded() { State().recorder.links.clear(); }

}  // namespace eng
