/*
 * Registers the component by name, with no fields or operations.
 */
#include "mission/navigation_handler.h"

SORTIE_REGISTER(NavigationHandlerScript)
