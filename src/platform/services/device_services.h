#pragma once
// Puts every device service back as a fresh run starts it: the system clock,
// the desktop's network answer, links recorded (and the record emptied), no
// quit request, the system's sleep timeout, the device lying flat, the
// desktop review prompt. Tests call it between cases. (Graphics quality
// belongs to each world: quality_settings.h.)
namespace eng {
void ResetDeviceServices();
}  // namespace eng
