#!/usr/bin/env python3
"""Makes the weapon content: assets/data/weapons.json (the catalogue the shops
and the weapon selector share) and assets/templates/weapon_<id>.json, one
in-play template per weapon ID 0..31 (23 the knife, 31 the remote bomb), every
object on layer 9, which only the player's weapon camera draws.

Each gun template carries a genericShooter with its clip, reserve, damage,
spread, range, push and sounds, an Animation with its clips (fire kick, aimed
fire, reload dip with the magazine dropping out, ready raise, run tilt, idle
sway, hide) animating the "Model" child, and a low-poly model of primitives.
The fire clip's length over fireAnimSpeed is the gun's cadence.

    tools/make_weapons.py            # rewrite the files in assets/
    tools/make_weapons.py /tmp/out   # somewhere else first

These files are made only here: change this script, run it and commit both
(the CTest test generated_assets fails while a file differs from what the
script writes).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- colours

METAL = [0.16, 0.16, 0.18, 1]
STEEL = [0.42, 0.43, 0.46, 1]
WOOD = [0.46, 0.29, 0.15, 1]
OLIVE = [0.3, 0.34, 0.2, 1]
TAN = [0.62, 0.53, 0.36, 1]
POLYMER = [0.1, 0.1, 0.11, 1]
GLASS = [0.25, 0.45, 0.6, 1]
RED = [0.7, 0.12, 0.1, 1]

# The surface each colour of a model is made of, and the tint that brings the
# material's own drawing (light metal, neutral cloth, dark rubber) to the
# colour the part had as a flat colour.
SURFACES = [
    (METAL, "metal", 0.72), (STEEL, "metal", 0.72), (WOOD, "wood", None), (OLIVE, "metal_painted", 0.88),
    (TAN, "metal_painted", 0.88), (POLYMER, "rubber", 0.25), (GLASS, "glass", 0.86), (RED, "metal_painted", 0.88),
]


def renderer(mesh, color):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color, "castShadows": False}
    for c, material, drawn in SURFACES:
        if c is color:
            r["material"] = material
            r["color"] = [1, 1, 1, 1] if drawn is None else [round(min(1.0, v / drawn), 3) for v in color[:3]] + [1]
    return r


# ---------------------------------------------------------------- model parts


def box(name, pos, size, color, rot=None):
    o = {"name": name, "position": pos, "scale": size, "components": [renderer("Cube", color)]}
    if rot:
        o["rotation"] = rot
    return o


def tube(name, pos, length, diameter, color, axis="z"):
    """A cylinder along the given axis (the unit cylinder is 2 high along Y)."""
    rot = {"z": [90, 0, 0], "y": [0, 0, 0], "x": [0, 0, 90]}[axis]
    return {"name": name, "position": pos, "rotation": rot, "scale": [diameter, length / 2, diameter],
            "components": [renderer("Cylinder", color)]}


def ball(name, pos, d, color):
    return {"name": name, "position": pos, "scale": [d, d, d], "components": [renderer("Sphere", color)]}


def rifle_model(body, stock, length=0.62, mag=True, scope=False, long_barrel=0.0, grip_color=None):
    barrel = 0.22 + long_barrel
    parts = [
        box("Receiver", [0, 0, 0.05], [0.055, 0.075, 0.32], body),
        tube("Barrel", [0, 0.012, 0.21 + barrel / 2], barrel, 0.022, METAL),
        box("Handguard", [0, 0.0, 0.27], [0.05, 0.055, 0.16], body),
        box("Stock", [0, -0.02, -0.2], [0.045, 0.07, 0.2], stock),
        box("Grip", [0, -0.075, -0.03], [0.035, 0.09, 0.04], grip_color or POLYMER, [15, 0, 0]),
        box("RearSight", [0, 0.05, -0.06], [0.02, 0.025, 0.02], METAL),
        box("FrontSight", [0, 0.04, 0.34], [0.01, 0.03, 0.01], METAL),
    ]
    if mag:
        parts.append(box("Magazine", [0, -0.1, 0.07], [0.035, 0.13, 0.055], METAL, [10, 0, 0]))
    if scope:
        parts.append(tube("Scope", [0, 0.075, 0.04], 0.24, 0.045, POLYMER))
        parts.append(ball("ScopeLens", [0, 0.075, 0.165], 0.04, GLASS))
        parts.append(box("ScopeMount", [0, 0.055, 0.04], [0.02, 0.02, 0.08], METAL))
    return parts


def smg_model(body):
    return [
        box("Receiver", [0, 0, 0.04], [0.05, 0.07, 0.24], body),
        tube("Barrel", [0, 0.01, 0.2], 0.1, 0.02, METAL),
        box("Stock", [0, -0.005, -0.13], [0.02, 0.05, 0.14], METAL),
        box("Grip", [0, -0.07, -0.01], [0.033, 0.085, 0.04], POLYMER, [12, 0, 0]),
        box("Magazine", [0, -0.11, 0.06], [0.028, 0.15, 0.04], METAL, [5, 0, 0]),
        box("RearSight", [0, 0.045, -0.04], [0.018, 0.02, 0.018], METAL),
    ]


def pistol_model(body, twin=False):
    one = [
        box("Slide", [0, 0.02, 0.05], [0.035, 0.04, 0.18], body),
        box("Frame", [0, -0.005, 0.04], [0.032, 0.025, 0.15], POLYMER),
        box("Grip", [0, -0.065, -0.02], [0.032, 0.1, 0.045], POLYMER, [15, 0, 0]),
        box("Magazine", [0, -0.12, -0.035], [0.026, 0.02, 0.036], METAL, [15, 0, 0]),
        tube("Barrel", [0, 0.02, 0.15], 0.03, 0.014, METAL),
    ]
    if not twin:
        return one
    left = [dict(p, name="Left" + p["name"], position=[p["position"][0] - 0.16] + p["position"][1:]) for p in one]
    return one + left


def revolver_model():
    return [
        box("Frame", [0, 0.01, 0.02], [0.03, 0.05, 0.09], STEEL),
        tube("Cylinder", [0, 0.012, 0.03], 0.05, 0.045, STEEL),
        tube("Barrel", [0, 0.022, 0.12], 0.13, 0.018, STEEL),
        box("Grip", [0, -0.06, -0.03], [0.03, 0.09, 0.04], WOOD, [18, 0, 0]),
        box("Magazine", [0, -0.11, -0.045], [0.02, 0.012, 0.02], STEEL),
        box("Hammer", [0, 0.045, -0.025], [0.01, 0.02, 0.015], STEEL),
    ]


def shotgun_model(body, stock):
    return [
        box("Receiver", [0, 0, 0.02], [0.055, 0.07, 0.22], body),
        tube("Barrel", [0, 0.015, 0.36], 0.5, 0.028, METAL),
        tube("TubeMag", [0, -0.018, 0.3], 0.38, 0.024, METAL),
        box("Pump", [0, -0.02, 0.3], [0.05, 0.045, 0.12], stock),
        box("Stock", [0, -0.03, -0.2], [0.045, 0.075, 0.22], stock, [-6, 0, 0]),
        box("Grip", [0, -0.06, -0.07], [0.035, 0.07, 0.04], stock, [20, 0, 0]),
        box("Magazine", [0, -0.05, 0.04], [0.03, 0.02, 0.05], METAL),
        ball("Bead", [0, 0.035, 0.6], 0.012, STEEL),
    ]


def machinegun_model(body, rotary=False):
    if rotary:
        parts = [
            box("Housing", [0, 0, 0.0], [0.11, 0.11, 0.24], body),
            box("Handle", [0, 0.09, -0.02], [0.02, 0.02, 0.16], METAL),
            box("Magazine", [-0.1, -0.06, 0.0], [0.08, 0.1, 0.14], OLIVE),
            box("Grip", [0, -0.09, -0.06], [0.035, 0.08, 0.04], POLYMER),
        ]
        for i in range(6):
            a = i * math.pi / 3
            parts.append(tube("Barrel%d" % i, [0.032 * math.cos(a), 0.032 * math.sin(a), 0.32], 0.42, 0.018, METAL))
        parts.append(tube("Clamp", [0, 0, 0.42], 0.02, 0.1, STEEL))
        return parts
    return [
        box("Receiver", [0, 0, 0.02], [0.075, 0.095, 0.3], body),
        tube("Shroud", [0, 0.01, 0.3], 0.26, 0.05, METAL),
        tube("Barrel", [0, 0.01, 0.5], 0.16, 0.022, METAL),
        box("Stock", [0, -0.02, -0.22], [0.05, 0.08, 0.18], body),
        box("Grip", [0, -0.085, -0.04], [0.035, 0.09, 0.045], POLYMER, [15, 0, 0]),
        box("Magazine", [0, -0.12, 0.06], [0.12, 0.12, 0.1], OLIVE),
        box("CarryHandle", [0, 0.08, 0.05], [0.02, 0.02, 0.14], METAL),
        box("BipodL", [0.03, -0.08, 0.4], [0.01, 0.14, 0.01], METAL, [0, 0, 15]),
        box("BipodR", [-0.03, -0.08, 0.4], [0.01, 0.14, 0.01], METAL, [0, 0, -15]),
    ]


def launcher_model(body, rocket=False):
    parts = [
        tube("Tube", [0, 0.02, 0.1], 0.8 if rocket else 0.45, 0.09 if rocket else 0.08, body),
        box("Grip", [0, -0.07, 0.0], [0.035, 0.09, 0.045], POLYMER, [10, 0, 0]),
        box("Trigger", [0, -0.06, 0.12], [0.03, 0.08, 0.04], POLYMER),
        box("Sight", [0.055, 0.06, 0.15], [0.02, 0.05, 0.08], METAL),
        box("Magazine", [0, -0.04, 0.08], [0.05, 0.02, 0.05], METAL),
    ]
    if rocket:
        parts.append(tube("Warhead", [0, 0.02, 0.58], 0.16, 0.06, OLIVE))
        parts.append(ball("Tip", [0, 0.02, 0.68], 0.06, OLIVE))
        parts.append(tube("Venturi", [0, 0.02, -0.32], 0.06, 0.11, METAL))
    else:
        parts.append(box("Stock", [0, -0.02, -0.2], [0.05, 0.07, 0.18], WOOD))
        parts.append(tube("Drum", [0, -0.02, 0.15], 0.12, 0.13, METAL))
    return parts


def knife_model():
    return [
        box("Blade", [0, 0, 0.13], [0.008, 0.035, 0.17], STEEL),
        box("Edge", [0, -0.012, 0.13], [0.004, 0.012, 0.17], [0.75, 0.76, 0.8, 1]),
        box("Guard", [0, 0, 0.035], [0.018, 0.07, 0.015], METAL),
        tube("Handle", [0, 0, -0.03], 0.11, 0.03, POLYMER),
        ball("Pommel", [0, 0, -0.09], 0.035, METAL),
    ]


def bomb_model():
    return [
        box("Charge", [0, 0, 0.05], [0.12, 0.07, 0.16], TAN),
        box("Panel", [0, 0.038, 0.05], [0.07, 0.008, 0.08], POLYMER),
        ball("Light", [0.02, 0.045, 0.08], 0.02, RED),
        tube("Antenna", [-0.04, 0.1, 0.0], 0.14, 0.006, METAL, axis="y"),
        box("Detonator", [0.1, -0.02, -0.06], [0.04, 0.08, 0.03], POLYMER),
    ]


# ---------------------------------------------------------------- arms

SLEEVE = [0.33, 0.3, 0.22, 1]
GLOVE = [0.12, 0.11, 0.1, 1]
SURFACES += [(SLEEVE, "camo_desert", None), (GLOVE, "rubber", 0.25)]


def look_euler(d):
    """Euler degrees (the engine's Y, then X, then Z order) that turn +Z along d."""
    x, y, z = d
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    return [round(math.degrees(math.asin(-y)), 2), round(math.degrees(math.atan2(x, z)), 2), 0]


def forearm(name, hand, elbow):
    """A gloved hand at `hand` and its sleeve running back to `elbow`, which
    lies outside the weapon camera's view, so the arm leaves the frame."""
    d = [e - h for e, h in zip(elbow, hand)]
    n = math.sqrt(sum(c * c for c in d))
    u = [c / n for c in d]
    rot = look_euler(u)
    wrist = [h + c * 0.035 for h, c in zip(hand, u)]
    mid = [round(w + c * (n - 0.035) / 2, 4) for w, c in zip(wrist, u)]
    return {"name": name, "children": [
        box("Glove", [round(c, 4) for c in hand], [0.056, 0.06, 0.08], GLOVE, rot),
        box("Sleeve", mid, [0.062, 0.062, round(n - 0.035, 4)], SLEEVE, rot),
    ]}


# Where each kind of gun is held, in the gun's frame (+Z the barrel): the
# right hand on the grip, the left on the fore-end; the elbows sit low and
# wide, below the edges of the view.
HANDS = {
    "rifle": ([0, -0.075, -0.035], [-0.018, -0.038, 0.25]),
    "smg": ([0, -0.07, -0.01], [0, -0.05, 0.13]),
    "pistol": ([0, -0.065, -0.02], [-0.026, -0.078, -0.005]),
    "shotgun": ([0, -0.06, -0.07], [0, -0.04, 0.3]),
    "sniper": ([0, -0.075, -0.035], [-0.018, -0.038, 0.28]),
    "machinegun": ([0, -0.085, -0.04], [0, -0.05, 0.3]),
    "launcher": ([0, -0.075, 0.0], [0, -0.07, 0.12]),
}
TWIN_PISTOLS = {8, 22}
ROTARY = {19, 28}


def arms(w):
    kind = w["kind"]
    right, left = HANDS[kind]
    if w["id"] in ROTARY:
        left = [-0.03, -0.075, 0.1]
    if w["id"] in TWIN_PISTOLS:
        left = [-0.16, -0.065, -0.02]
        return [forearm("ArmR", right, [0.1, -0.3, -0.38]), forearm("ArmL", left, [-0.3, -0.3, -0.34])]
    return [forearm("ArmR", right, [0.12, -0.26, -0.36]), forearm("ArmL", left, [-0.16, -0.32, 0.02])]


# ---------------------------------------------------------------- the held pose

def quat_euler(e):
    """Quaternion (w, x, y, z) of Euler degrees in the engine's order (Y, then X, then Z)."""
    def axis(deg, i):
        h = math.radians(deg) / 2
        q = [math.cos(h), 0.0, 0.0, 0.0]
        q[1 + i] = math.sin(h)
        return q
    return qmul(qmul(axis(e[1], 1), axis(e[0], 0)), axis(e[2], 2))


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return [aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw]


def euler_quat(q):
    """Inverse of quat_euler, angles rounded for the file."""
    w, x, y, z = q
    sx = max(-1.0, min(1.0, 2 * (w * x - y * z)))
    ex = math.degrees(math.asin(sx))
    ey = math.degrees(math.atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)))
    ez = math.degrees(math.atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)))
    return [round(ex, 2), round(ey, 2), round(ez, 2)]


def turned(parts, yaw):
    """The parts turned about the gun's grip by `yaw` degrees about its up axis.
    A held gun is turned a little toward the middle of the view, so its left
    flank shows instead of only the back of the receiver."""
    c, s_ = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    turn = quat_euler([0, yaw, 0])
    out = []
    for p in parts:
        p = json.loads(json.dumps(p))
        x, y, z = p.get("position", [0, 0, 0])
        p["position"] = [round(c * x + s_ * z, 4), y, round(-s_ * x + c * z, 4)]
        p["rotation"] = euler_quat(qmul(turn, quat_euler(p.get("rotation", [0, 0, 0]))))
        if p["rotation"] == [0, 0, 0]:
            del p["rotation"]
        out.append(p)
    return out


HELD_YAW = -5


# ---------------------------------------------------------------- clips


def curve(prop, keys, path="Model"):
    return {"path": path, "property": prop, "keys": keys}


def fire_clips(length, kick, climb):
    # Back and up at once, then home by the end of the clip.
    k = [[0, [0, 0, 0]], [length * 0.3, [0, kick * 0.2, -kick]], [length, [0, 0, 0]]]
    r = [[0, [0, 0, 0]], [length * 0.3, [-climb, 0, 0]], [length, [0, 0, 0]]]
    fire = {"name": "fire", "length": length, "curves": [curve("position", k), curve("rotation", r)]}
    ka = [[t, [0, v[1] * 0.4, v[2] * 0.5]] for t, v in k]
    ra = [[t, [v[0] * 0.4, 0, 0]] for t, v in r]
    aimfire = {"name": "aimfire", "length": length, "curves": [curve("position", ka), curve("rotation", ra)]}
    return [fire, aimfire]


def reload_clip(length, mag_path, left_hand=None):
    t = length
    curves = [
        curve("rotation", [[0, [0, 0, 0]], [t * 0.2, [28, -10, 18]], [t * 0.8, [28, -10, 18]], [t, [0, 0, 0]]]),
        curve("position", [[0, [0, 0, 0]], [t * 0.2, [0, -0.08, 0]], [t * 0.8, [0, -0.08, 0]], [t, [0, 0, 0]]]),
    ]
    if mag_path:
        # The magazine drops out and the new one goes in.
        base = mag_path[1]
        curves.append(curve("position", [[0, base], [t * 0.3, base], [t * 0.45, [base[0], base[1] - 0.25, base[2]]],
                                         [t * 0.55, [base[0], base[1] - 0.25, base[2]]], [t * 0.75, base], [t, base]],
                            path="Model/" + mag_path[0]))
        if left_hand:
            # The left hand goes to the magazine, down to the pouches with the
            # old one and back up with the new one, then returns to the fore-end.
            at = [round(b - h, 4) for b, h in zip(base, left_hand)]
            low = [at[0], round(at[1] - 0.2, 4), at[2]]
            curves.append(curve("position", [[0, [0, 0, 0]], [t * 0.28, at], [t * 0.45, low], [t * 0.6, low],
                                             [t * 0.75, at], [t * 0.9, [0, 0, 0]], [t, [0, 0, 0]]],
                                path="Model/ArmL"))
    return {"name": "reload", "length": length, "curves": curves}


def pose_clips(ready_len=0.45):
    ready = {"name": "ready", "length": ready_len, "curves": [
        curve("position", [[0, [0, -0.25, -0.05]], [ready_len, [0, 0, 0]]]),
        curve("rotation", [[0, [45, 0, 0]], [ready_len, [0, 0, 0]]])]}
    hide = {"name": "hide", "length": 0.15, "curves": [
        curve("position", [[0, [0, 0, 0]], [0.15, [0, -0.25, -0.05]]]),
        curve("rotation", [[0, [0, 0, 0]], [0.15, [45, 0, 0]]])]}
    run = {"name": "run", "length": 0.6, "wrapMode": "Loop", "curves": [
        curve("rotation", [[0, [8, -32, 14]], [0.3, [12, -30, 10]], [0.6, [8, -32, 14]]]),
        curve("position", [[0, [-0.04, -0.03, 0]], [0.15, [-0.05, -0.05, 0]], [0.3, [-0.04, -0.03, 0]],
                           [0.45, [-0.03, -0.05, 0]], [0.6, [-0.04, -0.03, 0]]])]}
    idle = {"name": "idle", "length": 1.6, "curves": [
        curve("position", [[0, [0, 0, 0]], [0.8, [0, -0.006, 0]], [1.6, [0, 0, 0]]]),
        curve("rotation", [[0, [0, 0, 0]], [0.8, [0.6, 0.4, 0]], [1.6, [0, 0, 0]]])]}
    return [ready, hide, run, idle]


# ---------------------------------------------------------------- weapons

KINDS = {
    # kind: fire sound, default stats by kind
    "rifle": "rifle_shot", "smg": "rifle_shot", "pistol": "pistol_shot", "shotgun": "shotgun_shot",
    "sniper": "sniper_shot", "machinegun": "machinegun_shot", "launcher": "launcher_shot",
}

# id, name, tag, kind, category, price, shot values, stat bars, description, model
# shot: clip, reserve, damage, spreadNormal, spreadAim, range, force, pellets, interval (s), reload (s)
W = []


def gun(id_, name, tag, kind, cat, price, clip, reserve, damage, spread, aim, rng, force, pellets, interval, reload,
        model, desc, also=None, scope_fov=None, kick=0.04, climb=3.0):
    W.append(dict(id=id_, name=name, tag=tag, kind=kind, category=cat, price=price, clip=clip, reserve=reserve,
                  damage=damage, spread=spread, aim=aim, range=rng, force=force, pellets=pellets, interval=interval,
                  reload=reload, model=model, desc=desc, also=also or [], scope_fov=scope_fov, kick=kick, climb=climb))


gun(0, "TOMMY RIFLE", "tommyrifle", "rifle", 0, 0, 30, 240, 34, 0.07, 0.02, 90, 400, 1, 0.1, 1.6,
    rifle_model(WOOD, WOOD, grip_color=WOOD), "A classic rifle: steady, forgiving and yours from the start.")
gun(1, "VECTOR", "VECTOR", "smg", 0, 3500, 25, 250, 26, 0.08, 0.03, 60, 300, 1, 0.06, 1.4,
    smg_model(POLYMER), "A very fast compact gun with little kick.")
gun(2, "ITHACA", "ITHACA", "shotgun", 0, 6000, 8, 48, 18, 0.1, 0.07, 35, 600, 8, 0.8, 2.0,
    shotgun_model(METAL, WOOD), "A pump gun: eight pellets a shot, best up close.", also=["smg3"], kick=0.08, climb=9)
gun(3, "PDR COMPACT", "pdr", "smg", 0, 2500, 30, 240, 24, 0.09, 0.03, 55, 300, 1, 0.07, 1.3,
    smg_model(OLIVE), "A short personal-defence gun for tight rooms.")
gun(4, "MP-9", "MP-9", "smg", 0, 3000, 30, 240, 25, 0.09, 0.035, 55, 300, 1, 0.065, 1.3,
    smg_model(METAL), "Light machine pistol, quick to bring on target.")
gun(5, "MP5K", "MP5K", "smg", 0, 4000, 30, 270, 27, 0.08, 0.03, 60, 320, 1, 0.07, 1.4,
    smg_model(POLYMER), "Reliable compact sub-machine gun.")
gun(6, "CHARTER-ARM", "CHARTER-ARM", "pistol", 1, 1500, 6, 60, 55, 0.05, 0.015, 50, 500, 1, 0.35, 1.8,
    revolver_model(), "A six-shot revolver that hits hard.", kick=0.05, climb=7)
gun(7, "PDR", "PDR", "rifle", 0, 5000, 30, 240, 32, 0.07, 0.025, 80, 380, 1, 0.085, 1.5,
    rifle_model(OLIVE, POLYMER, mag=True), "A bullpup carbine with a brisk rate of fire.")
gun(8, "DOUBLE-GLOCK-PISTOL", "DOUBLE-GLOCK-PISTOL", "pistol", 1, 3000, 30, 180, 24, 0.09, 0.05, 45, 250, 1, 0.1, 1.6,
    pistol_model(POLYMER, twin=True), "Two pistols, one in each hand.")
gun(9, "CARBINO", "CARBINO", "rifle", 0, 7000, 30, 240, 38, 0.06, 0.02, 95, 420, 1, 0.1, 1.5,
    rifle_model(METAL, POLYMER), "A carbine for every range.")
gun(10, "QK", "QK", "rifle", 0, 8000, 30, 240, 40, 0.065, 0.02, 95, 430, 1, 0.095, 1.6,
    rifle_model(TAN, TAN), "A rugged assault rifle.")
gun(11, "SCAR-RIFLE", "SCAR-RIFLE", "rifle", 0, 12000, 20, 200, 48, 0.055, 0.015, 110, 500, 1, 0.12, 1.7,
    rifle_model(TAN, POLYMER), "A battle rifle: heavier rounds, slower cadence.")
gun(12, "STRIKER", "STRIKER", "shotgun", 0, 10000, 12, 72, 16, 0.11, 0.08, 30, 600, 8, 0.35, 2.4,
    shotgun_model(POLYMER, POLYMER), "A drum shotgun that fires as fast as you pull.", kick=0.07, climb=8)
gun(13, "SPECTRE-M4", "SPECTRE-M4", "smg", 0, 6500, 50, 300, 27, 0.08, 0.03, 65, 320, 1, 0.07, 1.6,
    smg_model(METAL), "A fifty-round sub-machine gun.")
gun(14, "L96-SNIPER", "L96-SNIPER", "sniper", 0, 15000, 5, 40, 150, 0.12, 0.0, 250, 900, 1, 1.2, 2.4,
    rifle_model(OLIVE, OLIVE, scope=True, long_barrel=0.2), "Bolt-action sniper rifle.", scope_fov=20, kick=0.06, climb=6)
gun(15, "BARRETT-RIFLE", "BARRETT-RIFLE", "sniper", 0, 25000, 10, 50, 200, 0.14, 0.0, 300, 1500, 1, 0.9, 2.8,
    rifle_model(METAL, METAL, scope=True, long_barrel=0.3), "A heavy semi-automatic anti-materiel rifle.",
    scope_fov=15, kick=0.09, climb=9)
gun(16, "DAEWOO-K3", "DAEWOO-K3", "machinegun", 0, 18000, 100, 400, 32, 0.09, 0.04, 90, 400, 1, 0.08, 3.0,
    machinegun_model(METAL), "A light machine gun with a hundred-round box.")
gun(17, "AM-RIFLE", "AM-RIFLE", "rifle", 0, 9000, 30, 270, 42, 0.06, 0.02, 100, 450, 1, 0.1, 1.6,
    rifle_model(POLYMER, POLYMER), "A modern assault rifle, mission-proven.")
gun(18, "WINDRUNNER-M96", "WINDRUNNER-M96", "sniper", 0, 22000, 5, 40, 180, 0.12, 0.0, 280, 1200, 1, 1.3, 2.6,
    rifle_model(TAN, TAN, scope=True, long_barrel=0.25), "A long-range precision rifle.", scope_fov=18, kick=0.08,
    climb=8)
gun(19, "M134-MINIGUN", "M134-MINIGUN", "machinegun", 0, 35000, 200, 800, 26, 0.11, 0.07, 80, 350, 1, 0.05, 4.0,
    machinegun_model(METAL, rotary=True), "A six-barrel rotary gun.", kick=0.02, climb=1)
gun(20, "THUMPER", "THUMPER", "launcher", 0, 30000, 6, 18, 300, 0.04, 0.02, 70, 2500, 1, 1.0, 3.0,
    launcher_model(OLIVE), "A six-shot grenade launcher.", kick=0.1, climb=10)
gun(21, "RPG", "RPG", "launcher", 0, 45000, 1, 8, 600, 0.03, 0.01, 120, 4000, 1, 1.5, 3.2,
    launcher_model(OLIVE, rocket=True), "A shoulder-fired rocket launcher.", kick=0.12, climb=8)
gun(22, "TWIN PISTOLS", "doublepistol", "pistol", 1, 2500, 24, 144, 22, 0.09, 0.05, 45, 250, 1, 0.12, 1.6,
    pistol_model(METAL, twin=True), "Two sidearms for close work.")
gun(24, "CQ-16", "CQ-16", "rifle", 0, 11000, 30, 270, 44, 0.06, 0.02, 100, 450, 1, 0.095, 1.5,
    rifle_model(METAL, METAL), "A precise, light assault rifle.")
gun(25, "SHOTGUN II", "shotgun2", "shotgun", 0, 8000, 7, 42, 20, 0.1, 0.07, 35, 650, 8, 0.9, 2.2,
    shotgun_model(METAL, WOOD), "A heavy pump gun with a tight spread.", kick=0.08, climb=10)
gun(26, "QK CARBINE", "qkgun", "rifle", 0, 6500, 30, 240, 36, 0.07, 0.025, 90, 400, 1, 0.1, 1.5,
    rifle_model(POLYMER, WOOD), "A short carbine of the QK family.")
gun(27, "MARKSMAN", "sniper", "sniper", 0, 12000, 8, 48, 120, 0.1, 0.0, 220, 800, 1, 0.6, 2.2,
    rifle_model(POLYMER, POLYMER, scope=True, long_barrel=0.15), "A semi-automatic marksman rifle.",
    scope_fov=25, kick=0.05, climb=5)
gun(28, "ROTARY GUN", "minigun", "machinegun", 0, 30000, 150, 600, 24, 0.12, 0.08, 75, 330, 1, 0.05, 3.8,
    machinegun_model(OLIVE, rotary=True), "A lighter rotary gun.", kick=0.02, climb=1)
gun(29, "THUMPER MK2", "thumper", "launcher", 0, 26000, 4, 16, 280, 0.04, 0.02, 70, 2500, 1, 1.1, 2.8,
    launcher_model(METAL), "A compact grenade launcher.", kick=0.1, climb=10)
gun(30, "RPG MK2", "rpg", "launcher", 0, 40000, 1, 6, 550, 0.03, 0.01, 120, 4000, 1, 1.5, 3.0,
    launcher_model(TAN, rocket=True), "A lighter rocket launcher.", kick=0.12, climb=8)

POSITIONS = {
    # kind: normal position, aim position, run position. The weapon camera's
    # view is narrow (32 degrees), so the resting gun sits close to the centre
    # line: the stock leaves the frame at the lower right and the barrel
    # points into the scene below the crosshair.
    "rifle": ([0.15, -0.16, 0.66], [0, -0.155, 0.32], [0.23, -0.24, 0.6]),
    "smg": ([0.14, -0.15, 0.6], [0, -0.15, 0.3], [0.22, -0.23, 0.56]),
    "pistol": ([0.12, -0.13, 0.52], [0, -0.13, 0.3], [0.18, -0.21, 0.46]),
    "shotgun": ([0.15, -0.16, 0.64], [0, -0.16, 0.3], [0.23, -0.24, 0.58]),
    "sniper": ([0.15, -0.16, 0.64], [0, -0.175, 0.26], [0.23, -0.24, 0.58]),
    "machinegun": ([0.16, -0.18, 0.68], [0.0, -0.19, 0.34], [0.22, -0.25, 0.62]),
    "launcher": ([0.16, -0.15, 0.5], [0.0, -0.13, 0.22], [0.24, -0.25, 0.46]),
}

MUZZLE_Z = {"rifle": 0.45, "smg": 0.26, "pistol": 0.18, "shotgun": 0.62, "sniper": 0.62, "machinegun": 0.6,
            "launcher": 0.4}


def stats(w):
    """The four store bars, 0..1, from the gun's own numbers."""
    power = min(1.0, w["damage"] * w["pellets"] / 250.0 + 0.15)
    dps = w["damage"] * w["pellets"] / w["interval"]
    damage = min(1.0, dps / 700.0)
    rng = min(1.0, w["range"] / 300.0)
    grip = max(0.05, min(1.0, 1.0 - w["spread"] * 5.5))
    return [round(power, 2), round(damage, 2), round(rng, 2), round(grip, 2)]


def find_mag(parts):
    for p in parts:
        if p["name"] == "Magazine":
            return [p["name"], p["position"]]
    return None


def audio_children():
    src = {"type": "AudioSource", "playOnAwake": False}
    return [{"name": "Audio", "components": [dict(src)]}, {"name": "FireAudio", "components": [dict(src)]}]


BRASS_KINDS = {"rifle", "smg", "pistol", "sniper", "machinegun"}
REVOLVERS = {6}


def muzzle_flash(z):
    """Shown for a moment per shot: a hot core, three flame petals round the
    barrel's axis, a light on the gun and arms (the weapon layer) and one that
    lights the world around the player (layer 0, seen by the main camera)."""
    hot, flame = [1, 0.92, 0.6, 1], [1, 0.62, 0.2, 1]
    unlit = lambda mesh, color: {"type": "MeshRenderer", "mesh": mesh, "color": color, "unlit": True, "castShadows": False}
    petals = [{"name": "Petal%d" % i, "position": [0, 0, 0.05], "rotation": [0, 0, i * 60],
               "scale": [0.008, 0.05, 0.06], "components": [unlit("Cube", flame)]} for i in range(3)]
    return {"name": "Muzzle", "active": False, "position": [0, 0.012, z], "children": [
        {"name": "Core", "scale": [0.035, 0.035, 0.075], "components": [unlit("Sphere", hot)]}] + petals + [
        {"name": "Light", "position": [0, 0.05, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.7, 0.35, 1], "intensity": 1.6, "range": 1.2}]},
        {"name": "WorldLight", "layer": 0, "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.7, 0.35, 1], "intensity": 0.7, "range": 4.5}]}]}


def brass_port(z):
    """Where the spent cases fly out, up and to the right: one brass glint per
    shot (the fire clips' event), falling out of view under gravity."""
    return {"name": "ShellPort", "position": [0.03, 0.03, round(z * 0.15, 3)], "rotation": [-35, 70, 0],
            "components": [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionRate": 0,
                            "duration": 0.1, "startLifetime": 0.45, "startSpeed": 1.6, "speedVariation": 0.3,
                            "startSize": 0.014, "endSize": 0.012, "startColor": [0.95, 0.75, 0.32, 1],
                            "endColor": [0.8, 0.6, 0.25, 1], "gravityModifier": 0.6, "shapeAngle": 12,
                            "maxParticles": 12}]}


def gun_template(w):
    kind = w["kind"]
    normal, aim, run = POSITIONS[kind]
    fire_speed = 1.1
    fire_len = round(w["interval"] * fire_speed, 4)
    hand_left = None if w["id"] in TWIN_PISTOLS else turned(arms(w)[1]["children"][:1], HELD_YAW)[0]["position"]
    clips = fire_clips(fire_len, w["kick"], w["climb"]) + \
        [reload_clip(w["reload"], find_mag(turned(w["model"], HELD_YAW)), hand_left)] + pose_clips()
    z = MUZZLE_Z[kind]
    if kind == "sniper":
        z += 0.1
    aim_fov, weapon_aim_fov = (w["scope_fov"], 10) if w["scope_fov"] else (45, 20)
    shooter = {
        "type": "genericShooter",
        "normalposition": normal, "aimposition": aim, "retractPos": [normal[0], normal[1] - 0.35, normal[2] - 0.1],
        "runposition": run, "aimFOV": aim_fov, "normalFOV": 65, "weaponnormalFOV": 32, "weaponaimFOV": weapon_aim_fov,
        "speed": 1,
        "myAudioSource": "~/Audio", "fireAudioSource": "~/FireAudio",
        "emptySound": "dry_fire", "fireSound": KINDS[kind], "readySound": "gun_ready",
        "reloadSound": "shotgun_pump" if kind == "shotgun" else "reload",
        "projectilecount": w["pellets"], "inaccuracy": w["spread"], "spreadNormal": w["spread"],
        "spreadAim": w["aim"], "force": w["force"], "damage": w["damage"], "range": w["range"],
        "fireAnim": "fire", "fireAnimSpeed": fire_speed, "reloadAnim": "reload", "readyAnim": "ready",
        "runAnim": "run", "idleAnim": "idle", "aimFireAnim": "aimfire", "hideAnim": "hide",
        "ammo": w["reserve"], "currentammo": w["clip"], "clipSize": w["clip"],
        "muzzle": "~/Model/Muzzle", "muzzlesmoke": "~/Model/Smoke",
        "runXrotation": 20, "runYrotation": -25,
    }
    model_children = list(w["model"]) + arms(w) + [muzzle_flash(z), {"name": "Smoke", "position": [0, 0.012, z],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionRate": 0,
                         "duration": 0.5, "startLifetime": 0.5, "startSpeed": 0.4, "startSize": 0.04,
                         "endSize": 0.18, "startColor": [0.7, 0.7, 0.7, 0.5], "endColor": [0.7, 0.7, 0.7, 0],
                         "shapeAngle": 15, "maxParticles": 40}]}]
    if kind in BRASS_KINDS and w["id"] not in REVOLVERS:
        model_children.append(brass_port(z))
        for c in clips:
            if c["name"] in ("fire", "aimfire"):
                c["events"] = [{"time": 0.01, "function": "Emit", "arg": 1, "target": "Model/ShellPort"}]
    model_children = turned(model_children, HELD_YAW)
    if kind == "shotgun":
        shotgun_parts(w, shooter, clips, model_children, z)
    return {
        "name": "Weapon_%d" % w["id"],
        "position": normal,
        "components": [{"type": "Animation", "playAutomatically": False, "clips": clips}, shooter],
        "children": [{"name": "Model", "children": model_children}] + audio_children(),
    }


# A pump gun's cycle is its fire clip and then the pump; a drum gun has no
# pump and fires again when the fire clip ends.
PUMP_LENGTH = 0.35
DRUM_SHOTGUNS = {12}


def shotgun_parts(w, shooter, clips, model_children, muzzle_z):
    pump = w["id"] not in DRUM_SHOTGUNS
    fire_len = round(w["interval"] - (PUMP_LENGTH if pump else 0), 4)
    clips[:] = [c for c in clips if c["name"] not in ("fire", "aimfire", "reload")]
    clips += fire_clips(fire_len, w["kick"], w["climb"])[:1]
    dip = lambda name, t, rot, pos: {"name": name, "length": t, "curves": [
        curve("rotation", [[0, rot[0]], [t, rot[1]]]), curve("position", [[0, pos[0]], [t, pos[1]]])]}
    down, tilt = [0, -0.06, 0], [18, -8, 22]
    clips += [
        dip("toreload", 0.3, ([0, 0, 0], tilt), ([0, 0, 0], down)),
        {"name": "reloadonce", "length": 0.4, "curves": [
            curve("rotation", [[0, tilt], [0.16, [tilt[0] + 4, tilt[1], tilt[2]]], [0.4, tilt]]),
            curve("position", [[0, down], [0.16, [0, -0.075, 0.02]], [0.4, down]])]},
        dip("reloadlast", 0.35, (tilt, [0, 0, 0]), (down, [0, 0, 0])),
    ]
    if pump:
        clips.append({"name": "pump", "length": PUMP_LENGTH, "curves": [
            curve("position", [[0, [0, 0, 0]], [0.12, [0, -0.01, -0.05]], [PUMP_LENGTH, [0, 0, 0]]]),
            curve("rotation", [[0, [0, 0, 0]], [0.12, [-3, 0, 2]], [PUMP_LENGTH, [0, 0, 0]]])]})
    for key in ("aimFireAnim", "fireAnimSpeed", "reloadAnim"):
        shooter.pop(key, None)
    shooter.update({
        "type": "shotgun", "toreloadAnim": "toreload", "reloadonceAnim": "reloadonce", "reloadlastAnim": "reloadlast",
        "pumpSound": "shotgun_pump", "reloadonceSound": "gun_ready", "reloadlastSound": "shotgun_pump",
        "handshell": "~/Model/HandShell", "shell": "@shotgun_shell", "shellPos": "~/Model/ShellPort",
        "shellejectdelay": 0.12,
    })
    if pump:
        shooter["pumpAnim"] = "pump"
    model_children += [
        {"name": "ShellPort", "position": [0.04, 0.03, muzzle_z * 0.3]},
        {"name": "HandShell", "active": False, "position": [0.02, -0.06, muzzle_z * 0.2], "scale": [0.025, 0.025, 0.06],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.75, 0.1, 0.08, 1], "castShadows": False}]},
    ]


def shell_template():
    # A spent shell: a small red case that falls, tumbles and goes after 2 s.
    # On "ignore raycast", so no shot or sight line ever stops at one.
    return {"name": "ShotgunShell", "layer": 2, "scale": [0.022, 0.022, 0.055], "components": [
        {"type": "MeshRenderer", "mesh": "Cube", "color": [0.75, 0.1, 0.08, 1], "castShadows": False},
        {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1, "angularDrag": 2},
        {"type": "TracerScript", "despawnTime": 2}]}


def knife_template():
    # Low at the right, the blade forward and a little up: the weapon camera's
    # narrow view shows only about 0.1 of height either side at this distance.
    normal = [0.12, -0.085, 0.56]
    strike = lambda name, rot, pos: {"name": name, "length": 0.45, "curves": [
        curve("rotation", [[0, [0, 0, 0]], [0.12, rot[0]], [0.25, rot[1]], [0.45, [0, 0, 0]]]),
        curve("position", [[0, [0, 0, 0]], [0.12, pos[0]], [0.25, pos[1]], [0.45, [0, 0, 0]]])]}
    clips = [
        strike("slashA", ([-20, 40, 30], [30, -50, -20]), ([0.05, 0.05, 0], [-0.15, -0.02, 0.12])),
        strike("stabA", ([-10, 0, 0], [10, 0, 0]), ([0, 0, -0.05], [-0.05, 0.02, 0.22])),
        strike("slashB", ([-30, -40, -30], [25, 45, 20]), ([-0.05, 0.06, 0], [0.1, -0.02, 0.12])),
        strike("stabB", ([15, 0, 180], [20, 0, 180]), ([0, 0.05, -0.05], [-0.05, 0.0, 0.2])),
        {"name": "switchA", "length": 0.3, "curves": [curve("rotation", [[0, [0, 0, 180]], [0.3, [0, 0, 0]]])]},
        {"name": "switchB", "length": 0.3, "curves": [curve("rotation", [[0, [0, 0, 0]], [0.3, [0, 0, 180]]])]},
    ]
    for p in pose_clips(0.35):
        clips.append(p)
    # Grip-specific draws and hides.
    for c in list(clips):
        if c["name"] in ("ready", "hide"):
            for grip in "AB":
                clips.append(dict(c, name=("readyto" if c["name"] == "ready" else "hide") + grip))
    comp = {
        "type": "knife", "normalposition": normal, "retractPos": [0.12, -0.45, 0.4], "runposition": [0.16, -0.14, 0.52],
        "speed": 2, "myAudioSource": "~/Audio", "fireAudioSource": "~/FireAudio",
        "fireSounds": ["knife_swish"], "readySound": "gun_ready",
        "fireAnimsA": ["slashA", "stabA"], "fireAnimsB": ["slashB", "stabB"],
        "hideA": "hideA", "hideB": "hideB", "readytoA": "readytoA", "readytoB": "readytoB",
        "switchA": "switchA", "switchB": "switchB", "idleAnim": "idle", "runAnim": "run",
        "damage": 1000, "range": 2, "force": 500, "inaccuracy": 0.02,
    }
    return {"name": "Weapon_23", "position": normal,
            "components": [{"type": "Animation", "playAutomatically": False, "clips": clips}, comp],
            "children": [{"name": "Model", "children": [{"name": "Grip", "rotation": [-20, -30, 8], "scale": [0.75, 0.75, 0.75], "children":
                          knife_model() + [forearm("ArmR", [0, -0.005, -0.03], [0.1, -0.2, -0.36])]}]}] +
            audio_children()}


def bomb_template():
    normal = [0.18, -0.22, 0.34]
    clips = [c for c in pose_clips(0.4) if c["name"] in ("ready", "hide")]
    comp = {"type": "remoter", "normalposition": normal, "retractPos": [0.18, -0.55, 0.25],
            "runposition": [0.24, -0.3, 0.3], "handbomb": "~/Model", "myAudioSource": "~/Audio",
            "readySound": "bomb_place", "emptySound": "dry_fire", "readyAnim": "ready", "hideAnim": "hide",
            "clipSize": 1, "currentammo": 1, "ammo": 0}
    return {"name": "Weapon_31", "position": normal,
            "components": [{"type": "Animation", "playAutomatically": False, "clips": clips}, comp],
            "children": [{"name": "Model", "children": bomb_model()}] + audio_children()[:1]}


def catalogue():
    entries = []
    for w in W:
        power, damage, rng, grip = stats(w)
        e = {"id": w["id"], "name": w["name"], "tag": w["tag"], "price": w["price"], "category": w["category"],
             "kind": w["kind"], "power": power, "damage": damage, "range": rng, "grip": grip,
             "description": w["desc"], "template": "weapon_%d" % w["id"]}
        if w["also"]:
            e["alsoOwnedBy"] = w["also"]
        entries.append(e)
    entries.append({"id": 23, "name": "KNIFE", "tag": "", "price": 0, "category": 2, "kind": "knife", "power": 0.9,
                    "damage": 1.0, "range": 0.02, "grip": 1.0, "description": "A combat knife, always at hand.",
                    "template": "weapon_23"})
    entries.append({"id": 31, "name": "REMOTE BOMB", "tag": "", "price": 0, "category": 2, "kind": "bomb",
                    "power": 1.0, "damage": 1.0, "range": 0.1, "grip": 0.5,
                    "description": "A remote charge for bomb missions.", "template": "weapon_31"})
    entries.sort(key=lambda e: e["id"])
    return {"weapons": entries}


# ---------------------------------------------------------------- HUD screens


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def image(color, sprite="white"):
    return {"type": "Image", "sprite": sprite, "color": color}


def label(name, text, pos, size, font=16, color=(1, 1, 1, 1), active=True):
    o = {"name": name, "components": [centred(pos, size),
                                       {"type": "Text", "text": text, "fontSize": font, "color": list(color),
                                        "alignment": "MiddleCenter"}]}
    if not active:
        o["active"] = False
    return o


def button(name, pos, size, target, op, arg=None, color=(0.2, 0.24, 0.18, 0.95), children=None):
    click = {"target": target, "op": op}
    if arg is not None:
        click["arg"] = arg
    return {"name": name, "components": [centred(pos, size), image(list(color), "button"),
                                         {"type": "Button", "onClick": [click]}],
            "children": children or []}


def shop_template(for_sale):
    """The in-mission weapon shop: a grid of buttons, one per weapon on sale.
    Each button's children: 0 icon, 1 frame, 2 name, 3 price, 4 price badge."""
    cols, w, h = 7, 170, 112
    buttons, paths = [], []
    rows = (len(for_sale) + cols - 1) // cols
    for i, e in enumerate(for_sale):
        col, row = i % cols, i // cols
        x = (col - (cols - 1) / 2) * (w + 12)
        y = ((rows - 1) / 2 - row) * (h + 12) - 20
        kind_color = {"rifle": OLIVE, "smg": STEEL, "pistol": METAL, "shotgun": WOOD, "sniper": TAN,
                      "machinegun": METAL, "launcher": OLIVE}[e["kind"]]
        name = "Gun%d" % i
        paths.append("~/Grid/" + name)
        buttons.append(button(name, (x, y), (w, h), "~", "OnBtnGunSelect", i, children=[
            {"name": "Icon", "components": [centred((0, 18), (w - 40, 34)), image(kind_color)]},
            {"name": "Frame", "components": [centred((0, 0), (w, h)), image([1, 1, 1, 0.15], "frame")]},
            label("Name", e["name"], (0, -14), (w - 8, 24), 13),
            label("Price", str(e["price"]), (10, -38), (w - 50, 22), 14, (1, 0.85, 0.3, 1)),
            {"name": "Badge", "components": [centred((-w / 2 + 24, -38), (20, 20)),
                                             image([1, 0.8, 0.2, 1], "icon_coin")]},
        ]))
    shop = {
        "type": "InventoryWeaponSelectionScript", "weaponsButtons": paths,
        "weaponsOrgID": [e["id"] for e in for_sale], "weaponsAmount": [e["price"] for e in for_sale],
        "weaponsTag": [e["tag"] for e in for_sale], "weaponsName": [e["name"] for e in for_sale],
        "haveCashTM": "~/Coins/Value", "dontEnoughCash": "~/NotEnough",
    }
    return {
        "name": "WeaponShop", "active": False,
        "components": [rect((0, 0), (1, 1)), image([0.03, 0.04, 0.03, 0.92]), {"type": "CanvasGroup"}, shop],
        "children": [
            label("Title", "WEAPON SHOP", (0, 300), (600, 50), 30),
            {"name": "Coins", "components": [centred((420, 300), (240, 44)), image([0, 0, 0, 0.5], "panel")],
             "children": [{"name": "Coin", "components": [centred((-90, 0), (28, 28)),
                                                          image([1, 0.8, 0.2, 1], "icon_coin")]},
                          label("Value", "0", (15, 0), (170, 40), 22, (1, 0.85, 0.3, 1))]},
            button("Close", (560, 300), (56, 56), "~", "Close", color=(0.5, 0.12, 0.1, 0.95),
                   children=[{"name": "X", "components": [centred((0, 0), (32, 32)),
                                                          image([1, 1, 1, 1], "icon_close")]}]),
            {"name": "Grid", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1300, 560))],
             "children": buttons},
            {"name": "NotEnough", "active": False,
             "components": [centred((0, -300), (520, 60)), image([0.45, 0.08, 0.06, 0.95], "panel")],
             "children": [label("Message", "NOT ENOUGH COINS", (0, 0), (500, 50), 22)]},
        ],
    }


def quick_panel_template(entries):
    """The quick weapon panel: primary, secondary and knife. One name label
    per weapon ID sits over the button of its category."""
    slots = {0: (-260, 0), 1: (0, 0), 2: (260, 0)}
    icons, icon_paths = [], []
    for e in entries:
        x, y = slots[min(e["category"], 2)]
        icons.append(label("W%d" % e["id"], e["name"], (x, y - 40), (220, 30), 15, active=False))
        icon_paths.append("~/Icons/W%d" % e["id"])
    highlight = lambda n, x: {"name": n, "active": False,
                              "components": [centred((x, 0), (236, 156)), image([1, 0.8, 0.2, 0.9], "frame")]}
    return {
        "name": "QuickWeaponPanel", "active": False,
        "components": [rect((0, 0), (1, 1)), image([0, 0, 0, 0.6]),
                       {"type": "InGameInventoryHandlerScript",
                        "weaponHighlighter": ["~/HighlightPrimary", "~/HighlightSecondary", "~/HighlightKnife"],
                        "weaponIcons": icon_paths}],
        "children": [
            label("Title", "CHOOSE WEAPON", (0, 140), (500, 50), 28),
            button("Primary", slots[0], (220, 140), "~", "OnPrimaryWeaponClick",
                   children=[label("Label", "PRIMARY", (0, 40), (200, 30), 18)]),
            button("Secondary", slots[1], (220, 140), "~", "OnSecondaryWeaponClick",
                   children=[label("Label", "SECONDARY", (0, 40), (200, 30), 18)]),
            button("Knife", slots[2], (220, 140), "~", "OnKnif",
                   children=[label("Label", "KNIFE", (0, 40), (200, 30), 18)]),
            highlight("HighlightPrimary", slots[0][0]), highlight("HighlightSecondary", slots[1][0]),
            highlight("HighlightKnife", slots[2][0]),
            {"name": "Icons", "components": [rect((0, 0), (1, 1))], "children": icons},
        ],
    }


def pickup_template():
    """A pickup lying in a mission (a weapon, a grenade or a health kit, taken
    by walking into it): each weapon slot shows that gun's own model, laid on
    its side at twice the held size (the held models are drawn for the weapon
    camera's narrow view)."""
    ids = [0, 1, 4, 7]  # the weapons the weapon slots give
    slot_gun = {0: 0, 1: 1, 4: 4, 5: 7}
    by_id = {w["id"]: w for w in W}

    def gun_slot(i, wid):
        return {"name": "Slot%d" % i, "position": [0, 0.12, 0], "rotation": [0, 0, 90], "scale": [2, 2, 2],
                "children": [dict(part, components=[dict(part["components"][0], castShadows=True)])
                             for part in by_id[wid]["model"]], "active": False}
    kit = [box("Case", [0, 0, 0], [0.45, 0.3, 0.3], RED),
           box("CrossH", [0, 0, 0.151], [0.22, 0.07, 0.01], [0.95, 0.95, 0.92, 1]),
           box("CrossV", [0, 0, 0.151], [0.07, 0.22, 0.01], [0.95, 0.95, 0.92, 1]),
           box("Handle", [0, 0.18, 0], [0.16, 0.04, 0.05], POLYMER)]
    grenade = [ball("Body", [0, 0, 0], 0.22, OLIVE), tube("Cap", [0, 0.13, 0], 0.05, 0.07, STEEL, axis="y"),
               box("Lever", [0.04, 0.09, 0], [0.025, 0.12, 0.04], STEEL, [0, 0, -12])]
    slots = []
    for i in range(6):
        if i in slot_gun:
            slots.append(gun_slot(i, slot_gun[i]))
        else:
            slots.append({"name": "Slot%d" % i, "position": [0, 0.25, 0], "active": False,
                          "children": grenade if i == 2 else kit})
    return {"name": "WeaponPickHolder", "layer": 2,
            "components": [{"type": "AudioSource", "clip": "pickup", "playOnAwake": False}],
            "children": [{"name": "WeaponPickUp", "layer": 2, "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 1.2, "center": [0, 0.6, 0]},
                {"type": "InGameWeaponPickupScript", "weaponOrgGameID": ids, "equipedWeaponID": [0, 1, 0, 0, 2, 3],
                 "weaponModels": ["./Slot%d" % i for i in range(6)], "pickupEffect": "./Glow", "pickupSound": ".."}],
                "children": slots + [{"name": "Glow", "position": [0, 0.3, 0], "scale": [1.2, 0.3, 1.2],
                                      "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                                      "color": [1, 0.85, 0.3, 0.35], "castShadows": False}]}]}]}


WEAPON_LAYER = 9  # drawn by the weapon camera only


def on_weapon_layer(o):
    o.setdefault("layer", WEAPON_LAYER)  # a light for the world keeps its own
    for c in o.get("children", []):
        on_weapon_layer(c)
    return o


def write(path, doc, comment):
    scene_json.write(path, "// " + comment + " Made by tools/make_weapons.py.\n", doc)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    for w in W:
        write(os.path.join(out, "templates", "weapon_%d.json" % w["id"]), on_weapon_layer(gun_template(w)),
              "Weapon %d, %s (%s): the in-play gun." % (w["id"], w["name"], w["kind"]))
    write(os.path.join(out, "templates", "weapon_23.json"), on_weapon_layer(knife_template()), "Weapon 23: the knife.")
    write(os.path.join(out, "templates", "shotgun_shell.json"), shell_template(),
          "The spent shell a shotgun throws out.")
    write(os.path.join(out, "templates", "weapon_31.json"), on_weapon_layer(bomb_template()), "Weapon 31: the remote bomb.")
    write(os.path.join(out, "templates", "weapon_pickup.json"), pickup_template(),
          "A pickup lying in a mission: a weapon (its own model), a grenade or a health kit, taken by walking into it.")
    cat = catalogue()["weapons"]
    for_sale = [e for e in cat if e["price"] > 0 and e["tag"]]
    write(os.path.join(out, "templates", "weapon_shop.json"), shop_template(for_sale),
          "The in-mission weapon shop, a HUD screen: one button per weapon on sale.")
    write(os.path.join(out, "templates", "weapon_quick_panel.json"), quick_panel_template(cat),
          "The quick weapon panel, a HUD screen: primary, secondary, knife.")
    write(os.path.join(out, "data", "weapons.json"), catalogue(),
          "The weapon catalogue by weapon ID: names, ownership keys, prices, store stat bars.")


if __name__ == "__main__":
    main()
