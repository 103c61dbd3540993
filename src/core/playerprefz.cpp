/*
 * Keeps the companion switch as text; anything other than "on" reads as off.
 */
#include "core/playerprefz.h"

#include "platform/storage/prefs.h"

void playerprefz::SetCompanion_ON(bool Value) { eng::Prefs::SetString(f_companion, Value ? "on" : "off"); }

bool playerprefz::GetCompanion() { return eng::Prefs::GetString(f_companion, "on") == "on"; }
