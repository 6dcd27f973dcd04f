#!/usr/bin/python3
"""Scores the holdup and the pressure gradient of both models against measured data.

Runs hydraulics_points (built with the benchmarks) on tests/data/hydraulics_data/holdup.csv
and pressure_gradient.csv, computes Beggs & Brill (1973) through fluids.two_phase.Beggs_Brill
on the same points, and prints the share of good points per regime, per slope and overall:
a holdup is good within +-30 % or +-0.02 of the measured one, a gradient within +-30 %.

Beggs_Brill takes mass flow and quality: m = (rho_L jl + rho_G jg) A, x = rho_G jg A / m;
the acceleration term is left out (acceleration=False), so the pressure P it takes is not
used (1e5 Pa is passed); smooth pipe (roughness 0), L = 1 m (the result is Pa/m), angle the
upward inclination of the data. fluids' g is 9.80665 where the models use 9.81.

Each model is scored with the sheet's closures and with the refined ones (the wavy interface
of Andritsos & Hanratty 1987 in the stratified layer, and that wavy layer in place of the
uniform film for annular flow from the horizontal down to 10 degrees downward,
hydraulics::Closures::Refined).

Nothing is fitted: the models' published constants are used as they are.

    /usr/bin/python3 bench/score_hydraulics.py [--exe build/release/bench/hydraulics_points]
"""

import argparse
import io
import math
import os
import subprocess
import sys

import pandas as pd
from fluids.two_phase import Beggs_Brill

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data", "hydraulics_data")
BB_PRESSURE = 1e5  # Pa; unused without the acceleration term


def slope_class(up_deg):
    a = abs(up_deg)
    if a == 0:
        return "0"
    if a <= 10:
        return "0-10"
    if a < 80:
        return "10-80"
    return "80-90"


def good_holdup(pred, meas):
    return (pred.notna()) & ((pred - meas).abs() <= (0.3 * meas).clip(lower=0.02))


def good_gradient(pred, meas):
    return (pred.notna()) & ((pred - meas).abs() <= 0.3 * meas.abs())


def beggs_brill(row):
    area = math.pi * row.diameter ** 2 / 4
    ml = row.liquid_density * row.jl * area
    mg = row.gas_density * row.jg * area
    m = ml + mg
    try:
        return Beggs_Brill(m=m, x=mg / m, rhol=row.liquid_density, rhog=row.gas_density,
                           mul=row.liquid_viscosity, mug=row.gas_viscosity,
                           sigma=row.surface_tension, P=BB_PRESSURE, D=row.diameter,
                           angle=row.inclination_up_deg, roughness=0.0, L=1.0,
                           acceleration=False)
    except (ValueError, ZeroDivisionError, OverflowError):
        return float("nan")


def run(exe, table):
    """The data with both models' columns under the sheet's closures (td_, un_) and under
    the refined closures (tdr_, unr_)."""
    path = os.path.join(DATA, table)
    data = pd.read_csv(path)
    frames = [data]
    for flag, rename in (([], {}), (["--refined"], {"td_": "tdr_", "un_": "unr_"})):
        out = subprocess.run([exe, *flag, path], check=True, capture_output=True,
                             text=True).stdout
        pred = pd.read_csv(io.StringIO(out), keep_default_na=False, na_values=[""])
        pred = pred.drop(columns="index")
        for old, new in rename.items():
            pred.columns = [new + c[len(old):] if c.startswith(old) else c for c in pred.columns]
        frames.append(pred)
    return pd.concat(frames, axis=1)


def share(mask):
    return f"{100 * mask.mean():3.0f} % ({mask.sum()}/{len(mask)})" if len(mask) else "-"


def table(df, goods, group):
    """Rows: the groups of `group` (a column or a function of a row); columns: `goods`."""
    keys = df[group] if isinstance(group, str) else df.apply(group, axis=1)
    lines = []
    for key in sorted(keys.unique(), key=str):
        sel = keys == key
        lines.append((str(key), [share(g[sel]) for g in goods.values()]))
    lines.append(("all", [share(g) for g in goods.values()]))
    width = max(len(k) for k, _ in lines) + 2
    head = " " * width + "".join(f"{name:>22}" for name in goods)
    print(head)
    for key, cells in lines:
        print(f"{key:<{width}}" + "".join(f"{c:>22}" for c in cells))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(HERE, "..", "build", "release", "bench",
                                                      "hydraulics_points"))
    parser.add_argument("--points", help="write the holdup points with both models here (CSV)")
    args = parser.parse_args()

    h = run(args.exe, "holdup.csv")
    h["slope"] = h.inclination_up_deg.map(slope_class)
    goods = {"Barnea 1987": good_holdup(h.un_holdup, h.holdup),
             "Barnea 1987 refined": good_holdup(h.unr_holdup, h.holdup),
             "Taitel-Dukler 1976": good_holdup(h.td_holdup, h.holdup),
             "TD 1976 refined": good_holdup(h.tdr_holdup, h.holdup)}
    print(f"HOLDUP: {len(h)} points; good within +-30 % or +-0.02\n")
    print("by the unified model's regime")
    table(h, goods, "un_regime")
    print("by the 1976 model's regime (NONE: vertical, outside that model)")
    table(h, goods, "td_regime")
    print("by upward slope, degrees")
    table(h, goods, "slope")
    print("by source")
    table(h, goods, "source")
    if args.points:
        h.to_csv(args.points, index=False)

    p = run(args.exe, "pressure_gradient.csv")
    p["slope"] = p.inclination_up_deg.map(slope_class)
    p["bb_dpdx"] = p.apply(beggs_brill, axis=1)
    goods = {"Barnea 1987": good_gradient(p.un_dpdx, p.dpdx),
             "Barnea 1987 refined": good_gradient(p.unr_dpdx, p.dpdx),
             "Taitel-Dukler 1976": good_gradient(p.td_dpdx, p.dpdx),
             "TD 1976 refined": good_gradient(p.tdr_dpdx, p.dpdx),
             "Beggs-Brill (fluids)": good_gradient(p.bb_dpdx, p.dpdx)}
    print(f"PRESSURE GRADIENT: {len(p)} points; good within +-30 %\n")
    print("by the unified model's regime")
    table(p, goods, "un_regime")
    print("by upward slope, degrees")
    table(p, goods, "slope")
    print("by source")
    table(p, goods, "source")
    return 0


if __name__ == "__main__":
    sys.exit(main())
