"""A Dask dataframe converts a column on a cluster of two worker processes
and gives exactly what one pandas call gives."""

import os

import numpy as np
import pandas as pd
import pytest

import datelib

pytestmark = pytest.mark.filterwarnings("ignore::DeprecationWarning")  # tornado, under distributed

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


@pytest.mark.skipif(os.environ.get("DATELIB_SANITIZED") == "1", reason="worker processes under a sanitizer")
def test_map_partitions_on_a_local_cluster():
    rng = np.random.default_rng(7)
    days = np.datetime64("1930-01-01") + rng.integers(0, 36500, 20000).astype("timedelta64[D]")
    texts = pd.Series(datelib.format(days, "MM/DD/YY", window=1930), name="born").astype(object)
    texts[::97] = None
    frame = pd.DataFrame({"born": texts, "id": np.arange(len(texts))})
    expected = datelib.convert(frame["born"], "MM/DD/YY", "YYYY-MM-DD", window="past", today="2026-12-24")

    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        ddf = dd.from_pandas(frame, npartitions=8)
        converted = ddf["born"].map_partitions(datelib.convert, "MM/DD/YY", "YYYY-MM-DD", window="past",
                                              today="2026-12-24", meta=("born", object))
        got = converted.compute()
    pd.testing.assert_series_equal(got, expected)


@pytest.mark.skipif(os.environ.get("DATELIB_SANITIZED") == "1", reason="worker processes under a sanitizer")
def test_a_failure_on_a_worker_is_a_date_error():
    frame = pd.DataFrame({"born": ["02/23/99", "02/30/99"] * 4})
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        ddf = dd.from_pandas(frame, npartitions=2)
        converted = ddf["born"].map_partitions(datelib.convert, "MM/DD/YY", "YYYY-MM-DD", meta=("born", object))
        with pytest.raises(datelib.DateError) as caught:
            converted.compute()
    assert caught.value.reason == "not a calendar date" and caught.value.failed == 2
