"""Puts the build tools on the path, and lets a test lay out a source tree."""

import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).parents[2] / "tools"))

GETTEXT_HEADER = 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'


@pytest.fixture
def source_tree(tmp_path):
    """Writes {relative path: text} under a fresh folder and returns that folder.

    Gettext catalogs get a header, which takes their first two lines.
    """

    def write(files):
        for name, text in files.items():
            (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
            header = GETTEXT_HEADER if name.endswith((".po", ".pot")) else ""
            (tmp_path / name).write_text(header + text)
        return tmp_path

    return write
