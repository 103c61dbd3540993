#include "platform/storage/prefs_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace eng {

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a stripped environment): ask the password database.
  std::string buf(16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

namespace {

// $VAR when it holds an absolute path, else ~/`fallback`; empty without a home.
std::filesystem::path XdgBase(const char* var, const std::filesystem::path& fallback) {
  if (const char* xdg = std::getenv(var); xdg && *xdg == '/') return xdg;
  if (auto home = HomeDir(); !home.empty()) return home / fallback;
  return {};
}

}  // namespace

std::filesystem::path DefaultPrefsPath() {
  const auto base = XdgBase("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
  return base.empty() ? base : base / "sortie" / "prefs.db";
}

std::filesystem::path DefaultCacheDir() {
  const auto base = XdgBase("XDG_CACHE_HOME", ".cache");
  return base.empty() ? base : base / "sortie";
}

}  // namespace eng
