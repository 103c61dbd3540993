#include "platform/animation/clip_event.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/data_error.h"
#include "platform/engine/scene_object.h"

namespace eng {
namespace {
constexpr double kEps = 1e-6;  // an event this close ahead of the playhead has been reached
}

std::vector<CrossedEvent> CrossedEvents(const std::vector<ClipEvent>& events, float length, Repeat repeat,
                                        double from, double to, bool includeFrom, std::size_t cap) {
  std::vector<CrossedEvent> out;
  if (events.empty() || (from == to && !includeFrom)) return out;
  const bool forward = to >= from;
  const double lo = std::min(from, to), hi = std::max(from, to);
  // Reached: within (from, to] moving forward, [to, from) moving back; plus from itself when included.
  auto inRange = [&](double x) {
    if (forward) return (includeFrom ? x >= lo - kEps : x > lo + kEps) && x <= hi + kEps;
    return x >= lo - kEps && (includeFrom ? x <= hi + kEps : x < hi - kEps);
  };
  const double len = std::max(1e-4, static_cast<double>(length));
  const double period = repeat == Repeat::PingPong ? 2 * len : len;
  for (const ClipEvent& e : events) {
    const double t = std::clamp(static_cast<double>(e.time), 0.0, len);
    double offsets[2] = {t, 2 * len - t};
    const int nOffsets = (repeat == Repeat::PingPong && t < len) ? 2 : 1;
    for (int k = 0; k < nOffsets; ++k) {
      const double o = offsets[k];
      if (repeat == Repeat::None) {
        if (inRange(o)) out.push_back({o, &e});
        continue;
      }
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

std::vector<ClipEvent> ParseClipEvents(const Json& list, float length, const std::string& where) {
  std::vector<ClipEvent> out;
  if (!list.is_array()) animjson::Fail(where, "\"events\" must be an array");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string w = where + ".events[" + std::to_string(i) + "]";
    const Json& e = animjson::Object(list[i], w);
    animjson::CheckKeys(e, w, {"time", "normalizedTime", "function", "arg", "target"});
    ClipEvent ev;
    ev.function = animjson::String(e, "function", w);
    if (e.contains("time") == e.contains("normalizedTime"))
      animjson::Fail(w, "give either \"time\" (seconds) or \"normalizedTime\"");
    ev.time = e.contains("time") ? animjson::Number(e, "time", 0, w) : animjson::Number(e, "normalizedTime", 0, w) * length;
    if (ev.time < 0 || ev.time > length + 1e-4f) animjson::Fail(w, "event time lies outside the clip");
    if (e.contains("arg")) ev.arg = animjson::ToArg(e["arg"], w);
    if (e.contains("target")) ev.target = animjson::String(e, "target", w);
    out.push_back(std::move(ev));
  }
  return out;
}

}  // namespace eng
