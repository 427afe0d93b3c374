"""Placeholder pictures of the Chinese input front end's selection box,
drawn deterministically into data/System/Rsrc/Bmp/Black/WinSet/ and named
in the Chinese bitmap sources WsRsrcCHN.rbm (portrait and W_ landscape name
the same pictures). Only these ids are written; the other ids of the file
stay as their families wrote them.

- 16 / 17 up arrow (disabled, normal) and 18 down arrow (12 x 7),
- 19 page marker (12 x 5),
- 22 / 24 left arrow and left arrow in candidate selection (7 x 12),
- 26 / 28 right arrow and right arrow in candidate selection (7 x 12).

Magenta (FF00FF) is the chroma key round the arrows."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
DARK = (120, 120, 120, 255)
GREY = (170, 170, 170, 255)
BLUE = (40, 170, 255, 255)


def arrow(w, h, direction, colour):
    """A filled triangle pointing `direction` ('u', 'd', 'l', 'r')."""
    def pixel(x, y):
        if direction in 'ud':
            row = y if direction == 'u' else h - 1 - y
            half = (row * (w // 2)) // max(h - 1, 1)
            inside = abs(x - (w - 1) / 2) <= half + 0.5
        else:
            col = x if direction == 'l' else w - 1 - x
            half = (col * (h // 2)) // max(w - 1, 1)
            inside = abs(y - (h - 1) / 2) <= half + 0.5
        return colour if inside else KEY
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    pics = [
        (16, 'chn_arrow_up_disabled', 12, 7, arrow(12, 7, 'u', GREY)),
        (17, 'chn_arrow_up', 12, 7, arrow(12, 7, 'u', DARK)),
        (18, 'chn_arrow_down', 12, 7, arrow(12, 7, 'd', DARK)),
        (19, 'chn_page_marker', 12, 5, lambda x, y: DARK if y in (0, 4) or x in (0, 11) else KEY),
        (22, 'chn_arrow_left', 7, 12, arrow(7, 12, 'l', DARK)),
        (24, 'chn_arrow_left_select', 7, 12, arrow(7, 12, 'l', BLUE)),
        (26, 'chn_arrow_right', 7, 12, arrow(7, 12, 'r', DARK)),
        (28, 'chn_arrow_right_select', 7, 12, arrow(7, 12, 'r', BLUE)),
    ]
    own = {}
    for pid, name, w, h, pixel in pics:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        own[pid] = source_line(pid, name, True)
    for prefix, orient in (('', 'portrait'), ('W_', 'landscape (the portrait pictures)')):
        header = ['# Chinese input pictures (selection box arrows, keypad keys), %s.' % orient,
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcCHN.rbm.txt'), header, own)
