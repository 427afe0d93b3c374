"""Placeholder art of the theme button: the 27 pieces of WsRsrcButton.rbm
(nine pieces each for the disabled, pressed and normal looks), cut from one
18 x 18 picture of a rounded button per look: a one-pixel rim, a vertical
gradient inside, the corners outside the rounding in the key colour
(magenta). Pieces are 6 x 6; the button stretches the edges and the centre.
Drawn by tools/rsrcc/gen_art.py; the bitmap source is written beside the
pictures."""
import os

KEY = (255, 0, 255, 255)
SIZE = 18
PIECE = 6
# Piece order inside a look's set of nine (bottom, bottom-left,
# bottom-right, centre, left, right, top, top-left, top-right) as (column,
# row) of the 3 x 3 cut.
CELLS = [(1, 2), (0, 2), (2, 2), (1, 1), (0, 1), (2, 1), (1, 0), (0, 0), (2, 0)]
# Looks in id order: (name, rim, gradient top, gradient bottom).
LOOKS = [
    ('disabled', (120, 120, 120), (150, 150, 150), (110, 110, 110)),
    ('pressed', (255, 200, 80), (230, 120, 20), (170, 70, 10)),
    ('normal', (200, 220, 255), (70, 110, 190), (30, 50, 110)),
]


def button_pixel(x, y, rim, top, bottom):
    # Distance from the nearest corner centre decides the rounding (radius 4).
    r = 4
    cx = r if x < r else SIZE - 1 - r if x > SIZE - 1 - r else x
    cy = r if y < r else SIZE - 1 - r if y > SIZE - 1 - r else y
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > r * r:
        return KEY
    if d2 > (r - 1) * (r - 1) or x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return rim + (255,)
    t = y / (SIZE - 1)
    return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = ['# Theme button pieces (drawn by tools/rsrcc/art_button.py): ids 0-8 disabled,',
             '# 9-17 pressed, 18-26 normal; in each set bottom, bottom-left, bottom-right,',
             '# centre, left, right, top, top-left, top-right. <id> <picture> [16|32] [key RRGGBB]']
    ident = 0
    for name, rim, top, bottom in LOOKS:
        for piece, (col, row) in enumerate(CELLS):
            png = 'button_%s_%d.png' % (name, piece)
            write_png(os.path.join(folder, png), PIECE, PIECE,
                      lambda x, y, c=col, r=row, a=rim, b=top, d=bottom:
                      button_pixel(c * PIECE + x, r * PIECE + y, a, b, d))
            corner = col != 1 and row != 1
            lines.append('%d %s 16%s' % (ident, png, ' key FF00FF' if corner else ''))
            ident += 1
    with open(os.path.join(folder, 'WsRsrcButton.rbm.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
