#pragma once
// A run's input as a compact file: a header of text settings (what the run
// needs to start the same way), then, frame by frame, the frame's real
// duration and the writes the input sources made in it. Replaying the
// writes in place of the sources, on the same durations, with the same start,
// replays the run.
//
// Layout (little-endian; n = unsigned LEB128 varint, s = n bytes of text):
//   "SORTIEJ" 0x01 | n entries, each s key, s value |
//   records: 0x00 frame end (duration as before) | 0x01 f32 frame end with a new
//   duration | 0x02 s a name for the next index | 0x03 n width, n height, 1
//   byte touch controls shown: the view from this frame on | 0x10 + kind, the
//   write's fields | 0xFF n frame count, the end.
// A file that is cut short, or holds anything else, is refused whole with a
// JournalError naming the file and the byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/input_write.h"

namespace eng {

class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the UI saw of the screen: its size in pixels and whether the
// on-screen touch controls were up.
struct JournalView {
  int width = 0, height = 0;
  bool touchControls = false;
  bool operator==(const JournalView&) const = default;
};

struct JournalFrame {
  float dt = 0;
  bool viewChanged = false;  // `view` holds from this frame on
  JournalView view;
  std::vector<InputWrite> writes;
};

struct Journal {
  std::map<std::string, std::string> header;
  std::vector<JournalFrame> frames;

  // Throws JournalError for a file that cannot be read or is not a whole journal.
  static Journal Read(const std::filesystem::path& file);
  // Parses journal bytes; `file` only names them in errors.
  static Journal Parse(const std::string& bytes, const std::string& file);
};

// Writes a journal as the run goes: the header first, then one frame at a
// time. Throws JournalError when the file cannot be written.
class JournalWriter {
 public:
  JournalWriter(const std::filesystem::path& file, const std::map<std::string, std::string>& header);
  ~JournalWriter();
  void Add(const InputWrite& w);  // to the frame in progress
  void View(const JournalView& v);  // from the frame in progress on (written only when it changes)
  void EndFrame(float dt);
  // Writes the end mark and closes; without it the file reads as cut short.
  void Finish();
  std::uint64_t frames() const { return frames_; }

  // The bytes of a whole journal in one go (tests, tools).
  static std::string Encode(const std::map<std::string, std::string>& header, const std::vector<JournalFrame>& frames);

 private:
  void Flush(bool force);
  std::filesystem::path file_;
  std::ofstream out_;
  std::string buf_;
  std::unordered_map<std::string, std::uint64_t> names_;
  std::unordered_map<std::string, float> levels_;  // last level written per source and control
  float dt_ = -1;
  bool haveView_ = false;
  JournalView view_;
  std::uint64_t frames_ = 0;
  bool finished_ = false;
};

}  // namespace eng
