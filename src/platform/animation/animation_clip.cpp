/*
 * Builds animation clips from JSON and samples their curves. FromJson first tries ReadPlainClip,
 * which takes the values directly and answers only yes or no, then falls back to the node based
 * reading, which also takes keys written as objects and reports what is wrong. A clip the first
 * way refuses merely costs time, but one it accepts gets no second check, so its rules must be no
 * looser. Either way a curve has at least one key, times from 0 that do not decrease, and one
 * value size for all its keys.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/animation/data_error.h"
#include "platform/engine/data_reader.h"

namespace eng {
namespace {

// What a curve's "property" animates; false for a name that is neither a
// pose part nor Component.field.
bool TargetFromProperty(std::string_view p, AnimationCurve& c) {
  if (p == "position" || p == "localPosition") c.target = CurveTarget::Position;
  else if (p == "rotation" || p == "localEulerAngles") c.target = CurveTarget::Rotation;
  else if (p == "scale" || p == "localScale") c.target = CurveTarget::Scale;
  else {
    const auto dot = p.find('.');
    // Only the first dot splits: "A.b.c" gives component A and member b.c. An empty half, as in
    // ".b" or "A.", is refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == p.size()) return false;
    c.target = CurveTarget::Field;
    c.component = p.substr(0, dot);
    c.member = p.substr(dot + 1);
    c.size = 0;  // from the keys
  }
  return true;
}

void ReadTarget(const DataNode& j, AnimationCurve& c) {
  // Equal means both are present or neither is.
  if (j.Has("op") == j.Has("property")) j.Fail("a curve has either \"property\" or \"op\"");
  if (j.Has("op")) {
    c.target = CurveTarget::Operation;
    c.member = j.String("op");
    c.size = 1;
    return;
  }
  const std::string p = j.String("property");
  if (!TargetFromProperty(p, c)) j.Fail("property '" + p + "' is not position, rotation, scale or Component.field");
}

// A size of 0 means not known yet: the first key sets it and later keys must match, so a key [0,
// [1, 2]] followed by [1, 5] fails.
Vec4 ReadValue(const DataNode& v, int& size) {
  Vec4 out(0);
  if (v.value().is_number()) {
    if (size == 0) size = 1;
    if (size != 1) v.Fail("expected " + std::to_string(size) + " values per key");
    out.x = v.AsNumber();
    return out;
  }
  if (!v.value().is_array() || v.value().empty() || v.value().size() > 4) v.Fail("a key's value is a number or 2 to 4 numbers");
  const int n = static_cast<int>(v.Size());
  if (size == 0) size = n;
  if (size != n) v.Fail("expected " + std::to_string(size) + " values per key");
  for (int i = 0; i < n; ++i) out[i] = v.At(static_cast<std::size_t>(i)).AsNumber();
  return out;
}

// A key of the usual form [time, value] that is valid, appended without the
// named nodes (and the path strings they build) that report a fault; false,
// with nothing changed, for anything else, which the full reading takes.
bool AppendPlainKey(const DataValue& k, AnimationCurve& c) {
  float t = 0;
  // Equal times pass on purpose of the format: two keys at one time make a jump, which Sample can
  // handle.
  if (!k.is_array() || k.size() != 2 || !ToFloat(k[0], t) || t < 0 || (!c.times.empty() && t < c.times.back()))
    return false;
  const DataValue& v = k[1];
  Vec4 out(0);
  int n = 1;
  if (v.is_number()) {
    if (!ToFloat(v, out.x)) return false;
  } else {
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i)
      if (!ToFloat(v[static_cast<std::size_t>(i)], out[i])) return false;
  }
  if (c.size != 0 && c.size != n) return false;
  // The curve is written only from here on, after the last test, which is what lets ReadCurve read
  // a refused key again.
  c.size = n;
  c.times.push_back(t);
  c.values.push_back(out);
  return true;
}

AnimationCurve ReadCurve(const DataNode& j) {
  j.Keys({"path", "property", "op", "keys"});
  AnimationCurve c;
  if (j.Has("path")) c.path = j.String("path");
  // Must come before the keys, because it sets the size that they are checked against.
  ReadTarget(j, c);
  if (!j.Has("keys") || !j.value().at("keys").is_array() || j.value().at("keys").empty()) j.Fail("a curve needs \"keys\"");
  const DataNode keys = j.Member("keys");
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    if (AppendPlainKey(keys.value()[i], c)) continue;
    const DataNode k = keys.At(i);
    float t = 0;
    int valueAt = -1;
    // Valid pairs were taken above; one that gets here is read again through nodes so that its
    // fault can be named with its place.
    if (k.value().is_array() && k.value().size() == 2 && k.value()[0].is_number()) {
      t = k.At(0).AsNumber();
      valueAt = 1;
    } else if (k.value().is_object() && k.Has("time") && k.Has("value")) {
      k.Keys({"time", "value"});
      t = k.Number("time", 0);
    } else {
      k.Fail("a key is [time, value] or {\"time\": t, \"value\": v}");
    }
    if (!c.times.empty() && t < c.times.back()) k.Fail("key times must not decrease");
    if (t < 0) k.Fail("key times start at 0");
    c.times.push_back(t);
    c.values.push_back(ReadValue(valueAt >= 0 ? k.At(1) : k.Member("value"), c.size));
  }
  // Field curves may have 1 to 4 numbers per key, but Apply turns pose values into a Vec3, so
  // these need exactly three.
  if ((c.target == CurveTarget::Position || c.target == CurveTarget::Rotation || c.target == CurveTarget::Scale) && c.size != 3)
    j.Fail("position, rotation and scale keys are [x, y, z]");
  return c;
}

bool IsPoseTarget(CurveTarget t) {
  return t == CurveTarget::Position || t == CurveTarget::Rotation || t == CurveTarget::Scale;
}

// Every key of the object is one of `allowed`.
bool OnlyKeys(const DataValue& j, std::initializer_list<std::string_view> allowed) {
  for (const DataMember* it = j.members_begin(); it != j.members_end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it->key) == allowed.end()) return false;
  return true;
}

// A curve as clips are usually written, read straight from the values; false,
// for anything else, which the full reading then takes (it names the fault).
bool ReadPlainCurve(const DataValue& j, AnimationCurve& c) {
  if (!j.is_object() || !OnlyKeys(j, {"path", "property", "op", "keys"})) return false;
  if (const DataValue* path = j.find("path")) {
    if (!path->is_string()) return false;
    c.path = path->str();
  }
  const DataValue* op = j.find("op");
  const DataValue* property = j.find("property");
  // True when both are missing or both are given, the same rule as in ReadTarget.
  if (!op == !property) return false;
  if (op) {
    if (!op->is_string()) return false;
    c.target = CurveTarget::Operation;
    c.member = op->str();
    c.size = 1;
  } else if (!property->is_string() || !TargetFromProperty(property->str(), c)) {
    return false;
  }
  const DataValue* keys = j.find("keys");
  if (!keys || !keys->is_array() || keys->empty()) return false;
  c.times.reserve(keys->size());
  c.values.reserve(keys->size());
  for (const DataValue& k : *keys)
    if (!AppendPlainKey(k, c)) return false;
  return !IsPoseTarget(c.target) || c.size == 3;
}

// A clip whose curves are all plain; false (the clip half made) otherwise.
bool ReadPlainClip(const DataValue& json, AnimationClip& clip) {
  // "name" and "events" are allowed but not read here: FromJson takes the name from its argument
  // and parses the events once the length is known.
  if (!json.is_object() || !OnlyKeys(json, {"name", "length", "wrapMode", "curves", "events"})) return false;
  if (const DataValue* wrap = json.find("wrapMode")) {
    if (!wrap->is_string()) return false;
    const std::string_view w = wrap->str();
    // The same names as in ParseWrapMode. One added only there still works, by way of the slower
    // reading; one added only here would be accepted in some clips and refused in others.
    if (w == "Once" || w == "Default") clip.wrapMode = WrapMode::Once;
    else if (w == "Loop") clip.wrapMode = WrapMode::Loop;
    else if (w == "PingPong") clip.wrapMode = WrapMode::PingPong;
    else if (w == "ClampForever") clip.wrapMode = WrapMode::ClampForever;
    else return false;
  }
  if (const DataValue* curves = json.find("curves")) {
    if (!curves->is_array()) return false;
    clip.curves.resize(curves->size());
    for (std::size_t i = 0; i < curves->size(); ++i)
      if (!ReadPlainCurve((*curves)[i], clip.curves[i])) return false;
  }
  float last = 0;
  // back() needs a key to be there, which ReadPlainCurve has made sure of.
  for (const AnimationCurve& c : clip.curves) last = std::max(last, c.times.back());
  // The default length is the latest key of all the curves: curves that end at 0.5 and 1.2 give
  // 1.2. An explicit "length" replaces it, shorter or longer.
  clip.length = last;
  if (const DataValue* length = json.find("length"))
    if (!ToFloat(*length, clip.length)) return false;
  // Looping takes the time modulo the length, so 0 will not do. A clip with keys only at 0 and no
  // "length" fails here and gets its message from the full reading.
  return clip.length > 0;
}

}  // namespace

WrapMode ParseWrapMode(const std::string& s, const std::string& where) {
  if (s == "Once" || s == "Default") return WrapMode::Once;
  if (s == "Loop") return WrapMode::Loop;
  if (s == "PingPong") return WrapMode::PingPong;
  if (s == "ClampForever") return WrapMode::ClampForever;
  throw DataError(where + ": wrapMode must be Once, Loop, PingPong or ClampForever, not '" + s + "'");
}

Vec4 AnimationCurve::Sample(float t) const {
  if (times.empty()) return Vec4(0);
  // Outside the keys the end values hold. These two returns also ensure that the search below
  // finds a later key and that hi is at least 1.
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // Finds the first key after t. With times 0, 1, 1, 3 and t = 1 that is index 3, so lo is the
  // second key at 1 and its value is returned; at t = 2, k is 0.5, halfway to the last key.
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  const std::size_t hi = static_cast<std::size_t>(it - times.begin());
  const std::size_t lo = hi - 1;
  const float span = times[hi] - times[lo];
  const float k = span > 0 ? (t - times[lo]) / span : 1.0f;
  return values[lo] + (values[hi] - values[lo]) * k;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const std::string& name, const DataValue& json,
                                                             const std::string& file) {
  auto clip = std::make_shared<AnimationClip>();
  // Most clips are read straight from their values (a weapon has a dozen,
  // and the checked reading below built a path string for every value it
  // looked at); any clip that is not plain is read again the checked way,
  // which says what is wrong with it.
  if (ReadPlainClip(json, *clip)) {
    clip->name = name;
    if (const DataValue* events = json.find("events"))
      clip->events = ParseClipEvents(DataNode(*events, DataLabel(file, "clip", name), "events"), clip->length);
    return clip;
  }
  *clip = AnimationClip();
  // The plain attempt may have filled in curves before it gave up, so this reading starts from a
  // fresh clip.
  const DataNode doc(json, DataLabel(file, "clip", name), "");
  doc.Keys({"name", "length", "wrapMode", "curves", "events"});
  clip->name = name;
  if (doc.Has("wrapMode")) clip->wrapMode = ParseWrapMode(doc.String("wrapMode"), doc.Member("wrapMode").Where());
  if (doc.Has("curves")) {
    const DataNode curves = doc.Member("curves");
    for (std::size_t i = 0; i < curves.Size(); ++i) clip->curves.push_back(ReadCurve(curves.At(i)));
  }
  float last = 0;
  for (const AnimationCurve& c : clip->curves) last = std::max(last, c.times.back());
  clip->length = doc.Number("length", last);
  // Written as a negation so that NaN is refused as well.
  if (!(clip->length > 0)) doc.Fail("a clip needs a \"length\" above 0 (or keys past 0)");
  if (doc.Has("events")) clip->events = ParseClipEvents(doc.Member("events"), clip->length);
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromText(const std::string& name, const std::string& text,
                                                             const std::string& file) {
  // The parsed document is a temporary that lives only until FromJson returns, so the clip must
  // not keep anything that points into it.
  return FromJson(name, ParseData(DataLabel(file, "clip", name), text).root(), file);
}

}  // namespace eng

void eng::reflect::Codec<eng::ClipSource>::Load(eng::ClipSource& v, const eng::DataValue& j, eng::LoadContext& ctx) {
  // Cleared first, so a source ends up with either an asset name or a clip and keeps nothing from
  // an earlier load. An asset name is only stored; Animation::EnsureStates fetches the clip later.
  v = {};
  if (j.is_string()) {
    v.asset = std::string(j.str());
    if (v.asset.empty()) ctx.Fail("a clip asset name is not empty");
    return;
  }
  if (!j.is_object()) TypeError(ctx, "a clip asset name or an inline clip object", j);
  const DataValue* name = j.find("name");
  if (!name || !name->is_string()) ctx.Fail("an inline clip needs a \"name\"");
  // Faults in an inline clip are passed on to ctx, so they are reported in the same way as other
  // bad field values.
  try {
    v.clip = AnimationClip::FromJson(std::string(name->str()), j);
  } catch (const AnimationDataError& e) {
    ctx.Fail(e.what());
  }
}
