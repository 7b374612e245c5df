#!/usr/bin/env python3
"""Writes the ui.local files that the localisation tests read.

Run once from this folder; the results are kept in the repository. The
images are built here independently of the program's own encoder, so that a
fault in the encoder cannot hide in its own expectations.
"""
import struct


def string(text):
    units = text.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units


def image(sources, languages):
    data = string("".join(s + "\r\n" for s in sources))
    data += struct.pack("<i", len(languages))
    for short_id, lines in languages:
        data += string(short_id)
        data += string("".join(f"{s}={t}\r\n" for s, t in lines))
    return data


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


SOURCES = ["Apply", "Warning", "Cancel"]
ENGLISH = ("0409", [("Apply", ""), ("Warning", ""), ("Cancel", "")])
CHINESE = ("0804", [("Apply", "应用"), ("Warning", "警告"), ("Cancel", "取消")])
GERMAN = ("0407", [("Apply", "Anwenden"), ("Warning", ""), ("Cancel", "Abbrechen")])
RUSSIAN = ("0419", [("Cancel", "Отмена"), ("Warning", "Предупреждение")])

good = image(SOURCES, [ENGLISH, CHINESE])
write("two_languages.ui.local", good)
write("german_russian.ui.local", image(SOURCES, [GERMAN, RUSSIAN]))
write("empty_lists.ui.local", struct.pack("<ii", 0, 0))
write("trailing_bytes.ui.local", good + b"\x01\x02\x03")

source_string = string("Apply\r\n")
broken = {
    "empty_file": b"",
    "cut_in_source_count": b"\x07\x00",
    "negative_source_count": struct.pack("<i", -1) + b"A\x00",
    "source_count_past_end": struct.pack("<i", 100) + "Apply".encode("utf-16-le"),
    "huge_source_count": struct.pack("<i", 0x7FFFFFFF) + b"A\x00",
    "odd_byte_length": struct.pack("<i", 3) + b"A\x00p\x00p",
    "no_language_count": source_string,
    "negative_language_count": source_string + struct.pack("<i", -2),
    "language_count_past_end": source_string + struct.pack("<i", 3)
    + string("0409") + string("Apply=\r\n"),
    "no_translation_text": source_string + struct.pack("<i", 1) + string("0409"),
    "cut_in_translation_text": good[:-3],
}
for name, data in broken.items():
    write(f"broken/{name}.ui.local", data)

# The compiler's expected output for sources/ with languages 0409 0407 0419.
write("sources.expected.ui.local", image(
    ["Apply", "Warning", "User Recorded", "Speed"],
    [("0409", [("Apply", ""), ("Warning", ""), ("User Recorded", ""), ("Speed", "")]),
     ("0407", [("Apply", "Anwenden"), ("Warning", "Warnung"), ("Speed", "Tempo = schnell"),
               ("Cancel", "Abbrechen \U0001F5B1")]),
     ("0419", [("Apply", "Применить"), ("Warning", "Предупреждение"),
               ("User Recorded", "Записано пользователем"), ("Speed", "Скорость")])]))
