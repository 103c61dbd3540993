// Classes are registered by name at start and their descriptions built on
// the first look-up: a look-up by name gives the very description the class
// itself returns (references and GetComponent compare them by address),
// fields and operations filled; an unknown name gives nothing; the list of
// all classes holds each registered one once.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "test_components.h"

namespace {
using eng::ClassInfo;
using eng::ClassRegistry;

TEST(ClassRegistry, FindsTheClassesOwnDescriptionByName) {
  struct Case {
    const char* name;
    const ClassInfo& (*get)();
    const char* field;
    const char* op;
  } cases[] = {
      {"Recorder", &enginetest::Recorder::StaticClass, "label", "Ping"},
      {"Quiet", &enginetest::Quiet::StaticClass, "value", "Bump"},
  };
  const std::vector<const ClassInfo*> all = ClassRegistry::All();
  for (const Case& c : cases) {
    const ClassInfo* found = ClassRegistry::Find(c.name);
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found, &c.get()) << c.name;
    EXPECT_EQ(found->name, c.name);
    EXPECT_TRUE(found->IsA(eng::Component::StaticClass()));
    EXPECT_NE(found->FindField(c.field), nullptr) << c.name << "." << c.field;
    EXPECT_NE(found->FindOp(c.op), nullptr) << c.name << "." << c.op;
    EXPECT_NE(found->create, nullptr);
    EXPECT_EQ(std::count(all.begin(), all.end(), found), 1) << c.name;
  }
}

TEST(ClassRegistry, UnknownNamesFindNothing) {
  for (const char* name : {"", "NoSuchClass", "recorder", "Recorder "}) EXPECT_EQ(ClassRegistry::Find(name), nullptr) << name;
}

}  // namespace
