"""Ctrl-C during a long call of classify.

A call with margins=True costs about a millisecond a point, so a large array takes minutes;
SIGINT (Ctrl-C) must end it promptly with KeyboardInterrupt, the library's worker threads
idle afterwards (no processor time spent once the call has returned) and the module still
usable. The child interpreter runs the call; the bound on the wait is generous (the call
itself would take far longer), so the test does not measure speed.
"""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

CHILD = textwrap.dedent("""
    import os, sys, time
    import numpy as np
    import regmap24

    n = int(sys.argv[1])
    margins = sys.argv[2] == "margins"
    jg = np.geomspace(0.01, 50.0, n)
    print("started", flush=True)
    try:
        regmap24.classify(jg, 0.05, margins=margins, threads=2)
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    t = os.times()
    before = t.user + t.system
    time.sleep(1.0)
    t = os.times()
    print("busy after", t.user + t.system - before, flush=True)
    r = regmap24.classify(1.0, 0.05, margins=True)
    print("regime", r.regime, flush=True)
""")

# Points such that the call would run about a minute or more on two threads.
CASES = [("margins", 200_000), ("plain", 3_000_000)]


@pytest.mark.parametrize("kind,points", CASES)
def test_sigint_ends_a_long_classify_with_keyboard_interrupt(kind, points):
    reference = __import__("regmap24").classify(1.0, 0.05, margins=True).regime
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(points), kind],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             env=dict(os.environ))
    try:
        assert child.stdout.readline().strip() == "started"
        time.sleep(1.5)   # well inside the call
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=20)
    finally:
        if child.poll() is None:
            child.kill()
            child.communicate()
    lines = out.splitlines()
    assert child.returncode == 0, err
    assert lines[0] == "interrupted", (out, err)
    busy = float(lines[1].split()[-1])
    assert busy < 0.3, f"worker threads still ran {busy} s after the call returned"
    assert lines[2] == f"regime {reference}"
