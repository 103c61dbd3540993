#!/usr/bin/env python3
"""Writes the female companions' soldier templates
(assets/templates/female_companion_N.json, N = 0..5) and the story HUD's
prompt that calls one in (assets/templates/companion_prompt.json).

These files are made only here: change this script, run it and commit the
result (the CTest test generated_assets fails while a file differs from what
the script writes). tools/make_menu.py reads COMPANIONS below for the menu's
companion screen, so the names, prices and figures shown there are the ones
the soldiers fight with.

    tools/make_companions.py            # rewrite the files in assets/
    tools/make_companions.py /tmp/out   # somewhere else first

Each companion is the player's-side tactical soldier (layer 24, team 0,
following the player) with her own figures and look: hair and a ponytail
instead of the helmet's brim, a beret, her own uniform and vest colours, and
a slighter build.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402

# name, side name, price in coins, (health, damage, fire rate, accuracy) 0..1,
# hair, beret, uniform, vest colours. Companion 4 is owned from the first run.
COMPANIONS = [
    ("ALEXA", "RECON SCOUT", 2500, (0.45, 0.40, 0.85, 0.60),
     [0.23, 0.15, 0.09, 1], [0.33, 0.4, 0.2, 1], [0.42, 0.45, 0.3, 1], [0.26, 0.3, 0.18, 1]),
    ("MAYA", "ASSAULT", 4000, (0.60, 0.65, 0.70, 0.55),
     [0.06, 0.05, 0.05, 1], [0.62, 0.12, 0.1, 1], [0.3, 0.32, 0.34, 1], [0.16, 0.17, 0.19, 1]),
    ("NOVA", "MARKSMAN", 6000, (0.40, 0.85, 0.30, 0.95),
     [0.86, 0.72, 0.4, 1], [0.12, 0.18, 0.36, 1], [0.5, 0.46, 0.36, 1], [0.34, 0.3, 0.22, 1]),
    ("IRIS", "DEMOLITIONS", 8000, (0.75, 0.80, 0.45, 0.50),
     [0.62, 0.22, 0.08, 1], [0.78, 0.5, 0.16, 1], [0.36, 0.3, 0.22, 1], [0.22, 0.18, 0.13, 1]),
    ("SASHA", "FIELD MEDIC", 1500, (0.55, 0.50, 0.55, 0.65),
     [0.42, 0.2, 0.1, 1], [0.92, 0.92, 0.9, 1], [0.36, 0.42, 0.34, 1], [0.7, 0.16, 0.14, 1]),
    ("KIRA", "COMMANDO", 12000, (0.90, 0.85, 0.80, 0.85),
     [0.9, 0.88, 0.82, 1], [0.08, 0.08, 0.08, 1], [0.18, 0.2, 0.16, 1], [0.1, 0.11, 0.09, 1]),
]
FIRST_OWNED = 4
LAYER = 24


def figures(stats):
    """The soldier's numbers from the four figures the companion screen shows."""
    health, damage, rate, accuracy = stats
    return {
        "health": round(180 + 260 * health),
        "damage": round(24 + 36 * damage),
        "burstPauseMin": round(0.9 - 0.5 * rate, 2),
        "burstPauseMax": round(1.6 - 0.7 * rate, 2),
        "baseSpread": round(2.2 - 1.6 * accuracy, 2),
        "spreadPerMetre": round(0.07 - 0.04 * accuracy, 3),
    }


def mesh(name, shape, pos, scale, color, rot=None):
    o = {"name": name, "layer": LAYER, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": shape, "color": color}]}
    if rot:
        o["rotation"] = rot
    return o


def paint(color, **more):
    o = dict(more)
    o["components"] = [{"type": "MeshRenderer", "color": color}]
    return o


def companion(i, c):
    name, side, _price, stats, hair, beret, uniform, vest = c
    f = figures(stats)
    return {
        "template": "enemy_tactical_companion",
        "name": "FemaleCompanion%d" % i,
        "scale": [0.93, 0.96, 0.93],
        "components": [
            {"type": "SoldierHealth", "health": f["health"]},
            {"type": "SoldierGun", "damage": f["damage"], "burstPauseMin": f["burstPauseMin"],
             "burstPauseMax": f["burstPauseMax"], "baseSpread": f["baseSpread"],
             "spreadPerMetre": f["spreadPerMetre"]},
            {"type": "TacticalSoldier", "followDistance": 3.5, "sightRange": 50, "engageRangeMax": 28},
            {"type": "AIWrapperScript", "isFCompanion": True, "isFemale": True},
            {"type": "FCompanionHandlerScript"},
        ],
        "overrides": {
            "Model/Torso/Body": paint(uniform),
            "Model/Torso/Vest": paint(vest),
            # The helmet becomes a beret worn to one side.
            "Model/Head/Helmet": paint(beret, position=[0.03, 0.28, -0.01], scale=[0.32, 0.09, 0.33],
                                       rotation=[0, 0, -8]),
            "Model/Head": {"children": [
                mesh("Hair", "Sphere", [0, 0.17, -0.035], [0.3, 0.29, 0.3], hair),
                mesh("Ponytail", "Cube", [0, 0.06, -0.18], [0.08, 0.26, 0.08], hair, rot=[22, 0, 0]),
            ]},
        },
    }


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(t, size, color, align="MiddleCenter", bold=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": "Bold" if bold else "Normal"}


def prompt():
    """The HUD's call: a small card under the coins, over the minimap."""
    gold, white, dim = [0.9, 0.76, 0.38, 1], [0.96, 0.96, 0.92, 1], [0.78, 0.8, 0.74, 1]
    return {
        "name": "CompanionPrompt",
        "components": [
            rect((1, 1), (-150, -165), (250, 112)),
            {"type": "Image", "sprite": "panel", "color": [0.05, 0.06, 0.05, 0.72]},
            {"type": "FCompanionRespawnScript", "msgTM": "~/Message#Text"},
        ],
        "children": [
            {"name": "Portrait", "components": [rect((0, 1), (34, -34), (44, 44)),
                                                {"type": "Image", "sprite": "icon_person", "color": gold,
                                                 "preserveAspect": True, "raycastTarget": False}]},
            {"name": "Title", "components": [rect((0, 1), (150, -22), (180, 24)),
                                             text("COMPANION", 17, gold, "MiddleLeft", True)]},
            {"name": "Message", "components": [rect((0, 1), (150, -46), (180, 24)),
                                               text("Watch a video: she fights beside you", 12, dim, "MiddleLeft")]},
            {"name": "Call", "components": [
                rect((0.5, 0), (0, 24), (220, 38)),
                {"type": "Image", "sprite": "button", "color": [0.33, 0.46, 0.22, 1]},
                {"type": "Button", "onClick": [{"target": "~", "op": "ShowRewardedVideo"}]}],
             "children": [{"name": "Label", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                  "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                 text("CALL IN  (VIDEO)", 16, white, bold=True)]}]},
        ],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                 "assets")
    out = os.path.join(root, "templates")
    os.makedirs(out, exist_ok=True)
    for i, c in enumerate(COMPANIONS):
        scene_json.write(os.path.join(out, "female_companion_%d.json" % i),
                         "// Female companion %d, %s (%s): fights beside the player in story missions. "
                         "Made by tools/make_companions.py.\n" % (i, c[0].title(), c[1].lower()), companion(i, c))
    scene_json.write(os.path.join(out, "companion_prompt.json"),
                     "// The story HUD's call for the companion (a rewarded video). Made by tools/make_companions.py.\n",
                     prompt())


if __name__ == "__main__":
    main()
