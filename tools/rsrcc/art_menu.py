"""Placeholder pictures of the time editor and the balloon popup, drawn
deterministically into data/System/Rsrc/Bmp/Black/WinSet/.

The time editor's bitmap file WsRsrcEditTime.rbm (NV string item 254,
portrait and W_ landscape sources, the same pictures):
  0 / 1 / 2 keypad key backgrounds: top row, other rows, pressed (80 x 49),
  3 / 4 number frame of the IP row and its focused look (48 x 36),
  5 the IP row's dot (4 x 4),
  6 / 7 small field frame and focused (52 x 36, fields beside the keypad),
  8 / 9 year field frame and focused (72 x 36),
  10 - 13 the theme-4 pressed key and focused number, small and year frames,
  14 - 19 the popup looks of the number, small and year frames (44 / 64 wide),
  20 - 22 their theme-4 focused looks,
  23 / 24 the separator dot between time fields, normal and popup (6 x 6).
From the message-box bitmap file WsRsrcMessageBox.rbm (NV string item 210)
the balloon popup reads its frame, 84 - 91 (corners 10 x 10, one-pixel
edges) and its twelve tails 92 - 103 (16 x 13 on the top and bottom sides,
13 x 16 on the left and right); those lines are merged into that file's
sources, leaving every other line as it is. Magenta (FF00FF) is the chroma
key around rounded corners and tails."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)

FIELD_H = 36
KEY_W, KEY_H = 80, 49
BALLOON_FILL = (255, 255, 176)  # the balloon's fill colour (0xFFF6 in RGB565)
BALLOON_RIM = (120, 96, 40)
CORNER = 10


def framed(w, h, fill, rim, radius=3):
    """A rounded box with a one-pixel rim."""
    def pixel(x, y):
        dx = min(x, w - 1 - x)
        dy = min(y, h - 1 - y)
        if dx < radius and dy < radius and (radius - dx) + (radius - dy) > radius + 1:
            return KEY
        if dx == 0 or dy == 0 or (dx < radius and dy < radius and
                                  (radius - dx) + (radius - dy) == radius + 1):
            return rim + (255,)
        return fill + (255,)
    return pixel


def dot(size, colour):
    def pixel(x, y):
        c = (size - 1) / 2.0
        return colour + (255,) if (x - c) ** 2 + (y - c) ** 2 <= (size / 2.0) ** 2 else KEY
    return pixel


def balloon_corner(kind):
    """A quarter circle of the balloon: kind in 'tl', 'tr', 'bl', 'br'."""
    def pixel(x, y):
        cx = CORNER - 1 if kind[1] == 'l' else 0
        cy = CORNER - 1 if kind[0] == 't' else 0
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if d2 > (CORNER - 0.5) ** 2:
            return KEY
        if d2 > (CORNER - 1.5) ** 2:
            return BALLOON_RIM + (255,)
        return BALLOON_FILL + (255,)
    return pixel


def balloon_edge(side, w, h):
    """One pixel of an edge, the rim on the outer side."""
    def pixel(x, y):
        outer = {'top': y == 0, 'bottom': y == h - 1, 'left': x == 0, 'right': x == w - 1}[side]
        return BALLOON_RIM + (255,) if outer else BALLOON_FILL + (255,)
    return pixel


def tail(side, end):
    """A triangle pointing away from the body on `side`; `end` places its
    tip towards the start, middle or end of the side. The three pixels next
    to the body overlap it and are the fill colour."""
    vertical = side in ('top', 'bottom')
    w, h = (16, 13) if vertical else (13, 16)
    along, depth = (w, h) if vertical else (h, w)
    tip = {'start': 1, 'mid': along // 2, 'end': along - 2}[end]

    def pixel(x, y):
        a, d = (x, y) if vertical else (y, x)
        # d counted from the tip: 0 at the far side, depth - 1 at the body.
        if side in ('bottom', 'right'):
            d = depth - 1 - d
        if d >= depth - 3:
            return BALLOON_FILL + (255,)
        half = (d + 1) * (along // 2) / float(depth - 3)
        left = tip - half * tip / float(along // 2)
        right = tip + half * (along - 1 - tip) / float(along // 2)
        if a < left - 0.5 or a > right + 0.5:
            return KEY
        if a < left + 0.5 or a > right - 0.5:
            return BALLOON_RIM + (255,)
        return BALLOON_FILL + (255,)
    return w, h, pixel


def write_sources(folder, name, header, lines):
    for prefix in ('', 'W_'):
        with open(os.path.join(folder, prefix + name), 'w') as f:
            orient = 'landscape (the portrait pictures)' if prefix else 'portrait'
            f.write('# %s, %s; drawn by tools/rsrcc/art_menu.py.\n' % (header, orient))
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)

    grey, light, focus = (70, 74, 86), (200, 204, 214), (250, 190, 60)
    pics = [
        (0, 'edittime_key_top', KEY_W, KEY_H, framed(KEY_W, KEY_H, (84, 92, 110), (140, 150, 170))),
        (1, 'edittime_key', KEY_W, KEY_H, framed(KEY_W, KEY_H, (60, 66, 80), (120, 128, 146))),
        (2, 'edittime_key_pressed', KEY_W, KEY_H, framed(KEY_W, KEY_H, focus, (255, 230, 160))),
        (3, 'edittime_ip_frame', 48, FIELD_H, framed(48, FIELD_H, light, grey)),
        (4, 'edittime_ip_frame_focus', 48, FIELD_H, framed(48, FIELD_H, focus, grey)),
        (5, 'edittime_ip_dot', 4, 4, dot(4, (240, 240, 240))),
        (6, 'edittime_small_frame', 52, FIELD_H, framed(52, FIELD_H, light, grey)),
        (7, 'edittime_small_frame_focus', 52, FIELD_H, framed(52, FIELD_H, focus, grey)),
        (8, 'edittime_year_frame', 72, FIELD_H, framed(72, FIELD_H, light, grey)),
        (9, 'edittime_year_frame_focus', 72, FIELD_H, framed(72, FIELD_H, focus, grey)),
        (10, 'edittime_key_pressed_t4', KEY_W, KEY_H, framed(KEY_W, KEY_H, (230, 110, 170),
                                                             (250, 190, 220))),
        (11, 'edittime_ip_frame_focus_t4', 48, FIELD_H, framed(48, FIELD_H, (230, 110, 170), grey)),
        (12, 'edittime_small_frame_focus_t4', 52, FIELD_H,
         framed(52, FIELD_H, (230, 110, 170), grey)),
        (13, 'edittime_year_frame_focus_t4', 72, FIELD_H,
         framed(72, FIELD_H, (230, 110, 170), grey)),
        (14, 'edittime_popup_ip_frame', 44, FIELD_H, framed(44, FIELD_H, (236, 236, 236), grey)),
        (15, 'edittime_popup_ip_frame_focus', 44, FIELD_H, framed(44, FIELD_H, focus, grey)),
        (16, 'edittime_popup_small_frame', 44, FIELD_H,
         framed(44, FIELD_H, (236, 236, 236), grey)),
        (17, 'edittime_popup_small_frame_focus', 44, FIELD_H, framed(44, FIELD_H, focus, grey)),
        (18, 'edittime_popup_year_frame', 64, FIELD_H,
         framed(64, FIELD_H, (236, 236, 236), grey)),
        (19, 'edittime_popup_year_frame_focus', 64, FIELD_H, framed(64, FIELD_H, focus, grey)),
        (20, 'edittime_popup_ip_frame_focus_t4', 44, FIELD_H,
         framed(44, FIELD_H, (230, 110, 170), grey)),
        (21, 'edittime_popup_small_frame_focus_t4', 44, FIELD_H,
         framed(44, FIELD_H, (230, 110, 170), grey)),
        (22, 'edittime_popup_year_frame_focus_t4', 64, FIELD_H,
         framed(64, FIELD_H, (230, 110, 170), grey)),
        (23, 'edittime_sep_dot', 6, 6, dot(6, (240, 240, 240))),
        (24, 'edittime_popup_sep_dot', 6, 6, dot(6, (60, 60, 60))),
    ]
    lines = []
    for pid, name, w, h, pixel in pics:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines.append(source_line(pid, name, True))
    write_sources(folder, 'WsRsrcEditTime.rbm.txt',
                  'Time editor pictures (keypad keys, field frames, dots)', lines)

    balloon = {}
    pieces = [
        (84, 'balloon_tl', CORNER, CORNER, balloon_corner('tl')),
        (85, 'balloon_top', 1, CORNER, balloon_edge('top', 1, CORNER)),
        (86, 'balloon_tr', CORNER, CORNER, balloon_corner('tr')),
        (87, 'balloon_left', CORNER, 1, balloon_edge('left', CORNER, 1)),
        (88, 'balloon_right', CORNER, 1, balloon_edge('right', CORNER, 1)),
        (89, 'balloon_bl', CORNER, CORNER, balloon_corner('bl')),
        (90, 'balloon_bottom', 1, CORNER, balloon_edge('bottom', 1, CORNER)),
        (91, 'balloon_br', CORNER, CORNER, balloon_corner('br')),
    ]
    pid = 92
    for side in ('top', 'bottom', 'left', 'right'):
        for end in ('start', 'mid', 'end'):
            w, h, pixel = tail(side, end)
            pieces.append((pid, 'balloon_tail_%s_%s' % (side, end), w, h, pixel))
            pid += 1
    for pid, name, w, h, pixel in pieces:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        balloon[pid] = source_line(pid, name, True)
    for prefix in ('', 'W_'):
        merge_sources(os.path.join(folder, prefix + 'WsRsrcMessageBox.rbm.txt'),
                      ['# Message box and popup pictures.',
                       '# <id> <picture> [16|32] [key RRGGBB]'], balloon)
