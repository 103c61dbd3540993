/*
 * Builds an animator controller from its JSON description and checks it on the way, so that the
 * finished data refers to states and parameters by index instead of by name. Reading goes in
 * dependency order: parameters, then the names of all states, then the contents of the states,
 * then any-state transitions and the default state. A mistake is reported through the Fail of the
 * node it was found in, which carries the file label and the path. FromText parses and hands over
 * to FromJson, which runs the reader.
 */
#include "platform/animation/animator_controller.h"

#include "platform/animation/data_error.h"
#include "platform/engine/data_reader.h"

namespace eng {
namespace {

AnimatorParameterType ParseParamType(const DataNode& n) {
  const std::string s = n.AsString();
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  // Fail must not return: no value follows it, here or at the end of ParseMode.
  n.Fail("parameter type must be float, int, bool or trigger, not '" + s + "'");
}

AnimatorConditionMode ParseMode(const DataNode& n) {
  static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  const std::string s = n.AsString();
  for (const auto& [name, m] : kModes)
    if (s == name) return m;
  n.Fail("unknown condition mode '" + s + "'");
}

bool ModeFits(AnimatorConditionMode m, AnimatorParameterType t) {
  // Bools and triggers take only If and IfNot, numbers only the other four modes. Greater on a
  // bool is refused, and so is If on an int; Equals on a float passes.
  const bool flag = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
  const bool test = m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot;
  if (flag) return test;
  if (test) return false;
  return true;
}

class Reader {
 public:
  explicit Reader(AnimatorController& c) : c_(c) {}

  void Read(const DataNode& doc) {
    doc.Keys({"parameters", "states", "anyState", "defaultState"});
    // Parameters come first because speedParameter and transition conditions are turned into
    // parameter indexes while the states are read.
    if (doc.Has("parameters")) ReadParameters(doc.Member("parameters"));
    if (!doc.Has("states") || !doc.value().at("states").is_array() || doc.value().at("states").empty())
      doc.Fail("needs \"states\": [ ... ] with at least one state");
    const DataNode states = doc.Member("states");
    // Names first, so transitions may point forward.
    for (std::size_t i = 0; i < states.Size(); ++i) {
      AnimatorStateDef s;
      s.name = states.At(i).String("name");
      // Only the states added so far are searched, so the error falls on the second of two equal
      // names. Unique names are what lets FindState stop at the first match.
      if (c_.FindState(s.name) >= 0) states.At(i).Fail("a second state named '" + s.name + "'");
      c_.states.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < states.Size(); ++i) {
      const DataNode j = states.At(i);
      // The node is rebuilt with the state's name in its path, so an error reads like
      // states['Idle'] instead of giving a position in the list. ReadState holds a reference into
      // c_.states, so nothing may add states during this loop.
      ReadState(DataNode(j.value(), j.file(), states.path() + "['" + c_.states[i].name + "']"), c_.states[i]);
    }
    if (doc.Has("anyState")) c_.anyStateTransitions = ReadTransitions(doc.Member("anyState"), true);
    if (doc.Has("defaultState")) {
      const std::string d = doc.String("defaultState");
      c_.defaultState = c_.FindState(d);
      if (c_.defaultState < 0) doc.Member("defaultState").Fail("names no state '" + d + "'");
    }
  }

 private:
  void ReadParameters(const DataNode& list) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const DataNode p = list.At(i);
      p.Keys({"name", "type", "default"});
      AnimatorParameterDef d;
      d.name = p.String("name");
      d.type = ParseParamType(p.Member("type"));
      // Checked before the push, or the parameter would find itself.
      if (c_.FindParameter(d.name) >= 0) p.Fail("a second parameter named '" + d.name + "'");
      if (p.Has("default")) {
        // The type decides which default field is filled, so it has to be parsed before this
        // point. A trigger with a default is an error even if the value is false.
        switch (d.type) {
          case AnimatorParameterType::Float: d.defaultFloat = p.Number("default", 0); break;
          case AnimatorParameterType::Int: d.defaultInt = p.Int("default", 0); break;
          case AnimatorParameterType::Bool: d.defaultBool = p.Bool("default", false); break;
          case AnimatorParameterType::Trigger: p.Fail("a trigger has no default");
        }
      }
      c_.parameters.push_back(std::move(d));
    }
  }

  void ReadState(const DataNode& j, AnimatorStateDef& s) {
    j.Keys({"name", "length", "speed", "speedParameter", "loop", "rootMotion", "rootRotation", "events", "transitions"});
    s.length = j.Number("length", 1);
    // Written as a negated comparison so that NaN fails as well. Normalized time is time divided
    // by length, so 0 must not get through.
    if (!(s.length > 0)) j.Fail("\"length\" must be above 0");
    s.speed = j.Number("speed", 1);
    s.loop = j.Bool("loop", false);
    s.rootVelocity = j.Vector3("rootMotion", Vec3(0));
    s.rootAngularVelocity = j.Vector3("rootRotation", Vec3(0));
    if (j.Has("speedParameter")) {
      const std::string p = j.String("speedParameter");
      s.speedParameter = c_.FindParameter(p);
      // The test for -1 has to stand first, since the index is used on the parameter list right
      // after it.
      if (s.speedParameter < 0 || c_.parameters[static_cast<std::size_t>(s.speedParameter)].type != AnimatorParameterType::Float)
        j.Fail("speedParameter '" + p + "' is not a float parameter");
    }
    // Needs s.length, so the length must be read and checked before the events.
    if (j.Has("events")) s.events = ParseClipEvents(j.Member("events"), s.length);
    if (j.Has("transitions")) s.transitions = ReadTransitions(j.Member("transitions"), false);
  }

  std::vector<AnimatorTransition> ReadTransitions(const DataNode& list, bool anyState) {
    std::vector<AnimatorTransition> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const DataNode j = list.At(i);
      j.Keys({"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
      AnimatorTransition t;
      const std::string to = j.String("to");
      // Every state name is already in the list, so a transition may lead to a later state or back
      // to its own.
      t.destination = c_.FindState(to);
      if (t.destination < 0) j.Fail("transition to unknown state '" + to + "'");
      t.duration = j.Number("duration", 0);
      if (t.duration < 0) j.Fail("\"duration\" must not be negative");
      t.offset = j.Number("offset", 0);
      // The presence of the key decides, not its value: "exitTime": 0 still counts as an exit
      // time.
      t.hasExitTime = j.Has("exitTime");
      t.exitTime = j.Number("exitTime", 1);
      if (anyState) t.canTransitionToSelf = j.Bool("canTransitionToSelf", false);
      else if (j.Has("canTransitionToSelf")) j.Fail("canTransitionToSelf belongs to any-state transitions");
      if (j.Has("conditions")) {
        const DataNode cl = j.Member("conditions");
        for (std::size_t k = 0; k < cl.Size(); ++k) {
          const DataNode cj = cl.At(k);
          cj.Keys({"parameter", "mode", "threshold"});
          AnimatorCondition c;
          const std::string p = cj.String("parameter");
          c.parameter = c_.FindParameter(p);
          if (c.parameter < 0) cj.Fail("unknown parameter '" + p + "'");
          c.mode = ParseMode(cj.Member("mode"));
          c.threshold = cj.Number("threshold", 0);
          if (!ModeFits(c.mode, c_.parameters[static_cast<std::size_t>(c.parameter)].type))
            cj.Fail("mode does not fit the type of parameter '" + p + "'");
          t.conditions.push_back(c);
        }
      }
      // With neither conditions nor an exit time, nothing would say when to leave. A plain {"to":
      // "Idle"} in a state therefore gets exit time 1, while an any-state transition like that is
      // refused. One with an exit time but no conditions is accepted in both places.
      if (t.conditions.empty() && !t.hasExitTime) {
        if (anyState) j.Fail("an any-state transition needs conditions");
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
  // A linear search with exact, case-sensitive comparison. The result is a position in states,
  // valid only as long as the list keeps its order.
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == paramName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const std::string& name, const DataValue& doc,
                                                                       const std::string& file) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  // The reader fills the controller in place. If it throws, the half-filled object is dropped and
  // the caller gets none; after a normal return it is handed out as const, so animators can share
  // it.
  Reader(*c).Read(DataNode(doc, DataLabel(file, "animator", name), ""));
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(const std::string& name, const std::string& text,
                                                                       const std::string& file) {
  // The parsed document is a temporary that lives until FromJson returns, so the controller must
  // copy what it keeps and hold no reference into it.
  return FromJson(name, ParseData(DataLabel(file, "animator", name), text).root(), file);
}

}  // namespace eng
