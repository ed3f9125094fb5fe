"""The blob compiler's reading of its source."""

import pathlib
import struct
import subprocess

import pytest

BUILD = pathlib.Path(__file__).resolve().parents[2] / "build"
GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
RECOVERY = "form_set 80E1202E-2697-4264-9CC9-80762C3E5863"


def compile_source(folder, text):
    (folder / "source.txt").write_text(text)
    forms = BUILD / "resources" / "forms" / "recovery.hii"
    command = [BUILD / "tools" / "blob_compiler", "source.txt", "blob.bin", forms]
    return subprocess.run(command, cwd=folder, capture_output=True, text=True, check=False)


def test_variables_and_access_rules_reach_the_stored_records(tmp_path):
    source = f"variable 2 Two {GUID} size=9 efi no_write\n{RECOVERY}\nhide_from_user form=1"
    assert compile_source(tmp_path, source).returncode == 0
    blob = (tmp_path / "blob.bin").read_bytes()

    def word(offset):
        return struct.unpack_from("<I", blob, offset)[0]

    pages, controls, variables = word(44), word(48), word(52)
    assert word(variables) == 56, "the fixed ones and the form set's default store"
    record = variables + word(variables + 4 + 2 * 4)
    assert blob[record : record + 16].hex() == "43d687eca4ebb54ba1e53f3e36b20da9"
    assert blob[record + 16 : record + 24].decode("utf-16-le") == "Two\0"
    assert (word(record + 104), word(record + 120)) == (0x1002, 9)
    first_control = controls + word(word(pages + 8) + 32)
    assert word(first_control + 28) == 0x7, "usable, and hidden from the user"


@pytest.mark.parametrize(
    "source, message",
    [
        (f"\nvariable 55 A {GUID}", "source.txt:2: the index is not one of the fixed ones"),
        (f"variable 1 A {GUID}\nvariable 1 B {GUID}", "the index is taken"),
        (f"variable 1 A {GUID[:-1]}", "is not a GUID"),
        (f"variable 1 A {GUID} no_wirte", "unexpected no_wirte"),
        (f"variable 1 A {GUID}\nvariable 2 B {GUID}\nlist A\nlist B", "an earlier list has"),
        (f"form_set {GUID}", "no package list has the form set"),
        (f"{RECOVERY}\ngrey_for_user question=999", "source.txt:2: no control matches"),
    ],
)
def test_a_mistake_is_named_and_writes_nothing(tmp_path, source, message):
    result = compile_source(tmp_path, source)
    assert result.returncode == 1 and message in result.stderr
    assert not (tmp_path / "blob.bin").exists()
