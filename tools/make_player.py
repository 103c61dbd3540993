#!/usr/bin/env python3
"""Makes the player content: assets/templates/player.json (the first-person
player: capsule mover, controller, look components, weapon selector with the
weapon table of weapon_<id>.json, view and weapon cameras, weapon root and
the player's own HUD layer), the two dead-body templates player_dead.json
(story) and player_dead_tdm.json (team deathmatch), and the "Controller"
scene.

    tools/make_player.py            # rewrite the files in assets/
    tools/make_player.py /tmp/out   # somewhere else first
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")


def write(rel, comment, obj):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(comment + json.dumps(obj, indent=1) + "\n")


# The player's capsule is on its own layer, which its own rays skip; the held
# weapon is on the weapon layer, drawn only by the weapon camera.
PLAYER_LAYER = 8
WEAPON_LAYER = 9
ALL = 0xFFFFFFFF
FIRER_MASK = ALL & ~(1 << 2) & ~(1 << PLAYER_LAYER) & ~(1 << WEAPON_LAYER)
MAIN_CULL = ALL & ~(1 << WEAPON_LAYER)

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
    ui("Crosshair", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (44, 44)),
                     {"type": "Image", "sprite": "crosshair", "color": [0.6, 1, 0.6, 0.9], "raycastTarget": False},
                     {"type": "Animator", "runtimeAnimatorController": "player_crosshair"}]),
    ui("Health", [rt((0, 1), (0, 1), (250, -40), (260, 40)),
                  {"type": "Image", "sprite": "panel", "color": [0, 0, 0, 0.45], "raycastTarget": False}], [
        ui("Icon", [rt((0, 0.5), (0, 0.5), (22, 0), (26, 26)),
                    {"type": "Image", "sprite": "icon_health", "color": [0.9, 0.25, 0.2, 1], "raycastTarget": False}]),
        ui("BarBack", [rt((0, 0.5), (0, 0.5), (130, 0), (170, 14)),
                       {"type": "Image", "sprite": "white", "color": [0.15, 0.15, 0.15, 0.8], "raycastTarget": False}]),
        ui("Bar", [rt((0, 0.5), (0, 0.5), (130, 0), (170, 14)),
                   {"type": "Image", "sprite": "white", "color": [0.35, 0.85, 0.35, 1], "imageType": "Filled"}]),
        ui("Value", [rt((1, 0.5), (1, 0.5), (-24, 0), (44, 30)), text("100", 18)]),
    ]),
    ui("Ammo", [rt((1, 0), (1, 0), (-160, 170), (240, 60)),
                {"type": "Image", "sprite": "panel", "color": [0, 0, 0, 0.45], "raycastTarget": False}], [
        ui("Rounds", [rt((0, 0.5), (0, 0.5), (60, 4), (100, 44)), text("30", 34, align="MiddleRight")]),
        ui("ClipSize", [rt((0, 0.5), (0, 0.5), (140, 0), (60, 30)),
                        text("30", 18, color=(0.8, 0.8, 0.7, 1), align="MiddleLeft", style="Normal")]),
        ui("GrenadeIcon", [rt((1, 0.5), (1, 0.5), (-52, 0), (16, 16)),
                           {"type": "Image", "sprite": "circle", "color": [0.45, 0.5, 0.3, 1], "raycastTarget": False}]),
        ui("Grenades", [rt((1, 0.5), (1, 0.5), (-24, 0), (32, 24)),
                        text("10", 16, color=(0.85, 0.76, 0.52, 1), align="MiddleLeft", style="Bold")]),
    ]),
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
WEAPON_KIND = {23: "knife", 31: "remoter"}
WEAPON_REFS = {
    "genericShooter": {"weaponcamera": "../../../WeaponCamera", "head": "../..", "rayfirer": "../../../RayFirer",
                       "player": "../../../.."},
    "knife": {"weaponcamera": "../../../WeaponCamera", "rayfirer": "../../../RayFirer", "player": "../../../.."},
    "remoter": {"weaponcamera": "../../../WeaponCamera", "player": "../../../.."},
}

def weapon(i):
    kind = WEAPON_KIND.get(i, "genericShooter")
    comp = dict(WEAPON_REFS[kind])
    comp["type"] = kind
    return {"name": "Weapon_%d" % i, "template": "weapon_%d" % i, "active": False, "components": [comp]}

weapon_root = {"name": "WeaponRoot", "layer": WEAPON_LAYER,
               "components": [{"type": "Animator", "runtimeAnimatorController": "player_weapon"}],
               "children": [weapon(i) for i in range(WEAPON_COUNT)]}

camera = {
    "name": "MainCamera", "tag": "MainCamera", "position": [0, 1.75, 0],
    "components": [
        {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 400, "cullingMask": MAIN_CULL},
        {"type": "AudioListener"},
        {"type": "camerarotate"},
    ],
    "children": [
        {"name": "RayFirer", "components": [{"type": "raycastfire", "mask": FIRER_MASK, "crossHair": "~/PlayerHUD/Crosshair"}]},
        {"name": "WeaponCamera", "components": [
            {"type": "Camera", "fieldOfView": 32, "nearClipPlane": 0.01, "farClipPlane": 10, "depth": 1,
             "clearFlags": "Depth", "cullingMask": 1 << WEAPON_LAYER}]},
        {"name": "Head", "components": [{"type": "Animator", "runtimeAnimatorController": "player_head"}],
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
      "// The first-person player: capsule mover, controller, look, weapon selector, view and weapon cameras, weapon root and its own HUD layer.\n",
      player)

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


# ---------------------------------------------------------------- the "Controller" scene

def write_controller():
    """The player and the solo scene's HUD (without the mission manager's reward
    panel), loaded additively over an episode scene. The HUD is copied from
    GamePlay.json so the two stay alike: run this again after changing it."""
    import copy
    path = os.path.join(ROOT, "assets", "scenes", "GamePlay.json")
    lines = open(path).read().splitlines(keepends=True)
    scene = json.loads("".join(l for l in lines if not l.strip().startswith("//")))
    hud = copy.deepcopy([o for o in scene["objects"] if o["name"] == "HUD"][0])
    hud["children"] = [c for c in hud["children"] if c["name"] != "RewardPanel"]
    ctrl = {"objects": [hud, {"name": "Player", "template": "player"}]}
    write(os.path.join("scenes", "Controller.json"),
          "// The player controller and the HUD, loaded over an episode scene (which places the player).\n", ctrl)


write_controller()
