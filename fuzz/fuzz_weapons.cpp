// The weapon catalogue reader, fed any text. A bad text must end as a
// CatalogueError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/weapon_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    player::WeaponCatalogue::FromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const player::CatalogueError&) {
  }
  return 0;
}
