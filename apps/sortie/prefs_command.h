#pragma once
#include <string>
#include <vector>

namespace app {
// `sortie prefs dump|get KEY|set KEY int|float|string VALUE`. Returns the exit code.
int RunPrefsCommand(const std::string& prefsFile, const std::string& verb, const std::vector<std::string>& args);
}  // namespace app
