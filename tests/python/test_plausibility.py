"""Values that the model takes but that are probably a slip of unit raise nothing in Python:
classify, trace and plot_map give the library's plausibility warnings as
regmap24.PlausibilityWarning, with the text of regmap24-classify's warning, each distinct
text once a call, also where the fluids are arrays of many points."""

import os
import subprocess
import warnings

import numpy as np
import pytest

import regmap24


def texts(record):
    return [str(w.message) for w in record if issubclass(w.category, regmap24.PlausibilityWarning)]


# A case of each warning of the library, with its text.
CASES = [
    (dict(diameter=200.0), "diameter 200 m: did you mean 200 mm?"),
    (dict(liquid_density=1.0, gas_density=0.5), "liquid density 1 kg/m3: did you mean 1 g/cm3?"),
    (dict(gas_viscosity=0.018), "gas viscosity 0.018 Pa s: did you mean 0.018 cP?"),
]


@pytest.mark.parametrize("kwargs,text", CASES, ids=[t.split(":")[0] for _k, t in CASES])
def test_classify_and_trace_warn_the_text(kwargs, text):
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        r = regmap24.classify([0.1, 1.0, 10.0], 0.01, **kwargs)
    assert texts(record) == [text]
    assert r.regime.shape == (3,)   # classified all the same
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        regmap24.trace(**kwargs)
    assert texts(record) == [text]


def test_arrays_of_fluids_warn_each_distinct_text_once():
    diameter = np.array([200.0, 0.05, 200.0, 300.0] * 50)
    gas_viscosity = np.array([1.8e-5, 0.018] * 100)
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        regmap24.classify(np.full(200, 1.0), 0.1, diameter=diameter, gas_viscosity=gas_viscosity)
    assert sorted(texts(record)) == sorted([
        "diameter 200 m: did you mean 200 mm?", "diameter 300 m: did you mean 300 mm?",
        "gas viscosity 0.018 Pa s: did you mean 0.018 cP?"])
    # A warning of two fields, from arrays of two shapes broadcast together: each pair of the
    # broadcast is checked (600 kg/m3 of gas is above half of 1000 and of 800, not of 2000).
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        regmap24.classify(1.0, 0.1, gas_density=[[1.2], [600.0]], liquid_density=[1000.0, 800.0, 2000.0])
    found = texts(record)
    assert len(found) == 2 and all(t.startswith("gas density 600 kg/m3") for t in found), found
    assert any("1000" in t for t in found) and any("800" in t for t in found), found


def test_plausible_fluids_and_refused_ones_warn_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        regmap24.classify([0.1, 1.0], [0.01, 0.1], diameter=[0.05, 1.0], liquid_density=800.0)
        regmap24.trace(diameter=0.1, inclination=-2.0)
        with pytest.raises(ValueError, match="^diameter"):
            regmap24.classify(1.0, 0.1, diameter=-200.0)


def test_plot_map_warns_once():
    pytest.importorskip("matplotlib")
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        ax = regmap24.plot_map(diameter=200.0, grid=(20, 16, 2), points=([1.0], [0.1]))
    plt.close(ax.figure)
    assert texts(record) == ["diameter 200 m: did you mean 200 mm?"]


def test_the_text_is_the_commands():
    exe = os.environ.get("REGMAP24_CLASSIFY")
    if not exe:
        pytest.skip("regmap24-classify is not built")
    done = subprocess.run([exe, "--diameter", "200", "--gas-viscosity", "0.018"], input="1,0.1\n",
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    with pytest.warns(regmap24.PlausibilityWarning) as record:
        regmap24.classify(1.0, 0.1, diameter=200.0, gas_viscosity=0.018)
    for text in texts(record):
        assert "warning: " + text in done.stderr, (text, done.stderr)
    assert len(texts(record)) == 2
