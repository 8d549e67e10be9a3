"""Real zones: tz= and the TZ variable as zone names and POSIX rule
strings, the kinds of local time, and the default zone with a warning."""

import warnings

import numpy as np
import pandas as pd
import pytest

import datelib


pytestmark = pytest.mark.skipif(not datelib.real_zones, reason="datelib built without datelib-tz")


@pytest.mark.parametrize("tz,text,picture,expected", [
    ("EST5EDT", "19990223", "YYYYMMDD", 919746000),  # the classic grammar keeps its rules
    ("Europe/Paris", "19990223", "YYYYMMDD", 919724400),
    (":Asia/Kolkata", "19990223", "YYYYMMDD", 919708200),
    ("<+0530>-5:30", "19990223", "YYYYMMDD", 919708200),
    ("CET-1CEST,M3.5.0,M10.5.0/3", "20240331 03:00", "YYYYMMDD HH:MI", 1711846800),  # just after the change
    ("America/Sao_Paulo", "20181104", "YYYYMMDD", 1541300400),  # the day starts at 01:00 -02
    ("America/New_York", "20241103 01:30", "YYYYMMDD HH:MI", 1730611800),  # repeated: the earlier
])
def test_to_time_in_real_zones(tz, text, picture, expected):
    assert datelib.to_time(text, picture, tz=tz) == expected


def test_a_skipped_time_fails_and_coerces_to_missing():
    texts = pd.Series(["20240310 01:30", "20240310 02:30", None])
    with pytest.raises(datelib.DateError, match=r"first at index 1: '20240310 02:30': not a local time") as e:
        datelib.to_time(texts, "YYYYMMDD HH:MI", tz="America/New_York")
    assert e.value.reasons == {"not a local time": 1}
    got = datelib.to_time(texts, "YYYYMMDD HH:MI", tz="America/New_York", errors="coerce")
    assert got.dtype == "Int64" and got.isna().tolist() == [False, True, True]


@pytest.mark.skipif(not datelib.real_zones, reason="built without zone names")
def test_a_repeated_time_is_the_instant_asked_for():
    # 01:30 on 2024-11-03 in New York: EDT, then an hour later EST.
    assert datelib.to_time("20241103 01:30", "YYYYMMDD HH:MI", tz="America/New_York") == 1730611800
    assert datelib.to_time(["20241103 01:30"], "YYYYMMDD HH:MI", tz="America/New_York", repeated="later") == [
        1730615400]
    with pytest.raises(ValueError, match='repeated needs earlier or later, not "both"'):
        datelib.to_time("20241103", "YYYYMMDD", repeated="both")


def test_from_time_writes_local_times():
    values = np.array([1704067200, 1719792000])
    assert datelib.from_time(values, "YYYY-MM-DD HH:MI", tz="Australia/Lord_Howe").tolist() == [
        "2024-01-01 11:00", "2024-07-01 10:30"]


def test_tz_variable_is_read_as_a_zone_too(monkeypatch):
    monkeypatch.setenv("TZ", "Europe/Paris")
    assert datelib.to_time("19990223", "YYYYMMDD") == 919724400
    monkeypatch.setenv("TZ", "Mars/Olympus")
    with pytest.warns(RuntimeWarning, match=r"TZ \"Mars/Olympus\" is not understood \(.*\); "
                                            "using 5 hours west with daylight saving"):
        assert datelib.to_time("19990223", "YYYYMMDD") == 919746000
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning):
            datelib.to_time("19990223", "YYYYMMDD")


@pytest.mark.parametrize("tz", ["Mars/Olympus", "", "../../etc/passwd", "EST5EDT,M3.2.0", "ABC99"])
def test_an_unknown_tz_raises_naming_what_was_tried(tz):
    with pytest.raises(ValueError, match=r"tz \".*\" is not understood: .*(POSIX|zone)"):
        datelib.to_time("19990223", "YYYYMMDD", tz=tz)
