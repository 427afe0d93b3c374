"""Placeholder pictures of the navigation pad (the strip of four arrow
buttons that moves an editor's cursor on the touch screen), drawn
deterministically into data/System/Rsrc/Bmp/Black/WinSet/.

The pad's bitmap file WsRsrcEditNaviPad.rbm (NV string item 256):
  0 / 1    left arrow button, normal and pressed,
  3 / 4    right arrow button, normal and pressed,
  6 / 7    up arrow button, normal and pressed,
  9 / 10   down arrow button, normal and pressed,
  12       the strip's background (240 x 44; the pad scales it).
The portrait buttons are 60 x 44 (a quarter of 240), the landscape ones
(W_ source) 80 x 44 (a quarter of 320). Magenta (FF00FF) is the chroma key
of the rounded button corners."""
import os

KEY = (255, 0, 255, 255)
FACE, FACE_PRESSED = (52, 60, 78), (250, 190, 60)
RIM = (150, 160, 182)
ARROW, ARROW_PRESSED = (245, 245, 245), (30, 30, 30)
HEIGHT = 44


def button(w, h, direction, pressed):
    face = FACE_PRESSED if pressed else FACE
    arrow = ARROW_PRESSED if pressed else ARROW
    cx, cy = w // 2, h // 2
    size = 9  # half the arrow head's base

    def inside_arrow(x, y):
        dx, dy = x - cx, y - cy
        if direction == 'left':
            return -size <= dx <= size and abs(dy) <= (dx + size) // 2
        if direction == 'right':
            return -size <= dx <= size and abs(dy) <= (size - dx) // 2
        if direction == 'up':
            return -size <= dy <= size and abs(dx) <= (dy + size) // 2
        return -size <= dy <= size and abs(dx) <= (size - dy) // 2

    def pixel(x, y):
        ex = min(x, w - 1 - x)
        ey = min(y, h - 1 - y)
        r = 4
        if ex < r and ey < r and (r - ex) ** 2 + (r - ey) ** 2 > r * r:
            return KEY
        if ex == 0 or ey == 0:
            return RIM + (255,)
        if inside_arrow(x, y):
            return arrow + (255,)
        return face + (255,)
    return pixel


def background(w, h):
    def pixel(x, y):
        # A dark strip with a light top rule and a faint bottom rule.
        if y == 0:
            return (170, 178, 196, 255)
        if y == h - 1:
            return (80, 86, 100, 255)
        shade = 24 + y // 4
        return (shade, shade + 2, shade + 10, 255)
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    ids = [(0, 'left', False), (1, 'left', True), (3, 'right', False), (4, 'right', True),
           (6, 'up', False), (7, 'up', True), (9, 'down', False), (10, 'down', True)]
    write_png(os.path.join(folder, 'navipad_bg.png'), 240, HEIGHT, background(240, HEIGHT))
    for prefix, width in (('', 60), ('W_', 80)):
        lines = []
        for pid, direction, pressed in ids:
            name = '%snavipad_%s%s' % (prefix.lower(), direction, '_pressed' if pressed else '')
            write_png(os.path.join(folder, name + '.png'), width, HEIGHT,
                      button(width, HEIGHT, direction, pressed))
            lines.append('%d %s.png 16 key FF00FF' % (pid, name))
        lines.append('12 navipad_bg.png 16')
        orient = 'landscape' if prefix else 'portrait'
        with open(os.path.join(folder, prefix + 'WsRsrcEditNaviPad.rbm.txt'), 'w') as f:
            f.write('# Navigation pad pictures (arrow buttons, strip background), %s; drawn by '
                    'tools/rsrcc/art_navipad.py.\n' % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')
