"""The package's stubs: mypy --strict takes a typed program's calls and
refuses wrong ones, and stubtest finds the stubs true to the package."""

import os
import pathlib
import site
import subprocess
import sys

import pytest

import datelib

HERE = pathlib.Path(__file__).parent / "typing"

pytest.importorskip("mypy", reason="mypy not installed (apt-get install mypy)")
pytestmark = pytest.mark.skipif(os.environ.get("DATELIB_SANITIZED") == "1", reason="mypy under a sanitizer")


def run(module, *args, cwd):
    # The package as this interpreter imports it: from a build tree, named
    # on the paths; installed, found by mypy in site-packages, which may
    # not be named in MYPYPATH.
    package_root = str(pathlib.Path(datelib.__file__).parent.parent)
    env = dict(os.environ)
    if package_root not in site.getsitepackages() + [site.getusersitepackages()]:
        env.update(MYPYPATH=package_root, PYTHONPATH=package_root)
    return subprocess.run([sys.executable, "-m", module, "--config-file" if module == "mypy" else "--mypy-config-file",
                           str(HERE / "mypy.ini"), *args], cwd=cwd, env=env, capture_output=True, text=True,
                          check=False)


def test_mypy_takes_typed_calls_and_refuses_wrong_ones(tmp_path):
    good = run("mypy", "--cache-dir", str(tmp_path / "cache"), str(HERE / "uses.py"), cwd=tmp_path)
    assert good.returncode == 0, good.stdout + good.stderr
    bad = run("mypy", "--cache-dir", str(tmp_path / "cache"), str(HERE / "refused.py"), cwd=tmp_path)
    lines = (HERE / "refused.py").read_text().splitlines()
    refused = {k + 1 for k, line in enumerate(lines) if line.endswith("# refused")}
    flagged = {int(line.split(":")[1]) for line in bad.stdout.splitlines() if ": error:" in line}
    assert flagged == refused, bad.stdout


def test_stubs_agree_with_the_package(tmp_path):
    result = run("mypy.stubtest", "datelib", "--allowlist", str(HERE / "stubtest_allowlist.txt"), cwd=tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr
