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

TEST(DefaultPrefsPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/sortie/prefs.db"},
      {std::nullopt, "/home/pilot/.local/share/sortie/prefs.db"},
      {"", "/home/pilot/.local/share/sortie/prefs.db"},
      {"relative/dir", "/home/pilot/.local/share/sortie/prefs.db"},  // only absolute values count
  };
  ScopedEnv home("HOME", "/home/pilot");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultPrefsPath(), c.expected);
  }
}

}  // namespace
}  // namespace eng
