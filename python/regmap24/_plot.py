"""plot_map: the flow-pattern map of a case drawn with matplotlib, from the library's region
map (the regime of every cell of the window) and, for the 1976 model, its traced curves and
triple points; the colours, line styles, axis titles and key are those of the PNG that
regmap24-classify --png draws. Imported only by regmap24.plot_map, so that matplotlib is
needed only there.
"""
import math

import numpy as np

from . import _regmap24

# Codes -1 (no regime) to 5, as in the region map: colour, code and name in the key.
REGION_RGB = {-1: "#e4e4e4", 0: "#cfe2f6", 1: "#cdebc6", 2: "#fdd9b5", 3: "#e6d2f0",
              4: "#fff0a8", 5: "#bfe9ec"}
REGION_CODE = {-1: "NONE", 0: "SS", 1: "SW", 2: "I", 3: "A", 4: "DB", 5: "B"}
REGION_NAME = {-1: "sans régime (pas d'équilibre)", 0: "stratifié lisse", 1: "stratifié à vagues",
               2: "intermittent", 3: "annulaire", 4: "bulles dispersées", 5: "bulles"}
REGION_LABEL = {0: "stratifié\nlisse", 1: "stratifié\nà vagues", 2: "intermittent", 3: "annulaire",
                4: "bulles dispersées", 5: "bulles"}
# The transitions A, B, C, D: colour and dashes; the blocks of trace() that make each.
CURVE_STYLE = {"A": ("#1f4e9c", "-"), "B": ("#c0392b", (0, (6, 4))), "C": ("#1e8449", (0, (8, 3, 2, 3))),
               "D": ("#7d3c98", (0, (10, 3, 2, 3, 2, 3)))}
CURVE_BLOCKS = {"A": ("A_lower", "A_upper"), "B": ("B",), "C": ("C",), "D": ("D",)}
# The operating points: a marker and a colour per regime code.
POINT_STYLE = {-1: ("x", "#000000"), 0: ("o", "#1a4f8b"), 1: ("^", "#2b7a2b"), 2: ("v", "#c25a00"),
               3: ("D", "#7b2d9c"), 4: ("s", "#9a7b00"), 5: ("P", "#117a80")}
# Why a transition is not drawn, in the words of the key ({tp} its triple point).
CURVE_WHY = {
    "triple_point_without_value": "non tracée : point triple {tp} sans valeur",
    "triple_point_not_positive": "non tracée : {tp} hors du quadrant positif",
    "no_first_grid_point": "non tracée : la grille n'a pas de premier point",
    "interrupted": "interrompue : un point sans valeur",
    "point_limit": "arrêtée au nombre maximal de points",
    "negative_from_triple_point": "JL < 0 dès {tp}, arrêtée au premier point",
    "only_negative": "seulement à JL < 0",
    "triple_point_outside_window": "non tracée : point triple {tp} hors de la fenêtre ;\nles couleurs montrent où elle passe",
}
TRIPLE_POINT = {"A": "AB", "B": "AB", "C": "AC", "D": "BD"}
TITLES = {"td1976": "Carte d'écoulement (Taitel-Dukler 1976)",
          "barnea1987": "Carte d'écoulement, modèle unifié (Barnea 1987)"}
CODE_OF = {code: c for c, code in REGION_CODE.items()}


def _pyplot():
    try:
        import matplotlib.pyplot as plt
    except ImportError as e:
        raise ImportError("regmap24.plot_map needs matplotlib, which is not installed") from e
    return plt


# The points are named beside their marks where there are no more than this many.
LABEL_MAX = 30


def point_title(code):
    """The key's line of the points of a regime: points, apart from the transitions A-D."""
    return "points sans régime" if code < 0 else f"points de régime {REGION_CODE[code]}"


def plot_map(*, model="td1976", ax=None, points=None, labels=None, gas_density=1.2,
             liquid_density=1000.0, gas_viscosity=1.812e-5, liquid_viscosity=1e-3, diameter=0.05,
             inclination=0.0, surface_tension=0.072, jg_min=0.005, jg_max=500.0, jl_min=0.005,
             jl_max=50.0, grid=(100, 80, 8), names=True, legend=True):
    plt = _pyplot()
    from matplotlib.colors import BoundaryNorm, ListedColormap
    from matplotlib.lines import Line2D
    from matplotlib.patches import Patch

    fluids = dict(gas_density=gas_density, liquid_density=liquid_density,
                  gas_viscosity=gas_viscosity, liquid_viscosity=liquid_viscosity,
                  diameter=diameter, inclination=inclination)
    window = dict(jg_min=jg_min, jg_max=jg_max, jl_min=jl_min, jl_max=jl_max)
    regions = _regmap24.region_map(**fluids, surface_tension=surface_tension, **window,
                                   model=model, coarse_columns=grid[0], coarse_rows=grid[1],
                                   refine=grid[2])
    if ax is None:
        ax = plt.figure(figsize=(10, 7.5)).add_subplot()

    # The regions: one coloured cell per fine cell of the region map.
    code = regions["code"]
    rows, columns = code.shape
    xe = np.logspace(math.log10(jg_min), math.log10(jg_max), columns + 1)
    ye = np.logspace(math.log10(jl_min), math.log10(jl_max), rows + 1)
    cmap = ListedColormap([REGION_RGB[c] for c in range(-1, 6)])
    norm = BoundaryNorm(np.arange(-1.5, 6.5), cmap.N)
    ax.pcolormesh(xe, ye, code, cmap=cmap, norm=norm, shading="flat", rasterized=True)
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlim(jg_min, jg_max)
    ax.set_ylim(jl_min, jl_max)

    handles = []
    # The transitions and triple points of the 1976 map.
    states = {name: state for name, state, _reason, _why in regions["curves"]}
    whys = {name: why for name, _state, _reason, why in regions["curves"]}
    if model == "td1976":
        m = _regmap24.trace(**fluids, **window)
        for name, blocks in CURVE_BLOCKS.items():
            colour, dashes = CURVE_STYLE[name]
            for block in blocks:
                c = m.curves[block]
                jg, jl = c.xy()
                keep = np.ones(len(jg), bool)
                if c.head is not None:
                    keep[1:] = ~c.no_root
                else:
                    keep = ~c.no_root
                keep &= jl > 0
                ax.plot(jg[keep], jl[keep], color=colour, linestyle=dashes, linewidth=2.2)
            label = f"Transition {name}"
            if states[name] == "outside_window":
                label += " (hors fenêtre)"
            elif states[name] == "not_drawn":
                label += " (non dessinée)"
            if whys[name]:
                label += "\n" + CURVE_WHY[whys[name]].format(tp=TRIPLE_POINT[name])
            handles.append(Line2D([], [], color=colour, linestyle=dashes, linewidth=2.2, label=label))
        for name, tp in m.triple_points.items():
            if tp is not None and jg_min <= tp[0] <= jg_max and jl_min <= tp[1] <= jl_max:
                ax.plot([tp[0]], [tp[1]], "o", color="black", markersize=6)
                ax.annotate(name, tp, textcoords="offset points", xytext=(6, 6))

    # The operating points on top, a marker per regime of the model.
    if points is not None:
        jg, jl = (points.jg, points.jl) if hasattr(points, "regime") else points
        jg = np.ravel(np.asarray(jg, float))
        jl = np.ravel(np.asarray(jl, float))
        if hasattr(points, "regime") and getattr(points, "model", model) == model:
            regime = np.ravel(points.regime)
        else:
            from . import classify
            regime = np.ravel(classify(jg, jl, **fluids, surface_tension=surface_tension,
                                       model=model).regime)
        codes = np.array([CODE_OF.get(str(r), -1) for r in regime])
        # Large marks with a dark edge, found on every region's light colour, over the curves.
        for c in range(-1, 6):
            here = codes == c
            if here.any():
                marker, colour = POINT_STYLE[c]
                ax.plot(jg[here], jl[here], marker, color=colour, markersize=10,
                        markeredgecolor="black", markeredgewidth=1.4, linestyle="none",
                        label=point_title(c), zorder=5)
                handles.append(Line2D([], [], marker=marker, color=colour, markeredgecolor="black",
                                      markeredgewidth=1.4, markersize=10, linestyle="none",
                                      label=point_title(c)))
        # Each point's name beside it (the row number from 1 unless names are given), where
        # there are few points in the window.
        inside = (jg >= jg_min) & (jg <= jg_max) & (jl >= jl_min) & (jl <= jl_max)
        if labels is not False:
            texts = [str(k + 1) for k in range(len(jg))] if labels is None else [str(t) for t in np.ravel(labels)]
            if len(texts) != len(jg):
                raise ValueError(f"labels: {len(texts)} names for {len(jg)} points")
            if inside.sum() <= LABEL_MAX:
                for x, y, text, keep in zip(jg, jl, texts, inside):
                    if keep:
                        ax.annotate(text, (x, y), textcoords="offset points", xytext=(8, 6),
                                    fontsize=9, color="#101010", zorder=6,
                                    bbox=dict(boxstyle="round,pad=0.15", facecolor="white",
                                              edgecolor="none", alpha=0.85))

    # The regions present, in the order SS, SW, I, A, DB, B, then the cells without one.
    present = set(np.unique(code).tolist())
    for c in [0, 1, 2, 3, 4, 5, -1]:
        if c in present:
            label = REGION_NAME[c] + (f" ({REGION_CODE[c]})" if c >= 0 else "")
            handles.append(Patch(facecolor=REGION_RGB[c], edgecolor="#b0b0b0", label=label))

    # The region names where the region map placed them (form 0 the name, 1 the code, 2 the
    # code on a box).
    if names:
        for c, column, row, form in regions["names"]:
            x = math.sqrt(xe[column] * xe[column + 1])
            y = math.sqrt(ye[row] * ye[row + 1])
            text = REGION_LABEL[c] if form == 0 else REGION_CODE[c]
            box = dict(boxstyle="square,pad=0.2", facecolor=REGION_RGB[c], edgecolor="#808080") \
                if form == 2 else None
            ax.text(x, y, text, ha="center", va="center", fontsize=11, color="#202020", bbox=box)

    ax.set_xlabel("JG vitesse superficielle du gaz (m/s)")
    ax.set_ylabel("JL vitesse superficielle du liquide (m/s)")
    ax.set_title(TITLES.get(model, model) + f"\ninclinaison {inclination:g}°, D = {diameter * 1000:g} mm",
                 fontsize=12)
    ax.grid(True, which="both", color="#505050", alpha=0.25, linewidth=0.5)
    if legend:
        ax.legend(handles=handles, title="Légende", loc="upper left", bbox_to_anchor=(1.01, 1.0),
                  fontsize=9, framealpha=1.0)
    return ax
