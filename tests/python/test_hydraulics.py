"""The holdup and the pressure gradient: Python's classify(hydraulics=True) and
regmap24-classify --hydraulics give the same numbers, bit for bit, for both models and both
sets of closures, with fluids per row too; bad closures are named; the picture of
--show dpdx colours the window along the gradient's rise.

The command is found in REGMAP24_CLASSIFY (set by CTest), else build/release/.
"""
import csv
import io
import math
import os
import subprocess

import numpy as np
import pytest

import regmap24


def command():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "build", "release", "regmap24-classify")
    return os.environ.get("REGMAP24_CLASSIFY", default)


def run(args, text):
    return subprocess.run([command()] + args, input=text, capture_output=True, text=True)


HYDRAULICS = [name for name, part, *_ in regmap24.fields() if part == "hydraulics"]
JG = np.array([0.05, 0.5, 3.0, 8.0, 30.0, 1.0, 0.2, 12.0])
JL = np.array([0.001, 0.01, 0.03, 0.01, 0.05, 1.0, 3.0, 5.0])


@pytest.mark.parametrize("model", regmap24.MODELS)
@pytest.mark.parametrize("closures", ["refined", "sheet"])
@pytest.mark.parametrize("inclination", [0.0, -10.0, 10.0])
def test_the_command_and_python_give_the_same_hydraulics(model, closures, inclination):
    text = "".join(f"{g!r},{l!r}\n" for g, l in zip(JG, JL))
    done = run(["--model", model, "--hydraulics", "--closures", closures, "--inclination", str(inclination)],
               text)
    assert done.returncode == 0, done.stderr
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    r = regmap24.classify(JG, JL, model=model, inclination=inclination, hydraulics=True, closures=closures)
    assert list(rows[0]) == r.columns + ["message"]
    for i, row in enumerate(rows):
        for name in r.columns:
            value = getattr(r, name)[i]
            if isinstance(value, (np.floating, float)):
                expected = "" if not np.isfinite(value) else repr(float(value))
                got = row[name]
                assert (got == "" and expected == "") or float(got) == float(value), (name, i, got, value)
            elif str(r.regime[i]) != "NONE":
                assert row[name] == str(value), (name, i)
    # Every point here has a holdup, by the closure of its regime.
    assert list(r.hydraulics_status) == ["ok"] * len(JG)
    assert np.all((r.holdup > 0) & (r.holdup < 1))
    np.testing.assert_allclose(r.dpdx, r.dpdx_friction + r.dpdx_gravity, rtol=1e-12, atol=1e-12)


def test_fluids_per_row_give_the_hydraulics_of_their_own_case():
    slopes = np.array([0.0, -10.0, 10.0, -45.0])
    text = "jg,jl,inclination\n" + "".join(f"3.0,0.2,{s!r}\n" for s in slopes)
    done = run(["--model", "barnea1987", "--hydraulics"], text)
    assert done.returncode == 0, done.stderr
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    r = regmap24.classify(3.0, 0.2, inclination=slopes, model="barnea1987", hydraulics=True)
    for i, row in enumerate(rows):
        assert float(row["dpdx"]) == r.dpdx[i] and float(row["holdup"]) == r.holdup[i]
        assert row["closure"] == str(r.closure[i])
    # Upward the weight of the liquid adds to the gradient, downward it takes from it.
    assert r.dpdx_gravity[2] < 0 < r.dpdx_gravity[1] < r.dpdx_gravity[3]


def test_hydraulics_only_when_asked_and_the_refined_set_by_default():
    plain = regmap24.classify(8.0, 0.01)
    assert str(plain.hydraulics_status) == "not_asked" and math.isnan(plain.holdup)
    assert "holdup" not in plain.columns
    refined = regmap24.classify(8.0, 0.01, hydraulics=True)
    sheet = regmap24.classify(8.0, 0.01, hydraulics=True, closures="sheet")
    explicit = regmap24.classify(8.0, 0.01, hydraulics=True, closures="refined")
    assert refined.holdup == explicit.holdup
    # The wavy interface drags the layer faster: a thinner layer, a larger gradient.
    assert refined.holdup < 0.95 * sheet.holdup and refined.dpdx > 1.05 * sheet.dpdx
    # The classification itself does not change with the option.
    for name, part, kind, *_ in regmap24.fields():
        if part in ("common", "stratified", "unified") and kind == "number":
            np.testing.assert_array_equal(getattr(plain, name), getattr(refined, name))
    assert refined.columns == regmap24.columns("td1976", hydraulics=True)
    assert list(refined.as_dict())[:len(refined.columns)] == refined.columns


def test_a_point_without_holdup_says_why():
    r = regmap24.classify(1e200, 1.0, inclination=-10.0, hydraulics=True)
    assert str(r.regime) == "NONE"
    assert str(r.hydraulics_status) == "no_regime"
    assert str(r.hydraulics_reason) == "the point has no flow regime"
    assert math.isnan(r.holdup) and math.isnan(r.dpdx)


def test_bad_closures_and_options_are_named():
    with pytest.raises(ValueError, match="closures"):
        regmap24.classify(1.0, 1.0, hydraulics=True, closures="smooth")
    done = run(["--hydraulics", "--closures", "smooth"], "1,1\n")
    assert done.returncode == 2 and "--closures" in done.stderr and done.stdout == ""
    done = run(["--grid", "--png", "x.png", "--show", "velocity"], "")
    assert done.returncode == 2 and "--show" in done.stderr
    done = run(["--show", "dpdx"], "1,1\n")
    assert done.returncode == 2 and "--show" in done.stderr and done.stdout == ""
    # A bad row keeps its line, with nothing in the columns of the hydraulics.
    done = run(["--hydraulics"], "jg,jl\n1,-1\n1,1\n")
    assert done.returncode == 2
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    assert [rows[0][n] for n in ("holdup", "dpdx")] == ["", ""] and rows[1]["holdup"] != ""
    assert "nan" not in done.stdout.lower() and "inf" not in done.stdout.lower()


matplotlib = pytest.importorskip("matplotlib")


def pixel(jg, jl, image, window=(0.005, 500.0, 0.005, 50.0)):
    """The pixel of (jg, jl) in the plot area of Regmap24.plt: 1200 x 800, plot area from
    0.09 to 0.75 of the width and from 0.09 to 0.90 of the height (with the subtitle)."""
    h, w = image.shape[:2]
    fx = math.log(jg / window[0]) / math.log(window[1] / window[0])
    fy = math.log(jl / window[2]) / math.log(window[3] / window[2])
    x = int(round((0.09 + fx * 0.66) * w))
    y = int(round((1 - (0.09 + fy * 0.81)) * h))
    return image[y, x, :3]


@pytest.mark.parametrize("show", ["dpdx", "holdup"])
def test_the_picture_colours_the_window_along_the_quantity(tmp_path, show):
    png = tmp_path / "map.png"
    done = run(["--grid", "--png", str(png), "--show", show], "")
    assert done.returncode == 0, done.stderr
    import matplotlib.image
    image = matplotlib.image.imread(str(png))
    # Annular flow at jl = 0.3: the gradient rises and the holdup falls with jg. The
    # palette runs from dark blue through green to red: the hue angle in the colour wheel
    # falls from blue (about 240) to red (0) as the quantity grows.
    jgs = [35.0, 60.0, 110.0, 200.0, 360.0]
    r = regmap24.classify(np.array(jgs), 0.3, hydraulics=True)
    assert list(r.regime) == ["A"] * len(jgs)
    values = r.dpdx if show == "dpdx" else r.holdup
    hues = []
    for g in jgs:
        rgb = pixel(g, 0.345, image)
        hues.append(matplotlib.colors.rgb_to_hsv(rgb)[0] * 360)
    order = np.argsort(values)
    # The larger the value, the smaller the hue (closer to red).
    assert all(np.diff(np.array(hues)[order]) < 0), (hues, values)
    # The cells join without a seam: neighbouring pixels of the plot area differ little
    # (seams between cells drawn edge to edge made about a third of the pairs differ by
    # more than 0.1 in the sum of the three channels; boundaries and grid lines make a few %).
    h, w = image.shape[:2]
    area = image[int(0.12 * h):int(0.88 * h), int(0.11 * w):int(0.73 * w), :3]
    steps = np.abs(np.diff(area, axis=1)).sum(axis=2)
    assert (steps > 0.1).mean() < 0.1, (steps > 0.1).mean()
