#pragma once
// Tweens: a value moved from a start to a target over a duration with an ease.
//
//   Tween::Move(*plane, endPoint, 12.0f);
//   Tween::Fade([&]{ return img->color.a; }, [&](float a){ img->color.a = a; }, 0, 0.5f, img)
//       .SetRealtime().OnComplete([this]{ Hide(); });
//
// Every tween is a generic value tween underneath (Value / To). A tween with a
// target (the object moved, or `link`) dies silently with it: nothing of it is
// called after the target is destroyed. Game-time tweens stand still while the
// time scale is 0; SetRealtime() ones run on real time. The default ease is
// OutQuad (SetDefaultEase changes it for tweens made afterwards). A tween
// started before the frame's tween pass first moves in that pass.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/animation/ease.h"
#include "platform/animation/tween_system.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"

namespace eng {

// Refers to a tween; every call does nothing once the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::weak_ptr<TweenStore> store, std::uint64_t id) : store_(std::move(store)), id_(id) {}

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // Plays `loops` times (-1: for ever); Yoyo runs every second play backwards.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetRealtime(bool realtime = true);
  // Ties the tween's life to an object (component or scene object).
  TweenHandle& SetLink(Object* target);
  TweenHandle& OnStart(std::function<void()> f);
  TweenHandle& OnUpdate(std::function<void()> f);
  TweenHandle& OnComplete(std::function<void()> f);

  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const;
  float Elapsed() const;  // seconds since it was made, delay included
  std::uint64_t id() const { return id_; }

 private:
  TweenRecord* Rec() const;
  std::weak_ptr<TweenStore> store_;
  std::uint64_t id_ = 0;
};

namespace tween_detail {

inline float Mix(float a, float b, float k) { return a + (b - a) * k; }
inline Vec2 Mix(const Vec2& a, const Vec2& b, float k) { return a + (b - a) * k; }
inline Vec3 Mix(const Vec3& a, const Vec3& b, float k) { return a + (b - a) * k; }
inline Vec4 Mix(const Vec4& a, const Vec4& b, float k) { return a + (b - a) * k; }
inline Color Mix(const Color& a, const Color& b, float k) {
  return {Mix(a.r, b.r, k), Mix(a.g, b.g, k), Mix(a.b, b.b, k), Mix(a.a, b.a, k)};
}
inline Quat Mix(const Quat& a, const Quat& b, float k) { return glm::slerp(a, b, k); }

template <typename T>
class ValueDriver : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  ValueDriver(T from, T to, std::function<void(T)> set) : set_(std::move(set)), from_(from), to_(to) {}
  void Begin() override {
    if (get_) from_ = get_();
  }
  void Apply(float k) override { set_(Mix(from_, to_, k)); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T to_{};
};

// Graphics with a public `alpha` (canvas groups), a public `color`, or color()/SetColor().
template <typename G>
concept AlphaField = requires(G& g) { g.alpha = 0.5f; };
template <typename G>
concept ColorField = requires(G& g) { g.color = Color(); };
template <typename G>
concept ColorAccessors = requires(G& g, Color c) {
  { g.color() } -> std::convertible_to<Color>;
  g.SetColor(c);
};
// Rectangle transforms with a public `anchoredPosition` or anchoredPosition()/SetAnchoredPosition().
template <typename R>
concept AnchoredField = requires(R& r) { r.anchoredPosition = Vec2(); };
template <typename R>
concept AnchoredAccessors = requires(R& r, Vec2 v) {
  { r.anchoredPosition() } -> std::convertible_to<Vec2>;
  r.SetAnchoredPosition(v);
};

// Reads a member through a weak reference when T is an engine object.
template <typename T>
auto Weak(T& t) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return [ref = Ref<T>(&t)]() -> T* { return ref.get(); };
  } else {
    return [p = &t]() -> T* { return p; };
  }
}
template <typename T>
Object* LinkOf(T& t) {
  if constexpr (std::is_base_of_v<Object, T>) return &t;
  else return nullptr;
}

template <typename R>
std::function<Vec2()> AnchoredGetter(R& r) {
  auto w = Weak(r);
  if constexpr (AnchoredField<R>) return [w] { R* p = w(); return p ? Vec2(p->anchoredPosition) : Vec2(0); };
  else return [w] { R* p = w(); return p ? Vec2(p->anchoredPosition()) : Vec2(0); };
}
template <typename R>
std::function<void(Vec2)> AnchoredSetter(R& r) {
  auto w = Weak(r);
  if constexpr (AnchoredField<R>) return [w](Vec2 v) { if (R* p = w()) p->anchoredPosition = v; };
  else return [w](Vec2 v) { if (R* p = w()) p->SetAnchoredPosition(v); };
}
template <typename G>
std::function<Color()> ColorGetter(G& g) {
  auto w = Weak(g);
  if constexpr (ColorField<G>) return [w] { G* p = w(); return p ? Color(p->color) : Color(); };
  else return [w] { G* p = w(); return p ? Color(p->color()) : Color(); };
}
template <typename G>
std::function<void(Color)> ColorSetter(G& g) {
  auto w = Weak(g);
  if constexpr (ColorField<G>) return [w](Color c) { if (G* p = w()) p->color = c; };
  else return [w](Color c) { if (G* p = w()) p->SetColor(c); };
}

}  // namespace tween_detail

struct Tween {
  // ---- Transforms (the tween dies with the object)
  static TweenHandle Move(SceneObject& obj, const Vec3& to, float duration);
  static TweenHandle LocalMove(SceneObject& obj, const Vec3& to, float duration);
  static TweenHandle Scale(SceneObject& obj, const Vec3& to, float duration);
  static TweenHandle Scale(SceneObject& obj, float to, float duration) { return Scale(obj, Vec3(to), duration); }
  static TweenHandle Rotate(SceneObject& obj, const Quat& to, float duration);
  static TweenHandle LocalRotate(SceneObject& obj, const Quat& to, float duration);

  // ---- Generic values: from/to given, or read from a getter when the tween starts
  template <typename T>
  static TweenHandle Value(T from, T to, float duration, std::function<void(T)> set, Object* link = nullptr) {
    return Start(std::make_unique<tween_detail::ValueDriver<T>>(from, to, std::move(set)), duration, link);
  }
  template <typename T>
  static TweenHandle To(std::function<T()> get, std::function<void(T)> set, T to, float duration, Object* link = nullptr) {
    return Start(std::make_unique<tween_detail::ValueDriver<T>>(std::move(get), std::move(set), to), duration, link);
  }

  // ---- Alpha, colour, anchored position through accessors
  static TweenHandle Fade(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                          Object* link = nullptr) {
    return To<float>(std::move(get), std::move(set), to, duration, link);
  }
  static TweenHandle ColorTo(std::function<Color()> get, std::function<void(Color)> set, const Color& to,
                             float duration, Object* link = nullptr) {
    return To<Color>(std::move(get), std::move(set), to, duration, link);
  }
  static TweenHandle AnchoredPosition(std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to,
                                      float duration, Object* link = nullptr) {
    return To<Vec2>(std::move(get), std::move(set), to, duration, link);
  }

  // ---- The same on UI components (anything with the members named above)
  template <typename G>
    requires tween_detail::AlphaField<G> || tween_detail::ColorField<G> || tween_detail::ColorAccessors<G>
  static TweenHandle Fade(G& graphic, float to, float duration) {
    auto w = tween_detail::Weak(graphic);
    if constexpr (tween_detail::AlphaField<G>) {
      return Fade([w] { G* p = w(); return p ? float(p->alpha) : 0.0f; }, [w](float a) { if (G* p = w()) p->alpha = a; },
                  to, duration, tween_detail::LinkOf(graphic));
    } else {
      auto get = tween_detail::ColorGetter(graphic);
      auto set = tween_detail::ColorSetter(graphic);
      return Fade([get] { return get().a; },
                  [get, set](float a) {
                    Color c = get();
                    c.a = a;
                    set(c);
                  },
                  to, duration, tween_detail::LinkOf(graphic));
    }
  }
  template <typename G>
    requires tween_detail::ColorField<G> || tween_detail::ColorAccessors<G>
  static TweenHandle ColorTo(G& graphic, const Color& to, float duration) {
    return ColorTo(tween_detail::ColorGetter(graphic), tween_detail::ColorSetter(graphic), to, duration,
                   tween_detail::LinkOf(graphic));
  }
  template <typename R>
    requires tween_detail::AnchoredField<R> || tween_detail::AnchoredAccessors<R>
  static TweenHandle AnchoredPosition(R& rect, const Vec2& to, float duration) {
    return AnchoredPosition(tween_detail::AnchoredGetter(rect), tween_detail::AnchoredSetter(rect), to, duration,
                            tween_detail::LinkOf(rect));
  }
  // One axis of the anchored position (0: x, 1: y); the other keeps moving freely.
  template <typename R>
    requires tween_detail::AnchoredField<R> || tween_detail::AnchoredAccessors<R>
  static TweenHandle AnchoredAxis(R& rect, int axis, float to, float duration) {
    auto get = tween_detail::AnchoredGetter(rect);
    auto set = tween_detail::AnchoredSetter(rect);
    return To<float>([get, axis] { return get()[axis]; },
                     [get, set, axis](float v) {
                       Vec2 p = get();
                       p[axis] = v;
                       set(p);
                     },
                     to, duration, tween_detail::LinkOf(rect));
  }

  // Calls `callback` after `seconds` (game time unless SetRealtime()).
  static TweenHandle Delay(float seconds, std::function<void()> callback, Object* link = nullptr);

  // ---- Control
  // Ends every tween whose target is `target`; `complete` jumps them to their end first.
  static int Kill(Object* target, bool complete = false);
  static void KillAll();
  static bool IsTweening(Object* target);
  static std::size_t activeCount();
  static void SetDefaultEase(Ease e);

  static TweenHandle Start(std::unique_ptr<TweenDriver> driver, float duration, Object* link);
};

}  // namespace eng
