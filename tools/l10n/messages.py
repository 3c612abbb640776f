#!/usr/bin/env python3
"""The words the game shows, as its catalogues (po/*.po) must hold them.

    tools/l10n/messages.py [SOURCE_ROOT]          prints a template (.pot) of every word
    tools/l10n/messages.py --check [SOURCE_ROOT]  checks every catalogue has each of them

Words come from three places: the text elements of the scenes (assets/scenes/*.xml) that hold a
letter, the literals the code passes to tr() and trFormat(), and the blocks of the privacy page
(assets/web/privacy.html: its title, headings, paragraphs and list items, inner markup kept and
spaces folded, as tools/l10n/privacy_page.py looks them up).
"""

import glob
import html
import os
import re
import sys
import xml.etree.ElementTree as ET

PAGE_BLOCK = re.compile(r"<(title|h1|h2|p|li)((?:\s[^>]*)?)>(.*?)</\1>", re.S)
CODE_CALL = re.compile(r"\btr(?:Format)?\(\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+)")
CODE_PIECE = re.compile(r"\"((?:[^\"\\]|\\.)*)\"")
LETTER = re.compile(r"[^\W\d_]{2,}")


def fold(text):
    return " ".join(text.split())


def scene_words(root):
    out = {}
    for path in sorted(glob.glob(os.path.join(root, "assets", "scenes", "*.xml"))):
        for el in ET.parse(path).iter("text"):
            t = el.text or ""
            if LETTER.search(t):
                out.setdefault(t, os.path.relpath(path, root))
    return out


def code_words(root):
    out = {}
    folders = ("core", "hub", "grooming", "care", "minigames", "bubbles", "rewards", "audio", "promo", "root", "app")
    for folder in folders:
        for path in sorted(glob.glob(os.path.join(root, folder, "*.cpp"))):
            text = open(path, encoding="utf-8").read()
            for m in CODE_CALL.finditer(text):
                literal = "".join(CODE_PIECE.findall(m.group(1)))
                out.setdefault(unescape(literal), os.path.relpath(path, root))
    out.pop("", None)
    return out


def page_words(root):
    path = os.path.join(root, "assets", "web", "privacy.html")
    out = {}
    for m in PAGE_BLOCK.finditer(open(path, encoding="utf-8").read()):
        out.setdefault(fold(m.group(3)), os.path.relpath(path, root))
    return out


def all_words(root):
    words = {}
    for part in (scene_words(root), code_words(root), page_words(root)):
        for k, v in part.items():
            words.setdefault(k, v)
    return words


def po_quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def read_po(path):
    """msgid -> msgstr of a .po file (header left out, fuzzy entries kept apart as None)."""
    entries = {}
    cur = {}
    key = None
    fuzzy = False

    def flush():
        nonlocal cur, fuzzy
        if "msgid" in cur and cur["msgid"]:
            entries[cur["msgid"]] = None if fuzzy else cur.get("msgstr", "")
        cur = {}
        fuzzy = False

    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line:
            flush()
            key = None
        elif line.startswith("#,") and "fuzzy" in line:
            fuzzy = True
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid "):
            if "msgid" in cur:
                flush()
            key = "msgid"
            cur[key] = unquote(line[6:])
        elif line.startswith("msgstr "):
            key = "msgstr"
            cur[key] = unquote(line[7:])
        elif line.startswith('"') and key:
            cur[key] += unquote(line)
    flush()
    return entries


ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unescape(s):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), s)


def unquote(s):
    s = s.strip()
    assert s.startswith('"') and s.endswith('"'), s
    return unescape(s[1:-1])


def tags(s):
    return sorted(re.findall(r"</?[a-z]+[^>]*>", s))


def check(root):
    words = all_words(root)
    problems = []
    linguas = [l.strip() for l in open(os.path.join(root, "po", "LINGUAS")) if l.strip() and not l.startswith("#")]
    for lang in linguas:
        path = os.path.join(root, "po", lang + ".po")
        if not os.path.exists(path):
            problems.append("%s: missing" % path)
            continue
        entries = read_po(path)
        for word, where in sorted(words.items()):
            got = entries.get(word)
            if got is None or not got.strip():
                problems.append("po/%s.po: no words for %r (from %s)" % (lang, word, where))
                continue
            if got.count("{}") != word.count("{}"):
                problems.append("po/%s.po: %r keeps %d of its %d {} places" % (lang, word, got.count("{}"), word.count("{}")))
            if tags(got) != tags(word):
                problems.append("po/%s.po: %r changes the page's markup" % (lang, word))
        for extra in sorted(set(entries) - set(words)):
            problems.append("po/%s.po: %r is no longer shown anywhere" % (lang, extra))
    for p in problems:
        print(p)
    print("%d words, %d languages, %d problems" % (len(words), len(linguas), len(problems)))
    return 1 if problems else 0


def main():
    args = sys.argv[1:]
    checking = "--check" in args
    args = [a for a in args if a != "--check"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), "..", ".."))
    if checking:
        sys.exit(check(root))
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for word, where in all_words(root).items():
        print("#: %s\nmsgid %s\nmsgstr \"\"\n" % (where, po_quote(word)))


if __name__ == "__main__":
    main()
