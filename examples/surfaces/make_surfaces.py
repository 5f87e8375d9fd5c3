#!/usr/bin/env python3
"""Writes the example surface files: IFF files of form type SURF holding one SURF chunk.

A SURF chunk (as in a LightWave object file) is the surface's name with a terminating zero,
padded with one more zero to an even length, followed by sub-chunks of a four-character
identifier, a 16-bit big-endian length and the data. Only COLR (red, green, blue, 0) is given;
a reader takes the other surface settings as their defaults.

Run from anywhere: python3 examples/surfaces/make_surfaces.py
"""
import os
import struct

SURFACES = {
    "blue.srf": ("Blue", (64, 128, 255)),
    "violet.srf": ("Violet", (176, 96, 255)),
}


def surf_chunk(name, rgb):
    data = name.encode("ascii") + b"\0"
    if len(data) % 2:
        data += b"\0"
    data += b"COLR" + struct.pack(">H", 4) + bytes(rgb) + b"\0"
    return data


def iff_file(form_type, chunks):
    body = form_type
    for cid, data in chunks:
        body += cid + struct.pack(">I", len(data)) + data
        if len(data) % 2:
            body += b"\xff"
    return b"FORM" + struct.pack(">I", len(body)) + body


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for file_name, (name, rgb) in SURFACES.items():
        with open(os.path.join(here, file_name), "wb") as f:
            f.write(iff_file(b"SURF", [(b"SURF", surf_chunk(name, rgb))]))


if __name__ == "__main__":
    main()
