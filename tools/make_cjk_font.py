#!/usr/bin/python3
"""Cuts the CJK fallback font down to the glyphs the game's texts use.

    tools/make_cjk_font.py [--out assets/Fonts]

Texts in Japanese and Chinese (the no-connection window, debug texts) draw from this font wherever
the Latin font has no glyph. The source is Droid Sans Fallback from the Debian package
fonts-droid-fallback (Apache License 2.0, shipped beside it). The characters are gathered from the
texts the sources assign to text fields and the strings of the templates, so the subset follows the
texts; tools/make_assets.sh reruns it. Needs python3-fonttools, so it runs on Debian's own python3
(/usr/bin/python3). Writes the same bytes each run.
"""
import argparse
import json
import os
import re
import sys

from fontTools import subset

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
SOURCE_COPYRIGHT = "/usr/share/doc/fonts-droid-fallback/copyright"
APACHE_TEXT = "/usr/share/common-licenses/Apache-2.0"
OUT_NAME = "DroidSansFallback-Subset.ttf"
CODE_DIRS = ["game", "services", "foundation", "engine", "app"]
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Texts that are drawn are assigned to a text field (`label->text = "..."`); log lines are not drawn.
TEXT_ASSIGNMENT = re.compile(r'\btext\s*=\s*"')


def wanted(ch):
    """Characters the Latin font lacks and this one should carry: CJK scripts and their punctuation."""
    cp = ord(ch)
    return (0x2E80 <= cp <= 0x9FFF or 0xF900 <= cp <= 0xFAFF or 0xFF00 <= cp <= 0xFFEF
            or 0x3000 <= cp <= 0x303F)


def texts_of_templates(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, list):
        for v in value:
            texts_of_templates(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            texts_of_templates(v, out)


def gather_characters():
    texts = []
    for folder in CODE_DIRS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        for line in f:
                            if TEXT_ASSIGNMENT.search(line) and "Log::" not in line:
                                texts.extend(STRING_LITERAL.findall(line))
    for base, _, files in os.walk(os.path.join(ROOT, "assets")):
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    texts_of_templates(json.load(f), texts)
    return sorted({ch for text in texts for ch in text if wanted(ch)})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "Fonts"))
    args = parser.parse_args()
    if not os.path.exists(SOURCE):
        sys.exit(f"make_cjk_font: {SOURCE} is missing (Debian package fonts-droid-fallback)")
    chars = gather_characters()
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = subset.load_font(SOURCE, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    os.makedirs(args.out, exist_ok=True)
    out = os.path.join(args.out, OUT_NAME)
    subset.save_font(font, out, options)
    with open(SOURCE_COPYRIGHT, encoding="utf-8") as f:
        copyright_text = f.read()
    with open(APACHE_TEXT, encoding="utf-8") as f:
        apache = f.read()
    with open(os.path.join(args.out, "LICENSE.DroidSansFallback"), "w", encoding="utf-8") as f:
        f.write(f"{OUT_NAME}: a subset of DroidSansFallbackFull.ttf from the Debian package\n"
                "fonts-droid-fallback, made by tools/make_cjk_font.py. Its copyright file follows,\n"
                "then the Apache License 2.0.\n\n")
        f.write(copyright_text)
        f.write("\n\n")
        f.write(apache)
    print(f"make_cjk_font: {len(chars)} characters, {os.path.getsize(out)} bytes in {out}")


if __name__ == "__main__":
    main()
