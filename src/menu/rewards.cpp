/*
 * Handles the daily claim, the fixed rewards of certain missions and the box that opens onto a
 * reward screen. The daily part saves the index of the last claimed day and the date on which the
 * next claim opens. Start loads that state, Update draws the countdown or the open claim, and the
 * button leads through NextDayFuntion to Pay. A mission reward goes from OnEnable through
 * RewardFor to GiveReward, which changes the saved items. The box runs as a coroutine that either
 * triggers its animator or calls the opening events itself.
 */
#include "menu/rewards.h"

#include <algorithm>

#include "core/mm_data_persistence_holder.h"
#include "core/saved_keys.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_util.h"
#include "platform/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"

using eng::Prefs;

namespace {

constexpr keys::Key kCount = keys::Daily_Rewards_Count_;
constexpr keys::Key kDateTime = keys::Daily_Rewards_DATETIME_;
constexpr keys::Key kDay = keys::Daily_Rewards_Day_;
constexpr keys::Key kYear = keys::Daily_Rewards_Year_;

// Values below 10 get one leading zero, so 7 becomes "07" and the timer keeps its width.
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

using menu::At;

void AddInt(keys::Key key, int by) { Prefs::SetInt(key, Prefs::GetInt(key) + by); }

}  // namespace

// ---------------------------------------------------------------- daily reward

void DailyReward_script::OnEnable() { eng::ScreenRecorder::Opened(gameObject(), "daily-reward"); }

void DailyReward_script::Start() {
  // The count is the zero-based index of the last claimed day: -1 means nothing claimed yet, and 0
  // means the first day is done.
  DayCounter = Prefs::GetInt(kCount, -1);
  if (eng::Image* s = DaySlider.get()) s->SetFillAmount(0);
  DrawClaimed();
  // Before the first claim the stored date is today, not tomorrow. ClaimOpen closes just for dates
  // before the stored one, so the first reward can be taken at once.
  if (DayCounter < 0) {
    TimerHour = TimerMin = TimerSec = 0;
    const eng::LocalDateTime now = eng::DeviceClock::Now();
    Prefs::SetString(kDateTime, eng::FormatDateTime(now));
    Prefs::SetInt(kDay, now.dayOfYear());
    Prefs::SetInt(kYear, now.year);
  }
  // The listener holds a Ref and checks it, so a press does nothing once the component can no
  // longer be reached.
  if (eng::Button* b = ClaimBTn.get()) b->onClick.AddListener([self = eng::Ref<DailyReward_script>(this)] {
    if (DailyReward_script* d = self.get()) d->NextDayFuntion();
  });
  // Update returns early until this is set, so it cannot draw from a day count that has not been
  // loaded. The call below then shows the right state without waiting for the next frame.
  started_ = true;
  Update();
}

// Each pass marks a day as claimed and labels the one after it "Next", which the following pass
// overwrites. With DayCounter 1, days 0 and 1 read "Claimed", day 2 reads "Next" and the slider
// stands at 0.332. At -1 the loop is skipped and the slider is empty.
void DailyReward_script::DrawClaimed() {
  float fill = 0;
  for (int i = 0; i <= DayCounter && i < kDays; ++i) {
    fill += 0.166f;
    if (eng::Image* p = At(RewardsPanals, i); p && !GotRewardsSprite.empty()) p->SetSprite(GotRewardsSprite);
    if (eng::Image* p = At(RewardsDaySprites, i); p && !GotRewardDaySprite.empty()) p->SetSprite(GotRewardDaySprite);
    if (eng::Image* c = At(DayCheck, i)) {
      c->gameObject().SetActive(true);
      c->SetColor(CheckedColor);
    }
    if (eng::Text* t = At(DayText, i)) t->SetText("Claimed");
    if (i + 1 <= 6) {
      if (eng::Text* t = At(DayText, i + 1)) t->SetText("Next");
      if (eng::Image* c = At(DayCheck, i + 1)) c->gameObject().SetActive(true);
    }
  }
  if (eng::Image* s = DaySlider.get()) s->SetFillAmount(fill);
}

bool DailyReward_script::ClaimOpen() const {
  const eng::LocalDateTime now = eng::DeviceClock::Now();
  const int year = Prefs::GetInt(kYear), day = Prefs::GetInt(kDay);
  // Before the stored date (year first, then day of the year) the claim is
  // closed; a clock set back before the last claim stays closed too, so the
  // same day cannot be paid twice.
  const bool before = now.year < year || (now.year == year && now.dayOfYear() < day);
  // Two conditions must hold for the claim to be closed: the stored date is still ahead, and the
  // countdown has time left. The arrival of the date opens it, and so does a countdown at zero.
  return !(before && (TimerHour > 0 || TimerMin > 0 || TimerSec > 0));
}

void DailyReward_script::Update() {
  if (!started_) return;
  const std::optional<eng::LocalDateTime> last = eng::ParseDateTime(Prefs::GetString(kDateTime));
  const eng::LocalDateTime now = eng::DeviceClock::Now();
  eng::Button* claim = ClaimBTn.get();
  if (last && !ClaimOpen()) {
    // A clock behind the claim shows the full day rather than a count above it.
    eng::TimeSpan span = now - *last;
    // The upper bound is one second short of a day, which keeps the hours at 23 or less and the
    // subtractions below from going negative. A claim made 1 hour, 2 minutes and 3 seconds ago
    // shows 22:57:56.
    span.totalSeconds = std::clamp<std::int64_t>(span.totalSeconds, 0, 86399);
    TimerHour = 23 - span.hours();
    TimerMin = 59 - span.minutes();
    TimerSec = 59 - span.seconds();
    if (eng::Text* t = TimerText.get()) t->SetText(TwoDigits(TimerHour) + ":" + TwoDigits(TimerMin) + ":" + TwoDigits(TimerSec));
    if (claim) claim->SetInteractable(false);
    return;
  }
  // Zeros also make ClaimOpen answer true, so the claim stays open until NextDayFuntion fills the
  // fields again.
  TimerHour = TimerMin = TimerSec = 0;
  const bool done = DayCounter >= kDays - 1;
  if (eng::Text* t = TimerText.get()) t->SetText(done ? "All Claimed" : "Claim Now");
  if (claim) claim->SetInteractable(!done);
}

void DailyReward_script::NextDayFuntion() {
  if (DayCounter >= kDays - 1) return;
  if (!ClaimOpen()) return;  // the button is locked; a stray call pays nothing either
  // Raised first, because the item lookup, the log line in Pay and DrawClaimed all take DayCounter
  // as the day now being claimed.
  DayCounter += 1;
  Prefs::SetInt(kCount, DayCounter);
  menu::ButtonSound(0);
  // A day without an entry in Items still counts as claimed, but pays nothing and leaves the item
  // picture and text unchanged.
  if (DayCounter < static_cast<int>(Items.size())) {
    const ItemVariables& item = Items[static_cast<std::size_t>(DayCounter)];
    if (eng::Image* i = CheckItemIMG.get()) i->SetSprite(item.ItemSprite);
    if (eng::Text* t = CheckItemTEXT.get()) t->SetText(item.ItemName);
    Pay(item);
  }
  menu::SetActive(CheckPanal, true);
  Invoke("TurnOffClaimedPanal", 5);
  DrawClaimed();
  const eng::LocalDateTime now = eng::DeviceClock::Now();
  Prefs::SetString(kDateTime, eng::FormatDateTime(now));
  // Storing the following day closes the claim until the date changes: a claim on day 120 stores
  // 121. On 31 December the stored day lies past the end of the year, but on 1 January the later
  // year is enough to open the claim.
  Prefs::SetInt(kDay, now.dayOfYear() + 1);
  Prefs::SetInt(kYear, now.year);
  // ClaimOpen needs a countdown above zero to stay closed, so the fields are filled here. The next
  // Update replaces them with the real time left.
  TimerHour = 24;
  TimerMin = 60;
  TimerSec = 60;
  if (eng::Text* t = TimerText.get()) t->SetText("24:60:60");
  if (eng::Button* b = ClaimBTn.get()) b->SetInteractable(false);
}

void DailyReward_script::Pay(const ItemVariables& item) {
  if (item.coins > 0) {
    // Coins take one of two ways: through the hub when there is one, otherwise straight into the
    // saved total.
    if (MainMenuHandler* hub = MainMenuHandler::instance) hub->AddRewardAmount(item.coins);
    else AddInt(keys::haveCoins, item.coins);
  }
  if (item.grenades > 0) AddInt(keys::haveGrenades, item.grenades);
  if (item.healthKits > 0) AddInt(keys::haveHealthKit, item.healthKits);
  eng::log::Info("daily reward: day ", DayCounter + 1, " paid ", item.coins, " coins, ", item.grenades, " grenades, ",
                 item.healthKits, " health kits");
}

void DailyReward_script::TurnOffClaimedPanal() { menu::SetActive(CheckPanal, false); }

SORTIE_REGISTER(DailyReward_script, SORTIE_FIELD(ClaimBTn), SORTIE_FIELD(DaySlider), SORTIE_FIELD(TimerText),
                SORTIE_FIELD(TimerHour), SORTIE_FIELD(TimerMin), SORTIE_FIELD(TimerSec), SORTIE_FIELD(RewardsPanals),
                SORTIE_FIELD(RewardsDaySprites), SORTIE_FIELD(DayCheck), SORTIE_FIELD(DayText),
                SORTIE_FIELD(GotRewardsSprite), SORTIE_FIELD(GotRewardDaySprite), SORTIE_FIELD(CheckedColor),
                SORTIE_FIELD(CheckPanal), SORTIE_FIELD(CheckItemIMG), SORTIE_FIELD(CheckItemTEXT), SORTIE_FIELD(Items),
                SORTIE_FIELD(DayCounter), SORTIE_OP(NextDayFuntion), SORTIE_OP(TurnOffClaimedPanal))

// ---------------------------------------------------------------- reward box

namespace {
// Without a holder the answer is mission 0, which has an entry in RewardFor.
int SelectedMission() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance;
  return h ? h->selectedMission : 0;
}
}  // namespace

// A mission that is not listed returns false and leaves out unchanged, so out has a meaning only
// after a true result.
bool Add_Reward::RewardFor(int mission, Reward& out) {
  switch (mission) {
    case 0: out = Reward::Grenade; return true;
    case 2: out = Reward::Gun; return true;
    case 6: out = Reward::Med_Nade; return true;
    case 8: out = Reward::Gun1; return true;
    default: return false;
  }
}

void Add_Reward::OnEnable() { ClaimReward(); }

void Add_Reward::ClaimReward() {
  Reward r{};
  if (!RewardFor(SelectedMission(), r)) return;
  WinReward = r;
  GiveReward(r);
}

// Shows one model and hides the rest; an index beyond the list hides them all.
void Add_Reward::ShowModel(int i) {
  for (std::size_t k = 0; k < Models.size(); ++k) menu::SetActive(Models[k], static_cast<int>(k) == i);
}

void Add_Reward::GiveReward(Reward reward) {
  switch (reward) {
    case Reward::Grenade:
      AddInt(keys::haveGrenades, 2);
      ShowModel(0);
      break;
    case Reward::Gun:
      // A gun is granted once: if its key is already set, neither the primary weapon nor the
      // models change. The mission is marked done in either case.
      if (Prefs::GetInt(keys::pdr) == 0) {
        Prefs::SetInt(keys::pdr, 1);
        Prefs::SetInt(keys::PrimaryWeaponID, 3);
        ShowModel(1);
      }
      break;
    case Reward::Gun1:
      if (Prefs::GetInt(keys::smg3) == 0) {
        Prefs::SetInt(keys::smg3, 1);
        Prefs::SetInt(keys::PrimaryWeaponID, 2);
        ShowModel(4);
      }
      break;
    case Reward::Medkit:
      AddInt(keys::haveHealthKit, 1);
      ShowModel(2);
      break;
    case Reward::Med_Nade:
      AddInt(keys::haveGrenades, 2);
      AddInt(keys::haveHealthKit, 2);
      ShowModel(3);
      break;
  }
  SetRewardDone();
}

void Add_Reward::SetRewardDone() { Prefs::SetInt(keys::CReward(SelectedMission()), 1); }

bool Add_Reward::GetRewardDone() const { return Prefs::GetInt(keys::CReward(SelectedMission()), 0) != 0; }

SORTIE_REGISTER(Add_Reward, SORTIE_FIELD(Models), SORTIE_FIELD(WinReward), SORTIE_OP(ClaimReward),
                SORTIE_OP(GiveReward), SORTIE_OP(SetRewardDone))

void RewardsBox_Script::Start() {
  // Play returns to normal speed here. The waits in Open use real time and do not depend on it.
  gameObject().world().time().timeScale = 1;
  Play(BoxStartSound);
  StartCoroutine(Open());
}

eng::Routine RewardsBox_Script::Open() {
  eng::Animator* anim = GetComponent<eng::Animator>();
  // An animator without a controller counts as not animated, since its triggers would have nothing
  // to drive and the box would stay shut.
  const bool animated = anim && anim->controller();
  co_await eng::WaitRealtime(0.7f);
  if (animated) anim->SetTrigger("start");
  else StartDropParticlesEvent();
  co_await eng::WaitRealtime(3.0f);
  if (animated) {
    anim->SetTrigger("open");
    co_return;
  }
  // Without a controller the box opens itself: the lid swings up and the
  // opening's events run in the order the clip would call them.
  StopAndClearDropParticlesEvent();
  if (eng::SceneObject* l = lid.get()) l->transform().SetLocalEulerAngles({-110, 0, 0});
  // Has to come after the stop event above, which switches the god rays off; in the opposite order
  // the open box would lose them.
  BoxIsOpenedEvent();
}

void RewardsBox_Script::Play(eng::AudioClip* clip) {
  if (!clip) return;
  if (eng::AudioSource* s = GetComponent<eng::AudioSource>()) s->PlayOneShot(clip);
}

void RewardsBox_Script::CoreDispatch() { eng::log::Info("reward box: core dispatch"); }

void RewardsBox_Script::StartDropParticlesEvent() { menu::SetActive(Partical_Dust, true); }

void RewardsBox_Script::StopAndClearDropParticlesEvent() {
  menu::SetActive(Partical_GodRays, false);
  menu::SetActive(Partical_Dust, false);
}

void RewardsBox_Script::BoxIsOpenedEvent() {
  // Repeated events switch the rays and the reward screen on again, but the sound plays just for
  // the first.
  if (!opened_) Play(OpenSound);
  opened_ = true;
  menu::SetActive(Partical_GodRays, true);
  menu::SetActive(RewardScreen, true);
}

SORTIE_REGISTER(RewardsBox_Script, SORTIE_FIELD(Partical_GodRays), SORTIE_FIELD(Partical_Dust),
                SORTIE_FIELD(BoxStartSound), SORTIE_FIELD(OpenSound), SORTIE_FIELD(RewardScreen), SORTIE_FIELD(lid),
                SORTIE_OP(StartOpenParticlesEvent), SORTIE_OP(PlaySoundUnlock), SORTIE_OP(StopDropParticlesEvent),
                SORTIE_OP(CoreDispatch), SORTIE_OP(StartDropParticlesEvent), SORTIE_OP(StopAndClearDropParticlesEvent),
                SORTIE_OP(BoxIsOpenedEvent))

void RewardCycler_Scrupt::OpenCard() {
  // Swaps what is visible and nothing more; no reward is paid or saved here.
  menu::SetActive(ChosenItem, true);
  menu::SetActive(ItemtoHIde, false);
}

SORTIE_REGISTER(RewardCycler_Scrupt, SORTIE_FIELD(ChosenItem), SORTIE_FIELD(ItemtoHIde), SORTIE_FIELD(offset),
                SORTIE_OP(OpenCard))
