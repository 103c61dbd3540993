/*
 * Queues pointer input, delivers it to widgets at the start of a frame, and syncs the widgets'
 * visuals late in the frame. A press finds its target by raycast and walks up to a handler; the
 * state stored for that pointer then receives the moves and the release, wherever they happen.
 * Handlers can change the pointer list, the widgets or the focus, so state is copied or looked up
 * again around the calls. One text field at a time holds the focus and gets the typed text.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_walk.h"

namespace eng {
namespace {

// The nearest enabled widget at or above `hit` that takes presses (or drags).
UIBehaviour* FindHandler(SceneObject* hit, bool press) {
  for (SceneObject* o = hit; o; o = o->transform().parent())
    for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
      if (b->isActiveAndEnabled() && (press ? b->HandlesPress() : b->HandlesDrag())) return b;
  return nullptr;
}

// The cast relies on the refs passed in having been set from a UIBehaviour.
UIBehaviour* AsBehaviour(const Ref<Component>& r) { return static_cast<UIBehaviour*>(r.get()); }

}  // namespace

UISystem::UISystem(World& world) : world_(world) {}
UISystem::~UISystem() = default;

void UISystem::SetScreenSize(Vec2 size) {
  // A zero or negative size is ignored and the last good one stays.
  if (size.x > 0 && size.y > 0) screen_ = size;
}

void UISystem::OnFrameStart() {
  // The overlay starts its frame first, as the pointer events below are passed on to it.
  overlay_.BeginFrame();
  ProcessPointerQueue();
}

void UISystem::OnLateUpdate() { SyncVisuals(); }

// ---------------------------------------------------------------- pointers

void UISystem::PointerDown(int id, Vec2 pos) { queue_.push_back({QueuedEvent::Down, id, pos}); }
void UISystem::PointerMove(int id, Vec2 pos) { queue_.push_back({QueuedEvent::Move, id, pos}); }
void UISystem::PointerUp(int id, Vec2 pos) { queue_.push_back({QueuedEvent::Up, id, pos}); }
void UISystem::PointerCancel(int id) { queue_.push_back({QueuedEvent::Cancel, id, {0, 0}}); }

void UISystem::ProcessPointerQueue() {
  if (processing_) return;  // a handler that asks again gets its events next time
  processing_ = true;
  // Handlers may queue more; those run in this pass too, in order.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    // A copy, because a handler that queues more can make the vector reallocate.
    const QueuedEvent e = queue_[i];
    switch (e.kind) {
      case QueuedEvent::Down: HandleDown(e.id, e.pos); break;
      case QueuedEvent::Move: HandleMove(e.id, e.pos); break;
      case QueuedEvent::Up: HandleUp(e.id, e.pos, false); break;
      case QueuedEvent::Cancel: {
        // Cancelling at the pointer's last position keeps HandleUp from seeing a move.
        const PointerState* s = Find(e.id);
        HandleUp(e.id, s ? s->pos : e.pos, true);
        break;
      }
    }
  }
  queue_.clear();
  processing_ = false;
}

UISystem::PointerState* UISystem::Find(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

PointerEvent UISystem::MakeEvent(const PointerState& s, Vec2 delta) const {
  PointerEvent e;
  e.pointerId = s.id;
  e.position = s.pos;
  e.delta = delta;
  e.pressPosition = s.pressPos;
  return e;
}

SceneObject* UISystem::Raycast(Vec2 pos) const {
  // The overlay is drawn over the widgets, so it hides them from pointers too.
  if (overlay_.Blocks(pos)) return nullptr;
  SceneObject* hit = nullptr;
  WalkUI(world_, [&](const UINode& n) {
    if (!n.blocksRaycasts) return true;  // a group below may block again
    for (int i = 0; i < n.graphicCount; ++i)
      if (n.graphics[i]->raycastTarget && n.Contains(pos)) {
        hit = n.object;  // later in drawing order is on top
        break;
      }
    return true;
  });
  return hit;
}

bool UISystem::IsOverUI(Vec2 pos) const { return overlay_.Blocks(pos) || Raycast(pos) != nullptr; }

bool UISystem::IsPointerHeldOnUI(int id) const {
  for (const auto& p : pointers_)
    if (p.id == id) return p.onUI;
  return false;
}

void UISystem::HandleDown(int id, Vec2 pos) {
  if (Find(id)) HandleUp(id, Find(id)->pos, true);  // a lost release: drop the old press
  // Told before the raycast, which asks the overlay whether it blocks this position.
  overlay_.PointerDown(id, pos);
  SceneObject* hit = Raycast(pos);
  UIBehaviour* press = FindHandler(hit, true);
  UIBehaviour* drag = FindHandler(hit, false);
  InputField* focused = focusedField();
  // Pressing anything but the focused field ends its editing, before the new widget hears of the
  // press.
  if (focused && static_cast<UIBehaviour*>(focused) != press) Focus(nullptr);

  PointerState st;
  st.id = id;
  st.pos = st.pressPos = pos;
  st.eligibleForClick = true;
  // Fixed at press time: a pointer that slides off the UI still counts as held on it.
  st.onUI = hit != nullptr || overlay_.Blocks(pos);
  // A handler that is not interactable leaves the ref empty; the search does not go on to its
  // parents, so the press is swallowed.
  if (press && press->IsInteractable()) st.press.Reset(press);
  if (drag && drag->IsInteractable()) st.drag.Reset(drag);
  // Stored before the callbacks run, so they find this pointer as held.
  pointers_.push_back(st);
  const PointerEvent ev = MakeEvent(st, {0, 0});
  if (UIBehaviour* p = AsBehaviour(st.press)) p->OnPointerDown(ev);
  if (UIBehaviour* d = AsBehaviour(st.drag); d && !d->UsesDragThreshold()) {
    // Looked up again, as OnPointerDown may have changed the pointer list.
    if (PointerState* s = Find(id)) s->dragging = true;
    d->OnBeginDrag(ev);
  }
}

void UISystem::HandleMove(int id, Vec2 pos) {
  PointerState* s = Find(id);
  if (!s) return;
  const Vec2 delta = pos - s->pos;
  s->pos = pos;
  UIBehaviour* drag = AsBehaviour(s->drag);
  if (!drag) return;
  const PointerEvent ev = MakeEvent(*s, delta);
  if (!s->dragging) {
    // Measured from the press, not from the last move. With a threshold of 10, going from (100,
    // 100) to (106, 108) is exactly 10 and starts the drag.
    if (glm::length(pos - s->pressPos) < dragThreshold) return;
    s->dragging = true;
    UIBehaviour* press = AsBehaviour(s->press);
    // A widget that takes both presses and drags stays pressed and can still be clicked on
    // release.
    if (press != drag) {
      // The drag takes over: the pressed widget is released without a click.
      s->eligibleForClick = false;
      s->press.Reset();
      if (press) press->OnPointerUp(ev);
    }
    drag->OnBeginDrag(ev);
    // The callbacks may have removed this pointer or destroyed the drag target, so both are
    // checked before going on.
    s = Find(id);
    if (!s || !s->drag) return;
  }
  drag->OnDrag(ev);
}

void UISystem::HandleUp(int id, Vec2 pos, bool cancelled) {
  // A release at a new position counts as a move first, so the drag target gets the last stretch.
  if (PointerState* s = Find(id); s && s->pos != pos) HandleMove(id, pos);
  // Looked up after the move, whose handlers may have changed the list.
  PointerState* found = Find(id);
  if (cancelled) overlay_.PointerCancel(id);
  else overlay_.PointerUp(id, pos);
  if (!found) return;
  // Copied and removed before the callbacks, so they see the pointer as already released.
  const PointerState st = *found;
  std::erase_if(pointers_, [id](const PointerState& p) { return p.id == id; });
  const PointerEvent ev = MakeEvent(st, {0, 0});
  if (UIBehaviour* press = AsBehaviour(st.press)) {
    press->OnPointerUp(ev);
    // A click needs the release to land on the same handler as the press. st.press is tested again
    // because OnPointerUp may have destroyed the widget.
    if (!cancelled && st.eligibleForClick && st.press && FindHandler(Raycast(pos), true) == press &&
        press->IsInteractable()) {
      lastClicked_.Reset(press);
      lastClickedObject_ = press->gameObject().InstanceId();
      ++clicks_;
      press->OnPointerClick(ev);
    }
  }
  // The end of a drag comes after any click, and is sent on a cancel too.
  if (UIBehaviour* drag = AsBehaviour(st.drag); drag && st.dragging) drag->OnEndDrag(ev);
}

// ---------------------------------------------------------------- focus

InputField* UISystem::focusedField() const {
  auto* f = static_cast<InputField*>(focused_.get());
  // A field that has been disabled counts as unfocused even while the ref remains.
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

void UISystem::Focus(InputField* field) {
  auto* old = static_cast<InputField*>(focused_.get());
  // Focusing the same field again must not overwrite the text saved when editing began.
  if (old == field) return;
  // Set before OnDeselect, which may move the focus again; the check below then leaves the field
  // out of editing.
  focused_.Reset(field);
  if (old) old->OnDeselect();
  if (field && focused_.get() == field) {
    field->editing_ = true;
    field->original_ = field->text;
  }
}

void UISystem::TypeText(std::string_view utf8) {
  if (InputField* f = focusedField()) f->Append(utf8);
}

void UISystem::Backspace() {
  if (InputField* f = focusedField()) f->Backspace();
}

void UISystem::Submit() {
  // Submitting just drops the focus; the field learns of it through OnDeselect.
  if (focusedField()) Focus(nullptr);
}

void UISystem::CancelEdit() {
  if (InputField* f = focusedField()) f->CancelEdit();
}

// ---------------------------------------------------------------- registration

void UISystem::Register(Canvas& c) {
  // Registering a canvas twice keeps one entry.
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::Unregister(Canvas& c) { std::erase(canvases_, &c); }

void UISystem::Register(UIBehaviour& b) { behaviours_.emplace_back(&b); }

void UISystem::Unregister(UIBehaviour& b) {
  // Clears out refs to destroyed widgets along the way.
  std::erase_if(behaviours_, [&b](const Ref<Component>& r) { return !r || r.get() == &b; });
}

void UISystem::SyncVisuals() {
  const auto list = behaviours_;  // a widget may enable or disable others
  for (const auto& r : list)
    if (UIBehaviour* b = AsBehaviour(r); b && b->isActiveAndEnabled()) b->SyncVisuals();
}

// ---------------------------------------------------------------- Screen

int Screen::width() { return static_cast<int>(World::Current().Sys<UISystem>().screenSize().x); }
// The fraction is cut off: 719.6 reads as 719.
int Screen::height() { return static_cast<int>(World::Current().Sys<UISystem>().screenSize().y); }
Vec2 Screen::size() { return World::Current().Sys<UISystem>().screenSize(); }
void Screen::SetSize(int width, int height) {
  World::Current().Sys<UISystem>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace eng
