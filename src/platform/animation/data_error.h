#pragma once
// Reading animator controllers and clips: they go through the data reader, so
// a bad description fails with a DataError naming the file and the place in it.
#include <string>

#include "platform/engine/data_reader.h"

namespace eng {

using AnimationDataError = DataError;

// "FILE: animator 'gun'" (or without the file when there is none), the root of
// every message about one description.
inline std::string DataLabel(const std::string& file, const char* kind, const std::string& name) {
  const std::string label = std::string(kind) + " '" + name + "'";
  return file.empty() ? label : file + ": " + label;
}

}  // namespace eng
