#pragma once
// Framebuffers of the renderer (private: includes GL).
#include "platform/render/gl_api.h"

#include <map>
#include <string>

#include "platform/render/gl_util.h"

namespace eng::gl {

// A colour texture with an optional depth buffer, or multisampled
// renderbuffers when samples > 1.
class Target {
 public:
  Target() = default;
  ~Target() { Release(); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // (Re)creates when the size or sample count changed.
  void Ensure(int width, int height, int samples, bool depth);
  void Release();
  void Bind() const;

  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return color_; }  // 0 when multisampled
  int width() const { return w_; }
  int height() const { return h_; }
  int samples() const { return samples_; }

 private:
  GLuint fbo_ = 0, color_ = 0, colorRb_ = 0, depthRb_ = 0;
  int w_ = 0, h_ = 0, samples_ = 0;
  bool depth_ = false;
};

// Depth-only texture for the sun's shadow map, with comparison sampling.
class ShadowTarget {
 public:
  ~ShadowTarget() { Release(); }
  void Ensure(int size);
  void Release();
  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return tex_; }
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, tex_ = 0;
  int size_ = 0;
};

// Copies colour from one framebuffer to another, scaling with filtering.
void BlitColor(GLuint fromFbo, int fw, int fh, GLuint toFbo, int tw, int th);

// Draws a colour texture into the bound framebuffer with its edges
// smoothed (scaling it to the viewport): the anti-aliasing of the quality
// levels without multisampling, which a software renderer cannot afford.
// The program is built on the first Draw; false (and nothing drawn) when it
// does not build, which BuildProgram has logged.
class EdgeSmoothing {
 public:
  bool Draw(GLuint texture, int width, int height, int toWidth, int toHeight);
  ~EdgeSmoothing();

 private:
  bool Ready();
  Program program_;
  GLuint vao_ = 0;
  bool tried_ = false;
};

}  // namespace eng::gl
