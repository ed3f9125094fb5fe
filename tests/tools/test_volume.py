"""Our firmware volume, as somebody else's parser sees it."""

import shutil
import subprocess

import pytest

from kesto_build import volume
from kesto_machine import FIRMWARE


def test_an_independent_parser_lists_every_file_and_section(tmp_path):
    image = shutil.copy(FIRMWARE / "KestoSetup.fv", tmp_path)
    run = subprocess.run(
        ["UEFIExtract", image, "report"], capture_output=True, text=True, check=True
    )
    assert "invalid" not in run.stdout.lower()
    rows = [
        [cell.strip() for cell in line.split("|")]
        for line in (tmp_path / "KestoSetup.fv.report.txt").read_text().splitlines()
    ]

    listed = {}
    for row in rows:
        if row[0] == "File":
            sections = listed.setdefault(row[5].lstrip("- "), [])
        elif row[0] == "Section":
            sections.append(int(row[3], 16))

    assert listed == {
        file.guid: [4 + 2 * len(file.name) + 2] + [4 + len(data) for _, data in file.sections]
        for file in volume.read_list(FIRMWARE / "volume.txt")
    }


@pytest.mark.parametrize(
    "words", ["not-a-guid raw=list.txt", "{0} raw=list.txt", "{1} raw=missing", "{1} odd=1"]
)
def test_a_wrong_list_is_reported_with_its_line(tmp_path, words):
    guids = [f"{digit * 8}-0000-0000-0000-000000000000" for digit in "12"]
    (tmp_path / "list.txt").write_text(
        f"Good {guids[0]} raw=list.txt\nBad {words.format(*guids)}\n"
    )
    with pytest.raises(SystemExit, match="list.txt:2: "):
        volume.read_list(tmp_path / "list.txt")
