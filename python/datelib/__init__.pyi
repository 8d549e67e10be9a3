# The package's public functions as mypy sees them: what goes in comes back
# in the same kind. Kept true by stubtest (tests/test_typing.py).
import datetime as _dt
from typing import Any, Literal, Optional, TypeVar, Union, overload

import numpy as np
import pandas as pd

from . import legacy as legacy
from ._errors import CheckReport as CheckReport
from ._errors import SniffReport as SniffReport
from ._errors import DateError as DateError

__all__ = ["convert", "to_datetime64", "format", "to_time", "from_time", "add_days", "diff_days", "check",
           "sniff", "DateError", "CheckReport", "SniffReport", "legacy", "real_zones"]
__version__: str
real_zones: bool

Window = Union[int, np.integer[Any], Literal["past", "future"]]
Today = Union[None, str, _dt.date, np.datetime64]
_Errors = Literal["raise", "coerce"]
_ErrorsOrKeep = Literal["raise", "coerce", "keep"]
_Rules = Literal["a", "b"]
_Repeated = Literal["earlier", "later"]
_Unit = Literal["D", "s", "ms", "us", "ns"]
_Array = np.ndarray[Any, Any]
_Moment = Union[_dt.date, np.datetime64]
# A pandas Series or Index comes back as one (its kind, whatever pandas'
# typing makes of it).
_Frame = TypeVar("_Frame", bound=Union[pd.Series, pd.Index])

@overload
def convert(texts: str, from_picture: str, to_picture: str, *, window: Window = ..., today: Today = ...,
            errors: _ErrorsOrKeep = ..., first_match: bool = ..., trim: bool = ...) -> Optional[str]: ...
@overload
def convert(texts: bytes, from_picture: str, to_picture: str, *, window: Window = ..., today: Today = ...,
            errors: _ErrorsOrKeep = ..., first_match: bool = ..., trim: bool = ...) -> Optional[bytes]: ...
@overload
def convert(texts: None, from_picture: str, to_picture: str, *, window: Window = ..., today: Today = ...,
            errors: _ErrorsOrKeep = ..., first_match: bool = ..., trim: bool = ...) -> None: ...
@overload
def convert(texts: Union[list[Optional[str]], tuple[Optional[str], ...]], from_picture: str, to_picture: str, *,
            window: Window = ..., today: Today = ..., errors: _ErrorsOrKeep = ...,
            first_match: bool = ..., trim: bool = ...) -> list[Optional[str]]: ...
@overload
def convert(texts: _Array, from_picture: str, to_picture: str, *, window: Window = ..., today: Today = ...,
            errors: _ErrorsOrKeep = ..., first_match: bool = ..., trim: bool = ...) -> _Array: ...
@overload
def convert(texts: _Frame, from_picture: str, to_picture: str, *, window: Window = ..., today: Today = ...,
            errors: _ErrorsOrKeep = ..., first_match: bool = ..., trim: bool = ...) -> _Frame: ...

@overload
def to_datetime64(texts: Union[str, bytes, None], picture: str, *, window: Window = ..., today: Today = ...,
                  errors: _Errors = ..., first_match: bool = ..., trim: bool = ...,
                  unit: Optional[_Unit] = ...) -> np.datetime64: ...
@overload
def to_datetime64(texts: Union[_Array, list[Optional[str]], tuple[Optional[str], ...]], picture: str, *,
                  window: Window = ..., today: Today = ..., errors: _Errors = ..., first_match: bool = ...,
                  trim: bool = ..., unit: Optional[_Unit] = ...) -> _Array: ...
@overload
def to_datetime64(texts: _Frame, picture: str, *, window: Window = ..., today: Today = ..., errors: _Errors = ...,
                  first_match: bool = ..., trim: bool = ..., unit: Optional[_Unit] = ...) -> _Frame: ...

@overload
def format(dates: Optional[_Moment], picture: str, *, window: Window = ..., today: Today = ...,
           errors: _Errors = ...) -> Optional[str]: ...
@overload
def format(dates: Union[list[Optional[_Moment]], tuple[Optional[_Moment], ...]], picture: str, *, window: Window = ...,
           today: Today = ..., errors: _Errors = ...) -> list[Optional[str]]: ...
@overload
def format(dates: _Array, picture: str, *, window: Window = ..., today: Today = ..., errors: _Errors = ...) -> _Array: ...
@overload
def format(dates: _Frame, picture: str, *, window: Window = ..., today: Today = ..., errors: _Errors = ...) -> _Frame: ...

@overload
def to_time(texts: Union[str, bytes, None], picture: str, *, tz: Optional[str] = ..., rules: _Rules = ...,
            window: Window = ..., today: Today = ..., errors: _Errors = ...,
            repeated: _Repeated = ..., trim: bool = ...) -> Optional[int]: ...
@overload
def to_time(texts: Union[list[Optional[str]], tuple[Optional[str], ...]], picture: str, *, tz: Optional[str] = ...,
            rules: _Rules = ..., window: Window = ..., today: Today = ...,
            errors: _Errors = ..., repeated: _Repeated = ..., trim: bool = ...) -> list[Optional[int]]: ...
@overload
def to_time(texts: _Array, picture: str, *, tz: Optional[str] = ..., rules: _Rules = ..., window: Window = ...,
            today: Today = ..., errors: _Errors = ..., repeated: _Repeated = ...,
            trim: bool = ...) -> np.ma.MaskedArray[Any, Any]: ...
@overload
def to_time(texts: _Frame, picture: str, *, tz: Optional[str] = ..., rules: _Rules = ..., window: Window = ...,
            today: Today = ..., errors: _Errors = ..., repeated: _Repeated = ..., trim: bool = ...) -> _Frame: ...

@overload
def from_time(values: Union[int, np.integer[Any], None], picture: str, *, tz: Optional[str] = ...,
              rules: _Rules = ..., window: Window = ..., today: Today = ...,
              errors: _Errors = ...) -> Optional[str]: ...
@overload
def from_time(values: Union[list[Optional[int]], tuple[Optional[int], ...]], picture: str, *,
              tz: Optional[str] = ..., rules: _Rules = ..., window: Window = ..., today: Today = ...,
              errors: _Errors = ...) -> list[Optional[str]]: ...
@overload
def from_time(values: _Array, picture: str, *, tz: Optional[str] = ..., rules: _Rules = ..., window: Window = ...,
              today: Today = ..., errors: _Errors = ...) -> _Array: ...
@overload
def from_time(values: _Frame, picture: str, *, tz: Optional[str] = ..., rules: _Rules = ..., window: Window = ...,
              today: Today = ..., errors: _Errors = ...) -> _Frame: ...

# add_days and diff_days broadcast: the result's kind is the widest of the
# two arguments', as numpy's, beyond what overloads can say but for scalars.
@overload
def add_days(texts: str, picture: str, days: Union[int, np.integer[Any]], *, window: Window = ...,
             today: Today = ..., errors: _ErrorsOrKeep = ..., trim: bool = ...) -> Optional[str]: ...
@overload
def add_days(texts: Any, picture: str, days: Any, *, window: Window = ..., today: Today = ...,
             errors: _ErrorsOrKeep = ..., trim: bool = ...) -> Any: ...

@overload
def diff_days(first: str, second: str, picture: str, *, window: Window = ..., today: Today = ...,
              errors: _Errors = ..., trim: bool = ...) -> Optional[int]: ...
@overload
def diff_days(first: Any, second: Any, picture: str, *, window: Window = ..., today: Today = ...,
              errors: _Errors = ..., trim: bool = ...) -> Any: ...

def check(texts: Any, picture: str, *, window: Window = ..., today: Today = ...,
          examples: Union[int, np.integer[Any]] = ..., first_match: bool = ..., trim: bool = ...) -> CheckReport: ...

def sniff(texts: Any, *, try_: Union[str, tuple[str, ...], list[str]] = ..., window: Window = ...,
          today: Today = ..., trim: bool = ...) -> SniffReport: ...
