#include "ai/crate_spawner.h"

#include "platform/services/device_app.h"

namespace {
void Show(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

void CrateSpawner::Awake() {
  // The crate marks loot a player walks to: the screen must not dim meanwhile.
  eng::DeviceApp::SetSleepTimeout(eng::DeviceApp::kNeverSleep);
  instance.KeepLatest(this);
}

void CrateSpawner::OnDestroy() {
  instance.Release(this);
}

void CrateSpawner::SetCratePosition(eng::SceneObject* t) {
  if (!t) return;
  Offsmoke();
  transform().SetPosition(t->transform().position() + eng::Vec3(0, kRaise, 0));
  Show(Smoke, true);
  Show(CrateBox, true);
  // Each kill schedules its own hide; an earlier kill's still stands.
  Invoke("Offsmoke", kShowTime);
}

void CrateSpawner::Offsmoke() {
  Show(Smoke, false);
  Show(CrateBox, false);
}

SORTIE_REGISTER(CrateSpawner, SORTIE_FIELD(Smoke), SORTIE_FIELD(CrateBox), SORTIE_FIELD(CrateOn),
                SORTIE_OP(SetCratePosition), SORTIE_OP(Offsmoke))
