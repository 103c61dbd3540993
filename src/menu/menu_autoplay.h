#pragma once
// The autoplay bot's part outside a mission: it plays the game's screens as
// a new player would, only by pointer presses on the real widgets. It
// accepts the privacy notice, claims the daily reward when one is due, looks
// at the rank board and the profile once, and
// between missions visits the weapon store, buys the cheapest weapon it can
// afford and does not own (buying equips it), then opens story mode, the
// first episode and its newest open mission and starts it. The mission
// itself is the mission bot's (AutoplayBot, told to go home after a win).
//
//   MenuAutoplay* menu = MenuAutoplay::Attach(world);
//   ... world.Step(dt) ...
//   menu->bought();  // the weapon IDs it bought, in order
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"

class MenuAutoplay : public eng::Component {
  SORTIE_COMPONENT(MenuAutoplay, eng::Component)
 public:
  // Adds it on an object of its own that survives scene loads.
  static MenuAutoplay* Attach(eng::World& world);

  float pressInterval = 0.25f;  // real seconds between two presses (menus animate, tabs lock)
  int episode = 0;              // the episode it plays

  void LateUpdate() override;

  const std::vector<int>& bought() const { return bought_; }
  int dailyClaims() const { return dailyClaims_; }
  int dailyCoins() const { return dailyCoins_; }
  int missionsStarted() const { return started_; }
  // The last press it made, by path (for a run's log).
  const std::string& lastPress() const { return lastPress_; }
  // The same press made 20 times running without the menu moving on: the
  // run cannot go further.
  bool stuck() const { return repeats_ >= 20; }

  // The weapon it would buy with `coins`: the cheapest for sale in the
  // primary or secondary list that it does not own (the lower ID on a tie);
  // -1 when none is affordable.
  static int CheapestAffordable(int coins);

 private:
  bool Press(const std::string& path);
  bool Visible(const std::string& path) const;
  void InMenu();
  void InStore();
  void OnMissionMap();

  double nextPress_ = 0;
  bool dailyChecked_ = false;  // this menu visit
  bool dailyOpened_ = false;
  bool storeDone_ = false;     // this menu visit
  bool ranksSeen_ = false;     // the rank board and the profile, once a run
  bool profileSeen_ = false;
  bool companionsSeen_ = false;  // the companion screen, once a run
  double companionsOpenedAt_ = -1;
  double ranksOpenedAt_ = -1;
  int storeTarget_ = -1;
  double storeOpenedAt_ = -1;
  int coinsBeforeClaim_ = -1;
  int started_ = 0;
  std::uint64_t menuSeen_ = 0;  // the hub object of this visit
  std::vector<int> bought_;
  int dailyClaims_ = 0;
  int dailyCoins_ = 0;
  std::string lastPress_;
  int repeats_ = 0;
};
