#pragma once
// --record FILE and --replay FILE: a run's journal. Recording keeps what the
// run starts from (seed, the options that shape it, the saved game state,
// the local clock) and, frame by frame, its real duration, the screen the UI
// saw and every write of the input sources. Replaying starts a run the same
// way (with the saved state in memory: the real store is not touched) and
// feeds the recorded writes in place of the sources, on the recorded
// durations, so the run ends where the recorded one did.
//
// In both, the local clock is the start time plus the run's real (frame)
// time, so a run that reads the date reads the same one when replayed.
#include <filesystem>
#include <memory>
#include <vector>

#include "options.h"
#include "platform/engine/world.h"
#include "platform/input/input_journal.h"
#include "platform/storage/prefs_store.h"

namespace app {

class RunJournal {
 public:
  // Starts the journal file with the run's header (throws eng::JournalError).
  static std::unique_ptr<RunJournal> Record(const std::filesystem::path& file, const Options& o,
                                            const eng::PrefsStore& store);
  // Reads a whole journal (throws eng::JournalError for a bad or cut-short
  // file) and sets the options the recorded run started with.
  static std::unique_ptr<RunJournal> Replay(const std::filesystem::path& file, Options& o);
  ~RunJournal();

  bool replaying() const { return replay_ != nullptr; }
  // Replay: an in-memory store holding the saved state the recorded run started with.
  std::unique_ptr<eng::PrefsStore> StartingStore() const;
  // Before the first scene loads: the clock, and the input system's recorder
  // or replay.
  void Attach(eng::World& world);
  // One frame of `dt` real seconds (a replay takes the recorded duration
  // instead); false, without stepping, once a replay has played every frame.
  bool Step(eng::World& world, float dt);
  bool done() const;
  // Recording: the end mark (a journal without one is refused as cut short).
  void Finish();

 private:
  RunJournal() = default;
  void SetClock(const eng::World& world) const;

  std::unique_ptr<eng::JournalWriter> writer_;
  std::vector<eng::InputWrite> pending_;  // this frame's writes, while recording
  std::unique_ptr<eng::Journal> replay_;
  std::size_t next_ = 0;
  std::int64_t clockStart_ = 0;
};

}  // namespace app
