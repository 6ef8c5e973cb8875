#!/usr/bin/python3
"""The engine next to a plain image viewer (feh) on one virtual screen (Xvfb, 1920x1080):

- the time from exec to the first picture on screen (the centre pixel no longer black) with no
  transition, for a 1 MP and a 24 MP JPEG, medians of runs of each program taken in turn after
  one warm-up run each; next to them, the toolkit's floor: a bare window of the same toolkit that
  shows the picture and does nothing else (bench/bare_picture_window);
- the same for a folder of 5,000 small JPEGs next to the engine on a folder of one of them.

Its photographs, screen and settings serve the show benches too (show_cpu.py, show_memory.py).

Not a test and no part of CI: the figures depend on the machine, their ratios are what counts.
Needs python3-xlib, Xvfb, gstreamer1.0-tools (to make the pictures) and feh.

    /usr/bin/python3 bench/first_picture.py [--glowmar build/glowmar] [--bare build/bench/bare_picture_window]
                                            [--runs 11]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

WIDTH, HEIGHT = 1920, 1080


def make_jpeg(path, width, height, pattern="colors"):
    subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=1", f"pattern={pattern}", "!",
                    f"video/x-raw,width={width},height={height}", "!", "videoconvert", "!", "jpegenc", "quality=90",
                    "!", "filesink", f"location={path}"], check=True)


def make_show_photos(folder):
    """Ten photographs of common sizes, one of them 24 MP; their paths in the show's order."""
    os.makedirs(folder)
    sizes = [(6000, 4000), (1920, 1080), (4000, 3000), (1024, 768), (3000, 2000), (2560, 1440), (800, 600),
             (3264, 2448), (1280, 960), (2048, 1536)]
    patterns = ["colors", "smpte", "gradient", "zone-plate", "pinwheel"]
    for i, (width, height) in enumerate(sizes):
        make_jpeg(os.path.join(folder, f"p{i:02}.jpg"), width, height, patterns[i % len(patterns)])
    return sorted(os.path.join(folder, f) for f in os.listdir(folder))


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
                               "-br", "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


def show_screens(count, servers):
    """count virtual screens, added to servers as they start (the caller ends them), and the
    environment of a program shown on each."""
    envs = []
    for _ in range(count):
        servers.append(start_xvfb())
        env = dict(os.environ, DISPLAY=servers[-1][1], MEDIA_AUDIO_SINK="fakesink")
        env.pop("QT_QPA_PLATFORM", None)
        envs.append(env)
    return envs


def end_screens(servers, work):
    """Ends the screens of show_screens and removes the bench's folder."""
    for server, _ in servers:
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)


def show_bench_parser(doc):
    """The options of a show bench: the engine to run and how long each show of it runs."""
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--glowmar", default=os.path.join(top, "build", "glowmar"))
    parser.add_argument("--seconds", type=float, default=60)
    return parser


def feh_installed():
    if shutil.which("feh"):
        return True
    print("feh is not installed (scripts/install-deps.sh installs it): nothing measured")
    return False


def centre_lit(root):
    pixel = root.get_image(WIDTH // 2, HEIGHT // 2, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
    return any(pixel[:3])


def wait_until_black(root, limit=10):
    end = time.monotonic() + limit
    while centre_lit(root) and time.monotonic() < end:
        time.sleep(0.01)


def first_picture_seconds(command, env, root, limit=30):
    """Seconds from exec to the first lit centre pixel; the program is ended afterwards."""
    wait_until_black(root)
    start = time.monotonic()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - start < limit:
            if centre_lit(root):
                return time.monotonic() - start
            if program.poll() is not None:
                raise RuntimeError(f"{command[0]} ended before showing a picture")
            time.sleep(0.002)
        raise RuntimeError(f"{command[0]} showed nothing within {limit} s")
    finally:
        program.terminate()
        program.wait()


NO_TRANSITION = 1


def engine_setup(folder, pictures, effect=NO_TRANSITION, *more_effects):
    """A Windows folder whose settings show the picture folder with the transition types given:
    their check boxes are the only ones ticked (a settings file with none ticked gets Curtains),
    and with several the show picks one at random each time."""
    windows = os.path.join(folder, "windows")
    os.makedirs(windows, exist_ok=True)
    ticked = "".join(f"Se{e - 1:03}=-1\r\n" for e in (effect,) + more_effects)
    with open(os.path.join(windows, "GLOWMAR.INI"), "w") as ini:
        ini.write(f"[GLOWMAR]\r\nImgDir={pictures}/\r\n{ticked}DelayOption= 2\r\nImgOrder= 1\r\n")
    return windows


def median_seconds(commands, envs, root, runs):
    """Medians of runs of each command, taken in turn after one warm-up run of each."""
    times = [[] for _ in commands]
    for run in range(runs + 1):
        for i, command in enumerate(commands):
            seconds = first_picture_seconds(command, envs[i], root)
            if run > 0:
                times[i].append(seconds)
    return [statistics.median(t) for t in times]


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--glowmar", default=os.path.join(top, "build", "glowmar"))
    parser.add_argument("--bare", default=os.path.join(top, "build", "bench", "bare_picture_window"))
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    if not shutil.which("feh"):
        sys.exit("feh is not installed (apt-get install feh)")

    work = tempfile.mkdtemp(prefix="first-picture-")
    server, name = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=name, MEDIA_AUDIO_SINK="fakesink")
        env.pop("QT_QPA_PLATFORM", None)
        screen = xdisplay.Display(name)
        root = screen.screen().root

        singles = {"1 MP": (1155, 866), "24 MP": (6000, 4000)}
        print(f"first picture on screen, median of {args.runs} runs (seconds from exec)")
        for label, (width, height) in singles.items():
            pictures = os.path.join(work, label.replace(" ", ""))
            os.makedirs(pictures)
            picture = os.path.join(pictures, "a.jpg")
            make_jpeg(picture, width, height)
            engine_env = dict(env, WINDIR=engine_setup(pictures + "-engine", pictures))
            a, f, b = median_seconds([[args.glowmar, "/s"], [args.bare, picture], ["feh", "--fullscreen", picture]],
                                     [engine_env, env, env], root, args.runs)
            print(f"  {label:6} glowmar {a * 1000:5.0f} ms   bare toolkit window {f * 1000:5.0f} ms   feh {b * 1000:5.0f} ms"
                  f"   glowmar/feh {a / b:.2f}   glowmar/bare {a / f:.2f}   bare/feh {f / b:.2f}")

        # 5,000 small pictures against one: listing the folder must not hold the first back.
        many, one = os.path.join(work, "many"), os.path.join(work, "one")
        os.makedirs(many)
        os.makedirs(one)
        make_jpeg(os.path.join(one, "a.jpg"), 640, 480)
        for i in range(5000):
            shutil.copyfile(os.path.join(one, "a.jpg"), os.path.join(many, f"p{i:04}.jpg"))
        big, small = median_seconds([[args.glowmar, "/s"], [args.glowmar, "/s"]],
                                    [dict(env, WINDIR=engine_setup(many + "-engine", many)),
                                     dict(env, WINDIR=engine_setup(one + "-engine", one))], root, args.runs)
        print(f"  5,000-picture folder {big * 1000:5.0f} ms   one-picture folder {small * 1000:5.0f} ms"
              f"   ratio {big / small:.2f}")

    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
