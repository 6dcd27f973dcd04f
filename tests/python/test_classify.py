"""regmap24.classify against the C++ classification (the command regmap24-classify),
broadcasting, scalars, array layouts and the released interpreter lock (the speed is
measured in bench/module_classify_speed.py)."""

import csv
import io
import os
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import regmap24

NUMERIC = ("hl_over_d", "X", "Y", "F", "K", "T")

# Fluid sets for the comparison: the defaults, an oil-gas pair in a wider pipe on a
# downward slope, and an upward slope (where the momentum balance can have several roots).
FLUIDS = {
    "default": {},
    "oil_gas_down": dict(gas_density=2.5, liquid_density=850.0, gas_viscosity=1.5e-5,
                         liquid_viscosity=5e-3, diameter=0.1, inclination=10.0),
    "up_3deg": dict(inclination=-3.0),
}
OPTIONS = {"gas_density": "--gas-density", "liquid_density": "--liquid-density",
           "gas_viscosity": "--gas-viscosity", "liquid_viscosity": "--liquid-viscosity",
           "diameter": "--diameter", "inclination": "--inclination"}


def classify_with_the_command(jg, jl, **fluids):
    """Rows of regmap24-classify's CSV for the points (jg[i], jl[i])."""
    exe = os.environ.get("REGMAP24_CLASSIFY")
    assert exe, "REGMAP24_CLASSIFY is not set: the command regmap24-classify is not built"
    args = [exe]
    for name, value in fluids.items():
        args += [OPTIONS[name], repr(value)]
    rows = "".join(f"{g!r},{l!r}\n" for g, l in zip(jg.tolist(), jl.tolist()))
    run = subprocess.run(args, input=rows, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    table = list(csv.DictReader(io.StringIO(run.stdout)))
    assert len(table) == len(jg)
    return table


@pytest.mark.parametrize("case", FLUIDS)
def test_classification_matches_the_command_on_a_grid(case):
    fluids = FLUIDS[case]
    # The map's plane, and a trickle of liquid (1e-9 m/s): from a gas velocity of 70 to
    # 100 m/s on, its layer would be thinner than the thinnest level of the angle
    # interval, so those points have no equilibrium (NONE).
    jg, jl = np.meshgrid(np.logspace(-2, np.log10(300), 37),
                         np.r_[1e-9, np.logspace(-3, np.log10(30), 29)])
    r = regmap24.classify(jg, jl, **fluids)
    table = classify_with_the_command(jg.ravel(), jl.ravel(), **fluids)
    regimes = set()
    for i, row in enumerate(table):
        where = (f"point {i}: jg={jg.flat[i]!r} jl={jl.flat[i]!r}")
        assert float(row["jg"]) == jg.flat[i] and float(row["jl"]) == jl.flat[i], where
        assert row["regime"] == r.regime.flat[i], where
        regimes.add(row["regime"])
        for name in NUMERIC:
            got = getattr(r, name).flat[i]
            if row["regime"] == "NONE":
                assert row[name] == "" and np.isnan(got), f"{name} at {where}"
            else:
                # The command writes the shortest text that reads back to the same double.
                assert got == float(row[name]), f"{name} at {where}: {got!r} {row[name]}"
        assert row["gas_law"] == r.gas_law.flat[i], where
        assert row["liquid_law"] == r.liquid_law.flat[i], where
    # The grid crosses the map: several regimes are compared, not one, and the points
    # without equilibrium too.
    assert len(regimes) >= 5 and "NONE" in regimes, regimes


def test_broadcasting_equals_point_by_point_calls():
    jg = np.array([[0.05], [2.0], [40.0]])          # (3, 1)
    jl = np.array([0.004, 0.03, 0.9, 6.0])         # (4,)
    r = regmap24.classify(jg, jl, inclination=2.0)
    assert r.shape == (3, 4)
    for name in ("jg", "jl", "regime", "gas_law", "liquid_law") + NUMERIC:
        assert getattr(r, name).shape == (3, 4), name
    np.testing.assert_array_equal(r.jg, np.broadcast_to(jg, (3, 4)))
    for i in range(3):
        for j in range(4):
            one = regmap24.classify(float(jg[i, 0]), float(jl[j]), inclination=2.0)
            assert one.regime == r.regime[i, j]
            for name in NUMERIC:
                assert getattr(one, name) == getattr(r, name)[i, j], name


def test_scalars_give_numpy_scalars():
    r = regmap24.classify(5.0, 0.05)
    assert r.shape == ()
    assert isinstance(r.regime, np.str_) and r.regime in regmap24.REGIME_NAMES
    assert isinstance(r.X, np.float64) and np.ndim(r.X) == 0
    assert isinstance(r.regime_capped, np.bool_)
    assert "Classification(jg=5.0, jl=0.05, regime=" in repr(r)
    # A list and a 0-d array are array input and a scalar, as in numpy.
    assert regmap24.classify([5.0], 0.05).regime.shape == (1,)
    assert regmap24.classify(np.float64(5.0), np.array(0.05)).shape == ()


def test_array_layouts_and_types_give_the_same_numbers():
    base = np.logspace(-2, 2, 60).reshape(6, 10)
    want = regmap24.classify(base, base[::-1].copy())
    layouts = {
        "fortran": (np.asfortranarray(base), np.asfortranarray(base[::-1])),
        "strided_and_reversed": (np.repeat(base, 2, axis=1)[:, ::2], base[::-1]),
        "lists": (base.tolist(), base[::-1].tolist()),
    }
    for name, (g, l) in layouts.items():
        got = regmap24.classify(g, l)
        np.testing.assert_array_equal(got.regime, want.regime, err_msg=name)
        np.testing.assert_array_equal(got.X, want.X, err_msg=name)
    # Integers are converted to float64.
    assert regmap24.classify(3, 1).X == regmap24.classify(3.0, 1.0).X


def test_threads_share_the_points_without_changing_a_bit():
    # Enough points for three threads; each thread has its own flow model record, so the
    # split cannot change a result.
    jg, jl = np.meshgrid(np.logspace(-2, 2.5, 300), np.logspace(-3, 1.5, 300))
    serial = regmap24.classify(jg, jl, inclination=-2.0, threads=1)
    parallel = regmap24.classify(jg, jl, inclination=-2.0, threads=3)
    for name, value in serial.as_dict().items():
        np.testing.assert_array_equal(getattr(parallel, name), value, err_msg=name)


def test_empty_input_gives_empty_arrays():
    r = regmap24.classify(np.empty((0, 3)), 1.0)
    assert r.shape == (0, 3) and r.regime.shape == (0, 3) and r.X.shape == (0, 3)


def test_as_dict_holds_every_field():
    r = regmap24.classify(np.array([0.1, 10.0]), 0.01)
    d = r.as_dict()
    assert list(d)[:11] == ["jg", "jl", "regime", "hl_over_d", "X", "Y", "F", "K", "T",
                            "gas_law", "liquid_law"]
    for name, value in d.items():
        assert value.shape == (2,), name
        np.testing.assert_array_equal(value, getattr(r, name))


def test_the_interpreter_lock_is_released_while_classifying():
    # A counting thread waits for `go`; this thread sets it and goes straight into a large
    # classify. The switch interval is made so long that a thread holding the lock keeps
    # it until it blocks or releases it: a classify that kept the lock would return with
    # the count at 0, or at a few tens where numpy releases the lock for a moment on the
    # way in; released, the count runs to thousands (about 9000 on the build machine).
    # Contiguous float64 arrays of one shape: numpy copies nothing on the way in (a large
    # copy may release the lock by itself).
    jg = np.logspace(-2, 2.5, 1_000_000)
    jl = np.full_like(jg, 0.05)
    ready, go, stop = threading.Event(), threading.Event(), threading.Event()
    count = [0]

    def counting():
        ready.set()
        go.wait()  # holds the lock until it blocks here
        while not stop.is_set():
            count[0] += 1
            time.sleep(0)  # hands the lock back at once when classify returns

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    counter = threading.Thread(target=counting)
    try:
        counter.start()
        ready.wait()  # the counting thread now blocks in go.wait() before this one runs on
        go.set()
        r = regmap24.classify(jg, jl, threads=1)
        during = count[0]
    finally:
        stop.set()
        go.set()
        sys.setswitchinterval(interval)
        counter.join()
    assert r.shape == jg.shape
    assert during > 300, f"the counting thread ran {during} times while classify ran: the lock was held"
