/*
 * Bursts the group's child coins outward and then gathers them at the balance display. OnEnable
 * starts the burst and FlyRoutine, which waits for it to finish before sending the coins on. Each
 * arriving coin hides itself and refreshes the balance text.
 */
#include "mission/coin_anim.h"

#include "mission/mission_complete_handler.h"
#include "platform/animation/tween.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"

namespace {

// Where `target`'s centre lies in the group's own units (the coins sit at the
// group's centre, so this is their anchored position over it).
eng::Vec2 OffsetInGroup(const eng::SceneObject& group, const eng::SceneObject& target) {
  eng::Rect gLocal, tLocal;
  eng::Affine2 gToScreen, tToScreen;
  eng::ResolveUI(group, gLocal, gToScreen);
  eng::ResolveUI(target, tLocal, tToScreen);
  // Goes through screen space because the two may have different parents and scales: 200 screen
  // units right of a group drawn at double size become 100.
  return gToScreen.Inverse().Apply(tToScreen.Apply(tLocal.center())) - gLocal.center();
}

}  // namespace

void CoinAnim::OnEnable() {
  eng::RandomSource& rnd = gameObject().world().random();
  for (eng::SceneObject* coin : gameObject().transform().children()) {
    auto* rt = coin->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    // The previous flight left the coins hidden.
    coin->SetActive(true);
    rt->anchoredPosition = {0, 0};
    const eng::Vec2 to(static_cast<float>(rnd.Range(-250, 250)), static_cast<float>(rnd.Range(-250, 250)));
    eng::Tween::AnchoredPosition(*rt, to, 0.3f).SetEase(eng::Ease::InOutFlash).SetRealtime();
  }
  StartCoroutine(FlyRoutine());
}

eng::Routine CoinAnim::FlyRoutine() {
  // Outlasts the 0.3 s burst, so two tweens do not move one coin together.
  co_await eng::WaitRealtime(0.5f);
  const eng::SceneObject* target = upperCoinPos.get();
  if (!target) co_return;
  const eng::Vec2 to = OffsetInGroup(gameObject(), *target);
  eng::RandomSource& rnd = gameObject().world().random();
  for (eng::SceneObject* coin : gameObject().transform().children()) {
    auto* rt = coin->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    float r = rnd.Value();
    // Long flights are shortened: 0.8 becomes 0.3, while 0.2 stays.
    if (r > 0.5f) r = 0.3f;
    eng::Ref<eng::SceneObject> c(coin);
    eng::Tween::AnchoredPosition(*rt, to, r)
        .SetEase(eng::Ease::InOutFlash)
        .SetRealtime()
        .OnComplete([c] {
          eng::SceneObject* o = c.get();
          if (!o) return;
          o->SetActive(false);
          if (auto* screen = o->world().FindObjectOfType<MissionCompleteHandlerScript>()) screen->SetHaveCoinTM();
        });
  }
}

SORTIE_REGISTER(CoinAnim, SORTIE_FIELD(upperCoinPos))
