"""Fluid arguments of classify as arrays broadcast with jg and jl, and margins=True.

An array of fluids gives each point the result of a call with that point's fluids as
numbers (both models); a refused value in an array is a ValueError naming the argument and
the index; the margins are those of the command regmap24-classify --margins (the library's),
NaN where the regime holds over three decades, and the regime changes just beyond each.
"""

import math

import numpy as np
import pytest

import regmap24

MODELS = ["td1976", "barnea1987"]


@pytest.mark.parametrize("model", MODELS)
def test_fluid_arrays_give_the_single_results(model):
    inclination = np.array([-10.0, -1.0, 0.0, 5.0])[:, None]   # a profile of slopes
    gas_density = np.array([1.2, 8.0, 40.0])                   # a pressure-dependent gas
    jg = np.array([0.3, 3.0, 30.0])
    r = regmap24.classify(jg, 0.05, inclination=inclination, gas_density=gas_density,
                          diameter=0.1, model=model, margins=True)
    assert r.regime.shape == (4, 3)
    for i in range(4):
        for j in range(3):
            one = regmap24.classify(jg[j], 0.05, inclination=float(inclination[i, 0]),
                                    gas_density=float(gas_density[j]), diameter=0.1, model=model,
                                    margins=True)
            assert r.regime[i, j] == one.regime, (i, j)
            for name in ("hl_over_d", "X", "F", "jl_up", "jl_down", "jg_up", "jg_down"):
                a, b = getattr(r, name)[i, j], getattr(one, name)
                assert a == b or (math.isnan(a) and math.isnan(b)), (name, i, j)


def test_refused_value_in_an_array_names_argument_and_index():
    with pytest.raises(ValueError, match=r"^diameter: must be above 0 at index \(1,\)$"):
        regmap24.classify([1.0, 2.0, 3.0], 0.1, diameter=[0.05, 0.0, 0.1])
    with pytest.raises(ValueError, match=r"liquid_density: must be above the gas density at index \(0, 1\)"):
        regmap24.classify([[1.0, 2.0]], 0.1, gas_density=[1.2, 900.0], liquid_density=800.0)
    with pytest.raises(ValueError, match="do not broadcast"):
        regmap24.classify([1.0, 2.0], 0.1, inclination=[0.0, 1.0, 2.0])
    with pytest.raises(TypeError, match="^inclination: not a number"):
        regmap24.classify(1.0, 0.1, inclination="steep")
    # The unified model takes a vertical pipe in an array, the 1976 model refuses it.
    assert regmap24.classify(1.0, 0.1, inclination=[-90.0, 0.0], model="barnea1987").regime.shape == (2,)
    with pytest.raises(ValueError, match=r"^inclination: .* at index \(0,\)"):
        regmap24.classify(1.0, 0.1, inclination=[-90.0, 0.0])


def test_margins_are_the_nearest_change_and_match_the_command():
    jg = np.array([0.1, 1.0, 100.0, 0.01])
    jl = np.array([0.01, 1.0, 0.001, 30.0])
    r = regmap24.classify(jg, jl, margins=True)
    # Annular at jg = 100 m/s holds up to 1e5 m/s: NaN; dispersed bubble at jl = 30 m/s too.
    assert math.isnan(r.jg_up[2]) and math.isnan(r.jl_up[3])
    for k in range(4):
        own = r.regime[k]
        for name, up, axis in (("jl_up", True, "jl"), ("jl_down", False, "jl"),
                               ("jg_up", True, "jg"), ("jg_down", False, "jg")):
            f = getattr(r, name)[k]
            if math.isnan(f):
                continue
            assert (f > 1) == up
            beyond, before = (f * 1.002, f * 0.998) if up else (f * 0.998, f * 1.002)
            def regime_at(x):
                return regmap24.classify(jg[k] * (x if axis == "jg" else 1),
                                         jl[k] * (x if axis == "jl" else 1)).regime
            assert regime_at(before) == own, (k, name)
            assert regime_at(beyond) != own, (k, name)
            # Beside it, the regime beyond and the velocity at the boundary.
            at = getattr(r, name + "_at")[k]
            assert at == (jg[k] if axis == "jg" else jl[k]) * f, (k, name)
            assert getattr(r, name + "_regime")[k] == regime_at(beyond), (k, name)
    # Where a factor is NaN, no regime beyond and no velocity.
    assert r.jg_up_regime[2] == "" and math.isnan(r.jg_up_at[2])
    assert r.jl_up_regime.dtype == np.dtype("<U4")
    plain = regmap24.classify(jg, jl)
    assert plain.jl_up is None and "jg_down" not in plain.as_dict()
    assert list(r.as_dict())[-12:] == [
        "jl_up", "jl_down", "jg_up", "jg_down", "jl_up_regime", "jl_up_at", "jl_down_regime",
        "jl_down_at", "jg_up_regime", "jg_up_at", "jg_down_regime", "jg_down_at"]
    assert regmap24.columns(margins=True)[-12:] == list(r.as_dict())[-12:]
