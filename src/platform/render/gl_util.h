#pragma once
// Small OpenGL helpers for the renderer's own .cpp files (includes GL: never
// include this from a public header).
#include "platform/render/gl_api.h"

#include <string>

#include "platform/engine/math.h"

namespace eng::gl {

// A linked program; 0 on failure (the log says why).
GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc);

// An owned program with cached uniform look-ups.
class Program {
 public:
  Program() = default;
  Program(const char* name, const char* vs, const char* fs) : id_(BuildProgram(name, vs, fs)) {}
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  Program(Program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  Program& operator=(Program&& o) noexcept;

  bool ok() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  GLint Loc(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
  void Set(const char* u, int v) const { glUniform1i(Loc(u), v); }
  void Set(const char* u, float v) const { glUniform1f(Loc(u), v); }
  void Set(const char* u, const Vec2& v) const { glUniform2f(Loc(u), v.x, v.y); }
  void Set(const char* u, const Vec3& v) const { glUniform3f(Loc(u), v.x, v.y, v.z); }
  void Set(const char* u, const Vec4& v) const { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
  void Set(const char* u, const Mat4& m) const { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, &m[0][0]); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

inline Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Vec3 ToVec3(const Color& c) { return {c.r, c.g, c.b}; }

// Logs any pending GL errors with `where`; true if there were none.
bool CheckErrors(const char* where);

}  // namespace eng::gl
