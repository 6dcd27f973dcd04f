"""The example examples/plot_map.py runs and writes a PNG of the map."""

import os
import subprocess
import sys

import matplotlib.image


def test_plot_map_example_writes_a_png(tmp_path):
    script = os.path.join(os.environ["REGMAP24_SOURCE_DIR"], "examples", "plot_map.py")
    png = tmp_path / "map.png"
    run = subprocess.run([sys.executable, script, "--inclination", "1", "--output", str(png)],
                         capture_output=True, text=True, timeout=300, cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    image = matplotlib.image.imread(png)
    assert image.shape[:2] == (600, 800)
    # Not a blank page: the shaded regions and the curves give many colours.
    assert len({tuple(p) for p in image.reshape(-1, image.shape[2])[::97]}) > 10
