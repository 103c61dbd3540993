/*
 * Keeps the process-wide threshold and optional capture string behind the log. The header's Line
 * drops messages below the threshold before formatting them, and Write tests again because it can
 * be called directly. Lines that pass go to the capture string if one is set, otherwise to
 * standard error.
 */
#include "platform/engine/log.h"

#include <cstdio>

namespace eng::log {
namespace {
LogLevel g_level = LogLevel::Info;
std::string* g_capture = nullptr;
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void SetLevel(LogLevel level) { g_level = level; }
LogLevel Level() { return g_level; }
// The string is borrowed, so it must outlive the capture; null returns output to standard error.
void SetCapture(std::string* sink) { g_capture = sink; }

// Matching is case-sensitive, and an unknown word leaves out unchanged.
bool ParseLevel(std::string_view t, LogLevel& out) {
  if (t == "debug") out = LogLevel::Debug;
  else if (t == "info") out = LogLevel::Info;
  else if (t == "warning" || t == "warn") out = LogLevel::Warning;
  else if (t == "error") out = LogLevel::Error;
  else if (t == "off") out = LogLevel::Off;
  else return false;
  return true;
}

void Write(LogLevel level, std::string_view line) {
  if (level < g_level) return;
  if (g_capture) {
    g_capture->append(Prefix(level));
    g_capture->append(line);
    g_capture->push_back('\n');
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

}  // namespace eng::log
