/*
 * Plays the menu by polling: once the press interval has run out, each LateUpdate looks at which
 * screen is visible and presses at most one widget on it. The screens carry the control flow,
 * since a press takes effect later and the next pass reads its result from what is then showing.
 * Flags and timers kept between passes hold what is still to be done; some start over with a new
 * menu hub, others last as long as the component. A press that cannot be made leaves the interval
 * alone, so the next frame looks again.
 */
#include "menu/menu_autoplay.h"

#include <climits>

#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "menu/rewards.h"
#include "menu/weapon_selection.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_test_driver.h"
#include "tdm/team_handler.h"
#include "player/weapon_catalogue.h"

using eng::Prefs;

namespace {
constexpr const char* kMenu = "MenuCanvas";
std::string In(const std::string& path) { return std::string(kMenu) + "/" + path; }
}  // namespace

MenuAutoplay* MenuAutoplay::Attach(eng::World& world) {
  eng::SceneObject* o = world.CreateObject("MenuAutoplay");
  world.DontDestroyOnLoad(o);
  return o->AddComponent<MenuAutoplay>();
}

// The strict less-than keeps the first entry among equal prices. With 500 coins and unowned
// weapons priced 700, 300, 200 and 200, the 700 is skipped, the 300 is taken, then the first 200
// replaces it and stays.
int MenuAutoplay::CheapestAffordable(int coins) {
  const player::WeaponCatalogue& cat = player::WeaponCatalogue::Default();
  int best = -1, bestPrice = INT_MAX;
  for (const player::WeaponEntry* e : cat.ForSale()) {
    if (e->category > 1 || e->price > coins || cat.IsOwned(e->id)) continue;
    if (e->price < bestPrice) {
      best = e->id;
      bestPrice = e->price;
    }
  }
  return best;
}

bool MenuAutoplay::Visible(const std::string& path) const {
  const eng::SceneObject* o = eng::UITestDriver::FindAny(gameObject().world(), path);
  return o && o->activeInHierarchy();
}

bool MenuAutoplay::Press(const std::string& path) {
  eng::World& w = gameObject().world();
  eng::Vec2 at;
  if (!Visible(path) || !eng::UITestDriver::CenterOf(w, path, at)) return false;
  // A pointer down and up on the widget's centre, delivered at the next
  // frame's start like a finger's.
  eng::UISystem& ui = w.Sys<eng::UISystem>();
  ui.PointerDown(eng::UITestDriver::kPointer, at);
  ui.PointerUp(eng::UITestDriver::kPointer, at);
  // The first press of a path counts 0 and a different path resets the count, so stuck() turns
  // true on the 21st press in a row. That is only logged here; pressing goes on.
  repeats_ = path == lastPress_ ? repeats_ + 1 : 0;
  if (stuck()) eng::log::Error("menu autoplay: pressing ", path, " leads nowhere");
  lastPress_ = path;
  eng::log::Debug("menu autoplay: ", path);
  nextPress_ = w.time().unscaledTime + pressInterval;
  return true;
}

void MenuAutoplay::LateUpdate() {
  eng::World& w = gameObject().world();
  if (w.time().unscaledTime < nextPress_) return;
  if (Visible("SplashCanvas/PrivacyPanel")) {
    Press("SplashCanvas/PrivacyPanel/Window/AcceptButton");
    return;
  }
  if (MainMenuHandler::instance) InMenu();
}

void MenuAutoplay::InMenu() {
  eng::World& w = gameObject().world();
  // A new visit to the menu (back from a mission): the daily reward and the
  // store are looked at again.
  const std::uint64_t hub = MainMenuHandler::instance->gameObject().InstanceId();
  // The hub's instance ID tells one menu load from the next. Only the daily and store state starts
  // over; the ranks, profile and companions flags stay set.
  if (hub != menuSeen_) {
    menuSeen_ = hub;
    dailyChecked_ = false;
    storeDone_ = started_ == 0;  // the store comes between missions
    storeTarget_ = -1;
  }
  if (Visible(In("DailyReward"))) {
    const std::string claim = In("DailyReward/Window/Claim");
    const eng::SceneObject* c = eng::UITestDriver::FindAny(w, claim);
    const eng::Button* b = c ? c->GetComponent<eng::Button>() : nullptr;
    // A claim pressed on an earlier pass is settled here by comparing balances: 100 coins before
    // and 150 now add 50 to dailyCoins_. The value -1 means no claim is waiting.
    if (coinsBeforeClaim_ >= 0) {
      dailyCoins_ += Prefs::GetInt(keys::haveCoins) - coinsBeforeClaim_;
      coinsBeforeClaim_ = -1;
      dailyClaims_ += 1;
    }
    if (!dailyOpened_) {
      dailyOpened_ = true;  // one frame for the panel to read the clock
      nextPress_ = w.time().unscaledTime + pressInterval;
      return;
    }
    // dailyChecked_ lets one claim through per visit: the pass after it finds the flag set and
    // presses Close instead, and Home no longer opens the panel.
    if (!dailyChecked_ && b && b->IsInteractable()) {
      coinsBeforeClaim_ = Prefs::GetInt(keys::haveCoins);
      Press(claim);
    } else {
      Press(In("DailyReward/Window/Close"));
    }
    dailyChecked_ = true;
    return;
  }
  dailyOpened_ = false;
  if (Visible(In("Weapons"))) return InStore();
  if (Visible(In("Profile"))) {
    profileSeen_ = true;
    Press(In("Profile/Window/Close"));
    return;
  }
  if (Visible(In("Ranks"))) {
    // Once the board has arrived (or after a while without it): back home.
    const double now = w.time().unscaledTime;
    if (ranksOpenedAt_ < 0) ranksOpenedAt_ = now;
    if (Visible(In("Ranks/KillBoard/You")) || now - ranksOpenedAt_ > 3) {
      ranksSeen_ = true;
      ranksOpenedAt_ = -1;
      Press(In("Ranks/Back"));
    }
    return;
  }
  if (Visible(In("Companions"))) {
    // Once her figures are up (or after a while): back home.
    const double now = w.time().unscaledTime;
    if (companionsOpenedAt_ < 0) companionsOpenedAt_ = now;
    const eng::SceneObject* screen = eng::UITestDriver::FindAny(w, In("Companions"));
    const TeamHandlerScript* team = screen ? screen->GetComponent<TeamHandlerScript>() : nullptr;
    // Settled bars count only after 1.5 seconds, so bars that are ready at once do not cut the
    // visit short; after 4 seconds it leaves even without a TeamHandlerScript.
    if ((team && team->barsSettled() && now - companionsOpenedAt_ > 1.5) || now - companionsOpenedAt_ > 4) {
      companionsSeen_ = true;
      companionsOpenedAt_ = -1;
      Press(In("Companions/Back"));
    }
    return;
  }
  if (Visible(In("Home"))) {
    // One errand per pass: each screen sets its flag when it is done, so the next look at Home
    // moves further down the chain until only Play is left.
    if (!dailyChecked_) Press(In("Home/Daily"));
    else if (!ranksSeen_) Press(In("Home/Ranks"));
    else if (!profileSeen_) Press(In("Home/Profile"));
    else if (!companionsSeen_) Press(In("Home/Companions"));
    else if (!storeDone_) Press(In("Home/Loadout"));
    else Press(In("Home/Play"));
    return;
  }
  if (Visible(In("Play"))) return void(Press(In("Play/Story")));
  if (Visible(In("Episodes"))) return void(Press(In("Episodes/Episode_" + std::to_string(episode + 1))));
  if (Visible(In("MissionMap"))) return OnMissionMap();
  if (Visible(In("Briefing"))) {
    if (Press(In("Briefing/Start"))) {
      started_ += 1;
      // Has to follow Press, which has just set nextPress_ to the short interval.
      nextPress_ = w.time().unscaledTime + 5;  // the loading overlay takes over
    }
    return;
  }
  if (Visible(In("Leave"))) return void(Press(In("Leave/Window/No")));
  // Anywhere else: home.
  if (MainMenuHandler* m = MainMenuHandler::instance) {
    for (int i = 0; i < static_cast<int>(m->screen.size()); ++i)
      if (m->Shown(i) && i != 0) {
        const eng::SceneObject* s = m->screen[static_cast<std::size_t>(i)].get();
        if (s && Press(s->Path() + "/Back")) return;
      }
  }
}

void MenuAutoplay::InStore() {
  eng::World& w = gameObject().world();
  const std::string store = In("Weapons");
  const eng::SceneObject* root = eng::UITestDriver::FindAny(w, store);
  const WeaponSelectionScript* s = root ? root->GetComponent<WeaponSelectionScript>() : nullptr;
  const double now = w.time().unscaledTime;
  if (storeOpenedAt_ < 0) storeOpenedAt_ = now;
  if (Visible(store + "/NotEnoughCoins")) return void(Press(store + "/NotEnoughCoins/Window/Ok"));
  // The target is chosen once and kept across the passes that switch tab, select and buy, so all
  // of them work on the same weapon.
  if (!storeDone_ && storeTarget_ < 0) {
    storeTarget_ = CheapestAffordable(Prefs::GetInt(keys::haveCoins));
    if (storeTarget_ < 0) storeDone_ = true;
  }
  if (storeDone_ || !s) {
    storeOpenedAt_ = -1;
    // On the pre-mission path the store's Play leads on; from home, Back.
    Press(store + "/Back");
    return;
  }
  const player::WeaponEntry* e = player::WeaponCatalogue::Default().ById(storeTarget_);
  const std::string category = store + "/Category" + std::to_string(e->category);
  if (!Visible(category)) {
    // The tabs take a press half a second after the last switch.
    if (now - storeOpenedAt_ > 0.6) {
      Press(store + "/Tab" + std::to_string(e->category));
      storeOpenedAt_ = now;
    }
    return;
  }
  if (s->selectedWeaponID != storeTarget_) return void(Press(category + "/Weapon_" + std::to_string(storeTarget_)));
  // Ownership is asked again on a later pass, so a weapon is recorded only once the store reports
  // it as owned.
  if (!s->Owned(storeTarget_)) return void(Press(store + "/Details/Locked/Buy"));
  // Bought: picking it equipped it in its list.
  bought_.push_back(storeTarget_);
  eng::log::Info("menu autoplay: bought ", e->name, " (", storeTarget_, "), equipped as ",
                 e->category == 1 ? "secondary" : "primary");
  storeDone_ = true;
}

void MenuAutoplay::OnMissionMap() {
  // Progress counts from 0 and is capped at 49; buttons and pages count from 1, with 26 missions
  // to a page. Progress 25 gives button 26 on page 1, 26 gives button 27 on page 2, and 50 gives
  // button 50 on page 2.
  const int progress = std::min(Prefs::GetInt(keys::Episode(episode)), 49);
  const int number = progress + 1, page = progress / 26 + 1;
  const std::string pages = In("MissionMap/Pages/Screen_");
  if (!Visible(pages + std::to_string(page))) {
    Press(In("MissionMap/Next"));
    return;
  }
  Press(pages + std::to_string(page) + "/" + std::to_string(number));
}

SORTIE_REGISTER(MenuAutoplay, SORTIE_FIELD(pressInterval), SORTIE_FIELD(episode))
