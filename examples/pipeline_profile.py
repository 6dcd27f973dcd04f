#!/usr/bin/python3
"""Marches a made-up pipeline from its inlet pressure and draws it coloured by regime.

The profile is a CSV of distance_m,elevation_m rows (the distance along the ground, m;
'#' comments). Each pair of rows is a straight segment: its length along the pipe is
hypot(d distance, d elevation) and its inclination atan(d elevation / d distance), in
degrees positive for downward flow as Regmap24 takes it. regmap24.line marches the line
from the stated inlet pressure with the unified model of Barnea (1987) (--model td1976
for the 1976 model): at every step the gas density of the pressure there (isothermal, in
proportion to the absolute pressure), the regime, the holdup and the pressure gradient.
The picture has three panels along the line, each step drawn in its regime's colour: the
elevation, the pressure and the liquid holdup. The totals are printed:

    PYTHONPATH=build/tools/python /usr/bin/python3 examples/pipeline_profile.py \\
        examples/data/pipeline_profile.csv --output profile.png
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the picture goes to a file
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402
import numpy as np  # noqa: E402

import regmap24  # noqa: E402

COLOURS = {"SS": "#1f77b4", "SW": "#17becf", "I": "#ff7f0e", "A": "#2ca02c",
           "DB": "#d62728", "B": "#9467bd", "NONE": "#7f7f7f"}


def read_profile(path):
    """distance and elevation arrays (m) of a distance_m,elevation_m CSV."""
    rows = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or line[0].isalpha():
                continue
            distance, elevation = (float(v) for v in line.split(",")[:2])
            rows.append((distance, elevation))
    d, z = np.array(rows).T
    if len(d) < 2 or np.any(np.diff(d) <= 0):
        raise SystemExit(f"{path}: at least two rows, with the distance rising")
    return d, z


def segments(distance, elevation):
    """Length along the pipe (m) and inclination (degrees, + downward) of each segment."""
    dd, dz = np.diff(distance), np.diff(elevation)
    return np.hypot(dd, dz), -np.degrees(np.arctan2(dz, dd))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("profile", help="CSV of distance_m,elevation_m")
    parser.add_argument("--output", default="pipeline_profile.png", help="PNG file to write")
    parser.add_argument("--inlet-pressure", type=float, default=20e5, help="Pa absolute")
    parser.add_argument("--gas-mass-flow", type=float, default=0.3, help="kg/s")
    parser.add_argument("--liquid-mass-flow", type=float, default=2.0, help="kg/s")
    parser.add_argument("--gas-density", type=float, default=40.0,
                        help="kg/m3 at the reference pressure")
    parser.add_argument("--reference-pressure", type=float, default=50e5, help="Pa absolute")
    parser.add_argument("--liquid-density", type=float, default=850.0, help="kg/m3")
    parser.add_argument("--diameter", type=float, default=0.1, help="m")
    parser.add_argument("--model", default="barnea1987", choices=["barnea1987", "td1976"])
    args = parser.parse_args()

    d, z = read_profile(args.profile)
    length, inclination = segments(d, z)
    r = regmap24.line(length, inclination, np.full(length.shape, args.diameter),
                      gas_mass_flow=args.gas_mass_flow, liquid_mass_flow=args.liquid_mass_flow,
                      inlet_pressure=args.inlet_pressure, gas_density=args.gas_density,
                      reference_pressure=args.reference_pressure,
                      liquid_density=args.liquid_density, liquid_viscosity=3e-3,
                      gas_viscosity=1.2e-5, surface_tension=0.025, model=args.model)
    print(f"end {r.end}" + (f" at x = {r.stop_x:.1f} m: {r.reason}" if r.reason else ""))
    print(f"inlet_pressure {r.inlet_pressure!r}")
    print(f"outlet_pressure {r.outlet_pressure!r}")
    print(f"friction_drop {r.friction_drop!r}")
    print(f"gravity_drop {r.gravity_drop!r}")
    print(f"liquid_inventory {r.liquid_inventory!r}")
    for code, metres in r.regime_length.items():
        if metres > 0:
            print(f"length_{code} {metres!r}")

    fig, axes = plt.subplots(3, 1, figsize=(8, 7), sharex=True)
    quantities = ((r.elevation, "elevation (m)"), (r.pressure / 1e5, "pressure (bar)"),
                  (r.holdup, "liquid holdup H_L"))
    for ax, (values, label) in zip(axes, quantities):
        # Each step in the colour of the regime at its start, each row a dot of its own.
        points = np.column_stack([r.x, values])
        ax.add_collection(LineCollection(np.stack([points[:-1], points[1:]], axis=1), lw=2.5,
                                         colors=[COLOURS.get(c, "k") for c in r.regime[:-1]],
                                         zorder=1))
        for code in dict.fromkeys(r.regime):
            on = r.regime == code
            ax.scatter(r.x[on], values[on], s=14, color=COLOURS.get(code, "k"), zorder=2,
                       label=regmap24.REGIME_NAMES.get(code, code))
        ax.set_ylabel(label)
        ax.grid(True, lw=0.3)
    axes[0].legend(loc="upper left", fontsize=8)
    axes[-1].set_xlabel("x along the pipe (m)")
    model_name = "unified model (Barnea 1987)" if args.model == "barnea1987" else "Taitel-Dukler 1976"
    axes[0].set_title(f"{model_name}: {args.gas_mass_flow:g} kg/s gas, {args.liquid_mass_flow:g} kg/s "
                      f"liquid, D = {args.diameter:g} m, {args.inlet_pressure / 1e5:g} bar in, "
                      f"{r.outlet_pressure / 1e5:.3g} bar out", fontsize=9)
    fig.tight_layout()
    fig.savefig(args.output, dpi=80)


if __name__ == "__main__":
    main()
