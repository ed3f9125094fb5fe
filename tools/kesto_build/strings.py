"""Builds the driver's HII package list and the StringId enum from resources/strings/."""

import argparse
import re
from dataclasses import dataclass
from pathlib import Path

from . import hii
from .catalogs import (
    ENGLISH,
    LANGUAGES,
    TRANSLATED_LANGUAGES,
    check_translation,
    check_ucs2,
    read_catalog,
)
from .sources import (
    Place,
    SourceError,
    enum_definition,
    generated_header,
    run_tool,
    write_if_changed,
)

PACKAGE_LIST_GUID = "3F6A1C52-9B0E-4D77-8A41-6C25E7D0B913"
FIRST_FREE_ID = 700

# Flags of messages that read the same in every language: names and formats, and the slots whose
# text the driver sets at run time.
SAME_EVERYWHERE = {"verbatim", "scratch"}


@dataclass
class Message:
    place: Place
    name: str
    id: int | None
    texts: dict[str, str]


def load_messages(root):
    """The messages of every area under `root`, checked, each with its id."""
    messages = [Message(Place(root), "LanguageName", hii.LANGUAGE_NAME_ID, dict(LANGUAGES))]
    for template in sorted(root.glob("*/messages.pot")):
        messages += _load_area(template)
    _check_unique(messages, "name")
    _check_unique([message for message in messages if message.id is not None], "id")
    taken = {message.id for message in messages}
    free_ids = (number for number in range(FIRST_FREE_ID, 0xFFFF) if number not in taken)
    for message in messages:
        if message.id is None:
            message.id = next(free_ids)
    return messages


def build_package_list(messages):
    packages = [
        hii.string_package(language, {message.id: message.texts[language] for message in messages})
        for language in LANGUAGES
    ]
    return hii.package_list(PACKAGE_LIST_GUID, packages)


def _load_area(template):
    messages = [_read_message(place, entry) for place, entry in read_catalog(template)]
    translatable = {message.name: message for message in messages if len(message.texts) == 1}
    for language in TRANSLATED_LANGUAGES:
        path = template.with_name(f"{language}.po")
        if path.exists():
            _add_translations(path, language, translatable)
    for message in messages:
        if missing := [language for language in LANGUAGES if language not in message.texts]:
            raise SourceError(
                message.place, f"{message.name} is not translated into {', '.join(missing)}"
            )
    return messages


def _read_message(place, entry):
    if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", entry.msgctxt or ""):
        raise SourceError(place, "msgctxt must give the string's name in UpperCamel case")
    check_ucs2(place, entry.msgid)
    languages = LANGUAGES if SAME_EVERYWHERE & set(entry.flags) else [ENGLISH]
    texts = dict.fromkeys(languages, entry.msgid)
    return Message(place, entry.msgctxt, _pinned_id(place, entry), texts)


def _pinned_id(place, entry):
    pin = re.search(r"^id:\s*(.*)$", entry.comment, re.MULTILINE)
    if not pin:
        return None
    if not pin[1].isdecimal() or not 0 < int(pin[1]) < 0xFFFF:
        raise SourceError(place, f"'{pin[1]}' is not a string id")
    return int(pin[1])


def _add_translations(path, language, messages):
    for place, entry in read_catalog(path):
        message = messages.get(entry.msgctxt)
        if not message:
            raise SourceError(place, f"messages.pot has no translatable string {entry.msgctxt}")
        if language in message.texts:
            raise SourceError(place, f"{message.name} is translated twice")
        if entry.msgid != message.texts[ENGLISH]:
            raise SourceError(place, f"the English text has changed at {message.place}")
        if entry.translated():
            check_translation(place, entry.msgid, entry.msgstr)
            message.texts[language] = entry.msgstr


def _check_unique(messages, field):
    seen = {}
    for message in messages:
        value = getattr(message, field)
        first = seen.setdefault(value, message)
        if first is not message:
            raise SourceError(message.place, f"{field} {value} is already used at {first.place}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", type=Path, help="the folder that holds one folder an area")
    parser.add_argument("--package", type=Path, required=True)
    parser.add_argument("--header", type=Path, required=True)
    arguments = parser.parse_args()

    messages = load_messages(arguments.root)
    ids = enum_definition("StringId", {message.name: message.id for message in messages})
    write_if_changed(arguments.package, build_package_list(messages))
    write_if_changed(arguments.header, generated_header("resources/strings/", ids))


if __name__ == "__main__":
    run_tool(main)
