"""Bad arguments raise ValueError naming the argument and the reason, and never bring the
interpreter down."""

import math
import subprocess
import sys

import numpy as np
import pytest

import regmap24

# Arguments of trace that the program's menus refuse, with the field the message names.
BAD_TRACE = [
    ("gas_density", dict(gas_density=0.0)),
    ("gas_density", dict(gas_density=-1.2)),
    ("liquid_density", dict(liquid_density=1.0)),        # below the gas density
    ("gas_viscosity", dict(gas_viscosity=0.0)),
    ("liquid_viscosity", dict(liquid_viscosity=math.nan)),
    ("diameter", dict(diameter=0.0)),
    ("diameter", dict(diameter=math.nan)),
    ("inclination", dict(inclination=90.0)),
    ("inclination", dict(inclination=-95.0)),
    ("jg_min", dict(jg_min=0.0)),
    ("jg_max", dict(jg_max=0.001)),                      # below jg_min
    ("jl_max", dict(jl_max=0.005)),                      # equal to jl_min
    ("points_per_decade_gas", dict(points_per_decade_gas=0.0)),
    ("points_per_decade_liquid", dict(points_per_decade_liquid=1e9)),
]


@pytest.mark.parametrize("field,kwargs", BAD_TRACE,
                         ids=[f"{f}={list(k.values())[0]}" for f, k in BAD_TRACE])
def test_trace_names_the_bad_argument(field, kwargs):
    with pytest.raises(ValueError) as error:
        regmap24.trace(**kwargs)
    message = str(error.value)
    assert message.startswith(field + ": ") and len(message) > len(field) + 4, message


@pytest.mark.parametrize("field,kwargs", [b for b in BAD_TRACE if b[0] in (
    "gas_density", "liquid_density", "gas_viscosity", "liquid_viscosity", "diameter",
    "inclination")], ids=lambda v: str(v))
def test_classify_names_bad_fluids(field, kwargs):
    for jg in (1.0, np.ones(3), np.empty(0)):
        with pytest.raises(ValueError) as error:
            regmap24.classify(jg, 0.1, **kwargs)
        assert str(error.value).startswith(field + ": "), str(error.value)


@pytest.mark.parametrize("jg,jl,text", [
    (-1.0, 0.1, "jg: must be a finite number above 0, got -1.0"),
    (0.0, 0.1, "jg: must be a finite number above 0, got 0.0"),
    (1.0, math.nan, "jl: must be a finite number above 0, got nan"),
    (np.array([[1.0, 2.0], [3.0, math.inf]]), 0.1,
     "jg: must be a finite number above 0, got inf at index (1, 1)"),
    ([1.0, 2.0, -3.0], 0.1, "jg: must be a finite number above 0, got -3.0 at index (2,)"),
    (np.ones((2, 1)), [0.1, 0.0], "jl: must be a finite number above 0, got 0.0 at index (0, 1)"),
    (None, 0.1, "jg: must be a finite number above 0, got nan"),
])
def test_classify_names_the_bad_velocity_and_where(jg, jl, text):
    with pytest.raises(ValueError) as error:
        regmap24.classify(jg, jl)
    assert str(error.value) == text


def test_every_refused_field_is_named_with_its_python_name():
    with pytest.raises(ValueError) as error:
        regmap24.trace(gas_density=-1.0, diameter=-0.05, inclination=95.0)
    message = str(error.value)
    assert message.startswith("gas_density: ")
    assert "; diameter: " in message and "; inclination: " in message, message
    assert "diameter_m" not in message and "inclination_deg" not in message, message


def test_classify_refuses_what_numpy_refuses():
    with pytest.raises(ValueError):
        regmap24.classify(np.ones(3), np.ones(4))        # shapes that do not broadcast
    with pytest.raises(ValueError):
        regmap24.classify("fast", 0.1)
    with pytest.raises(TypeError):
        regmap24.classify(1.0, 0.1, gas_density="dense")
    with pytest.raises(TypeError):
        regmap24.trace(1.2)                             # keyword arguments only
    with pytest.raises(ValueError, match="^threads: "):
        regmap24.classify(1.0, 0.1, threads=-1)


def test_the_interpreter_survives_a_run_of_bad_calls():
    # In a child interpreter, so that a crash shows as its exit status, not as this
    # test run's end.
    code = (
        "import math, regmap24\n"
        "bad = [dict(gas_density=-1), dict(diameter=math.nan), dict(jg_max=1e-9),\n"
        "       dict(points_per_decade_gas=math.inf), dict(inclination=1e308)]\n"
        "for kw in bad:\n"
        "    try:\n"
        "        regmap24.trace(**kw)\n"
        "    except ValueError:\n"
        "        pass\n"
        "    else:\n"
        "        raise SystemExit('accepted ' + repr(kw))\n"
        "print(regmap24.trace().triple_points['AB'] is not None)\n")
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "True\n"
