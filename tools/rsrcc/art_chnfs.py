"""Placeholder pictures of the full-screen Chinese editor, drawn
deterministically into data/System/Rsrc/Bmp/Black/ and named in the
system bitmap source System.rbm.txt (only these ids are written there;
the landscape screen takes them from the same file):

- 165 the title picture of the editor's main window: a 30 x 30 red tile
  with the character for "middle" (a frame crossed by a stroke) in white,
  drawn left of the title text;
- 346 / 347 the soft key "Option" and its focused (pressed) form, 350 /
  351 the soft key "Back" and its focused form: one key of the four-key
  bar each (60 x 46, see art_softkey.py), a small icon (three bars for
  the menu, an arrow for back) and the word, centred, with a dark rim so
  they read on the black and the white bar; the focused form is amber.

The editor draws each key picture at the key's top-left corner, over the
key's own background. Magenta (FF00FF) is the chroma key round the
pictures."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
KEY_W, KEY_H = 60, 46
TILE = 30
COMMENT = '# Full-screen Chinese editor: title picture and soft keys (art_chnfs.py).'

# Proportional 7-row glyphs with two descender rows (rows 7 and 8), '#' lit.
GLYPHS = {
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'p': ['.....', '.....', '####.', '#...#', '#...#', '#...#', '####.', '#....', '#....'],
    't': ['.#..', '.#..', '####', '.#..', '.#..', '.#..', '..##'],
    'i': ['#', '.', '#', '#', '#', '#', '#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'n': ['.....', '.....', '####.', '#...#', '#...#', '#...#', '#...#'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'c': ['....', '....', '.###', '#...', '#...', '#...', '.###'],
    'k': ['#...', '#...', '#..#', '#.#.', '##..', '#.#.', '#..#'],
}
ICONS = {
    'menu': ['#######', '.......', '.......', '#######', '.......', '.......', '#######'],
    'back': ['...#...', '..#....', '.#.....', '#######', '.#.....', '..#....', '...#...'],
}

# (id, name, icon, word, text colour, rim colour)
KEYS = [
    (346, 'chnfs_sk_option', 'menu', 'Option', (236, 238, 244), (16, 18, 24)),
    (347, 'chnfs_sk_option_focused', 'menu', 'Option', (255, 212, 84), (10, 28, 64)),
    (350, 'chnfs_sk_back', 'back', 'Back', (236, 238, 244), (16, 18, 24)),
    (351, 'chnfs_sk_back_focused', 'back', 'Back', (255, 212, 84), (10, 28, 64)),
]


def stamp(lit, rows, x0, y0):
    """Adds the '#' cells of `rows` at (x0, y0) to `lit`, each one made bold
    by its right neighbour; answers the width taken (bold column included)."""
    width = max(len(r) for r in rows)
    for gy, row in enumerate(rows):
        for gx, c in enumerate(row):
            if c == '#':
                lit.add((x0 + gx, y0 + gy))
                lit.add((x0 + gx + 1, y0 + gy))
    return width + 1


def label(icon, word, fg, rim):
    """The key picture: icon, a gap and the word, centred on the key with a
    one-pixel rim round every lit pixel."""
    widths = [len(ICONS[icon][0]) + 1, 3] + [len(GLYPHS[c][0]) + 2 for c in word]
    total = sum(widths) - 1  # no gap after the last letter
    x = (KEY_W - total) // 2
    y = (KEY_H - 7) // 2
    lit = set()
    x += stamp(lit, ICONS[icon], x, y) + 3
    for c in word:
        x += stamp(lit, GLYPHS[c], x, y) + 1

    def pixel(px, py):
        if (px, py) in lit:
            return fg + (255,)
        if any((px + dx, py + dy) in lit for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return rim + (255,)
        return KEY
    return pixel


def title_tile(px, py):
    """A red tile with rounded corners and the white character on it."""
    last = TILE - 1
    cx, cy = min(px, last - px), min(py, last - py)
    if cx + cy < 3:
        return KEY
    if cx + cy == 3 or px in (0, last) or py in (0, last):
        return (110, 16, 16, 255)
    white = (250, 250, 250, 255)
    if 14 <= px <= 15 and 4 <= py <= 25:
        return white  # the stroke through
    if 7 <= px <= 22 and 9 <= py <= 19 and (px <= 8 or px >= 21 or py <= 10 or py >= 18):
        return white  # the frame
    t = py / last
    return (int(226 - 70 * t), int(64 - 40 * t), int(56 - 32 * t), 255)


def own_lines(folder, write_png):
    own = {}
    write_png(os.path.join(folder, 'chnfs_title.png'), TILE, TILE, title_tile)
    own[165] = source_line(165, 'chnfs_title', True)
    for pid, name, icon, word, fg, rim in KEYS:
        write_png(os.path.join(folder, name + '.png'), KEY_W, KEY_H, label(icon, word, fg, rim))
        own[pid] = source_line(pid, name, True)
    return own


def draw(out_dir, write_png):
    own = own_lines(out_dir, write_png)
    # The comment goes with the first own line; the one of an earlier run is
    # dropped first so a second run finds the file as it left it.
    path = os.path.join(out_dir, 'System.rbm.txt')
    with open(path) as f:
        lines = [l for l in f.read().split('\n') if l != COMMENT]
    with open(path, 'w') as f:
        f.write('\n'.join(lines).rstrip('\n') + '\n')
    own[min(own)] = COMMENT + '\n' + own[min(own)]
    merge_sources(path, [], own)
