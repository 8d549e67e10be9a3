"""The examples in the docstrings are true, and help() shows the functions."""

import doctest
import pydoc

import datelib
import datelib.legacy


def test_docstring_examples():
    for module in (datelib, datelib.legacy):
        failed, tried = doctest.testmod(module, optionflags=doctest.NORMALIZE_WHITESPACE)
        assert tried > 0 and failed == 0


def test_help_lists_the_functions():
    text = pydoc.render_doc(datelib, renderer=pydoc.plaintext)
    for name in ("convert", "to_datetime64", "format", "to_time", "from_time", "add_days", "diff_days", "check",
                 "DateError"):
        assert name in text
