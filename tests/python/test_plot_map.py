"""regmap24.plot_map: the map of either model drawn with matplotlib. The colour of the
picture at points well inside a region (the regime the same a tenth of a decade around)
is the colour of that regime, at several slopes of each model; matplotlib is needed only
when plot_map is called."""
import os
import subprocess
import sys

import numpy as np
import pytest

import regmap24

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from regmap24 import _plot  # noqa: E402

PALETTE = {code: np.array(matplotlib.colors.to_rgb(rgb)) * 255 for code, rgb in _plot.REGION_RGB.items()}
CODE_OF = {code: c for c, code in _plot.REGION_CODE.items()}


def nearest_region(rgb):
    return min(PALETTE, key=lambda c: np.sum((PALETTE[c] - rgb) ** 2))


@pytest.mark.parametrize("model, slope, diameter", [
    ("td1976", 0.0, 0.05), ("td1976", 10.0, 0.05), ("td1976", -5.0, 0.05),
    ("barnea1987", -90.0, 0.1), ("barnea1987", -10.0, 0.05), ("barnea1987", 30.0, 0.05)])
def test_the_regions_have_the_colours_of_their_regimes(model, slope, diameter):
    fig, ax = plt.subplots(figsize=(8, 6), dpi=100)
    case = dict(inclination=slope, diameter=diameter)
    assert regmap24.plot_map(model=model, ax=ax, names=False, legend=False, grid=(50, 40, 4), **case) is ax
    ax.grid(False)  # the grid lines shade the colours they cross
    fig.canvas.draw()
    image = np.asarray(fig.canvas.buffer_rgba())[:, :, :3].astype(float)
    height = image.shape[0]

    # Points across the window, kept where the regime holds a tenth of a decade each way.
    jg, jl = np.meshgrid(np.logspace(-2, 2.5, 19), np.logspace(-2, 1.5, 15))
    factors = [(1, 1), (1.26, 1), (1 / 1.26, 1), (1, 1.26), (1, 1 / 1.26)]
    regimes = [regmap24.classify(jg * a, jl * b, model=model, **case).regime for a, b in factors]
    inside = np.all([r == regimes[0] for r in regimes[1:]], axis=0)
    seen = set()
    checked = 0
    for x, y, regime in zip(jg[inside], jl[inside], regimes[0][inside]):
        px, py = ax.transData.transform((x, y))
        # The traced curves of the 1976 map are lines over the regions: points next to one
        # are left out with the boundaries above, the rest are the regions' own colours.
        got = nearest_region(image[int(round(height - py)), int(round(px))])
        assert got == CODE_OF[str(regime)], (x, y, str(regime), _plot.REGION_CODE[got])
        seen.add(str(regime))
        checked += 1
    plt.close(fig)
    assert checked > 50 and len(seen) >= 3, (checked, seen)


def test_the_1976_curves_and_points_are_drawn_over_the_regions():
    fig, ax = plt.subplots()
    points = regmap24.classify([0.1, 2.0, 20.0], [0.05, 1.0, 3.0])
    regmap24.plot_map(ax=ax, points=points, grid=(20, 16, 2))
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert labels[:4] == ["Transition A", "Transition B", "Transition C", "Transition D"]
    assert "points de régime SS" in labels and "points de régime I" in labels and "intermittent (I)" in labels
    # Few points: each named beside its mark by its number, or by the names given.
    assert sorted(t.get_text() for t in ax.texts if t.get_text() in ("1", "2", "3")) == ["1", "2", "3"]
    fig3, ax3 = plt.subplots()
    regmap24.plot_map(ax=ax3, points=points, labels=["P-1", "P-2", "Well 7"], grid=(20, 16, 2))
    assert {"P-1", "P-2", "Well 7"} <= {t.get_text() for t in ax3.texts}
    plt.close(fig3)
    # Many points: no names.
    fig4, ax4 = plt.subplots()
    many = np.geomspace(0.01, 10, 31)
    regmap24.plot_map(ax=ax4, points=(many, many), grid=(20, 16, 2))
    assert not any(t.get_text() == "31" for t in ax4.texts)
    plt.close(fig4)
    with pytest.raises(ValueError, match="^labels: 2 names for 3 points"):
        regmap24.plot_map(points=points, labels=["a", "b"], grid=(20, 16, 2))
    assert ax.get_xlabel() == "JG vitesse superficielle du gaz (m/s)"
    # The unified model has no traced curves and no triple points.
    fig2, ax2 = plt.subplots()
    regmap24.plot_map(model="barnea1987", ax=ax2, grid=(20, 16, 2))
    assert not any(t.get_text().startswith("Transition") for t in ax2.get_legend().get_texts())
    plt.close(fig)
    plt.close(fig2)


def test_a_curve_not_traced_for_its_triple_point_says_so_in_the_key():
    # BD (JL 7.96 m/s) above a window to JL 5 m/s: D is not traced, and the colours show
    # its boundary below.
    fig, ax = plt.subplots()
    regmap24.plot_map(ax=ax, jl_max=5.0, grid=(20, 16, 2))
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert ("Transition D (non dessinée)\nnon tracée : point triple BD hors de la fenêtre ;\n"
            "les couleurs montrent où elle passe") in labels
    plt.close(fig)


def test_matplotlib_is_needed_only_by_plot_map():
    script = ("import sys\n"
              "sys.modules['matplotlib'] = None\n"
              "import regmap24\n"
              "regmap24.classify(1.0, 0.1)\n"
              "try:\n"
              "    regmap24.plot_map()\n"
              "except ImportError as e:\n"
              "    print(e)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=dict(os.environ), check=True)
    assert "matplotlib" in done.stdout and "plot_map" in done.stdout
