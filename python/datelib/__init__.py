"""datelib: whole columns of date texts converted by date pictures.

A date picture lays out a date: ``"MM/DD/YY"``, ``"YYYYMMDD"``,
``"YYYY-MM-DD"``, ``"D MON YYYY"``, ``"MON D, YYYY"``... of the tokens
YYYY, YY, MM, DD, M, D (one or two digits) and MON (a month in three
letters), a year, a month and a day once each; every other character
stands in the text as it is. Texts are read strictly: laid out exactly as
the picture, a real calendar date. A two-digit year goes through a window:
``window=1980`` (the default: 80-99 are 1980-1999, 00-79 2000-2079), any
first year from 1 to 9900, ``"past"`` (the latest year that puts the date
on or before ``today``: birth dates) or ``"future"`` (the earliest on or
after it: expiry dates), ``today`` being the local date by default.

    >>> import datelib
    >>> datelib.convert("02/23/99", "MM/DD/YY", "YYYY-MM-DD")
    '1999-02-23'
    >>> datelib.convert(["02/23/99", None, "12/31/69"], "MM/DD/YY", "YYYY-MM-DD", window=1950)
    ['1999-02-23', None, '1969-12-31']

What goes in comes back in the same kind: a str, a list, a numpy array
(``U``, ``S`` or object dtype; numpy ``U`` and ``S`` results hold the empty
text where a value is missing), a pandas Series (same index and name).
Missing values (None, NaN, NaT, pandas' NA, an empty or blank text) stay
missing and are never failures. A value of another kind raises TypeError
naming its index.

``errors="raise"`` (the default) raises DateError, a ValueError, naming how
many failed and the first; ``"coerce"`` makes failures missing;
``"keep"`` (convert and add_days) keeps the text as it was. A bad picture,
window, tz or rules raises ValueError before any text is read. tz is the
zone of time values, as to_time says; ``real_zones`` is False where the
package is built without zone names and POSIX rule strings (the classic TZ
grammar alone).

datelib.legacy has the five C functions with their exact reading.
"""

from __future__ import annotations

import datetime as _dt
import json as _json
from typing import Any, Optional, Union

import numpy as np

from . import legacy
from ._datelib import Converter as _Converter
from ._datelib import Outcome as _Outcome
from ._datelib import codes as _codes
from ._datelib import real_zones
from ._datelib import set_missing_markers as _set_missing_markers
from ._datelib import sniff as _sniff
from ._errors import CheckReport, DateError, SniffReport

# Shown, pickled and found as datelib's own: datelib.DateError.
DateError.__module__ = CheckReport.__module__ = SniffReport.__module__ = __name__
from ._shapes import days_of as _days_of
from ._shapes import moments_of as _moments_of
from ._shapes import integers_of as _integers_of
from ._shapes import texts_of as _texts_of

try:
    import pandas as _pd
except ImportError:  # pragma: no cover - without pandas
    _pd = None
else:
    _set_missing_markers([_pd.NaT, _pd.NA])

__all__ = ["convert", "to_datetime64", "format", "to_time", "from_time", "add_days", "diff_days", "check",
           "sniff", "DateError", "CheckReport", "SniffReport", "legacy", "real_zones"]
__version__ = "2.0.0"

Window = Union[int, str]
Today = Union[None, str, _dt.date, np.datetime64]

_MODES = {"raise": 0, "coerce": 1, "keep": 2}
# The native codes of a missing value (check_rows) and of a text no picture
# of several reads.
_MISSING = _codes["missing"]
_NO_PICTURE = _codes["no_picture"]
# The days whose midnight pandas' datetime64[ns] holds: 1677-09-22 to
# 2262-04-11 (its range is 1677-09-21 00:12:43 to 2262-04-11 23:47:16).
_NS_DAYS = (-106751, 106751)


def _window(window: Window, today: Today) -> tuple[Optional[str], Optional[str]]:
    """The window and today as the native part reads them, as texts; what
    they say is checked there."""
    if isinstance(window, bool) or not isinstance(window, (int, np.integer, str)):
        raise TypeError(f"window must be a year from 1 to 9900, 'past' or 'future', not {window!r}")
    window_text = window if isinstance(window, str) else str(int(window))
    if today is None or isinstance(today, str):
        return window_text, today
    if isinstance(today, _dt.datetime):
        today = today.date()
    if isinstance(today, _dt.date):
        return window_text, today.isoformat()
    if isinstance(today, np.datetime64) and not np.isnat(today):
        return window_text, str(today.astype("datetime64[D]"))
    raise TypeError(f"today must be a date, not {type(today).__name__}")


def _text_argument(name: str, value: Any, optional: bool) -> None:
    if value is None and optional:
        return
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a str{' or None' if optional else ''}, not {type(value).__name__}")
    try:
        value.encode("utf-8")
    except UnicodeEncodeError:
        raise ValueError(f"{name} {value!r} is not a text (it holds a lone surrogate)") from None


def _converter(from_picture: str, to_picture: Optional[str], window: Window = 1980, today: Today = None,
               tz: Optional[str] = None, rules: str = "a", first_match: bool = False,
               zoned: bool = False, repeated: str = "earlier", trim: bool = False) -> _Converter:
    """The native converter; `zoned` for a call of time values, which reads
    the zone (tz, else TZ) even when the window does not need it."""
    _text_argument("picture", from_picture, False)
    _text_argument("to_picture", to_picture, True)
    _text_argument("tz", tz, True)
    _text_argument("rules", rules, False)
    _text_argument("repeated", repeated, False)
    window_text, today_text = _window(window, today)
    if today_text is not None:
        _text_argument("today", today_text, False)
    return _Converter(from_picture, to_picture, window_text, today_text, tz, rules, bool(first_match), zoned,
                      repeated, bool(trim))


def _day_numbers(picture: str) -> bool:
    """Whether a picture (or one of a list) is of spreadsheet day numbers,
    which may come as int and float columns."""
    return any(p in ("EXCEL", "EXCEL1904") for p in picture.split("|"))


def _mode(errors: str, keep: bool) -> int:
    allowed = ("raise", "coerce", "keep") if keep else ("raise", "coerce")
    if errors not in allowed:
        raise ValueError(f"errors must be one of {', '.join(map(repr, allowed))}, not {errors!r}")
    return _MODES[errors]


def _raise_if(outcome: _Outcome, errors: str, conv: _Converter, shape, items, noun: str,
              second_items=None) -> None:
    """DateError for the first failure under errors='raise'."""
    if not outcome.failed or errors != "raise":
        return
    index, code, which = outcome.examples[0]
    text = (second_items if which else items)[index]
    reason = conv.explain(text, code)
    if second_items is not None:
        reason = ("second" if which else "first") + " text: " + reason
    trimmed = 0
    if noun in ("texts", "pairs of texts"):  # not of dates or time values
        trimmed = conv.trimmed_reads(items) + (conv.trimmed_reads(second_items) if second_items is not None else 0)
    raise DateError(outcome.failed, len(items), noun, shape.position(index), _item(text), reason,
                    {conv.reason(c): n for c, n in outcome.counts.items()}, trimmed)


def sniff(texts: Any, *, try_: Union[str, tuple[str, ...], list[str]] = (), window: Window = 1980,
          today: Today = None, trim: bool = False) -> SniffReport:
    """Which picture a column of texts is written in: each text is read by
    every common picture of its shape (the five of the C functions, ISO,
    month-first and day-first with "/", "-" and ".", with a month's name)
    and by those of `try_` (pictures or lists "A|B"); the report counts
    what each reads and names the picture the data decides, or the list of
    pictures that reads more values than any one, or None where it cannot
    decide (never a guess). Missing texts are not counted.

    >>> r = sniff(["23/02/1999", "03/02/1999", "31/12/2000"])
    >>> r.picture, r.read, r.values
    ('DD/MM/YYYY', 3, 3)
    """
    tries = [try_] if isinstance(try_, str) else list(try_)
    for k, t in enumerate(tries):
        _text_argument(f"try_[{k}]", t, False)
    window_text, today_text = _window(window, today)
    flat, _ = _texts_of(texts, "texts", False, in_place=True)
    r = _json.loads(_sniff(flat, tries, window_text, today_text, bool(trim)))
    return SniffReport(values=r["values"], picture=r["picture"], read=r["read"], best=r["best"], rival=r["rival"],
                       read_otherwise=r["read_otherwise"], blank_padded=r["blank_padded"],
                       not_dates=r["not_dates"],
                       candidates=[(c["picture"], c["read"], c["refused"]) for c in r["candidates"]],
                       evidence=r["evidence"])


def _decided(picture: str, name: str, flat: Any, window: Window, today: Today, trim: bool) -> str:
    """The picture given, or for "auto" the one sniff decides for the
    texts; ValueError with the evidence where the data cannot decide."""
    if picture != "auto":
        return picture
    r = sniff(flat, window=window, today=today, trim=trim)
    if r.picture is not None:
        return r.picture
    if r.values == 0:
        why = "there are no texts to read"
    elif r.rival is not None:
        why = (f"the data cannot decide: {r.best} and {r.rival} read {r.read} texts, "
               f"{r.read_otherwise} of them as other dates")
    else:
        why = f"no picture reads any of the {r.values} texts"
    raise ValueError(f"{name}='auto': {why}" + "".join(f"; {e}" for e in r.evidence))


def _item(v: Any) -> Any:
    return v.item() if isinstance(v, np.generic) else v


def convert(texts: Any, from_picture: str, to_picture: str, *, window: Window = 1980, today: Today = None,
            errors: str = "raise", first_match: bool = False, trim: bool = False) -> Any:
    """Texts in `from_picture` written in `to_picture`.

    `from_picture` may list several pictures, ``"MM/DD/YY|YYYYMMDD"``
    (``"||"`` is a literal ``|``): each text is read by the first that
    reads it, and is ambiguous (a failure) when a later one reads it as
    another date, unless `first_match`.

    >>> convert("990223", "YYMMDD", "D MON YYYY")
    '23 FEB 1999'
    >>> import numpy as np
    >>> convert(np.array([b"02/23/99", b"02/30/99"]), "MM/DD/YY", "YYYYMMDD", errors="coerce")
    array([b'19990223', b''], dtype='|S8')
    >>> convert(["02/30/99"], "MM/DD/YY", "YYYYMMDD", errors="keep")
    ['02/30/99']
    """
    mode = _mode(errors, keep=True)
    flat, shape = _texts_of(texts, "texts", _day_numbers(from_picture), in_place=True)
    from_picture = _decided(from_picture, "from_picture", flat, window, today, trim)
    conv = _converter(from_picture, to_picture, window, today, first_match=first_match, trim=trim)
    outcome = conv.convert(flat, mode, 1)
    _raise_if(outcome, errors, conv, shape, flat, "texts")
    return shape.texts(outcome.out)


def to_datetime64(texts: Any, picture: str, *, window: Window = 1980, today: Today = None,
                  errors: str = "raise", first_match: bool = False, trim: bool = False,
                  unit: Optional[str] = None) -> Any:
    """The dates, or date-times, of texts in `picture`: numpy datetime64
    (NaT where missing), or a datetime Series for a Series.

    The unit is the picture's: ``D`` for a date alone, ``s`` with a time
    of day, ``ms``, ``us`` or ``ns`` with FF1-FF3, FF4-FF6 or FF7-FF9 and
    FF; ``unit`` chooses another (``"D"``: the date alone), a fraction
    finer than it cut off. A text with its own UTC offset gives its
    instant in UTC (a Series of them is UTC-aware); without one, its local
    time as it stands. A Series holds datetime64[ns].

    >>> to_datetime64("02/23/99", "MM/DD/YY")
    numpy.datetime64('1999-02-23')
    >>> to_datetime64(["02/23/99", ""], "MM/DD/YY")
    array(['1999-02-23', 'NaT'], dtype='datetime64[D]')
    >>> to_datetime64("1999-02-23 15:04:05.25", "YYYY-MM-DD HH:MI:SS.FF2")
    numpy.datetime64('1999-02-23T15:04:05.250')
    """
    _mode(errors, keep=False)
    flat, shape = _texts_of(texts, "texts", _day_numbers(picture), in_place=True)
    picture = _decided(picture, "picture", flat, window, today, trim)
    conv = _converter(picture, None, window, today, first_match=first_match, trim=trim)
    # A pandas column holds datetime64[ns] (pandas 2 takes other units, but
    # ns is what its own to_datetime gives).
    pandas = shape.kind in ("series", "index")
    unit, utc = _unit_of(unit, conv, picture)
    if unit == "D":
        outcome = conv.to_days(flat, _NS_DAYS if pandas else None, pandas, 1)
    else:
        outcome = conv.to_datetimes(flat, unit, "ns" if pandas else unit, 1)
    _raise_if(outcome, errors, conv, shape, flat, "texts")
    return shape.dates(outcome.out, utc)


_UNITS = ("D", "s", "ms", "us", "ns")


def _unit_of(unit: Optional[str], conv, picture: str) -> tuple[str, bool]:
    """The datetime64 unit of a conversion's texts, as given or by its
    pictures, and whether its values are UTC (each picture names an
    offset)."""
    timed, digits, offsets, pictures = conv.clock
    if unit is None:
        unit = "D" if not timed else "s" if digits == 0 else "ms" if digits <= 3 else "us" if digits <= 6 else "ns"
    elif unit not in _UNITS:
        raise ValueError(f"unit must be 'D', 's', 'ms', 'us' or 'ns', not {unit!r}")
    if unit != "D" and 0 < offsets < pictures:
        raise ValueError(f"picture {picture!r}: some of its pictures name a UTC offset and some do not,"
                         " so their times are not of one kind (give unit='D' for their dates)")
    return unit, unit != "D" and offsets > 0


def format(dates: Any, picture: str, *, window: Window = 1980, today: Today = None,
           errors: str = "raise") -> Any:  # noqa: A001 - the name users look for
    """Dates written in `picture`: from datetime64 (of any unit),
    datetime.date, datetime.datetime, or a datetime Series (a zone-aware
    one by its local times). A picture with a time of day writes theirs
    (a fraction of a second cut to its FF digits), one without writes
    their date; a UTC offset (TZH, OF) is a zone-aware value's own, and
    UTC's for a naive one (numpy's datetime64 are UTC). Gives str (None
    where missing): a str, a list, an object array, an object Series.

    >>> import datetime
    >>> format(datetime.date(1999, 2, 23), "MM/DD/YY")
    '02/23/99'
    >>> format(np.array(["2024-01-01", "NaT"], dtype="datetime64[D]"), "YYYYMMDD")
    array(['20240101', None], dtype=object)
    >>> format(np.datetime64("1999-02-23T15:04:05.25"), "MM/DD/YYYY HH12:MI:SS.FF1 AM")
    '02/23/1999 03:04:05.2 PM'
    """
    _mode(errors, keep=False)
    conv = _converter(picture, picture, window, today)
    timed, _, offsets, _ = conv.clock
    if timed or offsets:
        days, nanos, east, shape = _moments_of(dates, "dates")
        outcome = conv.from_local(days, nanos, east, 1)
    else:
        days, shape = _days_of(dates, "dates")
        outcome = conv.from_days(days, 1)
    _raise_if(outcome, errors, conv, shape, days.view("datetime64[D]"), "dates")
    return shape.texts(outcome.out)


def to_time(texts: Any, picture: str, *, tz: Optional[str] = None, rules: str = "a", window: Window = 1980,
            today: Today = None, errors: str = "raise", repeated: str = "earlier", trim: bool = False) -> Any:
    """The time values (seconds since 1970-01-01 00:00 UTC, 0 to
    2147483647) of the local midnights that start the dates of texts.

    ``tz=None`` reads the TZ variable once a call (one it does not
    understand gives the rule set's default zone and a RuntimeWarning); a
    text is a TZ value: the classic ``"EST5EDT"``, ``"PST8PDT"`` or
    ``"UTC0"`` with the library's own rules, a POSIX rule string
    (``"CET-1CEST,M3.5.0,M10.5.0/3"``) or a zone name (``"Europe/Paris"``).
    A date stands for the first instant of its day (the change itself where
    a change skips midnight); a time of day a change skips fails as not a
    local time, one it repeats is the earlier (``repeated="later"``: the
    later). ``rules`` is the local-time
    rule set, ``"a"`` or ``"b"``. Gives int (None where missing), a list, a
    masked int64 array, or a Series of the nullable Int64.

    >>> to_time("19990223", "YYYYMMDD", tz="EST5EDT")
    919746000
    >>> to_time("20181104", "YYYYMMDD", tz="America/Sao_Paulo")  # 01:00 -02
    1541300400
    """
    _mode(errors, keep=False)
    conv = _converter(picture, None, window, today, tz, rules, zoned=True, repeated=repeated, trim=trim)
    flat, shape = _texts_of(texts, "texts", _day_numbers(picture), in_place=True)
    outcome = conv.to_time(flat, 1)
    _raise_if(outcome, errors, conv, shape, flat, "texts")
    return shape.integers(outcome.out, outcome.mask)


def from_time(values: Any, picture: str, *, tz: Optional[str] = None, rules: str = "a", window: Window = 1980,
              today: Today = None, errors: str = "raise") -> Any:
    """The local dates of time values, written in `picture`: str (None
    where missing), a list, an object array or an object Series. Takes int,
    lists of int and None, integer arrays (masked ones too), and Series of
    int64, Int64 or whole floats (NaN missing).

    >>> from_time(919746000, "YYYY-MM-DD", tz="EST5EDT")
    '1999-02-23'
    >>> from_time(919746000, "YYYY-MM-DD HH:MI", tz="Asia/Kolkata")
    '1999-02-23 10:30'
    """
    _mode(errors, keep=False)
    conv = _converter(picture, picture, window, today, tz, rules, zoned=True)
    values_, mask, shape, given = _integers_of(values, "values")
    outcome = conv.from_time(values_, mask, 1)
    _raise_if(outcome, errors, conv, shape, given, "time values")
    return shape.texts(outcome.out)


def _broadcast(names: tuple[str, str], flat_a: np.ndarray, shape_a, flat_b: np.ndarray, shape_b):
    """Two columns broadcast as numpy does, flat, and the shape of the
    result: a Series if either is one, else an array if either is one, else
    a list if either is one, else a scalar."""
    from ._shapes import Shape

    dims_a = shape_a.shape if shape_a.kind != "scalar" else ()
    dims_b = shape_b.shape if shape_b.kind != "scalar" else ()
    try:
        x, y = np.broadcast_arrays(flat_a.reshape(dims_a), flat_b.reshape(dims_b))
    except ValueError:
        raise ValueError(f"{names[0]} of shape {dims_a} and {names[1]} of shape {dims_b} do not broadcast together"
                         " (a Series is matched by position, not by index)") from None
    for kind in ("series", "index", "array", "list"):
        for s in (shape_a, shape_b):
            if s.kind == kind:
                out = Shape(kind, x.shape, s.index, s.name)
                return np.ascontiguousarray(x.ravel()), np.ascontiguousarray(y.ravel()), out
    return np.ascontiguousarray(x.ravel()), np.ascontiguousarray(y.ravel()), Shape("scalar")


def add_days(texts: Any, picture: str, days: Any, *, window: Window = 1980, today: Today = None,
             errors: str = "raise", trim: bool = False) -> Any:
    """The dates `days` days after those of texts, in the same picture;
    texts and days broadcast against each other as numpy arrays do.

    >>> add_days("99/02/23", "YY/MM/DD", 7)
    '99/03/02'
    >>> add_days("99/02/23", "YY/MM/DD", [-1, 1])
    ['99/02/22', '99/02/24']
    """
    mode = _mode(errors, keep=True)
    conv = _converter(picture, None, window, today, trim=trim)
    flat, shape = _texts_of(texts, "texts", _day_numbers(picture))
    numbers, missing, days_shape, _ = _integers_of(days, "days")
    if missing.any():
        raise TypeError(f"days[{int(np.flatnonzero(missing)[0])}] is missing, not a whole number")
    flat, numbers, shape = _broadcast(("texts", "days"), flat, shape, numbers, days_shape)
    outcome = conv.add_days(flat, numbers, mode, 1)
    _raise_if(outcome, errors, conv, shape, flat, "texts")
    return shape.texts(outcome.out)


def diff_days(first: Any, second: Any, picture: str, *, window: Window = 1980, today: Today = None,
              errors: str = "raise", trim: bool = False) -> Any:
    """Calendar days from the dates of `first` to those of `second`
    (negative when the second is earlier), broadcast as numpy does: int
    (None where either is missing), a list, a masked int64 array, or a
    Series of the nullable Int64.

    >>> diff_days("19990223", ["19990301", "20000223"], "YYYYMMDD")
    [6, 365]
    """
    _mode(errors, keep=False)
    conv = _converter(picture, None, window, today, trim=trim)
    flat_a, shape_a = _texts_of(first, "first", _day_numbers(picture))
    flat_b, shape_b = _texts_of(second, "second", _day_numbers(picture))
    flat_a, flat_b, shape = _broadcast(("first", "second"), flat_a, shape_a, flat_b, shape_b)
    outcome = conv.diff_days(flat_a, flat_b, 1)
    _raise_if(outcome, errors, conv, shape, flat_a, "pairs of texts", second_items=flat_b)
    return shape.integers(outcome.out, outcome.mask)


def check(texts: Any, picture: str, *, window: Window = 1980, today: Today = None,
          examples: int = 10, first_match: bool = False, trim: bool = False) -> CheckReport:
    """How many texts read in `picture`, how many are missing, how many
    failed and why, and the first `examples` failures as (index, text,
    reason). Never raises for a text.

    >>> r = check(["02/23/99", "02/30/99", None], "MM/DD/YY")
    >>> r.read, r.missing, r.failed, r.failures
    (1, 1, 1, [(1, '02/30/99', 'not a calendar date')])
    """
    if isinstance(examples, (bool, np.bool_)) or not isinstance(examples, (int, np.integer)) or examples < 0:
        raise ValueError(f"examples must be a whole number from 0, not {examples!r}")
    examples = int(examples)
    flat, shape = _texts_of(texts, "texts", _day_numbers(picture), in_place=True)
    picture = _decided(picture, "picture", flat, window, today, trim)
    conv = _converter(picture, None, window, today, first_match=first_match, trim=trim)
    outcome = conv.to_days(flat, None, False, examples, keep=False)  # counts only
    reasons = {conv.reason(c): n for c, n in sorted(outcome.counts.items(), key=lambda kv: -kv[1])}
    # Every row: whether it failed, and why (made only where rows failed).
    failed, why = None, None
    by_picture: dict[str, dict[str, int]] = {}
    several = len(conv.picture_reasons("")) > 1  # pictures read
    if outcome.failed:
        codes = conv.check_rows(flat)
        failed = (codes != 0) & (codes != _MISSING)
        why = np.full(len(flat), None, dtype=object)
        if several:
            reasons = {}
    for i in np.flatnonzero(failed).tolist() if failed is not None else []:
        why[i] = conv.explain(flat[i], int(codes[i]))
        if not several:
            continue
        kind = conv.reason(int(codes[i]))
        if int(codes[i]) == _NO_PICTURE:
            # Counted by the own reason of the first picture it is laid
            # out as (a date that is none, apart from junk); each
            # picture's reasons in the breakdown.
            each = conv.picture_reasons(flat[i])
            laid_out = [(p, w) for p, w in each if w != "not laid out"]
            kind = (f"no picture reads it ({laid_out[0][0]}: {laid_out[0][1]})" if laid_out
                    else "no picture reads it (not laid out as any)")
            for p, w in each:
                by_picture.setdefault(p, {})[w] = by_picture.get(p, {}).get(w, 0) + 1
        reasons[kind] = reasons.get(kind, 0) + 1
    reasons = dict(sorted(reasons.items(), key=lambda kv: -kv[1]))
    return CheckReport(
        total=len(flat), read=len(flat) - outcome.failed - outcome.missing, missing=outcome.missing,
        failed=outcome.failed, reasons=reasons,
        failures=[(shape.position(i), _item(flat[i]), conv.explain(flat[i], c)) for i, c, _ in outcome.examples],
        read_if_trimmed=conv.trimmed_reads(flat) if outcome.failed else 0,
        by_picture=by_picture, _failed=failed, _why=why, _shape=shape)
