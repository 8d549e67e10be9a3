#!/usr/bin/env python3
"""datelib's Python package beside pandas, in one run, on 1,000,000
MM/DD/YY texts (dates of 1930-2029, a fixed seed).

    cmake --preset default && cmake --build build/default
    PYTHONPATH=build/default/python /usr/bin/python3 bench/python_vs_pandas.py [DATEPIC]

Prints a Markdown table: the best of several runs of each, and the ratio.
With DATEPIC (the path of datepic), datepic's time a line on the same
texts beside convert on a numpy S8 array. The GIL row runs convert on a U8
array in 1 and in 4 Python threads (4 slices of the same total). Peak
memory: what one call allocates at its peak (tracemalloc, in a process of
its own), against the output's own size.
"""

import subprocess
import sys
import tempfile
import threading
import tracemalloc
import time

import numpy as np
import pandas as pd

import datelib

N = 1_000_000


def best(f, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    rng = np.random.default_rng(20261224)
    days = np.datetime64("1930-01-01") + rng.integers(0, 36525, N).astype("timedelta64[D]")
    texts = pd.Series(datelib.format(days, "MM/DD/YY", window=1930), dtype=object)
    s8 = texts.to_numpy().astype("S8")
    u8 = texts.to_numpy().astype("U8")
    rows = []

    pandas_read = best(lambda: pd.to_datetime(texts, format="%m/%d/%y"), 2)
    ours_read = best(lambda: datelib.to_datetime64(texts, "MM/DD/YY"))
    rows.append(("to_datetime64, object Series", ours_read, "pd.to_datetime(format=)", pandas_read))

    pandas_convert = best(lambda: pd.to_datetime(texts, format="%m/%d/%y").dt.strftime("%Y-%m-%d"), 2)
    ours_convert = best(lambda: datelib.convert(texts, "MM/DD/YY", "YYYY-MM-DD"))
    rows.append(("convert, object Series", ours_convert, "to_datetime().dt.strftime()", pandas_convert))

    ours_s8 = best(lambda: datelib.convert(s8, "MM/DD/YY", "YYYY-MM-DD"))
    if len(sys.argv) > 1:
        with tempfile.NamedTemporaryFile("wb") as f:
            f.write(b"\n".join(s8.tolist()) + b"\n")
            f.flush()
            run = lambda: subprocess.run([sys.argv[1], "convert", "MM/DD/YY", "YYYY-MM-DD", f.name],
                                         stdout=subprocess.DEVNULL, check=True)
            rows.append(("convert, numpy S8", ours_s8, "datepic, the same lines", best(run)))
    else:
        rows.append(("convert, numpy S8", ours_s8, "", None))

    def threaded(k):
        slices = np.array_split(u8, k)
        workers = [threading.Thread(target=datelib.convert, args=(s, "MM/DD/YY", "YYYY-MM-DD")) for s in slices]
        for w in workers:
            w.start()
        for w in workers:
            w.join()

    one = best(lambda: threaded(1))
    four = best(lambda: threaded(4))
    rows.append(("convert, numpy U8, 4 threads", four, "the same, 1 thread", one))

    print("| datelib | ms | beside | ms | ratio |")
    print("|---|---:|---|---:|---:|")
    for ours_name, ours, their_name, theirs in rows:
        ratio = f"{theirs / ours:.1f}x" if theirs else ""
        their_ms = f"{theirs * 1e3:.1f}" if theirs else ""
        print(f"| {ours_name} | {ours * 1e3:.1f} | {their_name} | {their_ms} | {ratio} |")

    print()
    for kind in ("S8", "object"):
        run = subprocess.run([sys.executable, __file__, "--memory", kind], capture_output=True, text=True, check=True)
        print(run.stdout.strip())


def memory(kind):
    """The growth of peak resident memory over one convert, beside the
    output's own size: what the call holds beyond its result."""
    rng = np.random.default_rng(20261224)
    days = np.datetime64("1930-01-01") + rng.integers(0, 36525, N).astype("timedelta64[D]")
    if kind == "S8":  # made in slices, so that no larger peak comes before
        column = np.empty(N, dtype="S8")
        for k in range(0, N, 10000):
            column[k:k + 10000] = datelib.format(days[k:k + 10000], "MM/DD/YY", window=1930).astype("S8")
    else:
        column = datelib.format(days, "MM/DD/YY", window=1930)
    # numpy's buffers and Python's objects, as tracemalloc traces them
    # (the module's own working set, a 2 MiB table for object columns, is
    # beside them).
    tracemalloc.start()
    tracemalloc.reset_peak()
    before, _ = tracemalloc.get_traced_memory()
    out = datelib.convert(column, "MM/DD/YY", "YYYY-MM-DD")
    _, peak = tracemalloc.get_traced_memory()
    grown = (peak - before) / 1024
    size = out.nbytes
    objects = 0
    if kind == "object":
        distinct = {id(s): sys.getsizeof(s) for s in out}
        size += sum(distinct.values())
        objects = len(distinct)
    print(f"{kind}: the output {size / 2**20:.1f} MiB ({objects:,} str objects); "
          f"the call's peak allocation {grown / 1024:.1f} MiB")

if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--memory":
        memory(sys.argv[2])
    else:
        main()
