"""The strings of a form set: their ids and their translations."""

import itertools

from .. import hii
from ..catalogs import LANGUAGES, check_translation, check_ucs2, read_catalog
from ..sources import SourceError
from .syntax import Text


class StringTable:
    """Equal texts share one id, unless a tag pins the id or names the string."""

    def __init__(self, language, statements):
        self.language = language
        self.texts = {}
        self.names = {}
        self._translations = {}
        self._ids = {}
        for statement in statements:
            for _, value in statement.tokens:
                if isinstance(value, Text) and value.tag and value.tag[0].isdigit():
                    self._pin(statement, value)
        self._free_ids = (number for number in itertools.count(2) if number not in self.texts)

    def id(self, statement, text):
        if not isinstance(text, Text):
            raise statement.error(f"'{text}' must be a quoted text")
        if text not in self._ids:
            if text.tag in self.names:
                raise statement.error(f"the string #{text.tag} has another text already")
            self._add(statement, text, next(self._free_ids))
            if text.tag:
                self.names[text.tag] = self._ids[text]
        return self._ids[text]

    def translate(self, language, path):
        """Adds a language. Texts that its catalog lacks stay in the source language."""
        used = set(self.texts.values())
        translations = self._translations[language] = {}
        for place, entry in read_catalog(path):
            if entry.msgid not in used:
                raise SourceError(place, f"no form has the text '{entry.msgid}'")
            if entry.translated():
                check_translation(place, entry.msgid, entry.msgstr)
                translations[entry.msgid] = entry.msgstr

    def packages(self):
        for language, translations in {self.language: {}, **self._translations}.items():
            texts = {number: translations.get(text, text) for number, text in self.texts.items()}
            texts[hii.LANGUAGE_NAME_ID] = LANGUAGES.get(language, language)
            yield hii.string_package(language, texts)

    def _pin(self, statement, text):
        if not text.tag.isdecimal() or not hii.LANGUAGE_NAME_ID < int(text.tag) < 0xFFFF:
            raise statement.error(f"#{text.tag} is not a free string id")
        if self.texts.get(int(text.tag), text.text) != text.text:
            raise statement.error(f"the string #{text.tag} has another text already")
        self._add(statement, text, int(text.tag))

    def _add(self, statement, text, number):
        check_ucs2(statement.place, text.text)
        self._ids[text] = number
        self.texts[number] = text.text
