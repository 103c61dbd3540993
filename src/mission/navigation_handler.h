#pragma once
// The gameplay scene's navigation handler; the mission manager refers to it.
// It has no behaviour of its own.
#include "platform/engine/component.h"

class NavigationHandlerScript : public eng::Component {
  SORTIE_COMPONENT(NavigationHandlerScript, eng::Component)
};
