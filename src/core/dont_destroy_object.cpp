#include "core/dont_destroy_object.h"

#include "core/single_instance.h"

void DontDestroyObjectScript::Awake() { core::KeepFirstInstance(Instance, this); }

SORTIE_REGISTER(DontDestroyObjectScript)
