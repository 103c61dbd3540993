/*
 * Carries a team deathmatch scene from its start to its result. The roster sizes in the
 * persistence holder set how many soldiers are created, and a coroutine spaces them out. The
 * invulnerability and countdown components begin afresh each time they are enabled and switch
 * their own object off when done. The match clock ticks through a repeating invoke and, at zero,
 * compares the match manager's kill totals to choose the screen. The countdown waits in real time
 * because it can slow the time scale itself.
 */
#include "tdm/tdm_play.h"

#include <cmath>
#include <cstdio>

#include "ai/player_companion_handler_script.h"
#include "mission/game_manager.h"
#include "platform/engine/world.h"
#include "tdm/dtm_manager_script.h"

// ---------------------------------------------------------------- start of the match

eng::SceneObject* TDMGamePlayHnadlerScript::RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points) {
  // With no points there is no index to draw, so callers get null and must test for it.
  if (points.empty()) return nullptr;
  const int i = gameObject().world().random().Range(0, static_cast<int>(points.size()));
  return points[static_cast<std::size_t>(i)].get();
}

void TDMGamePlayHnadlerScript::Start() {
  // A holder set in the scene wins over the shared instance. With either, the roster sizes replace
  // the scene's counts; with neither, companionTeamA and teamBBots keep their scene values.
  if (!msh) msh = MMDataPersistenceHolderScript::Instance.get();
  if (const MMDataPersistenceHolderScript* h = msh.get()) {
    companionTeamA = static_cast<int>(h->TeamBlueNames.size());
    teamBBots = static_cast<int>(h->TeamRedNames.size());
  }
  // Disabling comes first, so an object that is in both lists ends up enabled.
  for (const auto& o : objDisableOnStart)
    if (o) o->SetActive(false);
  for (const auto& o : objEnableOnStart)
    if (o) o->SetActive(true);
  SpawnMainPlayer();
  StartCoroutine(SpawnTeams());
}

void TDMGamePlayHnadlerScript::SpawnMainPlayer() {
  eng::SceneObject* point = RandomPoint(teamAPlayerPos);
  GameManagerScript* gm = GameManagerScript::Instance.get();
  // Without a spawn point or a game manager the player stays where the scene put them.
  if (!point || !gm) return;
  gm->ResetPlayerFPSPosition(point);
  if (eng::SceneObject* p = gm->player.get()) p->transform().SetRotation(point->transform().rotation());
}

eng::Routine TDMGamePlayHnadlerScript::SpawnTeams() {
  co_await eng::Wait(kFirstWave);
  eng::World& w = gameObject().world();
  const MMDataPersistenceHolderScript* h = msh.get();
  // The player takes one of team A's places.
  for (int i = 0; i < companionTeamA - 1; ++i) {
    // A place without a template is skipped before any wait, so it leaves no gap in time. Five
    // blue names give i from 0 to 3, so four companions.
    if (i >= static_cast<int>(playerCompanion.size()) || !playerCompanion[static_cast<std::size_t>(i)]) continue;
    eng::SceneObject* point = RandomPoint(teamAPlayerPos);
    // No points at all ends this team's loop only; team B still gets its turn.
    if (!point) break;
    eng::SceneObject* c = w.Instantiate(*playerCompanion[static_cast<std::size_t>(i)], point->transform().position(),
                                        point->transform().rotation());
    // The name is looked up by the companion's own ID, not by i, so a skipped template does not
    // shift the names of the others. An ID outside the roster leaves the name alone.
    if (auto* a = c->GetComponent<PlayerCompanionHandlerScript>(); a && h && a->companionID >= 0 &&
                                                                   a->companionID < static_cast<int>(h->TeamBlueNames.size()))
      a->ToSetCompanionName(h->TeamBlueNames[static_cast<std::size_t>(a->companionID)]);
    // With four companions the waits put them at 3, 3.35, 3.7 and 4.05 s, and the first of team B
    // at 4.4 s.
    co_await eng::Wait(kBetweenSpawns);
  }
  // The player takes no place here, so the count is used whole.
  for (int i = 0; i < teamBBots; ++i) {
    if (i >= static_cast<int>(teamBCompanion.size()) || !teamBCompanion[static_cast<std::size_t>(i)]) continue;
    eng::SceneObject* point = RandomPoint(teamBPlayerPos);
    if (!point) break;
    w.Instantiate(*teamBCompanion[static_cast<std::size_t>(i)], point->transform().position(),
                  point->transform().rotation());
    co_await eng::Wait(kBetweenSpawns);
  }
}

// ---------------------------------------------------------------- respawn invulnerability

void TDMPlayerInvincibleHandlerScript::OnEnable() {
  // The flag lives in the game manager, not here, so OnDisable has to clear it; that also covers
  // the object being switched off before the bar runs out.
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->isInvincible = true;
  fill_ = 1;
  StartCoroutine(Drain());
}

void TDMPlayerInvincibleHandlerScript::OnDisable() {
  fill_ = 1;
  if (eng::Image* bar = invincibleBar.get()) bar->SetFillAmount(1);
  if (GameManagerScript* gm = GameManagerScript::Instance.get()) gm->isInvincible = false;
}

eng::Routine TDMPlayerInvincibleHandlerScript::Drain() {
  // Counted in whole steps so a hundred of them come to the full bar exactly.
  for (int left = 100; left > 0; --left) {
    co_await eng::Wait(kStepEvery);
    // The first step gives 99 * 0.01 = 0.99 and the last gives 0, after 100 waits of 0.05 s.
    // Working from the count avoids the error that repeated subtraction would build up.
    fill_ = static_cast<float>(left - 1) * kStep;
    if (eng::Image* bar = invincibleBar.get()) bar->SetFillAmount(fill_);
  }
  // This leads to OnDisable, which ends the invulnerability and refills the bar for the next time.
  gameObject().SetActive(false);
}

// ---------------------------------------------------------------- start countdown

void TDMPlayerSpawnHandler::OnEnable() {
  countDown = defaultCountDownAmount;
  if (eng::Text* t = timerText.get()) t->SetText(std::to_string(countDown));
  StartCoroutine(Count());
}

eng::Routine TDMPlayerSpawnHandler::Count() {
  eng::World& w = gameObject().world();
  while (true) {
    // While play is held at a thousandth of its speed, a scaled second would last about a thousand
    // real ones.
    co_await eng::WaitRealtime(1);
    countDown -= 1;
    if (eng::Text* t = timerText.get()) t->SetText(std::to_string(countDown));
    if (countDown == 5) w.time().timeScale = kHeldScale;
    if (countDown <= 0) {
      // Set whether or not the scale was lowered, so play leaves the countdown at normal speed.
      w.time().timeScale = 1;
      gameObject().SetActive(false);
      co_return;
    }
  }
}

// ---------------------------------------------------------------- match clock

void TDMTimeHandlerScript::Start() {
  // The clock is not started at all when it has no text to write to.
  if (!timerText) return;
  timerText->SetText("Time Left: 20:00:000");
  StartCoundownTimer();
}

void TDMTimeHandlerScript::StartCoundownTimer() {
  CancelInvoke("UpdateTimer");  // started again: still one clock
  InvokeRepeating("UpdateTimer", 0, kRate);
}

// For example, 580.6 rounds to 581, which is 9 * 60 + 41 and reads 09:41. Zero and negative times
// give 00:00.
std::string TDMTimeHandlerScript::Format(float seconds) {
  // Rounded as a whole first, so 59.6 s reads 01:00, never 00:60.
  const long total = seconds > 0 ? std::lround(seconds) : 0;
  char out[32];
  std::snprintf(out, sizeof out, "%02ld:%02ld", total / 60, total % 60);
  return out;
}

void TDMTimeHandlerScript::UpdateTimer() {
  if (timesUp) return;
  time_ -= gameObject().world().time().deltaTime;
  // These flags latch: once set they stay set. At 3.9 s left, isfive and isFour are true and the
  // other three still false.
  isfive = isfive || time_ <= 5;
  isFour = isFour || time_ <= 4;
  isThree = isThree || time_ <= 3;
  isTwo = isTwo || time_ <= 2;
  isOne = isOne || time_ <= 1;
  if (eng::Text* t = timerText.get()) t->SetText(Format(time_));
  if (time_ > 0) return;
  // Set along with the cancel, so a further call returns at the top and the result is chosen once.
  timesUp = true;
  CancelInvoke("UpdateTimer");
  const DTMManagerScript* dtm = DTMManagerScript::Instance.get();
  // Without a match manager both totals are 0, which counts as a draw.
  const int a = dtm ? dtm->TeamAKills : 0, b = dtm ? dtm->TeamBKills : 0;
  if (a < b) {
    if (TDMDefeatTag) TDMDefeatTag->SetActive(true);
  } else {
    // A draw shares the completion screen with a win; only the tag's text and colour tell them
    // apart.
    if (TDMCompletaionScreen) TDMCompletaionScreen->SetActive(true);
    if (a == b)
      if (eng::Text* t = victoryTag.get()) {
        t->SetText("Draw");
        t->SetColor(drawColor);
      }
  }
  if (mainCanvas) mainCanvas->SetActive(true);
}

SORTIE_REGISTER(TDMGamePlayHnadlerScript, SORTIE_FIELD(teamAPlayerPos), SORTIE_FIELD(teamBPlayerPos),
                SORTIE_FIELD(playerCompanion), SORTIE_FIELD(teamBCompanion), SORTIE_FIELD(companionTeamA),
                SORTIE_FIELD(teamBBots), SORTIE_FIELD(objDisableOnStart), SORTIE_FIELD(objEnableOnStart),
                SORTIE_FIELD(msh), SORTIE_OP(SpawnMainPlayer))
SORTIE_REGISTER(TDMPlayerInvincibleHandlerScript, SORTIE_FIELD(invincibleBar))
SORTIE_REGISTER(TDMPlayerSpawnHandler, SORTIE_FIELD(timerText), SORTIE_FIELD(defaultCountDownAmount),
                SORTIE_FIELD(countDown))
SORTIE_REGISTER(TDMTimeHandlerScript, SORTIE_FIELD(timerText), SORTIE_FIELD(time_), SORTIE_FIELD(timesUp),
                SORTIE_FIELD(isfive), SORTIE_FIELD(isFour), SORTIE_FIELD(isThree), SORTIE_FIELD(isTwo),
                SORTIE_FIELD(isOne), SORTIE_FIELD(TDMCompletaionScreen), SORTIE_FIELD(TDMDefeatTag),
                SORTIE_FIELD(victoryTag), SORTIE_FIELD(drawColor), SORTIE_FIELD(mainCanvas),
                SORTIE_OP(StartCoundownTimer), SORTIE_OP(UpdateTimer))
SORTIE_REGISTER(DeathMathcHolder, SORTIE_FIELD(OwnPlayer), SORTIE_FIELD(playerHealth), SORTIE_FIELD(healthDivider),
                SORTIE_FIELD(EnemyObjs), SORTIE_FIELD(EnemySpwanPoints))
