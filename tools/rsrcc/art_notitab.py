"""Placeholder art of the notification tab (window bitmap file WsRsrcTab.rbm,
NV item 242): one 32 x 32 icon per event kind in a selected and a normal
look, the strip's left and right arrows (active and dimmed), the spare
picture 33 and the strip background. Drawn by tools/rsrcc/gen_art.py; the
bitmap sources (portrait and landscape, the same pictures) are written
beside the pictures.

Ids: 2/3 missed event, 4/5 e-mail, 8/9 missed call, 10/11 MMS, 12/13
message (also Java), 14/15 class-0 message (also voice mail), 18/19 DRM
new, 20/21 DRM expired, 22/23 DRM reminder, 26 strip background (222 x 32),
27/28 left / right arrow active, 29/30 left / right arrow dimmed (8 x 22),
31/32 instant message, 33 spare. Even ids are the selected looks; magenta
(FF00FF) is the chroma key around the icons and arrows."""
import os

KEY = (255, 0, 255, 255)
ICON = 32
ARROW_W, ARROW_H = 8, 22
STRIP_W, STRIP_H = 222, 32

# selected id: (file stem, colour, glyph)
ICONS = {
    2: ('notitab_missed_event', (230, 150, 40), 'dot'),
    4: ('notitab_email', (60, 140, 230), 'envelope'),
    8: ('notitab_missed_call', (220, 60, 60), 'bar'),
    10: ('notitab_mms', (160, 90, 220), 'frame'),
    12: ('notitab_message', (60, 190, 90), 'envelope'),
    14: ('notitab_class0', (200, 200, 60), 'cross'),
    18: ('notitab_drm_new', (60, 200, 200), 'plus'),
    20: ('notitab_drm_expired', (150, 150, 150), 'cross'),
    22: ('notitab_drm_reminder', (230, 110, 170), 'dot'),
    31: ('notitab_im', (110, 120, 240), 'bar'),
}


def glyph(kind, x, y):
    """Whether (x, y) of the icon is on the kind's white glyph."""
    if kind == 'dot':
        return (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 36
    if kind == 'bar':
        return 8 <= x <= 23 and 13 <= y <= 18
    if kind == 'frame':
        return 8 <= x <= 23 and 9 <= y <= 22 and (x in (8, 9, 22, 23) or y in (9, 10, 21, 22))
    if kind == 'plus':
        return (13 <= x <= 18 and 8 <= y <= 23) or (8 <= x <= 23 and 13 <= y <= 18)
    if kind == 'cross':
        return 8 <= x <= 23 and 8 <= y <= 23 and (abs(x - y) <= 1 or abs(x + y - 31) <= 1)
    # envelope: a rectangle outline with the flap's two strokes
    if 7 <= x <= 24 and 10 <= y <= 21:
        if x in (7, 24) or y in (10, 21):
            return True
        return abs((y - 10) - (x - 7) * 6 // 9) <= 0 or abs((y - 10) - (24 - x) * 6 // 9) <= 0
    return False


def icon(colour, kind, selected):
    dim = tuple(c // 2 for c in colour)
    body = colour if selected else dim
    rim = (255, 255, 255) if selected else (90, 90, 90)

    def pixel(x, y):
        # rounded corners: the three corner pixels of each corner are key
        cx = min(x, ICON - 1 - x)
        cy = min(y, ICON - 1 - y)
        if cx + cy < 2:
            return KEY
        if cx == 0 or cy == 0 or (cx + cy == 2):
            return rim + (255,)
        if glyph(kind, x, y):
            return (255, 255, 255, 255) if selected else (190, 190, 190, 255)
        return body + (255,)
    return pixel


def arrow(left, active):
    colour = (250, 250, 250, 255) if active else (80, 80, 80, 255)

    def pixel(x, y):
        # a triangle pointing left or right, 8 wide, 22 high
        d = x if left else ARROW_W - 1 - x
        half = ARROW_H // 2
        if abs(y - (half - 0.5)) <= d * half / ARROW_W + 0.5 and d >= 1:
            return colour
        return KEY
    return pixel


def strip(x, y):
    t = y / (STRIP_H - 1)
    g = int(46 + 30 * (1 - t))
    return (g - 10, g, g + 14, 255)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = []
    pictures = []
    for sid, (stem, colour, kind) in sorted(ICONS.items()):
        pictures.append((sid, stem + '_on', ICON, ICON, icon(colour, kind, True), True))
        pictures.append((sid + 1, stem, ICON, ICON, icon(colour, kind, False), True))
    pictures.append((26, 'notitab_strip', STRIP_W, STRIP_H, strip, False))
    pictures.append((27, 'notitab_left', ARROW_W, ARROW_H, arrow(True, True), True))
    pictures.append((28, 'notitab_right', ARROW_W, ARROW_H, arrow(False, True), True))
    pictures.append((29, 'notitab_left_dim', ARROW_W, ARROW_H, arrow(True, False), True))
    pictures.append((30, 'notitab_right_dim', ARROW_W, ARROW_H, arrow(False, False), True))
    pictures.append((33, 'notitab_spare', 4, 4, lambda x, y: (128, 128, 128, 255), False))
    for pid, name, w, h, pixel, keyed in sorted(pictures):
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines.append('%d %s.png 16%s' % (pid, name, ' key FF00FF' if keyed else ''))
    for prefix, orient in (('', 'portrait'), ('W_', 'landscape (the portrait pictures)')):
        with open(os.path.join(folder, prefix + 'WsRsrcTab.rbm.txt'), 'w') as f:
            f.write('# Notification tab pictures, %s; drawn by tools/rsrcc/art_notitab.py.\n'
                    % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')
