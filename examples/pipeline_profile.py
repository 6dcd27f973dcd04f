#!/usr/bin/python3
"""Classifies each segment of a pipeline profile and draws the profile coloured by regime.

The profile is a CSV of distance_m,elevation_m rows (the distance along the ground, m;
'#' comments). For each segment between two rows the inclination is the slope of the
segment, atan(d elevation / d distance), in degrees positive for downward flow as Regmap24
takes it; the superficial velocities follow from the mass flows and the constant densities,
j = mass flow / (density x pi D^2 / 4). Every segment is classified by one call of
regmap24.classify with an array of inclinations and margins=True, with the unified model of
Barnea (1987) (--model td1976 for the 1976 model, which needs every slope strictly between
-90 and 90 degrees). The upper panel draws the profile with each segment in the colour of
its regime; the lower panel the margins to the nearest transition, as the factor on jl or
jg (up and down; 1000 where the regime holds over three decades).

    PYTHONPATH=build/release/python /usr/bin/python3 examples/pipeline_profile.py \\
        examples/data/pipeline_profile.csv --output profile.png
"""

import argparse
import math

import matplotlib

matplotlib.use("Agg")  # no display needed: the picture goes to a file
import matplotlib.pyplot as plt  # noqa: E402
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


def segments(distance, elevation, gas_mass_flow, liquid_mass_flow, gas_density,
             liquid_density, diameter):
    """Inclination (degrees, + downward) and superficial velocities (m/s) of each segment."""
    inclination = -np.degrees(np.arctan2(np.diff(elevation), np.diff(distance)))
    area = math.pi * diameter ** 2 / 4
    jg = np.full(inclination.shape, gas_mass_flow / (gas_density * area))
    jl = np.full(inclination.shape, liquid_mass_flow / (liquid_density * area))
    return inclination, jg, jl


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("profile", help="CSV of distance_m,elevation_m")
    parser.add_argument("--output", default="pipeline_profile.png", help="PNG file to write")
    parser.add_argument("--gas-mass-flow", type=float, default=0.05, help="kg/s")
    parser.add_argument("--liquid-mass-flow", type=float, default=2.0, help="kg/s")
    parser.add_argument("--gas-density", type=float, default=10.0, help="kg/m3")
    parser.add_argument("--liquid-density", type=float, default=850.0, help="kg/m3")
    parser.add_argument("--diameter", type=float, default=0.1, help="m")
    parser.add_argument("--model", default="barnea1987", choices=["barnea1987", "td1976"])
    args = parser.parse_args()

    d, z = read_profile(args.profile)
    inclination, jg, jl = segments(d, z, args.gas_mass_flow, args.liquid_mass_flow,
                                   args.gas_density, args.liquid_density, args.diameter)
    r = regmap24.classify(jg, jl, inclination=inclination, gas_density=args.gas_density,
                          liquid_density=args.liquid_density, diameter=args.diameter,
                          model=args.model, margins=True)
    for k in range(len(inclination)):
        print(f"{d[k]:8.0f} {d[k + 1]:8.0f} m  {inclination[k]:7.2f} deg  {r.regime[k]}")

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 5.5), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    seen = set()
    for k in range(len(inclination)):
        code = str(r.regime[k])
        top.plot(d[k:k + 2], z[k:k + 2], color=COLOURS.get(code, "k"), lw=4,
                 label=None if code in seen else regmap24.REGIME_NAMES.get(code, code))
        seen.add(code)
    top.set_ylabel("elevation (m)")
    model_name = "unified model (Barnea 1987)" if args.model == "barnea1987" else "Taitel-Dukler 1976"
    top.set_title(f"{model_name}: jg = {jg[0]:.3g} m/s, jl = {jl[0]:.3g} m/s, D = {args.diameter} m")
    top.legend(loc="upper left", fontsize=8)
    mid = (d[:-1] + d[1:]) / 2
    for name, marker in (("jl_up", "^"), ("jl_down", "v"), ("jg_up", ">"), ("jg_down", "<")):
        f = np.asarray(getattr(r, name), dtype=float)
        # The distance to a boundary as a factor above 1 (1000 where none within the range).
        reach = np.where(np.isnan(f), 1000.0, np.where(f < 1, 1 / f, f))
        bottom.semilogy(mid, reach, marker, ls="none", label=name)
    bottom.set_ylim(1, 3e4)  # room above 1000 for the key
    bottom.set_ylabel("margin factor")
    bottom.set_xlabel("distance (m)")
    bottom.legend(loc="upper center", fontsize=7, ncol=4, framealpha=0.9)
    fig.tight_layout()
    fig.savefig(args.output, dpi=80)


if __name__ == "__main__":
    main()
