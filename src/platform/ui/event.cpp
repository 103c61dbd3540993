/*
 * Dispatches widget events to operations looked up by name on scene objects, then to listeners
 * added in code. Loading builds the bindings from scene data in two steps: it parses each entry at
 * once, but leaves the target to a deferred callback that fills in the reference and checks for a
 * receiver. Invoke later routes each binding through InvokeBinding, which looks the operation up
 * again on the components the target has by then.
 */
#include "platform/ui/event.h"

#include <set>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace eng {
namespace {

// Operations a binding may name that act on the object rather than a component.
bool ObjectOp(SceneObject& target, const std::string& op, const Arg& arg, bool& handled) {
  // Returns whether the operation belongs to the object; handled separately tells whether the
  // argument converted to bool.
  if (op != "SetActive") return false;
  bool on = false;
  handled = arg.To(on);
  if (handled) target.SetActive(on);
  return true;
}

bool ClassMatches(const Component& c, const std::string& name) {
  if (name.empty()) return true;
  for (const ClassInfo* k = &c.GetClass(); k; k = k->base)
    if (k->name == name) return true;
  return false;
}

// Load-time counterpart of InvokeBinding's routing: it looks for a receiver but does not try the
// argument.
bool HasReceiver(const SceneObject& target, const std::string& op, const std::string& component) {
  if (op == "SetActive" && component.empty()) return true;
  for (const auto& c : target.components())
    if (ClassMatches(*c, component) && c->GetClass().FindOp(op)) return true;
  return false;
}

}  // namespace

int Event::Add(Listener fn) {
  const int id = nextId_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void Event::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool InvokeBinding(const Binding& b, const Arg& arg) {
  SceneObject* target = b.target.get();
  if (!target) {
    log::Warn("binding '", b.op, "': its target no longer exists");
    return false;
  }
  bool handled = false;
  // With no class named, SetActive goes to the object alone and never reaches a component's
  // operation of that name; a "#Class" target skips this branch.
  if (b.component.empty() && ObjectOp(*target, b.op, arg, handled)) {
    if (!handled) log::Warn("binding '", b.op, "' on '", target->Path(), "': cannot take ", arg.Describe());
    return handled;
  }
  bool any = false;
  // Index loop: a receiver may add components to its own object.
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    if (!ClassMatches(*c, b.component)) continue;
    const OpInfo* info = c->GetClass().FindOp(b.op);
    if (!info) continue;
    // One component refusing the argument does not stop the rest; a single success makes the
    // result true.
    if (info->invoke(*c, arg)) any = true;
    else log::Warn("binding '", b.op, "' on '", target->Path(), "' (", c->GetClass().name, "): cannot take ", arg.Describe());
  }
  if (!any) log::Warn("binding '", b.op, "' on '", target->Path(), "': no component received it");
  return any;
}

void Event::Invoke(const Arg& value) {
  // Copies: a callee may change this event's bindings or listeners.
  const std::vector<Binding> calls = bindings;
  for (const Binding& b : calls) InvokeBinding(b, b.arg.empty() ? value : b.arg);
  // Copied after the bindings ran, so a listener they add runs this time, while one added by a
  // listener waits for the next Invoke. Listeners get the event's value, not a binding's arg.
  const std::vector<Entry> ls = listeners_;
  for (const Entry& e : ls) e.fn(value);
}

namespace reflect {

void Codec<Event>::Load(Event& v, const DataValue& j, LoadContext& ctx) {
  if (!j.is_array()) TypeError(ctx, "an array of bindings [{\"target\": ..., \"op\": ...}]", j);
  // Sized once up front, because the deferred callbacks keep pointers to these elements; growing
  // the vector before they run would leave them dangling.
  v.bindings.assign(j.size(), Binding{});
  for (std::size_t i = 0; i < j.size(); ++i) {
    const DataValue& e = j[i];
    ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
    if (!e.is_object()) TypeError(ctx, "a binding {\"target\": \"path\", \"op\": \"Name\", \"arg\": value}", e);
    for (const DataMember* it = e.members_begin(); it != e.members_end(); ++it)
      if (it->key != "target" && it->key != "op" && it->key != "arg")
        ctx.Fail("unknown key '" + std::string(it->key) + "' in a binding");
    const DataValue* target = e.find("target");
    const DataValue* op = e.find("op");
    if (!target || !target->is_string()) ctx.Fail("a binding needs \"target\": an object path");
    if (!op || !op->is_string() || op->str().empty()) ctx.Fail("a binding needs \"op\": an operation name");
    Binding& b = v.bindings[i];
    b.op = std::string(op->str());
    if (const DataValue* arg = e.find("arg")) {
      try {
        b.arg = DataNode(*arg, {}, {}).AsArg();
      } catch (const DataError&) {
        TypeError(ctx, "a number within range, true/false or a string as \"arg\"", *arg);
      }
    }
    std::string path;
    SplitRef(std::string(target->str()), path, b.component);
    if (path.empty()) ctx.Fail("a binding's \"target\" names no object");
    Binding* slot = &b;
    LoadContext* c = &ctx;
    // Copied because the entry's index may be popped before the callback runs, and a late failure
    // must still name its place.
    const auto stack = ctx.fieldStack;
    ctx.DeferObject(path, [slot, c, stack](SceneObject* o) {
      slot->target.Reset(o);
      if (o && !HasReceiver(*o, slot->op, slot->component)) {
        c->fieldStack = stack;
        c->Fail("the binding's target '" + o->Path() + "' has no " +
                (slot->component.empty() ? std::string("component") : slot->component) + " with operation '" +
                slot->op + "'");
      }
    });
    ctx.fieldStack.pop_back();
  }
}

void Codec<Event>::Remap(Event& v, const Remapper& r) {
  for (Binding& b : v.bindings) Codec<Ref<SceneObject>>::Remap(b.target, r);
}

}  // namespace reflect
}  // namespace eng
