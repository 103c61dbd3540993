#pragma once
// The single optional argument of a named message, delayed call or binding.
#include <any>
#include <string>
#include <type_traits>
#include <utility>

namespace eng {

class SceneObject;

class Arg {
 public:
  enum class Kind { None, Bool, Int, Float, String, Object, Record };

  Arg() = default;
  Arg(bool v) : kind_(Kind::Bool), b_(v) {}
  Arg(int v) : kind_(Kind::Int), i_(v) {}
  Arg(float v) : kind_(Kind::Float), f_(v) {}
  Arg(double v) : kind_(Kind::Float), f_(static_cast<float>(v)) {}
  Arg(const char* v) : kind_(Kind::String), s_(v) {}
  Arg(std::string v) : kind_(Kind::String), s_(std::move(v)) {}
  Arg(SceneObject* v) : kind_(Kind::Object), o_(v) {}

  // A record (any copyable struct), received by an operation taking that exact type.
  template <typename T>
  static Arg Record(T v) {
    Arg a;
    a.kind_ = Kind::Record;
    a.rec_ = std::move(v);
    return a;
  }

  Kind kind() const { return kind_; }
  bool empty() const { return kind_ == Kind::None; }

  // Converts to an operation's parameter type; numbers convert between int,
  // float and bool. False when the kinds do not fit.
  bool To(bool& out) const;
  bool To(int& out) const;
  bool To(float& out) const;
  bool To(std::string& out) const;
  bool To(SceneObject*& out) const;
  template <typename T>
  bool To(T& out) const {
    if (kind_ != Kind::Record) return false;
    if (const T* p = std::any_cast<T>(&rec_)) {
      out = *p;
      return true;
    }
    return false;
  }

  std::string Describe() const;

 private:
  Kind kind_ = Kind::None;
  bool b_ = false;
  int i_ = 0;
  float f_ = 0;
  std::string s_;
  SceneObject* o_ = nullptr;
  std::any rec_;
};

}  // namespace eng
