#include "platform/animation/animator_controller.h"

#include "platform/animation/data_error.h"

namespace eng {
namespace {

AnimatorParameterType ParseParamType(const std::string& s, const std::string& where) {
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  animjson::Fail(where, "parameter type must be float, int, bool or trigger, not '" + s + "'");
}

AnimatorConditionMode ParseMode(const std::string& s, const std::string& where) {
  static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  for (const auto& [n, m] : kModes)
    if (s == n) return m;
  animjson::Fail(where, "unknown condition mode '" + s + "'");
}

bool ModeFits(AnimatorConditionMode m, AnimatorParameterType t) {
  const bool flag = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
  const bool test = m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot;
  if (flag) return test;
  if (test) return false;
  return true;
}

class Reader {
 public:
  explicit Reader(AnimatorController& c) : c_(c) {}

  void Read(const Json& doc) {
    const std::string where = "animator '" + c_.name + "'";
    animjson::Object(doc, where);
    animjson::CheckKeys(doc, where, {"parameters", "states", "anyState", "defaultState"});
    if (doc.contains("parameters")) ReadParameters(doc["parameters"], where);
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
      animjson::Fail(where, "needs \"states\": [ ... ] with at least one state");
    // Names first, so transitions may point forward.
    for (std::size_t i = 0; i < doc["states"].size(); ++i) {
      const std::string w = where + ".states[" + std::to_string(i) + "]";
      AnimatorStateDef s;
      s.name = animjson::String(animjson::Object(doc["states"][i], w), "name", w);
      if (c_.FindState(s.name) >= 0) animjson::Fail(w, "a second state named '" + s.name + "'");
      c_.states.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < doc["states"].size(); ++i) ReadState(doc["states"][i], c_.states[i], where);
    if (doc.contains("anyState")) c_.anyStateTransitions = ReadTransitions(doc["anyState"], where + ".anyState", true);
    if (doc.contains("defaultState")) {
      const std::string d = animjson::String(doc, "defaultState", where);
      c_.defaultState = c_.FindState(d);
      if (c_.defaultState < 0) animjson::Fail(where, "defaultState names no state '" + d + "'");
    }
  }

 private:
  void ReadParameters(const Json& list, const std::string& where) {
    if (!list.is_array()) animjson::Fail(where, "\"parameters\" must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string w = where + ".parameters[" + std::to_string(i) + "]";
      const Json& p = animjson::Object(list[i], w);
      animjson::CheckKeys(p, w, {"name", "type", "default"});
      AnimatorParameterDef d;
      d.name = animjson::String(p, "name", w);
      d.type = ParseParamType(animjson::String(p, "type", w), w);
      if (c_.FindParameter(d.name) >= 0) animjson::Fail(w, "a second parameter named '" + d.name + "'");
      if (p.contains("default")) {
        const Json& v = p["default"];
        switch (d.type) {
          case AnimatorParameterType::Float:
            d.defaultFloat = animjson::Number(p, "default", 0, w);
            break;
          case AnimatorParameterType::Int:
            if (!v.is_number_integer()) animjson::Fail(w, "an int parameter's default is a whole number");
            d.defaultInt = v.get<int>();
            break;
          case AnimatorParameterType::Bool:
            d.defaultBool = animjson::Bool(p, "default", false, w);
            break;
          case AnimatorParameterType::Trigger:
            animjson::Fail(w, "a trigger has no default");
        }
      }
      c_.parameters.push_back(std::move(d));
    }
  }

  void ReadState(const Json& j, AnimatorStateDef& s, const std::string& where) {
    const std::string w = where + ".states['" + s.name + "']";
    animjson::CheckKeys(j, w, {"name", "length", "speed", "speedParameter", "loop", "rootMotion", "rootRotation", "events",
                               "transitions"});
    s.length = animjson::Number(j, "length", 1, w);
    if (!(s.length > 0)) animjson::Fail(w, "\"length\" must be above 0");
    s.speed = animjson::Number(j, "speed", 1, w);
    s.loop = animjson::Bool(j, "loop", false, w);
    s.rootVelocity = animjson::Vector3(j, "rootMotion", Vec3(0), w);
    s.rootAngularVelocity = animjson::Vector3(j, "rootRotation", Vec3(0), w);
    if (j.contains("speedParameter")) {
      const std::string p = animjson::String(j, "speedParameter", w);
      s.speedParameter = c_.FindParameter(p);
      if (s.speedParameter < 0 || c_.parameters[static_cast<std::size_t>(s.speedParameter)].type != AnimatorParameterType::Float)
        animjson::Fail(w, "speedParameter '" + p + "' is not a float parameter");
    }
    if (j.contains("events")) s.events = ParseClipEvents(j["events"], s.length, w);
    if (j.contains("transitions")) s.transitions = ReadTransitions(j["transitions"], w + ".transitions", false);
  }

  std::vector<AnimatorTransition> ReadTransitions(const Json& list, const std::string& where, bool anyState) {
    std::vector<AnimatorTransition> out;
    if (!list.is_array()) animjson::Fail(where, "transitions are an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string w = where + "[" + std::to_string(i) + "]";
      const Json& j = animjson::Object(list[i], w);
      animjson::CheckKeys(j, w, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
      AnimatorTransition t;
      const std::string to = animjson::String(j, "to", w);
      t.destination = c_.FindState(to);
      if (t.destination < 0) animjson::Fail(w, "transition to unknown state '" + to + "'");
      t.duration = animjson::Number(j, "duration", 0, w);
      if (t.duration < 0) animjson::Fail(w, "\"duration\" must not be negative");
      t.offset = animjson::Number(j, "offset", 0, w);
      t.hasExitTime = j.contains("exitTime");
      t.exitTime = animjson::Number(j, "exitTime", 1, w);
      if (anyState) t.canTransitionToSelf = animjson::Bool(j, "canTransitionToSelf", false, w);
      else if (j.contains("canTransitionToSelf")) animjson::Fail(w, "canTransitionToSelf belongs to any-state transitions");
      if (j.contains("conditions")) {
        const Json& cl = j["conditions"];
        if (!cl.is_array()) animjson::Fail(w, "\"conditions\" must be an array");
        for (std::size_t k = 0; k < cl.size(); ++k) {
          const std::string cw = w + ".conditions[" + std::to_string(k) + "]";
          const Json& cj = animjson::Object(cl[k], cw);
          animjson::CheckKeys(cj, cw, {"parameter", "mode", "threshold"});
          AnimatorCondition c;
          const std::string p = animjson::String(cj, "parameter", cw);
          c.parameter = c_.FindParameter(p);
          if (c.parameter < 0) animjson::Fail(cw, "unknown parameter '" + p + "'");
          c.mode = ParseMode(animjson::String(cj, "mode", cw), cw);
          c.threshold = animjson::Number(cj, "threshold", 0, cw);
          if (!ModeFits(c.mode, c_.parameters[static_cast<std::size_t>(c.parameter)].type))
            animjson::Fail(cw, "mode does not fit the type of parameter '" + p + "'");
          t.conditions.push_back(c);
        }
      }
      if (t.conditions.empty() && !t.hasExitTime) {
        if (anyState) animjson::Fail(w, "an any-state transition needs conditions");
        t.hasExitTime = true;
        t.exitTime = 1;
      }
      out.push_back(std::move(t));
    }
    return out;
  }

  AnimatorController& c_;
};

}  // namespace

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == paramName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const std::string& name, const Json& doc) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  Reader(*c).Read(doc);
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(const std::string& name, const std::string& text) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw AnimationDataError("animator '" + name + "': " + e.what());
  }
  return FromJson(name, doc);
}

}  // namespace eng
