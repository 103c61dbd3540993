/*
 * Sets the local pose of a soldier's separate parts from its animator's state and parameters.
 * Start finds the parts by name and stores their rest pose; LateUpdate builds each new pose from
 * that rest, not from the last frame, so offsets do not pile up. Only crouch_, aim_, phase_ and
 * kick_ carry motion between frames. The gun's pose is worked out before the arms, because Reach
 * bends them to hand points that lie on the gun.
 */
#include "platform/kits/soldier_poser.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine/world.h"
#include "platform/kits/soldier_gun.h"

namespace eng {
namespace {

float Approach(float cur, float target, float rate, float dt) { return MoveTowards(cur, target, rate * dt); }
// Fast at first, slow at the end: half the time covers 0.75 of the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

SoldierPoser::Part SoldierPoser::Take(const char* name) {
  Part root;
  root.obj = model;
  return TakeUnder(root, name);
}

// A missing parent or child gives a Part with no object, which the posing code skips.
SoldierPoser::Part SoldierPoser::TakeUnder(const Part& parent, const char* name) const {
  Part p;
  SceneObject* root = parent.obj.get();
  if (!root) return p;
  if (SceneObject* o = root->transform().Find(name)) {
    p.obj.Reset(o);
    p.pos = o->transform().localPosition();
    p.rot = o->transform().localRotation();
  }
  return p;
}

void SoldierPoser::Reach(Part& arm, Part& elbow, const Vec3& target, float side) {
  SceneObject* a = arm.obj.get();
  SceneObject* e = elbow.obj.get();
  if (!a || !e) return;
  // Two bones in the plane of shoulder, target and the elbow's pull (out to
  // the arm's side and down): the law of cosines gives the shoulder's angle.
  const Vec3 toTarget = target - arm.pos;
  const float len = glm::length(toTarget);
  if (len < 1e-4f) return;
  const Vec3 dir = toTarget / len;
  // Keeps the triangle solvable: with the default lengths d stays within 0.03 to 0.579. A target
  // out of reach gets a nearly straight arm pointing at it.
  const float d = std::clamp(len, std::abs(upperArm - forearm) + 0.01f, upperArm + forearm - 0.001f);
  Vec3 pole = Vec3(0.7f * side, -1, -0.3f);
  // Only the part of the pull square to dir is kept, so dir and pole can be mixed by cosine and
  // sine into a unit vector. A pull lying along dir leaves nothing, hence the sideways fallback.
  pole -= dir * glm::dot(pole, dir);
  pole = glm::length(pole) > 1e-4f ? glm::normalize(pole) : Vec3(side, 0, 0);
  // For d = 0.4 and the default lengths: (0.0784 + 0.16 - 0.09) / 0.224 = 0.6625, a shoulder angle
  // of about 48 degrees off the line to the target.
  const float cosA = std::clamp((upperArm * upperArm + d * d - forearm * forearm) / (2 * upperArm * d), -1.0f, 1.0f);
  const Vec3 upperDir = dir * cosA + pole * std::sqrt(1 - cosA * cosA);
  const Vec3 elbowAt = arm.pos + upperDir * upperArm;
  const Vec3 foreDir = glm::normalize(arm.pos + dir * d - elbowAt);
  const Vec3 down(0, -1, 0);
  const Quat armRot = glm::rotation(down, upperDir);
  // The elbow is a child of the arm, so the forearm's direction is first turned into the arm's own
  // frame.
  const Quat elbowRot = glm::rotation(down, glm::inverse(armRot) * foreDir);
  // Only a turn that shows: a moved arm re-places everything under it.
  if (std::abs(glm::dot(a->transform().localRotation(), armRot)) < 1 - 1e-7f) a->transform().SetLocalRotation(armRot);
  if (std::abs(glm::dot(e->transform().localRotation(), elbowRot)) < 1 - 1e-7f) e->transform().SetLocalRotation(elbowRot);
}

void SoldierPoser::Start() {
  animator_ = GetComponent<Animator>();
  gunComponent_ = GetComponent<SoldierGun>();
  // Shots fired before this point must not show up as a kick on the first frame.
  if (gunComponent_) shotsSeen_ = gunComponent_->shotsFired();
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
  elbowL_ = TakeUnder(armL_, "Elbow");
  elbowR_ = TakeUnder(armR_, "Elbow");
  handL_ = TakeUnder(gun_, "HandL");
  handR_ = TakeUnder(gun_, "HandR");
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
    // The absolute value matters: a quaternion and its negative are the same rotation.
    if (std::abs(glm::dot(t.localRotation(), rot)) < 1 - 1e-7f) t.SetLocalRotation(rot);
  };

  if (st.IsName("Die0") || st.IsName("Die1")) {
    // Time in the state is turned into seconds and measured against fallTime: 0.25 of a 1.2 s
    // state is 0.3 s, half the fall, eased to 0.75, so the body tilts 66 degrees. The clamp then
    // keeps it lying.
    const float t = EaseOut(Clamp01(st.normalizedTime * st.length / std::max(0.05f, fallTime)));
    const float dir = st.IsName("Die0") ? -1.0f : 1.0f;  // backward or forward
    const float hip = model_.pos.y;
    // At t = 1 the model's height is 0.22, whatever its height at rest.
    const Vec3 pos = model_.pos + Vec3(0, -(hip - 0.22f) * t, 0.35f * dir * t);
    set(model_, pos, model_.rot * EulerDeg(88.0f * dir * t, 0, 0));
    set(gun_, gun_.pos + Vec3(0.25f * t, -0.2f * t, 0), gun_.rot * EulerDeg(0, 0, 70.0f * t));
    // Legs, arms, head and torso are not posed past here and keep the angles they had when the
    // death state began.
    return;
  }

  const float speed = animator_->GetFloat("Speed");
  // At these rates a full crouch takes 0.25 s and raising the gun 0.2 s.
  crouch_ = Approach(crouch_, animator_->GetBool("Crouch") ? 1.0f : 0.0f, 4, dt);
  aim_ = Approach(aim_, animator_->GetBool("Aim") ? 1.0f : 0.0f, 5, dt);
  const bool reload = animator_->GetBool("Reload");
  // The phase runs on even at a standstill; the clamp on speed below silences the swing, which
  // reaches full stride from a speed of 0.25.
  phase_ += dt * (4.0f + 8.0f * speed);
  if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
  const float swing = std::sin(phase_) * stride * Clamp01(speed * 4);
  float flinch = 0;
  // Half a sine wave: the jolt starts at 0, peaks at 14 degrees midway through the state and
  // returns to 0.
  if (st.IsName("Hit")) flinch = 14.0f * std::sin(Clamp01(st.normalizedTime) * 3.14159265f);

  set(model_, model_.pos - Vec3(0, crouchDrop * crouch_, 0), model_.rot);
  set(legL_, legL_.pos, legL_.rot * EulerDeg(swing - 70.0f * crouch_, 0, 0));
  set(legR_, legR_.pos, legR_.rot * EulerDeg(-swing - 70.0f * crouch_, 0, 0));
  set(head_, head_.pos, head_.rot * EulerDeg(-flinch * 0.5f, 0, 0));
  // A shot throws the gun back and up, and the shoulders with it.
  if (gunComponent_ && gunComponent_->shotsFired() != shotsSeen_) {
    shotsSeen_ = gunComponent_->shotsFired();
    // Set to 1 and not added to, so several shots within one frame still make a single kick.
    kick_ = 1;
  }
  // Read before the decay, so the frame that notices the shot shows the whole kick. It fades over
  // 0.12 s.
  const float kick = kick_;
  kick_ = std::max(0.0f, kick_ - dt / 0.12f);

  const Vec3 gunPos = gun_.pos + Vec3(0, 0.12f * aim_ - 0.1f, -kickBack * kick);
  const Quat gunRot = gun_.rot * EulerDeg(25.0f * (1 - aim_) + (reload ? 20.0f : 0.0f) - 7.0f * kick, 0,
                                          reload ? 35.0f : 0.0f);
  set(gun_, gunPos, gunRot);
  set(torso_, torso_.pos, torso_.rot * EulerDeg(-flinch + 12.0f * crouch_ + 4.0f * speed - 3.0f * kick, 0, 0));
  if (handR_.obj && elbowR_.obj) {
    // The hand point is taken from the gun pose just computed, kick included, so the hand stays on
    // the weapon. The last argument is the side the elbow bends to.
    Reach(armR_, elbowR_, gunPos + gunRot * handR_.pos, 1);
  } else {
    set(armR_, armR_.pos, armR_.rot * EulerDeg(-70.0f * aim_ - 20.0f, 0, 0));
  }
  if (handL_.obj && elbowL_.obj) {
    // Reloading, the free hand drops to the pouches and back.
    const Vec3 hand = gunPos + gunRot * handL_.pos;
    // The hand goes 0.6 of the way from its grip to a fixed point in model space, so it still
    // follows the gun a little.
    Reach(armL_, elbowL_, reload ? glm::mix(hand, Vec3(-0.1f, 0.3f, 0.25f), 0.6f) : hand, -1);
  } else {
    set(armL_, armL_.pos, armL_.rot * EulerDeg(-70.0f * aim_ - 20.0f + (reload ? 30.0f : 0.0f), 0, 0));
  }
}

SORTIE_REGISTER(SoldierPoser, SORTIE_FIELD(model), SORTIE_FIELD(stride), SORTIE_FIELD(crouchDrop),
                SORTIE_FIELD(fallTime), SORTIE_FIELD(upperArm), SORTIE_FIELD(forearm), SORTIE_FIELD(kickBack))

}  // namespace eng
