"""The examples pipeline_profile.py and compare_models.py run and write their PNGs.

The pipeline's totals are those of regmap24.line called with the segments worked out by
hand from the profile file, for both models.
"""

import math
import os
import subprocess
import sys

import matplotlib.image
import pytest

import regmap24

SOURCE = os.environ["REGMAP24_SOURCE_DIR"]
PROFILE = os.path.join(SOURCE, "examples", "data", "pipeline_profile.csv")


def run_example(name, *args, cwd):
    script = os.path.join(SOURCE, "examples", name)
    run = subprocess.run([sys.executable, script, *args], capture_output=True, text=True,
                         timeout=300, cwd=cwd)
    assert run.returncode == 0, run.stderr
    return run.stdout


def assert_png_with_colours(path):
    assert path.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    image = matplotlib.image.imread(path)
    assert len({tuple(p) for p in image.reshape(-1, image.shape[2])[::53]}) > 5


@pytest.mark.parametrize("model", ["barnea1987", "td1976"])
def test_pipeline_profile_marches_the_line(tmp_path, model):
    png = tmp_path / "profile.png"
    out = run_example("pipeline_profile.py", PROFILE, "--model", model, "--output", str(png),
                      cwd=tmp_path)
    assert_png_with_colours(png)
    printed = dict(line.split(" ", 1) for line in out.splitlines())
    # The segments worked out by hand from the profile: length along the pipe and slope.
    rows = [line.split(",") for line in open(PROFILE) if line.strip() and line[0].isdigit()]
    d = [float(r[0]) for r in rows]
    z = [float(r[1]) for r in rows]
    length = [math.hypot(d[k + 1] - d[k], z[k + 1] - z[k]) for k in range(len(d) - 1)]
    slope = [-math.degrees(math.atan2(z[k + 1] - z[k], d[k + 1] - d[k])) for k in range(len(d) - 1)]
    # The example's stated case: 0.3 kg/s of gas (40 kg/m3 at 50 bar) and 2 kg/s of liquid
    # (850 kg/m3) in 0.1 m from 20 bar.
    r = regmap24.line(length, slope, [0.1] * len(length), gas_mass_flow=0.3, liquid_mass_flow=2.0,
                      inlet_pressure=20e5, gas_density=40.0, reference_pressure=50e5,
                      liquid_density=850.0, liquid_viscosity=3e-3, gas_viscosity=1.2e-5,
                      surface_tension=0.025, model=model)
    assert printed["end"] == "arrived" and r.arrived
    # numpy's arctan2 and degrees, which the example uses, may differ from math's by a unit
    # in the last place (two of the profile's slopes do), and the march carries that on.
    for name in ("outlet_pressure", "friction_drop", "gravity_drop", "liquid_inventory"):
        assert float(printed[name]) == pytest.approx(getattr(r, name), rel=1e-12), name
    lengths = {k[len("length_"):]: float(v) for k, v in printed.items() if k.startswith("length_")}
    assert lengths == pytest.approx({code: m for code, m in r.regime_length.items() if m > 0},
                                    rel=1e-12)
    assert len(lengths) >= 3   # the hills and the riser change the regime
    assert sum(lengths.values()) == pytest.approx(sum(length), abs=1e-6)
    # The line ends 62 m above its inlet after climbs of 85.5 m in all: the gravity drop is
    # at least the end's head and at most the climbs' head of a mixture whose holdup lies
    # where the rows' holdups lie (the gas, at most 16 kg/m3, adds its own).
    rise = sum(max(z[k + 1] - z[k], 0) for k in range(len(z) - 1))
    assert rise == 85.5
    assert min(r.holdup) * 850 * 9.81 * 62 < r.gravity_drop < (max(r.holdup) * 850 + 16) * 9.81 * rise


def test_compare_models_writes_three_panels(tmp_path):
    png = tmp_path / "compare.png"
    out = run_example("compare_models.py", "--inclination", "-10", "--points", "60",
                      "--output", str(png), cwd=tmp_path)
    assert_png_with_colours(png)
    share = float(out.split("%")[0])
    assert 1 < share < 60   # the models agree on much of the map, not on all of it
