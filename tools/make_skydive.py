#!/usr/bin/env python3
"""Makes the jump opening's rig: assets/templates/skydive.json (three
low-poly transport planes with their cabin cameras and jump buttons, the
routes over the area, the jump, canopy and landing triggers, the landing
zone's ground marks, the falling body with its canopy, its follow camera and
its open button) and assets/templates/paratrooper.json (the enemy who jumps
after the player and fights once landed).

Every area of the gameplay scene lies on the same 80 x 80 site with its
player spawn points along the south wall, so one rig serves them all: the
planes cross the site along +x over the spawn side, and the landing zone
covers the spawn points.

These files are made only here: change this script, run it and commit both
(the CTest test generated_assets fails while a file differs).

    tools/make_skydive.py            # rewrite the files in assets/
    tools/make_skydive.py /tmp/out   # somewhere else first
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")

ZONE = [6, 1, -30]        # the landing trigger's centre, over the spawn points
ZONE_SIZE = [32, 2, 12]
AREA_HALF = [34, 34]      # beyond this the wind carries the falling body back in
JUMP_X = 0                # the exit trigger: a player still aboard here is put out
OPEN_Y = 35               # the canopy trigger's height
ROUTE_FROM, ROUTE_TO = -90, 60

# Three plane sets: livery, altitude, the line they fly along (z) and the
# flight's length in seconds.
PLANES = [
    {"livery": [0.33, 0.38, 0.25, 1], "trim": [0.22, 0.25, 0.17, 1], "y": 80, "z": -30, "speed": 11},
    {"livery": [0.46, 0.49, 0.52, 1], "trim": [0.3, 0.32, 0.35, 1], "y": 90, "z": -28, "speed": 12},
    {"livery": [0.62, 0.55, 0.4, 1], "trim": [0.43, 0.37, 0.26, 1], "y": 75, "z": -32, "speed": 10},
]

CABIN_DARK = [0.16, 0.17, 0.15, 1]
CABIN_FLOOR = [0.24, 0.24, 0.22, 1]
CAMO = [0.3, 0.36, 0.22, 1]
ENEMY_CAMO = [0.42, 0.34, 0.24, 1]
SKIN = [0.78, 0.62, 0.5, 1]
CANOPY = [0.44, 0.5, 0.3, 1]
ENEMY_CANOPY = [0.55, 0.2, 0.16, 1]


def box(name, pos, scale, color, mesh="Cube", rot=None, unlit=False, shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if unlit:
        r["unlit"] = True
    if not shadows:
        r["castShadows"] = False
    o = {"name": name, "position": pos, "scale": scale, "components": [r]}
    if rot:
        o["rotation"] = rot
    return o


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def label(text, size, color=(1, 1, 1, 1), style="Bold"):
    return {"name": "Label", "components": [FULL, {"type": "Text", "text": text, "fontSize": size, "color": list(color),
                                                   "alignment": "MiddleCenter", "fontStyle": style}]}


def round_button(name, pos, text, target, op, color):
    return {"name": name, "components": [rect((1, 0), pos, (150, 150)),
                                         {"type": "Image", "sprite": "circle", "color": color},
                                         {"type": "Button", "onClick": [{"target": target, "op": op}]}],
            "children": [label(text, 24)]}


def hint(text):
    return {"name": "Hint", "components": [rect((0.5, 1), (0, -110), (900, 40)),
                                           {"type": "Text", "text": text, "fontSize": 22, "color": [1, 1, 1, 0.9],
                                            "alignment": "MiddleCenter", "fontStyle": "Bold"}]}


def trooper(name, pos, color):
    """A seated trooper of the cabin."""
    return {"name": name, "position": pos, "children": [
        box("Torso", [0, 0, 0], [0.5, 0.55, 0.4], color, mesh="Capsule", shadows=False),
        box("Head", [0, 0.7, 0], [0.3, 0.3, 0.3], SKIN, mesh="Sphere", shadows=False),
        box("Helmet", [0, 0.82, 0], [0.34, 0.18, 0.34], CABIN_DARK, mesh="Sphere", shadows=False),
    ]}


def plane(i, p):
    """A plane facing +z in its own frame (it flies with a yaw of 90: along world +x).
    The fuselage is four slabs with the rear left open (the ramp), so its
    cabin camera sees out of the back whichever faces the renderer draws."""
    liv, trim = p["livery"], p["trim"]
    me = "~/Flight/Plane%d" % i
    hull = [
        box("Floor", [0, -1.4, 0], [3.0, 0.15, 15], CABIN_FLOOR),
        box("Roof", [0, 1.4, 0], [3.0, 0.15, 15], liv),
        box("Left", [-1.5, 0, 0], [0.15, 2.9, 15], liv),
        box("Right", [1.5, 0, 0], [0.15, 2.9, 15], liv),
        box("Front", [0, 0, 7.5], [3.0, 2.9, 0.15], CABIN_DARK),
        box("Nose", [0, -0.2, 8.6], [2.6, 2.4, 2.2], liv, mesh="Sphere"),
        box("Cockpit", [0, 0.6, 9.1], [1.6, 0.5, 1.0], [0.1, 0.12, 0.16, 1]),
        box("Ramp", [0, -2.0, -8.6], [2.8, 0.12, 2.6], trim, rot=[25, 0, 0]),
        box("TailBoom", [0, 1.2, -9.5], [1.6, 0.6, 4.5], liv),
        box("Fin", [0, 3.0, -10.8], [0.2, 3.2, 2.4], trim),
        box("Tailplane", [0, 1.5, -11.0], [8.5, 0.15, 1.8], trim),
        box("Wing", [0, 1.6, 1.0], [26, 0.3, 3.4], liv),
    ]
    for k, x in enumerate([-8.5, -4.5, 4.5, 8.5]):
        hull.append(box("Engine%d" % k, [x, 1.0, 2.2], [0.9, 1.6, 0.9], trim, mesh="Cylinder", rot=[90, 0, 0]))
        hull.append(box("Prop%d" % k, [x, 1.0, 3.9], [2.4, 0.15, 0.1], CABIN_DARK))
    cabin = [
        box("BenchLeft", [-1.1, -0.95, -1], [0.5, 0.12, 11], CABIN_DARK),
        box("BenchRight", [1.1, -0.95, -1], [0.5, 0.12, 11], CABIN_DARK),
        box("JumpLight", [0, 1.2, -6.8], [0.5, 0.2, 0.2], [0.2, 1.0, 0.3, 1], unlit=True, shadows=False),
        box("Cargo", [0, -1.0, 5.5], [1.6, 0.8, 1.2], trim),
    ]
    for k, z in enumerate([3.0, 1.0, -1.0, -3.0]):
        cabin.append(trooper("Trooper%d" % (2 * k), [-1.05, -0.45, z], CAMO))
        cabin.append(trooper("Trooper%d" % (2 * k + 1), [1.05, -0.45, z - 1.0], CAMO))
    jump_ui = {"name": "JumpUI", "components": [{"type": "Canvas", "sortingOrder": 30}, FULL], "children": [
        round_button("JumpButton", (-130, 130), "JUMP", me, "Jump", [0.85, 0.55, 0.15, 0.85]),
        hint("Green light: JUMP (Space / gamepad A)"),
    ]}
    camera = {"name": "PlaneCamera", "position": [0, 0.35, 6.2], "rotation": [8, 180, 0],
              "components": [{"type": "Camera", "depth": 5, "fieldOfView": 70, "nearClipPlane": 0.1},
                             {"type": "AudioListener"}],
              "children": [jump_ui]}
    return {
        "name": "Plane%d" % i,
        "active": False,
        "position": [ROUTE_FROM, p["y"], p["z"]],
        "rotation": [0, 90, 0],
        "components": [
            {"type": "PlaneMove", "StartPoint": "~/Flight/Route%d/Start" % i, "EndPoint": "~/Flight/Route%d/End" % i,
             "Speed": p["speed"], "PlayerThings": ["~/Flight/DiveCamera", "~/Flight/Diver", "~/Flight/DiveUI"],
             "PlaneCamera": me + "/PlaneCamera", "PlaneExitPoint": me + "/ExitPoint", "Enemys": ["@paratrooper"],
             "EnemystoDeply": 2, "EnemyDeployDely": 0.5},
            {"type": "BoxCollider", "isTrigger": True, "size": [3.2, 3.2, 17]},
        ],
        "children": [{"name": "Hull", "children": hull}, {"name": "Cabin", "children": cabin}, camera,
                     {"name": "ExitPoint", "position": [0, -2.4, -10.5]}],
    }


def route(i, p):
    return {"name": "Route%d" % i, "children": [{"name": "Start", "position": [ROUTE_FROM, p["y"], p["z"]]},
                                               {"name": "End", "position": [ROUTE_TO, p["y"], p["z"]]}]}


def jumper_body(color, helmet):
    """The body of a jumper: leans by its animator (belly down in the fall)."""
    return {"name": "Body", "position": [0, 0.9, 0],
            "components": [{"type": "Animator", "runtimeAnimatorController": "skydiver"}, {"type": "SkyDivePose"}],
            "children": [
                box("Torso", [0, 0, 0], [0.6, 0.9, 0.6], color, mesh="Capsule"),
                box("Head", [0, 0.75, 0], [0.34, 0.34, 0.34], SKIN, mesh="Sphere"),
                box("Helmet", [0, 0.86, 0], [0.38, 0.2, 0.38], helmet, mesh="Sphere"),
                box("Pack", [0, 0.15, -0.35], [0.5, 0.6, 0.25], helmet),
            ]}


def canopy(color, size):
    """The canopy, packed (scale 0) until its animator unfolds it; lines run down to the body."""
    w, h, d = size
    lines = [box("Line%d" % k, [sx * 0.32, -0.55, sz * 0.32], [0.02, 1.1, 0.02], [0.85, 0.85, 0.8, 1],
                 mesh="Cylinder", rot=[sz * -12, 0, sx * 12], shadows=False)
             for k, (sx, sz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)])]
    return {"name": "Canopy", "position": [0, 4.4, 0], "scale": [0, 0, 0],
            "components": [{"type": "Animator", "runtimeAnimatorController": "parachute"},
                           {"type": "SkyDivePose", "openScale": [w, h, d]}],
            "children": [box("Dome", [0, 0.2, 0], [1, 0.55, 1], color, mesh="Sphere"),
                         box("Skirt", [0, 0, 0], [1.02, 0.08, 1.02], [0.85, 0.85, 0.8, 1], mesh="Cylinder")] + lines}


def diver():
    speed_lines = [box("Line%d" % k, [x, 3.5 + (k % 3), z], [0.03, 3.5, 0.03], [1, 1, 1, 0.9], unlit=True,
                       shadows=False)
                   for k, (x, z) in enumerate([(-1.6, 0.4), (1.5, -0.6), (0.3, 1.7), (-0.5, -1.6), (1.2, 1.3),
                                               (-1.3, -1.1)])]
    return {
        "name": "Diver",
        "active": False,
        "components": [
            {"type": "Rigidbody", "mass": 80, "drag": 0.8, "freezeRotation": True},
            {"type": "BoxCollider", "size": [0.7, 1.8, 0.7], "center": [0, 0.9, 0]},
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.8},
            {"type": "SkyDiveController", "playerAnimator": "~/Flight/Diver/Body",
             "ParachuteAnimator": "~/Flight/Diver/Canopy", "Playersounds": "~/Flight/Diver", "Air": "wind_loop",
             "Opening": "parachute_open", "Landing": "parachute_land",
             "ParachuteBTN": "~/Flight/DiveUI/ParachuteButton", "MovingEffect": "~/Flight/Diver/SpeedLines",
             "PlayerCamera": "~/Flight/DiveCamera", "PlayerMoveSpeed": 6, "CanopyDrag": 2.5,
             "AreaCentre": [0, 0, 0], "AreaHalfSize": AREA_HALF,
             "OnPlayerLandInvke": [{"target": "~", "op": "SwitchToFirstPerson"}]},
        ],
        "children": [jumper_body(CAMO, [0.2, 0.24, 0.15, 1]), canopy(CANOPY, [6.5, 2.2, 3.6]),
                     {"name": "SpeedLines", "children": speed_lines}],
    }


def landing_zone():
    mark = [0.95, 0.45, 0.1, 1]
    marks = [box("CrossA", [0, -0.97, 0], [9, 0.02, 1.2], mark, rot=[0, 45, 0], unlit=True, shadows=False),
             box("CrossB", [0, -0.97, 0], [9, 0.02, 1.2], mark, rot=[0, -45, 0], unlit=True, shadows=False)]
    for k, (x, z) in enumerate([(-15, -5), (-15, 5), (15, -5), (15, 5)]):
        marks.append(box("Corner%d" % k, [x, -0.97, z], [1.6, 0.02, 1.6], [1, 1, 1, 1], unlit=True, shadows=False))
    return {"name": "LandingZone", "tag": "landing", "position": ZONE,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": ZONE_SIZE}], "children": marks}


def altitude():
    """The altitude readout of the fall: counts down to 0 as the jump begins (its clip's event)."""
    return {"name": "Altitude",
            "components": [rect((0.5, 1), (0, -170), (200, 60)),
                           {"type": "Image", "sprite": "panel", "color": [0, 0, 0, 0.55]},
                           {"type": "HightDown_Script", "HightText": "~/Flight/DiveUI/Altitude/Label#Text",
                            "EndingValue": 100},
                           {"type": "Animation", "clip": "count",
                            "clips": [{"name": "count", "length": 0.1,
                                       "events": [{"time": 0, "function": "StartCountDown"}]}]}],
            "children": [label("5000", 38)]}


def skydive():
    dive_ui = {"name": "DiveUI", "active": False, "components": [{"type": "Canvas", "sortingOrder": 30}, FULL],
               "children": [round_button("ParachuteButton", (-130, 130), "OPEN", "~/Flight/Diver", "OpenParachute",
                                         [0.3, 0.6, 0.9, 0.85]),
                            hint("Steer to the orange cross (stick / WASD) - canopy: OPEN, Space or gamepad A"),
                            altitude()]}
    flight = {
        "name": "Flight",
        "active": False,
        "components": [{"type": "PlaneSpawner", "Plane_0": ["~/Flight/Plane0"], "Plane_1": ["~/Flight/Plane1"],
                        "Plane_2": ["~/Flight/Plane2"]}],
        "children": [plane(i, p) for i, p in enumerate(PLANES)] + [route(i, p) for i, p in enumerate(PLANES)] + [
            {"name": "JumpTrigger", "tag": "jumpplane", "position": [JUMP_X, 85, -30],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [4, 50, 40]}]},
            {"name": "OpenTrigger", "tag": "openparachute", "position": [0, OPEN_Y, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [300, 2, 300]}]},
            landing_zone(),
            diver(),
            {"name": "DiveCamera", "active": False,
             "components": [{"type": "Camera", "depth": 6, "fieldOfView": 60},
                            {"type": "AudioListener"},
                            {"type": "OrbitFollowCamera", "target": "~/Flight/Diver", "distance": 8, "yaw": 90,
                             "pitch": 50, "height": 1}]},
            dive_ui,
        ],
    }
    return {"name": "~", "components": [
        {"type": "SkyDiveOpening", "Flight": "~/Flight", "Diver": "~/Flight/Diver", "LandingZone": "~/Flight/LandingZone",
         "LandingSpot": "~/LandingSpot", "LandingFacing": 0}],
            "children": [flight, {"name": "LandingSpot"}]}


def paratrooper():
    return {
        "name": "Paratrooper",
        "components": [
            {"type": "Rigidbody", "mass": 80, "drag": 1.2, "freezeRotation": True},
            {"type": "BoxCollider", "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0]},
            {"type": "EnemyDive", "playerAnimator": "~/Body", "ParachuteAnimator": "~/Canopy",
             "EnemytoDeploy": "@enemy_own_rifle"},
        ],
        "children": [jumper_body(ENEMY_CAMO, [0.3, 0.24, 0.16, 1]), canopy(ENEMY_CANOPY, [5.5, 2.0, 3.2])],
    }


scene_json.write(os.path.join(OUT, "templates", "skydive.json"),
                 "// The jump opening: planes, triggers, landing zone, the falling body and its camera and\n"
                 "// buttons. Made by tools/make_skydive.py; do not edit by hand.", skydive())
scene_json.write(os.path.join(OUT, "templates", "paratrooper.json"),
                 "// An enemy paratrooper: opens its canopy at the open trigger and, landed, becomes a rifle\n"
                 "// soldier. Made by tools/make_skydive.py; do not edit by hand.", paratrooper())
