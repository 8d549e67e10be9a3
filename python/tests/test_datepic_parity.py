"""The same random texts through datelib.convert and through datepic give
the same results and the same reasons."""

import datetime
import os
import random
import re
import subprocess

import pytest

import datelib

PAIRS = [
    ("MM/DD/YY", "YYYY-MM-DD", ["--window=1980"], {}),
    ("YYYYMMDD", "YYMMDD", ["--window=1950"], {"window": 1950}),
    ("M/D/YYYY", "D MON YYYY", [], {}),
    ("DD-MON-YY", "YYYYMMDD", ["--window=past", "--today=2026-12-24"], {"window": "past", "today": "2026-12-24"}),
]


def random_texts(picture: str, n: int, rng: random.Random) -> list[str]:
    """Dates of 1900 to 2099 in `picture`, near misses and noise, without
    line breaks, quotes or backslashes (which datepic's messages escape)."""
    texts = []
    for _ in range(n):
        day = datetime.date(1900, 1, 1) + datetime.timedelta(days=rng.randrange(73000))
        text = datelib.format(day, picture, window=day.year)
        roll = rng.random()
        if roll < 0.2:  # a character changed
            k = rng.randrange(len(text))
            text = text[:k] + rng.choice("0123456789/-. aZ") + text[k + 1:]
        elif roll < 0.3:  # a character dropped or doubled
            k = rng.randrange(len(text))
            text = text[:k] + text[k + 1:] if rng.random() < 0.5 else text[:k] + text[k] + text[k:]
        elif roll < 0.35:
            text = "".join(rng.choice("0123456789/- JANFEBDEC") for _ in range(rng.randrange(12)))
        texts.append(text)
    return texts


@pytest.mark.parametrize("source,target,options,kwargs", PAIRS)
def test_datepic_and_convert_agree(datepic, source, target, options, kwargs):
    rng = random.Random(f"{source}>{target}")
    texts = random_texts(source, 3000, rng)
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}  # a sanitizer's runtime is for Python
    run = subprocess.run([datepic, "--max-messages=all", *options, "convert", source, target],
                         input="".join(t + "\n" for t in texts), capture_output=True, text=True, env=env)
    assert run.returncode in (0, 1), run.stderr
    lines = run.stdout.split("\n")[:-1]
    reasons = {}
    for message in run.stderr.splitlines():
        m = re.match(r'datepic: \(standard input\):(\d+): ".*": (.*)$', message)
        if m:
            reasons[int(m.group(1)) - 1] = m.group(2)

    # datepic keeps a line it cannot convert, and a blank one, as it is.
    converted = datelib.convert(texts, source, target, errors="keep", **kwargs)
    assert [t if c is None else c for t, c in zip(texts, converted)] == lines
    ours = {}
    for k, text in enumerate(texts):
        try:
            datelib.convert(text, source, target, **kwargs)
        except datelib.DateError as e:
            ours[k] = e.reason
    assert ours == reasons
    assert 300 < len(reasons) < 2700  # both kinds of line are there
