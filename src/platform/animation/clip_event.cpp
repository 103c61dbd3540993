/*
 * Finds which timeline events a playback step passes, resolves the object each is sent to, and
 * reads event lists from data. Parsing turns all times into seconds within the clip; the crossing
 * test repeats those times along unwrapped playback time according to the repeat mode.
 */
#include "platform/animation/clip_event.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/data_error.h"
#include "platform/engine/scene_object.h"

namespace eng {
namespace {
constexpr double kEps = 1e-6;  // an event this close ahead of the playhead has been reached
}

// The results point into `events`, which must stay alive and unresized while they are used.
std::vector<CrossedEvent> CrossedEvents(const std::vector<ClipEvent>& events, float length, Repeat repeat,
                                        double from, double to, bool includeFrom, std::size_t cap) {
  std::vector<CrossedEvent> out;
  if (events.empty() || (from == to && !includeFrom)) return out;
  const bool forward = to >= from;
  const double lo = std::min(from, to), hi = std::max(from, to);
  // Reached: within (from, to] moving forward, [to, from) moving back; plus from itself when included.
  auto inRange = [&](double x) {
    // The half-open range keeps consecutive steps from reporting an event twice: one at 0.5
    // belongs to the step 0 to 0.5, not to 0.5 to 1.
    if (forward) return (includeFrom ? x >= lo - kEps : x > lo + kEps) && x <= hi + kEps;
    return x >= lo - kEps && (includeFrom ? x <= hi + kEps : x < hi - kEps);
  };
  // The floor keeps the period positive, without which the loop below could not move on.
  const double len = std::max(1e-4, static_cast<double>(length));
  const double period = repeat == Repeat::PingPong ? 2 * len : len;
  for (const ClipEvent& e : events) {
    const double t = std::clamp(static_cast<double>(e.time), 0.0, len);
    // Ping-pong passes a time again on the way back: with length 2, an event at 0.5 recurs at 3.5
    // in each 4 second period. One at the very end is the turning point and gets a single offset.
    double offsets[2] = {t, 2 * len - t};
    const int nOffsets = (repeat == Repeat::PingPong && t < len) ? 2 : 1;
    for (int k = 0; k < nOffsets; ++k) {
      const double o = offsets[k];
      if (repeat == Repeat::None) {
        if (inRange(o)) out.push_back({o, &e});
        continue;
      }
      // Starts at or just before the range. For length 1, an event at 0.25 and a move from 2.5 to
      // 4.5, x starts at 2.25, which is rejected, then 3.25 and 4.25 are kept.
      double first = std::floor((lo - kEps - o) / period);
      for (double x = o + first * period; x <= hi + kEps && out.size() < cap * 2; x += period)
        if (inRange(x)) out.push_back({x, &e});
    }
  }
  std::stable_sort(out.begin(), out.end(), [forward](const CrossedEvent& a, const CrossedEvent& b) {
    return forward ? a.at < b.at : a.at > b.at;
  });
  if (out.size() > cap) out.resize(cap);
  return out;
}

SceneObject* EventReceiver(SceneObject& animated, const ClipEvent& e) {
  return e.target.empty() ? &animated : animated.transform().Find(e.target);
}

std::vector<ClipEvent> ParseClipEvents(const DataNode& list, float length) {
  std::vector<ClipEvent> out;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const DataNode e = list.At(i);
    e.Keys({"time", "normalizedTime", "function", "arg", "target"});
    ClipEvent ev;
    ev.function = e.String("function");
    // Equal answers mean both or neither was given, and either is an error.
    if (e.Has("time") == e.Has("normalizedTime")) e.Fail("give either \"time\" (seconds) or \"normalizedTime\"");
    ev.time = e.Has("time") ? e.Number("time", 0) : e.Number("normalizedTime", 0) * length;
    // The small allowance absorbs rounding; CrossedEvents clamps such a time to the clip's end.
    if (ev.time < 0 || ev.time > length + 1e-4f) e.Fail("event time lies outside the clip");
    if (e.Has("arg")) ev.arg = e.Member("arg").AsArg();
    if (e.Has("target")) ev.target = e.String("target");
    out.push_back(std::move(ev));
  }
  return out;
}

}  // namespace eng
