"""What goes in comes back in the same kind.

Each argument is taken apart into a flat numpy array the native part reads
(object, ``U`` or ``S`` for texts; int64 for numbers; datetime64[D] for
dates) and a ``Shape`` that puts results back together: a scalar for a
scalar, a list for a list or tuple, an array of the same shape for an
array, a Series with the same index and name for a Series.
"""

from __future__ import annotations

import datetime as _dt
import math
from typing import Any, Callable, Optional

import numpy as np

try:  # pandas is needed only for its kinds
    import pandas as _pd
except ImportError:  # pragma: no cover - without pandas
    _pd = None

_EPOCH_ORDINAL = _dt.date(1970, 1, 1).toordinal()


def pandas_kind(value: Any) -> Optional[str]:
    if _pd is None:
        return None
    if isinstance(value, _pd.Series):
        return "series"
    if isinstance(value, _pd.Index):
        return "index"
    return None


def is_missing(value: Any) -> bool:
    """None, a float NaN, NaT or pandas' NA: a missing value."""
    if value is None:
        return True
    if isinstance(value, float) and math.isnan(value):
        return True
    if isinstance(value, np.datetime64) and np.isnat(value):
        return True
    if _pd is not None and (value is _pd.NaT or value is _pd.NA):
        return True
    return False


class Shape:
    """How an argument came in, to give results back in its kind."""

    def __init__(self, kind: str, shape: tuple = (), index: Any = None, name: Any = None, text_dtype: Any = None):
        self.kind = kind  # scalar, list, array, series or index
        self.shape = shape
        self.index = index
        self.name = name
        self.text_dtype = text_dtype  # of a pandas column of texts whose dtype is not object (StringDtype)

    def position(self, flat: int) -> Any:
        """The index of flat item `flat` as the caller knows it."""
        if self.kind == "series":
            return self.index[flat]
        if self.kind == "array" and len(self.shape) > 1:
            return tuple(int(k) for k in np.unravel_index(flat, self.shape))
        return flat

    def _rebuild(self, flat: np.ndarray, scalar: Callable[[Any], Any], series: Callable[[np.ndarray], Any]) -> Any:
        if self.kind == "scalar":
            return scalar(flat[0])
        if self.kind == "list":
            return flat.tolist()
        if self.kind in ("series", "index"):
            return series(flat)
        return flat.reshape(self.shape)

    def texts(self, flat: np.ndarray) -> Any:
        """Texts: str (or bytes) and None in the kind that came in."""

        def scalar(v: Any) -> Any:
            if flat.dtype.kind == "O":
                return v
            return v if len(v) else None  # the empty text of a U or S result: missing

        def pandas(flat: np.ndarray) -> Any:
            column = self._pandas(flat)
            return column if self.text_dtype is None else column.astype(self.text_dtype)

        return self._rebuild(flat, scalar, pandas)

    def dates(self, flat: np.ndarray, utc: bool = False) -> Any:
        """datetime64: a scalar np.datetime64, an array, or a datetime
        Series (UTC-aware where `utc`: flat holds UTC instants)."""
        if self.kind == "list":
            return flat.reshape(self.shape)  # numpy's own kind for many dates
        if utc and self.kind in ("series", "index"):
            return self._pandas(_pd.DatetimeIndex(flat).tz_localize("UTC"))
        return self._rebuild(flat, lambda v: v, self._pandas)

    def integers(self, values: np.ndarray, mask: np.ndarray) -> Any:
        """int64 with missing values: int or None; a list of them; a masked
        array; a Series of the nullable Int64."""
        if self.kind == "scalar":
            return None if mask[0] else int(values[0])
        if self.kind == "list":
            return [None if m else int(v) for v, m in zip(values.tolist(), mask.tolist())]
        if self.kind in ("series", "index"):
            return self._pandas(_pd.arrays.IntegerArray(values, mask))
        return np.ma.MaskedArray(values.reshape(self.shape), mask=mask.reshape(self.shape))

    def rows(self, flat: np.ndarray) -> Any:
        """One value a row (a bool, an object), in the kind that came in: a
        Series for a Series, an array for an array, a list for a list."""
        if self.kind == "index":
            return flat.reshape(self.shape)
        return self._rebuild(flat, lambda v: v.item() if isinstance(v, np.generic) else v, self._pandas)

    def _pandas(self, flat: Any) -> Any:
        if self.kind == "index":
            return _pd.Index(flat, name=self.name)
        return _pd.Series(flat, index=self.index, name=self.name)


def _number_text(v: Any) -> Any:
    """A day number as its text: a whole float as an int ("36214", not
    "36214.0"), any other float by repr; NaN and NA missing; anything else
    as it is."""
    if is_missing(v):
        return None
    if isinstance(v, (bool, np.bool_)):
        return v
    if isinstance(v, (int, np.integer)):
        return str(int(v))
    if isinstance(v, (float, np.floating)):
        f = float(v)
        return str(int(f)) if f.is_integer() else repr(f)
    return v


def _numbers_as_texts(value: Any) -> Any:
    """`value` with its numbers as texts, for the pictures of day numbers
    (EXCEL, EXCEL1904), which spreadsheets and CSV readers give as int and
    float columns; `value` itself where it holds no numbers."""
    kind = pandas_kind(value)
    if kind is not None:
        if value.dtype.kind not in "iuf":
            return value
        texts = [_number_text(v) for v in value.to_numpy(dtype=object, na_value=None)]
        if kind == "index":
            return _pd.Index(texts, dtype=object, name=value.name)
        return _pd.Series(texts, index=value.index, name=value.name, dtype=object)
    if isinstance(value, np.ndarray):
        if value.dtype.kind not in "iuf":
            return value
        flat = np.asarray(value).ravel()
        missing = np.ma.getmaskarray(value).ravel() if isinstance(value, np.ma.MaskedArray) else None
        column = np.array([None if missing is not None and missing[k] else _number_text(v)
                           for k, v in enumerate(flat.tolist())], dtype=object)
        return column.reshape(value.shape)
    if isinstance(value, (list, tuple)):
        return [_number_text(v) for v in value]
    return _number_text(value)


def texts_of(value: Any, name: str, numbers: bool = False,
             in_place: bool = False) -> tuple[np.ndarray | list[Any] | tuple[Any, ...], Shape]:
    """A flat text column and the shape of `value`; with `numbers`, day
    numbers given as numbers are taken as their texts. With `in_place`, a
    list or tuple is its own column (the native part reads its items where
    they are); else it becomes an object array."""
    if numbers:
        value = _numbers_as_texts(value)
    kind = pandas_kind(value)
    if kind is not None:
        flat = value.to_numpy(dtype=object) if value.dtype != object else value.to_numpy()
        text_dtype = value.dtype if isinstance(value.dtype, _pd.StringDtype) else None
        return np.ascontiguousarray(flat), Shape(kind, (len(value),), value.index if kind == "series" else None,
                                                 value.name, text_dtype)
    if isinstance(value, np.ndarray):
        if value.dtype.kind not in "OUS":
            raise TypeError(f"{name} must hold texts (str or bytes), not {value.dtype}")
        return np.ascontiguousarray(value.ravel()), Shape("array", value.shape)
    if isinstance(value, (list, tuple)):
        if in_place and type(value) in (list, tuple):
            return value, Shape("list", (len(value),))
        return np.fromiter(value, dtype=object, count=len(value)), Shape("list", (len(value),))
    if isinstance(value, (str, np.str_)):
        return np.array([str(value)], dtype=object), Shape("scalar")
    if isinstance(value, (bytes, np.bytes_)):
        return np.array([bytes(value)], dtype="S"), Shape("scalar")
    if is_missing(value):
        return np.array([None], dtype=object), Shape("scalar")
    raise TypeError(f"{name} is {type(value).__name__}, not str (nor a list, array or Series of texts)")


def _days_of_item(v: Any, name: str, k: int) -> int:
    if is_missing(v):
        return np.iinfo(np.int64).min
    if isinstance(v, _dt.datetime):
        v = v.date()
    if isinstance(v, _dt.date):
        return v.toordinal() - _EPOCH_ORDINAL
    if isinstance(v, np.datetime64):
        return int(v.astype("datetime64[D]").astype(np.int64))
    raise TypeError(f"{name}[{k}] is {type(v).__name__}, not a date")


def days_of(value: Any, name: str) -> tuple[np.ndarray, Shape]:
    """Dates as int64 days from 1970-01-01 (NaT: the least int64), floored
    to the day, and the shape of `value`."""
    kind = pandas_kind(value)
    if kind is not None:
        shape = Shape(kind, (len(value),), value.index if kind == "series" else None, value.name)
        if getattr(value.dtype, "tz", None) is not None:  # the local dates of an aware column
            value = value.dt.tz_localize(None) if kind == "series" else value.tz_localize(None)
        values = value.to_numpy()
        if values.dtype.kind == "M":
            return np.ascontiguousarray(values.astype("datetime64[D]").view(np.int64)), shape
        return _days_of_objects(values, name), shape
    if isinstance(value, np.ndarray):
        shape = Shape("array", value.shape)
        if value.dtype.kind == "M":
            return np.ascontiguousarray(value.astype("datetime64[D]").ravel().view(np.int64)), shape
        if value.dtype.kind == "O":
            return _days_of_objects(value.ravel(), name), shape
        raise TypeError(f"{name} must hold dates (datetime64, datetime.date), not {value.dtype}")
    if isinstance(value, (list, tuple)):
        return _days_of_objects(value, name), Shape("list", (len(value),))
    return np.array([_days_of_item(value, name, 0)], dtype=np.int64), Shape("scalar")


def _days_of_objects(values: Any, name: str) -> np.ndarray:
    return np.fromiter((_days_of_item(v, name, k) for k, v in enumerate(values)), dtype=np.int64,
                       count=len(values))


_NAT = np.iinfo(np.int64).min
_NS_A_SECOND = 1_000_000_000


def _split(values: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
    """datetime64 of any unit as days (NaT: the least int64) and the
    nanoseconds into each day."""
    dates = values.astype("datetime64[D]")
    # Less than a day apart: ns holds the difference whatever the unit.
    nanos = np.ascontiguousarray((values - dates).astype("timedelta64[ns]").view(np.int64))
    days = np.ascontiguousarray(dates.view(np.int64))
    nanos[days == _NAT] = 0
    return days, nanos


def _moment_of_item(v: Any, name: str, k: int) -> tuple[int, int, int]:
    if is_missing(v):
        return _NAT, 0, 0
    if isinstance(v, _dt.datetime):  # pd.Timestamp too, with its nanoseconds
        offset = v.utcoffset()
        east = int(offset.total_seconds()) if offset is not None else 0
        into = ((v.hour * 60 + v.minute) * 60 + v.second) * _NS_A_SECOND + v.microsecond * 1000
        return v.toordinal() - _EPOCH_ORDINAL, into + getattr(v, "nanosecond", 0), east
    if isinstance(v, _dt.date):
        return v.toordinal() - _EPOCH_ORDINAL, 0, 0
    if isinstance(v, np.datetime64):
        split = _split(np.array([v]))
        return int(split[0][0]), int(split[1][0]), 0
    raise TypeError(f"{name}[{k}] is {type(v).__name__}, not a date")


def _moments_of_objects(values: Any, name: str) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
    items = [_moment_of_item(v, name, k) for k, v in enumerate(values)]
    if not items:
        return np.zeros(0, np.int64), np.zeros(0, np.int64), np.zeros(0, np.int32)
    days, nanos, east = zip(*items)
    return np.array(days, np.int64), np.array(nanos, np.int64), np.array(east, np.int32)


def moments_of(value: Any, name: str) -> tuple[np.ndarray, np.ndarray, np.ndarray, Shape]:
    """Date-times as days_of's days, the nanoseconds into each day and the
    seconds east of UTC of each (a zone-aware value's offset; 0, UTC, for
    a naive one, as numpy takes its datetime64), and the shape of
    `value`."""
    kind = pandas_kind(value)
    if kind is not None:
        shape = Shape(kind, (len(value),), value.index if kind == "series" else None, value.name)
        times = value.dt if kind == "series" else value
        if getattr(value.dtype, "tz", None) is not None:  # the wall times of an aware column, and their offsets
            wall = times.tz_localize(None).to_numpy()
            utc = times.tz_convert(None).to_numpy()
            east = ((wall.view(np.int64) - utc.view(np.int64)) // _NS_A_SECOND).astype(np.int32)
            return (*_split(wall), east, shape)
        values = value.to_numpy()
        if values.dtype.kind == "M":
            return (*_split(values), np.zeros(len(values), np.int32), shape)
        return (*_moments_of_objects(values, name), shape)
    if isinstance(value, np.ndarray):
        shape = Shape("array", value.shape)
        if value.dtype.kind == "M":
            return (*_split(value.ravel()), np.zeros(value.size, np.int32), shape)
        if value.dtype.kind == "O":
            return (*_moments_of_objects(value.ravel(), name), shape)
        raise TypeError(f"{name} must hold dates (datetime64, datetime.date), not {value.dtype}")
    if isinstance(value, (list, tuple)):
        return (*_moments_of_objects(value, name), Shape("list", (len(value),)))
    return (*_moments_of_objects([value], name), Shape("scalar"))


_INT64 = np.iinfo(np.int64)


def _saturated(v: int) -> int:
    """A whole number as int64, those beyond its range as its nearest end:
    no day count or time value that far is one any picture holds, so the
    row fails as the end would, and is reported with its own value."""
    return min(max(v, int(_INT64.min)), int(_INT64.max))


def _integer_item(v: Any, name: str, k: int) -> tuple[int, bool]:
    if is_missing(v):
        return 0, True
    if isinstance(v, (bool, np.bool_)) or not isinstance(v, (int, np.integer)):
        raise TypeError(f"{name}[{k}] is {type(v).__name__}, not int")
    return _saturated(int(v)), False


def integers_of(value: Any, name: str) -> tuple[np.ndarray, np.ndarray, Shape, Any]:
    """Whole numbers as int64 with a mask of the missing ones, the shape of
    `value`, and its items as they came (flat), to name a failing one. A
    float column counts when its values are whole (NaN missing), as pandas
    keeps integers with missing values (one beyond int64 is not taken).
    Integers beyond int64 (uint64 ones above 2**63 - 1, Python ints of any
    size) are saturated to its ends."""
    kind = pandas_kind(value)
    if kind is not None:
        shape = Shape(kind, (len(value),), value.index if kind == "series" else None, value.name)
        if isinstance(value.dtype, _pd.core.dtypes.dtypes.ExtensionDtype) and value.dtype.kind in "iu":
            array = value.array
            data = np.asarray(array._data)
            return _integer_array(data, name)[0], np.ascontiguousarray(array._mask), shape, data
        values, mask = _integer_array(value.to_numpy(), name)
        return values, mask, shape, value.to_numpy()
    if isinstance(value, np.ndarray):
        shape = Shape("array", value.shape)
        mask = np.ma.getmaskarray(value).ravel() if isinstance(value, np.ma.MaskedArray) else None
        flat = np.asarray(value).ravel()
        values, missing = _integer_array(flat, name)
        if mask is not None:
            missing = missing | mask
        return values, missing, shape, flat
    if isinstance(value, (list, tuple)):
        items = [_integer_item(v, name, k) for k, v in enumerate(value)]
        values = np.array([v for v, _ in items], dtype=np.int64)
        return values, np.array([m for _, m in items], dtype=bool), Shape("list", (len(value),)), list(value)
    v, m = _integer_item(value, name, 0)
    return np.array([v], dtype=np.int64), np.array([m]), Shape("scalar"), [value]


def _integer_array(values: np.ndarray, name: str) -> tuple[np.ndarray, np.ndarray]:
    if values.dtype.kind == "i":
        return np.ascontiguousarray(values, dtype=np.int64), np.zeros(len(values), dtype=bool)
    if values.dtype.kind == "u":  # read as unsigned: above int64's range, its last value
        return (np.minimum(values, np.uint64(_INT64.max)).astype(np.int64), np.zeros(len(values), dtype=bool))
    if values.dtype.kind == "f":
        missing = np.isnan(values)
        whole = np.where(missing, 0, values)
        with np.errstate(invalid="ignore"):
            good = np.isfinite(whole) & (whole == np.floor(whole)) & (np.abs(whole) < 2.0**63)
        if not good.all():
            k = int(np.flatnonzero(~good)[0])
            raise TypeError(f"{name}[{k}] is {values[k]!r}, not a whole number")
        return whole.astype(np.int64), missing
    if values.dtype.kind == "O":
        items = [_integer_item(v, name, k) for k, v in enumerate(values)]
        return (np.array([v for v, _ in items], dtype=np.int64), np.array([m for _, m in items], dtype=bool))
    raise TypeError(f"{name} must hold whole numbers, not {values.dtype}")
