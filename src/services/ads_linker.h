#pragma once
// Fetches the remote settings at start-up and applies them to the ad layer.
// The first copy survives every scene load (with the ad layer under it); a
// later one removes its own scene object.
//
// Every remote value is checked for type and range; a bad one is reported
// once, naming its key, and the default stands. A cached answer (the last
// good one, when the service did not answer) is applied like a fresh one.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/world_static.h"

class AdIds;
class AdsLoader;
class RemoteValues;
class RandomAds;

class AdsLinker : public eng::Component {
  SORTIE_COMPONENT(AdsLinker, eng::Component)
 public:
  static inline eng::SingleInstance<AdsLinker> instance;
  eng::Ref<AdIds> AdsScript;
  eng::Ref<AdsLoader> AdManager;
  eng::Ref<RemoteValues> RemoteScript;
  eng::Ref<RandomAds> RandomSequence;
  std::string appliedOrigin;  // "default", "cached" or "remote" once applied; empty before

  void Awake() override;
  void Update() override;
  void FetchRemoteConfiguration();
  // 0 default, 1 cached, 2 remote.
  void ApplyRemoteSettings(int origin);
  void GetServerPlacementInfoResponse();
  void Switch2Cp();
};

// Hides every object of `objToDisable` when the saved integer under `tag` is non-zero.
class GenericCheckPlayfabStatus : public eng::Component {
  SORTIE_COMPONENT(GenericCheckPlayfabStatus, eng::Component)
 public:
  std::string tag;
  std::vector<eng::Ref<eng::SceneObject>> objToDisable;
  void OnEnable() override;
};
