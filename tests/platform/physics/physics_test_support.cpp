/*
 * Registers the contact-recording component that the physics tests attach to their objects.
 */
#include "physics_test_support.h"

using physicstest::ContactLog;
SORTIE_REGISTER(ContactLog)
