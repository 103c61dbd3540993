/*
 * Prints or changes single entries of the saved preference store from the command line.
 * RunPrefsCommand picks the file, checks the arguments in full before it opens the store, then
 * reads through the entries or writes one and asks whether it was saved. Escape on the way out and
 * Unescape on the way in are inverse, so a key or value that dump printed can be handed back to
 * set. Usage errors return 2, other failures 1.
 */
#include "prefs_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>

#include "platform/storage/prefs_path.h"
#include "platform/storage/prefs_store.h"

namespace app {
namespace {

// Keys and string values are printed one entry a line, tab-separated, so a
// tab, a newline or a backslash in them is written as \t, \n or \\ (and a
// carriage return as \r); the key and value arguments are read the same way.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      // The backslash is doubled so that a stored backslash followed by t is not read back as a
      // tab.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Returns false for a backslash at the end or before an unknown letter; out then holds only the
// part read so far, so callers must drop it.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

std::string FloatText(float f) {
  char buf[64];
  // Without a precision to_chars writes the shortest text that reads back as the same float, 0.1
  // and not 0.100000001. It adds no terminator, hence r.ptr as the end.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string ValueText(const eng::PrefEntry& e) {
  switch (e.type) {
    case eng::PrefType::Int: return std::to_string(e.int_value);
    case eng::PrefType::Float: return FloatText(e.float_value);
    case eng::PrefType::String: return Escape(e.string_value);
  }
  return {};
}

// The same words that set takes as its TYPE.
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
    for (const auto& e : store->All())
      std::cout << Escape(e.key) << '\t' << TypeName(e.type) << '\t' << ValueText(e) << '\n';
    return 0;
  }
  if (verb == "get") {
    if (args.size() != 1) return Usage("get takes one KEY");
    std::string key;
    if (!Unescape(args[0], key)) return Usage("'" + args[0] + "': a backslash starts \\t, \\n, \\r or \\\\");
    auto store = eng::PrefsStore::Open(path);
    for (const auto& e : store->All())
      if (e.key == key) {
        std::cout << ValueText(e) << '\n';
        return 0;
      }
    std::cerr << "sortie prefs: no key '" << args[0] << "'\n";
    return 1;
  }
  if (verb == "set") {
    if (args.size() != 3) return Usage("set takes KEY TYPE VALUE");
    std::string key;
    if (!Unescape(args[0], key)) return Usage("'" + args[0] + "': a backslash starts \\t, \\n, \\r or \\\\");
    const std::string& type = args[1];
    const std::string& text = args[2];
    // Opened in each branch only after the value has parsed, so a bad value leaves the store
    // alone; declared out here for the check at the end.
    std::unique_ptr<eng::PrefsStore> store;
    if (type == "int") {
      std::int32_t v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // "+5" and "12x" are refused, and so is 2147483648, one past the range.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Usage("'" + text + "' is not a 32-bit integer");
      (store = eng::PrefsStore::Open(path))->SetInt(key, v);
    } else if (type == "float") {
      float v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      // inf, -inf and nan are accepted; 1e50 is refused as too large for a float.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Usage("'" + text + "' is not a number");
      (store = eng::PrefsStore::Open(path))->SetFloat(key, v);
    } else if (type == "string") {
      std::string value;
      if (!Unescape(text, value)) return Usage("'" + text + "': a backslash starts \\t, \\n, \\r or \\\\");
      (store = eng::PrefsStore::Open(path))->SetString(key, value);
    } else {
      return Usage("type must be int, float or string, not '" + type + "'");
    }
    // This check is what tells a script, through the exit code, that the value was not saved.
    if (!store->Saved(key)) {
      std::cerr << "sortie prefs: " << args[0] << " was not saved in " << path.string()
                << " (the store cannot be written)\n";
      return 1;
    }
    return 0;
  }
  return Usage(verb.empty() ? "say dump, get or set" : "unknown command '" + verb + "'");
}

}  // namespace app
