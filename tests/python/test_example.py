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


def readme_example():
    """The first code block of the README's Python section (indented by four spaces)."""
    readme = open(os.path.join(os.environ["REGMAP24_SOURCE_DIR"], "README.md")).read()
    lines = readme.split("## From Python\n", 1)[1].splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("    "))
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip() + "\n"


def test_readme_example_draws_the_map(tmp_path):
    code = readme_example()
    assert "regmap24.trace(" in code and len(code.splitlines()) <= 10
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                         timeout=300, cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "map.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert run.stdout.startswith("['")  # the regimes of the three points


def test_the_docstring_examples_hold():
    import doctest

    import numpy as np

    import regmap24

    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for name, obj in (("regmap24", regmap24), ("trace", regmap24.trace),
                      ("classify", regmap24.classify), ("plot_map", regmap24.plot_map)):
        test = parser.get_doctest(obj.__doc__, {"regmap24": regmap24, "np": np}, name,
                                  None, 0)
        assert test.examples, name
        runner.run(test)
    assert runner.failures == 0, "a docstring example does not hold (see above)"
