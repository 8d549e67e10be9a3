"""Failures as the caller sees them: DateError, and the report of check()."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Optional


class DateError(ValueError):
    """Texts (or dates, or time values) that did not convert.

    ``failed`` of ``total`` ``noun`` (texts, time values...) failed; the first at ``index`` (a position, or
    the label of a Series), with its ``text`` and ``reason``; ``reasons``
    counts the failures by reason; ``read_if_trimmed`` of them have spaces
    or tabs around them and would read with ``trim=True``.
    """

    def __init__(self, failed: int, total: int, noun: str, index: Any, text: Any, reason: str,
                 reasons: dict[str, int], read_if_trimmed: int = 0):
        self.failed = failed
        self.total = total
        self.noun = noun
        self.index = index
        self.text = text
        self.reason = reason
        self.reasons = reasons
        self.read_if_trimmed = read_if_trimmed
        trimmed = ""
        if read_if_trimmed:
            trimmed = f"; {read_if_trimmed} would read with trim=True"
        super().__init__(f"{failed} of {total} {noun} failed; first at index {index}: {text!r}: {reason}{trimmed}")

    def __reduce__(self) -> tuple[Any, ...]:
        # Made again from its arguments, so that it crosses processes
        # (multiprocessing, concurrent.futures, Dask) as itself; the
        # default would call __init__ with the message alone.
        return (type(self), (self.failed, self.total, self.noun, self.index, self.text, self.reason, self.reasons,
                             self.read_if_trimmed), self.__dict__)


@dataclass
class CheckReport:
    """What check() found in a column of texts.

    total: every item; read: the texts that name a date; missing: None,
    NaN, NaT, empty or blank; failed: the rest; reasons: failures counted by
    reason; failures: the first of them as (index, text, reason);
    read_if_trimmed: the failures with spaces or tabs around them that would
    read with trim=True; failed_mask: of every row, whether it failed, and
    reason_of: its reason (None where it read or is missing), each in the
    kind that came in (a Series for a Series); by_picture: under several
    pictures, of each picture, its reasons for the rows that failed,
    counted. With several pictures, a row no picture reads is counted in
    reasons by the reason of the first picture it is laid out as: "no
    picture reads it (MM/DD/YY: not a calendar date)", or "no picture
    reads it (not laid out as any)".
    """

    total: int = 0
    read: int = 0
    missing: int = 0
    failed: int = 0
    reasons: dict[str, int] = field(default_factory=dict)
    failures: list[tuple[Any, Any, str]] = field(default_factory=list)
    read_if_trimmed: int = 0
    by_picture: dict[str, dict[str, int]] = field(default_factory=dict)
    # Of each row, whether it failed and why, as flat arrays (None where no
    # row failed: made when asked for), and the shape the texts came in.
    _failed: Any = field(default=None, repr=False, compare=False)
    _why: Any = field(default=None, repr=False, compare=False)
    _shape: Any = field(default=None, repr=False, compare=False)

    @property
    def failed_mask(self) -> Any:
        """Of every row, whether it failed: bools in the kind that came in."""
        import numpy as np

        flags = self._failed if self._failed is not None else np.zeros(self.total, bool)
        return self._shape.rows(flags) if self._shape is not None else flags

    @property
    def reason_of(self) -> Any:
        """Of every row, why it failed (None where it read or is missing)."""
        import numpy as np

        why = self._why if self._why is not None else np.full(self.total, None, dtype=object)
        return self._shape.rows(why) if self._shape is not None else why

    @property
    def ok(self) -> bool:
        """Whether every text that is not missing names a date."""
        return self.failed == 0


@dataclass
class SniffReport:
    """What sniff() found in a column of texts.

    values: the texts that are not missing; picture: the picture the data
    decides (a list "A|B" where no one picture reads as many values as
    several), or None where no picture reads a value or the data cannot
    decide; read: the values it reads; best: the one picture that reads
    the most; rival: the picture that reads as many values as the best,
    read_otherwise of them as other dates, when the data cannot decide;
    candidates: (picture, read, refused) for each picture that reads any
    value, the most read first; evidence: what tells the best apart from
    the others; blank_padded and not_dates: the values no picture reads,
    those that would read with trim=True and the others.
    """

    values: int = 0
    picture: Optional[str] = None
    read: int = 0
    best: Optional[str] = None
    rival: Optional[str] = None
    read_otherwise: int = 0
    blank_padded: int = 0
    not_dates: int = 0
    candidates: list[tuple[str, int, int]] = field(default_factory=list)
    evidence: list[str] = field(default_factory=list)

    @property
    def decided(self) -> bool:
        """Whether the data names a picture (or a list of them)."""
        return self.picture is not None

    @property
    def reads_all(self) -> bool:
        """Whether the picture decided reads every value."""
        return self.picture is not None and self.read == self.values

