#!/usr/bin/env python3
"""Makes the menu scenes: assets/scenes/_MainMenu.json (the hub with every
screen of its screen list, the daily reward and the dialogues), MM.json (the
same menu under the name the weapon store returns to) and WeaponSelection.json
(the weapon store on its own). The store's weapon list comes from
assets/data/weapons.json, so a weapon added there appears in the store.

Screen list (MainMenuHandler.screen): 0 home, 1 mission map, 2 environment
missions, 3 companions, 4 weapons, 5 profile, 6 free coins, 7 team
battleground, 8 team screen, 9 rank board, 10 leave-the-game, 11 pre-mission,
13 settings, 15 next match, 16 play (mode choice), 17 episodes; 12 and 14 stay
empty.

    tools/make_menu.py            # rewrite the files in assets/scenes
    tools/make_menu.py /tmp/out   # somewhere else first
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_companions  # noqa: E402  (the companions' names, prices and figures)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- palette

BG = [0.09, 0.11, 0.08, 1]
PANEL = [0.03, 0.04, 0.03, 0.82]
CARD = [0.16, 0.19, 0.14, 0.96]
GOLD = [0.9, 0.76, 0.38, 1]
GREEN = [0.33, 0.46, 0.22, 1]
OLIVE = [0.24, 0.29, 0.19, 1]
GREY = [0.22, 0.24, 0.22, 1]
RED = [0.62, 0.2, 0.14, 1]
BLUE = [0.2, 0.36, 0.62, 1]
WHITE = [0.96, 0.96, 0.92, 1]
DIM = [0.68, 0.71, 0.63, 1]
DARK = [0, 0, 0, 0.6]
CLEAR = [0, 0, 0, 0]

EPISODES = ["DESERT STORM", "HARBOUR RAID", "FOREST CAMP", "MOUNTAIN PASS", "THE LAST CITY"]
ENVIRONMENTS = ["DESERT OUTPOST", "HARBOUR DOCKS", "FOREST LINES", "MOUNTAIN BASE"]
FLAGS = ["flag_us", "flag_fr", "flag_de", "flag_it", "flag_es", "flag_nl", "flag_be", "flag_ie", "flag_pl",
         "flag_ua", "flag_ru", "flag_at", "flag_hu", "flag_ro", "flag_bg", "flag_ee", "flag_lt", "flag_se",
         "flag_fi", "flag_dk", "flag_no", "flag_jp", "flag_in", "flag_bd", "flag_id", "flag_ng", "flag_co"]
COUNTRIES = ["USA", "France", "Germany", "Italy", "Spain", "Netherlands", "Belgium", "Ireland", "Poland",
             "Ukraine", "Russia", "Austria", "Hungary", "Romania", "Bulgaria", "Estonia", "Lithuania", "Sweden",
             "Finland", "Denmark", "Norway", "Japan", "India", "Bangladesh", "Indonesia", "Nigeria", "Colombia"]
AVATARS = ["icon_person", "icon_shield", "icon_star", "icon_knife", "icon_bomb"]
KIND_SPRITE = {"rifle": "weapon_rifle", "smg": "weapon_smg", "pistol": "weapon_pistol", "shotgun": "weapon_shotgun",
               "sniper": "weapon_sniper", "machinegun": "weapon_lmg", "launcher": "weapon_rocket",
               "knife": "weapon_knife", "bomb": "weapon_bomb"}
FIRE_SOUND = {"rifle": "rifle_shot", "smg": "rifle_shot", "pistol": "pistol_shot", "shotgun": "shotgun_shot",
              "sniper": "sniper_shot", "machinegun": "machinegun_shot", "launcher": "launcher_shot"}
DAYS = [  # name, sprite, coins, grenades, health kits
    ("500 COINS", "icon_coin", 500, 0, 0),
    ("2 GRENADES", "icon_grenade", 0, 2, 0),
    ("1,000 COINS", "icon_coin", 1000, 0, 0),
    ("2 HEALTH KITS", "icon_health", 0, 0, 2),
    ("1,500 COINS", "icon_coin", 1500, 0, 0),
    ("3 GRENADES + 3 KITS", "icon_grenade", 0, 3, 3),
    ("3,000 COINS", "icon_coin", 3000, 0, 0),
]


def load_json(path):
    with open(path) as f:
        text = "\n".join(l for l in f.read().split("\n") if not l.lstrip().startswith("//"))
    return json.loads(text)


WEAPONS = load_json(os.path.join(ROOT, "assets", "data", "weapons.json"))["weapons"]

# ---------------------------------------------------------------- objects


class N:
    """A scene object under construction; references to it become its path."""

    def __init__(self, name, parent=None, active=True):
        self.name, self.parent, self.active = name, parent, active
        self.comps, self.kids = [], []
        if parent is not None:
            parent.kids.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def add(self, type_, **fields):
        # A component with a field named "type" is named by "class".
        c = {"class" if "type" in fields else "type": type_}
        c.update(fields)
        self.comps.append(c)
        return self

    def json(self):
        o = {"name": self.name}
        if not self.active:
            o["active"] = False
        if self.comps:
            o["components"] = [resolve(c) for c in self.comps]
        if self.kids:
            o["children"] = [k.json() for k in self.kids]
        return o


def resolve(v):
    if isinstance(v, N):
        return v.path
    if isinstance(v, dict):
        return {k: resolve(x) for k, x in v.items()}
    if isinstance(v, list):
        return [resolve(x) for x in v]
    return v


def bind(target, op, arg=None, cls=None):
    b = {"target": target if cls is None else Ref(target, cls), "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


class Ref:
    """A reference to one component class on an object ("path#Class")."""

    def __init__(self, node, cls):
        self.node, self.cls = node, cls


_resolve_plain = resolve


def resolve(v):  # noqa: F811 (extends the first with Ref)
    if isinstance(v, Ref):
        return v.node.path + "#" + v.cls
    if isinstance(v, N):
        return v.path
    if isinstance(v, dict):
        return {k: resolve(x) for k, x in v.items()}
    if isinstance(v, list):
        return [resolve(x) for x in v]
    return v


def rect(node, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), amax=None):
    node.add("RectTransform", anchorMin=list(anchor), anchorMax=list(amax or anchor), pivot=list(pivot),
             anchoredPosition=list(pos), sizeDelta=list(size))
    return node


def stretch(node, left=0, bottom=0, right=0, top=0):
    node.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
             anchoredPosition=[(left - right) / 2, (bottom - top) / 2], sizeDelta=[-(left + right), -(bottom + top)])
    return node


def panel(parent, name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), color=PANEL, sprite="panel", active=True,
          pivot=(0.5, 0.5)):
    n = rect(N(name, parent, active), anchor, pos, size, pivot)
    n.add("Image", sprite=sprite, color=color)
    return n


def full(parent, name, color=PANEL, sprite="white", active=True):
    n = stretch(N(name, parent, active))
    n.add("Image", sprite=sprite, color=color)
    return n


def label(parent, name, text, size=24, color=WHITE, anchor=(0.5, 0.5), pos=(0, 0), box=(300, 40), align="MiddleCenter",
          bold=False, active=True, fill=False):
    n = N(name, parent, active)
    if fill:
        stretch(n)
    else:
        rect(n, anchor, pos, box)
    n.add("Text", text=text, fontSize=size, color=color, alignment=align, fontStyle="Bold" if bold else "Normal")
    return n


def icon(parent, name, sprite, anchor=(0.5, 0.5), pos=(0, 0), size=(40, 40), color=WHITE, active=True):
    n = rect(N(name, parent, active), anchor, pos, size)
    n.add("Image", sprite=sprite, color=color, preserveAspect=True)
    return n


def button(parent, name, text, onclick, anchor=(0.5, 0.5), pos=(0, 0), size=(240, 64), color=GREEN, font=26,
           sprite="button", active=True, icon_sprite=None, text_color=WHITE, interactable=True):
    n = rect(N(name, parent, active), anchor, pos, size)
    n.add("Image", sprite=sprite, color=color)
    b = {"onClick": onclick}
    if not interactable:
        b["interactable"] = False
    n.add("Button", **b)
    if icon_sprite:
        icon(n, "Icon", icon_sprite, (0, 0.5), (size[1] / 2 + 4, 0), (size[1] * 0.55, size[1] * 0.55))
        label(n, "Label", text, font, text_color, (0.5, 0.5), (size[1] * 0.3, 0), (size[0] - size[1], size[1]), bold=True)
    else:
        label(n, "Label", text, font, text_color, fill=True, bold=True)
    return n


def title(parent, text, sub=None):
    label(parent, "Title", text, 44, GOLD, (0.5, 1), (0, -70), (1000, 60), bold=True)
    if sub:
        label(parent, "Subtitle", sub, 20, DIM, (0.5, 1), (0, -110), (1000, 30))


def back_button(parent, onclick, text="BACK"):
    return button(parent, "Back", text, onclick, (0, 1), (110, -48), (170, 56), GREY, 22, icon_sprite="chevron_left")


def slider(parent, name, lo, hi, value, anchor, pos, size, onchange, whole=False):
    n = rect(N(name, parent), anchor, pos, size)
    n.add("Image", sprite="panel", color=[0.05, 0.05, 0.05, 0.9])
    fill = N("Fill", n)
    fill.add("RectTransform", anchorMin=[0, 0], anchorMax=[0.5, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
             sizeDelta=[0, 0])
    fill.add("Image", sprite="panel", color=GREEN)
    handle = rect(N("Handle", n), (0.5, 0.5), (0, 0), (28, size[1] + 12))
    handle.add("Image", sprite="circle", color=GOLD)
    n.add("Slider", minValue=lo, maxValue=hi, value=value, wholeNumbers=whole, fillRect=fill, handleRect=handle,
          onValueChanged=onchange)
    return n


def bar(parent, name, anchor, pos, size, color=GOLD):
    frame = rect(N(name + "Frame", parent), anchor, pos, size)
    frame.add("Image", sprite="panel", color=[0.04, 0.04, 0.04, 0.9])
    fill = stretch(N(name, frame))
    fill.add("Image", sprite="panel", color=color, type="Filled", fillMethod="Horizontal", fillAmount=0)
    return fill


# ---------------------------------------------------------------- the hub


class Menu:
    def __init__(self, canvas):
        self.canvas = canvas
        self.hub = Ref(canvas, "MainMenuHandler")
        self.screens = {}

    def screen(self, index, name):
        s = full(self.canvas, name, CLEAR, active=False)
        self.screens[index] = s
        return s

    def go(self, index):
        return [bind(self.canvas, "TriggerScreenByID", index, "MainMenuHandler")]

    def op(self, name, arg=None):
        return [bind(self.canvas, name, arg, "MainMenuHandler")]


def top_bar(m):
    """Player card and coins: over every screen."""
    c = m.canvas
    barn = rect(N("TopBar", c), (0.5, 1), (0, -48), (1280, 96), amax=(0.5, 1))
    coins = panel(barn, "Coins", (1, 0.5), (-150, 0), (250, 56), DARK)
    icon(coins, "CoinIcon", "icon_coin", (0, 0.5), (30, 0), (36, 36), GOLD)
    amount = label(coins, "Amount", "0", 28, GOLD, (0.5, 0.5), (10, 0), (150, 50), bold=True)
    button(coins, "Add", "", m.op("BtnOnFreeCoinsClick"), (1, 0.5), (-4, 0), (44, 44), GREEN, 1, sprite="circle")
    icon(coins.kids[-1], "Plus", "icon_plus", (0.5, 0.5), (0, 0), (26, 26))
    return amount


def home(m, refs):
    s = m.screen(0, "Home")
    label(s, "Logo", "SORTIE", 104, GOLD, (0.5, 0.5), (0, 190), (900, 130), bold=True)
    label(s, "Tagline", "COMMANDO OPERATIONS", 26, DIM, (0.5, 0.5), (0, 118), (900, 40))
    card = panel(s, "PlayerCard", (0, 1), (200, -130), (360, 120), DARK)
    avatar = button(card, "Avatar", "", m.op("BtnOnPlayerProfileIconClick"), (0, 0.5), (60, 0), (96, 96), OLIVE, 1,
                    sprite="circle")
    refs["homeIcon"] = icon(avatar, "Face", AVATARS[3], (0.5, 0.5), (0, 0), (60, 60))
    refs["name"] = label(card, "Name", "Soldier", 26, WHITE, (0, 0.5), (230, 26), (240, 36), "MiddleLeft", True)
    refs["flag"] = icon(card, "Flag", FLAGS[0], (0, 0.5), (138, -14), (42, 28))
    refs["kills"] = label(card, "Kills", "0", 20, WHITE, (0, 0.5), (222, -14), (60, 30), "MiddleLeft")
    label(card, "KillsLabel", "KILLS", 14, DIM, (0, 0.5), (222, -40), (80, 20), "MiddleLeft")
    refs["headshots"] = label(card, "Headshots", "0", 20, WHITE, (0, 0.5), (300, -14), (60, 30), "MiddleLeft")
    label(card, "HeadshotsLabel", "HEADSHOTS", 14, DIM, (0, 0.5), (300, -40), (90, 20), "MiddleLeft")
    button(s, "Play", "PLAY", m.go(16), (0.5, 0.5), (0, -10), (380, 110), GREEN, 48, icon_sprite="icon_play")
    row = [("Loadout", "LOADOUT", m.op("BtnOnWeaponStoreClick"), "weapon_rifle"),
           ("Store", "STORE", m.op("BtnOnStoreClick"), "icon_coin"),
           ("Daily", "DAILY REWARD", [bind(refs["daily"], "SetActive", True)], "icon_star"),
           ("Ranks", "RANKS", m.op("BtnOnRankClick"), "icon_flag"),
           ("FreeCoins", "FREE COINS", m.op("BtnOnFreeCoinsClick"), "icon_plus")]
    for i, (name, text, click, spr) in enumerate(row):
        button(s, name, text, click, (0.5, 0), (-460 + i * 230, 150), (214, 76), OLIVE, 20, icon_sprite=spr)
    button(s, "Settings", "", m.op("BtnOnSettingClick"), (1, 0), (-60, 56), (76, 76), GREY, 1, sprite="circle")
    icon(s.kids[-1], "Gear", "icon_gear", (0.5, 0.5), (0, 0), (44, 44))
    button(s, "Exit", "EXIT", m.op("BtnOnBackClickGeneric"), (0, 0), (100, 56), (150, 60), GREY, 22,
           icon_sprite="icon_close")
    button(s, "Profile", "PROFILE", m.op("BtnOnPlayerProfileIconClick"), (0, 1), (110, -228), (180, 56), GREY, 20,
           icon_sprite="icon_person")
    button(s, "Companions", "COMPANIONS", m.go(3), (0, 1), (124, -296), (208, 56), OLIVE, 20,
           icon_sprite="icon_person")
    return s


def play_screen(m):
    s = m.screen(16, "Play")
    title(s, "CHOOSE A MODE", "Story episodes, battlefield missions or a team match")
    highlights = []
    cards = []
    modes = [("Story", "STORY", "Five episodes of enemy waves and objectives", 0, 17, GREEN, "icon_star"),
             ("Environment", "BATTLEFIELDS", "Missions on four battlefields, progress kept for each", 2, 2, BLUE,
              "icon_flag"),
             ("TeamMatch", "TEAM DEATHMATCH", "Five against five: first team to 50 kills", 1, 7, RED, "icon_person")]
    bars, percents = [], []
    for i, (name, text, desc, mode, target, color, spr) in enumerate(modes):
        x = -400 + i * 400
        card = rect(N(name, s), (0.5, 0.5), (x, -20), (360, 400))
        card.add("Image", sprite="panel", color=CARD)
        card.add("Button", onClick=[bind(s, "OnModeSelectWithID", mode, "ModeSelectionScript")] + m.go(target))
        hl = rect(N("Highlight", card, active=False), (0.5, 0.5), (0, 0), (376, 416))
        hl.add("Image", sprite="frame", color=GOLD)
        highlights.append(hl)
        icon(card, "Icon", spr, (0.5, 1), (0, -90), (110, 110), color)
        label(card, "Name", text, 32, WHITE, (0.5, 0.5), (0, 20), (340, 50), bold=True)
        label(card, "Text", desc, 19, DIM, (0.5, 0.5), (0, -40), (300, 60))
        if mode == 0:
            bars.append(bar(card, "Progress", (0.5, 0), (0, 70), (280, 18)))
            percents.append(label(card, "Percent", "0%", 18, GOLD, (0.5, 0), (0, 100), (200, 24)))
        cards.append(card)
    s.add("ModeSelectionScript", modeIsSelected=highlights, ObjToDisable=[])
    s.add("MM_ModeSelect", Modes=[cards[0]], modeBars=bars, modePercents=percents, modeMarkers=[],
          sprtLocked="panel", sprtUnlocked="panel")
    back_button(s, m.op("BtnOnBackClickGeneric"))
    return s


def episode_screen(m):
    s = m.screen(17, "Episodes")
    title(s, "STORY EPISODES", "Win seven missions of an episode to open the next")
    highlights, buttons, locks, progress = [], [], [], []
    for e in range(5):
        x = -480 + e * 240
        card = rect(N("Episode_%d" % (e + 1), s), (0.5, 0.5), (x, -20), (220, 380))
        card.add("Image", sprite="panel", color=CARD)
        card.add("Button", onClick=[bind(s, "OnEpisodeClick", e, "EpisodeSelectionHandlerScript")])
        hl = rect(N("Highlight", card, active=False), (0.5, 0.5), (0, 0), (234, 394))
        hl.add("Image", sprite="frame", color=GOLD)
        highlights.append(hl)
        label(card, "Number", str(e + 1), 96, GOLD, (0.5, 1), (0, -80), (200, 110), bold=True)
        label(card, "Episode", "EPISODE", 20, DIM, (0.5, 1), (0, -150), (200, 30))
        label(card, "Name", EPISODES[e], 22, WHITE, (0.5, 0.5), (0, -10), (200, 60), bold=True)
        progress.append(label(card, "Progress", "0 / 50", 20, DIM, (0.5, 0), (0, 60), (200, 30)))
        lock = rect(N("Lock", card, active=False), (0.5, 0.5), (0, 0), (220, 380))
        lock.add("Image", sprite="panel", color=[0, 0, 0, 0.65])
        icon(lock, "Icon", "icon_lock", (0.5, 0.5), (0, 40), (80, 80), DIM)
        label(lock, "Label", "LOCKED", 22, DIM, (0.5, 0), (0, 30), (200, 30), bold=True)
        buttons.append(card)
        locks.append(lock)
    s.add("EpisodeSelectionHandlerScript", highlighters=highlights, btnEpisode=buttons, locks=locks,
          missionSelection=m.screens[1], progressTexts=progress)
    back_button(s, m.op("BtnOnBackClickGeneric"))
    return s


def mission_screen(m):
    s = m.screens[1]
    t = label(s, "Title", "EPISODE 1", 44, GOLD, (0.5, 1), (0, -70), (1000, 60), bold=True)
    label(s, "Subtitle", "Choose a mission: each win opens the next", 20, DIM, (0.5, 1), (0, -110), (1000, 30))
    pages = rect(N("Pages", s), (0.5, 0.5), (0, -40), (1100, 460))
    template = rect(N("PageTemplate", s, active=False), (0.5, 0.5), (0, 0), (1100, 460))
    cols, w, h = 9, 112, 132
    for i in range(26):
        r, c = divmod(i, cols)
        in_row = cols if r < 2 else 26 - 2 * cols
        x = (c - (in_row - 1) / 2) * (w + 10)
        y = 150 - r * (h + 14)
        b = rect(N("Mission_%d" % (i + 1), template), (0.5, 0.5), (x, y), (w, h))
        b.add("Image", sprite="panel", color=CARD)
        b.add("Button", onClick=[])
        hl = rect(N("Highlight", b, active=False), (0.5, 0.5), (0, 0), (w + 12, h + 12))
        hl.add("Image", sprite="frame", color=GOLD)
        label(b, "Number", "1", 44, WHITE, (0.5, 0.5), (0, 14), (w, 56), bold=True)
        label(b, "Label", "MISSION", 13, DIM, (0.5, 0), (0, 16), (w, 20))
        icon(b, "Cleared", "icon_check", (1, 1), (-18, -18), (26, 26), GREEN, active=False)
        icon(b, "Star", "icon_star", (0, 1), (18, -18), (22, 22), GOLD, active=False)
        lock = stretch(N("Lock", b, active=False))
        lock.add("Image", sprite="panel", color=[0.05, 0.06, 0.05, 0.94])
        icon(lock, "Icon", "icon_lock", (0.5, 0.5), (0, 10), (44, 44), DIM)
    prev = button(s, "Previous", "", [bind(s, "BtnOnPreviousScreenClick", cls="EpisodeMissionSelectionScript")],
                  (0, 0.5), (50, -40), (70, 120), GREY, 1)
    icon(prev, "Arrow", "chevron_left", (0.5, 0.5), (0, 0), (40, 40))
    nxt = button(s, "Next", "", [bind(s, "BtnOnNextScreenClick", cls="EpisodeMissionSelectionScript")],
                 (1, 0.5), (-50, -40), (70, 120), GREY, 1)
    icon(nxt, "Arrow", "chevron_right", (0.5, 0.5), (0, 0), (40, 40))
    s.add("EpisodeMissionSelectionScript", levelLimit=50, screenCount=2, screenParentObj=pages,
          screenTemplate=template, screenBtns=[prev, nxt], prefixTag="Episode_", multiplier=26, titleText=t)
    s.add("LevelSelectionScreenHandler")
    back_button(s, m.go(17))


def briefing_screen(m):
    s = m.screen(11, "Briefing")
    title(s, "MISSION 1-1", "Enemies arrive in waves: clear them all")
    p = panel(s, "Panel", (0.5, 0.5), (0, -20), (760, 360), DARK)
    enemies = label(p, "Enemies", "ENEMIES: 6", 26, WHITE, (0.5, 1), (0, -40), (700, 40), bold=True)
    label(p, "LoadoutLabel", "LOADOUT", 20, DIM, (0.5, 1), (0, -90), (700, 30))
    prim = icon(p, "PrimaryIcon", "weapon_rifle", (0.5, 0.5), (-180, 10), (240, 90))
    primName = label(p, "PrimaryName", "TOMMY RIFLE", 22, WHITE, (0.5, 0.5), (-180, -60), (320, 30), bold=True)
    sec = icon(p, "SecondaryIcon", "weapon_pistol", (0.5, 0.5), (180, 10), (200, 80))
    secName = label(p, "SecondaryName", "NONE", 22, WHITE, (0.5, 0.5), (180, -60), (320, 30), bold=True)
    button(p, "ChangeWeapons", "CHANGE WEAPONS", m.op("BtnOnWeaponStoreClick"), (0.5, 0), (-170, 50), (300, 60),
           OLIVE, 20, icon_sprite="weapon_rifle")
    button(p, "Companion", "COMPANION", m.go(3), (0.5, 0), (170, 50), (300, 60), OLIVE, 20, icon_sprite="icon_person")
    button(s, "Start", "START MISSION", m.op("OnBtnPlayClick"), (0.5, 0), (0, 80), (420, 96), GREEN, 34,
           icon_sprite="icon_play")
    s.add("MissionBriefingPanel", titleText=s.kids[0], enemiesText=enemies, primaryIcon=prim, primaryName=primName,
          secondaryIcon=sec, secondaryName=secName, kindSprites=[[k, v] for k, v in KIND_SPRITE.items()])
    back_button(s, m.go(1))


def environment_screen(m):
    s = m.screen(2, "Battlefields")
    title(s, "BATTLEFIELDS", "Each battlefield keeps its own progress")
    env_btns, env_locks, env_hl, checks, shine = [], [], [], [], []
    for i, name in enumerate(ENVIRONMENTS):
        x = -450 + i * 300
        b = rect(N("Env_%d" % (i + 1), s), (0.5, 1), (x, -200), (280, 110))
        b.add("Image", sprite="panel", color=CARD)
        b.add("Button", interactable=False,
              onClick=[bind(s, "OnEnvClickByID", i, "LevelSelectionHandler")])
        hl = rect(N("Highlight", b, active=False), (0.5, 0.5), (0, 0), (294, 124))
        hl.add("Image", sprite="frame", color=GOLD)
        ck = icon(b, "Check", "ring", (0, 0.5), (34, 0), (30, 30), GOLD)
        label(b, "Name", name, 22, WHITE, (0.5, 0.5), (20, 0), (220, 60), bold=True)
        sh = icon(b, "Shine", "soft_dot", (1, 1), (-14, -14), (30, 30), GOLD, active=(i == 0))
        lock = stretch(N("Lock", b))
        lock.add("Image", sprite="panel", color=[0, 0, 0, 0.65])
        icon(lock, "Icon", "icon_lock", (0.5, 0.5), (0, 0), (44, 44), DIM)
        env_btns.append(b)
        env_locks.append(lock)
        env_hl.append(hl)
        checks.append(ck)
        shine.append(sh)
    desc = label(s, "EnvName", ENVIRONMENTS[0], 26, GOLD, (0.5, 0.5), (0, 60), (800, 40), bold=True)
    content = rect(N("Levels", s), (0.5, 0.5), (0, -90), (1100, 200))
    lvl_btns, lvl_locks, marks = [], [], []
    for i in range(24):
        r, c = divmod(i, 12)
        b = rect(N("Level_%d" % (i + 1), content), (0.5, 0.5), ((c - 5.5) * 88, 50 - r * 100), (78, 88))
        b.add("Image", sprite="panel", color=CARD)
        b.add("Button", interactable=False, onClick=[bind(s, "BtnOnLevelClick", i, "LevelSelectionHandler")])
        mk = rect(N("Mark", b, active=False), (0.5, 0.5), (0, 0), (90, 100))
        mk.add("Image", sprite="frame", color=GOLD)
        label(b, "Number", str(i + 1), 32, WHITE, fill=True, bold=True)
        lock = stretch(N("Lock", b))
        lock.add("Image", sprite="panel", color=[0.05, 0.06, 0.05, 0.94])
        icon(lock, "Icon", "icon_lock", (0.5, 0.5), (0, 0), (34, 34), DIM)
        lvl_btns.append(b)
        lvl_locks.append(lock)
        marks.append(mk)
    loading = full(s, "Loading", [0, 0, 0, 0.85], active=False)
    label(loading, "Label", "LOADING BATTLEFIELD", 34, GOLD, (0.5, 0.5), (0, 40), (800, 50), bold=True)
    lbar = bar(loading, "Bar", (0.5, 0.5), (0, -20), (600, 24))
    button(s, "Start", "START MISSION", [bind(s, "TriggerGameplyaScene", cls="LevelSelectionHandler")], (0.5, 0),
           (0, 70), (420, 90), GREEN, 32, icon_sprite="icon_play")
    s.add("LevelSelectionHandler", btnLevels=lvl_btns, btnLocks=lvl_locks, isSelectedLevels=marks,
          btnLevelSprites=["panel", "panel"], levelDesText=[desc], envHighter=env_hl, EnvCheck=checks,
          checksSprites=["ring", "icon_check"], envName=ENVIRONMENTS, btnEnv=env_btns, envLocks=env_locks,
          envShine=shine, loadingScreen=loading, loadingBar=lbar,
          soloEnvStatusTag=["IsEpisode_0", "IsEpisode_1", "IsEpisode_2", "isEnv_4"],
          soloModeEnvTags=["Env_1", "Env_2", "Env_3", "LevelCountEnv3"], levelHolderContent=content)
    back_button(s, m.go(16))


def store(parent, hub_ops, coins_text, back_click, play_click=None):
    """The weapon store and loadout panel; returns its root."""
    s = parent
    title(s, "WEAPONS", "Buy with coins; an owned weapon is equipped as soon as you pick it")
    store_ref = Ref(s, "WeaponSelectionScript")
    tabs = []
    for i, text in enumerate(["PRIMARY", "SECONDARY"]):
        tabs.append(button(s, "Tab%d" % i, text, [bind(s, "OnWeaponsTypeClick", i, "WeaponSelectionScript")],
                           (0, 1), (130 + i * 220, -160), (210, 50), OLIVE, 22))
    n = 32
    btn_imgs, names, prices, locks, unlocks, models, muzzles, sfx = ([None] * n for _ in range(8))
    cats = []
    details = panel(s, "Details", (1, 0.5), (-330, -20), (600, 470), DARK)
    for cat in (0, 1):
        cp = rect(N("Category%d" % cat, s, active=(cat == 0)), (0, 0.5), (325, -80), (610, 480))
        cats.append(cp)
        items = [w for w in WEAPONS if w["category"] == cat and w["price"] > 0 or w["category"] == cat and w["id"] == 0]
        for k, w in enumerate(items):
            r, c = divmod(k, 4)
            b = rect(N("Weapon_%d" % w["id"], cp), (0, 1), (76 + c * 152, -32 - r * 68), (146, 62))
            b.add("Image", sprite="panel", color=CARD)
            b.add("Button", onClick=[bind(s, "BtnOnWeaponClick", w["id"], "WeaponSelectionScript")])
            icon(b, "Picture", KIND_SPRITE.get(w["kind"], "weapon_rifle"), (0.5, 0.5), (0, 8), (110, 36))
            names[w["id"]] = label(b, "Name", w["name"], 12, WHITE, (0.5, 0), (0, 10), (140, 18), bold=True)
            prices[w["id"]] = label(b, "Price", "", 12, GOLD, (1, 1), (-30, -10), (60, 16), "MiddleRight")
            locks[w["id"]] = icon(b, "Lock", "icon_lock", (0, 1), (14, -14), (18, 18), DIM)
            unlocks[w["id"]] = icon(b, "Owned", "icon_check", (0, 1), (14, -14), (18, 18), GREEN, active=False)
            btn_imgs[w["id"]] = b
    # the shown weapon
    name = label(details, "Name", "", 32, GOLD, (0.5, 1), (0, -36), (560, 44), bold=True)
    for w in WEAPONS:
        if w["category"] not in (0, 1):
            continue
        models[w["id"]] = icon(details, "Model_%d" % w["id"], KIND_SPRITE.get(w["kind"], "weapon_rifle"), (0.5, 1),
                               (0, -130), (380, 130), active=False)
        sfx[w["id"]] = FIRE_SOUND.get(w["kind"], "rifle_shot")
    frame = rect(N("SelectionFrame", s, active=False), (0.5, 0.5), (0, 0), (154, 70))
    frame.add("Image", sprite="frame", color=GOLD)
    muzzle = icon(details, "Muzzle", "soft_dot", (0.5, 1), (200, -118), (90, 90), [1, 0.8, 0.3, 1], active=False)
    info = label(details, "Info", "", 18, DIM, (0.5, 1), (0, -220), (540, 44))
    bars_, pcts = [], []
    for k, stat in enumerate(["POWER", "DAMAGE", "GRIP", "RANGE"]):
        y = -262 - k * 32
        label(details, stat.title(), stat, 16, DIM, (0, 1), (80, y), (120, 24), "MiddleLeft")
        bars_.append(bar(details, stat.title() + "Bar", (0, 1), (320, y), (300, 16)))
        pcts.append(label(details, stat.title() + "Percent", "0%", 16, WHITE, (0, 1), (520, y), (70, 24), "MiddleRight"))
    price_box = rect(N("Locked", details), (0.5, 0), (0, 50), (560, 70))
    icon(price_box, "Coin", "icon_coin", (0, 0.5), (40, 0), (32, 32), GOLD)
    price = label(price_box, "Price", "0", 28, GOLD, (0, 0.5), (150, 0), (160, 40), "MiddleLeft", True)
    buy = button(price_box, "Buy", "BUY", [bind(s, "BtnOnBuyClick", cls="WeaponSelectionScript")], (1, 0.5),
                 (-120, 0), (220, 62), GREEN, 28, icon_sprite="icon_coin")
    owned = rect(N("Owned", details, active=False), (0.5, 0), (0, 50), (560, 70))
    equipped = panel(owned, "Equipped", (0, 0.5), (140, 0), (250, 56), [0.2, 0.4, 0.15, 0.9])
    label(equipped, "Label", "EQUIPPED", 24, WHITE, fill=True, bold=True)
    button(details, "TestFire", "TEST FIRE", [bind(s, "WeaponFireTesterClick", cls="WeaponSelectionScript")],
           (1, 1), (-90, -40), (150, 44), GREY, 16, icon_sprite="icon_fire")
    if play_click:
        button(s, "Play", "PLAY", play_click, (1, 0), (-150, 46), (260, 66), GREEN, 30, icon_sprite="icon_play")
    back_button(s, back_click)
    # not enough coins
    dlg = full(s, "NotEnoughCoins", [0, 0, 0, 0.7], active=False)
    win = panel(dlg, "Window", (0.5, 0.5), (0, 0), (560, 280), [0.12, 0.13, 0.11, 0.98])
    label(win, "Title", "NOT ENOUGH COINS", 32, GOLD, (0.5, 1), (0, -50), (520, 44), bold=True)
    label(win, "Text", "Win missions, claim the daily reward or watch a video for free coins.", 20, WHITE,
          (0.5, 0.5), (0, 0), (480, 60))
    button(win, "Ok", "OK", [bind(s, "CloseNotEnoughCash", cls="WeaponSelectionScript")], (0.5, 0), (-130, 50),
           (200, 60), GREY, 24)
    if hub_ops is not None:
        button(win, "FreeCoins", "FREE COINS", hub_ops("BtnOnFreeCoinsClick"), (0.5, 0), (130, 50), (220, 60),
               GREEN, 22)
    # the one-time gifts tied to mission progress
    gifts = []
    for key, wid in (("CQ16", 24), ("Spectre", 13)):
        w = next(x for x in WEAPONS if x["id"] == wid)
        g = full(s, "Gift" + key, [0, 0, 0, 0.7], active=False)
        win = panel(g, "Window", (0.5, 0.5), (0, 0), (600, 340), [0.12, 0.13, 0.11, 0.98])
        label(win, "Title", "A GIFT FOR YOU", 34, GOLD, (0.5, 1), (0, -46), (560, 44), bold=True)
        icon(win, "Picture", KIND_SPRITE.get(w["kind"], "weapon_rifle"), (0.5, 0.5), (0, 20), (300, 100))
        label(win, "Name", w["name"] + " IS YOURS", 24, WHITE, (0.5, 0.5), (0, -60), (560, 36), bold=True)
        button(win, "Ok", "OK", [bind(g, "SetActive", False), bind(s, "SwitchToMM", cls="ForceFullyBuyNewWeaponHandler")],
               (0.5, 0), (0, 44), (200, 60), GREEN, 24)
        gifts.append(g)
    s.add("ForceFullyBuyNewWeaponHandler", CQ16=gifts[0], Spectre=gifts[1])
    s.add("AudioSource", playOnAwake=False)
    s.add("WeaponSelectionScript", weaponModels=models, muzzleVFX=[muzzle], weaponFireSfX=sfx, BtnWeapons=btn_imgs,
          weaponNamesTM=names, weaponsAmountTM=prices, isWeaponLocked=locks, isWeaponUnLocked=unlocks,
          weaponsCatagories=cats, SelectedWeaponName=name, txt_GunInfo=info, powerBar=bars_[0],
          damageBar=bars_[1], gripBar=bars_[2], rangeBar=bars_[3], powerPercentageText=pcts[0],
          damagePercentageText=pcts[1], gripPercentageText=pcts[2], rangePercentageText=pcts[3],
          weaponInGameAmountTM=price, lockedData=[price_box], unlockData=[owned], equippedMark=equipped,
          Lockedimg="panel", Unlockedimg="panel", selectedimg="panel", selectionFrame=frame, coinsCounter=coins_text,
          dialogueNotEnoughCash=dlg, btnBuyInGame=buy, objToDisable=[dlg], weaponEquipEffect=[])
    return s


def profile_screen(m, refs):
    s = m.screen(5, "Profile")
    s.comps[1]["color"] = [0, 0, 0, 0.75]
    win = panel(s, "Window", (0.5, 0.5), (0, 0), (1100, 620), [0.1, 0.12, 0.09, 0.98])
    label(win, "Title", "PROFILE", 40, GOLD, (0.5, 1), (0, -44), (600, 50), bold=True)
    # avatar
    av = panel(win, "Avatar", (0, 1), (170, -200), (220, 220), CARD)
    face = icon(av, "Face", AVATARS[3], (0.5, 0.5), (0, 0), (140, 140))
    prev = button(win, "PrevAvatar", "", [bind(s, "SetPlayerAvatar", 0, "PlayerProfileCustomizationScreen")],
                  (0, 1), (50, -200), (48, 80), GREY, 1)
    icon(prev, "Arrow", "chevron_left", (0.5, 0.5), (0, 0), (30, 30))
    nxt = button(win, "NextAvatar", "", [bind(s, "SetPlayerAvatar", 1, "PlayerProfileCustomizationScreen")],
                 (0, 1), (290, -200), (48, 80), GREY, 1)
    icon(nxt, "Arrow", "chevron_right", (0.5, 0.5), (0, 0), (30, 30))
    # name
    label(win, "NameLabel", "NAME", 18, DIM, (0, 1), (110, -340), (200, 26), "MiddleLeft")
    field = rect(N("NameField", win), (0, 1), (180, -380), (300, 52))
    field.add("Image", sprite="panel", color=[0.03, 0.03, 0.03, 0.95])
    ftext = label(field, "Text", "", 24, WHITE, fill=True, align="MiddleLeft")
    ftext.comps[0]["sizeDelta"] = [-24, 0]
    ph = label(field, "Placeholder", "Your name", 24, [0.5, 0.5, 0.5, 1], fill=True, align="MiddleLeft")
    ph.comps[0]["sizeDelta"] = [-24, 0]
    field.add("InputField", characterLimit=16, textComponent=ftext, placeholder=ph,
              onValueChanged=[bind(s, "UpdateTextLength", cls="PlayerProfileCustomizationScreen")])
    # privacy tick
    tickb = button(win, "Privacy", "", [bind(s, "BtnOnPrivacyPolicyAccept", cls="PlayerProfileCustomizationScreen")],
                   (0, 1), (56, -450), (44, 44), [0.03, 0.03, 0.03, 0.95], 1, sprite="panel")
    tick = icon(tickb, "Tick", "icon_check", (0.5, 0.5), (0, 0), (34, 34), GREEN)
    label(win, "PrivacyText", "I accept the privacy policy", 18, WHITE, (0, 1), (200, -450), (240, 40), "MiddleLeft")
    button(win, "PrivacyLink", "READ IT", m.op("BtnOnPrivacyPolicyLink"), (0, 1), (180, -500), (160, 40), GREY, 16)
    # flags
    label(win, "FlagsLabel", "COUNTRY", 18, DIM, (0, 1), (470, -100), (200, 26), "MiddleLeft")
    holders = []
    for i, f in enumerate(FLAGS):
        r, c = divmod(i, 6)
        fb = rect(N("Flag_%d" % i, win), (0, 1), (450 + c * 104, -150 - r * 86), (96, 78))
        fb.add("Image", sprite="panel", color=CARD)
        fb.add("Button", onClick=[bind(s, "BtnOnSelectCountry", i, "PlayerProfileCustomizationScreen")])
        mark = rect(N("Mark", fb, active=False), (0.5, 0.5), (0, 0), (104, 86))
        mark.add("Image", sprite="frame", color=GOLD)
        icon(fb, "Flag", f, (0.5, 0.5), (0, 8), (60, 40))
        label(fb, "Country", COUNTRIES[i], 11, DIM, (0.5, 0), (0, 10), (92, 16))
        holders.append(fb)
    sel = icon(win, "SelectedFlag", FLAGS[0], (0, 1), (320, -120), (60, 40))
    warn = label(win, "Warning", "", 22, [1, 0.45, 0.35, 1], (0.5, 0), (140, 110), (640, 30), active=False)
    hints = [icon(win, "HintFlags", "arrow_down", (0, 1), (760, -80), (40, 40), GOLD, active=False),
             icon(win, "HintName", "arrow_right", (0, 1), (10, -380), (40, 40), GOLD, active=False),
             icon(win, "HintTick", "arrow_right", (0, 1), (10, -450), (40, 40), GOLD, active=False)]
    button(win, "Done", "DONE", [bind(s, "BtnOnDoneClick", cls="PlayerProfileCustomizationScreen")], (1, 0),
           (-150, 56), (240, 70), GREEN, 28, icon_sprite="icon_check")
    # Closing is the overlay's own: the hub's Back would first act on the home
    # screen under it.
    button(win, "Close", "", [bind(s, "SetActive", False)], (1, 1), (-36, -36), (52, 52), GREY, 1, sprite="circle")
    icon(win.kids[-1], "X", "icon_close", (0.5, 0.5), (0, 0), (28, 28))
    s.add("PlayerProfileCustomizationScreen", playerNameIF=field, PlayerNameTag=refs["name"], handsT=hints,
          pPlayerIcon=face, playerIcon=AVATARS, profileBtnHandlers=[prev, nxt], orgProfileBtnHandlers=[],
          countryNames=COUNTRIES, flagHolder=holders, pSelectedFlag=sel, mSelectedFlag=refs["flag"], warningTM=warn,
          tick=tick)
    refs["profileIcon"] = face
    refs["profileFlag"] = sel


def rank_screen(m):
    s = m.screen(9, "Ranks")
    title(s, "RANKS", "The best soldiers by kills and by headshots")
    h = {}
    for k, (key, text) in enumerate([("Kill", "KILLS"), ("Headshot", "HEADSHOTS")]):
        x = -310 + k * 620
        board = panel(s, key + "Board", (0.5, 0.5), (x, -30), (590, 500), DARK)
        label(board, "Title", text, 26, GOLD, (0.5, 1), (0, -26), (500, 36), bold=True)
        view = rect(N("View", board), (0.5, 1), (0, -246), (560, 380))
        view.add("Image", sprite="white", color=[0, 0, 0, 0.25])
        view.add("RectMask")
        content = rect(N("Content", view), (0.5, 1), (0, 0), (560, 0), pivot=(0.5, 1))
        view.add("ScrollRect", content=content, horizontal=False, vertical=True)
        row = rect(N("RowTemplate", board, active=False), (0.5, 1), (0, 0), (556, 52), pivot=(0.5, 1))
        row.add("Image", sprite="panel", color=CARD)
        rid = label(row, "Rank", "1", 22, GOLD, (0, 0.5), (40, 0), (60, 40), bold=True)
        rflag = icon(row, "Flag", FLAGS[0], (0, 0.5), (104, 0), (42, 28))
        rname = label(row, "Name", "", 20, WHITE, (0, 0.5), (276, 0), (260, 40), "MiddleLeft")
        rcount = label(row, "Count", "0", 22, WHITE, (1, 0.5), (-60, 0), (100, 40), "MiddleRight", True)
        icons = [icon(row, "Medal%d" % i, "icon_star", (0, 0.5), (40, 0), (40, 40), c, active=False)
                 for i, c in enumerate([GOLD, [0.8, 0.8, 0.85, 1], [0.8, 0.5, 0.3, 1]])]
        row.add("PlayerStatsSetterScript", playerIDText=rid, playerNameText=rname, playerFlagImage=rflag,
                playerKillText=rcount, icons=icons, flairs=[])
        loading = label(board, "Loading", "LOADING...", 24, DIM, (0.5, 0.5), (0, 0), (400, 40))
        own = panel(board, "You", (0.5, 0), (0, 34), (560, 56), [0.25, 0.33, 0.16, 0.95], active=False)
        own_rank = label(own, "Rank", "100", 22, GOLD, (0, 0.5), (40, 0), (70, 40), bold=True)
        own_flag = icon(own, "Flag", FLAGS[0], (0, 0.5), (104, 0), (42, 28))
        own_name = label(own, "Name", "", 20, WHITE, (0, 0.5), (276, 0), (260, 40), "MiddleLeft", True)
        own_count = label(own, "Count", "0", 22, WHITE, (1, 0.5), (-60, 0), (100, 40), "MiddleRight", True)
        marks = [icon(own, "Top%d" % i, "icon_star", (1, 0.5), (-150, 0), (32, 32), GOLD, active=False) for i in range(3)]
        flair = icon(board, "Flair", "icon_star", (1, 1), (-30, -26), (30, 30), GOLD, active=False)
        h[key] = dict(view=view, content=content, board=board, loading=loading, row=row, own=own, rank=own_rank,
                      flag=own_flag, name=own_name, count=own_count, marks=marks, flair=flair)
    err = full(s, "Error", [0, 0, 0, 0.75], active=False)
    etext = label(err, "Text", "", 28, WHITE, (0.5, 0.5), (0, 20), (800, 60))
    button(err, "Retry", "RETRY", [bind(s, "BtnRefreshUserRanks", cls="RankSystemHandler")], (0.5, 0.5), (0, -70),
           (220, 64), GREEN, 24)
    refresh = button(s, "Refresh", "REFRESH", [bind(s, "BtnRefreshUserRanks", cls="RankSystemHandler")], (1, 0),
                     (-130, 40), (200, 56), OLIVE, 20, icon_sprite="icon_reload")
    K, H = h["Kill"], h["Headshot"]
    s.add("RankSystemHandler", scrollViewKillsRank=K["view"], scrollContentKillsRank=K["content"],
          killsRankHolder=K["view"], loadingKill=K["loading"], killRowTemplate=K["row"],
          scrollViewHeadshotRank=H["view"], scrollContentHeadshotRank=H["content"], HeadshotRankHolder=H["view"],
          loadingHeadshot=H["loading"], headshotRowTemplate=H["row"], networkUnAvailablePanel=err,
          errorPanelText=etext,
          errorMessages=["No network: connect to see the ranks.", "Not enough soldiers on the board yet."],
          killsName=K["name"], killsCount=K["count"], killRankID=K["rank"], killsFlag=K["flag"],
          killPlayerDataHolder=K["own"], killRanks=K["marks"], killFlair=K["flair"], headshotName=H["name"],
          headshotCount=H["count"], rankID=H["rank"], headshotFlag=H["flag"], headshotPlayerDataHolder=H["own"],
          headshotRanks=H["marks"], headshotFlair=H["flair"], btnRefresh=refresh, rowHeight=56)
    back_button(s, m.go(0))


def free_coins_screen(m, refs):
    s = m.screen(6, "FreeCoins")
    title(s, "FREE COINS", "Watch a short video and the coins are yours")
    p = panel(s, "Panel", (0.5, 0.5), (0, -20), (620, 360), DARK)
    icon(p, "Coin", "icon_coin", (0.5, 1), (0, -100), (120, 120), GOLD)
    label(p, "Amount", "500 COINS", 44, GOLD, (0.5, 0.5), (0, -10), (500, 60), bold=True)
    button(p, "Watch", "WATCH VIDEO", m.op("WatchVideoGetReward"), (0.5, 0), (0, 70), (340, 80), GREEN, 28,
           icon_sprite="icon_play")
    back_button(s, m.go(0))
    refs["videoUnavailable"] = label(s, "Unavailable", "No video is available right now. Try again later.", 22,
                                     [1, 0.6, 0.4, 1], (0.5, 0), (0, 60), (900, 36), active=False)


def team_screens(m):
    s = m.screen(7, "TeamBattleground")
    title(s, "TEAM DEATHMATCH", "Choose a battleground")
    s.add("TDMBattleGroundSelectionScript")
    grounds = [("DEPOT", "Crates and three lanes"), ("CANAL YARD", "A warehouse splits the field")]
    for i, (name, desc) in enumerate(grounds):
        c = panel(s, "Ground_%d" % (i + 1), (0.5, 0.5), (-220 + i * 440, -10), (380, 300), CARD)
        c.add("Button", onClick=[bind(s, "OnBtnEnvironmentClick", i, "TDMBattleGroundSelectionScript")])
        icon(c, "Icon", "icon_flag", (0.5, 1), (0, -90), (90, 90), RED if i == 0 else BLUE)
        label(c, "Name", name, 26, WHITE, (0.5, 0.5), (0, -20), (360, 40), bold=True)
        label(c, "Text", desc, 19, DIM, (0.5, 0), (0, 50), (360, 30))
    button(s, "FindMatch", "ANY BATTLEGROUND", [bind(s, "OnBtnEnvironmentClick", -1, "TDMBattleGroundSelectionScript")],
           (0.5, 0), (0, 70), (420, 84), GREEN, 28)
    back_button(s, m.go(16))

    # The match search: both teams revealed, a count from 10, then the battleground.
    s = m.screen(8, "TeamScreen")
    title(s, "TEAM DEATHMATCH", "Five against five")
    names, flags = [[], []], []
    for k, (name, color) in enumerate([("BLUE TEAM", BLUE), ("RED TEAM", RED)]):
        col = panel(s, "Team%d" % k, (0.5, 0.5), (-300 + k * 600, -20), (520, 420), DARK)
        head = panel(col, "Head", (0.5, 1), (0, -36), (500, 56), color)
        label(head, "Label", name, 26, WHITE, fill=True, bold=True)
        for i in range(5):
            names[k].append(label(col, "Slot%d" % i, "", 24, WHITE, (0.5, 1), (0, -100 - i * 56), (460, 40),
                                  bold=True, active=False))
            flags.append(icon(col, "Flag%d" % i, FLAGS[0], (0, 1), (50, -100 - i * 56), (48, 30), WHITE))
    finding = label(s, "Finding", "Finding Match.", 30, GOLD, (0.5, 0), (0, 140), (900, 40), bold=True)
    count = label(s, "Count", "", 40, GOLD, (0.5, 0), (0, 140), (200, 50), bold=True)
    start = button(s, "Start", "START", [bind(s, "BtnStartOnClick", cls="MultiplayerHandlerScript")], (0.5, 0),
                   (0, 70), (300, 70), GREEN, 26)
    bots = ["Viper", "Nomad", "Ghost", "Falcon", "Rook", "Blaze", "Hunter", "Shade", "Raven", "Titan", "Cobra",
            "Drift", "Echo", "Jackal", "Lynx", "Mako", "Onyx", "Pike", "Quill", "Storm", "Talon", "Wolf", "Zephyr",
            "Bishop", "Crow"]
    s.add("MultiplayerHandlerScript",
          BOTS=[{"playerID": i, "playerName": n, "playerKills": 0, "playerDeaths": 0} for i, n in enumerate(bots)],
          RandomImages=FLAGS, AssingingImages=flags,
          findingMatchObj=finding, findingMatchText=finding, teamBluePlayersName=names[0],
          teamRedPlayersName=names[1], btnStart=start, countDown=count, sceneNames=["GamePlay", "GamePlay"])
    back_button(s, m.go(7))

    s = m.screen(15, "NextMatch")
    title(s, "NEXT MATCH", "Ready for another round?")
    button(s, "Again", "FIND A MATCH", m.go(7), (0.5, 0.5), (0, 0), (380, 84), GREEN, 28)
    button(s, "Home", "HOME", m.go(0), (0.5, 0), (0, 90), (300, 70), GREY, 26, icon_sprite="icon_home")
    back_button(s, m.op("BtnOnBackClickGeneric"))


STAGE_AT = [0, -500, 0]  # the companions' stage, far below the menu's backdrop
UNLOCKED = [0.55, 0.86, 0.4, 1]


def companion_stage():
    """The 3D stage the companion screen shows through a camera into a texture."""
    root = {"name": "CompanionStage", "active": False, "position": STAGE_AT, "children": [
        {"name": "Camera", "position": [0, 1.05, 4.3], "rotation": [3, 180, 0],
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.12, 0.14, 0.1, 1],
                         "fieldOfView": 34, "depth": -5, "targetTexture": "companion_stage", "targetWidth": 400,
                         "targetHeight": 460}]},
        {"name": "Light", "position": [1.5, 3, 2.5],
         "components": [{"type": "Light", "lightType": "Point", "range": 9, "intensity": 1.6}]},
        {"name": "Floor", "position": [0, -0.03, 0], "scale": [2.6, 0.06, 2.6],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.22, 0.25, 0.18, 1]}]},
        {"name": "Turntable", "components": [{"type": "MenuPlayerMove", "TagetRotate": "CompanionStage/Turntable",
                                              "simplerotate": 4, "canRotate": True, "enabled": False}],
         "children": []}]}
    table = root["children"][-1]
    for i in range(len(make_companions.COMPANIONS)):
        # The soldier as she fights, standing still: no brain, gun, health or report.
        table["children"].append({
            "name": "Female_%d" % i, "template": "female_companion_%d" % i, "active": False,
            "components": [{"type": t, "enabled": False} for t in (
                "TacticalSoldier", "NavMeshAgent", "SoldierGun", "SoldierHealth", "AIWrapperScript",
                "TacticalDeathReport", "FCompanionHandlerScript")] + [{"type": "TeamScreenFemaleHandler"}]})
    return root


def companion_screen(m, coins):
    s = m.screen(3, "Companions")
    title(s, "COMPANIONS", "She fights beside you in story missions: buy one with coins, then select her")
    s.add("Panel", OnEnablesOn=["CompanionStage"], OnDisablesOff=["CompanionStage"])
    stage = rect(N("Stage", s), (0.5, 0.5), (-10, -20), (400, 460))
    stage.add("Image", sprite="companion_stage", color=WHITE, raycastTarget=False)
    info = panel(s, "Details", (1, 0.5), (-230, -20), (420, 460), DARK)
    fname = label(info, "Name", "", 36, GOLD, (0.5, 1), (0, -40), (380, 44), bold=True)
    side = label(info, "Side", "", 20, DIM, (0.5, 1), (0, -80), (380, 28))
    bars_, pcts = [], []
    for k, stat in enumerate(["HEALTH", "DAMAGE", "FIRE RATE", "ACCURACY"]):
        y = -130 - k * 42
        key = stat.title().replace(" ", "")
        label(info, key, stat, 16, DIM, (0, 1), (80, y), (130, 24), "MiddleLeft")
        bars_.append(bar(info, key + "Bar", (0, 1), (240, y), (170, 16)))
        pcts.append(label(info, key + "Percent", "0%", 16, WHITE, (0, 1), (370, y), (60, 24), "MiddleRight"))
    controls = stretch(N("Controls", s))
    controls.add("CanvasGroup")
    buttons = []
    for i, c in enumerate(make_companions.COMPANIONS):
        name, hair = c[0], c[4]
        r, col = divmod(i, 2)
        b = rect(N("Companion_%d" % i, controls), (0, 0.5), (130 + col * 196, 150 - r * 152), (184, 140))
        b.add("Image", sprite="panel", color=CARD)
        b.add("Button", onClick=[bind(s, "OnTeamMemberClick", i, "TeamHandlerScript")])
        hl = rect(N("Highlight", b, active=False), (0.5, 0.5), (0, 0), (198, 154))
        hl.add("Image", sprite="frame", color=GOLD)
        icon(b, "Portrait", "icon_person", (0.5, 1), (0, -42), (54, 54), hair)
        label(b, "Name", name, 20, WHITE, (0.5, 0), (0, 50), (170, 28), bold=True)
        icon(b, "Unlocked", "icon_check", (1, 1), (-20, -20), (24, 24), GREEN, active=False)
        icon(b, "Lock", "icon_lock", (1, 1), (-20, -20), (24, 24), DIM)
        label(b, "Status", "UNLOCKED", 14, UNLOCKED, (0.5, 0), (0, 22), (170, 22), bold=True)
        buttons.append(b)
    buy = button(controls, "Buy", "BUY", [bind(s, "btnOnBuyClick", cls="TeamHandlerScript")], (1, 0.5),
                 (-230, -170), (360, 64), GREEN, 26, icon_sprite="icon_coin")
    price = label(buy, "Price", "0", 20, GOLD, (1, 0.5), (-50, 0), (90, 40), "MiddleRight", True)
    select = button(controls, "Select", "SELECT", [bind(s, "btnOnSelectClick", cls="TeamHandlerScript")], (1, 0.5),
                    (-230, -170), (360, 64), OLIVE, 26, active=False, icon_sprite="icon_check")
    chosen = panel(controls, "Selected", (1, 0.5), (-230, -170), (360, 64), [0.2, 0.4, 0.15, 0.9], active=False)
    label(chosen, "Label", "SELECTED: SHE JOINS YOUR MISSIONS", 17, WHITE, fill=True, bold=True)
    button(controls, "Next", "TO THE MISSION", [bind(s, "btnOnNextClick", cls="TeamHandlerScript")], (1, 0),
           (-170, 46), (300, 66), GREEN, 22, icon_sprite="icon_play")
    back_button(s, m.go(0))
    figs = [c[3] for c in make_companions.COMPANIONS]
    s.add("TeamHandlerScript", females=["CompanionStage/Turntable/Female_%d" % i for i in range(len(figs))],
          femaleButton=buttons, btn=[buy, select, chosen], amountToBuy=[c[2] for c in make_companions.COMPANIONS],
          femaleNames=[c[0] for c in make_companions.COMPANIONS], sideNames=[c[1] for c in make_companions.COMPANIONS],
          femaleCompanionTag=["isFemaleCompanion_%d" % i for i in range(len(figs))], femaleNameTM=fname,
          femaleSideName=side, buyTMAmount=price, cashTM=coins, bars=bars_, percentage=pcts,
          health=[f[0] for f in figs], damage=[f[1] for f in figs], fireRate=[f[2] for f in figs],
          accuracy=[f[3] for f in figs], girlsRotator="CompanionStage/Turntable#MenuPlayerMove",
          normalImageofbutton="panel", controls=Ref(controls, "CanvasGroup"))
    return s


def leave_screen(m):
    s = m.screen(10, "Leave")
    s.comps[1]["color"] = [0, 0, 0, 0.7]
    w = panel(s, "Window", (0.5, 0.5), (0, 0), (600, 300), [0.12, 0.13, 0.11, 0.98])
    label(w, "Title", "LEAVE THE GAME?", 36, GOLD, (0.5, 1), (0, -60), (560, 50), bold=True)
    label(w, "Text", "Your progress is saved.", 22, WHITE, (0.5, 0.5), (0, 0), (520, 40))
    button(w, "Yes", "LEAVE", m.op("BtnOnQuit"), (0.5, 0), (-130, 60), (220, 64), RED, 24)
    button(w, "No", "STAY", m.go(0), (0.5, 0), (130, 60), (220, 64), GREEN, 24)


def settings_screen(m):
    s = m.screen(13, "Settings")
    title(s, "SETTINGS")
    p = panel(s, "Panel", (0.5, 0.5), (0, -30), (900, 500), DARK)
    sp = Ref(s, "SettingPanel")
    rows = [("SOUND", "toggle", "SoundOnOFF", "BTNSound"), ("SHADOWS", "toggle", "ShadowsOnOff", "ShadowsButton"),
            ("AUTO FIRE", "toggle", "AutoFireBtn", "_AutoShooton")]
    fields = {}
    for i, (text, kind, op, field) in enumerate(rows):
        y = -60 - i * 70
        label(p, text.title().replace(" ", ""), text, 24, WHITE, (0, 1), (170, y), (260, 40), "MiddleLeft", True)
        b = button(p, text.title().replace(" ", "") + "Switch", "", [bind(s, op, cls="SettingPanel")], (0, 1),
                   (420, y), (60, 60), OLIVE, 1)
        b.comps[1]["sprite"] = "icon_check"
        fields[field] = b
    label(p, "MusicLabel", "MUSIC", 24, WHITE, (0, 1), (620, -60), (200, 40), "MiddleLeft", True)
    button(p, "Music", "ON / OFF", m.op("OnMusic", True), (0, 1), (790, -60), (150, 56), OLIVE, 18)
    y = -270
    label(p, "VolumeLabel", "VOLUME", 24, WHITE, (0, 1), (170, y), (260, 40), "MiddleLeft", True)
    fields["SLDR_Volume"] = slider(p, "Volume", 0, 1, 1, (0, 1), (560, y), (420, 22),
                                   [bind(s, "VolumeControl", cls="SettingPanel")])
    y -= 60
    label(p, "QualityLabel", "QUALITY", 24, WHITE, (0, 1), (170, y), (260, 40), "MiddleLeft", True)
    fields["SLDR_Quality"] = slider(p, "Quality", 0, 2, 1, (0, 1), (560, y), (420, 22),
                                    [bind(s, "SetQuality_Setting", cls="SettingPanel")], whole=True)
    y -= 60
    label(p, "SensitivityLabel", "LOOK SPEED", 24, WHITE, (0, 1), (170, y), (260, 40), "MiddleLeft", True)
    sens = slider(p, "Sensitivity", 0.5, 6, 2.6, (0, 1), (560, y), (420, 22),
                  [bind(s, "SensitivityControl", cls="SettingPanel")])
    fields["SLDR_sensitvity"] = sens
    button(p, "Slower", "", m.op("DecreaseSensitivity"), (0, 1), (318, y), (44, 44), GREY, 1, sprite="circle")
    icon(p.kids[-1], "Minus", "icon_minus", (0.5, 0.5), (0, 0), (24, 24))
    button(p, "Faster", "", m.op("IncreaseSensitivity"), (0, 1), (802, y), (44, 44), GREY, 1, sprite="circle")
    icon(p.kids[-1], "Plus", "icon_plus", (0.5, 0.5), (0, 0), (24, 24))
    for i, (text, op) in enumerate([("PRIVACY POLICY", "BtnOnPrivacyPolicyLink"), ("RATE US", "BtnOnRateUSClick"),
                                    ("MORE GAMES", "BtnOnMoreGameClick")]):
        button(p, text.title().replace(" ", ""), text, m.op(op), (0.5, 0), (-290 + i * 290, 40), (260, 56), GREY, 18)
    s.add("SettingPanel", on="icon_check", off="icon_close", OnAutoShotClick=m.op("OnAutoFireClick"), **fields)
    back_button(s, m.go(0))
    return sens


def daily_reward(m, parent):
    d = full(parent, "DailyReward", [0, 0, 0, 0.75], active=False)
    w = panel(d, "Window", (0.5, 0.5), (0, 0), (1160, 560), [0.1, 0.12, 0.09, 0.98])
    label(w, "Title", "DAILY REWARD", 40, GOLD, (0.5, 1), (0, -44), (600, 50), bold=True)
    label(w, "Subtitle", "A new reward opens every day for seven days", 20, DIM, (0.5, 1), (0, -84), (800, 30))
    panels, badges, checks, texts = [], [], [], []
    for i, (name, spr, coins, gren, kits) in enumerate(DAYS):
        x = -480 + i * 160
        p = rect(N("Day_%d" % (i + 1), w), (0.5, 0.5), (x, 20), (148, 230))
        p.add("Image", sprite="panel", color=CARD)
        badge = panel(p, "Badge", (0.5, 1), (0, -22), (110, 34), OLIVE)
        label(badge, "Label", "DAY %d" % (i + 1), 18, WHITE, fill=True, bold=True)
        icon(p, "Item", spr, (0.5, 0.5), (0, 10), (70, 70), GOLD if spr == "icon_coin" else WHITE)
        label(p, "Name", name, 15, WHITE, (0.5, 0), (0, 56), (140, 40), bold=True)
        texts.append(label(p, "State", "", 16, DIM, (0.5, 0), (0, 22), (140, 24)))
        checks.append(icon(p, "Check", "icon_check", (1, 1), (-18, -18), (28, 28), DIM, active=False))
        panels.append(p)
        badges.append(badge)
    slider_ = bar(w, "Progress", (0.5, 0), (0, 150), (1000, 14), GREEN)
    timer = label(w, "Timer", "Claim Now", 28, GOLD, (0.5, 0), (-220, 80), (360, 50), bold=True)
    claim = button(w, "Claim", "CLAIM", [], (0.5, 0), (160, 80), (300, 72), GREEN, 30, icon_sprite="icon_check")
    button(w, "Close", "", [bind(d, "SetActive", False)], (1, 1), (-36, -36), (52, 52), GREY, 1, sprite="circle")
    icon(w.kids[-1], "X", "icon_close", (0.5, 0.5), (0, 0), (28, 28))
    pop = panel(w, "Claimed", (0.5, 0.5), (0, 20), (520, 260), [0.16, 0.2, 0.12, 0.99], active=False)
    label(pop, "Title", "REWARD CLAIMED", 30, GOLD, (0.5, 1), (0, -40), (480, 40), bold=True)
    pimg = icon(pop, "Item", "icon_coin", (0.5, 0.5), (0, -10), (80, 80), GOLD)
    ptxt = label(pop, "Name", "", 24, WHITE, (0.5, 0), (0, 36), (480, 36), bold=True)
    d.add("DailyReward_script", ClaimBTn=claim, DaySlider=slider_, TimerText=timer, RewardsPanals=panels,
          RewardsDaySprites=badges, DayCheck=checks, DayText=texts, GotRewardsSprite="panel",
          GotRewardDaySprite="panel", CheckedColor=[0.45, 0.85, 0.35, 1], CheckPanal=pop, CheckItemIMG=pimg,
          CheckItemTEXT=ptxt,
          Items=[{"ItemName": n, "ItemSprite": s, "coins": c, "grenades": g, "healthKits": k} for n, s, c, g, k in DAYS])
    return d


# The menus' backgrounds let this much of the lit 3D yard behind them through.
BACKDROP_ALPHA = 0.45


def survivors():
    # The loading overlay comes from the start-up scene and lives on (a copy
    # here would take over as the latest and leave two).
    return [{"name": "Prefs", "components": [{"type": "PlayerPrefsManager"}]},
            {"name": "MMDataPersistenceHolder", "template": "MMDataPersistenceHolder"},
            {"name": "SoundManager", "template": "SoundManager"},
            {"name": "Camera", "position": [0, 1.7, 0], "rotation": [6, 0, 0],
             "components": [{"type": "Camera", "clearFlags": "Skybox", "backgroundColor": BG, "fieldOfView": 55},
                            {"type": "AudioListener"}]},
            # the lit yard the see-through backgrounds show
            {"name": "Backdrop", "template": "menu_backdrop"}]


def canvas_root(name):
    c = stretch(N(name))
    c.comps.insert(0, {"type": "Canvas", "sortingOrder": 10})
    c.comps[1]["type"] = "RectTransform"
    return c


def main_menu():
    c = canvas_root("MenuCanvas")
    m = Menu(c)
    bg = full(c, "Background", [1, 1, 1, 1], "gradient_v")
    bg.comps[1]["color"] = [0.2, 0.24, 0.16, BACKDROP_ALPHA]
    refs = {}
    # screens in drawing order; the mission map (1) exists before the episode
    # screen names it
    m.screen(1, "MissionMap")
    refs["daily"] = N("placeholder")  # replaced below once made
    daily_holder = N("DailyHolder")
    refs["daily"] = daily_holder
    home(m, refs)
    play_screen(m)
    episode_screen(m)
    mission_screen(m)
    briefing_screen(m)
    environment_screen(m)
    s4 = m.screen(4, "Weapons")
    leave_screen(m)
    free_coins_screen(m, refs)
    team_screens(m)
    rank_screen(m)
    sens = settings_screen(m)
    coins = top_bar(m)
    store(s4, m.op, coins, m.op("BtnOnBackClickGeneric"), m.op("OnBtnPlayClick"))
    companion_screen(m, coins)
    profile_screen(m, refs)
    d = daily_reward(m, c)
    # the home button opens the real daily reward panel
    for b in m.screens[0].kids:
        if b.name == "Daily":
            b.comps[2]["onClick"] = [bind(d, "SetActive", True)]
    screens = [m.screens.get(i) for i in range(18)]
    c.add("MainMenuHandler", Background=bg, rateUsLink="market://details?id=org.sortie.game",
          privacyPolicyLink="https://example.org/sortie/privacy", moreGamesLink="https://example.org/sortie/more-games",
          coinsCounter=coins, screen=screens, BGforScreens=["gradient_v"] * 18, flagsSprites=FLAGS,
          selectedPlayerFlag=refs["flag"], profileFlag=refs["profileFlag"], playerNameTag=refs["name"],
          playerIcons=AVATARS, playerMIcon=refs["homeIcon"], playerProfileIcon=refs["profileIcon"],
          playerKills=refs["kills"], playerHeadshots=refs["headshots"], coinText=coins,
          controllerSensitivitySlider=sens, videoUnavailable=refs["videoUnavailable"])
    objs = survivors() + [{"name": "RewardedVideo", "components": [{"type": "OnRewardedComplete"}]}, c.json(),
                          companion_stage()]
    return {"objects": objs}


def weapon_selection():
    c = canvas_root("StoreCanvas")
    bg = full(c, "Background", [0.2, 0.24, 0.16, BACKDROP_ALPHA], "gradient_v")
    s = full(c, "Store", CLEAR)
    barn = rect(N("TopBar", c), (0.5, 1), (0, -48), (1280, 96))
    coins = panel(barn, "Coins", (1, 0.5), (-150, 0), (250, 56), DARK)
    icon(coins, "CoinIcon", "icon_coin", (0, 0.5), (30, 0), (36, 36), GOLD)
    amount = label(coins, "Amount", "0", 28, GOLD, (0.5, 0.5), (10, 0), (150, 50), bold=True)
    loading = full(c, "Loading", [0, 0, 0, 0.85], active=False)
    label(loading, "Label", "LOADING", 34, GOLD, (0.5, 0.5), (0, 0), (800, 50), bold=True)
    store(s, None, amount, [bind(s, "MMSceneTrigger", cls="WeaponSelectionScript")])
    for comp in s.comps:
        if comp["type"] == "WeaponSelectionScript":
            comp["loadingScreen"] = loading
    del bg
    return {"objects": survivors() + [c.json()]}


def write(scene, path, comment):
    with open(path, "w") as f:
        f.write("// " + comment + " Made by tools/make_menu.py.\n")
        # One line per top-level object: the files are generated, and this
        # keeps them a fraction of the indented size.
        f.write('{"objects": [\n')
        f.write(",\n".join(json.dumps(o, separators=(",", ":")) for o in scene["objects"]))
        f.write("\n]}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")
    os.makedirs(out, exist_ok=True)
    menu = main_menu()
    write(menu, os.path.join(out, "_MainMenu.json"), "The main menu: home, play, episodes, missions, weapons, rewards, profile, ranks.")
    write(menu, os.path.join(out, "MM.json"), "The main menu as the weapon store returns to it.")
    write(weapon_selection(), os.path.join(out, "WeaponSelection.json"), "The weapon store on its own.")


if __name__ == "__main__":
    main()
