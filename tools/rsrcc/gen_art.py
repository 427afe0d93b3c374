#!/usr/bin/env python3
"""Draws the placeholder pictures of the system bitmaps into PNGs under
data/ (deterministic: the same files every run). Run from the repository
root: tools/rsrcc/gen_art.py. The bitmap sources (*.rbm.txt) beside the
pictures name them by id.

The widget pictures are drawn by one module per widget family beside this
file (art_<family>.py, each with a draw(out_dir, write_png) function); they
run after the system pictures, in name order."""
import glob
import importlib.util
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'data', 'System', 'Rsrc', 'Bmp', 'Black')


def write_png(path, w, h, pixel):
    rows = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *pixel(x, y)) for x in range(w))
                    for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def battery(x, y, w, h, fill, body):
    # A battery outline with a tip on the right and a fill level; around the
    # tip the picture is transparent (alpha 0: it is a 32-bit bitmap).
    if x >= w - 3:
        return body if h // 3 <= y < h - h // 3 else (0, 0, 0, 0)
    if x in (0, w - 4) or y in (0, h - 1):
        return body
    return fill if x < 2 + (w - 6) * 2 // 3 else (0, 0, 0, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    # 1: a signal-strength icon, bars rising left to right; magenta is the key.
    write_png(os.path.join(OUT, 'signal.png'), 24, 16,
              lambda x, y: (40, 200, 60, 255) if x % 5 < 3 and y >= 15 - (x // 5) * 3
              else (255, 0, 255, 255))
    # 2: a battery two thirds full.
    write_png(os.path.join(OUT, 'battery.png'), 28, 14,
              lambda x, y: battery(x, y, 28, 14, (250, 210, 40, 255), (230, 230, 230, 255)))
    # 3: a title bar gradient, portrait width.
    write_png(os.path.join(OUT, 'titlebar.png'), 120, 12,
              lambda x, y: (20 + y * 8, 60 + y * 10, 160 + y * 6, 255))
    # The landscape variants: the signal icon in a wider spacing, the title
    # bar for the 320-pixel side.
    write_png(os.path.join(OUT, 'W_signal.png'), 32, 16,
              lambda x, y: (40, 160, 230, 255) if x % 7 < 4 and y >= 15 - (x // 7) * 3
              else (255, 0, 255, 255))
    write_png(os.path.join(OUT, 'W_titlebar.png'), 160, 12,
              lambda x, y: (160 + y * 6, 60 + y * 10, 20 + y * 8, 255))
    for path in sorted(glob.glob(os.path.join(os.path.dirname(__file__), 'art_*.py'))):
        spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.draw(OUT, write_png)


if __name__ == '__main__':
    main()
