// The GL functions come from the window's context: its version string is
// read as major * 10 + minor (desktop and ES forms, junk as 0); a driver
// below 3.3, one naming no version, one lacking glGetString or any 3.3
// function is refused with the reason and leaves the loaded state alone; a
// real context (Mesa, offscreen) loads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/render/gl_api.h"
#include "platform/render/window.h"

namespace {

TEST(GlApi, ParseVersionReadsMajorAndMinor) {
  struct Case {
    const char* text;
    int version;
  } cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", 45},
      {"3.3.0 NVIDIA 535.54", 33},
      {"OpenGL ES 3.2 Mesa 22.3.6", 32},
      {"3.30", 33},
      {"10.1", 101},
      {"2.1", 21},
      {"4", 0},
      {"4.", 0},
      {"OpenGL", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::gl::ParseVersion(c.text), c.version) << (c.text ? c.text : "(null)");
}

// A driver made up for the refusals: its version string, and the one
// function it lacks (none when empty). Any other name gets a stand-in
// pointer that is never called.
const char* fakeVersion = "";
std::string fakeLacks;

const GLubyte* FakeGetString(GLenum name) {
  return reinterpret_cast<const GLubyte*>(name == GL_VERSION ? fakeVersion : "");
}
void FakeAny() {}

void* FakeLookup(const char* name) {
  if (fakeLacks == name) return nullptr;
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&FakeGetString);
  return reinterpret_cast<void*>(&FakeAny);
}

TEST(GlApi, RefusesADriverItCannotUse) {
  struct Case {
    const char* version;
    const char* lacks;
    const char* error;
  } cases[] = {
      {"2.1 Mesa 22.3.6", "", "OpenGL 3.3 is needed; the driver offers 2.1"},
      {"3.2 (Core Profile)", "", "OpenGL 3.3 is needed; the driver offers 3.2"},
      {"unknown", "", "OpenGL 3.3 is needed; the driver names no version"},
      {"4.5 (Core Profile)", "glGetString", "the OpenGL driver lacks glGetString"},
      {"4.5 (Core Profile)", "glFenceSync", "the OpenGL driver lacks glFenceSync"},
      {"3.3 (Core Profile)", "glVertexAttribDivisor", "the OpenGL driver lacks glVertexAttribDivisor"},
      {"3.3 (Core Profile)", "glCullFace", "the OpenGL driver lacks glCullFace"},
  };
  const int before = eng::gl::Version();
  for (const Case& c : cases) {
    fakeVersion = c.version;
    fakeLacks = c.lacks;
    std::string error;
    EXPECT_FALSE(eng::gl::Load(&FakeLookup, &error)) << c.version << " without " << c.lacks;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(eng::gl::Version(), before);
  }
}

TEST(GlApi, LoadsFromARealContext) {
  eng::WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  o.width = 64;
  o.height = 32;
  std::string error;
  auto window = eng::Window::Open(o, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_GE(eng::gl::Version(), 33);
  // Drawing through the pointers is what every frame test does.
}

}  // namespace
