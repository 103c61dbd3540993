#pragma once
// Immediate-mode screen overlay for debug and ad screens, drawn above every
// canvas. Call the functions every frame the controls should show (from
// Update, say); each frame starts empty. Rects are screen pixels, origin
// bottom-left. Boxes and buttons drawn in a frame catch pointers in the next
// one: canvases under them get nothing.
//
//   if (eng::Overlay::Button({20, 20, 200, 60}, "Close")) CloseAd();
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/rect.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

struct OverlayStyle {
  float fontSize = 24;
  Color textColor = Color::White();
  Color background{0.15f, 0.15f, 0.15f, 0.9f};
  Color pressedBackground{0.35f, 0.35f, 0.35f, 0.9f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string sprite;  // background sprite of boxes and buttons
};

// One world's overlay: what was drawn this frame and the pointer presses it has seen.
class OverlayLayer {
 public:
  void Label(const Rect& r, std::string_view text, const OverlayStyle& style = {});
  // True on the frame a press that began inside `r` ended inside it.
  bool Button(const Rect& r, std::string_view text, const OverlayStyle& style = {});
  void Box(const Rect& r, const Color& color, std::string_view sprite = {});

  const std::vector<UIDrawItem>& items() const { return items_; }
  // Whether a box or button of the last finished frame covers `p`.
  bool Blocks(Vec2 p) const;

  // Frame and pointer feed (the UI system).
  void BeginFrame();
  void PointerDown(int id, Vec2 p);
  void PointerUp(int id, Vec2 p);
  void PointerCancel(int id);

 private:
  struct Press {
    int id;
    Vec2 down;
  };
  struct Release {
    Vec2 down, up;
  };
  UIDrawItem& Add(UIDrawKind kind, const Rect& r);
  std::vector<UIDrawItem> items_;
  std::vector<Rect> blockers_;      // being drawn this frame
  std::vector<Rect> lastBlockers_;  // of the previous frame
  std::vector<Press> held_;
  std::vector<Release> released_;  // this frame, for Button
};

// Facade on the current world's overlay.
struct Overlay {
  static void Label(const Rect& r, std::string_view text, const OverlayStyle& style = {});
  static bool Button(const Rect& r, std::string_view text, const OverlayStyle& style = {});
  static void Box(const Rect& r, const Color& color, std::string_view sprite = {});
};

}  // namespace eng
