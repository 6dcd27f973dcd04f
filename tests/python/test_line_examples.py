"""The examples pipeline_profile.py and compare_models.py run and write their PNGs.

The pipeline's segments get the regimes of regmap24.classify called segment by segment
with the slope worked out by hand from the profile file, for both models.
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
def test_pipeline_profile_classifies_each_segment(tmp_path, model):
    png = tmp_path / "profile.png"
    out = run_example("pipeline_profile.py", PROFILE, "--model", model, "--output", str(png),
                      cwd=tmp_path)
    assert_png_with_colours(png)
    rows = [line.split(",") for line in open(PROFILE)
            if line.strip() and line[0].isdigit()]
    d = [float(r[0]) for r in rows]
    z = [float(r[1]) for r in rows]
    lines = out.splitlines()
    assert len(lines) == len(d) - 1
    area = math.pi * 0.1 ** 2 / 4          # the example's defaults: D = 0.1 m,
    jg = 0.05 / (10.0 * area)              # 0.05 kg/s of gas at 10 kg/m3,
    jl = 2.0 / (850.0 * area)              # 2 kg/s of liquid at 850 kg/m3
    regimes = set()
    for k, line in enumerate(lines):
        slope = -math.degrees(math.atan((z[k + 1] - z[k]) / (d[k + 1] - d[k])))
        expected = regmap24.classify(jg, jl, inclination=slope, gas_density=10.0,
                                     liquid_density=850.0, diameter=0.1, model=model).regime
        assert line.split()[-1] == expected, line
        assert float(line.split()[3]) == pytest.approx(slope, abs=0.006)
        regimes.add(str(expected))
    assert len(regimes) >= 2   # the hills and the riser change the regime


def test_compare_models_writes_three_panels(tmp_path):
    png = tmp_path / "compare.png"
    out = run_example("compare_models.py", "--inclination", "-10", "--points", "60",
                      "--output", str(png), cwd=tmp_path)
    assert_png_with_colours(png)
    share = float(out.split("%")[0])
    assert 1 < share < 60   # the models agree on much of the map, not on all of it
