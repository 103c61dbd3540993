/*
 * Runs five small menu components that react to being enabled, updated, clicked or called by name.
 * Only the tutorial pair shares state: the marker's sceneID, together with the saved MMTutorial
 * key, decides whether the weapon screen swaps its buttons. The rest work on their own fields and
 * skip scene references that are empty.
 */
#include "menu/menu_companions.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "menu/menu_util.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/device_links.h"
#include "platform/storage/prefs.h"

void MenuPlayerMove::Awake() {
  OrgPosition = transform().localPosition();
  Orgrotation = transform().localEulerAngles();
}

void MenuPlayerMove::SetDefaultPos() {
  x = 0;
  transform().SetLocalPosition(OrgPosition);
  transform().SetLocalEulerAngles(Orgrotation);
}

// x is the angle added on each Update, eased toward a goal so that turning starts and stops
// softly. A drag of 10 is clamped to 2 and, at speed 5, aims for 10; the idle spin aims for 5 *
// 0.02 = 0.1. The min with 1 keeps a long frame from overshooting the goal.
void MenuPlayerMove::Update() {
  const float dt = eng::Time::deltaTime();
  if (eng::Input::touchCount() == 1 && canRotate) {
    const eng::Touch t = eng::Input::GetTouch(0);
    if (t.phase == eng::TouchPhase::Moved)
      x = std::lerp(x, std::clamp(t.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, std::min(1.0f, dt * 3));
  } else if (IsRotate) {
    x = std::lerp(x, simplerotate * 0.02f, std::min(1.0f, dt * 3));
  } else {
    x = std::lerp(x, 0.0f, std::min(1.0f, dt * 0.8f));
  }
  if (eng::SceneObject* target = TagetRotate.get()) {
    eng::Transform& t = target->transform();
    t.RotateAround(t.position(), {0, 1, 0}, x);
  }
}

SORTIE_REGISTER(MenuPlayerMove, SORTIE_FIELD(cameraRotateSpeed), SORTIE_FIELD(simplerotate), SORTIE_FIELD(TagetRotate),
                SORTIE_FIELD(IsRotate), SORTIE_FIELD(canRotate), SORTIE_OP(ToSetCanRotate), SORTIE_OP(SetDefaultPos))

void MainMenuAnimatorEvents::enable_explosion() {
  menu::SetActive(explosion, true);
  // The call is named by a string, so renaming off_explosion means changing it here too.
  Invoke("off_explosion", 2.5f);
}

void MainMenuAnimatorEvents::off_explosion() { menu::SetActive(explosion, false); }

SORTIE_REGISTER(MainMenuAnimatorEvents, SORTIE_FIELD(explosion), SORTIE_OP(enable_explosion), SORTIE_OP(off_explosion))

void MMTutorial::Awake() {
  // With the key already set this object does not register itself, so Instance can be null and its
  // users check for that.
  if (eng::Prefs::GetInt(keys::MMTutorial) != 0) return;
  Instance.KeepFirstAcrossLoads(this);
}

SORTIE_REGISTER(MMTutorial, SORTIE_FIELD(sceneID), SORTIE_OP(ToSetSceneID))

void MMWeaponSelectionTutorialHandler::OnEnable() {
  const MMTutorial* t = MMTutorial::Instance;
  if (eng::Prefs::GetInt(keys::MMTutorial) == 0 && t && t->sceneID == 0) {
    menu::SetActive(btnNext, true);
    menu::SetActive(btnBack, false);
  }
}

void MMWeaponSelectionTutorialHandler::ChangeSceneIDFOrTutorial() {
  // With sceneID at 1, later openings of the weapon screen leave both buttons as they are.
  if (MMTutorial* t = MMTutorial::Instance) t->sceneID = 1;
}

SORTIE_REGISTER(MMWeaponSelectionTutorialHandler, SORTIE_FIELD(btnNext), SORTIE_FIELD(btnBack),
                SORTIE_OP(ChangeSceneIDFOrTutorial))

void LocalCrossPromoIcon::RandomAssigningGame() {
  // From 0, six calls raise the count to 6; the seventh picks a new icon and starts over.
  if (tempCount == 6) {
    SetRandomGameIcon();
    tempCount = 0;
    return;
  }
  tempCount += 1;
}

void LocalCrossPromoIcon::SetRandomGameIcon() {
  if (iconSprites.empty()) return;
  randGameID = gameObject().world().random().Range(0, static_cast<int>(iconSprites.size()));
  if (eng::Image* i = gamesIconImg.get()) i->SetSprite(iconSprites[static_cast<std::size_t>(randGameID)]);
}

void LocalCrossPromoIcon::OnCrossPromoIconClick() {
  // The index was drawn for iconSprites, so gameLinks must keep the same order; an index past its
  // end opens nothing.
  if (randGameID >= 0 && randGameID < static_cast<int>(gameLinks.size()))
    eng::DeviceLinks::Open(gameLinks[static_cast<std::size_t>(randGameID)]);
}

SORTIE_REGISTER(LocalCrossPromoIcon, SORTIE_FIELD(gamesIconImg), SORTIE_FIELD(iconSprites), SORTIE_FIELD(gameLinks),
                SORTIE_FIELD(randGameID), SORTIE_FIELD(tempCount), SORTIE_OP(RandomAssigningGame),
                SORTIE_OP(SetRandomGameIcon), SORTIE_OP(OnCrossPromoIconClick))
