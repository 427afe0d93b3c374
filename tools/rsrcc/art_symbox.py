"""Placeholder pictures of the keypad handset's box, old and emoticon
symbol popups, drawn deterministically into data/System/Rsrc/Bmp/Black/WinSet/
and named in the editor symbol bitmap sources WsRsrcEditSymbol.rbm (NV
string item 236; W_ is the landscape file). Only these ids are written; the
other ids of the file stay as their families wrote them.

- 0 to 8: the key numbers 1 to 9 of the emoticon popup (18 x 18), 9 to 17
  the same highlighted,
- 18: the tile that marks the current page in the symbol grid (76 x 54),
- 21: the grid of the symbol pages, three tiles wide and two high (228 x 108).

Magenta (FF00FF) is the chroma key round the key numbers."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)

# 3 x 5 digit glyphs, rows top to bottom.
DIGITS = {
    '1': ['010', '110', '010', '010', '111'],
    '2': ['111', '001', '111', '100', '111'],
    '3': ['111', '001', '111', '001', '111'],
    '4': ['101', '101', '111', '001', '001'],
    '5': ['111', '100', '111', '001', '111'],
    '6': ['111', '100', '111', '101', '111'],
    '7': ['111', '001', '010', '010', '010'],
    '8': ['111', '101', '111', '101', '111'],
    '9': ['111', '101', '111', '001', '111'],
}


def number(digit, fill, ink):
    glyph = DIGITS[digit]

    def pixel(x, y):
        if (x - 8.5) ** 2 + (y - 8.5) ** 2 > 9 ** 2:
            return KEY
        gx, gy = (x - 6) // 2, (y - 4) // 2
        if 0 <= gx < 3 and 0 <= gy < 5 and 6 <= x < 12 and 4 <= y < 14 and glyph[gy][gx] == '1':
            return ink + (255,)
        return fill + (255,)
    return pixel


def tile(w, h):
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return (40, 90, 170, 255)
        t = y / max(1, h - 1)
        return (int(200 - 40 * t), int(225 - 30 * t), 255, 255)
    return pixel


def grid(w, h, tw, th):
    def pixel(x, y):
        if x % tw in (0, tw - 1) or y % th in (0, th - 1) or x == w - 1 or y == h - 1:
            return (150, 160, 180, 255)
        return (232, 236, 242, 255)
    return pixel


def pictures():
    out = []
    for i in range(9):
        d = str(i + 1)
        out.append((i, 'symbox_num_' + d, 18, 18, number(d, (60, 90, 140), (255, 255, 255)), True))
        out.append((9 + i, 'symbox_num_' + d + '_focused', 18, 18,
                    number(d, (240, 150, 40), (255, 255, 255)), True))
    out.append((18, 'symbox_page_tile', 76, 54, tile(76, 54), False))
    out.append((21, 'symbox_page_grid', 228, 108, grid(228, 108, 76, 54), False))
    return out


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for prefix in ('', 'W_'):
        own = {}
        for pid, name, w, h, pixel, keyed in pictures():
            write_png(os.path.join(folder, prefix + name + '.png'), w, h, pixel)
            own[pid] = source_line(pid, prefix + name, keyed)
        header = ['# Editor symbol pictures; drawn by the art modules of tools/rsrcc.',
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcEditSymbol.rbm.txt'), header, own)
