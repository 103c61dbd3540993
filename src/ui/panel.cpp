/*
 * Drives a screen's opening and closing from its own enable and disable callbacks, and offers a
 * simple menu toggle. The coin label polls the saved balance, so a change made elsewhere appears
 * without a notification.
 */
#include "ui/panel.h"

#include <string>

#include "core/saved_keys.h"
#include "platform/storage/prefs.h"
#include "ui/ui_actions.h"

void Panel::OnEnable() {
  if (eng::Text* t = TXT_ScreenName.get()) t->SetText(ScreenName);
  // The off list runs second, so an object in both lists ends up off. The event comes last, so its
  // handlers find the title and objects already switched.
  ui::SetAllActive(OnEnablesOn, true);
  ui::SetAllActive(OnEnablesOff, false);
  OnEnablecall.Invoke();
}

void Panel::OnDisable() {
  ui::SetAllActive(OnDisablesOn, true);
  ui::SetAllActive(OnDisablesOff, false);
  OnDisablecall.Invoke();
}

void Panel::Update() {
  if (eng::Text* t = TXT_Cash.get()) t->SetText(std::to_string(eng::Prefs::GetInt(keys::haveCoins)));
}

SORTIE_REGISTER(Panel, SORTIE_FIELD(TXT_Cash), SORTIE_FIELD(TXT_ScreenName), SORTIE_FIELD(ScreenName),
                SORTIE_FIELD(OnEnablesOn), SORTIE_FIELD(OnEnablesOff), SORTIE_FIELD(OnDisablesOn),
                SORTIE_FIELD(OnDisablesOff), SORTIE_FIELD(OnEnablecall), SORTIE_FIELD(OnDisablecall))

void UIManager::Awake() {
  if (eng::SceneObject* p = panelMenu.get()) p->SetActive(false);
}

void UIManager::ShowMenu() {
  if (eng::SceneObject* p = panelMenu.get()) p->SetActive(true);
}

void UIManager::HideMenu() {
  if (eng::SceneObject* p = panelMenu.get()) p->SetActive(false);
}

SORTIE_REGISTER(UIManager, SORTIE_FIELD(panelMenu), SORTIE_OP(ShowMenu), SORTIE_OP(HideMenu))
