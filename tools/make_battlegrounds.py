#!/usr/bin/env python3
"""Writes the team deathmatch content: the battleground areas
(assets/templates/battleground_*.json), the two teams' soldiers
(assets/templates/tdm_blue_*.json, tdm_red_*.json), the match object with its
counters, clock, respawn shield and result panel (assets/templates/tdm_match.json)
and the match search screen (assets/templates/match_finding.json).

These files are made only here: change this script, run it and commit the
output (the CTest test generated_assets fails while a file differs).

    tools/make_battlegrounds.py            # rewrite the files in assets/
    tools/make_battlegrounds.py /tmp/out   # somewhere else first

A battleground is about 64 m square: each team's spawn points sit behind a
long wall at its own end, so neither side sees the other's spawn; three lanes
(left, middle, right) run between them with cover along each.
"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json
A = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
T = os.path.join(A, 'templates')
os.makedirs(T, exist_ok=True)


def write(name, obj, comment):
    scene_json.write(os.path.join(T, name + '.json'), '// ' + comment + '\n', obj)


def box(name, pos, scale, surface, rot=None):
    """`surface`: (colour, material); the colour tints the material."""
    color, material = surface
    o = {"name": name, "position": list(pos), "scale": list(scale)}
    if rot is not None:
        o["rotation"] = [0, rot, 0]
    o["components"] = [{"type": "MeshRenderer", "mesh": "Cube", "color": list(color) + [1], "material": material},
                       {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": False}]
    return o


BLUE_IDS = [0, 2, 3, 4]   # the player is blue place 1
RED_IDS = [0, 1, 2, 3, 4]
RED_KINDS = ["assault", "rifle", "assault", "shotgun", "pistol"]
BLUE_GUN = {"damage": 40}

# ---- soldiers: one template per roster place; the place is the soldier's
# shooter id (kills name it) and its marker's companionID (deaths name it).
# Each team wears its colour on the armbands and the helmet band, so a
# soldier's side reads at a glance.
BLUE_COLOUR, RED_COLOUR = [0.16, 0.38, 0.9, 1], [0.85, 0.16, 0.12, 1]


def team_colours(color):
    paint = {"components": [{"type": "MeshRenderer", "color": color}]}
    return {p: paint for p in ("Model/ArmL/Band", "Model/ArmR/Band", "Model/Head/HelmetBand")}


for i in BLUE_IDS:
    write("tdm_blue_%d" % i, {
        "template": "enemy_tactical_companion",
        "name": "BlueSoldier%d" % i,
        "components": [
            {"type": "TacticalSoldier", "team": 0, "shooterId": i, "idleBehaviour": "Search",
             "sightRange": 60, "engageRangeMax": 35},
            {"type": "PlayerCompanionHandlerScript", "companionID": i},
        ], "overrides": team_colours(BLUE_COLOUR)}, "Team A (blue) soldier of roster place %d in a team deathmatch: hunts the red side." % i)
for i, kind in zip(RED_IDS, RED_KINDS):
    write("tdm_red_%d" % i, {
        "template": "enemy_tactical_" + kind,
        "name": "RedSoldier%d" % i,
        "components": [
            {"type": "TacticalSoldier", "team": 1, "shooterId": i, "idleBehaviour": "Search", "sightRange": 60},
            {"type": "AIWrapperScript", "isSolo": False},
            {"type": "TDM_EnemyController", "companionID": i},
        ], "overrides": team_colours(RED_COLOUR)}, "Team B (red) soldier of roster place %d in a team deathmatch (%s)." % (i, kind))


# ---- battlegrounds
def lighting(ambient, sky, horizon, fog):
    return {"name": "Lighting", "components": [{
        "type": "RenderSettings", "ambientLight": ambient + [1], "skyColor": sky + [1],
        "horizonColor": horizon + [1], "fog": True, "fogColor": fog + [1],
        "fogStartDistance": 40, "fogEndDistance": 170}],
        "children": [{"name": "Sun", "rotation": [50, -35, 0],
                      "components": [{"type": "Light", "intensity": 1.1, "shadows": "Soft"}]}]}


def spawns(prefix, z, facing):
    xs = [-20, -10, 0, 10, 20]
    return [{"name": "%s%d" % (prefix, k), "position": [x, 0, z], "rotation": [0, facing, 0]}
            for k, x in enumerate(xs)]


def boundary(half, height, color):
    h = height / 2
    return {"name": "Boundary", "children": [
        box("North", [0, h, half], [2 * half + 2, height, 1], color),
        box("South", [0, h, -half], [2 * half + 2, height, 1], color),
        box("East", [half, h, 0], [1, height, 2 * half + 2], color),
        box("West", [-half, h, 0], [1, height, 2 * half + 2], color)]}


def battleground(index, title, ground, wall, cover, light, covers):
    half = 32
    root = "~"
    children = [
        light,
        box("Ground", [0, -0.5, 0], [2 * half, 1, 2 * half], ground),
        boundary(half, 4, wall),
        # The long walls that hide each side's spawn from the field.
        {"name": "SpawnWalls", "children": [
            box("BlueWall", [0, 1.5, -21], [34, 3, 1], wall),
            box("RedWall", [0, 1.5, 21], [34, 3, 1], wall)]},
        {"name": "Cover", "children": [box("C%d" % k, p, s, cover, r) for k, (p, s, r) in enumerate(covers)]},
        {"name": "TeamASpawns", "children": spawns("A", -27, 0)},
        {"name": "TeamBSpawns", "children": spawns("B", 27, 180)},
    ]
    return {"name": root, "active": True, "components": [{
        "type": "TDMGamePlayHnadlerScript",
        "teamAPlayerPos": ["~/TeamASpawns/A%d" % k for k in range(5)],
        "teamBPlayerPos": ["~/TeamBSpawns/B%d" % k for k in range(5)],
        "playerCompanion": ["@tdm_blue_%d" % i for i in BLUE_IDS],
        "teamBCompanion": ["@tdm_red_%d" % i for i in RED_IDS]}],
        "children": children}, title


def mirrored(items):
    """Cover placed on the blue half and mirrored onto the red half, so
    neither side has the better field."""
    out = []
    for (x, y, z), s, r in items:
        out.append(([x, y, z], s, r))
        out.append(([-x, y, -z], s, r))
    return out


grounds = [
    battleground(1, "Depot: a walled yard of crates with three lanes",
                 ([0.86, 0.84, 0.8], "concrete"), ([0.66, 0.63, 0.6], "concrete"), ([1, 1, 1], "crate_wood"),
                 lighting([0.5, 0.48, 0.44], [0.5, 0.62, 0.85], [0.9, 0.85, 0.75], [0.85, 0.82, 0.75]),
                 mirrored([
                     ((-20, 0.75, -10), [3, 1.5, 1.5], None), ((0, 1, -8), [6, 2, 1.2], None),
                     ((20, 0.75, -10), [3, 1.5, 1.5], None), ((-12, 0.6, -2), [1.5, 1.2, 4], None),
                     ((12, 0.6, -3), [1.5, 1.2, 4], 30), ((-26, 1.25, -2), [2.5, 2.5, 2.5], None),
                     ((26, 1.25, -6), [2.5, 2.5, 2.5], 15)]) +
                 [((0, 1.5, 0), [4, 3, 4], 45)]),
    battleground(2, "Canal yard: a warehouse block splits the field, containers line the flanks",
                 ([1, 1, 1], "asphalt"), ([0.9, 0.85, 0.82], "brick"), ([0.36, 0.56, 0.76], "container"),
                 lighting([0.42, 0.45, 0.5], [0.4, 0.5, 0.7], [0.75, 0.78, 0.8], [0.6, 0.65, 0.7]),
                 [((0, 2.5, 0), [14, 5, 10], None)] + mirrored([
                     ((-18, 1.3, -12), [6, 2.6, 2.4], None), ((18, 1.3, -9), [2.4, 2.6, 6], None),
                     ((-25, 1.3, 4), [2.4, 2.6, 6], None), ((-9, 0.6, -13), [3, 1.2, 1], None),
                     ((9, 0.6, -15), [3, 1.2, 1], None), ((-12, 0.8, -4), [1.6, 1.6, 1.6], 20)])),
]
for k, (g, title) in enumerate(grounds, start=1):
    write("battleground_%d" % k, g, "Battleground %d. %s. Made by tools/make_battlegrounds.py." % (k, title))


# ---- UI helpers
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(name, at, size, value, font=26, color=(1, 1, 1, 1), active=True, align="MiddleCenter"):
    o = {"name": name, "components": [rect(at, at, (0, 0), size),
                                      {"type": "Text", "text": value, "fontSize": font, "color": list(color),
                                       "alignment": align, "fontStyle": "Bold"}]}
    if not active:
        o["active"] = False
    return o


def panel(name, amin, amax, color, children, active=True, extra=None):
    o = {"name": name, "components": [rect(amin, amax), {"type": "Image", "sprite": "white", "color": list(color)}]
         + (extra or []), "children": children}
    if not active:
        o["active"] = False
    return o


def bar(name, at, size, color):
    return {"name": name, "components": [rect(at, at, (0, 0), size),
                                         {"type": "Image", "sprite": "white", "color": list(color),
                                          "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]}


BLUE = (0.25, 0.55, 1, 1)
RED = (1, 0.3, 0.25, 1)
YELLOW = (1, 0.92, 0.016, 1)


def rows(team, x, color):
    out = []
    for i in range(5):
        y = 0.62 - i * 0.075
        out.append({"name": "Row%d" % i, "active": False, "components": [rect((x - 0.2, y - 0.03), (x + 0.2, y + 0.03)),
                    {"type": "Image", "sprite": "white", "color": list(color[:3]) + [0.25]}],
                    "children": [
                        text("Name", (0.3, 0.5), (300, 30), "", 22),
                        text("Kills", (0.7, 0.5), (100, 30), "0", 22),
                        text("Score", (0.88, 0.5), (100, 30), "0", 22),
                        {"name": "Spacer3"}, {"name": "Spacer4"},
                        text("Badge", (0.05, 0.5), (60, 30), "MVP", 18, YELLOW, active=False)]})
    return out


result = panel("Result", (0, 0), (1, 1), (0, 0, 0, 0.82), [
    text("Title", (0.5, 0.88), (900, 70), "MATCH OVER", 48, (0.95, 0.9, 0.75, 1)),
    {"name": "Banner", "components": [rect((0.5, 0.78), (0.5, 0.78), (0, 0), (420, 60)),
                                      {"type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.9]}]},
    text("WinTag", (0.5, 0.78), (420, 60), "VICTORY", 40, BLUE, active=False),
    text("LoseTag", (0.5, 0.78), (420, 60), "DEFEAT", 40, RED, active=False),
    text("BlueHeader", (0.27, 0.69), (400, 36), "BLUE TEAM   KILLS   SCORE", 22, BLUE),
    text("RedHeader", (0.73, 0.69), (400, 36), "RED TEAM   KILLS   SCORE", 22, RED),
    {"name": "BlueList", "components": [rect((0, 0), (1, 1))], "children": rows("A", 0.27, BLUE)},
    {"name": "RedList", "components": [rect((0, 0), (1, 1))], "children": rows("B", 0.73, RED)},
    text("BlueTotal", (0.27, 0.2), (300, 50), "0", 40, BLUE),
    text("RedTotal", (0.73, 0.2), (300, 50), "0", 40, RED),
    text("BlueWon", (0.5, 0.12), (600, 40), "BLUE TEAM WINS  +5000", 28, BLUE, active=False),
    text("RedWon", (0.5, 0.12), (600, 40), "RED TEAM WINS  +2500", 28, RED, active=False),
    text("Draw", (0.5, 0.12), (600, 40), "DRAW  +3500", 28, YELLOW, active=False),
    text("Timer", (0.5, 0.05), (300, 34), "10 Sec.", 24),
    text("Loading", (0.5, 0.5), (400, 50), "LOADING...", 36, active=False),
], active=False, extra=[
    {"type": "TDMVictoryDefeatScript", "taG": "~/Result/Banner",
     "tagsSprites": ["panel", "panel", "panel"], "tags": ["~/Result/WinTag", "~/Result/LoseTag"],
     "TeamAListHolder": "~/Result/BlueList", "TeamBListHolder": "~/Result/RedList",
     "teamAPlayersName": ["~/Result/BlueList/Row%d/Name" % i for i in range(5)],
     "teamAPlayerskill": ["~/Result/BlueList/Row%d/Kills" % i for i in range(5)],
     "teamAPlayersScore": ["~/Result/BlueList/Row%d/Score" % i for i in range(5)],
     "teamBPlayersName": ["~/Result/RedList/Row%d/Name" % i for i in range(5)],
     "teamBPlayerskill": ["~/Result/RedList/Row%d/Kills" % i for i in range(5)],
     "teamBPlayersScore": ["~/Result/RedList/Row%d/Score" % i for i in range(5)],
     "teamAtotalKills": "~/Result/BlueTotal", "teamBtotalKills": "~/Result/RedTotal",
     "objToDisable": ["~/Counters"], "timer": "~/Result/Timer",
     "TeamAWinData": "~/Result/BlueWon", "TeamBWinData": "~/Result/RedWon", "DrawData": "~/Result/Draw",
     "Loading": "~/Result/Loading"}])

match = {
    "name": "~",
    "active": False,
    "components": [
        {"type": "Canvas", "sortingOrder": 25},
        rect((0, 0), (1, 1)),
        {"type": "DTMManagerScript", "playerHealth": 100, "healthDivider": 10,
         "TDMEnemies": ["@tdm_red_%d" % i for i in RED_IDS],
         "companionMembers": ["@tdm_blue_%d" % i if i in BLUE_IDS else None for i in range(5)],
         "teamAT": "~/Counters/Blue/Total", "teamBT": "~/Counters/Red/Total",
         "RTeamAT": "~/Result/BlueTotal", "RTeamBT": "~/Result/RedTotal",
         "statusTag": "~/Counters/Status",
         "teamAResultBar": "~/Counters/Blue/Bar", "teamBResultBar": "~/Counters/Red/Bar",
         "invincibleObj": "~/Invincible", "victoryTAG": "~/Result/WinTag", "defeatTAG": "~/Result/LoseTag",
         "teamLogos": ["~/Counters/BlueLogo", "~/Counters/RedLogo"], "victoryTag": "~/Result/WinTag",
         "mainCanvas": "~/Result"},
        {"type": "TDMTimeHandlerScript", "timerText": "~/Counters/Clock",
         "TDMCompletaionScreen": "~/Result/WinTag", "TDMDefeatTag": "~/Result/LoseTag",
         "victoryTag": "~/Result/WinTag", "drawColor": list(YELLOW), "mainCanvas": "~/Result"},
        {"type": "DeathMathcHolder"},
    ],
    "children": [
        {"name": "Counters", "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "Blue", "components": [rect((0.38, 0.94), (0.38, 0.94), (0, 0), (160, 60))], "children": [
                {"name": "Back", "components": [rect((0, 0), (1, 1)),
                                                {"type": "Image", "sprite": "white", "color": [0.1, 0.2, 0.45, 0.8]}]},
                bar("Bar", (0.5, 0.08), (150, 8), BLUE),
                text("Total", (0.5, 0.55), (150, 44), "0", 34, BLUE)]},
            {"name": "Red", "components": [rect((0.62, 0.94), (0.62, 0.94), (0, 0), (160, 60))], "children": [
                {"name": "Back", "components": [rect((0, 0), (1, 1)),
                                                {"type": "Image", "sprite": "white", "color": [0.45, 0.1, 0.1, 0.8]}]},
                bar("Bar", (0.5, 0.08), (150, 8), RED),
                text("Total", (0.5, 0.55), (150, 44), "0", 34, RED)]},
            text("Clock", (0.5, 0.94), (200, 40), "10:00", 28),
            text("Status", (0.5, 0.87), (500, 36), "50 KILLS TO WIN!", 26),
            text("BlueLogo", (0.3, 0.87), (120, 30), "BLUE", 22, BLUE, active=False),
            text("RedLogo", (0.7, 0.87), (120, 30), "RED", 22, RED, active=False),
        ]},
        {"name": "Invincible", "active": False,
         "components": [rect((0.5, 0.8), (0.5, 0.8), (0, 0), (300, 40)),
                        {"type": "TDMPlayerInvincibleHandlerScript", "invincibleBar": "~/Invincible/Bar"}],
         "children": [bar("Bar", (0.5, 0.2), (260, 10), (0.4, 1, 0.6, 1)),
                      text("Label", (0.5, 0.7), (300, 30), "SPAWN PROTECTION", 20, (0.4, 1, 0.6, 1))]},
        {"name": "PointAdderHolder", "tag": "PointAdderHolder", "components": [rect((0, 0), (1, 1))],
         "children": [dict(text("Points", (0.5, 0.62), (200, 40), "50+", 30, YELLOW, active=False),
                           **{})]},
        result,
    ],
}
# The points pop-up counts the player's kills while it is up.
match["children"][2]["children"][0]["components"].append(
    {"type": "TDMKillCalcScipt", "damagePointTM": "~/PointAdderHolder/Points"})
write("tdm_match", match,
      "The team deathmatch of the gameplay scene: match manager, clock, team counters, respawn shield and "
      "result panel. References into it start at \"~\". Made by tools/make_battlegrounds.py.")

# ---- the match search screen
BOTS = ["Viper", "Nomad", "Ghost", "Falcon", "Rook", "Blaze", "Hunter", "Shade", "Raven", "Titan", "Cobra",
        "Drift", "Echo", "Jackal", "Lynx", "Mako", "Onyx", "Pike", "Quill", "Storm", "Talon", "Wolf", "Zephyr",
        "Bishop", "Crow"]
# The menu's flag sprites (tools/make_menu.py draws the same names).
FLAGS = ["flag_us", "flag_fr", "flag_de", "flag_it", "flag_es", "flag_nl", "flag_be", "flag_ie", "flag_pl",
         "flag_ua", "flag_se", "flag_fi", "flag_dk", "flag_no", "flag_jp", "flag_in"]


def search_rows(name, x, color):
    return [text("%s%d" % (name, i), (x, 0.62 - i * 0.08), (360, 40), "", 28, color, active=False)
            for i in range(5)]


finding = {
    "name": "~",
    "active": False,  # shown by the menu (or by a direct entry) once set up
    "components": [
        {"type": "Canvas", "sortingOrder": 40},
        rect((0, 0), (1, 1)),
        {"type": "Image", "sprite": "white", "color": [0.05, 0.07, 0.1, 0.95]},
        {"type": "MultiplayerHandlerScript",
         "RandomImages": FLAGS,
         "AssingingImages": ["~/Flags/F%d" % i for i in range(10)],
         "BOTS": [{"playerID": i, "playerName": n, "playerKills": 0, "playerDeaths": 0} for i, n in enumerate(BOTS)],
         "findingMatchObj": "~/Finding", "findingMatchText": "~/Finding",
         "teamBluePlayersName": ["~/Blue%d" % i for i in range(5)],
         "teamRedPlayersName": ["~/Red%d" % i for i in range(5)],
         "btnStart": "~/Start", "countDown": "~/Count", "header": "~/Header",
         "sceneNames": ["GamePlay", "GamePlay"]},
    ],
    "children": [
        {"name": "Header", "components": [rect((0, 0.9), (1, 1)), {"type": "CanvasGroup"}],
         "children": [text("Title", (0.5, 0.5), (800, 50), "TEAM DEATHMATCH", 36)]},
        text("Finding", (0.5, 0.8), (600, 50), "Finding Match.", 36, (0.95, 0.9, 0.75, 1)),
        text("BlueTitle", (0.3, 0.7), (360, 40), "BLUE TEAM", 30, BLUE),
        text("RedTitle", (0.7, 0.7), (360, 40), "RED TEAM", 30, RED),
    ] + search_rows("Blue", 0.3, BLUE) + search_rows("Red", 0.7, RED) + [
        {"name": "Flags", "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "F%d" % i, "components": [
                rect(((0.14 if i < 5 else 0.54), 0.62 - (i % 5) * 0.08),
                     ((0.14 if i < 5 else 0.54), 0.62 - (i % 5) * 0.08), (0, 0), (48, 30)),
                {"type": "Image", "sprite": "white", "color": [1, 1, 1, 1]}]} for i in range(10)]},
        text("Count", (0.5, 0.15), (200, 60), "", 48, YELLOW),
        {"name": "Start", "components": [rect((0.85, 0.1), (0.85, 0.1), (0, 0), (220, 70)),
                                         {"type": "Image", "sprite": "panel", "color": [0.2, 0.6, 0.3, 1]},
                                         {"type": "Button", "onClick": [{"target": "~", "op": "BtnStartOnClick"}]}],
         "children": [text("Label", (0.5, 0.5), (200, 60), "START", 30)]},
    ],
}
write("match_finding", finding,
      "The match search screen of a team deathmatch: two teams of five revealed one by one, a count from 10, "
      "then the battleground loads. Made by tools/make_battlegrounds.py.")
