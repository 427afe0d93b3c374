"""Placeholder pictures of the main window's title bars, drawn
deterministically into data/System/Rsrc/Bmp/Black/WinSet/. They live in
bitmap files that other families write first (art_softkey.py,
art_spin.py run before this module in name order), so this module adds
its lines at the end of those sources:

- WsRsrcMain.rbm / W_WsRsrcMain.rbm (NV item 218): 0 the title background
  (240 x 50 portrait, 320 x 50 landscape, a dark gradient with a lighter
  top row), 12 the same for the white theme; 7 / 9 the spin title's left
  and right arrows, 8 / 10 the pressed (also focused) arrows, 16 x 24
  cells with a triangle, magenta (FF00FF) as chroma key.
- WsRsrcSetupWizard.rbm / W_WsRsrcSetupWizard.rbm (NV item 257): 16 a done
  step mark, 17 a step not done (3 x 12 bars)."""
import os

KEY = (255, 0, 255, 255)
TITLE_H = 50
AW, AH = 16, 24
MARK_W, MARK_H = 3, 12


def background(top, bottom, edge):
    def pixel(x, y):
        if y == 0:
            return edge + (255,)
        if y == TITLE_H - 1:
            return tuple(c // 2 for c in bottom) + (255,)
        t = y / (TITLE_H - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def arrow(cell, tri, left):
    def pixel(x, y):
        if (x in (0, AW - 1)) and (y in (0, AH - 1)):
            return KEY
        cx, cy = AW // 2, AH // 2
        dy = abs(y - cy + 0.5)
        rel = (x - (cx - 3)) if left else ((cx + 2) - x)
        if 0 <= rel <= 5 and dy <= rel:
            return tri + (255,)
        return cell + (255,)
    return pixel


def mark(colour):
    return lambda x, y: colour + (255,)


BACKGROUNDS = [
    (0, 'title_bg', (44, 52, 70), (14, 16, 24), (120, 130, 160)),
    (12, 'title_bg_white', (250, 250, 252), (200, 206, 218), (255, 255, 255)),
]
ARROWS = [
    (7, 'title_spin_left', (60, 66, 84), (240, 240, 250), True),
    (9, 'title_spin_right', (60, 66, 84), (240, 240, 250), False),
    (8, 'title_spin_left_pressed', (40, 120, 210), (255, 255, 255), True),
    (10, 'title_spin_right_pressed', (40, 120, 210), (255, 255, 255), False),
]
MARKS = [
    (16, 'title_wizard_step_on', (90, 200, 120)),
    (17, 'title_wizard_step_off', (70, 74, 84)),
]


def append(path, lines):
    with open(path) as f:
        old = f.read().rstrip('\n').split('\n')
    kept = [l for l in old if not l.startswith('# Title bar pictures') and
            not any(l.startswith('%d ' % i) and 'title_' in l for i in range(64))]
    with open(path, 'w') as f:
        f.write('\n'.join(kept + lines) + '\n')


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for landscape in (False, True):
        prefix = 'W_' if landscape else ''
        width = 320 if landscape else 240
        lines = ['# Title bar pictures (art_title.py). <id> <picture> [16|32] [key RRGGBB]']
        for pid, name, top, bottom, edge in BACKGROUNDS:
            png = '%s%s.png' % (prefix, name)
            write_png(os.path.join(folder, png), width, TITLE_H, background(top, bottom, edge))
            lines.append('%d %s 16' % (pid, png))
        for pid, name, cell, tri, left in ARROWS:
            png = '%s.png' % name
            write_png(os.path.join(folder, png), AW, AH, arrow(cell, tri, left))
            lines.append('%d %s 16 key FF00FF' % (pid, png))
        append(os.path.join(folder, prefix + 'WsRsrcMain.rbm.txt'), lines)
        marks = ['# Title bar pictures (art_title.py). <id> <picture> [16|32] [key RRGGBB]']
        for pid, name, colour in MARKS:
            png = '%s.png' % name
            write_png(os.path.join(folder, png), MARK_W, MARK_H, mark(colour))
            marks.append('%d %s 16' % (pid, png))
        append(os.path.join(folder, prefix + 'WsRsrcSetupWizard.rbm.txt'), marks)
