/*
 * Creates, reuses and frees the framebuffers the renderer draws into, and moves finished pictures
 * between them by a plain copy or an edge-smoothing draw. Both Ensure methods return at once while
 * the request matches what they hold; otherwise they free the old objects, build new ones and
 * leave the new framebuffer bound. A caller therefore binds its target after Ensure rather than
 * relying on what is bound. All of it needs the GL context to be current, the destructors
 * included.
 */
#include "platform/render/gl_targets.h"

#include "platform/engine/log.h"
#include "platform/render/gl_shaders.h"

namespace eng::gl {

void Target::Ensure(int width, int height, int samples, bool depth) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // One sample means no multisampling, so 0 and 1 are stored alike. Ensure(0, 600, 1, true) is
  // kept as 1x600 with 0 samples, and the same request next time matches instead of rebuilding.
  samples = samples > 1 ? samples : 0;
  if (fbo_ && width == w_ && height == h_ && samples == samples_ && depth == depth_) return;
  Release();
  w_ = width;
  h_ = height;
  samples_ = samples;
  depth_ = depth;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Multisampled colour lives in a renderbuffer, which shaders cannot sample; it has to be
  // resolved with BlitColor into another framebuffer first.
  if (samples_) {
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  } else {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  }
  if (depth_) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // Depth needs the same sample count as the colour attachment, or the framebuffer is
    // incomplete.
    if (samples_) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w_, h_);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  // A failure is logged but the names and sizes stay, so the same request does not rebuild and log
  // again each frame.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::Error("framebuffer ", w_, "x", h_, " (", samples_, " samples) is incomplete");
}

void Target::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  // Zeroed names make a second Release harmless and force the next Ensure to build.
  fbo_ = color_ = colorRb_ = depthRb_ = 0;
  w_ = h_ = samples_ = 0;
}

void Target::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
}

void ShadowTarget::Ensure(int size) {
  if (fbo_ && size == size_) return;
  Release();
  size_ = size;
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  // 16 bits: the light's box is about a hundred metres deep, so a step is
  // ~1.5 mm, far finer than the offsets that keep lit faces out of their
  // own shadow (centimetres). 24 bits cost a 4-byte texel, twice the memory
  // (HIGH's two 2048 maps 32 MB instead of 16).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Reads through a shadow sampler return the comparison, not the depth: 1 where the reference is
  // no farther than the stored depth, so lit. With linear filtering, a tap can blend neighbouring
  // results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
  // There is no colour attachment, so drawing and reading colour must be switched off for the
  // framebuffer to be complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("shadow framebuffer is incomplete");
}

void ShadowTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) glDeleteTextures(1, &tex_);
  fbo_ = tex_ = 0;
  size_ = 0;
}

void BlitColor(GLuint fromFbo, int fw, int fh, GLuint toFbo, int tw, int th) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fromFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toFbo);
  // Equal sizes copy texel for texel. A multisampled source needs equal sizes, since GL does not
  // scale while resolving. An enabled scissor test would clip the copy.
  glBlitFramebuffer(0, 0, fw, fh, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, (fw == tw && fh == th) ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, toFbo);
}

bool EdgeSmoothing::Ready() {
  if (!tried_) {
    // Built the first time a frame smooths: only HIGH does, and a program a
    // software renderer holds costs it about a megabyte.
    tried_ = true;
    program_ = Program("edge smoothing", shaders::kBlitVertex, shaders::kFxaaFragment);
    glGenVertexArrays(1, &vao_);
  }
  return program_.ok();
}

EdgeSmoothing::~EdgeSmoothing() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::Draw(GLuint texture, int width, int height, int toWidth, int toHeight) {
  if (!Ready()) return false;
  glViewport(0, 0, toWidth, toHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program_.Use();
  program_.Set("uTex", 0);
  program_.Set("uTexel", Vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
  glUniform2i(program_.Loc("uSize"), width, height);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  // Three vertices without any buffer: the vertex shader makes (-1,-1), (3,-1) and (-1,3) from
  // their numbers, one triangle covering the viewport. The core profile still wants a vertex array
  // bound.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes are restored because a later depth clear obeys the mask; the tests and blending
  // stay off for the next pass to set.
  glDepthMask(GL_TRUE);
  return true;
}

}  // namespace eng::gl
