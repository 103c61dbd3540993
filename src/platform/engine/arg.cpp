/*
 * Converts the one value an Arg holds into the type an operation takes, choosing by the stored
 * kind, and words it for messages. A conversion that does not fit returns false and leaves the
 * output as it was.
 */
#include "platform/engine/arg.h"

namespace eng {

bool Arg::To(bool& out) const {
  switch (kind_) {
    case Kind::Bool: out = b_; return true;
    case Kind::Int: out = i_ != 0; return true;
    case Kind::Float: out = f_ != 0; return true;
    default: return false;
  }
}

bool Arg::To(int& out) const {
  switch (kind_) {
    case Kind::Bool: out = b_ ? 1 : 0; return true;
    case Kind::Int: out = i_; return true;
    // Truncates toward zero, so 0.9 gives 0 here although the same value converts to true as a
    // bool.
    case Kind::Float: out = static_cast<int>(f_); return true;
    default: return false;
  }
}

bool Arg::To(float& out) const {
  switch (kind_) {
    case Kind::Bool: out = b_ ? 1.0f : 0.0f; return true;
    case Kind::Int: out = static_cast<float>(i_); return true;
    case Kind::Float: out = f_; return true;
    default: return false;
  }
}

bool Arg::To(std::string& out) const {
  if (kind_ != Kind::String) return false;
  out = s_;
  return true;
}

bool Arg::To(SceneObject*& out) const {
  // An empty Arg fits an object parameter and arrives as null; the other overloads here refuse it.
  if (kind_ == Kind::None) {
    out = nullptr;
    return true;
  }
  if (kind_ != Kind::Object) return false;
  out = o_;
  return true;
}

std::string Arg::Describe() const {
  switch (kind_) {
    case Kind::None: return "no argument";
    case Kind::Bool: return b_ ? "true" : "false";
    case Kind::Int: return std::to_string(i_);
    case Kind::Float: return std::to_string(f_);
    case Kind::String: return "\"" + s_ + "\"";
    case Kind::Object: return "an object";
    case Kind::Record: return std::string("a record of type ") + rec_.type().name();
  }
  return "?";
}

}  // namespace eng
