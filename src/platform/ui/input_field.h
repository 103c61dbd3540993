#pragma once
// A one-line text box. A press focuses it; the window layer then feeds typed
// characters through the UI system (TypeText, Backspace, Submit, CancelEdit).
// Focus ends on Submit, on a press elsewhere, or when it is hidden: then
// onEndEdit runs with the text (not when it is destroyed). CancelEdit restores the text it had when it
// was focused.
#include <string>
#include <string_view>

#include "platform/ui/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_enum_codecs.h"

namespace eng {

enum class ContentType : std::uint8_t { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

class InputField : public Selectable {
  SORTIE_COMPONENT(InputField, eng::Selectable)
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit; counts characters, not bytes
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;
  Ref<Text> textComponent;  // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  Event onValueChanged;  // the text (string), on each edit
  Event onEndEdit;       // the text (string), when focus ends

  bool isFocused() const;
  void Focus();
  void Unfocus();  // ends the edit (onEndEdit)
  void SetText(std::string t);  // notifies onValueChanged when it changes
  void SetTextWithoutNotify(std::string t);

  // Editing, used by the UI system while focused.
  void Append(std::string_view utf8);
  void Backspace();
  void CancelEdit();

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDeselect() override;
  void SyncVisuals() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  void EndEdit();
  bool Accepts(char32_t c, const std::string& before) const;
  std::string original_;
  bool editing_ = false;
};

// UTF-8 helpers of the text widgets.
std::size_t Utf8Length(std::string_view s);
void Utf8PopBack(std::string& s);

}  // namespace eng

SORTIE_NAMED_ENUM(eng::ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Password")
