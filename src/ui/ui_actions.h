#pragma once
// Small show/hide helpers the UI components share.
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"

namespace ui {

// Every existing object of the list to `on`; missing entries are skipped.
inline void SetAllActive(const std::vector<eng::Ref<eng::SceneObject>>& list, bool on) {
  for (const auto& o : list)
    if (eng::SceneObject* p = o.get()) p->SetActive(on);
}

}  // namespace ui
