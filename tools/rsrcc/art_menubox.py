"""Placeholder pictures of the menu box, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/.

The menu box's own window bitmap file WsRsrcMenuBox.rbm (NV string item
228, portrait and W_ landscape sources, the same pictures):
  0 / 1 cascade arrow of an unfocused / the focused item (6 x 11),
  2 / 3 / 4 secondary box top (226 x 11), body row (226 x 1), bottom
    (226 x 11),
  5 / 6 focus background of a primary / secondary box (218 x 50),
  7 top of a primary box with its title at the top: the top edge and the
    title strip under it (226 x 51),
  8 - 12 the white theme's 0 - 4.
From the message-box bitmap file WsRsrcMessageBox.rbm (NV string item 210)
the box reads the primary frame: 58 / 59 / 60 top, body row, bottom
(226 x 11, 226 x 1, 226 x 11) and 114 - 116 their white-theme look. Those
lines are merged into that file's sources, leaving every other line as it
is. Magenta (FF00FF) is the chroma key around the frame's rounded corners
and the arrows."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
W = 226
EDGE_H = 11
FOCUS_W, FOCUS_H = 218, 50
ARROW_W, ARROW_H = 6, 11
TITLE_TOP_H = EDGE_H + 40  # the top edge and the 40-pixel title strip


def edge(top, body, rim):
    # Rounded outer corners, a one-pixel rim on the outside and the sides.
    def pixel(x, y):
        d = y if top else EDGE_H - 1 - y
        if d < 3 and (x < 3 - d or x > W - 4 + d):
            return KEY
        if d == 0 or x in (0, W - 1):
            return rim + (255,)
        return body + (255,)
    return pixel


def body_row(body, rim):
    def pixel(x, y):
        return (rim if x in (0, 1, W - 2, W - 1) else body) + (255,)
    return pixel


def title_top(body, rim, strip):
    # The top edge, then the title strip in its own colour between the rims,
    # a darker line under it.
    top = edge(True, body, rim)

    def pixel(x, y):
        if y < EDGE_H:
            return top(x, y)
        if x in (0, 1, W - 2, W - 1):
            return rim + (255,)
        if y == TITLE_TOP_H - 1:
            return tuple(c // 2 for c in strip) + (255,)
        return strip + (255,)
    return pixel


def focus(colour):
    def pixel(x, y):
        # A vertical gradient band with a lighter top line.
        if y == 0:
            return tuple(min(255, c + 60) for c in colour) + (255,)
        t = y / (FOCUS_H - 1)
        return tuple(int(c * (1.0 - 0.4 * t)) for c in colour) + (255,)
    return pixel


def arrow(colour):
    def pixel(x, y):
        half = (ARROW_H - 1) / 2.0
        if abs(y - half) <= (ARROW_W - 1 - x) * (half / (ARROW_W - 1)) + 0.01:
            return colour + (255,)
        return KEY
    return pixel


LOOKS = {
    # body, rim, focus, arrow, focused arrow
    'dark': ((40, 44, 52), (120, 130, 150), (40, 110, 200), (200, 200, 210), (255, 255, 255)),
    'white': ((236, 238, 242), (150, 156, 170), (90, 160, 240), (80, 84, 96), (255, 255, 255)),
}


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    own = []   # (id, name, keyed) of WsRsrcMenuBox.rbm
    frame = []  # (id, name, keyed) of WsRsrcMessageBox.rbm
    for look, first, frame_ids in (('dark', 0, (58, 59, 60)), ('white', 8, (114, 115, 116))):
        body, rim, fcol, acol, afocus = LOOKS[look]
        suffix = '' if look == 'dark' else '_white'
        pics = [
            (first + 0, 'menubox_arrow' + suffix, ARROW_W, ARROW_H, arrow(acol), True),
            (first + 1, 'menubox_arrow_focus' + suffix, ARROW_W, ARROW_H, arrow(afocus), True),
            (first + 2, 'menubox_sec_top' + suffix, W, EDGE_H, edge(True, body, rim), True),
            (first + 3, 'menubox_sec_body' + suffix, W, 1, body_row(body, rim), False),
            (first + 4, 'menubox_sec_bottom' + suffix, W, EDGE_H, edge(False, body, rim), True),
        ]
        for pid, name, w, h, pixel, keyed in pics:
            write_png(os.path.join(folder, name + '.png'), w, h, pixel)
            own.append((pid, name, keyed))
        prim = [
            (frame_ids[0], 'menubox_top' + suffix, W, EDGE_H, edge(True, body, rim), True),
            (frame_ids[1], 'menubox_body' + suffix, W, 1, body_row(body, rim), False),
            (frame_ids[2], 'menubox_bottom' + suffix, W, EDGE_H, edge(False, body, rim), True),
        ]
        for pid, name, w, h, pixel, keyed in prim:
            write_png(os.path.join(folder, name + '.png'), w, h, pixel)
            frame.append((pid, name, keyed))
    body, rim = LOOKS['dark'][0], LOOKS['dark'][1]
    write_png(os.path.join(folder, 'menubox_title_top.png'), W, TITLE_TOP_H,
              title_top(body, rim, (60, 70, 96)))
    own.append((7, 'menubox_title_top', True))
    for pid, name, colour in ((5, 'menubox_focus', LOOKS['dark'][2]),
                              (6, 'menubox_sec_focus', LOOKS['dark'][2])):
        write_png(os.path.join(folder, name + '.png'), FOCUS_W, FOCUS_H, focus(colour))
        own.append((pid, name, False))

    for prefix, orient in (('', 'portrait'), ('W_', 'landscape')):
        with open(os.path.join(folder, prefix + 'WsRsrcMenuBox.rbm.txt'), 'w') as f:
            f.write('# Menu box pictures, %s; drawn by tools/rsrcc/art_menubox.py.\n' % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(source_line(*p) for p in sorted(own)) + '\n')
        header = ['# Message-box bitmap file, %s. <id> <picture> [16|32] [key RRGGBB]' % orient,
                  '# Ids 58-60 and 114-116: the menu box frame (tools/rsrcc/art_menubox.py).']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcMessageBox.rbm.txt'), header,
                      {pid: source_line(pid, name, keyed) for pid, name, keyed in frame})
