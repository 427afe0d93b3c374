"""Placeholder art of the dialler's bitmap file DialRsrcBmpTouchKeypad.rbm:
the twelve keys of the touch keypad (0..23, normal and selected in turn, in
the order '1'..'9', '*', '0', '#', each label a 5 x 7 glyph), the soft-key and top-row pictures
(24/25 contacts, 27/28 menu, 30/31 message, 33/34 clear; normal and
pressed) and the quick-search popup background (47). Drawn by
tools/rsrcc/gen_art.py into data/System/Rsrc/Bmp/Black/Dial/; the bitmap
source is written beside the theme's other files."""
import os


KEY_W, KEY_H = 80, 46
SOFT_W, SOFT_H = 64, 44
POPUP_W, POPUP_H = 240, 43
KEY = (255, 0, 255, 255)
LABELS = '123456789*0#'

SCALE = 4

# The keys' labels, 5 x 7 cells drawn at SCALE pixels a cell: large enough
# that every one reads as itself ('#' with two bars each way, not
# an 'H').
GLYPHS = {
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '*': ['.....', '#.#.#', '.###.', '#####', '.###.', '#.#.#', '.....'],
    '#': ['.#.#.', '.#.#.', '#####', '.#.#.', '#####', '.#.#.', '.#.#.'],
}

# Icons of the soft keys, 8 x 8 cells drawn at 4 pixels a cell.
ICONS = {
    'contacts': ['...##...', '..####..', '..####..', '...##...', '.######.', '########',
                 '########', '........'],
    'menu': ['........', '########', '........', '########', '........', '########',
             '........', '........'],
    'message': ['########', '##....##', '#.#..#.#', '#..##..#', '#......#', '########',
                '........', '........'],
    'clear': ['...#####', '..##...#', '.##.#.##', '##...#.#', '.##.#.##', '..##...#',
              '...#####', '........'],
}
ICON_SCALE = 4


def shade(colour, y, h):
    t = y / (h - 1)
    return tuple(max(0, min(255, int(c * (1.15 - 0.35 * t)))) for c in colour)


def keypad_key(label, face, text):
    gw, gh = 5 * SCALE, 7 * SCALE
    gx0, gy0 = (KEY_W - gw) // 2, (KEY_H - gh) // 2

    def pixel(x, y):
        if x == KEY_W - 1 or y == KEY_H - 1:
            return (16, 18, 24, 255)
        if x == 0 or y == 0:
            return (150, 156, 170, 255)
        gx, gy = (x - gx0) // SCALE, (y - gy0) // SCALE
        if 0 <= x - gx0 < gw and 0 <= y - gy0 < gh and GLYPHS[label][gy][gx] == '#':
            return text + (255,)
        return shade(face, y, KEY_H) + (255,)
    return pixel


def soft_icon(name, colour):
    rows = ICONS[name]
    iw, ih = 8 * ICON_SCALE, 8 * ICON_SCALE
    ix0, iy0 = (SOFT_W - iw) // 2, (SOFT_H - ih) // 2 + 2

    def pixel(x, y):
        cx, cy = (x - ix0) // ICON_SCALE, (y - iy0) // ICON_SCALE
        if 0 <= x - ix0 < iw and 0 <= y - iy0 < ih and rows[cy][cx] == '#':
            return colour + (255,)
        return KEY
    return pixel


def popup(x, y):
    # A dark ground: the count of matches is written on it in the text
    # colour of the screen (white).
    if x in (0, POPUP_W - 1) or y in (0, POPUP_H - 1):
        return (120, 140, 180, 255)
    if y < 3:
        return (70, 90, 130, 255)
    return shade((40, 52, 84), y, POPUP_H) + (255,)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'Dial')
    os.makedirs(folder, exist_ok=True)
    lines = ['# The dialler\'s pictures (touch keypad, soft keys, quick-search popup),',
             '# drawn by tools/rsrcc/art_dial.py. <id> <picture> [16|32] [key RRGGBB]']
    names = {'*': 'star', '#': 'sharp'}
    for i, label in enumerate(LABELS):
        tag = names.get(label, label)
        for selected in (0, 1):
            face = (232, 136, 40) if selected else (64, 70, 86)
            text = (255, 255, 255) if selected else (236, 240, 248)
            png = 'dial_key_%s%s.png' % (tag, '_selected' if selected else '')
            write_png(os.path.join(folder, png), KEY_W, KEY_H, keypad_key(label, face, text))
            lines.append('%d Dial/%s 16' % (2 * i + selected, png))
    for pid, name in ((24, 'contacts'), (27, 'menu'), (30, 'message'), (33, 'clear')):
        for pressed in (0, 1):
            colour = (255, 200, 80) if pressed else (232, 236, 244)
            png = 'dial_soft_%s%s.png' % (name, '_pressed' if pressed else '')
            write_png(os.path.join(folder, png), SOFT_W, SOFT_H, soft_icon(name, colour))
            lines.append('%d Dial/%s 16 key FF00FF' % (pid + pressed, png))
    write_png(os.path.join(folder, 'dial_quick_search_bg.png'), POPUP_W, POPUP_H, popup)
    lines.append('47 Dial/dial_quick_search_bg.png 16')
    with open(os.path.join(out_dir, 'DialRsrcBmpTouchKeypad.rbm.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
