#!/usr/bin/python3
"""Draws the maps of the 1976 model and of the unified model side by side, and where they differ.

Both maps are classified grids of the same case (regmap24.classify over a logarithmic grid
of the window, model='td1976' and model='barnea1987'); the third panel marks the cells
where the two models give different regimes, coloured by the unified model's regime. The
1976 model refuses +-90 degrees; give the unified model's vertical pipe as 89.9.

    PYTHONPATH=build/tools/python /usr/bin/python3 examples/compare_models.py \\
        --inclination -10 --output compare.png
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the picture goes to a file
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import ListedColormap  # noqa: E402

import regmap24  # noqa: E402

REGIMES = ("SS", "SW", "I", "A", "DB", "B", "NONE")
COLOURS = ("#cfe3f5", "#9cc6ea", "#f6d7a7", "#d9ecc9", "#f3c1c1", "#d9c8ee", "#ffffff")


def codes(regime):
    """The index of each regime in REGIMES."""
    return np.vectorize(REGIMES.index)(regime)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default="compare_models.png", help="PNG file to write")
    parser.add_argument("--inclination", type=float, default=0.0,
                        help="degrees, positive for downward flow")
    parser.add_argument("--diameter", type=float, default=0.05, help="pipe diameter, m")
    parser.add_argument("--gas-density", type=float, default=1.2, help="kg/m3")
    parser.add_argument("--liquid-density", type=float, default=1000.0, help="kg/m3")
    parser.add_argument("--gas-viscosity", type=float, default=1.812e-5, help="dynamic, Pa s")
    parser.add_argument("--liquid-viscosity", type=float, default=1e-3, help="dynamic, Pa s")
    parser.add_argument("--surface-tension", type=float, default=0.072,
                        help="N/m (used by the unified model)")
    parser.add_argument("--points", type=int, default=120, help="grid points along each axis")
    args = parser.parse_args()

    jg, jl = np.meshgrid(np.geomspace(0.005, 500, args.points), np.geomspace(0.005, 50, args.points))
    fluids = dict(inclination=args.inclination, diameter=args.diameter,
                  gas_density=args.gas_density, liquid_density=args.liquid_density,
                  gas_viscosity=args.gas_viscosity, liquid_viscosity=args.liquid_viscosity,
                  surface_tension=args.surface_tension)
    maps = {model: codes(regmap24.classify(jg, jl, **fluids, model=model).regime)
            for model in ("td1976", "barnea1987")}
    differ = maps["td1976"] != maps["barnea1987"]
    print(f"{differ.mean() * 100:.1f} % of the grid differs")

    cmap = ListedColormap(COLOURS)
    fig, axes = plt.subplots(1, 3, figsize=(12, 4.2), sharey=True)
    panels = (("Taitel & Dukler 1976", maps["td1976"]), ("Barnea 1987", maps["barnea1987"]),
              ("where they differ (unified regime)", np.where(differ, maps["barnea1987"], len(REGIMES) - 1)))
    for ax, (title, grid) in zip(axes, panels):
        ax.pcolormesh(jg, jl, grid, cmap=cmap, vmin=-0.5, vmax=len(REGIMES) - 0.5, shading="auto")
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(title, fontsize=10)
        ax.set_xlabel("JG (m/s)")
    axes[0].set_ylabel("JL (m/s)")
    handles = [plt.Rectangle((0, 0), 1, 1, color=c) for c in COLOURS[:-1]]
    fig.legend(handles, [regmap24.REGIME_NAMES.get(r, r) for r in REGIMES[:-1]], loc="lower center",
               ncol=6, fontsize=8)
    fig.suptitle(f"inclination {args.inclination} deg (+ downward), D = {args.diameter} m", fontsize=10)
    fig.tight_layout(rect=(0, 0.07, 1, 1))
    fig.savefig(args.output, dpi=80)


if __name__ == "__main__":
    main()
