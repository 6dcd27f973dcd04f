"""regmap24.trace against the curve file of the program, and the shape of what it returns."""

import numpy as np
import pytest

import program_files
import regmap24

# Menu settings that reach the different paths of tracing: the defaults (the reference
# map), another fluid pair in a wider pipe on a downward slope, an upward slope on which
# the liquid at AC flows back (curve C not traced), a steep downward slope on which BD has
# no value (curve D not traced), and a coarse grid in a narrow window.
CASES = {
    "default": {},
    "oil_gas_100mm_down_10deg": dict(gas_density=2.5, liquid_density=850.0,
                                     gas_viscosity=1.5e-5, liquid_viscosity=5e-3,
                                     diameter=0.1, inclination=10.0),
    "up_1deg": dict(inclination=-1.0),
    "down_80deg": dict(inclination=80.0),
    "coarse_window": dict(jg_min=0.05, jg_max=20.0, jl_min=0.01, jl_max=2.0,
                          points_per_decade_gas=7.0, points_per_decade_liquid=4.5),
    # Points of A and C whose criterion has no root, written all the same.
    "wide_window": dict(jg_max=5000.0, jl_min=1e-12),
}


@pytest.mark.parametrize("case", CASES)
def test_map_equals_the_program_curve_file(case, tmp_path):
    kwargs = CASES[case]
    written = program_files.read_blocks(program_files.run_program(str(tmp_path), **kwargs))
    expected = program_files.expected_blocks(regmap24.trace(**kwargs))

    assert [len(b) for b in written] == [len(b) for b in expected]
    for name, got, want in zip(("B", "A_lower", "A_upper", "D", "C"), written, expected):
        for i, (g, w) in enumerate(zip(got, want)):
            if g == program_files.MISSING_POINT_LINE or w == program_files.MISSING_POINT_LINE:
                assert g == w, f"{name} line {i}"
                continue
            # The numbers first, so a fault in the layout above shows as such.
            got_pair = [float(g[:14]), float(g[14:])]
            want_pair = [float(w[:14]), float(w[14:])]
            np.testing.assert_allclose(got_pair, want_pair, rtol=5e-7, atol=0,
                                       err_msg=f"{name} line {i}")
            assert g == w, f"{name} line {i}"


def test_point_layout_rounds_like_the_program():
    # Cases of the program's layout: the 17-digit expansion rounded half away from zero
    # (4.0000005 is 4.0000004999999996 in binary and stays below the half, 1.2345675 is
    # 1.2345675000000000 and goes up), the carry into a new leading digit, negative
    # values, and the exponent forms.
    cases = [
        (4.0000005, "  4.000000E+00"),
        (1.2345675, "  1.234568E+00"),
        (-0.0012345675, " -1.234568E-03"),
        (9.9999996, "  1.000000E+01"),
        (0.0, "  0.000000E+00"),
        (1.5e-100, "  1.500000-100"),
        (float("nan"), "**************"),
    ]
    for value, text in cases:
        assert program_files.scientific(value) == text, value


def test_default_map_structure():
    m = regmap24.trace()
    assert list(m.curves) == ["B", "A_lower", "A_upper", "D", "C"]
    assert m.curves["B"] is m.B and m.curves["C"] is m.C
    assert set(m.triple_points) == {"AB", "BD", "AC"}
    assert all(isinstance(p, tuple) and len(p) == 2 for p in m.triple_points.values())
    assert m.skipped == {}
    for c in m.curves.values():
        assert c.end == "left_window" and c.reason == ""
        assert c.jg.dtype == np.float64 and c.jl.dtype == np.float64
        assert len(c) == c.jg.shape[0] == c.jl.shape[0] == c.gas_law.shape[0] > 0
        assert set(c.gas_law.tolist()) <= {"T", "L"}
        assert set(c.liquid_law.tolist()) <= {"T", "L"}
        assert c.regime_capped.dtype == np.bool_
        # Every curve leaves the default window at its last point and not before.
        inside = ((c.jg >= 0.005) & (c.jg <= 500) & (c.jl >= 0.005) & (c.jl <= 50))
        assert inside[:-1].all() and not inside[-1], c.name
    # B, A and D step JG on the grid anchored at 1 m/s with 25 points per decade.
    steps = np.log10(m.B.jg) * 25
    np.testing.assert_allclose(steps, np.round(steps), atol=1e-9)
    # xy() puts the triple point in front, as the curve file does.
    jg, jl = m.D.xy()
    assert (jg[0], jl[0]) == m.triple_points["BD"]
    np.testing.assert_array_equal(jg[1:], m.D.jg)
    jg, jl = m.D.xy(include_head=False)
    np.testing.assert_array_equal(jl, m.D.jl)


def test_friction_laws_switch_along_the_curves():
    # A_lower and D step JG down to the left edge of the default window: the gas Reynolds
    # number falls through 1502 once and the gas law turns laminar for good; the liquid
    # stays turbulent along them.
    m = regmap24.trace()
    for curve in (m.A_lower, m.D):
        gas = "".join(curve.gas_law.tolist())
        assert gas[0] == "T" and gas[-1] == "L" and "LT" not in gas, (curve.name, gas)
        assert set(curve.liquid_law.tolist()) == {"T"}, curve.name


def test_curves_without_value_are_reported():
    up = regmap24.trace(inclination=-1.0)
    assert up.triple_points["AC"] is not None and up.triple_points["AC"][1] < 0
    assert set(up.skipped) == {"C"} and up.skipped["C"] == up.C.reason != ""
    assert up.C.end == "skipped" and len(up.C) == 0
    assert up.C.xy()[0].tolist() == [up.triple_points["AC"][0]]

    steep = regmap24.trace(inclination=80.0)
    assert steep.triple_points["BD"] is None
    assert "D" in steep.skipped and steep.D.head is None and len(steep.D) == 0
    assert len(steep.D.xy()[0]) == 0


def test_inclination_moves_the_map():
    # A downward slope helps the stratified layer drain: AB moves to higher JL. The sign
    # convention (positive downward) is what this pins.
    flat = regmap24.trace().triple_points["AB"]
    down = regmap24.trace(inclination=5.0).triple_points["AB"]
    assert down[1] > flat[1]


def test_trace_repeats_and_keeps_its_inputs():
    a = regmap24.trace(diameter=0.1)
    b = regmap24.trace(diameter=0.1)
    assert a.fluids["diameter"] == 0.1 and a.window["points_per_decade_gas"] == 25.0
    for name in a.curves:
        np.testing.assert_array_equal(a.curves[name].jg, b.curves[name].jg)
        np.testing.assert_array_equal(a.curves[name].jl, b.curves[name].jl)
    assert "regmap24.Map" in repr(a) and "B:" in repr(a)


# The points flagged no_root, per curve, as (first, last) inclusive, or None: on the upper
# branch of A from JG = 190.5 m/s, on C from JL = 3.98e-10 m/s down (the same ranges as the
# library's test and the reference run wide_window_A_without_root); none on the default map.
NO_ROOT = {
    "default": ({}, {"B": 56, "A_lower": 71, "A_upper": 26, "D": 113, "C": 39}),
    "wide_window": ({"A_upper": (44, 80), "C": (215, 280)},
                    {"B": 63, "A_lower": 71, "A_upper": 81, "D": 113, "C": 281}),
}


@pytest.mark.parametrize("case", NO_ROOT)
def test_no_root_flags_the_points_without_a_root(case):
    flagged, sizes = NO_ROOT[case]
    m = regmap24.trace(**CASES[case])
    for name, curve in m.curves.items():
        assert isinstance(curve.no_root, np.ndarray), name
        assert curve.no_root.dtype == np.bool_, name
        assert len(curve.no_root) == len(curve.jg) == sizes[name], name
        expected = np.zeros(sizes[name], dtype=bool)
        if name in flagged:
            first, last = flagged[name]
            expected[first:last + 1] = True
        np.testing.assert_array_equal(curve.no_root, expected, err_msg=name)
        assert curve.end == "left_window", name
    if case == "wide_window":
        # The flagged points of A stand at the thin-layer end of the angle interval, where
        # JL rises again with JG while the transition's JL falls: the lowest JL is the
        # first flagged point (points 42..45: 1.49e-8, 7.01e-9, 6.13e-9, 7.24e-9 m/s).
        jl = m.A_upper.jl
        assert np.all(np.diff(jl[:45]) < 0)
        assert np.all(np.diff(jl[44:]) > 0)


def test_the_branches_of_A_lie_where_their_docstrings_say():
    # A_lower is the branch left of AB (gas velocities below AB's, stepped down in JG),
    # A_upper the branch right of it (stepped up), as the plot script draws them.
    m = regmap24.trace()
    jg_ab = m.triple_points["AB"][0]
    assert len(m.A_lower) > 3 and len(m.A_upper) > 3
    assert (m.A_lower.jg < jg_ab).all() and (np.diff(m.A_lower.jg) < 0).all()
    assert (m.A_upper.jg > jg_ab).all() and (np.diff(m.A_upper.jg) > 0).all()
    assert "left of AB" in type(m).A_lower.__doc__ and "down in JG" in type(m).A_lower.__doc__
    assert "right of AB" in type(m).A_upper.__doc__ and "up in JG" in type(m).A_upper.__doc__
