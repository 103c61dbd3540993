/*
 * Keeps one process-wide acceleration vector and returns it exactly as last set, neither
 * normalised nor clamped.
 */
#include "platform/services/device_tilt.h"

namespace eng {
namespace {
const Vec3 kFlat{0.0f, 0.0f, -1.0f};
Vec3 g_acceleration = kFlat;
}  // namespace

Vec3 DeviceTilt::acceleration() { return g_acceleration; }
void DeviceTilt::SetAcceleration(const Vec3& a) { g_acceleration = a; }
void DeviceTilt::Reset() { g_acceleration = kFlat; }

}  // namespace eng
