"""Placeholder pictures of the tool bar (window bitmap file WsRsrcToolBar.rbm,
NV item 248), drawn deterministically into data/System/Rsrc/Bmp/Black/WinSet/
with the bitmap sources beside them (WsRsrcToolBar.rbm.txt portrait,
W_WsRsrcToolBar.rbm.txt landscape).

Ids 0-6 are the bar's own pictures:
  0 closed tab behind every item of an inactive bar (32 x 25, grey),
  1 tab of the current item of an active bar (36 x 25, blue, two pixels
    wider on each side than a slot),
  2 tab of the other items of an active bar (32 x 25, dark blue),
  3 / 4 left / right arrow at the strip's ends (8 x 25),
  5 line under the strip (240 x 2 portrait, 320 x 2 landscape),
  6 background of the content header (240 x 20 portrait, 320 x 20 landscape).
Ids 7-15 are sample module icons for applications and tests, 20 x 20, one
look per item state (normal, selected, highlight): 7-9 messages, 10-12
missed calls, 13-15 profiles. Magenta (FF00FF) is the chroma key around
the tabs' rounded corners, the arrows and the icons."""
import os

KEY = (255, 0, 255, 255)
SLOT_W, SLOT_H = 32, 25
SEL_W = 36
ARROW_W = 8
LINE_H = 2
HEADER_H = 20
ICON = 20


def tab(width, body, edge):
    def pixel(x, y):
        # Rounded top corners; a lighter top edge, darker sides.
        if y < 2 and (x < 2 - y or x > width - 3 + y):
            return KEY
        if y == 0 or x in (0, width - 1):
            return edge + (255,)
        t = y / (SLOT_H - 1)
        return tuple(int(c * (1.0 - 0.35 * t)) for c in body) + (255,)
    return pixel


def arrow(left):
    def pixel(x, y):
        d = x if left else ARROW_W - 1 - x
        half = SLOT_H / 2.0
        if d >= 1 and abs(y + 0.5 - half) <= d * 1.2:
            return (250, 240, 120, 255)
        return KEY
    return pixel


def line(x, y):
    return (90, 170, 250, 255) if y == 0 else (20, 60, 110, 255)


def header(width):
    def pixel(x, y):
        if y == HEADER_H - 1:
            return (90, 170, 250, 255)
        g = 30 + (HEADER_H - y)
        return (g // 2, g // 2, g + 20, 255)
    return pixel


# (first id, file stem, colour, glyph)
MODULES = [
    (7, 'toolbar_messages', (60, 190, 90), 'envelope'),
    (10, 'toolbar_missed_calls', (220, 60, 60), 'bar'),
    (13, 'toolbar_profiles', (160, 90, 220), 'dot'),
]
STATES = ['normal', 'selected', 'highlight']


def glyph(kind, x, y):
    if kind == 'dot':
        return (x - 9.5) ** 2 + (y - 9.5) ** 2 <= 16
    if kind == 'bar':
        return 4 <= x <= 15 and 8 <= y <= 11
    # envelope outline with a flap
    if 3 <= x <= 16 and 5 <= y <= 14:
        if x in (3, 16) or y in (5, 14):
            return True
        return (y - 5) == (x - 3) * 2 // 3 or (y - 5) == (16 - x) * 2 // 3
    return False


def module_icon(colour, kind, state):
    if state == 'normal':
        body, mark = tuple(c // 2 for c in colour), (200, 200, 200)
    elif state == 'selected':
        body, mark = colour, (255, 255, 255)
    else:
        body, mark = (250, 200, 40), (120, 40, 0)

    def pixel(x, y):
        cx = min(x, ICON - 1 - x)
        cy = min(y, ICON - 1 - y)
        if cx + cy < 2:
            return KEY
        if glyph(kind, x, y):
            return mark + (255,)
        return body + (255,)
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    common = [
        (0, 'toolbar_tab_closed', SLOT_W, SLOT_H, tab(SLOT_W, (150, 150, 156), (210, 210, 216)), True),
        (1, 'toolbar_tab_selected', SEL_W, SLOT_H, tab(SEL_W, (50, 130, 230), (160, 210, 255)), True),
        (2, 'toolbar_tab_unselected', SLOT_W, SLOT_H, tab(SLOT_W, (30, 60, 110), (80, 120, 170)), True),
        (3, 'toolbar_arrow_left', ARROW_W, SLOT_H, arrow(True), True),
        (4, 'toolbar_arrow_right', ARROW_W, SLOT_H, arrow(False), True),
    ]
    for first, stem, colour, kind in MODULES:
        for i, state in enumerate(STATES):
            common.append((first + i, '%s_%s' % (stem, state), ICON, ICON,
                           module_icon(colour, kind, state), True))
    per_orientation = {
        '': [(5, 'toolbar_line', 240, LINE_H, line, False),
             (6, 'toolbar_header', 240, HEADER_H, header(240), False)],
        'W_': [(5, 'W_toolbar_line', 320, LINE_H, line, False),
               (6, 'W_toolbar_header', 320, HEADER_H, header(320), False)],
    }
    for pid, name, w, h, pixel, keyed in common:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
    for prefix, own in sorted(per_orientation.items()):
        for pid, name, w, h, pixel, keyed in own:
            write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines = ['%d %s.png 16%s' % (pid, name, ' key FF00FF' if keyed else '')
                 for pid, name, w, h, pixel, keyed in sorted(common + own)]
        orient = 'landscape' if prefix else 'portrait'
        with open(os.path.join(folder, prefix + 'WsRsrcToolBar.rbm.txt'), 'w') as f:
            f.write('# Tool bar pictures, %s; drawn by tools/rsrcc/art_toolbar.py.\n' % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')
