"""Placeholder pictures of the spin box family, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap sources:

- WsRsrcSpin.rbm (NV item 211): the arrows of every look, 18 x 24 cells
  with a triangle (left pictures point left): 0 / 2 wheel-list and focused
  calendar arrows, 1 / 3 focus-UI arrows, 4 / 6 released touch arrows,
  5 / 7 pressed arrows, 9 / 11 released key-phone arrows, 12 / 14 and
  13 / 15 the popup and theme-4 pairs, 16 / 17 the unfocused calendar
  arrows; 18 the colour strip's marker (10 x 4, pointing down); 19 / 20
  the calendar background, focused and not (240 x 40).
- WsRsrcEditPage.rbm (NV item 238): the sets of frame pieces (2-pixel
  corners and edges) of the spin box and the edit field: set 1 ids 5, 7,
  9, 11, 13, 15, 17, 19; set 2 ids 21, 25, 22, 26, 27, 23, 28, 24; set 3
  ids 6, 8, ... 20; the edit field's popup set 54, 58, 55, 59, 60, 56, 61,
  57 and its theme-3 sets 62, 64, ... 76, then 78, 82, 79, 83, 84, 80, 85,
  81, then 63, 65, ... 77.
- WsRsrcSetupWizard.rbm (NV item 257): the set-up wizard arrows 13 / 14.

Magenta (FF00FF) is the chroma key around the cells. The landscape files
(W_*) name the same pictures: these looks do not change with the screen."""
import os

KEY = (255, 0, 255, 255)
AW, AH = 18, 24


def arrow(cell, border, tri, left):
    """A rounded cell with a centred triangle pointing left or right."""
    def pixel(x, y):
        corner = (x in (0, AW - 1)) and (y in (0, AH - 1))
        if corner:
            return KEY
        if x in (0, AW - 1) or y in (0, AH - 1):
            return border + (255,)
        # Triangle 6 wide, 10 high, centred.
        cx, cy = AW // 2, AH // 2
        dy = abs(y - cy + 0.5)
        rel = (x - (cx - 3)) if left else ((cx + 2) - x)
        if 0 <= rel <= 5 and dy <= rel:
            return tri + (255,)
        return cell + (255,)
    return pixel


# (left id, right id, name, cell, border, triangle)
ARROWS = [
    (0, 2, 'wheel', (52, 56, 66), (96, 104, 120), (250, 210, 90)),
    (1, 3, 'focusui', (40, 110, 200), (120, 170, 240), (255, 255, 255)),
    (4, 6, 'up', (70, 80, 100), (120, 130, 150), (230, 232, 240)),
    (5, 7, 'down', (230, 140, 40), (250, 200, 140), (255, 255, 255)),
    (9, 11, 'key', (90, 90, 110), (140, 140, 160), (240, 240, 240)),
    (12, 14, 'popup', (100, 70, 140), (150, 120, 190), (240, 240, 255)),
    (13, 15, 'popup_down', (160, 90, 200), (210, 160, 240), (255, 255, 255)),
    (16, 17, 'calendar', (50, 55, 65), (80, 86, 100), (150, 156, 170)),
]

FRAME_SETS = [
    # ids in order TL, TC, TR, ML, MR, BL, BC, BR; outer and inner line colour
    ((5, 7, 9, 11, 13, 15, 17, 19), (150, 162, 184), (86, 96, 116)),
    ((21, 25, 22, 26, 27, 23, 28, 24), (184, 150, 162), (116, 86, 96)),
    ((6, 8, 10, 12, 14, 16, 18, 20), (162, 184, 150), (96, 116, 86)),
    # The edit field's popup set and its theme-3 sets (portrait, focused
    # landscape, disabled).
    ((54, 58, 55, 59, 60, 56, 61, 57), (176, 184, 200), (104, 112, 128)),
    ((62, 64, 66, 68, 70, 72, 74, 76), (200, 170, 120), (130, 104, 70)),
    ((78, 82, 79, 83, 84, 80, 85, 81), (210, 150, 110), (140, 90, 60)),
    ((63, 65, 67, 69, 71, 73, 75, 77), (170, 170, 160), (110, 110, 104)),
]


def frame_piece(kind, outer, inner):
    """One 2-pixel frame piece: the outer line on the window side, the
    inner line towards the box."""
    o, i = outer + (255,), inner + (255,)
    sizes = {'TL': (2, 2), 'TC': (1, 2), 'TR': (2, 2), 'ML': (2, 1), 'MR': (2, 1),
             'BL': (2, 2), 'BC': (1, 2), 'BR': (2, 2)}

    def pixel(x, y):
        if kind == 'TC':
            return o if y == 0 else i
        if kind == 'BC':
            return o if y == 1 else i
        if kind == 'ML':
            return o if x == 0 else i
        if kind == 'MR':
            return o if x == 1 else i
        # Corners: outer on the two outside edges, inner at the inside pixel.
        out_x = 0 if kind in ('TL', 'BL') else 1
        out_y = 0 if kind in ('TL', 'TR') else 1
        return o if (x == out_x or y == out_y) else i
    w, h = sizes[kind]
    return w, h, pixel


def write_sources(folder, name, header, lines):
    for prefix in ('', 'W_'):
        with open(os.path.join(folder, prefix + name), 'w') as f:
            orient = 'landscape (the portrait pictures)' if prefix else 'portrait'
            f.write('# %s, %s; drawn by tools/rsrcc/art_spin.py.\n' % (header, orient))
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)

    spin = []
    for left_id, right_id, name, cell, border, tri in ARROWS:
        for pid, left in ((left_id, True), (right_id, False)):
            png = 'spin_arrow_%s_%s.png' % (name, 'left' if left else 'right')
            write_png(os.path.join(folder, png), AW, AH, arrow(cell, border, tri, left))
            spin.append((pid, '%d %s 16 key FF00FF' % (pid, png)))
    write_png(os.path.join(folder, 'spin_color_marker.png'), 10, 4,
              lambda x, y: (255, 255, 255, 255) if y <= 3 - abs(2 * x - 9) // 2 else KEY)
    spin.append((18, '18 spin_color_marker.png 16 key FF00FF'))
    for pid, name, top, bottom in ((19, 'spin_calendar_bg_focused', (60, 110, 190), (20, 50, 110)),
                                   (20, 'spin_calendar_bg', (70, 74, 86), (30, 32, 40))):
        write_png(os.path.join(folder, name + '.png'), 240, 40,
                  lambda x, y, t=top, b=bottom: tuple(
                      int(a + (c - a) * y / 39) for a, c in zip(t, b)) + (255,))
        spin.append((pid, '%d %s.png 16' % (pid, name)))
    write_sources(folder, 'WsRsrcSpin.rbm.txt', 'Spin box pictures (arrows, marker, calendar)',
                  [line for _, line in sorted(spin)])

    frames = []
    kinds = ('TL', 'TC', 'TR', 'ML', 'MR', 'BL', 'BC', 'BR')
    for s, (ids, outer, inner) in enumerate(FRAME_SETS):
        for pid, kind in zip(ids, kinds):
            w, h, pixel = frame_piece(kind, outer, inner)
            png = 'spin_frame%d_%s.png' % (s + 1, kind.lower())
            write_png(os.path.join(folder, png), w, h, pixel)
            frames.append((pid, '%d %s 16' % (pid, png)))
    write_sources(folder, 'WsRsrcEditPage.rbm.txt', 'Spin-box frame pieces of the edit-page file',
                  [line for _, line in sorted(frames)])

    wizard = []
    for pid, left in ((13, True), (14, False)):
        png = 'spin_wizard_arrow_%s.png' % ('left' if left else 'right')
        write_png(os.path.join(folder, png), AW, AH, arrow_plain(left))
        wizard.append('%d %s 16 key FF00FF' % (pid, png))
    write_sources(folder, 'WsRsrcSetupWizard.rbm.txt', 'Set-up wizard spin arrows', wizard)


def arrow_plain(left):
    """A bare triangle on the key colour (the wizard's value line shows
    through)."""
    def pixel(x, y):
        cx, cy = AW // 2, AH // 2
        dy = abs(y - cy + 0.5)
        rel = (x - (cx - 4)) if left else ((cx + 3) - x)
        return (240, 240, 250, 255) if 0 <= rel <= 7 and dy <= rel else KEY
    return pixel
