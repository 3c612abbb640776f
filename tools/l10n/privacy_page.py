#!/usr/bin/env python3
"""Writes the privacy page in one language from the English page and a compiled catalogue:

    tools/l10n/privacy_page.py PAGE.html CATALOGUE.mo LANGUAGE OUT.html

Each block of the page (its title, headings, paragraphs and list items) is looked up in the
catalogue by its English words, inner markup kept and spaces folded (the way
tools/l10n/messages.py lists them); a block the catalogue lacks stays in English.
"""

import gettext
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from messages import PAGE_BLOCK, fold  # noqa: E402


def main():
    page, mo, lang, out = sys.argv[1:5]
    with open(mo, "rb") as f:
        words = gettext.GNUTranslations(f)
    text = open(page, encoding="utf-8").read()

    def block(m):
        return "<%s%s>%s</%s>" % (m.group(1), m.group(2), words.gettext(fold(m.group(3))), m.group(1))

    text = PAGE_BLOCK.sub(block, text)
    text = re.sub(r'<html lang="[^"]*">', '<html lang="%s">' % lang, text, count=1)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
