#include "platform/storage/prefs_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace eng {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The preference file under XDG_DATA_HOME and the cache folder under
// XDG_CACHE_HOME follow the same rule: an absolute value wins, anything else
// falls back to the home folder.
TEST(DefaultPaths, FollowXdgVariablesThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    const char* prefs;
    const char* cache;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/sortie/prefs.db", "/data/xdg/sortie"},
      {std::nullopt, "/home/pilot/.local/share/sortie/prefs.db", "/home/pilot/.cache/sortie"},
      {"", "/home/pilot/.local/share/sortie/prefs.db", "/home/pilot/.cache/sortie"},
      {"relative/dir", "/home/pilot/.local/share/sortie/prefs.db", "/home/pilot/.cache/sortie"},
  };
  ScopedEnv home("HOME", "/home/pilot");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv data("XDG_DATA_HOME", c.xdg);
    ScopedEnv cache("XDG_CACHE_HOME", c.xdg);
    EXPECT_EQ(DefaultPrefsPath(), c.prefs);
    EXPECT_EQ(DefaultCacheDir(), c.cache);
  }
}

}  // namespace
}  // namespace eng
