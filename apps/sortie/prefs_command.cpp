#include "prefs_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>

#include "platform/storage/prefs_path.h"
#include "platform/storage/prefs_store.h"

namespace app {
namespace {

std::string FloatText(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string ValueText(const eng::PrefEntry& e) {
  switch (e.type) {
    case eng::PrefType::Int: return std::to_string(e.int_value);
    case eng::PrefType::Float: return FloatText(e.float_value);
    case eng::PrefType::String: return e.string_value;
  }
  return {};
}

const char* TypeName(eng::PrefType t) {
  switch (t) {
    case eng::PrefType::Int: return "int";
    case eng::PrefType::Float: return "float";
    case eng::PrefType::String: return "string";
  }
  return "?";
}

int Usage(const std::string& why) {
  std::cerr << "sortie prefs: " << why << "\n"
            << "usage: sortie prefs dump | get KEY | set KEY int|float|string VALUE  [--prefs FILE]\n";
  return 2;
}

}  // namespace

int RunPrefsCommand(const std::string& prefsFile, const std::string& verb, const std::vector<std::string>& args) {
  const std::filesystem::path path = prefsFile.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(prefsFile);
  if (path.empty()) {
    std::cerr << "sortie prefs: no preference file: set --prefs, XDG_DATA_HOME or HOME\n";
    return 1;
  }
  if (verb == "dump") {
    if (!args.empty()) return Usage("dump takes no arguments");
    auto store = eng::PrefsStore::Open(path);
    for (const auto& e : store->All()) std::cout << e.key << '\t' << TypeName(e.type) << '\t' << ValueText(e) << '\n';
    return 0;
  }
  if (verb == "get") {
    if (args.size() != 1) return Usage("get takes one KEY");
    auto store = eng::PrefsStore::Open(path);
    for (const auto& e : store->All())
      if (e.key == args[0]) {
        std::cout << ValueText(e) << '\n';
        return 0;
      }
    std::cerr << "sortie prefs: no key '" << args[0] << "'\n";
    return 1;
  }
  if (verb == "set") {
    if (args.size() != 3) return Usage("set takes KEY TYPE VALUE");
    const std::string& key = args[0];
    const std::string& type = args[1];
    const std::string& text = args[2];
    if (type == "int") {
      std::int32_t v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Usage("'" + text + "' is not a 32-bit integer");
      eng::PrefsStore::Open(path)->SetInt(key, v);
    } else if (type == "float") {
      float v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Usage("'" + text + "' is not a number");
      eng::PrefsStore::Open(path)->SetFloat(key, v);
    } else if (type == "string") {
      eng::PrefsStore::Open(path)->SetString(key, text);
    } else {
      return Usage("type must be int, float or string, not '" + type + "'");
    }
    return 0;
  }
  return Usage(verb.empty() ? "say dump, get or set" : "unknown command '" + verb + "'");
}

}  // namespace app
