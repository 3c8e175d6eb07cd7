#!/usr/bin/env python3
"""Writes the icon font the application is built with, as C++ source.

    icon_font_subset.py FONT NAME_MAP SOURCE_FOLDER OUTPUT_CPP

FONT is the system's Material Icons, NAME_MAP the map from icon names to code
points that its package ships (Sass variables). The font keeps the icons whose
names appear as string literals in the sources under SOURCE_FOLDER: their
ligatures, their code points and the characters their names are spelt with.
That is some 20 KiB of the font's 340, and the whole font would be read into
memory on the first screen: its ligature table alone is 60 KiB, and its glyphs
lie spread over the whole file. The family is renamed, so that the system's
copy of the full font is never taken for it.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Tavelo Icons"
POSTSCRIPT_NAME = "TaveloIcons-Regular"


def name_map(path):
    pairs = re.findall(r'^\s*"([a-z0-9_]+)": ([0-9a-f]+),?$', pathlib.Path(path).read_text(), re.MULTILINE)
    return {name: int(code, 16) for name, code in pairs}


def names_in_sources(folder, known):
    used = set()
    for source in sorted(pathlib.Path(folder).rglob("*")):
        if source.suffix in (".cpp", ".h"):
            used.update(re.findall(r'"([a-z0-9_]+)"', source.read_text(encoding="utf-8")))
    return used & known


def keep_ligatures(font, names):
    """Drops every ligature that does not spell one of `names`; returns the glyphs kept."""
    letters = {glyph: chr(code) for code, glyph in font.getBestCmap().items() if code < 0x80}
    kept_glyphs = set()
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            for first in list(table.ligatures):
                kept = [ligature for ligature in table.ligatures[first]
                        if letters.get(first, "") + "".join(letters.get(g, "\0") for g in ligature.Component) in names]
                kept_glyphs.update(ligature.LigGlyph for ligature in kept)
                if kept:
                    table.ligatures[first] = kept
                else:
                    del table.ligatures[first]
    return kept_glyphs


def rename(font):
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = FAMILY + " Regular"
        elif record.nameID == 6:
            record.string = POSTSCRIPT_NAME


def as_cpp(data):
    rows = [", ".join(str(byte) for byte in data[i:i + 24]) for i in range(0, len(data), 24)]
    body = ",\n    ".join(rows)
    return ("// Written by src/ui/look/icon_font_subset.py: the icons the sources name.\n"
            '#include "look/icon_font_data.h"\n\n'
            "namespace {\n"
            f"alignas(4) const unsigned char kFont[{len(data)}] = {{\n    {body}}};\n"
            "}  // namespace\n\n"
            "QByteArrayView shippedIconFont() { return {kFont, sizeof kFont}; }\n")


def main(font_path, map_path, source_folder, output):
    codes = name_map(map_path)
    names = names_in_sources(source_folder, set(codes))
    font = TTFont(font_path)
    glyphs = keep_ligatures(font, names)
    options = subset.Options()
    options.layout_features = ["rlig", "liga"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    spelling = {ord(character) for name in names for character in name}
    subsetter.populate(glyphs=sorted(glyphs), unicodes=sorted({codes[name] for name in names} | spelling))
    subsetter.subset(font)
    rename(font)
    out = pathlib.Path(output)
    font_file = out.with_suffix(".ttf")
    font.save(font_file)
    out.write_text(as_cpp(font_file.read_bytes()))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
