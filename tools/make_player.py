#!/usr/bin/env python3
"""Makes the player content: assets/templates/player.json (the first-person
player: capsule mover, controller, look components, weapon selector with the
weapon table of weapon_<id>.json, the grenade-throwing hands, view and weapon
cameras, weapon root and the player's own HUD layer), the thrown grenade and
its explosion (grenade.json, grenade_explosion.json), the two dead-body
templates player_dead.json (story) and player_dead_tdm.json (team
deathmatch).

These files are made only here: change this script, run it and commit both
(the CTest test generated_assets fails while a file differs from what the
script writes). The HUD (assets/templates/HUD.json) and the scenes that use
it are kept by hand.

    tools/make_player.py            # rewrite the files in assets/
    tools/make_player.py /tmp/out   # somewhere else first
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")


def write(rel, comment, obj):
    scene_json.write(os.path.join(OUT, rel), comment, obj)


# The player's capsule is on its own layer, which its own rays skip; the held
# weapon is on the weapon layer, drawn only by the weapon camera.
PLAYER_LAYER = 8
WEAPON_LAYER = 9
ALL = 0xFFFFFFFF
FIRER_MASK = ALL & ~(1 << 2) & ~(1 << PLAYER_LAYER) & ~(1 << WEAPON_LAYER)
MAIN_CULL = ALL & ~(1 << WEAPON_LAYER)

# The HUD's panels: the olive-black of the menus' cards, so the two read as one.
PANEL = [0.05, 0.07, 0.04, 0.72]

def rt(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

def text(t, size, color=(1, 1, 1, 1), align="MiddleCenter", style="Bold"):
    return {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align, "fontStyle": style}

def ui(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if children: o["children"] = children
    if not active: o["active"] = False
    return o

hud = ui("PlayerHUD", [{"type": "Canvas", "sortingOrder": 10}, rt((0, 0), (1, 1), (0, 0), (0, 0))], [
    # Full-screen red overlay; its animator takes "isHit" and "isDeath".
    ui("DamageScreen", [rt((0, 0), (1, 1), (0, 0), (0, 0)),
                        {"type": "Image", "sprite": "vignette", "color": [0.8, 0.05, 0.05, 0], "raycastTarget": False},
                        {"type": "Animator", "runtimeAnimatorController": "player_damage_screen"}]),
    # Red edges that deepen as health runs low (over the hit flash's own).
    ui("LowHealth", [rt((0, 0), (1, 1), (0, 0), (0, 0)),
                     {"type": "Image", "sprite": "vignette", "color": [0.55, 0.02, 0.02, 0], "raycastTarget": False},
                     {"type": "HurtVignette", "player": "~"}]),
    ui("Crosshair", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (44, 44)),
                     {"type": "Image", "sprite": "crosshair", "color": [0.6, 1, 0.6, 0.9], "raycastTarget": False},
                     {"type": "Animator", "runtimeAnimatorController": "player_crosshair"}, {"type": "CanvasGroup"}], [
        ui("HitMarker", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (40, 40)),
                         {"type": "Image", "sprite": "hit_marker", "color": [1, 1, 1, 0], "raycastTarget": False},
                         {"type": "HitMarker"}]),
    ]),
    ui("Health", [rt((0, 1), (0, 1), (250, -40), (260, 40)),
                  {"type": "Image", "sprite": "panel", "color": PANEL, "raycastTarget": False}], [
        ui("Icon", [rt((0, 0.5), (0, 0.5), (22, 0), (26, 26)),
                    {"type": "Image", "sprite": "icon_health", "color": [0.9, 0.25, 0.2, 1], "raycastTarget": False}]),
        ui("BarBack", [rt((0, 0.5), (0, 0.5), (130, 0), (170, 14)),
                       {"type": "Image", "sprite": "white", "color": [0.15, 0.15, 0.15, 0.8], "raycastTarget": False}]),
        ui("Bar", [rt((0, 0.5), (0, 0.5), (130, 0), (170, 14)),
                   {"type": "Image", "sprite": "white", "color": [0.35, 0.85, 0.35, 1], "imageType": "Filled"}]),
        ui("Value", [rt((1, 0.5), (1, 0.5), (-24, 0), (44, 30)), text("100", 18)]),
    ]),
    ui("Ammo", [rt((1, 0), (1, 0), (-160, 170), (240, 60)),
                {"type": "Image", "sprite": "panel", "color": PANEL, "raycastTarget": False}], [
        ui("Rounds", [rt((0, 0.5), (0, 0.5), (60, 4), (100, 44)), text("30", 34, align="MiddleRight")]),
        ui("ClipSize", [rt((0, 0.5), (0, 0.5), (140, 0), (60, 30)),
                        text("30", 18, color=(0.8, 0.8, 0.7, 1), align="MiddleLeft", style="Normal")]),
        ui("GrenadeIcon", [rt((1, 0.5), (1, 0.5), (-52, 0), (16, 16)),
                           {"type": "Image", "sprite": "circle", "color": [0.45, 0.5, 0.3, 1], "raycastTarget": False}]),
        ui("Grenades", [rt((1, 0.5), (1, 0.5), (-24, 0), (32, 24)),
                        text("10", 16, color=(0.85, 0.76, 0.52, 1), align="MiddleLeft", style="Bold")]),
    ]),
    # Shown instead of the gun figures while the knife is held (KnifeHandler).
    ui("Knife", [rt((1, 0), (1, 0), (-160, 170), (240, 60)),
                 {"type": "Image", "sprite": "panel", "color": PANEL, "raycastTarget": False}], [
        ui("Icon", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (120, 40)),
                    {"type": "Image", "sprite": "weapon_knife", "color": [0.9, 0.9, 0.85, 1], "raycastTarget": False}]),
    ], active=False),
    ui("LowAmmo", [rt((0.5, 0.5), (0.5, 0.5), (0, -70), (260, 30)), text("LOW AMMO", 20, color=(1, 0.75, 0.2, 1))],
       active=False),
    ui("Reloading", [rt((0.5, 0.5), (0.5, 0.5), (0, -70), (260, 30)), text("RELOADING", 20, color=(1, 1, 1, 1))],
       active=False),
    ui("HealthKitHint", [rt((0, 1), (0, 1), (250, -80), (300, 26)),
                         text("LOW HEALTH: USE A FIRST-AID KIT", 14, color=(1, 0.9, 0.5, 1), style="Normal")],
       active=False),
])

# The weapon table: one in-play weapon per ID, each inactive until the
# selector draws it. Paths are from each weapon's root: ../ is WeaponRoot,
# ../../ the Head, ../../../ the MainCamera.
WEAPON_COUNT = 32
WEAPON_KIND = {2: "shotgun", 12: "shotgun", 25: "shotgun", 23: "knife", 31: "remoter"}
GUN_REFS = {"weaponcamera": "../../../WeaponCamera", "head": "../..", "weaponfirer": "../../../RayFirer",
            "player": "../../../..", "grenadethrower": "../GrenadeHands"}
WEAPON_REFS = {
    "genericShooter": GUN_REFS,
    "shotgun": GUN_REFS,
    "knife": {"weaponcamera": "../../../WeaponCamera", "rayfirer": "../../../RayFirer", "player": "../../../..",
              "grenadethrower": "../GrenadeHands"},
    "remoter": {"weaponcamera": "../../../WeaponCamera", "player": "../../../.."},
}

def weapon(i):
    kind = WEAPON_KIND.get(i, "genericShooter")
    comp = dict(WEAPON_REFS[kind])
    comp["type"] = kind
    comps = [comp]
    if kind == "knife":
        comps.append({"type": "KnifeHandler", "crossHairCG": "../../../../PlayerHUD/Crosshair", "knifObj": "../../../../PlayerHUD/Knife",
                      "objToDisable": ["../../../../PlayerHUD/Ammo"]})
    return {"name": "Weapon_%d" % i, "template": "weapon_%d" % i, "active": False, "components": comps}

# ---------------------------------------------------------------- grenades

OLIVE = [0.3, 0.34, 0.2, 1]
DARK_OLIVE = [0.2, 0.23, 0.13, 1]
STEEL = [0.42, 0.43, 0.46, 1]
SLEEVE = [0.33, 0.3, 0.22, 1]
SKIN = [0.8, 0.62, 0.5, 1]

def part(name, mesh, pos, scale, color, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color, "castShadows": False}]}
    if rot: o["rotation"] = list(rot)
    return o

def grenade_model():
    """A low-poly hand grenade about 11 cm tall: body with a band, fuze cap, lever."""
    return [part("Body", "Sphere", (0, 0, 0), (0.095, 0.11, 0.095), OLIVE),
            part("Band", "Cylinder", (0, 0, 0), (0.1, 0.006, 0.1), DARK_OLIVE),
            part("Cap", "Cylinder", (0, 0.06, 0), (0.034, 0.014, 0.034), STEEL),
            part("Lever", "Cube", (0.018, 0.035, 0), (0.012, 0.07, 0.02), STEEL, rot=(0, 0, -12))]

def key(t, v): return [round(t, 3), list(v)]

# The hands' clips animate "Arm" (and the grenade it holds). "Get" raises the
# grenade into view and, at its end, asks for the throw; "throwAnim" draws the
# arm back, swings it forward and lets go at RELEASE. The whole throw must end
# well inside the 1.2 s the held weapon shows the hands. The weapon camera's
# narrow view magnifies what is near it, so the arm is drawn at half size.
ARM_DOWN, ARM_READY = (0.12, -0.3, 0.38), (0.11, -0.085, 0.4)
ARM_BACK, ARM_FORWARD, ARM_GONE = (0.13, -0.03, 0.34), (0.07, -0.05, 0.5), (0.07, -0.3, 0.42)
GET_LENGTH, THROW_LENGTH, RELEASE = 0.35, 0.55, 0.3
get_clip = {"name": "Get", "length": GET_LENGTH, "curves": [
    {"path": "Arm", "property": "position", "keys": [key(0, ARM_DOWN), key(GET_LENGTH, ARM_READY)]},
    {"path": "Arm", "property": "rotation", "keys": [key(0, (25, 0, 0)), key(GET_LENGTH, (0, 0, 0))]},
    {"path": "Arm/HeldGrenade", "property": "scale", "keys": [key(0, (1, 1, 1))]}],
    "events": [{"time": GET_LENGTH, "function": "TriggerThrowAnimation"}]}
throw_clip = {"name": "throwAnim", "length": THROW_LENGTH, "curves": [
    {"path": "Arm", "property": "position", "keys": [key(0, ARM_READY), key(0.18, ARM_BACK), key(RELEASE, ARM_FORWARD),
                                                    key(THROW_LENGTH, ARM_GONE)]},
    {"path": "Arm", "property": "rotation", "keys": [key(0, (0, 0, 0)), key(0.18, (-45, 8, 0)), key(RELEASE, (35, -5, 0)),
                                                    key(THROW_LENGTH, (50, 0, 0))]},
    {"path": "Arm/HeldGrenade", "property": "scale", "keys": [key(0, (1, 1, 1)), key(RELEASE - 0.001, (1, 1, 1)),
                                                             key(RELEASE, (0, 0, 0))]}],
    "events": [{"time": RELEASE, "function": "ThrowGrenade"}]}

def layered(objs, layer):
    for o in objs:
        o["layer"] = layer
        layered(o.get("children", []), layer)
    return objs

grenade_hands = {
    "name": "GrenadeHands", "active": False, "layer": WEAPON_LAYER,
    "components": [
        {"type": "Animation", "playAutomatically": False, "clips": [get_clip, throw_clip]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "throwgrenade", "throwforce": 200, "projectile": "@grenade",
         "grenadeThrowPosition": "~/MainCamera/Head/WeaponRoot/GrenadeHands/ThrowPoint", "throwSound": "grenade_pin",
         "player": "~"},
    ],
    "children": layered([
        # Where the grenade leaves the hand: ahead of the view and to the right,
        # clear of the player's own capsule.
        {"name": "ThrowPoint", "position": [0.18, -0.05, 0.6]},
        {"name": "Arm", "position": list(ARM_DOWN), "children": [
            part("Sleeve", "Cube", (0, -0.025, -0.08), (0.045, 0.045, 0.15), SLEEVE),
            part("Hand", "Cube", (0, 0, 0.005), (0.04, 0.03, 0.045), SKIN),
            {"name": "HeldGrenade", "position": [0, 0.022, 0.015], "children": [
                {"name": "Model", "scale": [0.42, 0.42, 0.42], "children": grenade_model()}]},
        ]},
    ], WEAPON_LAYER),
}

weapon_root = {"name": "WeaponRoot", "layer": WEAPON_LAYER,
               # The held weapon lags a little behind the view as it turns; kept small so
               # the sights stay on the crosshair.
               "components": [{"type": "Animator", "runtimeAnimatorController": "player_weapon"},
                              {"type": "WeaponSway", "amount": 0.02, "maxAmount": 0.04, "rotationAmount": 3,
                               "maxRotationmount": 4}],
               "children": [weapon(i) for i in range(WEAPON_COUNT)] + [grenade_hands]}

# What each surface a shot strikes throws up (the firer's tag table): dust
# tinted by the surface, sparks off metal and glass, splinters off wood, blood
# off soldiers.
IMPACTS = {"impactnormal": "@impact_dust", "impactconcrete": "@impact_dust", "impactnodecal": "@impact_dust",
           "impactmetal": "@impact_sparks", "impactglass": "@impact_sparks", "impactwood": "@impact_wood",
           "impactblood": "@impact_blood", "impactmelee": "@impact_dust", "impactmeleeBlood": "@impact_blood"}

camera = {
    "name": "MainCamera", "tag": "MainCamera", "position": [0, 1.75, 0],
    "components": [
        {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 400, "cullingMask": MAIN_CULL},
        {"type": "AudioListener"},
        {"type": "camerarotate"},
    ],
    "children": [
        {"name": "RayFirer", "components": [dict({"type": "raycastfire", "mask": FIRER_MASK, "crossHair": "~/PlayerHUD/Crosshair",
                                                  "hitMarker": "~/PlayerHUD/Crosshair/HitMarker#HitMarker",
                                                  "lineprefab": "@player_tracer"}, **IMPACTS)]},
        {"name": "WeaponCamera", "components": [
            {"type": "Camera", "fieldOfView": 32, "nearClipPlane": 0.01, "farClipPlane": 10, "depth": 1,
             "clearFlags": "Depth", "cullingMask": 1 << WEAPON_LAYER}]},
        {"name": "Head", "components": [{"type": "Animator", "runtimeAnimatorController": "player_head"},
                                        {"type": "CameraShake", "shakeAmount": 0.06}],
         "children": [weapon_root]},
    ],
}

player = {
    "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
    "components": [
        {"type": "CharacterController", "height": 2, "radius": 0.4, "center": [0, 1, 0], "stepOffset": 0.4,
         "slopeLimit": 45},
        {"type": "playerrotate"},
        {"type": "weaponselector", "ammotext": "~/PlayerHUD/Ammo/Rounds", "clipSizeTM": "~/PlayerHUD/Ammo/ClipSize",
         "grenadetext": "~/PlayerHUD/Ammo/Grenades", "AIM": "~/PlayerHUD/Crosshair", "switchsound": "weapon_switch",
         "myaudioSource": "~/Effects",
         "Weapons": ["~/MainCamera/Head/WeaponRoot/Weapon_%d" % i for i in range(WEAPON_COUNT)]},
        {"type": "playercontroller",
         "mycamera": "~/MainCamera", "recoilCamera": "~/MainCamera", "head": "~/MainCamera/Head",
         "weaponroot": "~/MainCamera/Head/WeaponRoot", "controller": "~", "rFire": "~/MainCamera/RayFirer",
         "healthtext": "~/PlayerHUD/Health/Value", "healthBar": ["~/PlayerHUD/Health/Bar"],
         "damageScreen": "~/PlayerHUD/DamageScreen", "crossHair": "~/PlayerHUD/Crosshair",
         "lowAmmoTM": "~/PlayerHUD/LowAmmo", "reloadingTM": "~/PlayerHUD/Reloading",
         "insulinTutorial": ["~/PlayerHUD/HealthKitHint"],
         "myAudioSource": "~/Footsteps", "myAudioSource2": "~/Effects",
         "walkloop": "footstep_1", "runloop": "footstep_2", "crouchloop": "footstep_3", "climbloop": "footstep_4",
         "jumpclip": "jump", "landclip": "land", "hurtsounds": ["hurt_1", "hurt_2"],
         "falldamage": 10, "mask": 1,
         "Deadplayer": "@player_dead", "TDM_Deadplayer": "@player_dead_tdm"},
    ],
    "children": [
        {"name": "Footsteps", "components": [{"type": "AudioSource", "playOnAwake": False, "loop": True, "volume": 0.5}]},
        {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": False}]},
        camera,
        hud,
    ],
}

write(os.path.join("templates", "player.json"),
      "// The first-person player: capsule mover, controller, look, weapon selector, view and weapon cameras, weapon root with the grenade-throwing hands, and its own HUD layer.\n",
      player)

# The thrown grenade and its explosion, both on the "ignore raycast" layer so
# neither the player's rays nor the view-centre tracking stop at them. The
# grenade's mass makes the hands' push of (0, 50, 200) over one physics step a
# throw of about 10 m/s.
IGNORE_RAYCAST = 2

grenade = {
    "name": "Grenade", "layer": IGNORE_RAYCAST,
    "components": [
        {"type": "Rigidbody", "mass": 0.4, "drag": 0.05, "angularDrag": 1.5},
        {"type": "SphereCollider", "radius": 0.055},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40},
        {"type": "GrenadeFuse", "fuseTime": 2, "explosion": "@grenade_explosion", "bounciness": 0.35, "impactFriction": 0.5,
         "bounceSound": "hit_impact", "audioSource": "~"},
        # A tumble as it leaves the hand.
        {"type": "AddForce", "TurqueForce": [0.02, 0.01, 0.02], "RandomTurque": True},
    ],
    "children": [{"name": "Model", "children": grenade_model()}],
}
write(os.path.join("templates", "grenade.json"),
      "// A thrown hand grenade: bounces, and explodes (grenade_explosion) 2 s after it leaves the hand.\n", grenade)

def burst(name, lifetime, speed, size, colors, count, angle, gravity=0.0, additive=False, variation=0.6):
    return {"name": name, "components": [{
        "type": "ParticleSystem", "looping": False, "duration": 0.3, "startLifetime": lifetime, "startSpeed": speed,
        "speedVariation": variation, "startSize": size[0], "endSize": size[1], "startColor": colors[0],
        "endColor": colors[1], "gravityModifier": gravity, "emissionRate": 0, "burstCount": count,
        "maxParticles": count, "shapeAngle": angle, "additive": additive}]}

def debris(i):
    return {"name": "Debris%d" % i, "layer": IGNORE_RAYCAST, "position": [0.05 * (i - 2), 0.03 * (i % 3), 0.15],
            "scale": [0.06, 0.045, 0.07],
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.16, 0.15, 0.13, 1]},
                           {"type": "Rigidbody", "mass": 0.6, "drag": 0.2},
                           {"type": "BoxCollider"},
                           {"type": "AddForce", "Force": [30, 20, 30], "RandomForce": True,
                            "TurqueForce": [0.002, 0.002, 0.002], "RandomTurque": True}]}

# The explosion turns its forward up (myrotation), so the cone-shaped bursts
# rise from the ground.
explosion = {
    "name": "GrenadeExplosion", "layer": IGNORE_RAYCAST,
    "components": [
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 6, "maxDistance": 150},
        # One sound only: listed twice, since the draw never takes entry 0.
        {"type": "explosionForce", "radius": 5, "power": 200, "waitTime": 5, "damage": 150,
         "explodeSounds": ["explosion", "explosion"], "myrotation": [-90, 0, 0], "myaudio": "~"},
    ],
    "children": [
        burst("Core", 0.14, 0.5, (3.2, 1.6), ([1, 0.95, 0.75, 1], [1, 0.7, 0.3, 0]), 2, 10, additive=True),
        burst("Fireball", 0.65, 6, (1.1, 3.0), ([1, 0.62, 0.22, 0.95], [0.6, 0.15, 0.04, 0]), 36, 180, additive=True),
        burst("Smoke", 2.2, 2.5, (1.0, 3.4), ([0.24, 0.23, 0.21, 0.85], [0.36, 0.35, 0.33, 0]), 24, 60, gravity=-0.04,
              variation=0.7),
        # Dust thrown out low along the ground, and a column that keeps rising.
        burst("DustRing", 1.1, 8, (0.6, 2.6), ([0.62, 0.55, 0.44, 0.7], [0.62, 0.55, 0.44, 0]), 26, 88, gravity=0.05,
              variation=0.5),
        dict(burst("Column", 3.2, 1.8, (1.2, 4.2), ([0.2, 0.19, 0.18, 0.7], [0.32, 0.31, 0.3, 0]), 8, 20,
                   gravity=-0.05, variation=0.5),
             components=[dict(burst("Column", 3.2, 1.8, (1.2, 4.2), ([0.2, 0.19, 0.18, 0.7], [0.32, 0.31, 0.3, 0]), 8,
                                    20, gravity=-0.05, variation=0.5)["components"][0],
                              duration=1.6, emissionRate=12, maxParticles=48)]),
        burst("Sparks", 0.9, 10, (0.07, 0.02), ([1, 0.88, 0.5, 1], [1, 0.4, 0.1, 0]), 30, 75, gravity=1.0),
        {"name": "Flash", "position": [0, 0, 0.6], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.72, 0.38, 1], "intensity": 0, "range": 8},
            {"type": "Animation", "clip": "flash", "clips": [{"name": "flash", "length": 0.35, "curves": [
                {"property": "Light.intensity", "keys": [[0, 3.5], [0.35, 0]]}]}]}]},
    ] + [debris(i) for i in range(5)],
}
write(os.path.join("templates", "grenade_explosion.json"),
      "// A grenade's explosion: pushes rigid bodies and hurts enemies within 5 m, with fire, smoke, sparks, a flash and debris.\n",
      explosion)

def dead(name, handler, comment):
    comps = [{"type": "PlayerDyingHandlerScript"}] if handler else []
    o = {"name": name, "components": comps + [{"type": "Animation", "clip": "fall", "clips": [
            {"name": "fall", "length": 1.2, "wrapMode": "ClampForever", "curves": [
                {"path": "View", "property": "position", "keys": [[0, [0, 1.75, 0]], [1.2, [0, 0.35, 0]]]},
                {"path": "View", "property": "rotation", "keys": [[0, [0, 0, 0]], [1.2, [-20, 0, 75]]]}]}]}],
         "children": [{"name": "View", "tag": "MainCamera", "position": [0, 1.75, 0],
                       "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05,
                                       "farClipPlane": 400}, {"type": "AudioListener"}]},
                      ui("Overlay", [{"type": "Canvas", "sortingOrder": 10}, rt((0, 0), (1, 1), (0, 0), (0, 0)),
                                     {"type": "Image", "sprite": "vignette", "color": [0.6, 0.02, 0.02, 0.6],
                                      "raycastTarget": False}])]}
    write(os.path.join("templates", name + ".json"), comment, o)

dead("player_dead", True, "// The fallen player of a story mission: the view drops to the ground, then the mission-failed screen opens.\n")
dead("player_dead_tdm", False, "// The fallen player of a team deathmatch: the view drops to the ground while the match manager respawns the player.\n")

# ---------------------------------------------------------------- shot effects
# On "ignore raycast", so nothing aims at or stops on them. An impact's up
# axis is the surface normal (the firer turns it so); its bursts are turned
# to spray along it.

def spray(name, lifetime, speed, size, colors, count, angle, gravity=0.0, additive=False, variation=0.6):
    o = burst(name, lifetime, speed, size, colors, count, angle, gravity, additive, variation)
    o["rotation"] = [-90, 0, 0]
    return o

def impact(name, comment, sound, children, tint=False):
    o = {"name": name, "layer": IGNORE_RAYCAST, "components": [
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40,
             "volume": 0.6},
            {"type": "HitEffect", "m_HitSounds": [sound] if sound else [], "m_HitEffectLifeTime": 1.5,
             "tintFromSurface": tint}],
         "children": layered(children, IGNORE_RAYCAST)}
    write(os.path.join("templates", name + ".json"), "// " + comment + "\n", o)

impact("impact_dust", "A bullet striking stone, earth or a wall: a puff of dust and flying grit, in the surface's colour.",
       "hit_impact", [
           spray("Puff", 0.7, 1.2, (0.12, 0.45), ([0.75, 0.7, 0.6, 0.75], [0.75, 0.7, 0.6, 0]), 6, 35, gravity=-0.02),
           spray("Grit", 0.45, 3.5, (0.035, 0.025), ([0.45, 0.42, 0.36, 1], [0.4, 0.38, 0.34, 0.6]), 6, 40, gravity=1.2)],
       tint=True)
impact("impact_sparks", "A bullet striking metal: a fan of hot sparks and a wisp of smoke.", "hit_impact", [
    spray("Sparks", 0.28, 5, (0.04, 0.015), ([1, 0.9, 0.55, 1], [1, 0.45, 0.1, 0]), 10, 45, gravity=1.0, additive=True),
    spray("Flash", 0.06, 0.1, (0.22, 0.1), ([1, 0.85, 0.5, 1], [1, 0.6, 0.2, 0]), 1, 5, additive=True),
    spray("Smoke", 0.6, 0.6, (0.08, 0.3), ([0.35, 0.35, 0.35, 0.5], [0.35, 0.35, 0.35, 0]), 3, 25, gravity=-0.03)])
impact("impact_wood", "A bullet striking wood: splinters and a little sawdust.", "hit_impact", [
    spray("Splinters", 0.5, 3, (0.05, 0.035), ([0.55, 0.38, 0.2, 1], [0.45, 0.3, 0.16, 0.7]), 7, 40, gravity=1.3),
    spray("Dust", 0.6, 0.9, (0.1, 0.32), ([0.62, 0.5, 0.34, 0.6], [0.62, 0.5, 0.34, 0]), 4, 30, gravity=-0.02)])
impact("impact_blood", "A bullet striking a soldier: a red mist and droplets.", None, [
    spray("Mist", 0.35, 0.8, (0.1, 0.32), ([0.55, 0.03, 0.03, 0.85], [0.4, 0.02, 0.02, 0]), 5, 40),
    spray("Drops", 0.4, 2.5, (0.04, 0.03), ([0.5, 0.02, 0.02, 1], [0.35, 0.01, 0.01, 0.6]), 6, 50, gravity=1.4)])

# The tracer: a streak from the muzzle to where the round struck, gone after
# three frames.
write(os.path.join("templates", "player_tracer.json"),
      "// The player's tracer: a short-lived streak from the muzzle to the point struck.\n",
      {"name": "PlayerTracer", "layer": IGNORE_RAYCAST, "components": [
          {"type": "LineRenderer", "width": 0.018, "color": [1, 0.88, 0.55, 0.75]},
          {"type": "TracerScript", "despawnTime": 0.05}]})
