/*
 * Plays out a match search on the device, with opponents drawn from the component's own BOTS list.
 * OnEnable composes both teams at once; two Reveal coroutines then show them name by name and
 * store the names for DTMManagerScript. The second to finish starts CountDown, which ends in
 * StartGameplay, where the start button also leads. SetEnv picks the battleground that
 * StartGameplay loads. Every wait uses real time, so these steps do not depend on the game's time
 * scale.
 */
#include "tdm/match_finding.h"

#include <algorithm>

#include "core/loading_screen.h"
#include "core/saved_keys.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "services/ads_wrapper_script.h"
#include "services/remote_values.h"
#include "platform/render/screen_recorder.h"
#include "platform/storage/prefs.h"

// The last indexes are inclusive: 4 gives five members. The player takes kOwnPlace in blue only.
// Bots are drawn with repetition, so a name can occur more than once, and an empty list yields
// members named Bot.
void MultiplayerHandlerScript::ComposeTeams(eng::RandomSource& random, const std::vector<PlayerInfo>& bots,
                                            const std::string& ownName, int lastIndexA, int lastIndexB,
                                            std::vector<PlayerInfo>& blue, std::vector<PlayerInfo>& red) {
  blue.clear();
  red.clear();
  const auto pick = [&]() -> PlayerInfo {
    if (bots.empty()) return PlayerInfo(0, "Bot");
    return bots[static_cast<std::size_t>(random.Range(0, static_cast<int>(bots.size())))];
  };
  for (int i = 0; i <= lastIndexA; ++i) blue.push_back(i == kOwnPlace ? PlayerInfo(kOwnPlayerID, ownName) : pick());
  for (int i = 0; i <= lastIndexB; ++i) red.push_back(pick());
}

int MultiplayerHandlerScript::GenerateUniqueRandomNumber() {
  eng::RandomSource& r = gameObject().world().random();
  // Without this check the redraw loop below would never end once every index is taken.
  if (numbers.size() >= RandomImages.size()) return -1;  // every sprite is in use
  while (true) {
    const int n = r.Range(0, static_cast<int>(RandomImages.size()));
    if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) continue;
    numbers.push_back(n);
    return n;
  }
}

void MultiplayerHandlerScript::OnEnable() {
  eng::World& w = gameObject().world();
  if (!msh) msh = MMDataPersistenceHolderScript::Instance.get();
  numbers.clear();
  // With fewer sprites than slots, the draw returns -1 and the remaining images keep what they
  // show.
  for (const auto& img : AssingingImages) {
    const int n = GenerateUniqueRandomNumber();
    if (img && n >= 0) img->SetSprite(RandomImages[static_cast<std::size_t>(n)]);
  }
  started_ = false;
  isCompleteAssigning = false;
  for (const auto* names : {&teamBluePlayersName, &teamRedPlayersName})
    for (const auto& t : *names)
      if (t) t->gameObject().SetActive(false);
  if (directEntry || w.activeScene().name == menuScene) {
    ownPlayerName = eng::Prefs::GetString(keys::PlayerName);
    playerInTeamA = playerInTeamB = 4;
    ComposeTeams(w.random(), BOTS, ownPlayerName, playerInTeamA, playerInTeamB, TeamBluePlayers, TeamRedPlayers);
    if (MMDataPersistenceHolderScript* h = msh.get()) {
      // Reveal only appends, so names of an earlier match would stay in front and shift the list
      // positions that become player IDs in the match.
      h->TeamBlueNames.clear();
      h->TeamRedNames.clear();
    }
    StartCoroutine(Reveal(true));
    StartCoroutine(Reveal(false));
  } else if (btnStart) {
    btnStart->SetActive(false);
  }
  if (MMDataPersistenceHolderScript* h = msh.get()) h->selectedMode = 1;
  // Searching runs only while this object is active, so it is switched on first.
  if (findingMatchObj) findingMatchObj->SetActive(true);
  StartCoroutine(Searching());
  if (eng::CanvasGroup* g = header.get()) g->SetAlpha(0);
  SetEnv();
  eng::ScreenRecorder::Opened(gameObject(), "match-search", 2.0f);
}

// The result goes back into the holder, so both agree on one battleground. With three scenes a
// selectedEpisode of 2 is kept, while 3 or -1 leads to a draw from 0 to 2.
void MultiplayerHandlerScript::SetEnv() {
  MMDataPersistenceHolderScript* h = msh.get();
  const int count = static_cast<int>(sceneNames.size());
  const int chosen = h ? h->selectedEpisode : -1;
  // A choice left over from another mode may name no battleground: draw one.
  rEnv = chosen >= 0 && chosen < count ? chosen : gameObject().world().random().Range(0, count);
  if (h) h->selectedEpisode = rEnv;
  if (eng::Image* img = environmentImage.get(); img && rEnv < static_cast<int>(environmentRenderer.size()))
    img->SetSprite(environmentRenderer[static_cast<std::size_t>(rEnv)]);
}

eng::Routine MultiplayerHandlerScript::Searching() {
  static const char* const kDots[] = {"Finding Match.", "Finding Match..", "Finding Match..."};
  for (int i = 0; findingMatchObj && findingMatchObj->activeSelf(); i = (i + 1) % 3) {
    if (eng::Text* t = findingMatchText.get()) t->SetText(kDots[i]);
    co_await eng::WaitRealtime(0.5f);
  }
}

// The two teams run side by side. The first to finish only sets isCompleteAssigning; the second
// finds it set, hides the search text and starts the count, so it starts once. A team larger than
// its labels still has every name stored.
eng::Routine MultiplayerHandlerScript::Reveal(bool blue) {
  const std::vector<PlayerInfo>& team = blue ? TeamBluePlayers : TeamRedPlayers;
  const std::vector<eng::Ref<eng::Text>>& labels = blue ? teamBluePlayersName : teamRedPlayersName;
  for (std::size_t i = 0; i < team.size(); ++i) {
    co_await eng::WaitRealtime(kRevealEvery);
    if (i < labels.size())
      if (eng::Text* t = labels[i].get()) {
        t->gameObject().SetActive(true);
        t->SetText(team[i].playerName);
      }
    if (MMDataPersistenceHolderScript* h = msh.get()) (blue ? h->TeamBlueNames : h->TeamRedNames).push_back(team[i].playerName);
  }
  if (!isCompleteAssigning) {
    isCompleteAssigning = true;
    co_return;
  }
  if (findingMatchObj) findingMatchObj->SetActive(false);
  StartCoroutine(CountDown());
}

eng::Routine MultiplayerHandlerScript::CountDown() {
  co_await eng::WaitRealtime(1);
  // With counter at 3 the scene load comes after four seconds: one of lead-in, then 3, 2 and 1 for
  // a second each.
  for (int n = counter; n >= 1; --n) {
    if (eng::Text* t = countDown.get()) t->SetText(std::to_string(n));
    co_await eng::WaitRealtime(1);
  }
  StartGameplay();
}

void MultiplayerHandlerScript::BtnStartOnClick() { StartGameplay(); }

void MultiplayerHandlerScript::StartGameplay() {
  if (started_) return;  // the button and the end of the count lead to one load
  started_ = true;
  eng::World& w = gameObject().world();
  if (RemoteValues::Instance)
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance) ads->MainMenuAds();
  if (rEnv < 0 || rEnv >= static_cast<int>(sceneNames.size())) {
    eng::log::Error("match finding: no scene for battleground ", rEnv);
    return;
  }
  const std::string scene = sceneNames[static_cast<std::size_t>(rEnv)];
  // The callback keeps its own copy of the scene name and does not use this component, so it can
  // run after StartGameplay has returned.
  if (LoadingScreen* l = LoadingScreen::instance.get()) l->ShowLoading([&w, scene] { w.LoadScene(scene); });
  else w.LoadScene(scene);
}

SORTIE_REGISTER(MultiplayerHandlerScript, SORTIE_FIELD(RandomImages), SORTIE_FIELD(AssingingImages),
                SORTIE_FIELD(numbers), SORTIE_FIELD(BOTS), SORTIE_FIELD(TeamBluePlayers), SORTIE_FIELD(TeamRedPlayers),
                SORTIE_FIELD(playerInTeamA), SORTIE_FIELD(playerInTeamB), SORTIE_FIELD(ownPlayerName),
                SORTIE_FIELD(findingMatchObj), SORTIE_FIELD(findingMatchText), SORTIE_FIELD(teamBluePlayersName),
                SORTIE_FIELD(teamRedPlayersName), SORTIE_FIELD(isCompleteAssigning), SORTIE_FIELD(btnStart),
                SORTIE_FIELD(countDown), SORTIE_FIELD(counter), SORTIE_FIELD(header), SORTIE_FIELD(msh),
                SORTIE_FIELD(environmentRenderer), SORTIE_FIELD(environmentImage), SORTIE_FIELD(sceneNames),
                SORTIE_FIELD(rEnv), SORTIE_FIELD(playerID), SORTIE_FIELD(isStartClick), SORTIE_FIELD(menuScene),
                SORTIE_FIELD(directEntry), SORTIE_OP(BtnStartOnClick), SORTIE_OP(StartGameplay),
                SORTIE_OP(SetEnv))
