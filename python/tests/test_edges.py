"""Results that are never cut, wrapped, shifted or lost: the widths of
numpy texts, numbers beyond int64, the ends of pandas' datetimes, bytes
after a NUL, failures that cross processes, and a TZ of any bytes."""

import concurrent.futures
import os
import pickle
import subprocess
import sys
import tracemalloc

import numpy as np
import pandas as pd
import pytest

import datelib

# Pictures whose texts vary in width, and dates that give their longest.
VARIABLE = ["M/D/YY", "M/D/YYYY", "D.M.YYYY", "D MON YYYY", "MON D, YYYY", "YYYY-M-D", "EXCEL", "EXCEL1904"]
LONGEST = ["19991231", "20001231", "99991231", "19991010", "19990101"]


@pytest.mark.parametrize("target", VARIABLE)
@pytest.mark.parametrize("dtype", ["U", "S"])
def test_fixed_width_results_hold_the_longest_text(target, dtype):
    # Objects have no width: what they give is what U and S must hold whole.
    texts = np.array(LONGEST[:1] + LONGEST, dtype=object)
    want = datelib.convert(texts, "YYYYMMDD", target, window=1930, errors="coerce").tolist()
    narrow = np.array(texts.tolist(), dtype=dtype)
    got = datelib.convert(narrow, "YYYYMMDD", target, window=1930, errors="coerce").tolist()
    if dtype == "S":
        got = [g.decode() for g in got]
    assert got == [w or "" for w in want]


@pytest.mark.parametrize("call,expected", [
    (lambda: datelib.convert(np.array(["99991231", "21731014"]), "YYYYMMDD", "EXCEL"), ["2958465", "100000"]),
    (lambda: datelib.convert(np.array(["02/23/99"]), "MM/DD/YY", "EXCEL", window=1900), ["36214"]),
    (lambda: datelib.add_days(np.array(["29221"]), "EXCEL", 100000), ["129221"]),
    (lambda: datelib.add_days(np.array([b"1"]), "EXCEL1904", 2957002), [b"2957003"]),
])
def test_numpy_results_are_whole(call, expected):
    assert call().tolist() == expected


BEYOND = [2**64 - 1, 2**63]


@pytest.mark.parametrize("days", [
    np.array(BEYOND, dtype=np.uint64), pd.Series(BEYOND, dtype="UInt64"), np.uint64(2**64 - 1), 2**63, -(2**70),
    [2**63, 1],
])
def test_day_counts_beyond_int64_fail_their_row(days):
    out = datelib.add_days("19990223", "YYYYMMDD", days, errors="coerce")
    flat = np.atleast_1d(np.asarray(out, dtype=object))
    assert not any(v == "19990222" for v in flat)  # never wrapped
    with pytest.raises(datelib.DateError, match="outside the years of YYYYMMDD"):
        datelib.add_days("19990223", "YYYYMMDD", days)


@pytest.mark.parametrize("values", [np.array([2**64 - 1], dtype=np.uint64), [2**64 - 1],
                                    pd.Series([2**64 - 1], dtype="UInt64")])
def test_time_values_beyond_int64_are_reported_as_given(values):
    with pytest.raises(datelib.DateError) as caught:
        datelib.from_time(values, "YYYYMMDD")
    assert caught.value.text == 2**64 - 1 and caught.value.reason == "outside the span of time values"
    assert datelib.from_time(np.array([919746000], dtype=np.uint32), "YYYYMMDD").tolist() == ["19990223"]


@pytest.mark.parametrize("text,read", [
    ("16770921", False), ("16770922", True), ("22620411", True), ("22620412", False),
])
def test_the_first_and_last_days_of_pandas_datetimes(text, read):
    got = datelib.to_datetime64(pd.Series([text]), "YYYYMMDD", errors="coerce")
    assert (got.iloc[0] == pd.Timestamp(text)) if read else pd.isna(got.iloc[0])


@pytest.mark.parametrize("item,expected", [
    (b"02/23/99\x00junk", b""),  # the NUL and what follows are the text's
    (b"\x0002/23/99", b""),
    (b"02/23/99", b"1999-02-23"),  # numpy's trailing padding is not
])
def test_bytes_after_a_nul_are_part_of_the_text(item, expected):
    texts = np.array([item, b"02/23/99\x00\x00\x00\x00\x00\x00"], dtype="S14")
    got = datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD", errors="coerce")
    assert got.tolist() == [expected, b"1999-02-23"]


def test_failures_pickle_with_every_attribute():
    with pytest.raises(datelib.DateError) as caught:
        datelib.convert(pd.Series(["02/23/99", "02/30/99"], index=["a", "b"]), "MM/DD/YY", "YYYYMMDD")
    error = pickle.loads(pickle.dumps(caught.value))
    assert type(error) is datelib.DateError and str(error) == str(caught.value)
    for name in ("failed", "total", "noun", "index", "text", "reason", "reasons"):
        assert getattr(error, name) == getattr(caught.value, name)
    report = datelib.check(["02/30/99", None, "x"], "MM/DD/YY")
    assert pickle.loads(pickle.dumps(report)) == report


def convert_in_worker(text):
    return datelib.convert(text, "MM/DD/YY", "YYYYMMDD")


@pytest.mark.skipif(os.environ.get("DATELIB_SANITIZED") == "1", reason="worker processes under a sanitizer")
def test_a_worker_process_raises_date_error():
    with concurrent.futures.ProcessPoolExecutor(max_workers=1) as pool:
        assert pool.submit(convert_in_worker, "02/23/99").result() == "19990223"
        with pytest.raises(datelib.DateError) as caught:
            pool.submit(convert_in_worker, "02/30/99").result()
    assert caught.value.reason == "not a calendar date" and caught.value.index == 0


TZ_BYTES = b"Europe/Par\xe9s"


def run_with_tz(code):
    env = dict(os.environ, TZ=TZ_BYTES.decode("latin-1"))
    env = {k.encode(): v.encode("latin-1" if k == "TZ" else "utf-8", "surrogateescape") for k, v in env.items()}
    return subprocess.run([sys.executable, "-W", "error::RuntimeWarning", "-c", "import datelib\n" + code],
                          env=env, capture_output=True, text=True, check=False)


def test_a_tz_of_any_bytes_is_read_only_where_a_zone_is_used():
    quiet = run_with_tz("print(datelib.convert('02/23/99', 'MM/DD/YY', 'YYYY-MM-DD'))\n"
                        "print(datelib.check(['02/23/99'], 'MM/DD/YY').read)\n"
                        "print(datelib.add_days('19990223', 'YYYYMMDD', 1))")
    assert (quiet.returncode, quiet.stdout.split()) == (0, ["1999-02-23", "1", "19990224"]), quiet.stderr
    zoned = run_with_tz("datelib.to_time('19990223', 'YYYYMMDD')")
    assert zoned.returncode != 0
    assert 'RuntimeWarning: TZ "Europe/Par\\xe9s" is not understood' in zoned.stderr
    assert "UnicodeDecodeError" not in zoned.stderr


@pytest.mark.parametrize("call,kind,message", [
    (lambda: datelib.convert("02/23/99", "MM/DD/YY\udc80", "YYYYMMDD"), ValueError, "picture .* lone surrogate"),
    (lambda: datelib.convert("02/23/99", "MM/DD/YY", "YYYY\udc80"), ValueError, "to_picture .* lone surrogate"),
    (lambda: datelib.to_time("19990223", "YYYYMMDD", tz="Europe/\udc80"), ValueError, "tz .* lone surrogate"),
    (lambda: datelib.add_days(pd.Series(["19990223"] * 3), "YYYYMMDD", [1, 2]), ValueError,
     r"texts of shape \(3,\) and days of shape \(2,\) do not broadcast"),
])
def test_arguments_refused_by_name(call, kind, message):
    with pytest.raises(kind, match=message):
        call()


def test_kinds_kept_and_taken():
    strings = pd.Series(["02/23/99", None, "02/30/99"], dtype="string", name="born")
    out = datelib.convert(strings, "MM/DD/YY", "YYYY-MM-DD", errors="coerce")
    assert out.dtype == strings.dtype and out.name == "born" and out.isna().tolist() == [False, True, True]
    assert datelib.check(["x", "y", "z"], "MM/DD/YY", examples=np.int64(2)).failures[1][0] == 1


# Spreadsheet day numbers come as numbers: int and float columns (NaN
# missing), read as their texts; a fraction is a time of day where the
# target has one, else not a whole day.
@pytest.mark.parametrize("call,expected", [
    (lambda: datelib.to_datetime64(pd.Series([36214.0, np.nan, 32181.0]), "EXCEL"),
     pd.Series(pd.to_datetime(["1999-02-23", None, "1988-02-08"]))),
    (lambda: datelib.to_datetime64(pd.Series([36214, None], dtype="Int64"), "EXCEL1904|EXCEL", first_match=True),
     pd.Series(pd.to_datetime(["2003-02-24", None]))),
    (lambda: datelib.convert(np.array([36214.5, 1.0]), "EXCEL", "YYYY-MM-DD HH:MI").tolist(),
     ["1999-02-23 12:00", "1900-01-01 00:00"]),
    (lambda: datelib.convert([36214, "36214.0", None], "EXCEL", "YYYYMMDD"), ["19990223", "19990223", None]),
    (lambda: datelib.to_time(np.uint64(36214), "EXCEL", tz="UTC0"), 919728000),
    (lambda: datelib.to_time(36214.25, "EXCEL", tz="UTC0"), 919728000 + 6 * 3600),
    (lambda: datelib.check(pd.Series([36214.5, 36214.0, np.nan]), "EXCEL").reasons, {"not a whole day": 1}),
    (lambda: datelib.diff_days(np.array([36214]), 36221.0, "EXCEL").tolist(), [7]),
])
def test_day_numbers_as_numbers(call, expected):
    got = call()
    if isinstance(expected, pd.Series):
        pd.testing.assert_series_equal(got, expected, check_names=False)
    else:
        assert got == expected


def test_numbers_are_texts_only_for_day_numbers():
    with pytest.raises(TypeError, match="texts must hold texts"):
        datelib.convert(np.array([19990223]), "YYYYMMDD", "YYYY-MM-DD")
    with pytest.raises(datelib.DateError, match="not a whole day"):
        datelib.to_datetime64(pd.Series([36214.5]), "EXCEL")


def test_check_counts_without_an_array_of_dates():
    # A million texts: an array of their dates would take 8 MB.
    texts = np.full(1_000_000, b"02/23/99", dtype="S8")
    tracemalloc.start()
    try:
        report = datelib.check(texts, "MM/DD/YY")
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert report.read == 1_000_000
    assert peak < 1_000_000
