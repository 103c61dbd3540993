/*
 * Edits a string one UTF-8 character at a time and keeps it within a character limit and a content
 * type. Typed input is filtered in Append, then typing, deleting and cancelling all pass through
 * SetText, which applies the limit, refreshes the visuals and notifies listeners. Focus itself is
 * held by the UI system: Focus and Unfocus only ask it for a change, and the editing_ flag decides
 * whether there is an edit to end.
 */
#include "platform/ui/input_field.h"

#include "platform/ui/ui_system.h"

namespace eng {

SORTIE_REGISTER(InputField, SORTIE_FIELD(text), SORTIE_FIELD(characterLimit), SORTIE_FIELD(contentType),
                SORTIE_FIELD(readOnly), SORTIE_FIELD(textComponent), SORTIE_FIELD(placeholder),
                SORTIE_FIELD(onValueChanged), SORTIE_FIELD(onEndEdit), SORTIE_OP(SetText), SORTIE_OP(Focus),
                SORTIE_OP(Unfocus))

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: "é"
  // (C3 A9) gives 1.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void Utf8PopBack(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Stops once the lead byte is gone, so a multi-byte character is removed whole.
    if ((c & 0xC0) != 0x80) return;
  }
}

namespace {

// Splits UTF-8 into (code point, its bytes); malformed bytes pass as themselves.
template <typename F>
void ForEachCodePoint(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the input is passed on byte by byte, which keeps substr and
    // the loop below in range.
    if (i + len > s.size()) len = 1;
    // The mask keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6)
    // | 0x29 gives 0xE9.
    char32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    f(cp, s.substr(i, len));
    i += len;
  }
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool InputField::isFocused() const { return editing_; }

void InputField::Focus() {
  if (!IsInteractable()) return;
  ui().Focus(this);
}

void InputField::Unfocus() {
  if (editing_) ui().Focus(nullptr);
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  Focus();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!editing_) return;
  // Cleared before the listeners run, so a listener that leads back here finds the edit over and
  // onEndEdit fires once per edit.
  editing_ = false;
  onEndEdit.Invoke(Arg(text));
}

void InputField::OnDisable() {
  // Hidden: the edit ends as usual. Destroyed (a scene unloading, the world
  // going): it ends silently, since the listeners' owners may be gone already.
  if (gameObject().destroyed()) editing_ = false;
  Unfocus();
  Selectable::OnDisable();
}

void InputField::SetText(std::string t) {
  if (characterLimit > 0)
    while (Utf8Length(t) > static_cast<std::size_t>(characterLimit)) Utf8PopBack(t);
  // An unchanged text causes no event. After a change the visuals are updated first, so listeners
  // see them in step with the text.
  if (t == text) return;
  text = std::move(t);
  SyncVisuals();
  onValueChanged.Invoke(Arg(text));
}

void InputField::SetTextWithoutNotify(std::string t) {
  text = std::move(t);
  SyncVisuals();
}

bool InputField::Accepts(char32_t c, const std::string& before) const {
  if (c < 0x20 || c == 0x7F) return false;  // control characters, newlines included
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    // A minus sign is accepted only as the first character.
    case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && before.empty()) || (c == '.' && before.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
  }
  return false;
}

void InputField::Append(std::string_view utf8) {
  if (readOnly) return;
  std::string t = text;
  std::size_t n = Utf8Length(t);
  // Each character is checked against the text built so far, including those just accepted from
  // the same input. For DecimalNumber, "-1.5.2" typed into an empty field becomes "-1.52". One
  // SetText at the end means at most one onValueChanged for the whole input.
  ForEachCodePoint(utf8, [&](char32_t cp, std::string_view bytes) {
    if (characterLimit > 0 && n >= static_cast<std::size_t>(characterLimit)) return;
    if (!Accepts(cp, t)) return;
    t += bytes;
    ++n;
  });
  SetText(std::move(t));
}

void InputField::Backspace() {
  if (readOnly || text.empty()) return;
  std::string t = text;
  Utf8PopBack(t);
  SetText(std::move(t));
}

void InputField::CancelEdit() {
  if (!editing_) return;
  // Restored before focus is given up, so the end of the edit sees the old text.
  SetText(original_);
  Unfocus();
}

void InputField::SyncVisuals() {
  if (Text* tc = textComponent.get()) {
    // One asterisk per character, not per byte.
    if (contentType == ContentType::Password) tc->text.assign(Utf8Length(text), '*');
    else if (tc->text != text) tc->text = text;
  }
  if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty()) p->SetEnabled(text.empty());
}

}  // namespace eng
