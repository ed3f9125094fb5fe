"""The languages of the product, and reading and checking their gettext catalogs."""

import re

import polib

from .sources import Place, SourceError

ENGLISH = "en-US"

# The tags as the HII database and PlatformLang spell them, with each language's own name.
LANGUAGES = {
    ENGLISH: "English",
    "fr-FR": "Français",
    "zh-cht": "繁體中文",
    "chs": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}
TRANSLATED_LANGUAGES = [tag for tag in LANGUAGES if tag != ENGLISH]

_FORMAT_FIELD = re.compile(r"%%|(%[-+,]?[\d*]*(?:\.[\d*]+)?[lL]*[acdfgprsStuxX])")


def read_catalog(path):
    """Yields the place and the entry of each live message of a .pot or .po file."""
    try:
        catalog = polib.pofile(str(path), encoding="utf-8")
    except OSError as error:
        line = re.search(r"\(line (\d+)\)", str(error))
        raise SourceError(Place(path, int(line[1]) if line else 1), "not gettext syntax") from None
    except UnicodeDecodeError:
        raise SourceError(Place(path), "not UTF-8") from None
    if "Content-Type" not in catalog.metadata:
        raise SourceError(Place(path), "the catalog must begin with a gettext header")
    for entry in catalog:
        if not entry.obsolete:
            yield Place(path, entry.linenum), entry


def check_ucs2(place, text):
    """HII strings are UCS-2: there are no surrogate pairs."""
    for character in text:
        if not 0 < ord(character) <= 0xFFFF:
            raise SourceError(place, f"U+{ord(character):04X} cannot be stored in an HII string")


def check_translation(place, english, translation):
    """Arguments are passed by position, so a translation keeps the fields and their order."""
    check_ucs2(place, translation)
    wanted, found = _format_fields(english), _format_fields(translation)
    if wanted != found:
        raise SourceError(place, f"format fields {found} differ from the English {wanted}")


def _format_fields(text):
    return [field for field in _FORMAT_FIELD.findall(text) if field]
