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
def surface(color):
    """The material a colour of the kit is made of, and the tint that brings
    the material's own drawing to that colour (camouflage and skin as drawn)."""
    for c, material, drawn in SURFACES:
        if c is color:
            tint = [1, 1, 1, 1] if drawn is None else [round(min(1.0, v / drawn), 3) for v in color[:3]] + [1]
            return {"material": material, "color": tint}
    return {"color": color}
def mesh(name, shape, pos, scale, color, rot=None, layer=L, extra=None, children=None, active=True, unlit=False,
         shadows=True):
    o={"name":name,"layer":layer,"position":pos,"scale":scale,
       "components":[dict({"type":"MeshRenderer","mesh":shape}, **({"color":color} if unlit else surface(color)))]}
    if unlit: o["components"][0]["unlit"]=True
    if unlit or not shadows: o["components"][0]["castShadows"]=False
    if rot: o["rotation"]=rot
    if extra: o["components"]+=extra
    if children: o["children"]=children
    if not active: o["active"]=False
    return o
def small(name, shape, pos, scale, color, rot=None):
    # Details too small to show in a shadow: not drawn into the shadow map.
    return mesh(name, shape, pos, scale, color, rot=rot, shadows=False)
def pivot(name, pos, children, layer=L):
    return {"name":name,"layer":layer,"position":pos,"children":children}

# The colours of a soldier's kit. A variant repaints a few named parts; a team
# deathmatch paints the armbands and the helmet band in its team's colour.
UNI=[0.36,0.34,0.24,1]; VEST=[0.24,0.26,0.17,1]; POUCH=[0.2,0.22,0.14,1]; PACK=[0.27,0.26,0.18,1]
SKIN=[0.8,0.63,0.5,1]; HELM=[0.27,0.3,0.19,1]; GUNC=[0.09,0.09,0.1,1]; STEEL=[0.3,0.31,0.33,1]
BOOT=[0.12,0.1,0.08,1]; GLOVE=[0.1,0.1,0.09,1]; PAD=[0.16,0.16,0.13,1]; WOODC=[0.4,0.25,0.13,1]
LENS=[0.08,0.1,0.12,1]; BAND=[0.2,0.22,0.14,1]
SURFACES=[(UNI,"camo_desert",None),(VEST,"cloth",0.84),(POUCH,"cloth",0.84),(PACK,"cloth",0.84),(SKIN,"skin",None),
          (HELM,"cloth",0.84),(GUNC,"metal",0.72),(STEEL,"metal",0.72),(BOOT,"rubber",0.25),(GLOVE,"rubber",0.25),
          (PAD,"rubber",0.25),(WOODC,"wood",None),(LENS,"glass",0.86),(BAND,"cloth",0.84)]
UNIFORM_PARTS=["Model/Torso/Body"]+["Model/%s/%s"%(leg,p) for leg in ("LegL","LegR") for p in ("Thigh","Shin")]+\
              ["Model/%s/%s"%(arm,p) for arm in ("ArmL","ArmR") for p in ("Upper","Elbow/Forearm")]
def uniform(material, color=(1,1,1,1)):
    """Overrides that dress a variant in another pattern (or tint)."""
    paint={"components":[{"type":"MeshRenderer","material":material,"color":list(color)}]}
    return {p:paint for p in UNIFORM_PARTS}

def tube(name, pos, length, d, color, shadows=False):
    """A cylinder along the gun's forward axis (the unit cylinder is 2 high along Y)."""
    return mesh(name, "Cylinder", pos, [d, length/2, d], color, rot=[90,0,0], shadows=shadows)

# ---- the gun in a soldier's hands, one per kind: +Z is the barrel, the
# grip sits at the pivot. Each is one group under "Gun", so a variant hides
# the rifle and adds its own.
def gun_rifle():
    return pivot("Rifle",[0,0,0],[
        mesh("Receiver","Cube",[0,0.01,0.05],[0.06,0.09,0.34],GUNC),
        mesh("Stock","Cube",[0,-0.01,-0.24],[0.05,0.1,0.2],GUNC),
        small("Grip","Cube",[0,-0.08,-0.04],[0.04,0.1,0.05],GUNC,rot=[15,0,0]),
        small("Mag","Cube",[0,-0.11,0.1],[0.045,0.16,0.07],GUNC,rot=[12,0,0]),
        small("Handguard","Cube",[0,0.01,0.3],[0.055,0.065,0.18],PAD),
        tube("Barrel",[0,0.02,0.46],0.22,0.025,GUNC),
        small("Sight","Cube",[0,0.07,0.02],[0.03,0.03,0.1],GUNC)])
def gun_pistol():
    return pivot("Pistol",[0,0,0.02],[
        mesh("Slide","Cube",[0,0.02,0.06],[0.04,0.05,0.2],GUNC),
        small("Grip","Cube",[0,-0.05,-0.01],[0.038,0.1,0.05],GUNC,rot=[15,0,0])])
def gun_shotgun():
    return pivot("Shotgun",[0,0,0],[
        mesh("Receiver","Cube",[0,0.01,0.02],[0.06,0.085,0.26],GUNC),
        mesh("Stock","Cube",[0,-0.03,-0.26],[0.05,0.11,0.26],WOODC,rot=[-6,0,0]),
        tube("Barrel",[0,0.025,0.42],0.56,0.035,STEEL),
        small("TubeMag","Cylinder",[0,-0.015,0.36],[0.03,0.2,0.03],GUNC,rot=[90,0,0]),
        small("Pump","Cube",[0,-0.02,0.32],[0.06,0.055,0.14],WOODC)])
def gun_sniper():
    return pivot("Sniper",[0,0,0],[
        mesh("Receiver","Cube",[0,0.01,0.05],[0.055,0.08,0.4],GUNC),
        mesh("Stock","Cube",[0,-0.02,-0.28],[0.05,0.12,0.28],VEST),
        small("Grip","Cube",[0,-0.08,-0.06],[0.04,0.1,0.05],GUNC,rot=[15,0,0]),
        tube("Barrel",[0,0.02,0.62],0.75,0.025,GUNC),
        small("Scope","Cylinder",[0,0.1,0.06],[0.05,0.13,0.05],GUNC,rot=[90,0,0]),
        small("Lens","Sphere",[0,0.1,0.19],[0.045,0.045,0.02],[0.3,0.5,0.7,1]),
        small("Mag","Cube",[0,-0.08,0.1],[0.04,0.08,0.06],GUNC)])
def gun_machinegun():
    return pivot("MachineGun",[0,0,0],[
        mesh("Receiver","Cube",[0,0.01,0.04],[0.09,0.12,0.42],GUNC),
        mesh("Stock","Cube",[0,-0.02,-0.28],[0.06,0.11,0.2],GUNC),
        tube("Barrel",[0,0.03,0.5],0.42,0.04,STEEL,shadows=True),
        small("Box","Cube",[-0.07,-0.1,0.06],[0.1,0.13,0.14],[0.25,0.28,0.17,1]),
        small("Handle","Cube",[0,0.1,0.1],[0.025,0.04,0.12],GUNC),
        small("Grip","Cube",[0,-0.09,-0.06],[0.04,0.11,0.05],GUNC,rot=[15,0,0]),
        small("BipodL","Cube",[0.03,-0.06,0.6],[0.012,0.12,0.012],GUNC,rot=[-30,0,12]),
        small("BipodR","Cube",[-0.03,-0.06,0.6],[0.012,0.12,0.012],GUNC,rot=[-30,0,-12])])

def flash():
    """The muzzle's flash: an unlit bright shape and a short-range light,
    shown together for a moment per shot."""
    return mesh("Flash","Sphere",[0,0,0.05],[0.16,0.16,0.3],[1,0.86,0.45,1],active=False,unlit=True,
                extra=[{"type":"Light","lightType":"Point","color":[1,0.72,0.36,1],"intensity":2.2,"range":5}])

def muzzle(z):
    return {"name":"Muzzle","layer":L,"position":[0,0.02,z],
     "components":[{"type":"ParticleSystem","looping":False,"playOnAwake":False,"duration":0.1,"startLifetime":0.07,
                    "startSpeed":2.5,"startSize":0.22,"endSize":0.05,"startColor":[1,0.85,0.35,1],"endColor":[1,0.4,0.1,0],
                    "emissionRate":0,"burstCount":5,"maxParticles":40,"shapeAngle":15,"additive":True}],
     "children":[flash()]}

def leg(name, x):
    return pivot(name,[x,0,0],[
        mesh("Thigh","Cube",[0,-0.24,0],[0.2,0.5,0.23],UNI),
        small("KneePad","Cube",[0,-0.47,0.1],[0.16,0.12,0.06],PAD),
        mesh("Shin","Cube",[0,-0.69,0],[0.17,0.42,0.2],UNI),
        mesh("Boot","Cube",[0,-0.9,0.04],[0.19,0.12,0.3],BOOT)])
def arm(name, x):
    # Shoulder, then elbow: SoldierPoser bends the two to hold the gun.
    return pivot(name,[x,0.72,0],[
        mesh("Upper","Cube",[0,-0.15,0],[0.14,0.32,0.15],UNI),
        small("Band","Cube",[0,-0.08,0],[0.15,0.07,0.16],BAND),
        pivot("Elbow",[0,-0.3,0],[
            mesh("Forearm","Cube",[0,-0.15,0],[0.12,0.28,0.13],UNI),
            small("Glove","Cube",[0,-0.31,0],[0.11,0.09,0.11],GLOVE)])])

def hands(right, left):
    """Where the hands hold the gun, in the gun's frame."""
    return [pivot("HandR",right,[]), pivot("HandL",left,[])]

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
    mesh("Body","Cube",[0,0.37,0],[0.46,0.7,0.26],UNI),
    mesh("Vest","Cube",[0,0.42,0.0],[0.52,0.46,0.34],VEST),
    small("PouchL","Cube",[-0.14,0.3,0.19],[0.11,0.14,0.06],POUCH),
    small("PouchM","Cube",[0,0.3,0.19],[0.11,0.14,0.06],POUCH),
    small("PouchR","Cube",[0.14,0.3,0.19],[0.11,0.14,0.06],POUCH),
    small("Radio","Cube",[0.17,0.54,0.18],[0.07,0.11,0.05],GLOVE),
    mesh("Pack","Cube",[0,0.42,-0.23],[0.38,0.42,0.14],PACK),
    mesh("Belt","Cube",[0,0.04,0],[0.5,0.08,0.3],BOOT),
    small("HipPouch","Cube",[-0.27,0.02,0.02],[0.06,0.14,0.12],POUCH)]),
  pivot("Head",[0,0.8,0],[
    mesh("Face","Sphere",[0,0.13,0],[0.25,0.28,0.26],SKIN),
    small("Neck","Cube",[0,-0.02,0],[0.13,0.1,0.13],SKIN),
    mesh("Helmet","Sphere",[0,0.2,-0.01],[0.33,0.22,0.35],HELM),
    small("Rim","Cylinder",[0,0.155,-0.01],[0.36,0.012,0.38],HELM),
    small("HelmetBand","Cylinder",[0,0.2,-0.01],[0.338,0.022,0.358],BAND),
    small("Goggles","Cube",[0,0.16,0.125],[0.2,0.05,0.04],LENS),
    small("EarL","Cube",[-0.135,0.12,0],[0.04,0.08,0.07],GLOVE),
    small("EarR","Cube",[0.135,0.12,0],[0.04,0.08,0.07],GLOVE)]),
  leg("LegL",-0.12), leg("LegR",0.12),
  arm("ArmL",-0.28), arm("ArmR",0.28),
  pivot("Gun",[0.12,0.55,0.3],[gun_rifle(), muzzle(0.58)] + hands([0,-0.07,-0.04],[0,-0.03,0.22]))]}

# What an enemy carries besides its body: the point the minimap marks until it
# dies, and the signal smokes of which one goes up over the level's last enemy.
def smoke(name, colour):
    return {"name":name,"layer":2,"active":False,"position":[0,0.3,0],
            "components":[{"type":"ParticleSystem","looping":True,"playOnAwake":True,"duration":1,"startLifetime":4,
              "startSpeed":1.6,"speedVariation":0.4,"startSize":0.5,"endSize":2.6,"startColor":colour,
              "endColor":[colour[0],colour[1],colour[2],0],"gravityModifier":-0.04,"emissionRate":10,"maxParticles":50,"shapeAngle":10}]}
ENEMY_KIT=[{"name":"MapMarker","position":[0,2,0],"components":[{"type":"MiniMapMarker"}]},
           smoke("Smoke0",[0.85,0.2,0.12,0.8]), smoke("Smoke1",[0.9,0.7,0.15,0.8])]
ENEMY_WRAPPER={"mapMarker":"./MapMarker","smokeHolder":["./Smoke0","./Smoke1"]}

def soldier(name, comment, health, gun, soldier_extra=None, scale=None, colours=None, solo=True, enemy=True):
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
     dict({"type":"AIWrapperScript","isSolo":solo,"Enemy":"./Model","enemyWeapon":"./Model/Gun"}, **(ENEMY_WRAPPER if enemy else {})),
     {"type":"TacticalDeathReport"}]
    o={"name":name,"layer":L,"tag":"Enemy","components":comps,"children":[model]+(json.loads(json.dumps(ENEMY_KIT)) if enemy else [])}
    return o

base = soldier("EnemyTactical","",150,{"damage":40,"clipSize":30,"bulletsLeft":30})
write(A+'/templates/enemy_tactical.json', base,
 'A tactical enemy soldier (assault rifle): a brain, a gun, health, hit boxes on the enemy layer and a low-poly body.')

def variant(fname, name, comment, root=None, overrides=None, scale=None, children=None):
    o={"template":"enemy_tactical","name":name}
    if scale: o["scale"]=scale
    if root: o["components"]=root
    if children: o["children"]=children
    if overrides: o["overrides"]=overrides
    write(A+'/templates/'+fname, o, comment)

def paint(color):
    return {"components":[{"type":"MeshRenderer","color":color}]}

def arm_gun(group, muzzle_z, left=None):
    """Overrides that put another kind of gun in a soldier's hands: the rifle
    hidden, the new group added, the muzzle moved to its barrel's end and the
    left hand to where this gun is held."""
    o={"Model/Gun/Rifle":{"active":False},"Model/Gun":{"children":[group]},
       "Model/Gun/Muzzle":{"position":[0,0.02,muzzle_z]}}
    if left: o["Model/Gun/HandL"]={"position":left}
    return o

variant('enemy_tactical_pistol.json','EnemyTacticalPistol','A tactical soldier with a pistol: aimed single shots and short pairs, quick to reload.',
 root=[{"type":"SoldierHealth","health":120},
       {"type":"SoldierGun","damage":35,"clipSize":12,"bulletsLeft":12,"burstMin":1,"burstMax":2,"shotInterval":0.28,
        "burstPauseMin":0.5,"burstPauseMax":1.0,"reloadTime":1.5,"baseSpread":1.0,"range":40,"fireSound":"pistol_shot"},
       {"type":"TacticalSoldier","engageRangeMax":20,"runSpeed":4.6}],
 overrides=dict(arm_gun(gun_pistol(), 0.2, left=[-0.02,-0.08,0.0]), **uniform("camo_urban",[0.92,0.9,0.85,1])))
variant('enemy_tactical_shotgun.json','EnemyTacticalShotgun','A tactical soldier with a shotgun: closes in, six pellets a shot, deadly near and harmless far.',
 root=[{"type":"SoldierHealth","health":170},
       {"type":"SoldierGun","damage":18,"pellets":6,"clipSize":6,"bulletsLeft":6,"burstMin":1,"burstMax":1,"burstPauseMin":0.8,
        "burstPauseMax":1.3,"reloadTime":2.8,"baseSpread":3.5,"spreadPerMetre":0.02,"range":24,"fireSound":"shotgun_shot"},
       {"type":"TacticalSoldier","engageRangeMin":3,"engageRangeMax":12,"runSpeed":4.6,"coverSearchRadius":8}],
 overrides=dict(arm_gun(gun_shotgun(), 0.72, left=[0,-0.04,0.3]), **uniform("camo_desert",[0.85,0.78,0.7,1])))
variant('enemy_tactical_assault.json','EnemyTacticalAssault','A tactical assault soldier: long bursts from an assault rifle.',
 root=[{"type":"SoldierHealth","health":180,"shields":40,"maxShields":40},
       {"type":"SoldierGun","damage":40,"burstMin":4,"burstMax":7,"fireSound":"machinegun_shot"}],
 overrides=dict(arm_gun(gun_machinegun(), 0.73, left=[0,-0.04,0.26]), **{"Model/Torso/Vest":paint([0.2,0.22,0.17,1])}))
variant('enemy_tactical_rifle.json','EnemyTacticalRifle','A tactical marksman: keeps its distance, aims long and hits hard.',
 root=[{"type":"SoldierHealth","health":130},
       {"type":"SoldierGun","damage":110,"clipSize":5,"bulletsLeft":5,"burstMin":1,"burstMax":1,"burstPauseMin":1.8,"burstPauseMax":2.8,
        "reloadTime":3.0,"baseSpread":0.4,"spreadPerMetre":0.01,"settleSpread":6,"settleTime":2.0,"bulletSpeed":160,"range":90,
        "fireSound":"sniper_shot","noiseRadius":70},
       {"type":"TacticalSoldier","engageRangeMin":14,"engageRangeMax":55,"sightRange":65,"reactionTime":0.8}],
 overrides=dict(arm_gun(gun_sniper(), 1.0, left=[0,-0.03,0.3]), **uniform("camo_desert",[0.78,0.84,0.66,1]),
                  **{"Model/Head/Goggles":{"active":False}}))
# The boss's drone hovers at its shoulder carrying an explosive, set off when the boss falls.
DRONE_GREY=[0.2,0.21,0.22,1]
drone={"name":"Drone","layer":2,"position":[0.75,2.2,-0.25],
 "components":[{"type":"LandMineHandler","isDroneFireSFX":True,"landMineDestroyedExplosion":"@grenade_explosion",
                "onCollisionExplosion":"@grenade_explosion"},
   {"type":"Animation","clip":"hover","clips":[{"name":"hover","length":2,"wrapMode":"Loop","curves":[
     {"path":"Frame","property":"position","keys":[[0,[0,0,0]],[1,[0,0.12,0]],[2,[0,0,0]]]}]}]}],
 "children":[{"name":"Frame","layer":2,"children":[
   mesh("Body","Cube",[0,0,0],[0.3,0.1,0.3],DRONE_GREY,layer=2),
   mesh("Charge","Cube",[0,-0.09,0],[0.16,0.08,0.16],[0.45,0.1,0.06,1],layer=2),
   mesh("Light","Sphere",[0,0.02,0.16],[0.05,0.05,0.05],[1,0.15,0.1,1],layer=2,unlit=True)]+
   [mesh("Rotor%d"%i,"Cylinder",[x,0.06,z],[0.22,0.01,0.22],[0.1,0.1,0.1,1],layer=2) for i,(x,z) in enumerate([(-0.2,-0.2),(0.2,-0.2),(-0.2,0.2),(0.2,0.2)])]}]}
variant('enemy_tactical_boss.json','EnemyTacticalBoss','The boss: a big tactical soldier with heavy shields, a hard head, a machine gun and a drone carrying an explosive.',
 scale=[1.25,1.25,1.25], children=[drone],
 root=[{"type":"AIWrapperScript","isSolo":False,"isBoss":True,"bossDrone":"./Drone"},{"type":"SoldierHealth","health":1800,"shields":400,"maxShields":400,"shieldRegenDelay":6,"shieldRegenRate":25,"staggerDamage":120},
       {"type":"SoldierGun","damage":45,"clipSize":80,"bulletsLeft":80,"burstMin":6,"burstMax":12,"shotInterval":0.08,
        "reloadTime":3.5,"fireSound":"machinegun_shot"},
       {"type":"TacticalSoldier","runSpeed":3.2,"flinchTime":0.15,"engageRangeMax":24}],
 overrides=dict(arm_gun(gun_machinegun(), 0.73, left=[0,-0.04,0.26]), **uniform("camo_urban",[0.45,0.45,0.47,1]), **{"Model/Torso/Vest":paint([0.42,0.1,0.07,1]),
            "Model/Head/Helmet":paint([0.1,0.1,0.1,1]),
            "Model/HitHead":{"components":[{"type":"SoldierHitBox","damageMultiplier":0.5}]}}))

# companion: team 0 on layer 24, follows the player
def relayer(o, layer):
    o=json.loads(json.dumps(o))
    def walk(x):
        x["layer"]=layer
        for c in x.get("children",[]): walk(c)
    walk(o)
    return o
comp = soldier("CompanionTactical","",220,{"damage":40,"clipSize":30,"bulletsLeft":30},
    soldier_extra={"team":0,"idleBehaviour":"Follow","followDistance":4}, solo=False, enemy=False)
comp = relayer(comp, 24)
# The player's side wears blue bands on its arms and helmet.
def repaint(o, names, color):
    for c in o.get("children", []):
        if c["name"] in names:
            c["components"][0]["color"] = color
        repaint(c, names, color)
repaint(comp, ("Band", "HelmetBand"), [0.16, 0.38, 0.9, 1])
# and woodland camouflage, unlike any enemy's uniform.
def redress(o, material):
    for c in o.get("children", []):
        if c["name"] in ("Body", "Thigh", "Shin", "Upper", "Forearm"):
            c["components"][0]["material"] = material
        redress(c, material)
redress(comp, "camo_woodland")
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
