#include "platform/engine/object.h"

namespace eng {
namespace {
// Generation per slot; odd while a live object holds the slot.
struct SlotTable {
  std::vector<std::uint32_t> gens{0};
  std::vector<std::uint32_t> free;
};
SlotTable& Table() {
  static SlotTable t;
  return t;
}
}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.gens.size());
    t.gens.push_back(0);
  }
  gen_ = ++t.gens[slot_];
}

Object::~Object() {
  SlotTable& t = Table();
  ++t.gens[slot_];
  t.free.push_back(slot_);
}

bool Object::IsAlive(std::uint32_t slot, std::uint32_t gen) {
  const SlotTable& t = Table();
  return slot < t.gens.size() && t.gens[slot] == gen;
}

}  // namespace eng
