"""Placeholder pictures of the on-screen keypads, drawn deterministically
into data/System/Rsrc/Bmp/Black/WinSet/.

The keypad's bitmap file WsRsrcVirtualEdit.rbm (NV string item 255,
portrait and W_ landscape sources, the same pictures):
  7 / 22 / 152 the keypad backgrounds (12-key, QWERTY, full-screen
               handwriting),
  8 / 9        12-key key, other rows and top row (65 x 40),
  10 / 11      12-key command key and the clear key (45 x 40),
  12 / 13      pressed 12-key key and command key, 122 / 123 the theme-4 looks,
  23 / 29      QWERTY key and pressed (168 x 78: a key shows the part that
               ends at the right edge; square, so that a key drawn again
               hides all of a typing balloon over it),
  24 / 30      QWERTY command key and pressed, 28 / 32 the space key and
               pressed, 91 / 92 the symbol-change key, 95 the layout key,
  43 - 47      handwriting writing area and its four boxes,
  0 - 2        clear picture (normal, selected, disabled), 3 - 5 the
               space picture the widget library loads as a system bitmap, 58 / 59 the
               QWERTY clear, 89 / 90 back,
  60 / 61      enter, 62 / 63 on / off (and caps), 64 - 71 previous / next,
  72 - 74      space, 153 - 155 space with line break, 75 - 77 change word,
  87 / 88      12-key on / off, 99 - 101 cursor move, 102 - 110 layout change
               (12-key, continuous and boxed handwriting), 113 - 121 the
               full-screen handwriting layout, clear and cursor pictures,
  81 / 82      the typing balloon of a letter key (120 x 150) and of an
               emoticon key (200 x 150),
  111 / 112    full-screen handwriting command key and pressed, 124 its
               theme-4 pressed look.
The Chinese pictures WsRsrcCHN.rbm: 53 / 55 the index key, 56 / 58 the
pinyin key (normal, selected). Magenta (FF00FF) is the chroma key."""
import os

from rbm_sources import merge_sources

KEY = (255, 0, 255, 255)
WHITE = (250, 250, 250, 255)
BLACK = (16, 16, 16, 255)
GREY = (128, 128, 128, 255)


def framed(w, h, fill, rim, radius=3):
    def pixel(x, y):
        dx = min(x, w - 1 - x)
        dy = min(y, h - 1 - y)
        if dx < radius and dy < radius and (radius - dx) ** 2 + (radius - dy) ** 2 > radius * radius:
            return KEY
        if dx == 0 or dy == 0:
            return rim + (255,)
        return fill + (255,)
    return pixel


def balloon(w, h, key_w, fill, rim):
    # A rounded box with the pressed key's outline drawn inside at its
    # right end (the left-half key's place); the picture is mirrored by
    # position only, so one picture serves both sides.
    box = framed(w, h, fill, rim, 6)

    def pixel(x, y):
        return box(x, y)
    return pixel


def icon(kind, colour, w=24, h=16):
    c = colour

    def pixel(x, y):
        cx, cy = w // 2, h // 2
        if kind == 'clear':
            if x >= 4 and abs(y - cy) <= (x - 4) // 2 and x < 10:
                return c
            if 10 <= x < w - 2 and 3 <= y < h - 3:
                return c if (x - 10 == y - 3 or x - 10 == h - 4 - y) else KEY
            return KEY
        if kind == 'enter':
            if x == w - 5 and 2 <= y <= cy:
                return c
            if y == cy and 4 <= x <= w - 5:
                return c
            if x < 9 and abs(y - cy) <= (x - 3) // 2 and x >= 3:
                return c
            return KEY
        if kind == 'space':
            if y == h - 4 and 3 <= x < w - 3:
                return c
            if (x == 3 or x == w - 4) and h - 8 <= y <= h - 4:
                return c
            return KEY
        if kind == 'spacecr':
            if y == h - 4 and 3 <= x < w - 3:
                return c
            if (x == 3 or x == w - 4) and h - 8 <= y <= h - 4:
                return c
            return c if x == w - 4 and 2 <= y < h - 8 else KEY
        if kind == 'on':
            return c if (x - cx) ** 2 + (y - cy) ** 2 <= 25 else KEY
        if kind == 'off':
            d = (x - cx) ** 2 + (y - cy) ** 2
            return c if 16 <= d <= 25 else KEY
        if kind == 'prev':
            return c if 6 <= x <= 16 and abs(y - cy) <= (x - 6) // 2 else KEY
        if kind == 'next':
            return c if 6 <= x <= 16 and abs(y - cy) <= (16 - x) // 2 else KEY
        if kind == 'cursor':
            return c if (x == cx and 2 <= y < h - 2) or (y == cy and 5 <= x < w - 5) else KEY
        if kind == 'layout':
            return c if 4 <= x < w - 4 and 2 <= y < h - 2 and (x % 5 == 4 or y % 4 == 2) else KEY
        if kind == 'word':
            return c if y in (4, 8, 12) and 4 <= x < w - 4 - (y // 4) * 2 else KEY
        if kind == 'back':
            return c if 4 <= x <= 18 and abs(y - cy) <= (18 - x) // 3 else KEY
        if kind == 'index':
            return c if (x + y) % 4 == 0 and 3 <= x < w - 3 and 2 <= y < h - 2 else KEY
        if kind == 'pinyin':
            return c if (x - y) % 5 == 0 and 3 <= x < w - 3 and 2 <= y < h - 2 else KEY
        return KEY
    return pixel


def write_sources(folder, name, header, lines):
    for prefix in ('', 'W_'):
        with open(os.path.join(folder, prefix + name), 'w') as f:
            orient = 'landscape (the portrait pictures)' if prefix else 'portrait'
            f.write('# %s, %s; drawn by tools/rsrcc/art_vkeypad.py.\n' % (header, orient))
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)

    key, top, cmd = (58, 64, 78), (74, 82, 98), (40, 44, 54)
    rim, pressed, theme4 = (120, 128, 146), (250, 190, 60), (230, 110, 170)
    pics = [
        (7, 'vkeypad_bg_normal', 240, 160, framed(240, 160, (24, 26, 34), rim, 0)),
        (22, 'vkeypad_bg_qwerty', 240, 160, framed(240, 160, (24, 26, 34), rim, 0)),
        (152, 'vkeypad_bg_hwr_full', 240, 320, framed(240, 320, (236, 236, 228), rim, 0)),
        (8, 'vkeypad_key', 65, 40, framed(65, 40, key, rim)),
        (9, 'vkeypad_key_top', 65, 40, framed(65, 40, top, rim)),
        (10, 'vkeypad_cmd', 45, 40, framed(45, 40, cmd, rim)),
        (11, 'vkeypad_cmd_clear', 45, 40, framed(45, 40, (90, 40, 40), rim)),
        (12, 'vkeypad_key_pressed', 65, 40, framed(65, 40, pressed, rim)),
        (13, 'vkeypad_cmd_pressed', 45, 40, framed(45, 40, pressed, rim)),
        (122, 'vkeypad_key_pressed_t4', 65, 40, framed(65, 40, theme4, rim)),
        (123, 'vkeypad_cmd_pressed_t4', 45, 40, framed(45, 40, theme4, rim)),
        (23, 'vkeypad_qwerty_key', 168, 78, framed(168, 78, key, rim, 0)),
        (29, 'vkeypad_qwerty_key_pressed', 168, 78, framed(168, 78, pressed, rim, 0)),
        (24, 'vkeypad_qwerty_cmd', 168, 78, framed(168, 78, cmd, rim, 0)),
        (30, 'vkeypad_qwerty_cmd_pressed', 168, 78, framed(168, 78, (220, 160, 40), rim, 0)),
        (28, 'vkeypad_qwerty_space', 168, 78, framed(168, 78, (50, 56, 70), rim, 0)),
        (32, 'vkeypad_qwerty_space_pressed', 168, 78, framed(168, 78, pressed, rim, 0)),
        (91, 'vkeypad_qwerty_symchg', 168, 78, framed(168, 78, (40, 70, 60), rim, 0)),
        (92, 'vkeypad_qwerty_symchg_pressed', 168, 78, framed(168, 78, pressed, rim, 0)),
        (95, 'vkeypad_qwerty_layout', 168, 78, framed(168, 78, (60, 50, 80), rim, 0)),
        (43, 'vkeypad_hwr_area', 240, 120, framed(240, 120, (236, 236, 228), rim)),
        (44, 'vkeypad_hwr_box1', 96, 96, framed(96, 96, (240, 240, 232), rim)),
        (45, 'vkeypad_hwr_box2', 96, 96, framed(96, 96, (232, 240, 240), rim)),
        (46, 'vkeypad_hwr_box3', 96, 96, framed(96, 96, (240, 232, 240), rim)),
        (47, 'vkeypad_hwr_box4', 96, 96, framed(96, 96, (240, 240, 240), rim)),
        (111, 'vkeypad_hwr_full_cmd', 48, 40, framed(48, 40, cmd, rim)),
        (112, 'vkeypad_hwr_full_cmd_pressed', 48, 40, framed(48, 40, pressed, rim)),
        (124, 'vkeypad_hwr_full_cmd_pressed_t4', 48, 40, framed(48, 40, theme4, rim)),
        (81, 'vkeypad_balloon', 120, 150, balloon(120, 150, 80, (255, 255, 255), (60, 60, 60))),
        (82, 'vkeypad_balloon_emoticon', 200, 150,
         balloon(200, 150, 160, (255, 255, 255), (60, 60, 60))),
    ]
    # Pictures: (first id, kind, looks) with looks normal / selected / disabled.
    looks = {'n': WHITE, 's': BLACK, 'd': GREY}
    icons = [
        (0, 'clear', 'nsd'), (3, 'space', 'nsd'), (58, 'clear', 'ns'), (89, 'back', 'ns'), (60, 'enter', 'ns'),
        (62, 'on', 'n'), (63, 'off', 'n'), (64, 'prev', 'ns'), (66, 'next', 'ns'),
        (68, 'prev', 'ns'), (70, 'next', 'ns'), (72, 'space', 'nsd'), (75, 'word', 'nsd'),
        (87, 'on', 'n'), (88, 'off', 'n'), (99, 'cursor', 'nsd'), (102, 'layout', 'nsd'),
        (105, 'layout', 'nsd'), (108, 'layout', 'nsd'), (113, 'layout', 'nsd'),
        (116, 'clear', 'nsd'), (119, 'cursor', 'nsd'), (153, 'spacecr', 'nsd'),
    ]
    for first, kind, states in icons:
        for i, st in enumerate(states):
            pics.append((first + i, 'vkeypad_%s_%d' % (kind, first + i), 24, 16,
                         icon(kind, looks[st])))
    pics.sort(key=lambda p: p[0])
    lines = []
    for pid, name, w, h, pixel in pics:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines.append('%d %s.png 16 key FF00FF' % (pid, name))
    write_sources(folder, 'WsRsrcVirtualEdit.rbm.txt',
                  'On-screen keypad pictures (key backgrounds, key pictures, typing balloons)',
                  lines)

    chn = [(53, 'index', WHITE), (55, 'index', BLACK), (56, 'pinyin', WHITE),
           (58, 'pinyin', BLACK)]
    lines = []
    for pid, kind, colour in chn:
        name = 'vkeypad_chn_%s_%d' % (kind, pid)
        write_png(os.path.join(folder, name + '.png'), 24, 16, icon(kind, colour))
        lines.append('%d %s.png 16 key FF00FF' % (pid, name))
    # The Chinese file is shared with the selection-box arrows (art_chn.py):
    # only these ids are written.
    own = {int(line.split()[0]): line for line in lines}
    for prefix, orient in (('', 'portrait'), ('W_', 'landscape (the portrait pictures)')):
        header = ['# Chinese input pictures (selection box arrows, keypad keys), %s.' % orient,
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcCHN.rbm.txt'), header, own)
