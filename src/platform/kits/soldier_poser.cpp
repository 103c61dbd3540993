#include "platform/kits/soldier_poser.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine/world.h"

namespace eng {
namespace {

float Approach(float cur, float target, float rate, float dt) { return MoveTowards(cur, target, rate * dt); }
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

SoldierPoser::Part SoldierPoser::Take(const char* name) {
  Part p;
  SceneObject* root = model.get();
  if (!root) return p;
  if (SceneObject* o = root->transform().Find(name)) {
    p.obj.Reset(o);
    p.pos = o->transform().localPosition();
    p.rot = o->transform().localRotation();
  }
  return p;
}

void SoldierPoser::Start() {
  animator_ = GetComponent<Animator>();
  if (!model) model.Reset(transform().Find("Model"));
  if (SceneObject* m = model.get()) {
    model_.obj.Reset(m);
    model_.pos = m->transform().localPosition();
    model_.rot = m->transform().localRotation();
  }
  torso_ = Take("Torso");
  head_ = Take("Head");
  gun_ = Take("Gun");
  legL_ = Take("LegL");
  legR_ = Take("LegR");
  armL_ = Take("ArmL");
  armR_ = Take("ArmR");
  ready_ = model_.obj != nullptr;
}

void SoldierPoser::LateUpdate() {
  if (!ready_ || !animator_ || !animator_->isActiveAndEnabled()) return;  // a rag-doll poses itself
  const float dt = gameObject().world().time().deltaTime;
  const AnimatorStateInfo st = animator_->GetCurrentAnimatorStateInfo();
  // Only what changed: a moved part re-places everything under it, the hit
  // boxes' physics included.
  auto set = [](Part& p, const Vec3& pos, const Quat& rot) {
    SceneObject* o = p.obj.get();
    if (!o) return;
    Transform& t = o->transform();
    const Vec3 dp = t.localPosition() - pos;
    if (glm::dot(dp, dp) > 1e-8f) t.SetLocalPosition(pos);
    if (std::abs(glm::dot(t.localRotation(), rot)) < 1 - 1e-7f) t.SetLocalRotation(rot);
  };

  if (st.IsName("Die0") || st.IsName("Die1")) {
    const float t = EaseOut(Clamp01(st.normalizedTime * st.length / std::max(0.05f, fallTime)));
    const float dir = st.IsName("Die0") ? -1.0f : 1.0f;  // backward or forward
    const float hip = model_.pos.y;
    const Vec3 pos = model_.pos + Vec3(0, -(hip - 0.22f) * t, 0.35f * dir * t);
    set(model_, pos, model_.rot * EulerDeg(88.0f * dir * t, 0, 0));
    set(gun_, gun_.pos + Vec3(0.25f * t, -0.2f * t, 0), gun_.rot * EulerDeg(0, 0, 70.0f * t));
    return;
  }

  const float speed = animator_->GetFloat("Speed");
  crouch_ = Approach(crouch_, animator_->GetBool("Crouch") ? 1.0f : 0.0f, 4, dt);
  aim_ = Approach(aim_, animator_->GetBool("Aim") ? 1.0f : 0.0f, 5, dt);
  const bool reload = animator_->GetBool("Reload");
  phase_ += dt * (4.0f + 8.0f * speed);
  if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
  const float swing = std::sin(phase_) * stride * Clamp01(speed * 4);
  float flinch = 0;
  if (st.IsName("Hit")) flinch = 14.0f * std::sin(Clamp01(st.normalizedTime) * 3.14159265f);

  set(model_, model_.pos - Vec3(0, crouchDrop * crouch_, 0), model_.rot);
  set(legL_, legL_.pos, legL_.rot * EulerDeg(swing - 70.0f * crouch_, 0, 0));
  set(legR_, legR_.pos, legR_.rot * EulerDeg(-swing - 70.0f * crouch_, 0, 0));
  set(torso_, torso_.pos, torso_.rot * EulerDeg(-flinch + 12.0f * crouch_ + 4.0f * speed, 0, 0));
  set(head_, head_.pos, head_.rot * EulerDeg(-flinch * 0.5f, 0, 0));
  const float armRaise = -70.0f * aim_ - 20.0f;
  set(armR_, armR_.pos, armR_.rot * EulerDeg(armRaise, 0, 0));
  set(armL_, armL_.pos, armL_.rot * EulerDeg(armRaise + (reload ? 30.0f : 0.0f), 0, 0));
  set(gun_, gun_.pos + Vec3(0, 0.12f * aim_ - 0.1f, 0),
      gun_.rot * EulerDeg(25.0f * (1 - aim_) + (reload ? 20.0f : 0.0f), 0, reload ? 35.0f : 0.0f));
}

SORTIE_REGISTER(SoldierPoser, SORTIE_FIELD(model), SORTIE_FIELD(stride), SORTIE_FIELD(crouchDrop),
                SORTIE_FIELD(fallTime))

}  // namespace eng
