"""The numbers of the command regmap24-classify and of the Python module, bit for bit, against
a stored run of both models on a grid of points at several slopes, with and without the
margins.

The files under tests/data/stored_run/ were written by this file's own main
(`python3 test_stored_run.py OUTDIR`, with the module and the command of that build) from the
code before the result record was reshaped into parts; a change of the record, of its field
table or of either program's output code must leave every byte of them as it is. They were
written again, once, for two changes of what the command and the module say, and for no
other: every input row has its output row with a `message` column, and a trickle of liquid
(jl = 1e-9 m/s) under a slow gas has its stratified layer under the laminar law that its
Reynolds number selects, where the old classification stopped at the turbulent pass without
a root (every other line of the files stayed as it was). The two files of rows with margins
were written again once more, when the margins came to name the regime beyond each factor
and the velocity at its boundary: eight columns after jg_down, every other column of every
line as it was.
"""
import os
import subprocess
import sys

import numpy as np
import pytest

import regmap24

HERE = os.path.dirname(os.path.abspath(__file__))
STORED = os.path.join(HERE, "..", "data", "stored_run")

# Superficial velocities across the default window, and slopes from vertical upward to
# vertical downward (the vertical ones for the unified model alone, the 1976 model refusing
# them): every regime of both models and every deciding step of the unified one.
# A trickle of liquid (1e-9 m/s), with its layer under the laminar law, and a gas velocity
# beyond the range of the models' numbers, which gives points without a regime. The pipe
# is 100 mm wide, wide enough for bubble flow upward.
JG = np.r_[np.logspace(-2, 2, 9), 1e200]
JL = np.r_[1e-9, np.logspace(-2.5, 0.5, 7)]
DIAMETER = 0.1
SLOPES = {
    "td1976": [-30.0, -2.0, 0.0, 1.0, 10.0],
    "barnea1987": [-90.0, -30.0, -2.0, 0.0, 1.0, 10.0, 90.0],
}
# The Python fields written, in the order of the library's record before the change.
PY_FIELDS = [
    "regime", "hl_over_d", "DELTA", "gas_law", "liquid_law", "regime_capped", "roots", "X", "Y",
    "F", "F_threshold", "K", "K_threshold", "T", "T_threshold", "decided_by", "lambda_G",
    "d_max", "d_CD", "d_CB", "u_L", "u_L2_threshold", "Fr_L", "film_H", "film_X2", "film_Y",
    "film_Y_threshold", "bubble_D_min", "angle_group", "angle_limit", "bubble_jl_limit",
    "jl_up", "jl_down", "jg_up", "jg_down"]


def rows_input(model):
    """jg,jl,inclination rows: the grid at every slope of the model."""
    lines = ["jg,jl,inclination"]
    for slope in SLOPES[model]:
        for jl in JL:
            for jg in JG:
                lines.append(f"{jg!r},{jl!r},{slope!r}")
    return "\n".join(lines) + "\n"


def command_output(model, margins):
    exe = os.environ.get("REGMAP24_CLASSIFY")
    assert exe, "REGMAP24_CLASSIFY is not set: the command regmap24-classify is not built"
    args = [exe, "--model", model, "--diameter", repr(DIAMETER), "--threads", "2"] + (["--margins"] if margins else [])
    done = subprocess.run(args, input=rows_input(model), capture_output=True, text=True, check=True)
    return done.stdout


def grid_output(model, slope):
    exe = os.environ.get("REGMAP24_CLASSIFY")
    assert exe, "REGMAP24_CLASSIFY is not set: the command regmap24-classify is not built"
    args = [exe, "--model", model, "--grid", "--csv", "--points-per-decade", "2",
            "--inclination", repr(slope), "--diameter", repr(DIAMETER), "--threads", "2"]
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def text(value):
    """repr of a float (the shortest text that reads back to the same double), else str."""
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    if isinstance(value, (bool, np.bool_)):
        return str(bool(value))
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    return str(value)


def module_output(model):
    jg, jl, slope = np.meshgrid(JG, JL, SLOPES[model], indexing="ij")
    r = regmap24.classify(jg, jl, inclination=slope, diameter=DIAMETER, model=model, margins=True)
    lines = [",".join(["jg", "jl", "inclination"] + PY_FIELDS)]
    for index in np.ndindex(jg.shape):
        values = [jg[index], jl[index], slope[index]] + [getattr(r, f)[index] for f in PY_FIELDS]
        lines.append(",".join(text(v) for v in values))
    return "\n".join(lines) + "\n"


def outputs():
    """Every output of the stored run: file name -> text."""
    out = {}
    for model in SLOPES:
        out[f"{model}_rows.csv"] = command_output(model, margins=False)
        out[f"{model}_rows_margins.csv"] = command_output(model, margins=True)
        out[f"{model}_module.csv"] = module_output(model)
        for slope in (-2.0, 10.0):
            out[f"{model}_grid_{slope:g}.csv"] = grid_output(model, slope)
    return out


def stored(name):
    with open(os.path.join(STORED, name), encoding="utf-8") as f:
        return f.read()


@pytest.fixture(scope="module")
def now():
    return outputs()


@pytest.mark.parametrize("name", sorted(
    [f"{m}_{k}.csv" for m in SLOPES for k in ("rows", "rows_margins", "module", "grid_-2", "grid_10")]))
def test_every_number_as_stored(now, name):
    expected = stored(name)
    got = now[name]
    if got != expected:
        for number, (a, b) in enumerate(zip(expected.splitlines(), got.splitlines()), start=1):
            assert b == a, f"{name} line {number} differs"
        assert len(got.splitlines()) == len(expected.splitlines()), f"{name}: another number of lines"
    # The run is not trivial: the rows hold every regime of the model and points without
    # one; each grid holds at least three regimes.
    codes = {line.split(",")[3 if "module" in name else 2] for line in got.splitlines()[1:]}
    if "grid" in name:
        assert len(codes) >= 3, (name, codes)
    else:
        expected_codes = {"SS", "SW", "I", "A", "DB", "NONE"} | ({"B"} if name.startswith("barnea") else set())
        assert codes == expected_codes, (name, codes)


if __name__ == "__main__":
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    for name, content in outputs().items():
        with open(os.path.join(target, name), "w", encoding="utf-8") as f:
            f.write(content)
