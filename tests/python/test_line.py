"""regmap24.line: a pipeline marched with a flow-pattern model.

The rows and totals are regmap24-line's, bit for bit; the single-phase limits meet their
closed forms (isothermal compressible gas flow; Darcy friction plus the head of a liquid);
the march back from the outlet needs the inlet pressure it started from and more segments
of the same slope give the same arrival pressure; a march that stops returns what it
computed with where and why; bad input is refused naming the argument and the segment.
"""

import math
import os
import subprocess

import numpy as np
import pytest

import regmap24

NATURAL_GAS = dict(gas_density=40.0, reference_pressure=50e5, liquid_density=850.0,
                   liquid_viscosity=3e-3, gas_viscosity=1.2e-5, surface_tension=0.025)
HILLS = ([300, 250, 200, 60], [0, -6, 4, -90], [0.15, 0.15, 0.15, 0.1])


def area(d):
    return math.pi / 4 * d * d


def fanning(re):
    """The smooth-pipe Fanning factor of the closures."""
    return 0.046 * re ** -0.2 if re > 1502 else 16 / re


@pytest.mark.skipif("REGMAP24_LINE" not in os.environ, reason="regmap24-line is not built")
@pytest.mark.parametrize("model", ["barnea1987", "td1976"])
def test_rows_and_totals_are_the_commands_bit_for_bit(tmp_path, model):
    length, inclination, diameter = ([300, 250, 200, 500], [0, -6, 4, 1], [0.15] * 4)
    segments = tmp_path / "line.csv"
    segments.write_text("length,inclination,diameter\n" + "".join(
        f"{a!r},{b!r},{c!r}\n" for a, b, c in zip(length, inclination, diameter)))
    args = [os.environ["REGMAP24_LINE"], str(segments), "--gas-mass-flow", "1.5",
            "--liquid-mass-flow", "12", "--inlet-pressure", "25e5", "--model", model,
            "--margins", "-o", str(tmp_path / "rows.csv"), "--summary", str(tmp_path / "totals.csv")]
    for name, value in NATURAL_GAS.items():
        args += ["--" + name.replace("_", "-"), repr(value)]
    run = subprocess.run(args, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    r = regmap24.line(length, inclination, diameter, gas_mass_flow=1.5, liquid_mass_flow=12,
                      inlet_pressure=25e5, model=model, margins=True, **NATURAL_GAS)
    assert r.arrived and r.reason is None
    header, *rows = (tmp_path / "rows.csv").read_text().splitlines()
    names = header.split(",")
    assert names == list(r.as_dict())
    assert len(rows) == len(r.x) > 8
    table = [row.split(",") for row in rows]
    for j, name in enumerate(names):
        got = getattr(r, name)
        for k, fields in enumerate(table):
            if name == "regime":
                assert fields[j] == got[k]
            elif fields[j] == "":
                assert math.isnan(got[k]), (name, k)
            else:
                assert float(fields[j]) == got[k], (name, k)
    totals = dict(line.split(",", 1) for line in (tmp_path / "totals.csv").read_text().splitlines())
    for name in ("inlet_pressure", "outlet_pressure", "friction_drop", "gravity_drop",
                 "liquid_inventory"):
        assert float(totals[name]) == getattr(r, name), name
    for code, metres in r.regime_length.items():
        assert float(totals["length_" + code]) == metres
    assert totals["end"] == "arrived"


def test_gas_alone_follows_isothermal_compressible_flow():
    # Re = G D / mu_G is constant along a horizontal line, so p1^2 - p2^2 = 4 f G^2 (p_ref /
    # rho_ref) L / D; a liquid trickle of 1e-12 of the gas's mass flow moves it by ~1e-8.
    d, length, p1, m_g = 0.2, 20000.0, 50e5, 9.0
    r = regmap24.line([length / 2] * 2, [0, 0], [d, d], gas_mass_flow=m_g,
                      liquid_mass_flow=1e-12 * m_g, inlet_pressure=p1, **NATURAL_GAS)
    g = m_g / area(d)
    k = 4 * fanning(g * d / 1.2e-5) * g * g * (50e5 / 40.0) / d
    p2 = math.sqrt(p1 * p1 - k * length)
    assert p2 < 0.85 * p1
    assert r.outlet_pressure == pytest.approx(p2, rel=3e-5)
    assert r.friction_drop == pytest.approx(p1 - p2, rel=3e-4)
    assert abs(r.gravity_drop) < 1e-9 * p1
    # The gas density follows the pressure by the one law.
    np.testing.assert_array_equal(r.gas_density, 40.0 * r.pressure / 50e5)


def test_liquid_alone_is_darcy_friction_plus_the_head():
    length, inclination, diameter = [500, 300, 400, 200, 30], [0, -4, 6, 0, -89], [0.15, 0.15, 0.15, 0.12, 0.12]
    m_l, p1 = 90.0, 40e5
    r = regmap24.line(length, inclination, diameter, gas_mass_flow=2e-7, liquid_mass_flow=m_l,
                      inlet_pressure=p1, **NATURAL_GAS)
    assert r.arrived
    p, head, volume = p1, 0.0, 0.0
    for l, theta, d in zip(length, inclination, diameter):
        u = m_l / (850 * area(d))
        f = fanning(850 * u * d / 3e-3)
        g = 850 * 9.81 * math.sin(math.radians(-theta))
        p -= l * (2 * f * 850 * u * u / d + g)
        head += l * g
        volume += l * area(d)
    assert abs(r.outlet_pressure - p) < 1e-5 * (p1 - p)
    assert r.gravity_drop == pytest.approx(head, rel=1e-5)
    assert r.liquid_inventory == pytest.approx(volume, rel=1e-5)
    assert set(r.regime) == {"DB"}
    assert r.elevation[-1] == pytest.approx(-sum(l * math.sin(math.radians(t))
                                                 for l, t in zip(length, inclination)))


def test_march_back_and_cut_segments_agree():
    forward = regmap24.line(*HILLS, gas_mass_flow=1.5, liquid_mass_flow=12, inlet_pressure=25e5,
                            **NATURAL_GAS)
    back = regmap24.line(*HILLS, gas_mass_flow=1.5, liquid_mass_flow=12,
                         outlet_pressure=forward.outlet_pressure, **NATURAL_GAS)
    assert back.arrived and math.isfinite(back.inlet_pressure)
    assert back.inlet_pressure == pytest.approx(25e5, rel=2e-5)
    assert back.x[0] == 0 and back.pressure[-1] == forward.outlet_pressure
    cut = [np.repeat(np.asarray(a, dtype=float), 4) for a in HILLS]
    cut[0] = cut[0] / 4
    pieces = regmap24.line(*cut, gas_mass_flow=1.5, liquid_mass_flow=12, inlet_pressure=25e5,
                           **NATURAL_GAS)
    assert pieces.outlet_pressure == pytest.approx(forward.outlet_pressure, rel=1e-5)
    assert pieces.liquid_inventory == pytest.approx(forward.liquid_inventory, rel=1e-4)
    assert sum(forward.regime_length.values()) == pytest.approx(sum(HILLS[0]), abs=1e-6)


def test_a_stopped_march_returns_what_it_computed_with_where_and_why():
    # A fast gas over a trickle (8e-10 of its mass flow): the 1976 model's layer thins as
    # the gas expands until it has no level, mid-line.
    d, m_g = 0.2, 9.0
    r = regmap24.line([10000, 10000], [0, 0], [d, d], gas_mass_flow=m_g,
                      liquid_mass_flow=8e-10 * m_g, inlet_pressure=50e5, model="td1976",
                      **NATURAL_GAS)
    assert r.end == "point_failed" and not r.arrived
    assert r.reason == "the point has no flow regime: the stratified layers have no equilibrium level"
    assert 1000 < r.stop_x < 10000 and r.stop_segment == 0
    assert r.x[-1] == r.stop_x
    assert math.isnan(r.outlet_pressure) and r.inlet_pressure == 50e5
    assert sum(r.regime_length.values()) == pytest.approx(r.stop_x, abs=1e-9)
    # A flow that the line cannot carry: the pressure runs out.
    r = regmap24.line([20000, 20000], [0, 0], [0.15, 0.15], gas_mass_flow=15, liquid_mass_flow=10,
                      inlet_pressure=20e5, **NATURAL_GAS)
    assert r.end in ("pressure_exhausted", "point_failed") and r.reason
    assert r.stop_x < 40000 and r.x[-1] == r.stop_x
    for name in ("x", "pressure", "gas_density", "jg", "jl", "holdup", "dpdx", "dpdx_friction",
                 "dpdx_gravity"):
        assert np.all(np.isfinite(getattr(r, name))), name
    assert "NONE" not in set(r.regime)


@pytest.mark.parametrize("change, message", [
    (dict(diameter=[0.15, 0.15, -0.1, 0.1]), "diameter[2]: must be a finite number above 0"),
    (dict(length=[300, math.nan, 200, 60]), "length[1]: must be a finite number above 0"),
    (dict(inclination=[0, 95, 4, -90]), "inclination[1]: must be a number from -90 to 90"),
    (dict(model="td1976"), "inclination[3]: must lie strictly between -90 and 90 for the 1976 model"),
    (dict(model="td2000"), "model: unknown model 'td2000'"),
    (dict(gas_mass_flow=-1.0), "gas_mass_flow: must be a finite number above 0"),
    (dict(reference_pressure=0.0), "reference_pressure: must be a finite number above 0"),
    (dict(inlet_pressure=0.0), "inlet_pressure: must be a finite number above the minimum pressure"),
    (dict(outlet_pressure=20e5), "inlet_pressure, outlet_pressure: give exactly one of the two"),
    (dict(inlet_pressure=None), "inlet_pressure, outlet_pressure: give exactly one of the two"),
    (dict(diameter=[0.15, 0.15, 0.15]), "length, inclination, diameter: one element a segment"),
    (dict(length=[], inclination=[], diameter=[]), "length: the line has no segment"),
    (dict(length=[[300, 250]]), "length: a one-dimensional array"),
])
def test_bad_input_is_refused_naming_the_argument_and_segment(change, message):
    args = dict(length=HILLS[0], inclination=HILLS[1], diameter=HILLS[2], gas_mass_flow=1.5,
                liquid_mass_flow=12, inlet_pressure=25e5, **NATURAL_GAS)
    args.update(change)
    with pytest.raises(ValueError) as e:
        regmap24.line(**args)
    assert str(e.value).startswith(message), str(e.value)
