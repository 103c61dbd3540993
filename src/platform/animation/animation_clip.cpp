#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/animation/data_error.h"

namespace eng {
namespace {

void ReadTarget(const Json& j, AnimationCurve& c, const std::string& where) {
  if (j.contains("op") == j.contains("property")) animjson::Fail(where, "a curve has either \"property\" or \"op\"");
  if (j.contains("op")) {
    c.target = CurveTarget::Operation;
    c.member = animjson::String(j, "op", where);
    c.size = 1;
    return;
  }
  const std::string p = animjson::String(j, "property", where);
  if (p == "position" || p == "localPosition") c.target = CurveTarget::Position;
  else if (p == "rotation" || p == "localEulerAngles") c.target = CurveTarget::Rotation;
  else if (p == "scale" || p == "localScale") c.target = CurveTarget::Scale;
  else {
    const auto dot = p.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
      animjson::Fail(where, "property '" + p + "' is not position, rotation, scale or Component.field");
    c.target = CurveTarget::Field;
    c.component = p.substr(0, dot);
    c.member = p.substr(dot + 1);
    c.size = 0;  // from the keys
  }
}

Vec4 ReadValue(const Json& v, int& size, const std::string& where) {
  Vec4 out(0);
  if (v.is_number()) {
    if (size == 0) size = 1;
    if (size != 1) animjson::Fail(where, "expected " + std::to_string(size) + " values per key");
    out.x = v.get<float>();
    return out;
  }
  if (!v.is_array() || v.empty() || v.size() > 4) animjson::Fail(where, "a key's value is a number or 2 to 4 numbers");
  const int n = static_cast<int>(v.size());
  if (size == 0) size = n;
  if (size != n) animjson::Fail(where, "expected " + std::to_string(size) + " values per key");
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<std::size_t>(i)].is_number()) animjson::Fail(where, "key values must be numbers");
    out[i] = v[static_cast<std::size_t>(i)].get<float>();
  }
  return out;
}

AnimationCurve ReadCurve(const Json& j, const std::string& where) {
  animjson::Object(j, where);
  animjson::CheckKeys(j, where, {"path", "property", "op", "keys"});
  AnimationCurve c;
  if (j.contains("path")) c.path = animjson::String(j, "path", where);
  ReadTarget(j, c, where);
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) animjson::Fail(where, "a curve needs \"keys\"");
  for (std::size_t i = 0; i < j["keys"].size(); ++i) {
    const Json& k = j["keys"][i];
    const std::string kw = where + ".keys[" + std::to_string(i) + "]";
    float t = 0;
    const Json* value = nullptr;
    if (k.is_array() && k.size() == 2 && k[0].is_number()) {
      t = k[0].get<float>();
      value = &k[1];
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      animjson::CheckKeys(k, kw, {"time", "value"});
      t = animjson::Number(k, "time", 0, kw);
      value = &k["value"];
    } else {
      animjson::Fail(kw, "a key is [time, value] or {\"time\": t, \"value\": v}");
    }
    if (!c.times.empty() && t < c.times.back()) animjson::Fail(kw, "key times must not decrease");
    if (t < 0) animjson::Fail(kw, "key times start at 0");
    c.times.push_back(t);
    c.values.push_back(ReadValue(*value, c.size, kw));
  }
  if ((c.target == CurveTarget::Position || c.target == CurveTarget::Rotation || c.target == CurveTarget::Scale) && c.size != 3)
    animjson::Fail(where, "position, rotation and scale keys are [x, y, z]");
  return c;
}

}  // namespace

WrapMode ParseWrapMode(const std::string& s, const std::string& where) {
  if (s == "Once" || s == "Default") return WrapMode::Once;
  if (s == "Loop") return WrapMode::Loop;
  if (s == "PingPong") return WrapMode::PingPong;
  if (s == "ClampForever") return WrapMode::ClampForever;
  animjson::Fail(where, "wrapMode must be Once, Loop, PingPong or ClampForever, not '" + s + "'");
}

Vec4 AnimationCurve::Sample(float t) const {
  if (times.empty()) return Vec4(0);
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  const std::size_t hi = static_cast<std::size_t>(it - times.begin());
  const std::size_t lo = hi - 1;
  const float span = times[hi] - times[lo];
  const float k = span > 0 ? (t - times[lo]) / span : 1.0f;
  return values[lo] + (values[hi] - values[lo]) * k;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const std::string& name, const Json& doc) {
  const std::string where = "clip '" + name + "'";
  animjson::Object(doc, where);
  animjson::CheckKeys(doc, where, {"name", "length", "wrapMode", "curves", "events"});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  if (doc.contains("wrapMode")) clip->wrapMode = ParseWrapMode(animjson::String(doc, "wrapMode", where), where);
  if (doc.contains("curves")) {
    if (!doc["curves"].is_array()) animjson::Fail(where, "\"curves\" must be an array");
    for (std::size_t i = 0; i < doc["curves"].size(); ++i)
      clip->curves.push_back(ReadCurve(doc["curves"][i], where + ".curves[" + std::to_string(i) + "]"));
  }
  float last = 0;
  for (const auto& c : clip->curves) last = std::max(last, c.times.back());
  clip->length = animjson::Number(doc, "length", last, where);
  if (!(clip->length > 0)) animjson::Fail(where, "a clip needs a \"length\" above 0 (or keys past 0)");
  if (doc.contains("events")) clip->events = ParseClipEvents(doc["events"], clip->length, where);
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromText(const std::string& name, const std::string& text) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw AnimationDataError("clip '" + name + "': " + e.what());
  }
  return FromJson(name, doc);
}

}  // namespace eng

void eng::reflect::Codec<eng::ClipSource>::Load(eng::ClipSource& v, const eng::Json& j, eng::LoadContext& ctx) {
  v = {};
  if (j.is_string()) {
    v.asset = j.get<std::string>();
    if (v.asset.empty()) ctx.Fail("a clip asset name is not empty");
    return;
  }
  if (!j.is_object()) TypeError(ctx, "a clip asset name or an inline clip object", j);
  if (!j.contains("name") || !j["name"].is_string()) ctx.Fail("an inline clip needs a \"name\"");
  try {
    v.clip = AnimationClip::FromJson(j["name"].get<std::string>(), j);
  } catch (const AnimationDataError& e) {
    ctx.Fail(e.what());
  }
}
