#!/usr/bin/env python3
"""Start-up of the headless program against boxsim on loopback.

Measures, over several runs, the time from process start to the console window's
{"op":"show"} line, and the peak resident memory of the program.

    python3 bench/startup_bench.py [build-folder] [runs] [--silent-web]

--silent-web makes the simulated router accept web connections and never answer; the
IP-echo page, which is not the router's, then comes from another simulated server.
"""
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 and not sys.argv[2].startswith("--") else 10
silent = "--silent-web" in sys.argv

sim_args = [os.path.join(build, "tools/boxsim/boxsim")]
if silent:
    sim_args += ["--web-delivery", "silent"]
sim = subprocess.Popen(sim_args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
ports = json.loads(sim.stdout.readline())
times = []
peaks = []
try:
    with tempfile.TemporaryDirectory() as home:
        with open(os.path.join(home, "fritz_config.cfg"), "w", newline="") as config:
            config.write("[MAIN]\r\nIP=127.0.0.1\r\nport=%d\r\nwebport=%d\r\nsoapport=%d\r\n"
                         "tellows_host=127.0.0.1:%d\r\nIP_EXTERN=http://127.0.0.1:%d/\r\n"
                         % (ports["callmonitor"], ports["web"], ports["soap"], ports["rating"],
                            ports["rating"] if silent else ports["web"]))
        env = dict(os.environ, TONWACHT_HOME=home, no_proxy="127.0.0.1")
        env.pop("DISPLAY", None)
        for _ in range(runs):
            start = time.monotonic()
            program = subprocess.Popen([os.path.join(build, "tonwacht"), "--headless"], stdout=subprocess.PIPE,
                                       stdin=subprocess.DEVNULL, env=env, cwd=home, text=True)
            for line in program.stdout:
                if line.strip() == '{"op":"show"}':
                    times.append(time.monotonic() - start)
                    break
            program.terminate()
            program.wait()
            peaks.append(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0)
finally:
    sim.terminate()
    sim.wait()

print("start to show: median %.3f s, max %.3f s over %d runs" % (statistics.median(times), max(times), len(times)))
print("peak resident memory: %.1f MB" % max(peaks))
