/*
 * Turns recorded input into journal bytes and back. The writer collects records in a buffer,
 * closes each frame with a duration record and appends the buffer to the file in blocks; the
 * parser gathers the same records into a frame until it meets that closing record. Both sides
 * number names in order of first use and take each write's fields from one table, so the two
 * directions must change together. Finish has to come last, after the final EndFrame, since the
 * parser accepts nothing without a matching end mark.
 */
#include "platform/input/input_journal.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>

namespace eng {
namespace {

// The last byte is the format version, which Magic checks apart from the letters.
constexpr char kMagic[8] = {'S', 'O', 'R', 'T', 'I', 'E', 'J', 0x01};
// Writes take the range from 0x10 up, one value per kind, so renumbering the kinds changes the
// format.
constexpr std::uint8_t kFrame = 0x00, kFrameDt = 0x01, kName = 0x02, kView = 0x03, kWrite = 0x10, kEnd = 0xFF;
constexpr std::uint64_t kMaxPixels = 1 << 16;  // a screen side
// Far beyond any real run; a count past them is a damaged file, not a reason
// to allocate gigabytes.
constexpr std::uint64_t kMaxText = 1 << 16;
// Bounds the frames, the names and the writes in one frame alike.
constexpr std::uint64_t kMaxCount = 1 << 28;
constexpr std::uint64_t kMaxIndex = 1 << 16;  // sources, mouse buttons, fingers

// ---------------------------------------------------------------- encoding

void PutVarint(std::string& out, std::uint64_t v) {
  // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
void PutText(std::string& out, const std::string& s) {
  PutVarint(out, s.size());
  out += s;
}
void PutFloat(std::string& out, float f) {
  // The bits are stored as they are, low byte first whatever the machine's order, so a value reads
  // back exactly: 1.0 is 00 00 80 3F.
  const std::uint32_t b = std::bit_cast<std::uint32_t>(f);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((b >> (8 * i)) & 0xFF));
}

// Which fields a write of each kind carries.
struct Fields {
  bool source, name, index, x, y, held;
};
// PutWrite and Parse both follow this table, which is what keeps them in step. An axis delta has
// no source because deltas of different sources are summed into one.
Fields FieldsOf(InputWrite::Kind k) {
  switch (k) {
    case InputWrite::Button:
    case InputWrite::Key: return {true, true, false, false, false, true};
    case InputWrite::Axis: return {true, true, false, true, false, false};
    case InputWrite::AxisDelta: return {false, true, false, true, false, false};
    case InputWrite::MousePosition:
    case InputWrite::Scroll: return {false, false, false, true, true, false};
    case InputWrite::MouseButton: return {true, false, true, false, false, true};
    case InputWrite::TouchDown:
    case InputWrite::TouchMove:
    case InputWrite::TouchUp: return {false, false, true, true, true, false};
    case InputWrite::TouchCancel: return {false, false, true, false, false, false};
    case InputWrite::ReleaseAll: return {false, false, false, false, false, false};
    case InputWrite::SourceGone: return {true, false, false, false, false, false};
  }
  return {};
}

void PutWrite(std::string& out, std::unordered_map<std::string, std::uint64_t>& names, const InputWrite& w) {
  const Fields f = FieldsOf(w.kind);
  std::uint64_t name = 0;
  if (f.name) {
    auto it = names.find(w.name);
    // A new name is announced in a record of its own, ahead of the write that uses it. Its index
    // is the number of names before it, so the first is 0 and the second 1, matching its position
    // in the parser's list.
    if (it == names.end()) {
      out.push_back(static_cast<char>(kName));
      PutText(out, w.name);
      it = names.emplace(w.name, names.size()).first;
    }
    name = it->second;
  }
  out.push_back(static_cast<char>(kWrite + w.kind));
  if (f.source) PutVarint(out, static_cast<std::uint64_t>(w.source));
  if (f.name) PutVarint(out, name);
  if (f.index) PutVarint(out, static_cast<std::uint64_t>(w.index));
  if (f.x) PutFloat(out, w.v.x);
  if (f.y) PutFloat(out, w.v.y);
  if (f.held) out.push_back(w.held ? 1 : 0);
}

void PutView(std::string& out, const JournalView& v) {
  out.push_back(static_cast<char>(kView));
  PutVarint(out, static_cast<std::uint64_t>(v.width));
  PutVarint(out, static_cast<std::uint64_t>(v.height));
  out.push_back(v.touchControls ? 1 : 0);
}

// Durations are compared exactly, and lastDt starts at -1 so that the first frame spells its own
// out. Frames of 0.016, 0.016 and 0.033 take 5, 1 and 5 bytes.
void PutFrameEnd(std::string& out, float& lastDt, float dt) {
  if (dt == lastDt) {
    out.push_back(static_cast<char>(kFrame));
    return;
  }
  out.push_back(static_cast<char>(kFrameDt));
  PutFloat(out, dt);
  lastDt = dt;
}

std::string Header(const std::map<std::string, std::string>& header) {
  std::string out(kMagic, sizeof kMagic);
  PutVarint(out, header.size());
  for (const auto& [k, v] : header) {
    PutText(out, k);
    PutText(out, v);
  }
  return out;
}

// ---------------------------------------------------------------- decoding

class Reader {
 public:
  // Keeps references only, so both strings must outlive the reader.
  Reader(const std::string& bytes, const std::string& file) : b_(bytes), file_(file) {}
  // The position is that of the next unread byte, so it lies just past a value that was read and
  // then refused.
  [[noreturn]] void Fail(const std::string& what) const {
    std::ostringstream os;
    os << "journal " << file_ << ": " << what << " at byte " << at_;
    throw JournalError(os.str());
  }
  bool done() const { return at_ >= b_.size(); }
  std::uint8_t Byte() {
    if (done()) Fail("cut short (no end mark)");
    return static_cast<std::uint8_t>(b_[at_++]);
  }
  std::uint64_t Varint(std::uint64_t max, const char* what) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      // Shifts run from 0 to 63 in steps of 7, which allows ten bytes; an eleventh would shift
      // past the 64 bits.
      if (shift > 63) Fail(std::string("an overlong number for ") + what);
      const std::uint8_t c = Byte();
      v |= static_cast<std::uint64_t>(c & 0x7F) << shift;
      if (!(c & 0x80)) break;
    }
    if (v > max) Fail(std::string(what) + " " + std::to_string(v) + " is out of range");
    return v;
  }
  std::string Text(const char* what) {
    const std::uint64_t n = Varint(kMaxText, what);
    // Compares with what is left instead of adding to at_, so the sum cannot overflow; at_ never
    // passes the end.
    if (b_.size() - at_ < n) Fail("cut short (no end mark)");
    std::string s = b_.substr(at_, n);
    at_ += n;
    return s;
  }
  float Float(const char* what) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    const float f = std::bit_cast<float>(v);
    // Infinities and NaN are refused here, before they can reach a frame duration or an axis.
    if (!std::isfinite(f)) Fail(std::string("a ") + what + " that is not a finite number");
    return f;
  }
  void Magic() {
    // The letters are compared without the version byte, so a journal of another version gets its
    // own message.
    if (b_.size() < sizeof kMagic || std::memcmp(b_.data(), kMagic, sizeof kMagic - 1) != 0)
      Fail("not a journal (no SORTIEJ mark)");
    if (b_[sizeof kMagic - 1] != kMagic[sizeof kMagic - 1])
      Fail("journal version " + std::to_string(static_cast<int>(b_[sizeof kMagic - 1])) + " is not 1");
    at_ = sizeof kMagic;
  }

 private:
  const std::string& b_;
  const std::string& file_;
  std::size_t at_ = 0;
};

}  // namespace

Journal Journal::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JournalError("journal " + file.string() + ": cannot be read");
  std::ostringstream s;
  // An empty file passes this point as an empty string and is refused by the mark check in Parse.
  s << in.rdbuf();
  if (in.bad()) throw JournalError("journal " + file.string() + ": cannot be read");
  return Parse(s.str(), file.string());
}

Journal Journal::Parse(const std::string& bytes, const std::string& file) {
  Reader r(bytes, file);
  r.Magic();
  Journal j;
  const std::uint64_t entries = r.Varint(kMaxText, "the header's entry count");
  for (std::uint64_t i = 0; i < entries; ++i) {
    std::string k = r.Text("a header key's length");
    // A key that occurs twice keeps its later value.
    j.header[k] = r.Text("a header value's length");
  }
  std::vector<std::string> names;
  JournalFrame frame;
  // Negative means no duration seen yet, which makes a leading 0x00 record an error.
  float dt = -1;
  for (;;) {
    const std::uint8_t op = r.Byte();
    if (op == kFrame || op == kFrameDt) {
      if (op == kFrameDt) {
        dt = r.Float("frame duration");
        if (dt < 0) r.Fail("a negative frame duration");
      }
      if (dt < 0) r.Fail("a frame before any frame duration");
      if (j.frames.size() >= kMaxCount) r.Fail("too many frames");
      frame.dt = dt;
      // Views and writes come before the record that ends their frame, so the frame is complete
      // only now. It is reset after the move, so that nothing leaks into the next one.
      j.frames.push_back(std::move(frame));
      frame = {};
    } else if (op == kView) {
      frame.viewChanged = true;
      frame.view.width = static_cast<int>(r.Varint(kMaxPixels, "a screen width"));
      frame.view.height = static_cast<int>(r.Varint(kMaxPixels, "a screen height"));
      const std::uint8_t t = r.Byte();
      if (t > 1) r.Fail("a touch-controls flag that is neither 0 nor 1");
      frame.view.touchControls = t == 1;
    } else if (op == kName) {
      if (names.size() >= kMaxCount) r.Fail("too many names");
      names.push_back(r.Text("a name's length"));
    } else if (op >= kWrite && op < kWrite + InputWrite::kKindCount) {
      InputWrite w;
      w.kind = static_cast<InputWrite::Kind>(op - kWrite);
      const Fields f = FieldsOf(w.kind);
      if (f.source) w.source = static_cast<int>(r.Varint(kMaxIndex, "a source"));
      // The empty case must be caught first: size minus one would wrap round to a huge limit and
      // let any index through.
      if (f.name) w.name = names.empty() ? (r.Fail("a name index before any name"), "")
                                         : names[r.Varint(names.size() - 1, "a name index")];
      if (f.index) w.index = static_cast<int>(r.Varint(kMaxIndex, "a button or finger"));
      if (f.x) w.v.x = r.Float("value");
      if (f.y) w.v.y = r.Float("value");
      if (f.held) {
        const std::uint8_t h = r.Byte();
        if (h > 1) r.Fail("a held flag that is neither 0 nor 1");
        w.held = h == 1;
      }
      if (frame.writes.size() >= kMaxCount) r.Fail("too many writes in one frame");
      frame.writes.push_back(std::move(w));
    } else if (op == kEnd) {
      const std::uint64_t count = r.Varint(kMaxCount, "the frame count");
      // The stored count catches a file that lost or gained whole frames yet still ends in a
      // proper mark.
      if (count != j.frames.size())
        r.Fail("an end mark for " + std::to_string(count) + " frames after " + std::to_string(j.frames.size()));
      if (!frame.writes.empty() || frame.viewChanged) r.Fail("records after the last frame");
      if (!r.done()) r.Fail("bytes after the end mark");
      return j;
    } else {
      r.Fail("an unknown record " + std::to_string(op));
    }
  }
}

// ---------------------------------------------------------------- writer

JournalWriter::JournalWriter(const std::filesystem::path& file, const std::map<std::string, std::string>& header)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) throw JournalError("journal " + file.string() + ": cannot be written");
  buf_ = Header(header);
  // Written at once, so that the header is in the file even if the run dies early, and a disk that
  // refuses writes shows up here.
  Flush(true);
}

// Does not finish the journal: without a call to Finish the buffered records are dropped and no
// end mark is written.
JournalWriter::~JournalWriter() = default;

void JournalWriter::Add(const InputWrite& w) {
  // Sources repeat their levels every poll (sticks, tilt): a level equal to
  // the one last written for the same source and control changes nothing.
  switch (w.kind) {
    case InputWrite::Button:
    case InputWrite::Axis:
    case InputWrite::Key:
    case InputWrite::MouseButton: {
      // Kind, source, index and name together tell controls apart, so two sources holding the same
      // button are tracked separately.
      const std::string key = std::to_string(w.kind) + ":" + std::to_string(w.source) + ":" + std::to_string(w.index) + ":" + w.name;
      const float level = w.kind == InputWrite::Axis ? w.v.x : (w.held ? 1.0f : 0.0f);
      auto [it, fresh] = levels_.try_emplace(key, level);
      // Compared by bits, so 0.0 and -0.0 count as different and the replay gets exactly what was
      // written.
      if (!fresh && std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(level)) return;
      it->second = level;
      break;
    }
    case InputWrite::ReleaseAll:
    // The system has let levels go, so a source still holding a button must have its next write
    // recorded though the level looks unchanged; otherwise the replay would leave it released.
    // Clearing the levels of other sources too costs only a few repeated records.
    case InputWrite::SourceGone: levels_.clear(); break;
    default: break;
  }
  PutWrite(buf_, names_, w);
}

void JournalWriter::View(const JournalView& v) {
  // The flag is needed because a first view equal to the default one must still be written.
  if (haveView_ && v == view_) return;
  haveView_ = true;
  view_ = v;
  PutView(buf_, v);
}

void JournalWriter::EndFrame(float dt) {
  PutFrameEnd(buf_, dt_, dt);
  ++frames_;
  Flush(false);
}

void JournalWriter::Flush(bool force) {
  // A run that dies still leaves its frames up to the last flush behind.
  if (!force && buf_.size() < 1 << 15) return;
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  out_.flush();
  buf_.clear();
  if (!out_) throw JournalError("journal " + file_.string() + ": cannot be written");
}

void JournalWriter::Finish() {
  if (finished_) return;
  // Writes added since the last EndFrame would land between the last frame and this mark, and
  // Parse refuses such a file.
  buf_.push_back(static_cast<char>(kEnd));
  PutVarint(buf_, frames_);
  Flush(true);
  out_.close();
  finished_ = true;
  if (!out_) throw JournalError("journal " + file_.string() + ": cannot be written");
}

// Unlike Add, this keeps repeated levels: each write given is encoded.
std::string JournalWriter::Encode(const std::map<std::string, std::string>& header,
                                  const std::vector<JournalFrame>& frames) {
  std::string out = Header(header);
  std::unordered_map<std::string, std::uint64_t> names;
  float dt = -1;
  for (const JournalFrame& f : frames) {
    if (f.viewChanged) PutView(out, f.view);
    for (const InputWrite& w : f.writes) PutWrite(out, names, w);
    PutFrameEnd(out, dt, f.dt);
  }
  out.push_back(static_cast<char>(kEnd));
  PutVarint(out, frames.size());
  return out;
}

}  // namespace eng
