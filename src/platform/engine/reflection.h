#pragma once
// One declaration per component class lists its fields (read from scene
// files, copied with templates) and its operations (reached by named
// messages, delayed calls and bindings). See SORTIE_COMPONENT / SORTIE_REGISTER.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/arg.h"
#include "platform/engine/data_reader.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {

class Component;
class SceneObject;

// What a field loader needs from the scene loader: deferred references and
// errors that name the file, object, component and field.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves `path` once every object of the load exists; calls assign with
  // the object (nullptr for an empty path). A path that resolves to nothing fails the load.
  virtual void DeferObject(const std::string& path, std::function<void(SceneObject*)> assign) = 0;
  // A template asset ("@name"): the kept-out-of-play original.
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  // Nested field names ("MissionData[3].enemiesInLevel") for messages.
  std::vector<std::string> fieldStack;
};

// Maps objects and components inside a copied template to their copies.
class Remapper {
 public:
  virtual ~Remapper() = default;
  virtual Object* Map(Object* original) const = 0;
};

struct FieldInfo {
  std::string name;
  // obj is a Component* for component fields, the record itself for records.
  std::function<void(void* obj, const DataValue& value, LoadContext& ctx)> load;
  std::function<void(const void* src, void* dst, const Remapper& remap)> copy;
};

struct OpInfo {
  std::string name;
  Arg::Kind param = Arg::Kind::None;  // None for operations without a parameter
  // False when the argument does not fit the parameter.
  std::function<bool(Component& target, const Arg& arg)> invoke;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class ClassInfo {
 public:
  std::string name;
  const ClassInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract classes
  std::vector<FieldInfo> fields;                         // base fields first
  std::unordered_map<std::string, OpInfo, StringHash, std::equal_to<>> ops;  // base ops merged
  unsigned hooks = 0;

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
  }
  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (c == &other) return true;
    return false;
  }
};

// Every registered component class by name. A class is registered at start
// by its name alone; its ClassInfo (fields, operations, the copies of its
// bases' lists) is built the first time it is looked up, so a process pays
// only for the classes its scenes use (building all of them before main was
// most of a bare start's own work).
class ClassRegistry {
 public:
  // `name` is a string literal (kept, not copied); `get` builds the class's info once.
  static void Add(std::string_view name, const ClassInfo& (*get)());
  static const ClassInfo* Find(std::string_view name);
  static std::vector<const ClassInfo*> All();
};

// ---- Field codecs -------------------------------------------------------

namespace reflect {

[[noreturn]] void TypeError(LoadContext& ctx, const char* expected, const DataValue& got);

template <typename T, typename = void>
struct Codec;  // a field of a type without a codec does not compile

// Records (plain structs of fields) declare their fields with SORTIE_RECORD.
template <typename T>
struct RecordTraits {
  static constexpr bool kIsRecord = false;
};

// Whole numbers must fit the field's type and numbers a float: a value that
// does not is an error, never a wrapped or infinite one.
template <typename T>
void LoadInteger(T& v, const DataValue& j, LoadContext& ctx, const char* expected) {
  using L = std::numeric_limits<T>;
  constexpr long long kMax = L::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                 ? std::numeric_limits<long long>::max()
                                 : static_cast<long long>(L::max());
  long long out = 0;
  if (!ToInteger(j, static_cast<long long>(L::min()), kMax, out)) {
    if (j.is_number())
      ctx.Fail("expected a whole number from " + std::to_string(L::min()) + " to " + std::to_string(kMax) + ", got " +
               DescribeValue(j));
    TypeError(ctx, expected, j);
  }
  v = static_cast<T>(out);
}

template <typename T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Load(T& v, const DataValue& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      long long i = 0;
      if (j.is_boolean()) v = j.boolean();
      else if (ToInteger(j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), i)) v = i != 0;
      else TypeError(ctx, "true or false", j);
    } else if constexpr (std::is_integral_v<T>) {
      LoadInteger(v, j, ctx, "a whole number");
    } else if constexpr (std::is_same_v<T, float>) {
      if (!ToFloat(j, v)) TypeError(ctx, "a number within float range", j);
    } else {
      if (j.is_number()) v = static_cast<T>(j.number());
      else TypeError(ctx, "a number", j);
    }
  }
  static void Remap(T&, const Remapper&) {}
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Load(T& v, const DataValue& j, LoadContext& ctx) {
    int i = 0;
    LoadInteger(i, j, ctx, "a whole number (enumeration value)");
    v = static_cast<T>(i);
  }
  static void Remap(T&, const Remapper&) {}
};

template <>
struct Codec<std::string> {
  static void Load(std::string& v, const DataValue& j, LoadContext& ctx) {
    if (!j.is_string()) TypeError(ctx, "a string", j);
    v.assign(j.str());
  }
  static void Remap(std::string&, const Remapper&) {}
};

void LoadFloats(float* out, int n, const DataValue& j, LoadContext& ctx, const char* what);

template <>
struct Codec<Vec2> {
  static void Load(Vec2& v, const DataValue& j, LoadContext& ctx) { LoadFloats(&v.x, 2, j, ctx, "[x, y]"); }
  static void Remap(Vec2&, const Remapper&) {}
};
template <>
struct Codec<Vec3> {
  static void Load(Vec3& v, const DataValue& j, LoadContext& ctx) { LoadFloats(&v.x, 3, j, ctx, "[x, y, z]"); }
  static void Remap(Vec3&, const Remapper&) {}
};
template <>
struct Codec<Vec4> {
  static void Load(Vec4& v, const DataValue& j, LoadContext& ctx) { LoadFloats(&v.x, 4, j, ctx, "[x, y, z, w]"); }
  static void Remap(Vec4&, const Remapper&) {}
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static void Load(Quat& v, const DataValue& j, LoadContext& ctx) {
    Vec3 e;
    LoadFloats(&e.x, 3, j, ctx, "Euler angles [x, y, z] in degrees");
    v = EulerDeg(e);
  }
  static void Remap(Quat&, const Remapper&) {}
};
// Colours: [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static void Load(Color& v, const DataValue& j, LoadContext& ctx);
  static void Remap(Color&, const Remapper&) {}
};

template <typename T>
struct Codec<std::vector<T>> {
  static void Load(std::vector<T>& v, const DataValue& j, LoadContext& ctx) {
    if (!j.is_array()) TypeError(ctx, "an array", j);
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.fieldStack.push_back("[" + std::to_string(i) + "]");
      Codec<T>::Load(v[i], j[i], ctx);
      ctx.fieldStack.pop_back();
    }
  }
  static void Remap(std::vector<T>& v, const Remapper& r) {
    for (auto& e : v) Codec<T>::Remap(e, r);
  }
};

// Picks the component of type T on an object (with "#Type" naming a subclass).
Component* PickComponent(SceneObject& obj, const ClassInfo& want, std::string_view typeName);
void SplitRef(const std::string& text, std::string& path, std::string& typeName);

template <typename T>
struct Codec<Ref<T>> {
  static void Load(Ref<T>& v, const DataValue& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    if (!j.is_string()) TypeError(ctx, "a reference path", j);
    std::string path, type;
    SplitRef(std::string(j.str()), path, type);
    Ref<T>* slot = &v;
    if constexpr (std::is_same_v<T, SceneObject>) {
      ctx.DeferObject(path, [slot](SceneObject* o) { slot->Reset(o); });
    } else {
      LoadContext* c = &ctx;
      auto stack = ctx.fieldStack;
      ctx.DeferObject(path, [slot, type, c, stack](SceneObject* o) {
        if (!o) {
          slot->Reset();
          return;
        }
        Component* comp = PickComponent(*o, T::StaticClass(), type);
        if (!comp) {
          c->fieldStack = stack;
          c->Fail("the referenced object has no " + (type.empty() ? T::StaticClass().name : type) + " component");
        }
        slot->Reset(static_cast<T*>(comp));
      });
    }
  }
  static void Remap(Ref<T>& v, const Remapper& r) {
    if (T* p = v.get()) {
      const Object* mapped = r.Map(p);
      v.Reset(const_cast<T*>(static_cast<const T*>(mapped)));
    }
  }
};

template <typename T>
struct Codec<T, std::enable_if_t<RecordTraits<T>::kIsRecord>> {
  static void Load(T& v, const DataValue& j, LoadContext& ctx);
  static void Remap(T& v, const Remapper& r);
};

template <typename C, typename M>
FieldInfo Field(const char* name, M C::*member) {
  FieldInfo f;
  f.name = name;
  if constexpr (std::is_base_of_v<Component, C>) {
    f.load = [member](void* obj, const DataValue& j, LoadContext& ctx) {
      Codec<M>::Load(static_cast<C*>(static_cast<Component*>(obj))->*member, j, ctx);
    };
    f.copy = [member](const void* src, void* dst, const Remapper& r) {
      const C* s = static_cast<const C*>(static_cast<const Component*>(src));
      C* d = static_cast<C*>(static_cast<Component*>(dst));
      d->*member = s->*member;
      Codec<M>::Remap(d->*member, r);
    };
  } else {
    f.load = [member](void* obj, const DataValue& j, LoadContext& ctx) { Codec<M>::Load(static_cast<C*>(obj)->*member, j, ctx); };
    f.copy = [member](const void* src, void* dst, const Remapper& r) {
      static_cast<C*>(dst)->*member = static_cast<const C*>(src)->*member;
      Codec<M>::Remap(static_cast<C*>(dst)->*member, r);
    };
  }
  return f;
}

template <typename T>
void Codec<T, std::enable_if_t<RecordTraits<T>::kIsRecord>>::Load(T& v, const DataValue& j, LoadContext& ctx) {
  if (!j.is_object()) TypeError(ctx, "an object of fields", j);
  const auto& fields = RecordTraits<T>::Fields();
  for (const DataMember* it = j.members_begin(); it != j.members_end(); ++it) {
    const FieldInfo* fi = nullptr;
    for (const auto& f : fields)
      if (f.name == it->key) fi = &f;
    ctx.fieldStack.push_back("." + std::string(it->key));
    if (!fi) ctx.Fail("unknown field");
    fi->load(&v, it->value, ctx);
    ctx.fieldStack.pop_back();
  }
}

template <typename T>
void Codec<T, std::enable_if_t<RecordTraits<T>::kIsRecord>>::Remap(T& v, const Remapper& r) {
  for (const auto& f : RecordTraits<T>::Fields()) f.copy(&v, &v, r);
}

// ---- Operations ---------------------------------------------------------

template <typename P>
constexpr Arg::Kind KindOf() {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, bool>) return Arg::Kind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return Arg::Kind::Int;
  else if constexpr (std::is_floating_point_v<D>) return Arg::Kind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return Arg::Kind::String;
  else if constexpr (std::is_same_v<D, SceneObject*>) return Arg::Kind::Object;
  else return Arg::Kind::Record;
}

template <typename P>
bool ConvertArg(const Arg& a, std::decay_t<P>& out) {
  using D = std::decay_t<P>;
  if constexpr (std::is_enum_v<D>) {
    int i = 0;
    if (!a.To(i)) return false;
    out = static_cast<D>(i);
    return true;
  } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool> && !std::is_same_v<D, int>) {
    int i = 0;
    if (!a.To(i)) return false;
    out = static_cast<D>(i);
    return true;
  } else if constexpr (std::is_floating_point_v<D> && !std::is_same_v<D, float>) {
    float f = 0;
    if (!a.To(f)) return false;
    out = f;
    return true;
  } else {
    return a.To(out);
  }
}

template <typename C, typename R>
void FinishCall(C& self, R&& result) {
  if constexpr (requires { self.StartCoroutine(std::forward<R>(result)); }) self.StartCoroutine(std::forward<R>(result));
}

template <typename C, typename R>
OpInfo Op(const char* name, R (C::*fn)()) {
  OpInfo op;
  op.name = name;
  op.invoke = [fn](Component& c, const Arg&) {
    C& self = static_cast<C&>(c);
    if constexpr (std::is_void_v<R>) (self.*fn)();
    else FinishCall(self, (self.*fn)());
    return true;
  };
  return op;
}

template <typename C, typename R, typename P>
OpInfo Op(const char* name, R (C::*fn)(P)) {
  OpInfo op;
  op.name = name;
  op.param = KindOf<P>();
  op.invoke = [fn](Component& c, const Arg& a) {
    std::decay_t<P> v{};
    if (!ConvertArg<P>(a, v)) return false;
    C& self = static_cast<C&>(c);
    if constexpr (std::is_void_v<R>) (self.*fn)(v);
    else FinishCall(self, (self.*fn)(v));
    return true;
  };
  return op;
}

// One entry of a SORTIE_REGISTER list: a field or an operation.
struct Member {
  Member(FieldInfo f) : isField(true), field(std::move(f)) {}
  Member(OpInfo o) : isField(false), op(std::move(o)) {}
  bool isField;
  FieldInfo field;
  OpInfo op;
};

void Fill(ClassInfo& info, const char* name, const ClassInfo* base, std::initializer_list<Member> members);

}  // namespace reflect
}  // namespace eng

// Inside a component class: `SORTIE_COMPONENT(MyClass, eng::Component)`, with
// the class's own direct base: the chain of these bases is the class
// hierarchy that references and GetComponent go by.
#define SORTIE_COMPONENT(T, BASE)                                         \
 public:                                                                  \
  using Self = T;                                                         \
  using Super = BASE;                                                     \
  static const ::eng::ClassInfo& StaticClass();                           \
  const ::eng::ClassInfo& GetClass() const override { return StaticClass(); } \
                                                                          \
 private:

#define SORTIE_HOOK_MASK(T)                                                                              \
  ((std::is_same_v<decltype(&T::Update), void (::eng::Component::*)()> ? 0u : ::eng::kHookUpdate) |     \
   (std::is_same_v<decltype(&T::LateUpdate), void (::eng::Component::*)()> ? 0u : ::eng::kHookLateUpdate) | \
   (std::is_same_v<decltype(&T::FixedUpdate), void (::eng::Component::*)()> ? 0u : ::eng::kHookFixedUpdate))

// In the class's .cpp: `SORTIE_REGISTER(MyClass, SORTIE_FIELD(speed), SORTIE_OP(Fire))`.
#define SORTIE_REGISTER_IMPL(T, NAME, ABSTRACT, ...)                                               \
  static_assert(std::is_base_of_v<T::Super, T>, #T ": SORTIE_COMPONENT names a class it does not derive from"); \
  const ::eng::ClassInfo& T::StaticClass() {                                                       \
    /* Never destroyed: components torn down at exit may still ask for it. */                   \
    static const ::eng::ClassInfo& info = *new ::eng::ClassInfo([] {                               \
      ::eng::ClassInfo i;                                                                          \
      ::eng::reflect::Fill(i, NAME, &T::Super::StaticClass(), {__VA_ARGS__});                      \
      i.hooks = SORTIE_HOOK_MASK(T);                                                               \
      if constexpr (!ABSTRACT) i.create = [] { return std::unique_ptr<::eng::Component>(new T()); }; \
      return i;                                                                                    \
    }());                                                                                          \
    return info;                                                                                   \
  }                                                                                                \
  namespace {                                                                                      \
  [[maybe_unused]] const bool sortie_registered_##T = (::eng::ClassRegistry::Add(NAME, &T::StaticClass), true); \
  }

#define SORTIE_REGISTER(T, ...) SORTIE_REGISTER_IMPL(T, #T, false, __VA_ARGS__)
#define SORTIE_REGISTER_ABSTRACT(T, ...) SORTIE_REGISTER_IMPL(T, #T, true, __VA_ARGS__)
// A class inside a namespace registers under the name scene files use for
// it, which may carry the namespace with a dot ("AirStrike.EnemySpawner"),
// so it does not take the place of a global class of the same short name.
// Written inside the class's namespace.
#define SORTIE_REGISTER_AS(T, NAME, ...) SORTIE_REGISTER_IMPL(T, NAME, false, __VA_ARGS__)
#define SORTIE_FIELD(name) ::eng::reflect::Field(#name, &Self::name)
#define SORTIE_OP(name) ::eng::reflect::Op(#name, &Self::name)

// For a plain struct used as a field (in a list, say): declare once in a header,
// at namespace scope outside any namespace:
//   SORTIE_RECORD(LevelStats, SORTIE_RECORD_FIELD(LevelStats, LevelNo), ...)
#define SORTIE_RECORD(T, ...)                                                   \
  template <>                                                                   \
  struct eng::reflect::RecordTraits<T> {                                        \
    static constexpr bool kIsRecord = true;                                     \
    static const std::vector<::eng::FieldInfo>& Fields() {                      \
      static const std::vector<::eng::FieldInfo> f = {__VA_ARGS__};             \
      return f;                                                                 \
    }                                                                           \
  };
#define SORTIE_RECORD_FIELD(T, name) ::eng::reflect::Field(#name, &T::name)
