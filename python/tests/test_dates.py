"""Dates, time values and day arithmetic: to_datetime64, format, to_time,
from_time, add_days, diff_days (broadcast as numpy does) and check."""

import datetime

import numpy as np
import pandas as pd
import pytest

import datelib


def test_to_datetime64_kinds():
    assert datelib.to_datetime64("02/23/99", "MM/DD/YY") == np.datetime64("1999-02-23")
    assert np.isnat(datelib.to_datetime64("", "MM/DD/YY"))
    arr = datelib.to_datetime64(["02/23/99", None], "MM/DD/YY")
    assert arr.dtype == np.dtype("datetime64[D]") and np.isnat(arr[1])
    grid = datelib.to_datetime64(np.array([["990223"], ["000101"]], dtype="S6"), "YYMMDD")
    assert grid.shape == (2, 1) and grid[1, 0] == np.datetime64("2000-01-01")
    series = datelib.to_datetime64(pd.Series(["02/23/99", None], index=[3, 4], name="d"), "MM/DD/YY")
    assert series.dtype == np.dtype("datetime64[ns]") and series.name == "d" and list(series.index) == [3, 4]
    assert series.iloc[0] == pd.Timestamp("1999-02-23") and pd.isna(series.iloc[1])


def test_to_datetime64_beyond_pandas_dates_is_a_failure_not_nat():
    texts = pd.Series(["1600-01-01", "2000-01-01"])
    with pytest.raises(datelib.DateError, match="outside the dates of a pandas datetime"):
        datelib.to_datetime64(texts, "YYYY-MM-DD")
    assert datelib.to_datetime64(texts.to_numpy(), "YYYY-MM-DD")[0] == np.datetime64("1600-01-01")
    assert datelib.to_datetime64(texts, "YYYY-MM-DD", errors="coerce").isna().tolist() == [True, False]


@pytest.mark.parametrize("text, picture, unit, expected", [
    # The unit is the picture's: s with a time of day, ms/us/ns by FF's digits.
    ("1999-02-23 15:04", "YYYY-MM-DD HH:MI", None, np.datetime64("1999-02-23T15:04:00", "s")),
    ("02/23/1999 12:15 AM", "MM/DD/YYYY HH12:MI AM", None, np.datetime64("1999-02-23T00:15:00", "s")),
    ("1999-02-23 15:04:05.25", "YYYY-MM-DD HH:MI:SS.FF2", None, np.datetime64("1999-02-23T15:04:05.250", "ms")),
    ("1999-02-23 15:04:05.1234", "YYYY-MM-DD HH:MI:SS.FF4", None, np.datetime64("1999-02-23T15:04:05.123400", "us")),
    ("1999-02-23 15:04:05.123456789", "YYYY-MM-DD HH:MI:SS.FF", None,
     np.datetime64("1999-02-23T15:04:05.123456789", "ns")),
    # An offset gives the UTC instant; Z is UTC.
    ("1999-02-23T01:04:05+05:30", "YYYY-MM-DDTHH:MI:SSOF", None, np.datetime64("1999-02-22T19:34:05", "s")),
    ("1999-02-23T15:04:05Z", "YYYY-MM-DDTHH:MI:SSOF", None, np.datetime64("1999-02-23T15:04:05", "s")),
    # A unit given: the fraction cut (not rounded), the date alone with D,
    # and a day number's fraction as its time of day.
    ("1999-02-23 15:04:05.999", "YYYY-MM-DD HH:MI:SS.FF3", "s", np.datetime64("1999-02-23T15:04:05", "s")),
    ("1969-12-31 23:59:59.999", "YYYY-MM-DD HH:MI:SS.FF3", "s", np.datetime64("1969-12-31T23:59:59", "s")),
    ("1999-02-23 15:04", "YYYY-MM-DD HH:MI", "D", np.datetime64("1999-02-23", "D")),
    ("36214.5", "EXCEL", "s", np.datetime64("1999-02-23T12:00:00", "s")),
    ("0001-01-01 00:00", "YYYY-MM-DD HH:MI", "us", np.datetime64("0001-01-01T00:00", "us")),
])
def test_to_datetime64_keeps_the_time_of_day(text, picture, unit, expected):
    got = datelib.to_datetime64([text], picture, unit=unit)
    assert got.dtype == expected.dtype and got[0] == expected


def test_to_datetime64_times_in_pandas_and_beyond_ns():
    series = datelib.to_datetime64(pd.Series(["1999-02-23 15:04:05.5", None]), "YYYY-MM-DD HH:MI:SS.FF1")
    assert series.dtype == np.dtype("datetime64[ns]") and series.iloc[0] == pd.Timestamp("1999-02-23 15:04:05.5")
    assert pd.isna(series.iloc[1])
    aware = datelib.to_datetime64(pd.Series(["1999-02-23T15:04:05+05:30"]), "YYYY-MM-DDTHH:MI:SSOF")
    assert str(aware.dtype) == "datetime64[ns, UTC]" and aware.iloc[0] == pd.Timestamp("1999-02-23 09:34:05Z")
    # ns holds 1677 to 2262: beyond them a failure, never a wrapped value.
    with pytest.raises(datelib.DateError, match=r"outside the times of a datetime64\[ns\]"):
        datelib.to_datetime64(["2262-04-12 00:00"], "YYYY-MM-DD HH:MI", unit="ns")
    assert datelib.to_datetime64(["2262-04-11 23:47"], "YYYY-MM-DD HH:MI", unit="ns")[0] == \
        np.datetime64("2262-04-11T23:47", "ns")
    with pytest.raises(datelib.DateError, match="outside the times"):
        datelib.to_datetime64(pd.Series(["9999-12-31 00:00"]), "YYYY-MM-DD HH:MI")


@pytest.mark.parametrize("call, message", [
    (lambda: datelib.to_datetime64(["x"], "YYYY-MM-DD", unit="h"), "unit must be"),
    (lambda: datelib.to_datetime64(["x"], "YYYY-MM-DD HH:MI|YYYY-MM-DD HH:MIOF"), "some of its pictures name a UTC"),
])
def test_to_datetime64_refuses_a_unit_it_cannot_give(call, message):
    with pytest.raises(ValueError, match=message):
        call()
    # The dates alone of a list that mixes offsets read.
    assert datelib.to_datetime64(["1999-02-23 15:04Z"], "YYYY-MM-DD HH:MI|YYYY-MM-DD HH:MIOF", unit="D")[0] == \
        np.datetime64("1999-02-23")


def test_format_writes_the_time_of_day():
    import datetime as dt
    ns = np.array(["1999-02-23T15:04:05.123456789", "NaT", "1969-12-31T23:59:59.5"], dtype="datetime64[ns]")
    assert datelib.format(ns, "YYYY-MM-DD HH:MI:SS.FF").tolist() == [
        "1999-02-23 15:04:05.123456789", None, "1969-12-31 23:59:59.5"]
    assert datelib.format(ns[:1], "MM/DD/YYYY HH12:MI:SS.FF2 AM")[0] == "02/23/1999 03:04:05.12 PM"
    # Naive values are UTC where the picture names an offset; aware ones
    # their own offset.
    assert datelib.format(np.datetime64("1999-02-23T15:04:05"), "YYYY-MM-DDTHH:MI:SSOF") == "1999-02-23T15:04:05Z"
    kolkata = pd.Series(pd.to_datetime(["1999-02-23 15:04:05.5", None])).dt.tz_localize("Asia/Kolkata")
    assert datelib.format(kolkata, "YYYY-MM-DD HH:MI:SS.FF3 TZH:TZM").tolist() == ["1999-02-23 15:04:05.500 +05:30", None]
    mixed = [dt.datetime(1999, 2, 23, 1, 2, 3, 456789, tzinfo=dt.timezone(dt.timedelta(hours=-5))),
             dt.date(2000, 1, 1), pd.Timestamp("2001-01-01 00:00:00.000000001")]
    assert datelib.format(mixed, "YYYY-MM-DD HH:MI:SS.FF OF") == [
        "1999-02-23 01:02:03.456789 -05:00", "2000-01-01 00:00:00.0 Z", "2001-01-01 00:00:00.000000001 Z"]
    # What to_datetime64 reads, format writes back (as the same instant).
    texts = ["1999-02-23T15:04:05.123+05:30", "2024-02-29T23:59:59.999Z"]
    back = datelib.format(datelib.to_datetime64(texts, "YYYY-MM-DDTHH:MI:SS.FF3OF"), "YYYY-MM-DDTHH:MI:SS.FF3OF")
    assert back.tolist() == ["1999-02-23T09:34:05.123Z", "2024-02-29T23:59:59.999Z"]


def test_format_from_every_kind_of_date():
    assert datelib.format(datetime.date(1999, 2, 23), "MM/DD/YY") == "02/23/99"
    assert datelib.format(datetime.datetime(1999, 2, 23, 23, 59), "YYYYMMDD") == "19990223"
    assert datelib.format(np.datetime64("1999-02-23T23:00"), "YYYYMMDD") == "19990223"
    assert datelib.format(pd.Timestamp("2024-02-29"), "D MON YYYY") == "29 FEB 2024"
    assert datelib.format(None, "YYYYMMDD") is None
    assert datelib.format([datetime.date(2000, 1, 1), None, pd.NaT], "YYMMDD") == ["000101", None, None]
    ns = np.array(["1969-12-31T23:59:59", "NaT"], dtype="datetime64[ns]")
    assert datelib.format(ns, "YYYY-MM-DD").tolist() == ["1969-12-31", None]  # floored to the day
    series = pd.Series(pd.to_datetime(["2024-01-01", None]), name="d")
    assert datelib.format(series, "YYYYMMDD").tolist() == ["20240101", None]
    aware = pd.Series(pd.to_datetime(["2024-01-01 02:00"]).tz_localize("UTC").tz_convert("America/New_York"))
    assert datelib.format(aware, "YYYYMMDD").tolist() == ["20231231"]  # its local date
    with pytest.raises(TypeError, match=r"dates\[1\] is str, not a date"):
        datelib.format([datetime.date(2000, 1, 1), "2000-01-01"], "YYYYMMDD")


def test_format_fails_for_years_the_picture_cannot_hold():
    with pytest.raises(datelib.DateError, match=r"1 of 2 dates failed; first at index 1: .*outside the years"):
        datelib.format([datetime.date(2000, 1, 1), datetime.date(1950, 1, 1)], "YYMMDD")
    assert datelib.format([datetime.date(1950, 1, 1)], "YYMMDD", window=1950) == ["500101"]


@pytest.mark.parametrize("text,picture,tz,rules,expected", [
    ("19990223", "YYYYMMDD", "EST5EDT", "a", 919746000),
    ("19990223", "YYYYMMDD", "UTC0", "a", 919728000),
    ("19990704", "YYYYMMDD", "EST5EDT", "a", 931060800),  # midnight in daylight time
    ("19990704", "YYYYMMDD", "EST5EDT", "b", 931064400),  # rule set B reads it in standard time
    ("19700101", "YYYYMMDD", "UTC0", "a", 0),
    ("19691231", "YYYYMMDD", "UTC0", "a", None),  # before the span
    ("20380119", "YYYYMMDD", "UTC0", "a", 2147472000),
    ("20380120", "YYYYMMDD", "UTC0", "a", None),  # after it
])
def test_to_time_and_back(text, picture, tz, rules, expected):
    if expected is None:
        with pytest.raises(datelib.DateError, match="no time value"):
            datelib.to_time(text, picture, tz=tz, rules=rules)
        return
    assert datelib.to_time(text, picture, tz=tz, rules=rules) == expected
    assert datelib.from_time(expected, picture, tz=tz, rules=rules) == text


def test_to_time_reads_tz_once_a_call(monkeypatch):
    monkeypatch.setenv("TZ", "PST8PDT")
    assert datelib.to_time("19990223", "YYYYMMDD") == 919756800
    monkeypatch.delenv("TZ")
    assert datelib.to_time("19990223", "YYYYMMDD") == 919746000  # rule set A's zone: 5 hours west
    assert datelib.to_time("19990223", "YYYYMMDD", rules="b") == 919756800
    with pytest.raises(ValueError, match="tz \"Mars/Olympus\" is not understood"):
        datelib.to_time("19990223", "YYYYMMDD", tz="Mars/Olympus")
    with pytest.raises(ValueError, match="rules needs a or b, not"):
        datelib.to_time("19990223", "YYYYMMDD", rules="c")


def test_time_values_keep_missing_values_in_every_kind():
    texts = ["19990223", None]
    assert datelib.to_time(texts, "YYYYMMDD") == [919746000, None]
    masked = datelib.to_time(np.array(texts, dtype=object), "YYYYMMDD")
    assert isinstance(masked, np.ma.MaskedArray) and masked.mask.tolist() == [False, True]
    series = datelib.to_time(pd.Series(texts), "YYYYMMDD")
    assert series.dtype == pd.Int64Dtype() and series.isna().tolist() == [False, True]
    # ... and back, from each of them and from whole floats with NaN
    for values in (series, masked, [919746000, None], pd.Series([919746000.0, np.nan])):
        out = datelib.from_time(values, "YYYYMMDD")
        assert list(out) == ["19990223", None]
    with pytest.raises(datelib.DateError, match="outside the span of time values"):
        datelib.from_time([-1], "YYYYMMDD")
    for bad in (1.5, 1e30, np.inf):
        with pytest.raises(TypeError, match=r"values\[0\] is .*, not a whole number"):
            datelib.from_time(np.array([bad]), "YYYYMMDD")


def test_add_days_broadcasts():
    assert datelib.add_days("99/02/23", "YY/MM/DD", 7) == "99/03/02"
    assert datelib.add_days("99/02/23", "YY/MM/DD", [-1, 1]) == ["99/02/22", "99/02/24"]
    assert datelib.add_days(["99/02/28", "00/02/28"], "YY/MM/DD", 1) == ["99/03/01", "00/02/29"]
    grid = datelib.add_days(np.array(["99/02/23", "99/12/31"]), "YY/MM/DD", np.array([[0], [1]]))
    assert grid.shape == (2, 2) and grid.tolist() == [["99/02/23", "99/12/31"], ["99/02/24", "00/01/01"]]
    series = datelib.add_days(pd.Series(["99/02/23", None], index=[7, 8]), "YY/MM/DD", np.array([1, 2]))
    assert list(series.index) == [7, 8] and series.tolist() == ["99/02/24", None]
    with pytest.raises(datelib.DateError, match="outside the years of YY/MM/DD"):
        datelib.add_days("79/12/31", "YY/MM/DD", 1)
    with pytest.raises(ValueError, match="do not broadcast"):
        datelib.add_days(["99/02/23"] * 3, "YY/MM/DD", [1, 2])
    with pytest.raises(TypeError, match=r"days\[0\] is str"):
        datelib.add_days("99/02/23", "YY/MM/DD", ["1"])


def test_diff_days_broadcasts_and_names_the_text_that_failed():
    assert datelib.diff_days("19990223", ["19990301", "20000223"], "YYYYMMDD") == [6, 365]
    assert datelib.diff_days(["19990301", None], "19990223", "YYYYMMDD") == [-6, None]
    masked = datelib.diff_days(np.array(["19990223"]), np.array(["", "19990224"]), "YYYYMMDD")
    assert masked.mask.tolist() == [True, False] and masked[1] == 1
    with pytest.raises(datelib.DateError, match=r"first at index 1: '19990230': second text: not a calendar"):
        datelib.diff_days("19990223", ["19990224", "19990230"], "YYYYMMDD")


def test_check_reports_counts_reasons_and_first_failures():
    texts = ["02/23/99", "02/30/99", None, "2/3/99", "02/31/99", "", "12/31/99"]
    r = datelib.check(pd.Series(texts, index=list("abcdefg")), "MM/DD/YY", examples=2)
    assert (r.total, r.read, r.missing, r.failed, r.ok) == (7, 2, 2, 3, False)
    assert r.reasons == {"not a calendar date": 2, "not laid out as MM/DD/YY": 1}
    assert r.failures == [("b", "02/30/99", "not a calendar date"), ("d", "2/3/99", "not laid out as MM/DD/YY")]
    assert datelib.check([], "MM/DD/YY").ok


@pytest.mark.parametrize("text,rules,expected", [
    ("1999-04-04 01:59", "a", 923209140),
    ("1999-04-04 02:30", "a", None),  # the hour the spring change skips
    ("1999-04-04 03:00", "a", 923209200),
    ("1999-10-31 01:30", "a", 941347800),  # repeated: the earlier, daylight time
    ("1999-04-04 02:30", "b", 923211000),  # rule set B reads standard time
])
def test_times_of_day_across_the_changes(text, rules, expected):
    if expected is None:
        with pytest.raises(datelib.DateError, match="not a local time"):
            datelib.to_time(text, "YYYY-MM-DD HH:MI", tz="EST5EDT", rules=rules)
        return
    assert datelib.to_time(text, "YYYY-MM-DD HH:MI", tz="EST5EDT", rules=rules) == expected
    assert datelib.from_time(expected, "YYYY-MM-DD HH:MI", tz="EST5EDT") == (
        text if rules == "a" else "1999-04-04 03:30")


def test_times_of_day_convert():
    assert datelib.convert("1999-02-23 13:45:10", "YYYY-MM-DD HH:MI:SS", "MM/DD/YY HH:MI") == "02/23/99 13:45"
    assert datelib.convert("1999-02-23 13:45:10", "YYYY-MM-DD HH:MI:SS", "YYYYMMDD") == "19990223"
    with pytest.raises(ValueError, match="to_picture \"YYYY-MM-DD HH:MI\" writes a time of day that \"YYYYMMDD\" does not read"):
        datelib.convert("19990223", "YYYYMMDD", "YYYY-MM-DD HH:MI")
