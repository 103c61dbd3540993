/*
 * Carries the remote configuration into AdsLoader and RemoteValues. Awake starts the fetch on the
 * kept copy, and the fetch's callback hands the answer's origin to ApplyRemoteSettings. A Default
 * origin writes fixed values; the other origins read each key through
 * GetServerPlacementInfoResponse. Either way the settings are written first and the loader parses
 * its sequence afterwards, with timed ads started last.
 */
#include "services/ads_linker.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/services/game_services.h"
#include "platform/storage/prefs.h"
#include "services/ad_adapters.h"
#include "services/ads_loader.h"
#include "services/random_ads.h"
#include "services/remote_values.h"

namespace {

// Frequencies above this are surely a mistake in the remote document.
constexpr int kMaxFrequency = 1000;

// Both bounds are inclusive, and a value outside them is replaced rather than clamped: 5000 for a
// 0..1000 key with fallback 1 gives 1, not 1000.
int CheckedInt(eng::RemoteConfig& rc, const char* key, int fallback, int lo, int hi) {
  const int v = rc.GetInt(key, fallback);
  if (v < lo || v > hi) {
    rc.WarnBad(key, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return fallback;
  }
  return v;
}

}  // namespace

void AdsLinker::Awake() {
  // A copy that is not kept stops here, so it starts no fetch of its own.
  if (!instance.KeepFirstAcrossLoads(this)) return;
  FetchRemoteConfiguration();
}

void AdsLinker::Update() {
  if (instance.get() == this) eng::GameServices::Current().remote().Poll();
}

void AdsLinker::FetchRemoteConfiguration() {
  // An inactive object asks for nothing, and the settings stay as they are.
  if (!gameObject().activeInHierarchy()) return;
  eng::GameServices& s = eng::GameServices::Current();
  // The callback holds a bare `this`, so the component must still exist when the answer arrives.
  s.remote().Fetch(s.remoteConfigUrl(), s.DataFile("remote-settings.json"),
                   [this](eng::ConfigOrigin o) { ApplyRemoteSettings(static_cast<int>(o)); });
  eng::log::Info("Fetched Settings");
}

void AdsLinker::ApplyRemoteSettings(int origin) {
  // A reference assigned on the component wins over the shared instance; either target may be
  // missing, and the other is still filled.
  AdsLoader* loader = AdManager.get() ? AdManager.get() : AdsLoader::instance.get();
  RemoteValues* values = RemoteScript.get() ? RemoteScript.get() : RemoteValues::Instance.get();
  const auto o = static_cast<eng::ConfigOrigin>(origin);
  appliedOrigin = eng::ToString(o);
  // Fields not listed in this branch, such as Direct_Gameplay, PPolicy and DailyReward, keep what
  // they had. RandomAds_ is turned off, so the early return skips no timed ads.
  if (o == eng::ConfigOrigin::Default) {
    if (loader) {
      loader->AdmobStatus = loader->OrvelStatus = loader->AppLovinStatus = true;
      loader->RemoteSettingSequence = services::kBuiltInAdsSequence;
    }
    if (values) {
      for (int* p : {&values->param1, &values->param2, &values->param3, &values->param4, &values->param5,
                     &values->param6, &values->param7, &values->param8})
        *p = 1;
      values->Banner = true;
      values->SquareBanner = false;
      values->Native = true;
      values->RandomAds_ = false;
      values->RandomTime = 40;
    }
    if (loader) {
      loader->gameObject().SetActive(true);
      loader->ParseSequence();
    }
    return;
  }
  // Must run before ParseSequence, which reads RemoteSettingSequence, and before the RandomAds_
  // test below.
  GetServerPlacementInfoResponse();
  if (loader) {
    loader->gameObject().SetActive(true);
    loader->ParseSequence();
  }
  if (values && values->RandomAds_) {
    eng::log::Info("In Random Ads");
    RandomAds* timed = RandomSequence.get() ? RandomSequence.get() : gameObject().world().FindObjectOfType<RandomAds>();
    if (timed) timed->Begin();
  }
}

void AdsLinker::GetServerPlacementInfoResponse() {
  eng::RemoteConfig& rc = eng::GameServices::Current().remote();
  if (AdsLoader* loader = AdManager.get() ? AdManager.get() : AdsLoader::instance.get()) {
    loader->AdmobStatus = rc.GetBool("admobStatus", true);
    loader->OrvelStatus = rc.GetBool("orvelStatus", true);
    loader->AppLovinStatus = rc.GetBool("applovinStatus", true);
    loader->Direct_Gameplay = rc.GetBool("Direct_Gameplay", true);
    std::string sequence = rc.GetText("AdsSequence", services::kBuiltInAdsSequence);
    // Stricter than ParseSequence, which takes a short list and fills the rest with zeros. Here
    // one bad or missing value replaces the whole sequence.
    if (!services::IsCompleteAdsSequence(sequence)) {
      rc.WarnBad("AdsSequence", "not 36 comma-separated values 0..3");
      sequence = services::kBuiltInAdsSequence;
    }
    loader->RemoteSettingSequence = sequence;
  }
  RemoteValues* v = RemoteScript.get() ? RemoteScript.get() : RemoteValues::Instance.get();
  if (!v) return;
  // Zero is a valid frequency: PassGate then never opens.
  v->param1 = CheckedInt(rc, "mainMenuAds", 1, 0, kMaxFrequency);
  v->param2 = CheckedInt(rc, "pauseMenuAds", 1, 0, kMaxFrequency);
  v->param3 = CheckedInt(rc, "pauseRestartAds", 1, 0, kMaxFrequency);
  v->param4 = CheckedInt(rc, "pauseHomeAds", 1, 0, kMaxFrequency);
  v->param5 = CheckedInt(rc, "gameOverHomeAds", 1, 0, kMaxFrequency);
  v->param6 = CheckedInt(rc, "gameOverNextAds", 1, 0, kMaxFrequency);
  v->param7 = CheckedInt(rc, "gameOverRestartAds", 1, 0, kMaxFrequency);
  v->param8 = CheckedInt(rc, "gameOverScreenAds", 1, 0, kMaxFrequency);
  v->Banner = rc.GetBool("bannerAds", true);
  v->SquareBanner = rc.GetBool("squareBannerAds", false);
  v->Native = rc.GetBool("nativeAds", true);
  v->RandomAds_ = rc.GetBool("isRandomAds", false);
  // The range starts at 1 because RandomAds reloads its countdown from this value; zero would ask
  // for an ad on every tick. The top is one day, 86400 seconds.
  v->RandomTime = CheckedInt(rc, "randomAdsTime", 40, 1, 24 * 3600);
  v->PPolicy = CheckedInt(rc, "isPrivacyPolicy", 1, 0, kMaxFrequency);
  v->DailyReward = CheckedInt(rc, "isDailyReward", 1, 0, kMaxFrequency);
  v->isCPEnabled = rc.GetBool("isCPEnabled", false);
}

void AdsLinker::Switch2Cp() { eng::log::Info("no second build scene to switch to"); }

void GenericCheckPlayfabStatus::OnEnable() {
  // An empty tag or a stored zero leaves the objects as they are; nothing here switches them back
  // on.
  if (tag.empty() || eng::Prefs::GetInt(tag, 0) == 0) return;
  for (const auto& o : objToDisable)
    if (eng::SceneObject* s = o.get()) s->SetActive(false);
}

SORTIE_REGISTER(AdsLinker, SORTIE_FIELD(AdsScript), SORTIE_FIELD(AdManager), SORTIE_FIELD(RemoteScript),
                SORTIE_FIELD(RandomSequence), SORTIE_OP(FetchRemoteConfiguration), SORTIE_OP(ApplyRemoteSettings),
                SORTIE_OP(GetServerPlacementInfoResponse), SORTIE_OP(Switch2Cp))
SORTIE_REGISTER(GenericCheckPlayfabStatus, SORTIE_FIELD(tag), SORTIE_FIELD(objToDisable))
