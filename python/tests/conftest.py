import os

import pytest


@pytest.fixture(autouse=True)
def eastern_tz(monkeypatch):
    """Every test runs under one known zone, as a program built on the C
    functions would under TZ=EST5EDT."""
    monkeypatch.setenv("TZ", "EST5EDT")


@pytest.fixture
def datepic():
    path = os.environ.get("DATEPIC")
    if not path or not os.path.exists(path):
        pytest.skip("datepic not built (DATEPIC names it)")
    return path
