"""Placeholder pictures of the main soft-key bar (window bitmap file
WsRsrcMain.rbm, NV item 218), drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap sources
WsRsrcMain.rbm.txt (portrait) and W_WsRsrcMain.rbm.txt (landscape).

Each picture is one key of its layout, as high as the bar: a key drawn
no wider than the picture shows it whole. Ids: 1 the background of a key
with four keys (also the bar's own background), 2 the pressed key with
four keys, 3 / 4 the same with two keys, 5 / 6 with three keys; 13 to 18
the same six for the white theme. A light seam on the right edge marks
the border to the next key."""
import os

HEIGHT = 46
# Key widths of each layout class: (portrait, landscape). Four keys share
# the width evenly; two and three keys take the fourth key's width as well.
KEY_WIDTH = {4: (60, 80), 2: (120, 160), 3: (80, 106)}


def key(top, bottom, seam):
    """A vertical gradient from top to bottom colour, a seam column on the
    right edge and a darker last row."""
    def pixel(x, y, w):
        if x == w - 1 and 4 <= y < HEIGHT - 4:
            return seam + (255,)
        if y == HEIGHT - 1:
            return tuple(c // 2 for c in bottom) + (255,)
        t = y / (HEIGHT - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


# (id, name, top, bottom, seam, layout class or 0 for the bar itself)
BLACK = [
    (1, 'softkey_bg4', (58, 62, 74), (20, 22, 28), (110, 116, 132), 4),
    (2, 'softkey_pressed4', (40, 120, 210), (12, 52, 120), (150, 200, 250), 4),
    (3, 'softkey_bg2', (62, 58, 74), (24, 20, 30), (120, 110, 136), 2),
    (4, 'softkey_pressed2', (60, 150, 90), (16, 70, 36), (160, 230, 180), 2),
    (5, 'softkey_bg3', (58, 70, 66), (20, 28, 26), (110, 134, 126), 3),
    (6, 'softkey_pressed3', (210, 120, 40), (120, 52, 12), (250, 200, 150), 3),
]
WHITE = [
    (13, 'softkey_white_bg4', (250, 250, 252), (206, 210, 220), (150, 156, 170), 4),
    (14, 'softkey_white_pressed4', (200, 226, 252), (120, 170, 232), (70, 110, 170), 4),
    (15, 'softkey_white_bg2', (252, 250, 250), (220, 210, 212), (170, 156, 160), 2),
    (16, 'softkey_white_pressed2', (210, 246, 220), (130, 210, 150), (60, 140, 80), 2),
    (17, 'softkey_white_bg3', (250, 252, 250), (210, 220, 214), (156, 170, 160), 3),
    (18, 'softkey_white_pressed3', (252, 226, 200), (232, 170, 120), (170, 110, 60), 3),
]


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for landscape, source in ((False, 'WsRsrcMain.rbm.txt'), (True, 'W_WsRsrcMain.rbm.txt')):
        prefix = 'W_' if landscape else ''
        lines = ['# Soft-key pictures of the main widget bitmap file, %s (one key each, %d high),'
                 % ('landscape' if landscape else 'portrait', HEIGHT),
                 '# drawn by tools/rsrcc/art_softkey.py. <id> <picture> [16|32] [key RRGGBB]']
        for pid, name, top, bottom, seam, layout in BLACK + WHITE:
            width = KEY_WIDTH[layout][1 if landscape else 0]
            png = '%s%s.png' % (prefix, name)
            pixel = key(top, bottom, seam)
            write_png(os.path.join(folder, png), width, HEIGHT,
                      lambda x, y, p=pixel, w=width: p(x, y, w))
            lines.append('%d %s 16' % (pid, png))
        with open(os.path.join(folder, source), 'w') as f:
            f.write('\n'.join(lines) + '\n')
