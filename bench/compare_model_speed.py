#!/usr/bin/python3
"""Times regmap24-classify with each model on the same rows: --model td1976 against
--model barnea1987, on one worker thread, reading the rows from a file and writing the CSV
to /dev/null (parsing and writing included). Prints the processor time (user + system) per
point of each model, the best of three runs each, and their ratio; exits 1 when the
unified model costs more than twice the 1976 model per point.

    /usr/bin/python3 bench/compare_model_speed.py build/release/regmap24-classify [INCLINATION]

The rows: a 400 x 250 logarithmic grid (JG 0.01-300 m/s, JL 0.003-30 m/s), 100,000 points
of air and water in a 50 mm pipe at the inclination given (degrees, positive downward;
default 0).
"""
import os
import resource
import subprocess
import sys
import tempfile

LIMIT = 2.0
RUNS = 3


def rows():
    ng, nl = 400, 250
    jg = [0.01 * 30000.0 ** (i / (ng - 1)) for i in range(ng)]
    jl = [0.003 * 10000.0 ** (j / (nl - 1)) for j in range(nl)]
    return "".join(f"{g!r},{l!r}\n" for l in jl for g in jg), ng * nl


def cpu_seconds(args, path):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(path, "rb") as rows_in, open(os.devnull, "wb") as sink:
        subprocess.run(args, stdin=rows_in, stdout=sink, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    exe = sys.argv[1]
    inclination = sys.argv[2] if len(sys.argv) == 3 else "0"
    text, n = rows()
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        per_point = {}
        for model in ("td1976", "barnea1987"):
            args = [exe, "--model", model, "--threads", "1", "--inclination", inclination]
            per_point[model] = min(cpu_seconds(args, path) for _ in range(RUNS)) / n
            print(f"{model:>10}: {per_point[model] * 1e6:.2f} us of processor time per point")
    finally:
        os.unlink(path)
    ratio = per_point["barnea1987"] / per_point["td1976"]
    print(f"barnea1987 / td1976: {ratio:.2f} (limit {LIMIT})")
    return 0 if ratio <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
