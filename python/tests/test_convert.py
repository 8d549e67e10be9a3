"""convert(): pictures, windows, every input kind, missing values, the
errors modes and the arguments refused."""

import pickle

import numpy as np
import pandas as pd
import pytest

import datelib

# (text, from, to, window, expected): None expects a failure.
CASES = [
    ("02/23/99", "MM/DD/YY", "YYYY-MM-DD", 1980, "1999-02-23"),
    ("02/23/79", "MM/DD/YY", "YYYY-MM-DD", 1980, "2079-02-23"),
    ("02/23/79", "MM/DD/YY", "YYYY-MM-DD", 1930, "1979-02-23"),
    ("990223", "YYMMDD", "D MON YYYY", 1980, "23 FEB 1999"),
    ("1/5/2024", "M/D/YYYY", "YYYYMMDD", 1980, "20240105"),
    ("feb 3, 1999", "MON D, YYYY", "MM/DD/YY", 1980, "02/03/99"),
    ("2000-02-29", "YYYY-MM-DD", "YY/MM/DD", 1980, "00/02/29"),
    ("1900-02-29", "YYYY-MM-DD", "YYYYMMDD", 1980, None),  # not a leap year
    ("1950-01-01", "YYYY-MM-DD", "YYMMDD", 1980, None),  # outside the window
    ("2/23/99", "MM/DD/YY", "YYYYMMDD", 1980, None),  # not laid out
    ("02/23/99 ", "MM/DD/YY", "YYYYMMDD", 1980, None),
]


@pytest.mark.parametrize("text,source,target,window,expected", CASES)
def test_pictures_and_windows(text, source, target, window, expected):
    if expected is None:
        with pytest.raises(datelib.DateError):
            datelib.convert(text, source, target, window=window)
        assert datelib.convert(text, source, target, window=window, errors="coerce") is None
    else:
        assert datelib.convert(text, source, target, window=window) == expected


@pytest.mark.parametrize("window,today,text,expected", [
    ("past", "2026-12-24", "12/24/26", "2026-12-24"),
    ("past", "2026-12-24", "12/25/26", "1926-12-25"),
    ("future", "2026-12-24", "12/23/26", "2126-12-23"),
    ("future", "2026-12-24", "01/01/27", "2027-01-01"),
    ("past", "2000-03-01", "02/29/00", "2000-02-29"),
])
def test_windows_that_follow_the_data(window, today, text, expected):
    assert datelib.convert(text, "MM/DD/YY", "YYYY-MM-DD", window=window, today=today) == expected


def test_every_input_kind_comes_back_in_its_kind():
    texts = ["02/23/99", "12/31/00"]
    want = ["19990223", "20001231"]
    assert datelib.convert(texts, "MM/DD/YY", "YYYYMMDD") == want
    assert datelib.convert(tuple(texts), "MM/DD/YY", "YYYYMMDD") == want

    u = datelib.convert(np.array(texts), "MM/DD/YY", "YYYYMMDD")
    assert u.dtype == np.dtype("U8") and u.tolist() == want
    s = datelib.convert(np.array(texts, dtype="S"), "MM/DD/YY", "YYYYMMDD")
    assert s.dtype == np.dtype("S8") and s.tolist() == [w.encode() for w in want]
    o = datelib.convert(np.array(texts, dtype=object), "MM/DD/YY", "YYYYMMDD")
    assert o.dtype == object and o.tolist() == want
    grid = datelib.convert(np.array([texts, texts]), "MM/DD/YY", "YYYYMMDD")
    assert grid.shape == (2, 2) and grid[1].tolist() == want
    assert datelib.convert(b"02/23/99", "MM/DD/YY", "YYYYMMDD") == b"19990223"

    series = pd.Series(texts, index=["a", "b"], name="born")
    out = datelib.convert(series, "MM/DD/YY", "YYYYMMDD")
    assert out.name == "born" and list(out.index) == ["a", "b"] and out.tolist() == want
    strings = datelib.convert(series.astype("string"), "MM/DD/YY", "YYYYMMDD")
    assert strings.tolist() == want
    index = datelib.convert(pd.Index(texts, name="i"), "MM/DD/YY", "YYYYMMDD")
    assert isinstance(index, pd.Index) and index.name == "i" and index.tolist() == want


def test_missing_values_stay_missing():
    texts = [None, float("nan"), np.nan, pd.NaT, pd.NA, "", "   ", "\t", "02/23/99"]
    out = datelib.convert(texts, "MM/DD/YY", "YYYYMMDD")
    assert out == [None] * 8 + ["19990223"]
    series = datelib.convert(pd.Series(texts, dtype=object), "MM/DD/YY", "YYYYMMDD")
    assert series.isna().tolist() == [True] * 8 + [False]
    assert datelib.convert(np.array(["", "02/23/99"]), "MM/DD/YY", "YYYYMMDD").tolist() == ["", "19990223"]
    assert datelib.convert(None, "MM/DD/YY", "YYYYMMDD") is None
    report = datelib.check(texts, "MM/DD/YY")
    assert (report.read, report.missing, report.failed) == (1, 8, 0)


def test_errors_raise_names_the_count_and_the_first():
    texts = ["02/23/99"] * 17 + ["02/30/99", "13/01/99"] + ["02/23/99"] * 981
    with pytest.raises(datelib.DateError) as caught:
        datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD")
    assert str(caught.value) == "2 of 1000 texts failed; first at index 17: '02/30/99': not a calendar date"
    assert isinstance(caught.value, ValueError)
    assert (caught.value.failed, caught.value.index, caught.value.text) == (2, 17, "02/30/99")
    assert caught.value.reasons == {"not a calendar date": 2}

    labelled = pd.Series(["02/23/99", "99/99/99"], index=[10, 20])
    with pytest.raises(datelib.DateError, match="first at index 20: '99/99/99': not a calendar date"):
        datelib.convert(labelled, "MM/DD/YY", "YYYYMMDD")
    with pytest.raises(datelib.DateError, match=r"first at index \(1, 0\)"):
        datelib.convert(np.array([["02/23/99"], ["x"]]), "MM/DD/YY", "YYYYMMDD")


@pytest.mark.parametrize("text,reason", [
    ("2/23/99", "not laid out as MM/DD/YY"),
    ("02/30/99", "not a calendar date"),
    ("02/23/2x", "not laid out as MM/DD/YY"),
])
def test_reasons(text, reason):
    with pytest.raises(datelib.DateError, match=f": {reason}$"):
        datelib.convert([text], "MM/DD/YY", "YYYYMMDD")


def test_writing_outside_the_target_years_says_so():
    with pytest.raises(datelib.DateError, match=r"outside the years of YY/MM/DD \(1980 to 2079\)$"):
        datelib.convert("19500101", "YYYYMMDD", "YY/MM/DD")


def test_coerce_and_keep():
    texts = np.array(["02/23/99", "02/30/99", "junk-long-text"], dtype=object)
    assert datelib.convert(texts, "MM/DD/YY", "YYYYMMDD", errors="coerce").tolist() == ["19990223", None, None]
    assert datelib.convert(texts, "MM/DD/YY", "YYYYMMDD", errors="keep").tolist() == [
        "19990223", "02/30/99", "junk-long-text"]
    kept = datelib.convert(texts.astype("U"), "MM/DD/YY", "YYYYMMDD", errors="keep")
    assert kept.dtype == np.dtype("U14") and kept.tolist() == ["19990223", "02/30/99", "junk-long-text"]
    kept = datelib.convert(texts.astype("S"), "MM/DD/YY", "YYYYMMDD", errors="keep")
    assert kept.tolist() == [b"19990223", b"02/30/99", b"junk-long-text"]


@pytest.mark.parametrize("texts,message", [
    (["02/23/99", 22399], r"texts\[1\] is int, not str"),
    (["02/23/99", b"02/23/99"], r"texts\[1\] is bytes, not str"),
    ([["02/23/99"]], r"texts\[0\] is list, not str"),
    ([{"a": 1}], r"texts\[0\] is dict, not str"),
    (3.5, "texts is float, not str"),
    (np.array([1, 2]), "texts must hold texts"),
])
def test_values_of_another_kind_raise_type_error(texts, message):
    with pytest.raises(TypeError, match=message):
        datelib.convert(texts, "MM/DD/YY", "YYYYMMDD")


@pytest.mark.parametrize("kwargs,message", [
    (dict(from_picture="YYYY"), "is not a date picture"),
    (dict(to_picture="MM/DD"), "is not a date picture"),
    (dict(from_picture="Y" * 17), "is not a date picture"),
    (dict(window=0), "window needs a year from 1 to 9900, past or future, not \"0\""),
    (dict(window=9901), "window needs a year from 1 to 9900"),
    (dict(window="recent"), "window needs a year from 1 to 9900, past or future, not \"recent\""),
    (dict(window=1980, today="2026-01-01"), "today is the reference date"),
    (dict(window="past", today="26-01-01"), "today needs a date as YYYY-MM-DD"),
    (dict(window="past", today="0050-01-01"), "today must lie in the years 100 to 9899"),
    (dict(errors="ignore"), "errors must be one of"),
])
def test_bad_arguments_raise_before_any_text_is_read(kwargs, message):
    args = dict(from_picture="MM/DD/YY", to_picture="YYYYMMDD")
    args.update(kwargs)
    bad_texts = [object()]  # would raise TypeError if it were read
    with pytest.raises(ValueError, match=message):
        datelib.convert(bad_texts, args.pop("from_picture"), args.pop("to_picture"), **args)


def test_hostile_texts_fail_cleanly():
    texts = ["\ud800", "\x00\x00", "é/é/éé", "0" * 100000, "02/23/99\x00", "🗓️"]
    out = datelib.convert(texts, "MM/DD/YY", "YYYYMMDD", errors="coerce")
    assert out == [None] * len(texts)
    u = np.array(["\x0002/23/99", "02/23/99"], dtype="U12")
    assert datelib.convert(u, "MM/DD/YY", "YYYYMMDD", errors="coerce").tolist() == ["", "19990223"]
    report = datelib.check(texts, "MM/DD/YY")
    assert report.failed == len(texts)


@pytest.mark.parametrize("texts, from_picture, to_picture, expected", [
    # U columns of texts that are ASCII in part: read and written four code
    # points at a time until the first that is not.
    (["1999年02月23日", "2000年12月31日", "02/23/99"], "YYYY年MM月DD日", "MM/DD/YYYY", ["02/23/1999", "12/31/2000", ""]),
    (["02/23/99", "12/31/00", "1/2/99"], "MM/DD/YY", "YYYY年MM月DD日", ["1999年02月23日", "2000年12月31日", ""]),
    (["23/02/1999 à", "23/02/1999 a"], "DD/MM/YYYY à", "YYYYMMDD", ["19990223", ""]),
])
def test_unicode_columns_partly_ascii(texts, from_picture, to_picture, expected):
    column = np.array(texts, dtype="U16")
    assert datelib.convert(column, from_picture, to_picture, errors="coerce").tolist() == expected


def test_a_repeated_text_shares_one_str_counted_once_a_use():
    # The results of a text seen before are one str, whose references are
    # counted when the call ends: each use one, also after a failure ends
    # the call midway.
    import sys

    texts = np.array(["02/23/99", "12/31/99"] * 500, dtype=object)
    out = datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD")
    first = out[0]
    assert all(o is first for o in out[::2]) and out[1] == "1999-12-31"
    assert sys.getrefcount(first) == 500 + 2  # the array's, first's, the argument's
    with pytest.raises(TypeError):
        datelib.convert(np.array(["01/02/99"] * 10 + [5], dtype=object), "MM/DD/YY", "YYYY-MM-DD")
    del out
    assert sys.getrefcount(first) == 2


def test_threads_convert_side_by_side_alike():
    import threading

    days = np.datetime64("1930-01-01") + np.arange(0, 36525, 7).astype("timedelta64[D]")
    column = datelib.format(days, "MM/DD/YY", window=1930).astype("U8")
    expected = datelib.convert(column, "MM/DD/YY", "YYYY-MM-DD", window=1930)
    results = [None] * 8

    def work(k):
        results[k] = datelib.convert(column, "MM/DD/YY", "YYYY-MM-DD", window=1930)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(np.array_equal(r, expected) for r in results)


def test_several_pictures_and_their_failures():
    pictures = "MM/DD/YY|YYYYMMDD|M/D/YYYY"
    assert datelib.convert(["02/23/99", "19990223", "2/3/1999"], pictures, "YYYY-MM-DD") == [
        "1999-02-23", "1999-02-23", "1999-02-03"]
    with pytest.raises(datelib.DateError) as caught:
        datelib.convert(np.array(["02/03/99", "x"]), "MM/DD/YY|DD/MM/YY", "YYYY-MM-DD")
    assert caught.value.reason == "ambiguous (MM/DD/YY: 1999-02-03; DD/MM/YY: 1999-03-02)"
    assert caught.value.reasons == {"ambiguous (MM/DD/YY|DD/MM/YY)": 1, "no picture reads it (MM/DD/YY|DD/MM/YY)": 1}
    assert datelib.convert("02/03/99", "MM/DD/YY|DD/MM/YY", "YYYY-MM-DD", first_match=True) == "1999-02-03"
    report = datelib.check(["x"], "MM/DD/YY|DD/MM/YY")
    assert report.failures == [(0, "x", "no picture reads it (MM/DD/YY: not laid out; DD/MM/YY: not laid out)")]
    assert datelib.convert("1999|02|23", "YYYY||MM||DD", "YYYYMMDD") == "19990223"
    with pytest.raises(ValueError, match="names 2 pictures where one is written"):
        datelib.convert("19990223", "YYYYMMDD", "YYMMDD|YYYYMMDD")
    # add_days writes in the first picture read
    assert datelib.add_days(["19990223", "02/23/99"], "YYYYMMDD|MM/DD/YY", 1) == ["19990224", "19990224"]


@pytest.mark.parametrize("text,picture,expected", [
    ("99054", "YYDDD", "1999-02-23"),
    ("2024366", "YYYYDDD", "2024-12-31"),
    ("0990223", "CYYMMDD", "1999-02-23"),
    ("1240101", "CYYMMDD", "2024-01-01"),
    ("59", "EXCEL", "1900-02-28"),
    ("61", "EXCEL", "1900-03-01"),
    ("0", "EXCEL1904", "1904-01-01"),
])
def test_legacy_layouts(text, picture, expected):
    assert datelib.convert(text, picture, "YYYY-MM-DD") == expected
    assert datelib.convert(expected, "YYYY-MM-DD", picture) == text


@pytest.mark.parametrize("text,picture,expected", [
    ("February 23, 1999", "Month D, YYYY", "1999-02-23"),
    ("Tue 23-Feb-1999", "Dy DD-Mon-YYYY", "1999-02-23"),
    ("Tuesday, February 23rd, 1999", "Day, Month DDth, YYYY", "1999-02-23"),
    ("1999-W08-2", "IYYY-WIW-ID", "1999-02-23"),
])
def test_names_and_week_dates(text, picture, expected):
    assert datelib.convert(text, picture, "YYYY-MM-DD") == expected
    assert datelib.convert(expected, "YYYY-MM-DD", picture) == text


def test_a_wrong_weekday_and_a_twelve_hour_clock():
    with pytest.raises(datelib.DateError, match=r"not that weekday \(1999-02-23 is a Tuesday\)"):
        datelib.convert("Wed 23-Feb-1999", "Dy DD-Mon-YYYY", "YYYY-MM-DD")
    texts = np.array(["02/23/1999 03:15 PM", "02/23/1999 12:05 AM"])
    assert list(datelib.convert(texts, "MM/DD/YYYY HH12:MI AM", "YYYY-MM-DD HH24:MI")) == [
        "1999-02-23 15:15", "1999-02-23 00:05"]
    with pytest.raises(ValueError, match="has HH12 without AM or PM"):
        datelib.convert("02/23/1999 03:15", "MM/DD/YYYY HH12:MI", "YYYY-MM-DD")


def test_fractions_and_offsets():
    assert datelib.convert(["1999-02-23T15:04:05.123456+05:30", "1999-02-23T15:04:05Z"],
                           "YYYY-MM-DDTHH:MI:SS.FFOF|YYYY-MM-DDTHH:MI:SSOF", "YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM") == [
        "1999-02-23 15:04:05.123 +05:30", "1999-02-23 15:04:05.000 +00:00"]
    # an offset makes the text an instant, whatever the zone
    assert datelib.to_time("1999-02-23T15:04:05+05:30", "YYYY-MM-DDTHH:MI:SSOF", tz="America/New_York") == 919762445
    with pytest.raises(datelib.DateError, match="a UTC offset in minutes"):
        datelib.convert("1999-02-23 15:04:05+05:30", "YYYY-MM-DD HH:MI:SSTZH:TZM", "YYYY-MM-DD HH:MI:SSTZH")


def test_trim_and_the_failures_it_would_mend():
    texts = [" 10/27/93\t", "10/28/93", "x", " 1/2/93"]
    assert datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD", trim=True, errors="keep") == [
        "1993-10-27", "1993-10-28", "x", " 1/2/93"]
    assert datelib.to_time(np.array([b" 02/23/99 "]), "MM/DD/YY", tz="EST5EDT", trim=True).tolist() == [919746000]
    assert datelib.diff_days(" 10/27/93", "10/28/93\t", "MM/DD/YY", trim=True) == 1
    with pytest.raises(datelib.DateError, match="; 1 would read with trim=True") as raised:
        datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD")
    assert raised.value.read_if_trimmed == 1
    assert pickle.loads(pickle.dumps(raised.value)).read_if_trimmed == 1
    report = datelib.check(pd.Series(texts), "MM/DD/YY")
    assert (report.failed, report.read_if_trimmed) == (3, 1)
    assert datelib.check(texts, "MM/DD/YY", trim=True).failed == 2


def test_sniff_decides_a_column_and_auto_converts_by_it():
    texts = pd.Series(["2/23/99", "12/31/99", "23/02/1999", "31/12/2000", " 3/4/99", "x", None])
    r = datelib.sniff(texts)
    assert (r.picture, r.read, r.values, r.blank_padded, r.not_dates) == ("DD/MM/YYYY|M/D/YY", 4, 6, 1, 1)
    assert r.decided and not r.reads_all
    assert r.candidates[0] == ("M/D/YY", 2, 4)
    assert datelib.sniff(texts, trim=True).blank_padded == 0
    assert datelib.convert(texts, "auto", "YYYY-MM-DD", errors="coerce").tolist() == [
        "1999-02-23", "1999-12-31", "1999-02-23", "2000-12-31", None, None, None]
    assert datelib.sniff(["99054", "0990223"], try_="YYDDD|CYYMMDD").picture == "YYDDD|CYYMMDD"
    assert datelib.check(["02/23/99", "02/30/99"], "auto").failed == 1
    assert list(datelib.to_datetime64(["1999-02-23"], "auto")) == [np.datetime64("1999-02-23")]


@pytest.mark.parametrize("texts,message", [
    (["02/03/1999", "11/12/2000"], "the data cannot decide: MM/DD/YYYY and DD/MM/YYYY read 2 texts, 2 of them as "
                                   "other dates"),
    (["x", "y"], "no picture reads any of the 2 texts"),
    ([None, ""], "there are no texts to read"),
])
def test_auto_refuses_what_the_data_cannot_decide(texts, message):
    with pytest.raises(ValueError, match=f"picture='auto': {message}"):
        datelib.convert(texts, "auto", "YYYY-MM-DD")
    with pytest.raises(TypeError, match="try_\\[0\\] must be a str, not int"):
        datelib.sniff(texts, try_=[1])  # type: ignore[list-item]
    with pytest.raises(ValueError, match='is not a date picture'):
        datelib.sniff(texts, try_="YYY")


def test_check_gives_every_row_and_each_pictures_reasons():
    texts = pd.Series(["02/23/99", "02/30/99", None, "x", "19990231"], index=list("abcde"))
    r = datelib.check(texts, "MM/DD/YY|YYYYMMDD")
    assert r.failed_mask.tolist() == [False, True, False, True, True]
    assert list(r.failed_mask.index) == list("abcde")
    assert r.reason_of.tolist() == [
        None, "no picture reads it (MM/DD/YY: not a calendar date; YYYYMMDD: not laid out)", None,
        "no picture reads it (MM/DD/YY: not laid out; YYYYMMDD: not laid out)",
        "no picture reads it (MM/DD/YY: not laid out; YYYYMMDD: not a calendar date)"]
    assert r.reasons == {"no picture reads it (MM/DD/YY: not a calendar date)": 1,
                         "no picture reads it (not laid out as any)": 1,
                         "no picture reads it (YYYYMMDD: not a calendar date)": 1}
    assert r.by_picture == {"MM/DD/YY": {"not a calendar date": 1, "not laid out": 2},
                            "YYYYMMDD": {"not laid out": 2, "not a calendar date": 1}}
    one = datelib.check(np.array(["02/23/99", "02/30/99"]), "MM/DD/YY")
    assert one.failed_mask.tolist() == [False, True] and one.reason_of.tolist() == [None, "not a calendar date"]
    assert one.reasons == {"not a calendar date": 1} and one.by_picture == {}
    assert datelib.check(["02/23/99"], "MM/DD/YY").failed_mask == [False]


def test_excel_60_is_the_day_that_never_was():
    with pytest.raises(datelib.DateError, match="'60': not a calendar date"):
        datelib.convert("60", "EXCEL", "YYYY-MM-DD")
