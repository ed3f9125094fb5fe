import os

import pytest
from kesto_build import hii, strings
from kesto_build.catalogs import LANGUAGES, TRANSLATED_LANGUAGES
from kesto_build.sources import SourceError, write_if_changed

TEMPLATE = """\
#. id: 71
msgctxt "Count"
msgid "%d of %s"
msgstr ""

#, scratch
msgctxt "Slot"
msgid ""
msgstr ""
"""


def translation(text, english="%d of %s", name="Count"):
    return f'msgctxt "{name}"\nmsgid "{english}"\nmsgstr "{text}"\n'


def verbatim(name, pin):
    return f'\n#. id: {pin}\n#, verbatim\nmsgctxt "{name}"\nmsgid "x"\nmsgstr ""\n'


AREA = {"a/messages.pot": TEMPLATE} | {
    f"a/{language}.po": translation(f"%d {language} %s") for language in TRANSLATED_LANGUAGES
}


def test_pinned_ids_hold_and_the_others_fill_free_ids(source_tree):
    root = source_tree(AREA | {"b/messages.pot": verbatim("Pinned", 700)})
    texts = hii.read_strings(strings.build_package_list(strings.load_messages(root)))
    assert list(texts) == list(LANGUAGES)
    assert texts["ru-RU"] == {1: "Русский", 71: "%d ru-RU %s", 700: "x", 701: ""}
    assert texts["en-US"][71] == "%d of %s"


def test_string_package_has_the_uefi_layout():
    assert hii.string_package("chs", {1: "A", 4: ""}) == bytes.fromhex(
        "3E000004 32000000 32000000" + "00" * 32 + "0100 63687300 14 41000000 21 0200 14 0000 00"
    )


@pytest.mark.parametrize(
    "path, text, error",
    [
        ("b/messages.pot", verbatim("Other", 71), r"b/messages.pot:4: .*id 71 .*a/messages.pot:3"),
        ("b/messages.pot", verbatim("Count", 72), r"b/messages.pot:4: .*name Count"),
        ("b/messages.pot", verbatim("Other", "ten"), r"messages.pot:4: .*not a string id"),
        ("a/de-DE.po", translation(""), r"messages.pot:3: .*not translated into de-DE$"),
        ("a/de-DE.po", translation("%s von %d"), r"de-DE.po:3: .*format fields"),
        ("a/de-DE.po", translation("%d %s", english="old"), r"de-DE.po:3: .*has changed"),
        ("a/de-DE.po", translation("x", name="Gone"), r"de-DE.po:3: .*Gone"),
        ("a/de-DE.po", translation("%d \U0001F600 %s"), r"de-DE.po:3: .*U\+1F600"),
        ("a/de-DE.po", "\n\nnonsense\n", r"de-DE.po:5: .*syntax"),
    ],
)
def test_a_wrong_catalog_is_reported_at_its_line(source_tree, path, text, error):
    with pytest.raises(SourceError, match=error):
        strings.load_messages(source_tree(AREA | {path: text}))


def test_an_unchanged_output_is_not_touched(tmp_path):
    header = tmp_path / "generated" / "ids.h"
    write_if_changed(header, "one")
    os.utime(header, (0, 0))
    write_if_changed(header, "one")
    assert header.stat().st_mtime == 0
    write_if_changed(header, "two")
    assert header.read_text() == "two"
