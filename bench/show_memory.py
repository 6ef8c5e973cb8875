#!/usr/bin/python3
"""The peak memory of a show against the image viewer feh's on the same ten photographs (one of
them 24 MP), 2 s a picture, each program on a virtual screen of its own (Xvfb, 1920x1080):

- feh's whole slideshow (`feh --fullscreen -D 2 --cycle-once`);
- the engine with each transition type alone (every type unless --types names some), for a
  time that shows all ten pictures, several shows at once (--parallel), each on its own screen.

The peak is the process's largest resident set as the kernel counts it at its exit (all of its
threads). Goal: at most 1.1 times feh's for every type.

Not a test and no part of CI: the figures depend on the machine, their ratios are what counts.
Needs python3-xlib, Xvfb, gstreamer1.0-tools (to make the pictures) and feh; without feh it says
so and does nothing.

    /usr/bin/python3 bench/show_memory.py [--glowmar build/glowmar] [--seconds 60] [--parallel 4]
                                         [--types 9 15 16]
"""
import os
import signal
import subprocess
import tempfile
import time

from first_picture import end_screens, engine_setup, feh_installed, make_show_photos, show_bench_parser, show_screens

TYPE_NAMES = ["None", "Curtains sides", "Random Blocks large", "Blinds vertical", "Blinds horizontal", "Slides",
              "Random Blocks small", "Curtains top/bottom", "Float", "Diamond", "Stripes sides", "Stripes top/bottom",
              "Flying Images", "Flying Images fill", "Multiple Float", "Float fill", "Spiral",
              "Diagonal from top left", "Diagonal from bottom right", "Diagonal from both corners", "Zoom",
              "Corner Zoom 1", "Corner Zoom 2", "Circle Out", "Rain Drops"]


def peak_mb(program):
    """Waits for the program's end; its peak resident set in MB."""
    _, _, usage = os.wait4(program.pid, 0)
    program.returncode = 0
    return usage.ru_maxrss / 1024


def run_for(commands, envs, seconds):
    """Starts the commands at once and ends them after seconds (one that ends by itself before
    is fine); the peak of each in MB."""
    programs = [subprocess.Popen(c, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                for c, e in zip(commands, envs)]
    end = time.monotonic() + seconds
    while time.monotonic() < end and any(p.poll() is None for p in programs):
        time.sleep(0.2)
    for program in programs:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
    return [peak_mb(p) for p in programs]


def main():
    parser = show_bench_parser(__doc__)
    parser.add_argument("--parallel", type=int, default=4)
    parser.add_argument("--types", type=int, nargs="*", default=list(range(1, 26)))
    args = parser.parse_args()
    if not feh_installed():
        return

    work = tempfile.mkdtemp(prefix="show-memory-")
    servers = []
    try:
        files = make_show_photos(os.path.join(work, "photos"))
        envs = show_screens(max(1, args.parallel), servers)
        [theirs] = run_for([["feh", "--fullscreen", "-D", "2", "--cycle-once"] + files], envs[:1], 2 * args.seconds)
        print(f"peak memory of a show of {len(files)} photographs with a 24 MP JPEG, 2 s each"
              f" (the engine for {args.seconds:.0f} s): feh {theirs:.0f} MB")
        for start in range(0, len(args.types), len(servers)):
            batch = args.types[start:start + len(servers)]
            commands, batch_envs = [], []
            for effect, env in zip(batch, envs):
                windows = engine_setup(os.path.join(work, f"engine-{effect}"), os.path.dirname(files[0]), effect)
                commands.append([args.glowmar, "/s"])
                batch_envs.append(dict(env, WINDIR=windows))
            for effect, ours in zip(batch, run_for(commands, batch_envs, args.seconds)):
                print(f"  {effect:2} {TYPE_NAMES[effect - 1]:27} glowmar {ours:5.0f} MB   ratio {ours / theirs:.2f}")
    finally:
        end_screens(servers, work)


if __name__ == "__main__":
    main()
