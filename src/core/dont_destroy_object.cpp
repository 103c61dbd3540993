/*
 * Offers itself to the shared instance on waking, which keeps the first copy across scene loads.
 */
#include "core/dont_destroy_object.h"


void DontDestroyObjectScript::Awake() { Instance.KeepFirstAcrossLoads(this); }

SORTIE_REGISTER(DontDestroyObjectScript)
