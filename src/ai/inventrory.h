#pragma once
// The own soldier's gear: the gun it picks up and the outfit pieces a scene
// may switch on.
#include <vector>

#include "platform/engine/component.h"

namespace TarvokAI {

class BaseEnemy;

enum class InventoryType { Guns = 0, Shirts, Pants, Jackets, Heads, Eyes, Shoes, Bagpack, Gillie };

struct Items {
  eng::Ref<eng::SceneObject> Item;
  int ItemNo = 0;
  bool inInventory = false;
  bool operator==(const Items& o) const { return Item == o.Item && ItemNo == o.ItemNo && inInventory == o.inInventory; }
};

class Inventrory : public eng::Component {
  SORTIE_COMPONENT(Inventrory, eng::Component)
 public:
  std::vector<Items> inventoryList;
  std::vector<Items> guns, shirts, pants, heads, shoes, bagPack, gillieSuits, hats, hairs, helmets;

  void Init(BaseEnemy& owner);
  // A weapon pickup the soldier walked into: picks it, armed 0.5 s later.
  void GenricThingsPicker(InventoryType type);
  // Delayed call: the gun is in hand; firing, detection and aiming go on.
  void WeaponPicked();
  void AddInInventoryList(const Items& item);
  void RemoveFromInventoryList(const Items& item);
  void TurnInventoryThings(eng::SceneObject* obj, bool on);
  void AddInInventory(int no, InventoryType type) {}

 private:
  BaseEnemy* owner_ = nullptr;
};

}  // namespace TarvokAI

SORTIE_RECORD(TarvokAI::Items, SORTIE_RECORD_FIELD(TarvokAI::Items, Item), SORTIE_RECORD_FIELD(TarvokAI::Items, ItemNo),
              SORTIE_RECORD_FIELD(TarvokAI::Items, inInventory))
