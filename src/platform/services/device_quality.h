#pragma once
// Graphics quality levels ("LOW", "MEDIUM", "HIGH") belong to the renderer,
// which applies them: eng::QualitySettings in render/quality_settings.h (one
// per world; the static GetQualityLevel / SetQualityLevel reach the current
// world's). This header is where device-level code looks for it.
#include "platform/render/quality_settings.h"
