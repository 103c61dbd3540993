/*
 * Gives each object a slot and generation, the pair a Ref checks; Retire bumps the generation, so
 * old references read null even after the slot is reused.
 */
#include "platform/engine/object.h"

namespace eng {

Object::Object() {
  // Slot 0 is never handed out.
  if (generations_.empty()) generations_.push_back(0);
  if (!freeSlots_.empty()) {
    slot_ = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(generations_.size());
    generations_.push_back(0);
  }
  // A new slot goes from 0 to 1, a reused one from 2 to 3.
  gen_ = ++generations_[slot_];
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (slot_ == 0) return;  // retired already
  ++generations_[slot_];
  freeSlots_.push_back(slot_);
  slot_ = 0;
}

}  // namespace eng
