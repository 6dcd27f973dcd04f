#!/usr/bin/python3
"""Times regmap24-classify against the Python fluids library on the same 100,000 operating
points of the default case (air and water, 50 mm, horizontal): the command as a process,
reading the rows from a file and writing its CSV (parsing and writing included), and
fluids.two_phase.Taitel_Dukler_regime called once per point. Prints both throughputs in
elapsed time (the command on its default worker threads, one per processor) and the
processor time each spends (user + system), and their ratios; exits 1 when the command's
throughput is less than 10 times the peer's.

    /usr/bin/python3 bench/compare_classify_speed.py build/release/regmap24-classify
"""
import math
import os
import resource
import subprocess
import sys
import tempfile
import time

from fluids.two_phase import Taitel_Dukler_regime

RHO_G, RHO_L, MU_G, MU_L, D = 1.2, 1000.0, 1.812e-5, 1e-3, 0.05
AREA = math.pi / 4 * D * D
POINTS = 100_000
REQUIRED_RATIO = 10.0


def points():
    # 250 x 400 logarithmic grid: JG 0.01-300 m/s, JL 0.003-30 m/s.
    ng, nl = 250, 400
    for j in range(nl):
        jl = 0.003 * 10 ** (4 * j / (nl - 1))
        for i in range(ng):
            yield 0.01 * 30000 ** (i / (ng - 1)), jl


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else "build/release/regmap24-classify"
    pts = list(points())
    assert len(pts) == POINTS
    with tempfile.TemporaryDirectory() as tmp:
        rows = os.path.join(tmp, "rows.csv")
        with open(rows, "w") as f:
            f.write("jg,jl\n")
            f.writelines(f"{jg!r},{jl!r}\n" for jg, jl in pts)
        out = os.path.join(tmp, "out.csv")
        best = best_cpu = math.inf
        for _ in range(3):
            with open(out, "w") as sink:
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                start = time.perf_counter()
                subprocess.run([command, rows], stdout=sink, check=True)
                best = min(best, time.perf_counter() - start)
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
                best_cpu = min(best_cpu, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        with open(out) as f:
            lines = sum(1 for _ in f)
        assert lines == POINTS + 1, lines

    start = time.perf_counter()
    start_cpu = time.process_time()
    for jg, jl in pts:
        m = (RHO_G * jg + RHO_L * jl) * AREA
        x = RHO_G * jg * AREA / m
        Taitel_Dukler_regime(m, x, RHO_L, RHO_G, MU_L, MU_G, D, 0)
    peer_cpu = time.process_time() - start_cpu
    peer = time.perf_counter() - start

    print(f"regmap24-classify: {POINTS} points, processor {best_cpu:.3f} s, elapsed {best:.3f} s "
          "(process, parsing and writing included; best of 3)")
    print(f"fluids Taitel_Dukler_regime: {POINTS} points, processor {peer_cpu:.3f} s, elapsed {peer:.3f} s")
    ratio_cpu = peer_cpu / best_cpu
    ratio = peer / best
    print(f"throughput ratio: {ratio:.1f} x (required: {REQUIRED_RATIO:.0f} x); "
          f"processor time per point: {ratio_cpu:.1f} x less")
    return 0 if ratio >= REQUIRED_RATIO else 1


if __name__ == "__main__":
    sys.exit(main())
