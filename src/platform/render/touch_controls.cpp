/*
 * Builds two sets of touch widgets when they are first needed, then copies the public switches
 * onto them at the start of each frame. Apply is the entry point: it calls Build if a root is
 * missing, switches the roots and groups on or off, and passes on opacity and look sensitivity
 * when they have changed. Build assembles everything from the small helpers and stores the four
 * objects that Apply works through, so it has to set them all.
 */
#include "platform/render/touch_controls.h"

#include "platform/input/control_names.h"
#include "platform/input/touch_button.h"
#include "platform/input/touch_joystick.h"
#include "platform/input/touch_look_pad.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace eng {

namespace {

// Both anchors sit on one point of the parent, so the size stays fixed when the parent's size
// changes and pos is an offset from that point.
RectTransform* Place(SceneObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

void Fill(SceneObject& o) { o.AddComponent<RectTransform>()->Stretch(); }

// With hit false the picture lets presses through. Just the bottom picture of a widget passes
// true, so the ring, icon or knob drawn over it cannot take its press.
Image* Picture(SceneObject& o, const char* sprite, const Color& c, bool hit) {
  auto* img = o.AddComponent<Image>();
  img->sprite = sprite;
  img->color = c;
  img->raycastTarget = hit;
  return img;
}

SceneObject* Child(World& w, SceneObject& parent, const char* name) { return w.CreateObject(name, &parent); }

SceneObject* RootCanvas(World& w, const char* name, int order) {
  SceneObject* root = w.CreateObject(name);
  auto* canvas = root->AddComponent<Canvas>();
  // With the height deciding, a 2400x1080 screen scales by 1080 / 720 = 1.5 and the canvas is
  // 1600x720 units. The width varies between devices, which is why the widgets are anchored to
  // corners.
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;  // sized by the screen's height, as phones are held
  canvas->sortingOrder = order;
  Fill(*root);
  // Apply sets the opacity through this group, so the controls root has to keep it.
  root->AddComponent<CanvasGroup>();
  w.DontDestroyOnLoad(root);
  return root;
}

// The anchor is the bottom right corner, so a negative x in pos moves the button left into the
// screen.
void Button(World& w, SceneObject& group, std::string_view button, const char* icon, Vec2 pos, float size) {
  // The view need not end in a null character, so it is copied into a string, which lives until
  // Child returns.
  SceneObject* b = Child(w, group, std::string(button).c_str());
  Place(*b, {1, 0}, pos, {size, size});
  Image* back = Picture(*b, "circle", {0.08f, 0.09f, 0.11f, 0.55f}, true);
  auto* tb = b->AddComponent<TouchButton>();
  tb->button = std::string(button);
  tb->targetGraphic = back;
  // Taken as factors on the disc's colour these give about (0.24, 0.16, 0.07) at alpha 0.77. The
  // disc is nearly black, so factors up to 1 could not brighten it.
  tb->pressedColor = {3.0f, 1.8f, 0.6f, 1.4f};  // tints the dark disc orange while held
  SceneObject* ring = Child(w, *b, "Ring");
  Fill(*ring);
  Picture(*ring, "ring", {1, 1, 1, 0.65f}, false);
  SceneObject* glyph = Child(w, *b, "Icon");
  Place(*glyph, {0.5f, 0.5f}, {0, 0}, {size * 0.55f, size * 0.55f});
  Picture(*glyph, icon, {1, 1, 1, 0.95f}, false);
}

}  // namespace

void TouchControls::Build() {
  World& w = world_;
  // The look area: below every other canvas, so HUD widgets keep their presses.
  SceneObject* look = RootCanvas(w, "TouchLook", -1000);
  SceneObject* pad = Child(w, *look, "LookArea");
  auto* padRt = pad->AddComponent<RectTransform>();
  // Anchors from half the width to the far corner with no extra size cover the right half at any
  // aspect ratio.
  padRt->anchorMin = {0.5f, 0};
  padRt->anchorMax = {1, 1};
  padRt->sizeDelta = {0, 0};
  // Invisible, but still a raycast target: without a picture to hit, the pad would get no drags.
  Picture(*pad, "white", Color::Clear(), true);
  pad->AddComponent<TouchLookPad>();
  look_ = look;

  SceneObject* root = RootCanvas(w, "TouchControls", 1000);
  SceneObject* movement = Child(w, *root, "Movement");
  Fill(*movement);
  SceneObject* stick = Child(w, *movement, "Stick");
  Place(*stick, {0, 0}, {200, 200}, {250, 250});
  Image* base = Picture(*stick, "circle", {0.08f, 0.09f, 0.11f, 0.4f}, true);
  SceneObject* ring = Child(w, *stick, "Ring");
  Fill(*ring);
  Picture(*ring, "ring", {1, 1, 1, 0.6f}, false);
  SceneObject* knob = Child(w, *stick, "Knob");
  auto* knobRt = Place(*knob, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Picture(*knob, "circle", {1, 1, 1, 0.8f}, false);
  auto* js = stick->AddComponent<TouchJoystick>();
  js->radius = 110;
  js->knob = knobRt;
  js->targetGraphic = base;
  // Jump and Crouch hang under Movement, so showMovement hides them together with the stick.
  Button(w, *movement, controls::kJump, "icon_jump", {-80, 370}, 110);
  Button(w, *movement, controls::kCrouch, "icon_crouch", {-80, 505}, 100);

  SceneObject* shooting = Child(w, *root, "Shooting");
  Fill(*shooting);
  Button(w, *shooting, controls::kFire1, "icon_fire", {-200, 200}, 185);
  Button(w, *shooting, controls::kAim, "icon_aim", {-380, 115}, 115);
  Button(w, *shooting, controls::kReload, "icon_reload", {-365, 290}, 104);
  Button(w, *shooting, controls::kThrowGrenade, "icon_grenade", {-225, 385}, 104);
  controls_ = root;
  movement_ = movement;
  shooting_ = shooting;
}

void TouchControls::Apply() {
  if (!controls_ || !look_) {
    // Nothing is created while the controls are hidden and unbuilt.
    if (!visible) return;
    Build();
  }
  controls_->SetActive(visible);
  // The look area has its own root, so hiding controls_ does not reach it and both switches are
  // tested here.
  look_->SetActive(visible && showShooting);
  movement_->SetActive(showMovement);
  shooting_->SetActive(showShooting);
  // The applied value starts at -1, so the first pass copies the default. It holds the unclamped
  // setting: an opacity of 1.5 is written once as 1 and then compares equal.
  if (opacity != appliedOpacity_) {
    appliedOpacity_ = opacity;
    controls_->GetComponent<CanvasGroup>()->alpha = Clamp01(opacity);
  }
  if (lookSensitivity != appliedSensitivity_) {
    appliedSensitivity_ = lookSensitivity;
    for (TouchLookPad* p : look_->GetComponentsInChildren<TouchLookPad>(true)) p->sensitivity = lookSensitivity;
  }
}

}  // namespace eng
