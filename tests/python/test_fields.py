"""The Python module and the command regmap24-classify make their fields from one table of
the library (regmap24/fields.h): the same names in the same order for each model."""
import os
import subprocess

import numpy as np
import pytest

import regmap24


def command_header(model, margins=False):
    exe = os.environ.get("REGMAP24_CLASSIFY")
    assert exe, "REGMAP24_CLASSIFY is not set: the command regmap24-classify is not built"
    args = [exe, "--model", model] + (["--margins"] if margins else [])
    done = subprocess.run(args, input="1,0.1\n", capture_output=True, text=True, check=True)
    header = done.stdout.splitlines()[0].split(",")
    # The rows mode ends every row with the reason of a refused row, a column of the
    # command's own, not a field of the result.
    assert header[-1] == "message"
    return header[:-1]


@pytest.mark.parametrize("model", regmap24.MODELS)
@pytest.mark.parametrize("margins", [False, True])
def test_the_module_and_the_command_list_the_same_fields_in_one_order(model, margins):
    header = command_header(model, margins)
    assert regmap24.columns(model, margins=margins) == header
    r = regmap24.classify([1.0, 5.0], 0.1, model=model, margins=margins)
    assert r.columns == header
    # as_dict starts with the command's columns, in its order, and holds every field of
    # the table besides.
    d = r.as_dict()
    names = list(d)
    assert [n for n in names if n in header] == header
    margin_count = len([name for name, part, *_ in regmap24.fields() if part == "margins"]) if margins else 0
    assert names[:len(header) - margin_count] == header[:len(header) - margin_count]
    table = [name for name, part, *_ in regmap24.fields() if part != "margins" or margins]
    assert sorted(names) == sorted(["jg", "jl"] + table)
    for name in names:
        np.testing.assert_array_equal(d[name], getattr(r, name))


def test_the_table_names_each_field_once_with_its_part_and_meaning():
    table = regmap24.fields()
    names = [row[0] for row in table]
    assert len(names) == len(set(names))
    parts = {row[1] for row in table}
    assert parts == {"common", "stratified", "unified", "margins"}
    for name, part, kind, column, doc in table:
        assert kind in ("number", "text", "flag", "count") and doc, name
        # Each attribute of the result carries its meaning from the table.
        assert getattr(regmap24.Classification, name).__doc__ == doc
    # The 1976 columns come first for both models; the unified model adds its part after.
    td, unified = regmap24.columns("td1976"), regmap24.columns("barnea1987")
    assert unified[:len(td)] == td and unified[len(td)] == "decided_by"


def test_a_part_the_model_does_not_evaluate_is_nan():
    r = regmap24.classify(1.0, 0.1, model="td1976")
    for name, part, kind, *_ in regmap24.fields():
        if part == "unified" and kind == "number":
            assert np.isnan(getattr(r, name)), name
    assert str(r.decided_by) == "none"
    v = regmap24.classify(1.0, 0.1, model="barnea1987", inclination=-90.0)
    for name, part, kind, *_ in regmap24.fields():
        if part == "stratified" and kind == "number":
            assert np.isnan(getattr(v, name)), name


def test_repr_and_dataframe():
    r = regmap24.classify(5.0, 0.05)
    assert repr(r).startswith("Classification(jg=5.0, jl=0.05, regime='SW', hl_over_d=")
    many = regmap24.classify(np.array([[0.1, 10.0]]), 0.01, model="barnea1987")
    assert repr(many) == "<regmap24.Classification model=barnea1987 shape=(1, 2)>"
    pandas = pytest.importorskip("pandas")
    frame = many.to_dataframe()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(many.as_dict()) and len(frame) == 2
    assert list(frame["regime"]) == ["SS", "SW"]


def test_the_status_says_why_a_point_has_no_regime():
    # Fast gas over a trickle: the layer that would balance is thinner than the thinnest
    # level the 1976 model solves for.
    r = regmap24.classify([100.0, 1e200, 1.0], [1e-10, 1.0, 0.1], inclination=10.0)
    assert list(r.status) == ["no_equilibrium", "no_equilibrium", "ok"]
    u = regmap24.classify([100.0, 1e200], [1e-10, 1.0], inclination=10.0, model="barnea1987")
    assert list(u.status) == ["ok", "overflow"]
    assert str(u.regime[1]) == "NONE" and str(u.regime[0]) != "NONE"
