/*
 * Registers the story record's fields by name. The header only forward-declares weaponselector, so
 * its full definition is included here for the wSelector reference.
 */
#include "mission/story_mode_handler.h"

#include "player/weaponselector.h"

SORTIE_REGISTER(StoryMode_handler, SORTIE_FIELD(CurrentMode), SORTIE_FIELD(Flag), SORTIE_FIELD(Planing_Anim),
                SORTIE_FIELD(BombBlast), SORTIE_FIELD(Diffuse), SORTIE_FIELD(Rescue), SORTIE_FIELD(goCaptureflag),
                SORTIE_FIELD(plantingbomb), SORTIE_FIELD(beep), SORTIE_FIELD(plantedtoast), SORTIE_FIELD(ResHostage),
                SORTIE_FIELD(bs), SORTIE_FIELD(toastsound), SORTIE_FIELD(wSelector))
