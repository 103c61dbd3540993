/*
 * Turns a run's starting conditions into a flat map of header strings and back, then passes frames
 * one way or the other. Record fills the header and opens the writer; Replay reads the header into
 * the caller's Options. Attach has to come before the first Step: it installs the recorder that
 * fills pending_, or switches the input system to replay. Step then drains pending_ into the
 * writer, or moves next_ along the recorded frames. Both directions derive the fake device clock
 * from clockStart_.
 */
#include "run_journal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/input/input_system.h"
#include "platform/render/touch_controls.h"
#include "platform/services/device_clock.h"
#include "platform/ui/ui_system.h"
#include "session.h"

namespace app {
namespace {

constexpr const char* kPrefPrefix = "pref ";

std::string Bits(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
  return buf;
}

// A header value as a number, or a JournalError naming the file and key.
template <typename T>
T Number(const eng::Journal& j, const std::string& key, const std::filesystem::path& file, int base = 10) {
  auto it = j.header.find(key);
  if (it == j.header.end()) throw eng::JournalError("journal " + file.string() + ": no '" + key + "' in its header");
  T v{};
  const std::string& s = it->second;
  // from_chars stops at the first character it can't use and still reports success, so the end
  // check is what refuses "12x". An empty value fails through ec.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size())
    throw eng::JournalError("journal " + file.string() + ": header '" + key + "' is not a number: '" + s + "'");
  return v;
}

}  // namespace

RunJournal::~RunJournal() = default;

std::unique_ptr<RunJournal> RunJournal::Record(const std::filesystem::path& file, const Options& o,
                                               const eng::PrefsStore& store) {
  // make_unique can't reach the private constructor.
  std::unique_ptr<RunJournal> j(new RunJournal);
  // --now fixes the clock the run starts at.
  const auto now = o.now.empty() ? std::nullopt : ParseNow(o.now);
  j->clockStart_ = (now ? *now : eng::DeviceClock::Now()).Seconds();
  std::map<std::string, std::string> h{
      {"seed", std::to_string(o.seed)},       {"scene", o.scene},
      {"mode", std::to_string(o.mode)},       {"episode", std::to_string(o.episode)},
      {"mission", std::to_string(o.mission)}, {"autoplay", o.autoplay ? "1" : "0"},
      {"missions", std::to_string(o.missions)},
      {"watchAds", o.watchAds ? "1" : "0"},   {"companion", o.companion ? "1" : "0"},
      {"clock", std::to_string(j->clockStart_)},
  };
  // The prefix keeps saved keys apart from the run's own: a saved key "seed" is stored as "pref
  // seed" and can't replace the random seed.
  for (const eng::PrefEntry& e : store.All()) {
    std::string v;
    switch (e.type) {
      case eng::PrefType::Int: v = "int " + std::to_string(e.int_value); break;
      case eng::PrefType::Float: v = "float " + Bits(e.float_value); break;
      case eng::PrefType::String: v = "string " + e.string_value; break;
    }
    h[kPrefPrefix + e.key] = std::move(v);
  }
  j->writer_ = std::make_unique<eng::JournalWriter>(file, h);
  return j;
}

// Sets fields of `o` as it goes, so after a throw the caller's options may be partly replaced.
std::unique_ptr<RunJournal> RunJournal::Replay(const std::filesystem::path& file, Options& o) {
  std::unique_ptr<RunJournal> j(new RunJournal);
  j->replay_ = std::make_unique<eng::Journal>(eng::Journal::Read(file));
  const eng::Journal& r = *j->replay_;
  o.seed = Number<std::uint64_t>(r, "seed", file);
  o.mode = Number<int>(r, "mode", file);
  o.episode = Number<int>(r, "episode", file);
  o.mission = Number<int>(r, "mission", file);
  o.autoplay = Number<int>(r, "autoplay", file) != 0;
  o.missions = Number<int>(r, "missions", file);
  // Journals written before these options existed have neither (both off).
  o.watchAds = r.header.count("watchAds") && Number<int>(r, "watchAds", file) != 0;
  // The count test comes first because Number throws on a missing key.
  o.companion = r.header.count("companion") && Number<int>(r, "companion", file) != 0;
  j->clockStart_ = Number<std::int64_t>(r, "clock", file);
  auto scene = r.header.find("scene");
  o.scene = scene == r.header.end() ? "" : scene->second;
  // Checked here so a bad entry fails before the run, not halfway through.
  (void)j->StartingStore();
  return j;
}

// Builds a new store on each call and leaves the journal as it was, so Replay can call it just for
// its checks. While recording it returns an empty store.
std::unique_ptr<eng::PrefsStore> RunJournal::StartingStore() const {
  auto store = std::make_unique<eng::PrefsStore>();
  if (!replay_) return store;
  for (const auto& [k, v] : replay_->header) {
    if (k.rfind(kPrefPrefix, 0) != 0) continue;
    const std::string key = k.substr(std::char_traits<char>::length(kPrefPrefix));
    const auto space = v.find(' ');
    // Splits at the first space alone, so "string a b" gives the value "a b". With no space the
    // whole text is the type and the value is empty, which a string accepts and a number refuses.
    const std::string type = v.substr(0, space), value = space == std::string::npos ? "" : v.substr(space + 1);
    const auto bad = [&] { return eng::JournalError("journal: saved key '" + key + "' holds '" + v + "'"); };
    if (type == "string") {
      store->SetString(key, value);
    } else if (type == "int" || type == "float") {
      std::int64_t i = 0;
      std::uint32_t bits = 0;
      const char* end = value.data() + value.size();
      const auto res = type == "int" ? std::from_chars(value.data(), end, i) : std::from_chars(value.data(), end, bits, 16);
      if (res.ec != std::errc() || res.ptr != end || value.empty()) throw bad();
      if (type == "int") {
        // Parsing into 64 bits lets 2147483648 be seen and refused here, where the cast below
        // would change its value.
        if (i < INT32_MIN || i > INT32_MAX) throw bad();
        store->SetInt(key, static_cast<std::int32_t>(i));
      } else {
        const float f = std::bit_cast<float>(bits);
        // Refuses infinities and NaNs: "7f800000" parses well but decodes to infinity.
        if (!std::isfinite(f)) throw bad();
        store->SetFloat(key, f);
      }
    } else {
      throw bad();
    }
  }
  return store;
}

void RunJournal::Attach(eng::World& world) {
  SetClock(world);
  auto& input = world.Sys<eng::InputSystem>();
  // The recorder keeps `this`, so the journal has to outlive the input system's use of it.
  if (replay_) input.StartReplay();
  else input.SetRecorder([this](const eng::InputWrite& w) { pending_.push_back(w); });
}

// Whole seconds, rounded down: with a start of 1000, an unscaled time of 2.9 gives 1002.
void RunJournal::SetClock(const eng::World& world) const {
  eng::DeviceClock::SetFake(eng::LocalDateTime::FromSeconds(
      clockStart_ + static_cast<std::int64_t>(std::floor(world.time().unscaledTime))));
}

bool RunJournal::done() const { return replay_ && next_ >= replay_->frames.size(); }

bool RunJournal::Step(eng::World& world, float dt) {
  auto& ui = world.Sys<eng::UISystem>();
  if (replay_) {
    if (done()) return false;
    // Not const, because the frame's writes are moved out below; a loaded journal can be played
    // through once.
    eng::JournalFrame& f = replay_->frames[next_++];
    // The view goes in before the step, so the frame runs with the screen it had when recorded. An
    // unchanged view leaves the last one in force.
    if (f.viewChanged) {
      ui.SetScreenSize({static_cast<float>(f.view.width), static_cast<float>(f.view.height)});
      if (f.view.touchControls || world.FindSys<eng::TouchControls>())
        world.Sys<eng::TouchControls>().visible = f.view.touchControls;
    }
    world.Sys<eng::InputSystem>().QueueReplay(std::move(f.writes));
    world.Step(f.dt);
  } else {
    const eng::TouchControls* touch = world.FindSys<eng::TouchControls>();
    // Taken before the step, at the point where a replay applies it. Sizes are cut to whole
    // numbers, and missing touch controls count as hidden.
    writer_->View({static_cast<int>(ui.screenSize().x), static_cast<int>(ui.screenSize().y), touch && touch->visible});
    world.Step(dt);
    // With the frame's writes go any made since the last frame (a removed source).
    for (const eng::InputWrite& w : pending_) writer_->Add(w);
    // Without this the next frame would record the same writes again.
    pending_.clear();
    writer_->EndFrame(dt);
  }
  // Set after the step, so code running inside a frame reads the time reached at the end of the
  // frame before.
  SetClock(world);
  return true;
}

void RunJournal::Finish() {
  if (writer_) writer_->Finish();
}

}  // namespace app
