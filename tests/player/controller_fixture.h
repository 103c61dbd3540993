#pragma once
// The "Controller" scene (the player and the HUD with its grenade and
// health-kit buttons) loaded over a floor with a mission manager, as an
// episode scene carries it.
#include <string>

#include "core/mm_data_persistence_holder.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "player/grenade_throw_handler.h"
#include "player/health_kit_handler.h"
#include "player/player_fixture.h"
#include "player/weaponselector.h"

namespace playertest {

class ControllerTest : public PlayerTest {
 protected:
  // `mode`: the selected mode the persistent data holder carries.
  void LoadController(int mode = 0, const std::string& extra = "") {
    // The holder survives scene loads (the first copy wins).
    if (!MMDataPersistenceHolderScript::Instance)
      world.CreateObject("Holder")->AddComponent<MMDataPersistenceHolderScript>();
    MMDataPersistenceHolderScript::Instance->selectedMode = mode;
    LoadJson("Host", R"({ "name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
                          "components": [ { "type": "BoxCollider" } ] },
                        { "name": "Managers", "components": [ { "type": "GameManagerScript" } ] })" +
                         (extra.empty() ? "" : "," + extra));
    world.LoadScene("Controller", eng::LoadMode::Additive);
    RunFor(1.0f);
    pc = world.FindObjectOfType<playercontroller>();
    player = &pc->gameObject();
    gm = GameManagerScript::Instance.get();
    selector = player->GetComponent<weaponselector>();
    grenades = world.FindObjectOfType<GrenadeThrowHandlerScript>();
    kits = world.FindObjectOfType<HealthKitHandlerScript>();
  }

  eng::SceneObject* Obj(const std::string& path) const {
    eng::SceneObject* found = nullptr;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (!found && o.Path() == path) found = &o;
    });
    return found;
  }

  // What a HUD item button shows.
  struct ButtonView {
    std::string count;
    bool interactable;
    bool blocked;  // blocker shown
    float fill;
  };
  ButtonView View(const std::string& button) const {
    const std::string b = "HUD/Controls/" + button;
    return {Obj(b + "/Count")->GetComponent<eng::Text>()->text, Obj(b)->GetComponent<eng::Selectable>()->interactable,
            Obj(b + "/Blocker")->activeSelf(), Obj(b + "/Fill")->GetComponent<eng::Image>()->fillAmount};
  }

  weaponselector* selector = nullptr;
  GrenadeThrowHandlerScript* grenades = nullptr;
  HealthKitHandlerScript* kits = nullptr;
};

}  // namespace playertest
