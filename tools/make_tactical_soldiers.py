#!/usr/bin/env python3
"""Writes the tactical soldiers' templates (assets/templates/enemy_tactical*.json)
and their animator controller (assets/animators/tactical_soldier.json).

These files are made only here: change this script, run it and commit both
(the CTest test generated_assets fails while a file differs from what the
script writes).

    tools/make_tactical_soldiers.py            # rewrite the files in assets/
    tools/make_tactical_soldiers.py /tmp/out   # somewhere else first
The bodies are low-poly puppets of primitives (SoldierPoser moves the parts);
the colliders on HitTorso / HitHead / HitLegs are the hit boxes, on a
kinematic body that turns dynamic for a rag-doll.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json
A = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
def write(path, obj, comment):
    scene_json.write(path, '// '+comment+'\n', obj)

# ---- animator controller
ctrl = {
 "parameters": [
  {"name":"Speed","type":"float","default":0},
  {"name":"Crouch","type":"bool"},
  {"name":"Aim","type":"bool"},
  {"name":"Reload","type":"bool"},
  {"name":"Hit","type":"trigger"},
  {"name":"isDie0","type":"trigger"},
  {"name":"isDie1","type":"trigger"}],
 "defaultState":"Idle",
 "states":[
  {"name":"Idle","length":1,"loop":True,"transitions":[{"to":"Move","conditions":[{"parameter":"Speed","mode":"Greater","threshold":0.05}],"duration":0.15}]},
  {"name":"Move","length":0.8,"loop":True,"transitions":[{"to":"Idle","conditions":[{"parameter":"Speed","mode":"Less","threshold":0.05}],"duration":0.15}]},
  {"name":"Hit","length":0.3,"transitions":[{"to":"Idle"}]},
  {"name":"Die0","length":1.2},
  {"name":"Die1","length":1.2}],
 "anyState":[
  {"to":"Die0","conditions":[{"parameter":"isDie0","mode":"If"}]},
  {"to":"Die1","conditions":[{"parameter":"isDie1","mode":"If"}]},
  {"to":"Hit","conditions":[{"parameter":"Hit","mode":"If"}],"canTransitionToSelf":True}]
}
os.makedirs(A+'/animators', exist_ok=True)
write(A+'/animators/tactical_soldier.json', ctrl, 'A tactical soldier: idle, moving, a flinch and two death falls (SoldierPoser turns them into poses).')

L=14
def mesh(name, shape, pos, scale, color, rot=None, layer=L, extra=None, children=None, active=True, unlit=False):
    o={"name":name,"layer":layer,"position":pos,"scale":scale,
       "components":[{"type":"MeshRenderer","mesh":shape,"color":color}]}
    if unlit: o["components"][0]["unlit"]=True; o["components"][0]["castShadows"]=False
    if rot: o["rotation"]=rot
    if extra: o["components"]+=extra
    if children: o["children"]=children
    if not active: o["active"]=False
    return o
def pivot(name, pos, children, layer=L):
    return {"name":name,"layer":layer,"position":pos,"children":children}

UNI=[0.3,0.36,0.22,1]; VEST=[0.2,0.24,0.15,1]; SKIN=[0.85,0.7,0.55,1]; HELM=[0.22,0.27,0.16,1]; GUNC=[0.08,0.08,0.08,1]; BOOT=[0.12,0.1,0.08,1]
model = {"name":"Model","layer":L,"position":[0,0.95,0],
 "components":[{"type":"Rigidbody","isKinematic":True,"mass":70,"drag":0.5,"angularDrag":2}],
 "children":[
  {"name":"HitTorso","layer":L,"tag":"HitBox","position":[0,0.42,0],
   "components":[{"type":"BoxCollider","size":[0.55,0.8,0.36]},{"type":"SoldierHitBox","damageMultiplier":1}]},
  {"name":"HitHead","layer":L,"tag":"Headshot","position":[0,0.93,0.02],
   "components":[{"type":"SphereCollider","radius":0.17},{"type":"SoldierHitBox","damageMultiplier":1.5}]},
  {"name":"HitLegs","layer":L,"tag":"HitBox","position":[0,-0.47,0],
   "components":[{"type":"BoxCollider","size":[0.46,0.96,0.3]},{"type":"SoldierHitBox","damageMultiplier":0.7}]},
  pivot("Torso",[0,0.05,0],[
    mesh("Body","Cube",[0,0.37,0],[0.5,0.72,0.28],UNI),
    mesh("Vest","Cube",[0,0.42,0.02],[0.54,0.46,0.33],VEST),
    mesh("Belt","Cube",[0,0.04,0],[0.52,0.08,0.3],BOOT)]),
  pivot("Head",[0,0.8,0],[
    mesh("Face","Sphere",[0,0.13,0],[0.28,0.3,0.28],SKIN),
    mesh("Helmet","Sphere",[0,0.2,-0.01],[0.34,0.2,0.36],HELM),
    mesh("Goggles","Cube",[0,0.15,0.13],[0.2,0.05,0.04],[0.1,0.12,0.12,1])]),
  pivot("LegL",[-0.12,0,0],[mesh("Leg","Cube",[0,-0.45,0],[0.19,0.9,0.22],UNI), mesh("Boot","Cube",[0,-0.9,0.04],[0.2,0.12,0.3],BOOT)]),
  pivot("LegR",[0.12,0,0],[mesh("Leg","Cube",[0,-0.45,0],[0.19,0.9,0.22],UNI), mesh("Boot","Cube",[0,-0.9,0.04],[0.2,0.12,0.3],BOOT)]),
  pivot("ArmL",[-0.3,0.72,0],[mesh("Arm","Cube",[0,-0.28,0],[0.13,0.58,0.14],UNI)]),
  pivot("ArmR",[0.3,0.72,0],[mesh("Arm","Cube",[0,-0.28,0],[0.13,0.58,0.14],UNI)]),
  pivot("Gun",[0.16,0.55,0.3],[
    mesh("Stock","Cube",[0,0,-0.1],[0.07,0.11,0.35],GUNC),
    mesh("Barrel","Cube",[0,0.02,0.25],[0.05,0.05,0.45],GUNC),
    mesh("Mag","Cube",[0,-0.1,0.08],[0.05,0.16,0.07],GUNC),
    {"name":"Muzzle","layer":L,"position":[0,0.02,0.5],
     "components":[{"type":"ParticleSystem","looping":False,"playOnAwake":False,"duration":0.1,"startLifetime":0.07,
                    "startSpeed":2.5,"startSize":0.22,"endSize":0.05,"startColor":[1,0.85,0.35,1],"endColor":[1,0.4,0.1,0],
                    "emissionRate":0,"burstCount":5,"maxParticles":40,"shapeAngle":15,"additive":True}],
     "children":[mesh("Flash","Sphere",[0,0,0.05],[0.16,0.16,0.26],[1,0.9,0.5,1],active=False,unlit=True)]}])]}

def soldier(name, comment, health, gun, soldier_extra=None, scale=None, colours=None, solo=True):
    comps=[
     {"type":"NavMeshAgent","speed":1.8,"angularSpeed":360,"acceleration":10,"radius":0.4,"height":1.9,"stoppingDistance":0.2,"obstacleAvoidanceType":2},
     {"type":"Animator","runtimeAnimatorController":"tactical_soldier"},
     {"type":"AudioSource","playOnAwake":False,"spatialBlend":1,"minDistance":3,"maxDistance":70},
     {"type":"SoldierHealth","health":health},
     dict({"type":"SoldierGun","bullet":"@enemy_tactical_bullet","muzzle":"./Model/Gun/Muzzle",
       "muzzleFlash":"./Model/Gun/Muzzle#ParticleSystem","flashLight":"./Model/Gun/Muzzle/Flash",
       "fireSound":"rifle_shot","reloadSound":"reload"}, **gun),
     dict({"type":"TacticalSoldier","eyes":"./Model/Head","hurtSounds":["hurt_1","hurt_2"],
       "deathSounds":["death_cry_1","death_cry_2"],"footstepSounds":["footstep_1","footstep_2","footstep_3","footstep_4"]},
       **(soldier_extra or {})),
     {"type":"SoldierPoser"},
     {"type":"AIWrapperScript","isSolo":solo,"Enemy":"./Model","enemyWeapon":"./Model/Gun"},
     {"type":"TacticalDeathReport"}]
    o={"name":name,"layer":L,"tag":"Enemy","components":comps,"children":[model]}
    return o

base = soldier("EnemyTactical","",150,{"damage":40,"clipSize":30,"bulletsLeft":30})
write(A+'/templates/enemy_tactical.json', base,
 'A tactical enemy soldier (assault rifle): a brain, a gun, health, hit boxes on the enemy layer and a low-poly body.')

def variant(fname, name, comment, root=None, overrides=None, scale=None):
    o={"template":"enemy_tactical","name":name}
    if scale: o["scale"]=scale
    if root: o["components"]=root
    if overrides: o["overrides"]=overrides
    write(A+'/templates/'+fname, o, comment)

def paint(color):
    return {"components":[{"type":"MeshRenderer","color":color}]}

variant('enemy_tactical_pistol.json','EnemyTacticalPistol','A tactical soldier with a pistol: aimed single shots and short pairs, quick to reload.',
 root=[{"type":"SoldierHealth","health":120},
       {"type":"SoldierGun","damage":35,"clipSize":12,"bulletsLeft":12,"burstMin":1,"burstMax":2,"shotInterval":0.28,
        "burstPauseMin":0.5,"burstPauseMax":1.0,"reloadTime":1.5,"baseSpread":1.0,"range":40,"fireSound":"pistol_shot"},
       {"type":"TacticalSoldier","engageRangeMax":20,"runSpeed":4.6}],
 overrides={"Model/Torso/Body":paint([0.42,0.4,0.3,1]),"Model/Gun/Barrel":{"scale":[0.05,0.05,0.18],"position":[0,0.02,0.1]},
            "Model/Gun/Stock":{"scale":[0.06,0.1,0.14]},"Model/Gun/Muzzle":{"position":[0,0.02,0.22]}})
variant('enemy_tactical_shotgun.json','EnemyTacticalShotgun','A tactical soldier with a shotgun: closes in, six pellets a shot, deadly near and harmless far.',
 root=[{"type":"SoldierHealth","health":170},
       {"type":"SoldierGun","damage":18,"pellets":6,"clipSize":6,"bulletsLeft":6,"burstMin":1,"burstMax":1,"burstPauseMin":0.8,
        "burstPauseMax":1.3,"reloadTime":2.8,"baseSpread":3.5,"spreadPerMetre":0.02,"range":24,"fireSound":"shotgun_shot"},
       {"type":"TacticalSoldier","engageRangeMin":3,"engageRangeMax":12,"runSpeed":4.6,"coverSearchRadius":8}],
 overrides={"Model/Torso/Body":paint([0.36,0.3,0.24,1]),"Model/Gun/Barrel":{"scale":[0.08,0.08,0.5]}})
variant('enemy_tactical_assault.json','EnemyTacticalAssault','A tactical assault soldier: long bursts from an assault rifle.',
 root=[{"type":"SoldierHealth","health":180,"shields":40,"maxShields":40},
       {"type":"SoldierGun","damage":40,"burstMin":4,"burstMax":7,"fireSound":"machinegun_shot"}],
 overrides={"Model/Torso/Vest":paint([0.14,0.16,0.12,1])})
variant('enemy_tactical_rifle.json','EnemyTacticalRifle','A tactical marksman: keeps its distance, aims long and hits hard.',
 root=[{"type":"SoldierHealth","health":130},
       {"type":"SoldierGun","damage":110,"clipSize":5,"bulletsLeft":5,"burstMin":1,"burstMax":1,"burstPauseMin":1.8,"burstPauseMax":2.8,
        "reloadTime":3.0,"baseSpread":0.4,"spreadPerMetre":0.01,"settleSpread":6,"settleTime":2.0,"bulletSpeed":160,"range":90,
        "fireSound":"sniper_shot","noiseRadius":70},
       {"type":"TacticalSoldier","engageRangeMin":14,"engageRangeMax":55,"sightRange":65,"reactionTime":0.8}],
 overrides={"Model/Torso/Body":paint([0.26,0.3,0.2,1]),"Model/Gun/Barrel":{"scale":[0.04,0.04,0.75],"position":[0,0.02,0.38]},
            "Model/Gun/Muzzle":{"position":[0,0.02,0.78]}})
variant('enemy_tactical_boss.json','EnemyTacticalBoss','The boss: a big tactical soldier with heavy shields, a hard head and a machine gun.',
 scale=[1.25,1.25,1.25],
 root=[{"type":"AIWrapperScript","isSolo":False,"isBoss":True},{"type":"SoldierHealth","health":1800,"shields":400,"maxShields":400,"shieldRegenDelay":6,"shieldRegenRate":25,"staggerDamage":120},
       {"type":"SoldierGun","damage":45,"clipSize":80,"bulletsLeft":80,"burstMin":6,"burstMax":12,"shotInterval":0.08,
        "reloadTime":3.5,"fireSound":"machinegun_shot"},
       {"type":"TacticalSoldier","runSpeed":3.2,"flinchTime":0.15,"engageRangeMax":24}],
 overrides={"Model/Torso/Body":paint([0.15,0.15,0.15,1]),"Model/Torso/Vest":paint([0.35,0.08,0.06,1]),
            "Model/Head/Helmet":paint([0.1,0.1,0.1,1]),
            "Model/HitHead":{"components":[{"type":"SoldierHitBox","damageMultiplier":0.5}]}})

# companion: team 0 on layer 24, follows the player
def relayer(o, layer):
    o=json.loads(json.dumps(o))
    def walk(x):
        x["layer"]=layer
        for c in x.get("children",[]): walk(c)
    walk(o)
    return o
comp = soldier("CompanionTactical","",220,{"damage":40,"clipSize":30,"bulletsLeft":30},
    soldier_extra={"team":0,"idleBehaviour":"Follow","followDistance":4}, solo=False)
comp = relayer(comp, 24)
comp["tag"]="Companion"
for c in comp["components"]:
    if c["type"]=="SoldierHealth": c["isCompanion"]=True
write(A+'/templates/enemy_tactical_companion.json', comp,
 'A tactical soldier of the player\'s side (companions, team A in a deathmatch): layer 24, keeps near the player.')

bullet={"name":"TacticalBullet","layer":2,"components":[
  {"type":"SoldierBullet","impactEffect":"@enemy_tactical_impact"},
  {"type":"LineRenderer","width":0.025,"color":[1,0.86,0.45,0.85]}]}
write(A+'/templates/enemy_tactical_bullet.json', bullet, 'A tactical soldier\'s bullet with its tracer streak.')
impact={"name":"TacticalImpact","layer":2,"components":[
  {"type":"ParticleSystem","looping":False,"duration":0.2,"startLifetime":0.35,"startSpeed":2.5,"speedVariation":0.6,
   "startSize":0.09,"endSize":0.02,"startColor":[0.55,0.5,0.42,1],"endColor":[0.4,0.38,0.34,0],"gravityModifier":0.6,
   "emissionRate":0,"burstCount":7,"maxParticles":16,"shapeAngle":35}]}
write(A+'/templates/enemy_tactical_impact.json', impact, 'Dust kicked up where a tactical soldier\'s bullet hits the scenery.')
