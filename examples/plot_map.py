#!/usr/bin/python3
"""Draws the Taitel-Dukler map of Regmap24 with matplotlib and writes it to a PNG.

The regions are shaded by regmap24.classify on a grid of the window, the transitions
A, B, C, D drawn from regmap24.trace on top, with the triple points marked.

    PYTHONPATH=build/tools/python /usr/bin/python3 examples/plot_map.py \
        --inclination 1 --output map.png
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the map goes to a file
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import ListedColormap  # noqa: E402

import regmap24  # noqa: E402

REGIONS = ("SS", "SW", "I", "A", "DB", "NONE")
COLOURS = ("#cfe3f5", "#9cc6ea", "#f6d7a7", "#d9ecc9", "#f3c1c1", "#ffffff")
STYLES = {"A_lower": ("A", "C3"), "A_upper": ("A", "C3"), "B": ("B", "C2"),
          "C": ("C", "C0"), "D": ("D", "C1")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default="regmap24_map.png", help="PNG file to write")
    parser.add_argument("--inclination", type=float, default=0.0,
                        help="degrees, positive for downward flow")
    parser.add_argument("--diameter", type=float, default=0.05, help="pipe diameter, m")
    parser.add_argument("--gas-density", type=float, default=1.2, help="kg/m3")
    parser.add_argument("--liquid-density", type=float, default=1000.0, help="kg/m3")
    parser.add_argument("--gas-viscosity", type=float, default=1.812e-5, help="dynamic, Pa s")
    parser.add_argument("--liquid-viscosity", type=float, default=1e-3, help="dynamic, Pa s")
    parser.add_argument("--surface-tension", type=float, default=0.072,
                        help="N/m (the 1976 map does not use it; checked for plausibility)")
    args = parser.parse_args()
    fluids = dict(diameter=args.diameter, inclination=args.inclination,
                  gas_density=args.gas_density, liquid_density=args.liquid_density,
                  gas_viscosity=args.gas_viscosity, liquid_viscosity=args.liquid_viscosity)

    m = regmap24.trace(**fluids)
    w = m.window
    jg, jl = np.meshgrid(np.geomspace(w["jg_min"], w["jg_max"], 300),
                         np.geomspace(w["jl_min"], w["jl_max"], 240))
    regime = regmap24.classify(jg, jl, **fluids, surface_tension=args.surface_tension).regime
    region = np.zeros(regime.shape, dtype=int)
    for k, code in enumerate(REGIONS):
        region[regime == code] = k

    fig, ax = plt.subplots(figsize=(8, 6), dpi=100)
    ax.pcolormesh(jg, jl, region, cmap=ListedColormap(COLOURS), vmin=-0.5,
                  vmax=len(REGIONS) - 0.5, shading="auto")
    labelled = set()
    for name, curve in m.curves.items():
        label, colour = STYLES[name]
        x, y = curve.xy()
        ax.plot(x, y, color=colour, lw=2, label=None if label in labelled else label)
        labelled.add(label)
    for name, point in m.triple_points.items():
        if point is not None and point[1] > 0:
            ax.plot(*point, "ko", ms=5)
            ax.annotate(name, point, textcoords="offset points", xytext=(5, 5))
    for code, colour in zip(REGIONS[:5], COLOURS):
        ax.fill_between([], [], color=colour, label=regmap24.REGIME_NAMES[code])
    ax.set(xscale="log", yscale="log", xlim=(w["jg_min"], w["jg_max"]),
           ylim=(w["jl_min"], w["jl_max"]), xlabel="JG, superficial gas velocity (m/s)",
           ylabel="JL, superficial liquid velocity (m/s)",
           title=f"Taitel-Dukler map, D = {1000 * args.diameter:g} mm, "
                 f"inclination {args.inclination:g} deg (+ downward)\n"
                 f"gas {args.gas_density:g} kg/m3, {args.gas_viscosity:g} Pa s; "
                 f"liquid {args.liquid_density:g} kg/m3, {args.liquid_viscosity:g} Pa s")
    ax.legend(loc="lower left", fontsize=8, framealpha=0.9)
    fig.tight_layout()
    fig.savefig(args.output)
    print(args.output)


if __name__ == "__main__":
    main()
