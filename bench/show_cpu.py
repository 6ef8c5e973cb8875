#!/usr/bin/python3
"""The processor time of a show against the image viewer feh's (`feh -D 2`) on the same ten
photographs (one of them 24 MP), 2 s a picture, each program on a virtual screen of its own
(Xvfb, 1920x1080) and both at once, so that the machine's load falls on both alike:

- the engine with all 25 transition types ticked (one picked at random each time);
- the engine with Zoom only.

Each round runs both programs for the same time (60 s unless told) and takes the processor time
the kernel gave each (all its threads, from its exit status), and that of its X server besides;
the figures are medians over the rounds, the ratios taken round by round.

Not a test and no part of CI: the figures depend on the machine, their ratios are what counts.
Needs python3-xlib, Xvfb, gstreamer1.0-tools (to make the pictures) and feh; without feh it says
so and does nothing.

    /usr/bin/python3 bench/show_cpu.py [--glowmar build/glowmar] [--seconds 60] [--rounds 3]
"""
import os
import signal
import statistics
import subprocess
import tempfile
import time

from first_picture import end_screens, engine_setup, feh_installed, make_show_photos, show_bench_parser, show_screens

ZOOM = 21
ALL_TYPES = tuple(range(1, 26))


def processor_seconds(usage):
    return usage.ru_utime + usage.ru_stime


def server_seconds(server):
    """The X server's processor time so far, as /proc counts it."""
    with open(f"/proc/{server.pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_side_by_side(commands, envs, servers, seconds):
    """Starts the commands at once, ends them after seconds; the processor seconds of each, and
    of each one's X server over the same time."""
    before = [server_seconds(s) for s in servers]
    programs = [subprocess.Popen(c, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                for c, e in zip(commands, envs)]
    time.sleep(seconds)
    used = []
    for program in programs:
        if program.poll() is not None:
            raise RuntimeError(f"{program.args[0]} ended early, status {program.returncode}")
        program.send_signal(signal.SIGTERM)
    for program in programs:
        _, _, usage = os.wait4(program.pid, 0)
        program.returncode = 0
        used.append(processor_seconds(usage))
    servers_used = [server_seconds(s) - b for s, b in zip(servers, before)]
    return used, servers_used


def main():
    parser = show_bench_parser(__doc__)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    if not feh_installed():
        return

    work = tempfile.mkdtemp(prefix="show-cpu-")
    servers = []
    try:
        files = make_show_photos(os.path.join(work, "photos"))
        envs = show_screens(2, servers)
        feh = ["feh", "--fullscreen", "-D", "2"] + files
        print(f"processor time of a {args.seconds:.0f} s show of {len(files)} photographs, 2 s each,"
              f" medians of {args.rounds} rounds (ratios round by round)")
        for label, effects in (("all 25 types", ALL_TYPES), ("Zoom only", (ZOOM,))):
            windows = engine_setup(os.path.join(work, f"engine-{effects[0]}-{len(effects)}"),
                                   os.path.dirname(files[0]), *effects)
            engine_env = dict(envs[0], WINDIR=windows)
            ours, theirs, ratios, with_servers = [], [], [], []
            for _ in range(args.rounds):
                (a, b), (xa, xb) = run_side_by_side([[args.glowmar, "/s"], feh], [engine_env, envs[1]],
                                                    [s for s, _ in servers], args.seconds)
                ours.append(a)
                theirs.append(b)
                ratios.append(a / b)
                with_servers.append((a + xa) / (b + xb))
            print(f"  {label:12} glowmar {statistics.median(ours):6.2f} s   feh -D 2 {statistics.median(theirs):6.2f} s"
                  f"   ratio {statistics.median(ratios):.2f} (min {min(ratios):.2f}, max {max(ratios):.2f})"
                  f"   with their X servers {statistics.median(with_servers):.2f}")
    finally:
        end_screens(servers, work)


if __name__ == "__main__":
    main()
