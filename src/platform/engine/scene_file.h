#pragma once
// Scene and template files (JSON, comments allowed).
//
// A scene file: { "objects": [ OBJECT, ... ] }. A template file: one OBJECT.
// OBJECT keys: "name", "template" (a template to start from), "active", "tag",
// "layer", "position", "rotation" (Euler degrees), "scale",
// "components": [ { "type": "ClassName", "enabled": true, FIELD: VALUE, ... } ]
//   (write "class": "ClassName" instead when the component has a field named type),
// "children": [ OBJECT, ... ],
// "overrides": { "Child/Path": OBJECT-PART, ... } (changes inside a template).
// Over a template, scalar keys replace, a component of a type the template has
// merges its fields, other components and children are added (a child of the
// same name merges).
//
// References are strings: "A/B" from the scene's roots (then other loaded
// scenes), "./X" or "../X" from the object holding the field, "~/X" from the
// nearest template instance's root, "@name" for the template asset itself,
// with "#Type" appended to pick one component class; null for none.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/scene.h"

namespace eng {

class World;

// A check a class of the engine adds to every load: called for each component
// of the class (or a subclass) once its fields and its object's pose are read
// (parents before children); a non-empty result fails the load, naming the
// file, object and component. For limits the systems behind a component
// cannot take (sizes that would overflow the physics or navigation builders).
using LoadCheck = std::function<std::string(const Component&)>;
void AddLoadCheck(const ClassInfo& cls, LoadCheck check);

// Whether the expanded form of each scene and template file is kept for the
// life of the process (the default), so a later load of the same text skips
// reading and expanding it: a repeat load of the solo scene takes a seventh
// of the time, but the kept trees are most of the heap (~20 MB after the solo
// scene). When not kept they are dropped once no load is at work (a load
// shares them with the templates it builds on the way).
void KeepExpandedFiles(bool keep);

// Builds a scene from the library, staged (no hooks run). Throws SceneLoadError.
std::unique_ptr<StagedScene> BuildSceneFromLibrary(World& world, const std::string& name);
// Builds a template asset, kept staged for good (a template is never in play).
SceneObject* BuildTemplateFromLibrary(World& world, const std::string& name);
// Builds from JSON text directly (tests, tools). Throws SceneLoadError.
std::unique_ptr<StagedScene> BuildSceneFromText(World& world, const std::string& file, const std::string& text);

}  // namespace eng
