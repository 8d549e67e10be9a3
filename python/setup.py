"""Builds datelib._datelib with the project's own CMake build (the same
sources and flags as the libraries), for pip:

    python3 -m pip install --no-build-isolation ./python

Needs CMake 3.25, Ninja, a C++20 compiler, pybind11 and numpy.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent.parent  # the project's root: CMakeLists.txt


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        f"-DDATELIB_PYTHON={sys.executable}", "-DDATELIB_BUILD_PYTHON=ON",
                        "-DDATELIB_BUILD_TESTS=OFF", "-DDATELIB_BUILD_BENCHMARKS=OFF",
                        "-DDATELIB_BUILD_PROGRAMS=OFF", "-DDATELIB_BUILD_SQLITE=OFF", "-DDATELIB_INSTALL=OFF"],
                       check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "datelib-python", "-j", str(os.cpu_count() or 1)],
                       check=True)
        built = next((build / "python" / "datelib").glob("_datelib*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(ext_modules=[CMakeExtension("datelib._datelib")], cmdclass={"build_ext": CMakeBuild})
