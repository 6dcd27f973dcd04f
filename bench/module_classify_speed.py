"""The speed of regmap24.classify: time per point of a 400 x 500 grid of the default case,
on one thread and on one per processor. The library classifies a point in about 0.8
microseconds on one core of the build machine; a loop that went back to Python, took the
interpreter lock or allocated per point would cost ten microseconds or more.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/module_classify_speed.py
"""

import time

import numpy as np

import regmap24


def main():
    jg, jl = np.meshgrid(np.logspace(-2, 2.5, 500), np.logspace(-3, 1.5, 400))
    for threads in (1, 0):
        best = float("inf")
        for _ in range(3):
            start = time.perf_counter()
            regmap24.classify(jg, jl, threads=threads)
            best = min(best, time.perf_counter() - start)
        label = "one thread" if threads == 1 else "one per processor"
        print(f"{label}: {best / jg.size * 1e6:.2f} us per point ({jg.size} points)")


if __name__ == "__main__":
    main()
