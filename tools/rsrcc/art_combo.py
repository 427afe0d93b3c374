"""Placeholder pictures of the combo box, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ and named in the combo-box bitmap file
WsRsrcComboBox.rbm (WsRsrcComboBox.rbm.txt portrait, W_WsRsrcComboBox.rbm.txt
landscape, the same pictures), plus the TAB background as system bitmaps
481 (normal theme) and 648 (white theme) in System.rbm.txt /
W_System.rbm.txt (only those two ids are written there).

WsRsrcComboBox.rbm:
  0, 1, 24, 48     down button of plain and framed boxes, 37 x 42: open,
                   normal, disabled, focused on a landscape screen;
  36, 37, 38, 39,  down button of popup-mode boxes, 37 x 41: open portrait /
  43, 47, 49       landscape, normal portrait / landscape, disabled portrait /
                   landscape, focused landscape;
  2-4 / 25-27      edit frame left (6 x 42), middle (1 x 42, tiled), right
                   (6 x 42), enabled / disabled; white theme 30-32 / 33-35;
  40-42 / 44-46    the same for popup-mode boxes (41 high); white theme
                   full-popup boxes 50-52 / 53-55;
  5-12 / 13-20     drop-down frame: corners top-left, top-right, bottom-left,
                   bottom-right, left edge, right edge, top edge, bottom edge
                   (left and top 3 pixels, right and bottom 5 with a shadow),
                   normal / white theme;
  21, 22           progress bar: left end (3 x 42), middle (1 x 42).

Magenta (FF00FF) is the chroma key around rounded corners."""
import os

from rbm_sources import merge_sources

KEY = (255, 0, 255, 255)
ARROW_W = 37

LOOKS = {  # rim, face, arrow glyph
    'open': ((40, 110, 200), (70, 140, 230), (255, 255, 255)),
    'normal': ((96, 104, 120), (60, 66, 80), (230, 232, 240)),
    'disabled': ((110, 110, 116), (150, 150, 156), (200, 200, 204)),
    'focused': ((230, 140, 40), (250, 180, 90), (255, 255, 255)),
}


def down_button(look, h):
    rim, face, glyph = LOOKS[look]

    def pixel(x, y):
        if (x in (0, ARROW_W - 1)) and (y in (0, h - 1)):
            return KEY
        if x in (0, ARROW_W - 1) or y in (0, h - 1):
            return rim + (255,)
        # A downward triangle 13 wide, 7 high, centred.
        cx, cy = ARROW_W // 2, h // 2 - 3
        dy = y - cy
        if 0 <= dy <= 6 and abs(x - cx) <= 6 - dy:
            return glyph + (255,)
        return face + (255,)
    return pixel


def frame_piece(kind, h, outer, inner):
    """Left, middle or right piece of the edit frame: a 2-pixel rim (outer,
    inner) above and below; the left and right pieces close the sides."""
    w = 1 if kind == 'mid' else 6

    def pixel(x, y):
        if kind != 'mid':
            side = x if kind == 'left' else w - 1 - x
            if side == 0 and y in (0, h - 1):
                return KEY
            if side == 0:
                return outer + (255,)
            if side == 1:
                return inner + (255,)
        if y in (0, h - 1):
            return outer + (255,)
        if y in (1, h - 2):
            return inner + (255,)
        return (250, 250, 250, 255)
    return w, h, pixel


FRAME_SETS = [  # (left id, height, outer, inner)
    (2, 42, (96, 104, 120), (170, 176, 190)),
    (25, 42, (130, 130, 136), (170, 170, 176)),
    (30, 42, (120, 124, 136), (210, 214, 224)),
    (33, 42, (150, 150, 156), (190, 190, 196)),
    (40, 41, (80, 90, 140), (150, 160, 210)),
    (44, 41, (130, 130, 140), (170, 170, 180)),
    (50, 41, (100, 120, 170), (190, 200, 230)),
    (53, 41, (150, 150, 160), (200, 200, 206)),
]


def list_frame(kind, rim, shadow):
    """Pieces of the drop-down frame: a 1-pixel rim inside a 3-pixel margin
    on the left and top, a 5-pixel margin with a 3-pixel shadow on the right
    and bottom."""
    sizes = {'tl': (3, 3), 'tr': (5, 3), 'bl': (3, 5), 'br': (5, 5), 'l': (3, 1), 'r': (5, 1),
             't': (1, 3), 'b': (1, 5)}
    w, h = sizes[kind]
    face = (240, 242, 246, 255)

    def pixel(x, y):
        right = kind in ('tr', 'br', 'r')
        bottom = kind in ('bl', 'br', 'b')
        # Distance from the rim line: the rim sits at x 2 (left) / x 1 (right
        # pieces), y 2 (top) / y 1 (bottom pieces); beyond it a shadow.
        if right and x >= 2:
            return shadow + (255,) if x <= 3 else KEY
        if bottom and y >= 2:
            return shadow + (255,) if y <= 3 else KEY
        rim_x = 1 if right else 2
        rim_y = 1 if bottom else 2
        if kind in ('l', 'tl', 'bl') and x < 2:
            return KEY
        if kind in ('t', 'tl', 'tr') and y < 2:
            return KEY
        if (kind in ('l', 'r', 'tl', 'tr', 'bl', 'br') and x == rim_x) or \
                (kind in ('t', 'b', 'tl', 'tr', 'bl', 'br') and y == rim_y):
            return rim + (255,)
        return face
    return w, h, pixel


LIST_SETS = [  # ids in order tl, tr, bl, br, l, r, t, b
    ((5, 6, 7, 8, 9, 10, 11, 12), (90, 100, 130), (60, 60, 70)),
    ((13, 14, 15, 16, 17, 18, 19, 20), (150, 156, 170), (180, 180, 186)),
]


def tab_background(w, top, bottom):
    def pixel(x, y):
        t = y / 49.0
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = {}

    def add(pid, name, w, h, pixel, keyed):
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines[pid] = '%d %s.png 16%s' % (pid, name, ' key FF00FF' if keyed else '')

    for pid, look in ((0, 'open'), (1, 'normal'), (24, 'disabled'), (48, 'focused')):
        add(pid, 'combo_down_%s' % look, ARROW_W, 42, down_button(look, 42), True)
    for pid, look, orient in ((36, 'open', 'p'), (37, 'open', 'l'), (38, 'normal', 'p'),
                              (39, 'normal', 'l'), (43, 'disabled', 'p'), (47, 'disabled', 'l'),
                              (49, 'focused', 'l')):
        add(pid, 'combo_popup_down_%s_%s' % (look, orient), ARROW_W, 41, down_button(look, 41),
            True)
    for base, h, outer, inner in FRAME_SETS:
        for k, kind in enumerate(('left', 'mid', 'right')):
            w, hh, pixel = frame_piece(kind, h, outer, inner)
            add(base + k, 'combo_edit%d_%s' % (base, kind), w, hh, pixel, kind != 'mid')
    kinds = ('tl', 'tr', 'bl', 'br', 'l', 'r', 't', 'b')
    for s, (ids, rim, shadow) in enumerate(LIST_SETS):
        for pid, kind in zip(ids, kinds):
            w, h, pixel = list_frame(kind, rim, shadow)
            add(pid, 'combo_list%d_%s' % (s + 1, kind), w, h, pixel, True)
    add(21, 'combo_progress_left', 3, 42,
        lambda x, y: (255, 255, 255, 255) if y in (0, 41) else (60, 140, 230, 255), False)
    add(22, 'combo_progress_mid', 1, 42,
        lambda x, y: (255, 255, 255, 255) if y in (0, 41) else (90, 170, 250, 255), False)

    for prefix in ('', 'W_'):
        path = os.path.join(folder, prefix + 'WsRsrcComboBox.rbm.txt')
        with open(path, 'w') as f:
            f.write('# Combo box pictures, %s; drawn by tools/rsrcc/art_combo.py.\n' %
                    ('landscape (the portrait pictures)' if prefix else 'portrait'))
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines[k] for k in sorted(lines)) + '\n')

    # The TAB background as system bitmaps, one per screen width.
    for prefix, w in (('', 240), ('W_', 320)):
        own = {}
        for pid, name, top, bottom in ((481, 'combo_tab_bg', (56, 64, 84), (24, 28, 38)),
                                       (648, 'combo_tab_bg_white', (244, 246, 250),
                                        (206, 210, 220))):
            png = prefix + name + '.png'
            write_png(os.path.join(out_dir, png), w, 50, tab_background(w, top, bottom))
            own[pid] = '%d %s 16' % (pid, png)
        merge_sources(os.path.join(out_dir, prefix + 'System.rbm.txt'), [], own)
