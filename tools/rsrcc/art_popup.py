"""Placeholder pictures of the popup, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ and named in the message-box bitmap file
WsRsrcMessageBox.rbm (NV string item 210; WsRsrcMessageBox.rbm.txt portrait,
W_WsRsrcMessageBox.rbm.txt landscape). Only the popup's ids are written into
those sources; the lines of other ids stay as they are.

Status icons, 48 x 48, magenta (FF00FF) around the disc, five frames per
style from a base id (frames base, base+1, base+2; the waiting icon has
four): 5 alarm, 8 event, 11 schedule, 14 wake-up, 17 confirm, 20 confirm
alert, 23 dialog, 26 dialog alert, 29 info, 32 lock, 35 warning, 38 once,
50 waiting. A frame differs from the next by the brightness of its ring.

Frame and title (normal theme / white theme):
  74-82 / 117-125  the nine frame pieces: top-left, top, top-right, left,
                   centre, right, bottom-left, bottom, bottom-right (corners
                   8 x 8, edges one pixel long),
  71-73 / 104-106  the title band: left (10 x 34), middle (1 x 34, tiled),
                   right (10 x 34),
  4 / 107          the flat-style title background (screen wide x 50),
  63-64 / 110-111  touch button of a one- or two-button bar, normal and
                   pressed (96 x 40 portrait, 120 x 40 landscape),
  65-66 / 112-113  touch button of a three-button bar (69 / 86 x 40),
  83               the dimming over a main window with an indicator bar:
                   a black checkerboard on magenta below the indicator."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
ICON = 48
CORNER = 8
TITLE_H = 34
TITLE_SIDE = 10
BUTTON_H = 40

ICONS = [  # base id, frames, disc colour, mark
    (5, 3, (230, 150, 40), 'bell'),
    (8, 3, (60, 170, 220), 'dot'),
    (11, 3, (90, 200, 120), 'bar'),
    (14, 3, (240, 200, 60), 'bell'),
    (17, 3, (70, 170, 90), 'q'),
    (20, 3, (220, 80, 60), 'q'),
    (23, 3, (70, 130, 220), 'i'),
    (26, 3, (220, 110, 50), 'i'),
    (29, 3, (90, 150, 230), 'i'),
    (32, 3, (150, 150, 160), 'bar'),
    (35, 3, (230, 190, 30), 'bang'),
    (38, 3, (180, 120, 220), 'dot'),
    (50, 4, (120, 120, 130), 'dot'),
]

LOOKS = {  # frame rim, frame body, title top, title bottom, button, button pressed
    'normal': ((150, 160, 180), (30, 34, 44), (90, 100, 120), (40, 46, 60), (70, 80, 100),
               (40, 110, 200)),
    'white': ((120, 124, 136), (236, 238, 242), (210, 214, 224), (170, 176, 190), (200, 204, 214),
              (90, 160, 240)),
}


def icon(colour, mark, frame):
    ring = tuple(min(255, c + 30 * frame) for c in colour)

    def pixel(x, y):
        dx, dy = x - 23.5, y - 23.5
        d = (dx * dx + dy * dy) ** 0.5
        if d > 22:
            return KEY
        if d > 19:
            return ring + (255,)
        white = (250, 250, 250, 255)
        if mark == 'i' and (abs(dx) < 3 and (-4 < dy < 12 or -12 < dy < -7)):
            return white
        if mark == 'bang' and (abs(dx) < 3 and (-12 < dy < 4 or 7 < dy < 12)):
            return white
        if mark == 'q' and ((abs(d - 8) < 2.5 and dy < 2) or (abs(dx) < 2.5 and 4 < dy < 12)):
            return white
        if mark == 'bell' and (abs(dx) < 10 - abs(dy + 2) / 3 and -12 < dy < 8):
            return white
        if mark == 'bar' and (abs(dx) < 12 and abs(dy) < 4):
            return white
        if mark == 'dot' and d < 7 + 2 * frame:
            return white
        return colour + (255,)
    return pixel


def corner(kind, rim, body):
    # kind: 'tl', 'tr', 'bl', 'br'; a rounded outer corner of radius 6.
    def pixel(x, y):
        cx = x if kind[1] == 'l' else CORNER - 1 - x
        cy = y if kind[0] == 't' else CORNER - 1 - y
        d = ((CORNER - 0.5 - cx) ** 2 + (CORNER - 0.5 - cy) ** 2) ** 0.5
        if d > 7.5:
            return KEY
        if d > 6.0:
            return rim + (255,)
        return body + (255,)
    return pixel


def edge(side, rim, body):
    def pixel(x, y):
        p = {'t': y, 'b': CORNER - 1 - y, 'l': x, 'r': CORNER - 1 - x}[side]
        if p < 2:
            return rim + (255,)
        return body + (255,)
    return pixel


def solid(colour):
    return lambda x, y: colour + (255,)


def title_piece(part, top, bottom, rim):
    def pixel(x, y):
        if y >= TITLE_H - 1:
            return rim + (255,)
        if part == 'left' and x < 2 or part == 'right' and x >= TITLE_SIDE - 2:
            return rim + (255,)
        if y < 2:
            return rim + (255,)
        t = y / (TITLE_H - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def flat_title(top, bottom):
    def pixel(x, y):
        t = y / 49.0
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def button(w, colour, rim):
    def pixel(x, y):
        if (x < 3 and y < 3 - x) or (x > w - 4 and y < x - (w - 4)) or \
           (x < 3 and y > BUTTON_H - 4 + x) or (x > w - 4 and y > BUTTON_H - 1 - (x - (w - 4))):
            return KEY
        if x in (0, w - 1) or y in (0, BUTTON_H - 1):
            return rim + (255,)
        t = y / (BUTTON_H - 1)
        return tuple(int(c * (1.1 - 0.3 * t)) if c * 1.1 < 255 else c for c in colour) + (255,)
    return pixel


def dim_indicator(x, y):
    return (0, 0, 0, 255) if (x + y) % 2 == 0 else KEY


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    common = []  # (id, name, w, h, pixel, keyed)
    for base, frames, colour, mark in ICONS:
        for f in range(frames):
            common.append((base + f, 'popup_icon_%d_%d' % (base, f), ICON, ICON,
                           icon(colour, mark, f), True))
    for look, frame_first, title_ids, flat_id, small_ids, three_ids in (
            ('normal', 74, (71, 72, 73), 4, (63, 64), (65, 66)),
            ('white', 117, (104, 105, 106), 107, (110, 111), (112, 113))):
        rim, body, ttop, tbottom, bcol, bpressed = LOOKS[look]
        s = '' if look == 'normal' else '_white'
        pieces = [('tl', CORNER, CORNER, corner('tl', rim, body), True),
                  ('top', 1, CORNER, edge('t', rim, body), False),
                  ('tr', CORNER, CORNER, corner('tr', rim, body), True),
                  ('left', CORNER, 1, edge('l', rim, body), False),
                  ('centre', 1, 1, solid(body), False),
                  ('right', CORNER, 1, edge('r', rim, body), False),
                  ('bl', CORNER, CORNER, corner('bl', rim, body), True),
                  ('bottom', 1, CORNER, edge('b', rim, body), False),
                  ('br', CORNER, CORNER, corner('br', rim, body), True)]
        for i, (name, w, h, pixel, keyed) in enumerate(pieces):
            common.append((frame_first + i, 'popup_frame_%s%s' % (name, s), w, h, pixel, keyed))
        for pid, part, w in zip(title_ids, ('left', 'mid', 'right'), (TITLE_SIDE, 1, TITLE_SIDE)):
            common.append((pid, 'popup_title_%s%s' % (part, s), w, TITLE_H,
                           title_piece(part, ttop, tbottom, rim), False))
    per_orientation = {}
    for prefix, sw, sh, small_w, three_w in (('', 240, 320, 96, 69), ('W_', 320, 240, 120, 86)):
        own = []
        for look, flat_id, small_ids, three_ids in (('normal', 4, (63, 64), (65, 66)),
                                                    ('white', 107, (110, 111), (112, 113))):
            rim, body, ttop, tbottom, bcol, bpressed = LOOKS[look]
            s = '' if look == 'normal' else '_white'
            own.append((flat_id, '%spopup_title_flat%s' % (prefix, s), sw, 50,
                        flat_title(ttop, tbottom), False))
            for pid, colour, state in ((small_ids[0], bcol, 'normal'),
                                       (small_ids[1], bpressed, 'pressed')):
                own.append((pid, '%spopup_button_%s%s' % (prefix, state, s), small_w, BUTTON_H,
                            button(small_w, colour, rim), True))
            for pid, colour, state in ((three_ids[0], bcol, 'normal'),
                                       (three_ids[1], bpressed, 'pressed')):
                own.append((pid, '%spopup_button3_%s%s' % (prefix, state, s), three_w, BUTTON_H,
                            button(three_w, colour, rim), True))
        own.append((83, '%spopup_dim_indicator' % prefix, sw, sh - 21, dim_indicator, True))
        per_orientation[prefix] = own
    for pid, name, w, h, pixel, keyed in common:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)

    for prefix, orient in (('', 'portrait'), ('W_', 'landscape')):
        own = per_orientation[prefix]
        for pid, name, w, h, pixel, keyed in own:
            write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        header = ['# Message-box bitmap file, %s. <id> <picture> [16|32] [key RRGGBB]' % orient]
        merge_sources(os.path.join(folder, prefix + 'WsRsrcMessageBox.rbm.txt'), header,
                      {pid: source_line(pid, name, keyed)
                       for pid, name, w, h, pixel, keyed in common + own})
