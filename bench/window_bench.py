#!/usr/bin/env python3
"""What a player of the windowed game waits for and what it costs the machine.

Runs the game as a process in a window (SDL_VIDEODRIVER=offscreen, so no
display is needed) and prints:
  - start-up: the first frame on screen and the main menu on screen, in ms
    after launch, on a later launch (the privacy notice already accepted);
    the median of --runs launches;
  - pacing: 300 frames of a story mission, wall time and CPU cores used,
    paced to the display and with --uncapped;
  - menu: CPU cores the splash uses until the menu is on screen, and the
    main menu at rest (no input) for --idle seconds, from 2 s after it came;
  - timeline (only when asked: --only timeline): cores busy in each half
    second of a windowed autoplay mission, its pause and result screens among
    them;
  - memory: peak resident memory of a 60 s windowed story mission.

Targets: first frame within 0.15 s, a later launch's menu within 3 s, 300
paced frames in about 5 s on a few cores at most, a menu at rest close to
no core at all.

    bench/window_bench.py [--sortie build/apps/sortie/sortie] [--runs 3] [--idle 10] [--only startup,pacing,menu,timeline,memory]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MISSION = ["--mode", "0", "--episode", "0", "--mission", "0", "--seed", "1"]
SETTLE_SECONDS = 2  # after the menu comes on screen, before its rest is measured


def env():
    e = dict(os.environ)
    e["SDL_VIDEODRIVER"] = "offscreen"
    e.pop("DISPLAY", None)
    return e


def prefs(work, accepted):
    path = os.path.join(work, "prefs-%d.db" % time.monotonic_ns())
    if accepted:
        subprocess.run([ARGS.sortie, "prefs", "set", "privacyPanel", "int", "1", "--prefs", path],
                       check=True, stdout=subprocess.DEVNULL, env=env())
    return path


def run(cmd, wall_limit=None, stop_on=None, sample=None):
    """Runs cmd; returns (stderr lines, wall s, cpu s, peak RSS MB, exit status). Stops it
    after wall_limit seconds or once a line containing stop_on appears; calls sample(pid)
    at every poll while it runs."""
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env())
    text = b""
    os.set_blocking(p.stderr.fileno(), False)
    lines = []
    status = usage = None
    while True:
        pid, st, us = os.wait4(p.pid, os.WNOHANG)
        if pid:
            status, usage = st, us
            break
        try:
            chunk = os.read(p.stderr.fileno(), 65536)
        except BlockingIOError:
            chunk = b""
        if chunk:
            text += chunk
            lines = text.decode(errors="replace").splitlines()
        if sample:
            sample(p.pid)
        if (stop_on and any(stop_on in l for l in lines)) or (wall_limit and time.monotonic() - start > wall_limit):
            p.terminate()
            _, status, usage = os.wait4(p.pid, 0)
            break
        time.sleep(0.01)
    p.returncode = 0  # reaped above
    wall = time.monotonic() - start
    os.set_blocking(p.stderr.fileno(), True)
    text += p.stderr.read()
    lines = text.decode(errors="replace").splitlines()
    return lines, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)


def ms_after(lines, what):
    """The number of ms that follows `what` in the first log line holding it."""
    for l in lines:
        if what in l:
            return int(l.split(what, 1)[1].split(" ms")[0])
    return None


def startup(work):
    firsts, scenes, menus = [], [], []
    for _ in range(ARGS.runs):
        lines, _, _, _, _ = run([ARGS.sortie, "--prefs", prefs(work, True), "--log-level", "info", "--seconds", "20"],
                             wall_limit=30, stop_on="main menu on screen")
        firsts.append(ms_after(lines, "first frame on screen "))
        scenes.append(ms_after(lines, "first scene frame "))
        menus.append(ms_after(lines, "main menu on screen "))
    if None in firsts or None in menus:
        print("start-up: a launch did not report its milestones (--log-level info lines 'start-up: ...')")
        return
    scene = "" if None in scenes else ", first splash frame %d ms" % statistics.median(scenes)
    print("start-up (later launch, median of %d): first frame %d ms%s, main menu %d ms after launch"
          % (ARGS.runs, statistics.median(firsts), scene, statistics.median(menus)))


def pacing(work):
    for label, extra in (("paced", []), ("uncapped", ["--uncapped"])):
        lines, wall, cpu, _, status = run([ARGS.sortie, *MISSION, "--frames", "300", "--prefs", prefs(work, True), *extra])
        if status == 2:  # a usage error: an older build without the option
            print("pacing %-8s: not supported by this build" % label)
            continue
        print("pacing %-8s: 300 frames in %.2f s (%.0f fps), %.2f CPU s = %.1f cores"
              % (label, wall, 300 / wall, cpu, cpu / wall))


def cpu_seconds(pid):
    """User + system processor seconds of a live process, all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def menu(work):
    """The splash until the main menu is on screen, then the menu at rest
    (nobody touching it) for --idle seconds, each as cores busy; the median
    of --runs launches."""
    splash, rest = [], []
    for _ in range(ARGS.runs):
        cmd = [ARGS.sortie, "--prefs", prefs(work, True), "--log-level", "info", "--seconds", "600"]
        start = time.monotonic()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env())
        try:
            seen = False
            for line in p.stderr:
                if b"main menu on screen" in line:
                    seen = True
                    break
            if not seen:
                print("menu: the main menu never came on screen (--log-level info line 'start-up: main menu ...')")
                return
            at_menu, cpu_menu = time.monotonic(), cpu_seconds(p.pid)
            splash.append(cpu_menu / (at_menu - start))
            # Keep reading the log so the game never blocks on a full pipe.
            drain = threading.Thread(target=lambda: [None for _ in p.stderr], daemon=True)
            drain.start()
            # The menu's panels open and settle first (a second or so).
            time.sleep(SETTLE_SECONDS)
            t0, c0 = time.monotonic(), cpu_seconds(p.pid)
            time.sleep(ARGS.idle)
            rest.append((cpu_seconds(p.pid) - c0) / (time.monotonic() - t0))
        finally:
            p.terminate()
            p.wait()
    print("menu (median of %d): splash until the menu %.2f cores; main menu at rest (from %d s after it came, for %.0f s) %.3f cores"
          % (ARGS.runs, statistics.median(splash), SETTLE_SECONDS, ARGS.idle, statistics.median(rest)))


# Mappings of the graphics driver (Mesa's software renderer: its compiler
# library, the driver and the GL dispatch), told apart from the game's own.
DRIVER_FILES = ("libLLVM", "/dri/", "libgallium", "libGL", "libEGL", "libglapi", "libz3", "libdrm", "libgbm")


class PeakMemory:
    """Samples the process's resident memory and keeps the split of its largest sample:
    file-backed and anonymous pages, each for the graphics driver's libraries and the rest."""

    def __init__(self):
        self.rss = -1
        self.split = None

    def __call__(self, pid):
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                rss = next(int(l.split()[1]) for l in f if l.startswith("Rss:"))
            if rss < self.rss + 1024:  # kB: read the whole map again only when it grew by 1 MB
                return
            split = {"driver file": 0, "other file": 0, "driver anon": 0, "anon": 0}
            driver = False
            with open("/proc/%d/smaps" % pid) as f:
                for l in f:
                    head = l.split(None, 1)[0]
                    if not head.endswith(":"):  # a mapping: "start-end perms offset dev inode path"
                        driver = any(d in l for d in DRIVER_FILES)
                    elif head == "Rss:":
                        rss_kb = int(l.split()[1])
                    elif head == "Anonymous:":
                        anon = int(l.split()[1])
                        split["driver anon" if driver else "anon"] += anon
                        split["driver file" if driver else "other file"] += rss_kb - anon
        except (OSError, StopIteration, ValueError):
            return  # the process is ending
        self.rss, self.split = rss, split


def timeline(work):
    """Cores busy in each half second of a windowed autoplay mission: the bot
    opens the pause screen (and its settings) about 2 s in for a few
    seconds, plays, and the victory banner and result screens follow."""
    p = subprocess.Popen([ARGS.sortie, "--autoplay", *MISSION, "--prefs", prefs(work, True)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env())
    start, last, shown = time.monotonic(), 0.0, []
    while p.poll() is None:
        time.sleep(0.5)
        try:
            now = cpu_seconds(p.pid)
        except (FileNotFoundError, ProcessLookupError):
            break
        shown.append("%.1f" % ((now - last) / 0.5))
        last = now
    p.wait()
    print("timeline (cores each 0.5 s of a windowed autoplay mission, %.0f s): %s" % (time.monotonic() - start, " ".join(shown)))


def memory(work):
    peak = PeakMemory()
    _, wall, cpu, rss, _ = run([ARGS.sortie, *MISSION, "--frames", "100000", "--prefs", prefs(work, True)], wall_limit=60,
                               sample=peak)
    print("memory: peak resident %.0f MB over a %.0f s windowed mission (%.1f cores)" % (rss, wall, cpu / wall))
    if peak.split:
        mb = {k: v / 1024.0 for k, v in peak.split.items()}
        print("memory at the largest sample (%.0f MB): graphics driver libraries %.0f MB (%.0f of their code and data "
              "read from disk, %.0f written at load), anonymous %.0f MB (heap, graphics buffers and shader code), "
              "the game's and other libraries %.0f MB"
              % (peak.rss / 1024.0, mb["driver file"] + mb["driver anon"], mb["driver file"], mb["driver anon"], mb["anon"],
                 mb["other file"]))


def main():
    global ARGS
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sortie", default=os.path.join(os.path.dirname(__file__), "..", "build", "apps", "sortie", "sortie"),
                    help="the game to measure (default build/apps/sortie/sortie)")
    ap.add_argument("--runs", type=int, default=3, help="launches per start-up and menu figure (default 3)")
    ap.add_argument("--idle", type=float, default=10, help="seconds the menu is left at rest (default 10)")
    ap.add_argument("--only", default="startup,pacing,menu,memory", help="comma-separated parts to run (default all)")
    ARGS = ap.parse_args()
    if not os.access(ARGS.sortie, os.X_OK):
        sys.exit("window_bench: no program at %s (build first, or pass --sortie)" % ARGS.sortie)
    work = tempfile.mkdtemp(prefix="sortie-window-bench-")
    try:
        for part in ARGS.only.split(","):
            {"startup": startup, "pacing": pacing, "menu": menu, "timeline": timeline, "memory": memory}[part](work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
