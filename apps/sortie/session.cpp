/*
 * Drives one run and turns its outcome into printed lines and an exit code. The constructor
 * settles the clock and the journal before it sets up the bot, and Step then goes through the
 * journal when there is one. Finished and ReportAutoplay both print through PrintNewResults, whose
 * printed_ index keeps a result from appearing twice. Report belongs after the last Step, as it
 * ends the journal.
 */
#include "session.h"

#include <cstdio>
#include <string>

#include "core/saved_keys.h"
#include "menu/menu_autoplay.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs.h"
#include "player/autoplay_bot.h"
#include "run_journal.h"
#include "state_hash.h"

namespace app {

std::optional<eng::LocalDateTime> ParseNow(const std::string& text) {
  eng::LocalDateTime t;
  char sep = 0, tail = 0;
  // Exactly seven conversions must succeed. The last %c catches trailing text:
  // "2026-12-25T10:00:00Z" converts eight and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute,
                  &t.second, &tail) != 7 ||
      (sep != 'T' && sep != ' ') || !t.valid())
    return std::nullopt;
  return t;
}

Session::Session(eng::World& world, const Options& o, const eng::PrefsStore& store, RunJournal* journal)
    : autoplay_(o.autoplay), stateHash_(o.stateHash), store_(store), journal_(journal) {
  if (!o.now.empty())
    if (const auto t = ParseNow(o.now)) eng::DeviceClock::SetFake(*t);
  // Comes after the --now clock, so the journal's own start time wins; on a replay that is the
  // recorded one.
  if (journal_) journal_->Attach(world);
  if (!autoplay_) return;
  bot_ = AutoplayBot::Attach(world);
  bot_->missions = o.missions;
  if (o.mode < 0 && o.scene.empty()) {
    // A career: from the start-up scene through the menu, home after each win.
    menu_ = MenuAutoplay::Attach(world);
    bot_->homeAfterWin = true;
  }
  bot_->passive = o.passive;
  bot_->passiveAfterKills = o.passiveAfter;
  bot_->avoidObjective = o.avoidObjective;
  bot_->watchAds = o.watchAds;
  bot_->callCompanion = o.companion;
  // Every run visits the pause screen and its settings once, so a recorded
  // run (--screens) shows them and still plays the same game as a headless one.
  bot_->visitPause = true;
}

void Session::Step(eng::World& world, float dt) {
  // The result can be dropped: past its last frame a replay steps nothing, and Finished asks
  // done() itself.
  if (journal_) journal_->Step(world, dt);
  else world.Step(dt);
}

void Session::PrintNewResults() {
  const AutoplayBot* bot = bot_.get();
  if (!bot) return;
  // printed_ carries over between calls: at 1 with three results, this prints the second and third
  // and leaves it at 3.
  for (; printed_ < bot->results().size(); ++printed_) {
    std::printf("%s\n", bot->results()[printed_].Line().c_str());
    std::fflush(stdout);
  }
}

bool Session::Finished() {
  // A replay ends with its frames, not with the bot, so frames recorded after the last mission are
  // played too.
  if (journal_ && journal_->replaying()) {
    PrintNewResults();
    return journal_->done();
  }
  // Without a bot this never reports an end, so the caller needs its own limit.
  if (!autoplay_ || !bot_) return false;
  PrintNewResults();
  if (const MenuAutoplay* menu = menu_.get(); menu && menu->stuck()) return true;
  return bot_->done();
}

int Session::ReportAutoplay() {
  if (!bot_) {
    std::printf("autoplay: no result (the bot is gone)\n");
    return 1;
  }
  PrintNewResults();
  const AutoplayBot& bot = *bot_;
  // A run stopped by --frames or --seconds before the mission ended.
  if (!bot.done() && !bot.result().finished()) std::printf("%s\n", bot.result().Line().c_str());
  // Needs a result to start from; otherwise a run with none would pass the loop as all won.
  bool allWon = bot.done() && !bot.results().empty();
  int won = 0;
  for (const AutoplayResult& r : bot.results()) {
    // A team deathmatch counts once it reached its end, whatever the result.
    allWon = allWon && (r.tdm ? r.finished() : r.victory());
    // Counts victories alone, so a team deathmatch that was finished but lost can still exit 0
    // while missing from this number.
    won += r.victory() ? 1 : 0;
  }
  if (const MenuAutoplay* menu = menu_.get()) {
    std::string ids;
    for (int id : menu->bought()) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    std::printf("autoplay: career, missions %zu, won %d, coins %d, bought [%s]\n", bot.results().size(), won,
                eng::Prefs::GetInt(keys::haveCoins), ids.c_str());
  }
  return allWon ? 0 : 1;
}

int Session::Report(const eng::World& world) {
  if (journal_) journal_->Finish();
  int code = 0;
  if (autoplay_) {
    code = ReportAutoplay();
  } else {
    std::printf("sortie: %llu frames, %.2f s of game time, scene %s\n",
                static_cast<unsigned long long>(world.time().frameCount), world.time().time,
                world.activeScene().name.c_str());
  }
  if (stateHash_) {
    const StateHash h = HashState(world, store_);
    std::printf("%s\n", h.Line().c_str());
    // The separate parts show which area differs when two totals do.
    eng::log::Debug("state hash parts: objects ", h.objects, ", health ", h.health, ", counters ", h.counters,
                    ", saved keys ", h.saved);
  }
  return code;
}

}  // namespace app
