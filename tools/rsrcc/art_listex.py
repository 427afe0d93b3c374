"""Placeholder art of the list bitmap file WsRsrcList.rbm used by the extended
lists: the number box backgrounds (12 focused, 25 normal), the number digits
(focused: 0 shows "0", 1..9 "1".."9", 10 and 11 two spare marks; normal: 13
shows "0", 14..22 "1".."9", 23 and 24 the spare marks) and the two common
tree icons (27 collapsed, 28 expanded). Drawn by tools/rsrcc/gen_art.py; the
bitmap source is written beside the pictures."""
import os
from rbm_sources import merge_sources

KEY = (255, 0, 255, 255)

# 3 x 5 digit glyphs, one string a row ('#' lit).
GLYPHS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'],
    '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'],
    '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'],
    '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'],
    '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'],
    '9': ['###', '#.#', '###', '..#', '###'],
    '*': ['#.#', '.#.', '###', '.#.', '#.#'],
    '#': ['#.#', '###', '#.#', '###', '#.#'],
}
DIGIT_W, DIGIT_H, SCALE = 6, 10, 2
BOX = 20
TREE = 14


def digit_pixel(ch, colour):
    rows = GLYPHS[ch]

    def pixel(x, y):
        gx, gy = x // SCALE, y // SCALE
        if gy < 5 and gx < 3 and rows[gy][gx] == '#':
            return colour + (255,)
        return KEY
    return pixel


def box_pixel(edge, inside):
    def pixel(x, y):
        if (x in (0, BOX - 1) and 1 <= y <= BOX - 2) or (y in (0, BOX - 1) and 1 <= x <= BOX - 2):
            return edge + (255,)
        if 1 <= x <= BOX - 2 and 1 <= y <= BOX - 2:
            return inside + (255,)
        return KEY
    return pixel


def tree_pixel(expanded):
    def pixel(x, y):
        if x in (0, TREE - 1) or y in (0, TREE - 1):
            return (200, 200, 200, 255)
        mid = TREE // 2
        if y in (mid - 1, mid) and 3 <= x <= TREE - 4:
            return (255, 255, 255, 255)
        if not expanded and x in (mid - 1, mid) and 3 <= y <= TREE - 4:
            return (255, 255, 255, 255)
        return (50, 70, 110, 255)
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = ['# The list bitmap file (drawn by tools/rsrcc/art_listex.py): number box',
             '# backgrounds 12 (focused) and 25, digits 0..11 (focused: "0".."9", "*", "#")',
             '# and 13..24 (normal: "0".."9", "*", "#"), tree icons 27 (collapsed) and 28',
             '# (expanded). <id> <picture> [16|32] [key RRGGBB]']
    entries = []
    marks = '0123456789*#'
    for k, ch in enumerate(marks):
        name = 'digit' if ch.isdigit() else 'mark'
        label = ch if ch.isdigit() else ('star' if ch == '*' else 'hash')
        entries.append((k, 'listex_%s_focus_%s' % (name, label),
                        DIGIT_W, DIGIT_H, digit_pixel(ch, (255, 255, 255))))
        entries.append((13 + k, 'listex_%s_%s' % (name, label),
                        DIGIT_W, DIGIT_H, digit_pixel(ch, (230, 200, 80))))
    entries.append((12, 'listex_number_box_focus', BOX, BOX, box_pixel((255, 255, 255), (40, 90, 170))))
    entries.append((25, 'listex_number_box', BOX, BOX, box_pixel((150, 150, 150), (30, 30, 30))))
    entries.append((27, 'listex_tree_collapsed', TREE, TREE, tree_pixel(False)))
    entries.append((28, 'listex_tree_expanded', TREE, TREE, tree_pixel(True)))
    for ident, stem, w, h, pixel in sorted(entries):
        write_png(os.path.join(folder, stem + '.png'), w, h, pixel)
        lines.append('%d %s.png 16 key FF00FF' % (ident, stem))
    # Other families' art adds its own ids to this file: keep their lines.
    header = [line for line in lines if line.startswith('#')]
    own = {int(line.split()[0]): line for line in lines if not line.startswith('#')}
    merge_sources(os.path.join(folder, 'WsRsrcList.rbm.txt'), header, own)
