#pragma once
// Names of the touch-controls layer's virtual buttons and axes. Game code may
// use the literals; these are for code that lists or maps them.
#include <array>
#include <string_view>

namespace eng::controls {

inline constexpr std::string_view kFire1 = "Fire1";
inline constexpr std::string_view kAim = "Aim";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kThrowGrenade = "ThrowGrenade";
inline constexpr std::string_view kMelee = "Melee";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kRun1 = "Run1";
inline constexpr std::string_view kRun2 = "Run2";
inline constexpr std::string_view kInventory = "Inventory";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kVehicle = "Vehicle";  // get into or out of a vehicle

inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
inline constexpr std::string_view kTiltX = "TiltX";
inline constexpr std::string_view kTiltY = "TiltY";

inline constexpr std::array<std::string_view, 12> kButtons = {kFire1, kAim,  kReload,     kThrowGrenade, kMelee,
                                                              kJump,  kCrouch, kRun1, kRun2, kInventory, kPause, kVehicle};
inline constexpr std::array<std::string_view, 6> kAxes = {kHorizontal, kVertical, kMouseX, kMouseY, kTiltX, kTiltY};

}  // namespace eng::controls
