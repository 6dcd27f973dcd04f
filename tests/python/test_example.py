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


def run_script(name, *args, cwd):
    script = os.path.join(os.environ["REGMAP24_SOURCE_DIR"], "examples", name)
    run = subprocess.run([sys.executable, script, *args], capture_output=True, text=True,
                         timeout=300, cwd=cwd)
    assert run.returncode == 0, run.stderr
    return run


# Every fluid property of the case is an option of the examples, and reaches the model: a
# dense gas over a viscous liquid draws another map than air and water.
FLUIDS = ["--gas-density", "30", "--liquid-density", "850", "--gas-viscosity", "1.2e-5",
          "--liquid-viscosity", "0.02", "--surface-tension", "0.03"]


def test_the_examples_take_every_fluid_property(tmp_path):
    default = run_script("compare_models.py", "--points", "40", "--output", str(tmp_path / "a.png"),
                         cwd=tmp_path).stdout
    oil_gas = run_script("compare_models.py", "--points", "40", "--output", str(tmp_path / "b.png"),
                         *FLUIDS, cwd=tmp_path).stdout
    assert default.split("%")[0] != oil_gas.split("%")[0], (default, oil_gas)
    run_script("plot_map.py", "--output", str(tmp_path / "c.png"), cwd=tmp_path)
    run_script("plot_map.py", "--output", str(tmp_path / "d.png"), *FLUIDS, cwd=tmp_path)
    a = matplotlib.image.imread(tmp_path / "c.png")
    b = matplotlib.image.imread(tmp_path / "d.png")
    assert a.shape == b.shape and (a != b).any()
    # An implausible value warns in the command's words, and the example still draws.
    run = run_script("plot_map.py", "--output", str(tmp_path / "e.png"), "--diameter", "200", cwd=tmp_path)
    assert "diameter 200 m: did you mean 200 mm?" in run.stderr
