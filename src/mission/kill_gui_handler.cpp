/*
 * Fills one row of the kill feed per call and shows it, picking the row by which ones are hidden
 * at that moment, so no queue or counter is kept between calls.
 */
#include "mission/kill_gui_handler.h"

#include "platform/engine/world.h"
#include "platform/render/screen_recorder.h"

int KillGuiHandler::ShowKIllSlide(std::string killByName, std::string killPersonName, int gunID) {
  if (killHolder.empty()) return -1;
  // Row 0 is the fallback: with rows 0 and 1 up, row 2 is taken; with all three up, row 0 is
  // overwritten in place. An unset row is passed over.
  int row = 0;
  for (int i = 0; i < 3 && i < static_cast<int>(killHolder.size()); ++i) {
    const eng::SceneObject* r = killHolder[static_cast<std::size_t>(i)].get();
    if (r && !r->activeSelf()) {
      row = i;
      break;
    }
  }
  const auto at = static_cast<std::size_t>(row);
  // The text and icon lists may be shorter than killHolder, so each is checked on its own and a
  // missing part is skipped.
  if (at < killBy.size())
    if (eng::Text* t = killBy[at].get()) t->SetText(killByName);
  if (at < killPerson.size())
    if (eng::Text* t = killPerson[at].get()) t->SetText(killPersonName);
  if (at < gunsVectorImage.size() && !gunsVector.empty())
    if (eng::Image* img = gunsVectorImage[at].get())
      img->SetSprite(gunsVector[static_cast<std::size_t>(gameObject().world().random().Range(0, static_cast<int>(gunsVector.size())))]);
  if (eng::SceneObject* r = killHolder[at].get()) {
    r->SetActive(true);
    if (!onRecord_) eng::ScreenRecorder::Opened(*r, "kill-feed", 0.3f);
    onRecord_ = true;
  }
  return row;
}

SORTIE_REGISTER(KillGuiHandler, SORTIE_FIELD(killHolder), SORTIE_FIELD(killBy), SORTIE_FIELD(killPerson),
                SORTIE_FIELD(gunsVectorImage), SORTIE_FIELD(gunsVector))
