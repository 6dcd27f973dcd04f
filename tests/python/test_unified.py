"""regmap24.classify with model="barnea1987": the unified model against the C++ command
(the same numbers, column by column), its anchors and the step that decided each, the 1976
model kept where the unified model keeps its decision, and the keywords model and
surface_tension refused with their names."""

import csv
import io
import math
import os
import subprocess

import numpy as np
import pytest

import regmap24

UNIFIED = ("lambda_G", "d_max", "d_CD", "d_CB", "u_L", "u_L2_threshold", "Fr_L",
           "film_H", "film_X2", "film_Y", "film_Y_threshold", "bubble_D_min",
           "angle_group", "angle_limit", "bubble_jl_limit")
TD = ("hl_over_d", "X", "Y", "F", "K", "T")

CASES = {
    "horizontal": dict(),
    "down_5": dict(inclination=5.0, surface_tension=0.03),
    "vertical_up_100mm": dict(inclination=-90.0, diameter=0.1),
    "vertical_down": dict(inclination=90.0),
    "up_30": dict(inclination=-30.0, diameter=0.08),
}
OPTIONS = {"diameter": "--diameter", "inclination": "--inclination",
           "surface_tension": "--surface-tension"}


def grid(n=15):
    jg, jl = np.meshgrid(np.logspace(-3, 2, n), np.logspace(-4, 1, n))
    return jg.ravel(), jl.ravel()


def command_rows(jg, jl, **fluids):
    exe = os.environ.get("REGMAP24_CLASSIFY")
    assert exe, "REGMAP24_CLASSIFY is not set: the command regmap24-classify is not built"
    args = [exe, "--model", "barnea1987"]
    for name, value in fluids.items():
        args += [OPTIONS[name], repr(value)]
    rows = "".join(f"{g!r},{l!r}\n" for g, l in zip(jg.tolist(), jl.tolist()))
    done = subprocess.run(args, input=rows, capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout)))


def as_number(text):
    return math.nan if text == "" else float(text)


@pytest.mark.parametrize("case", sorted(CASES))
def test_module_equals_the_command(case):
    """Every column of the command is the module's number, bit for bit (empty where the
    module has NaN, or the infinite d_CB of a vertical pipe)."""
    jg, jl = grid()
    r = regmap24.classify(jg, jl, model="barnea1987", **CASES[case])
    rows = command_rows(jg, jl, **CASES[case])
    assert len(rows) == jg.size
    for i, row in enumerate(rows):
        assert row["regime"] == r.regime[i]
        assert row["decided_by"] == r.decided_by[i]
        assert row["gas_law"] == r.gas_law[i] and row["liquid_law"] == r.liquid_law[i]
        for name in TD + UNIFIED:
            mine = float(getattr(r, name)[i])
            theirs = as_number(row[name])
            if math.isfinite(mine):
                assert theirs == mine, (case, i, name)
            else:
                assert math.isnan(theirs), (case, i, name)


ANCHORS = [
    # (fluids, jg, jl, regime, decided_by): derived by hand from the model's equations.
    (dict(), 0.5, 0.01, "SS", "stratified"),
    (dict(), 5.0, 0.01, "SW", "stratified"),
    (dict(), 40.0, 0.01, "A", "film"),
    (dict(), 1.0, 0.5, "I", "otherwise"),
    (dict(), 0.2, 6.0, "DB", "dispersed_bubble"),
    (dict(inclination=-90.0, diameter=0.1), 0.05, 0.2, "B", "bubble_flow"),
    (dict(inclination=-75.0, diameter=0.1), 0.05, 0.2, "I", "otherwise"),
    (dict(inclination=-90.0, diameter=0.025), 0.05, 0.2, "I", "otherwise"),
]


@pytest.mark.parametrize("fluids,jg,jl,regime,step", ANCHORS)
def test_anchors_and_the_deciding_step(fluids, jg, jl, regime, step):
    r = regmap24.classify(jg, jl, model="barnea1987", **fluids)
    assert (str(r.regime), str(r.decided_by), r.model) == (regime, step, "barnea1987")


def test_vertical_pipe_has_no_stratified_step():
    r = regmap24.classify(*grid(), model="barnea1987", inclination=-90.0, diameter=0.1)
    for name in TD:
        assert np.isnan(getattr(r, name)).all(), name
    assert (r.gas_law == "").all() and (r.liquid_law == "").all()
    assert np.isinf(r.d_CB).all()
    assert "B" in set(r.regime) and not {"SS", "SW"} & set(r.regime)
    assert set(r.decided_by) <= {"dispersed_bubble", "film", "bubble_flow", "otherwise"}


@pytest.mark.parametrize("inclination", [0.0, 5.0, -5.0])
def test_keeps_the_1976_classification_where_it_keeps_its_decision(inclination):
    """The 1976 fields are those of model='td1976' bit for bit; where 1976 is stratified and
    dispersed bubble does not come first, horizontal and upward give the 1976 regime; where
    1976 is not stratified the unified model is never stratified."""
    jg, jl = grid(30)
    td = regmap24.classify(jg, jl, inclination=inclination)
    u = regmap24.classify(jg, jl, inclination=inclination, model="barnea1987")
    for name in TD:
        np.testing.assert_array_equal(getattr(u, name), getattr(td, name))
    stratified_1976 = np.isin(td.regime, ["SS", "SW"])
    assert not np.isin(u.regime[~stratified_1976], ["SS", "SW"]).any()
    kept = stratified_1976 & (u.decided_by != "dispersed_bubble")
    assert kept.sum() > 20
    if inclination <= 0:
        np.testing.assert_array_equal(u.regime[kept], td.regime[kept])
    else:
        assert set(u.decided_by[kept]) <= {"stratified", "downward_annular"}


def test_td1976_reports_no_unified_quantity():
    r = regmap24.classify(*grid(5))
    assert r.model == "td1976" and (r.decided_by == "none").all()
    for name in UNIFIED:
        assert np.isnan(getattr(r, name)).all(), name
    # The surface tension does not change the 1976 model.
    other = regmap24.classify(*grid(5), surface_tension=0.02)
    np.testing.assert_array_equal(other.hl_over_d, r.hl_over_d)
    np.testing.assert_array_equal(other.regime, r.regime)


def test_surface_tension_reaches_the_unified_model():
    # d_max ~ sigma^(3/5) at fixed flow rates (Hinze).
    a = regmap24.classify(1.0, 1.0, model="barnea1987")
    b = regmap24.classify(1.0, 1.0, model="barnea1987", surface_tension=0.144)
    assert float(b.d_max / a.d_max) == pytest.approx(2 ** 0.6, rel=1e-12)


BAD = [
    ("model", dict(model="barnea")),
    ("model", dict(model="TD1976")),
    ("model", dict(model="")),
    ("surface_tension", dict(surface_tension=0.0)),
    ("surface_tension", dict(surface_tension=-0.07, model="barnea1987")),
    ("surface_tension", dict(surface_tension=math.nan, model="barnea1987")),
    ("surface_tension", dict(surface_tension=math.inf)),
    ("inclination", dict(inclination=90.0)),
    ("inclination", dict(inclination=-90.0, model="td1976")),
    ("inclination", dict(inclination=90.5, model="barnea1987")),
]


@pytest.mark.parametrize("field,kwargs", BAD, ids=[f"{f}-{i}" for i, (f, _) in enumerate(BAD)])
def test_bad_input_names_the_argument(field, kwargs):
    with pytest.raises(ValueError) as error:
        regmap24.classify([1.0, 2.0], 1.0, **kwargs)
    assert str(error.value).startswith(field + ": "), str(error.value)


def test_the_1976_refusal_of_vertical_names_the_unified_model():
    with pytest.raises(ValueError, match="the unified model"):
        regmap24.classify(1.0, 1.0, inclination=-90.0)
    assert str(regmap24.classify(1.0, 1.0, inclination=-90.0, model="barnea1987").regime) != "NONE"
