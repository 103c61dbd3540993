/*
 * Steers a nav mesh agent towards the player each frame and halts it within StopDistance, keeping
 * the animator's Move value in step. Two smaller components act once: one places and activates an
 * NPC on Awake, the other sends an agent to a point on Start.
 */
#include "ai/follow_ai.h"

#include "core/mm_data_persistence_holder.h"

void FollowAi_Sctipt::Update() {
  eng::Animator* anim = NPCAnimator.get();
  eng::SceneObject* player = Player.get();
  if (!player) {
    if (anim) anim->SetBool("IsDead", true);
    return;
  }
  eng::Transform& me = transform();
  const eng::Vec3 target = player->transform().position();
  // The target is brought to the follower's own height, so it turns without tilting; directly
  // above or below there is no direction to face.
  const eng::Vec3 level(target.x, me.position().y, target.z);
  if (glm::length(level - me.position()) > 1e-3f) me.LookAt(level);
  eng::NavMeshAgent* agent = NPC.get();
  // This distance does count height: a player 3 units overhead is still out of reach of a
  // StopDistance of 1.
  const float distance = glm::length(target - me.position());
  if (distance <= StopDistance) {
    if (agent) {
      agent->isStopped = true;
      agent->speed = 0;
      agent->ResetPath();
    }
    if (anim) anim->SetInteger("Move", 0);
  } else {
    if (agent) {
      agent->isStopped = false;
      agent->speed = 3.5f;
      agent->SetDestination(target);
    }
    if (anim) anim->SetInteger("Move", 1);
  }
}

SORTIE_REGISTER(FollowAi_Sctipt, SORTIE_FIELD(NPC), SORTIE_FIELD(NPCAnimator), SORTIE_FIELD(Player),
                SORTIE_FIELD(Distance), SORTIE_FIELD(StopDistance))

void SpwanFollowAi::Awake() {
  const MMDataPersistenceHolderScript* h = MMDataPersistenceHolderScript::Instance.get();
  eng::SceneObject* npc = NPC.get();
  if (!h || h->selectedMode != 0 || !npc) return;
  npc->transform().SetPosition(transform().position());
  npc->SetActive(true);
}

SORTIE_REGISTER(SpwanFollowAi, SORTIE_FIELD(NPC))

void Cutscene_AI::Start() {
  if (NMA && PlayerPoint) NMA->SetDestination(PlayerPoint->transform().position());
}

SORTIE_REGISTER(Cutscene_AI, SORTIE_FIELD(PlayerPoint), SORTIE_FIELD(Camera), SORTIE_FIELD(NMA))
