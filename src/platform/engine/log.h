#pragma once
// The platform log: plain text lines on standard error, filtered by level.
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace log {
void SetLevel(LogLevel level);
LogLevel Level();
bool ParseLevel(std::string_view text, LogLevel& out);
void Write(LogLevel level, std::string_view line);
// Tests capture lines instead of printing them.
void SetCapture(std::string* sink);

template <typename... Args>
void Line(LogLevel level, const Args&... args) {
  if (level < Level()) return;
  std::ostringstream os;
  (os << ... << args);
  Write(level, os.str());
}
template <typename... Args> void Debug(const Args&... a) { Line(LogLevel::Debug, a...); }
template <typename... Args> void Info(const Args&... a) { Line(LogLevel::Info, a...); }
template <typename... Args> void Warn(const Args&... a) { Line(LogLevel::Warning, a...); }
template <typename... Args> void Error(const Args&... a) { Line(LogLevel::Error, a...); }
}  // namespace log

}  // namespace eng
