#pragma once
// Events on a clip's timeline: an operation called by name, with an optional
// argument, on the animated object (or on another object named by a path from
// it) when playback passes the event's time. Shared by animator states and
// clip animations.
#include <string>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/reflection.h"

namespace eng {

class SceneObject;

struct ClipEvent {
  float time = 0;  // seconds into the clip
  std::string function;
  Arg arg;
  std::string target;  // path from the animated object ("Door", "../Panel"); empty: the animated object
};

// The object an event's operation is sent to, or null when its target path
// leads nowhere.
SceneObject* EventReceiver(SceneObject& animated, const ClipEvent& e);

// How a clip's time maps onto its timeline past its end.
enum class Repeat { None, Loop, PingPong };

struct CrossedEvent {
  double at;  // unwrapped time of this occurrence
  const ClipEvent* event;
};

// Every occurrence of the events passed when unwrapped clip time moves from
// `from` to `to` (either direction), in playback order: once per loop for a
// looping clip, however large the step. `from` itself counts only when
// `includeFrom` (the first step after the clip starts). At most `cap` occurrences.
std::vector<CrossedEvent> CrossedEvents(const std::vector<ClipEvent>& events, float length, Repeat repeat,
                                        double from, double to, bool includeFrom, std::size_t cap = 256);

// Reads "events": [{"time": s | "normalizedTime": n, "function": "Op", "arg": v, "target": "path"}].
std::vector<ClipEvent> ParseClipEvents(const DataNode& list, float length);

}  // namespace eng
