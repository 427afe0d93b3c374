"""Placeholder pictures of the progress bar (window bitmap file
WsRsrcProgress.rbm, NV item 213), drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap sources
WsRsrcProgress.rbm.txt and W_WsRsrcProgress.rbm.txt (landscape: the same
pictures; the bar is tiled to any width).

Ids: 0 the media style's background (240 x 24), 1 / 2 the fill's left and
right ends, 5 one column of the empty track, 6 one column of the fill,
7 / 8 the track's left and right ends. Ends are 3 x 8, columns 1 x 8;
magenta (FF00FF) is the chroma key at the rounded corners."""
import os

KEY = (255, 0, 255, 255)
H = 8


def column(top, bottom, edge):
    """A vertical gradient with a darker first and last row."""
    def pixel(x, y):
        if y in (0, H - 1):
            return edge + (255,)
        t = (y - 1) / (H - 3)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def end(top, bottom, edge, left):
    """A 3-pixel rounded end of a column look."""
    body = column(top, bottom, edge)

    def pixel(x, y):
        outer = 0 if left else 2
        if x == outer and y in (0, H - 1):
            return KEY
        if x == outer:
            return edge + (255,)
        return body(x, y)
    return pixel


TRACK = ((40, 44, 52), (70, 76, 90), (110, 118, 134))
FILL = ((120, 220, 120), (30, 140, 60), (20, 90, 40))


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    pictures = [
        (0, 'progress_media_bg', 240, 24,
         lambda x, y: (20 + y * 2, 24 + y * 2, 34 + y * 3, 255)),
        (1, 'progress_fill_left', 3, H, end(*FILL, True)),
        (2, 'progress_fill_right', 3, H, end(*FILL, False)),
        (5, 'progress_track', 1, H, column(*TRACK)),
        (6, 'progress_fill', 1, H, column(*FILL)),
        (7, 'progress_track_left', 3, H, end(*TRACK, True)),
        (8, 'progress_track_right', 3, H, end(*TRACK, False)),
    ]
    lines = []
    for pid, name, w, h, pixel in pictures:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        lines.append('%d %s.png 16 key FF00FF' % (pid, name))
    for prefix, orient in (('', 'portrait'), ('W_', 'landscape (the portrait pictures)')):
        with open(os.path.join(folder, prefix + 'WsRsrcProgress.rbm.txt'), 'w') as f:
            f.write('# Progress bar pictures, %s; drawn by tools/rsrcc/art_progress.py.\n' % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')
