/*
 * Turns shader source into a linked GL program and manages the life of the id that results.
 * BuildProgram compiles both stages, links them and hands back 0 after logging if a step fails.
 * Program then owns that id and deletes it when destroyed or overwritten, so these calls need a
 * current GL context.
 */
#include "platform/render/gl_util.h"

#include <vector>

#include "platform/engine/log.h"

namespace eng::gl {

namespace {
GLuint Compile(const char* name, GLenum type, const char* src) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // A log length of 0 still leaves one zero byte, so the logger gets a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log::Error("shader '", name, "' (", type == GL_VERTEX_SHADER ? "vertex" : "fragment", ") does not compile: ", text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSrc);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSrc);
  if (!vs || !fs) {
    // One stage may have compiled although the other failed.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<std::size_t>(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, text.data());
    log::Error("shader '", name, "' does not link: ", text.data());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
  // Without this test a self-move would delete the program and lose its id.
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

bool CheckErrors(const char* where) {
  bool clean = true;
  // GL can hold several error flags, and each call returns and clears one, so read until none is
  // left.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    log::Error("GL error 0x", std::hex, e, std::dec, " in ", where);
    clean = false;
  }
  return clean;
}

}  // namespace eng::gl
