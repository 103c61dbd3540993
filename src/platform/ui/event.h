#pragma once
// A widget event (a button's onClick, a slider's onValueChanged): operations by
// name on scene objects, set in scene files, plus listeners added in code.
//
//   "onClick": [ {"target": "Menu", "op": "TriggerScreenByID", "arg": 4},
//                {"target": "Menu/Popup", "op": "SetActive", "arg": false},
//                {"target": "Menu#MainMenuHandler", "op": "OnBtnPlayClick"} ]
//
// Invoke calls `op` on every component of the target object that has it (the
// named-message rule), whether or not the object is active, so a binding can
// wake a hidden panel; "SetActive" (bool) acts on the object itself. "#Class"
// after the path limits the receivers to components of that class. A binding
// without "arg" passes the event's own value (the slider's float, the toggle's
// bool, the input field's text) or nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/object.h"
#include "platform/engine/reflection.h"

namespace eng {

class SceneObject;

struct Binding {
  Ref<SceneObject> target;
  std::string op;
  Arg arg;                // empty: the event's value
  std::string component;  // class name limiting the receivers; empty: all
};

namespace detail {
template <typename T>
struct FirstParam : FirstParam<decltype(&std::decay_t<T>::operator())> {};
template <typename C, typename R, typename P>
struct FirstParam<R (C::*)(P) const> {
  using type = P;
};
template <typename C, typename R, typename P>
struct FirstParam<R (C::*)(P)> {
  using type = P;
};
template <typename R, typename P>
struct FirstParam<R (*)(P)> {
  using type = P;
};
}  // namespace detail

class Event {
 public:
  using Listener = std::function<void(const Arg&)>;

  std::vector<Binding> bindings;

  Event() = default;
  // Copies (template instances) take the scene bindings, never the listeners
  // added in code: those belong to the original's owners.
  Event(const Event& o) : bindings(o.bindings) {}
  Event& operator=(const Event& o) {
    bindings = o.bindings;
    return *this;
  }
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  // Takes f(), f(const Arg&) or f(T) with T one of bool, int, float,
  // std::string (the value converted; a value that does not convert skips the
  // call). Returns an id for RemoveListener.
  template <typename F>
  int AddListener(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, const Arg&>) {
      return Add(Listener(std::forward<F>(f)));
    } else if constexpr (std::is_invocable_v<Fn&>) {
      return Add([fn = Fn(std::forward<F>(f))](const Arg&) mutable { fn(); });
    } else {
      using P = std::decay_t<typename detail::FirstParam<Fn>::type>;
      return Add([fn = Fn(std::forward<F>(f))](const Arg& a) mutable {
        P v{};
        if (reflect::ConvertArg<P>(a, v)) fn(v);
      });
    }
  }
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Runs the bindings in order, then the listeners.
  void Invoke(const Arg& value = {});

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  int Add(Listener fn);
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

// Calls one binding's operation with `arg`; false when nothing received it.
bool InvokeBinding(const Binding& b, const Arg& arg);

namespace reflect {
template <>
struct Codec<Event> {
  static void Load(Event& v, const DataValue& j, LoadContext& ctx);
  static void Remap(Event& v, const Remapper& r);
};
}  // namespace reflect

}  // namespace eng
