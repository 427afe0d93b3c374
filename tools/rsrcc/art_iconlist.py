"""Placeholder pictures of the icon list, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/. Only these ids are written; the other
ids of the shared files stay as their families wrote them.

- the icon list bitmap file WsRsrcIconList.rbm (NV string item 233): the
  wheel arrows 5 left, 6 left pressed, 7 right, 8 right pressed (12 x 20),
  9 up, 10 up at the first item, 11 down, 12 down at the last item
  (20 x 12); the "at the end" forms are dimmed;
- the check file WsRsrcCheck.rbm (NV 223): 13 off, 14 on, 15 disabled, the
  keypad check boxes of the icon list (16 x 16);
- the radio file WsRsrcRadio.rbm (NV 217): 8 off, 9 on, the keypad radio
  buttons (16 x 16);
- the list file WsRsrcList.rbm (NV 219): 31 the empty-list background
  (240 x 40).

Magenta (FF00FF) is the chroma key round the arrows, boxes and buttons."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
ARROW = (220, 230, 250)
PRESSED = (90, 160, 255)
DIM = (90, 96, 110)
BOX = (200, 205, 215)
TICK = (40, 200, 90)


def arrow(w, h, direction, color):
    def pixel(x, y):
        if direction in ('left', 'right'):
            rel = x if direction == 'left' else w - 1 - x
            half = h // 2
            if abs(y - half + 0.5) <= rel * half / max(1, w - 1):
                return color + (255,)
        else:
            rel = y if direction == 'up' else h - 1 - y
            half = w // 2
            if abs(x - half + 0.5) <= rel * half / max(1, h - 1):
                return color + (255,)
        return KEY
    return pixel


def box(on, color, mark):
    def pixel(x, y):
        if x in (1, 14) or y in (1, 14):
            if 1 <= x <= 14 and 1 <= y <= 14:
                return color + (255,)
        if on and 4 <= x <= 11 and 4 <= y <= 11 and abs((x - 4) - (11 - y)) <= 1:
            return mark + (255,)
        return KEY
    return pixel


def radio(on):
    def pixel(x, y):
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if 36 <= d <= 56:
            return BOX + (255,)
        if on and d <= 12:
            return TICK + (255,)
        return KEY
    return pixel


def empty_bg(x, y):
    if y in (0, 39):
        return (80, 90, 110, 255)
    return (40, 46, 60, 255)


FILES = {
    'WsRsrcIconList.rbm.txt': [
        (5, 'iconlist_arrow_left', 12, 20, arrow(12, 20, 'left', ARROW)),
        (6, 'iconlist_arrow_left_pressed', 12, 20, arrow(12, 20, 'left', PRESSED)),
        (7, 'iconlist_arrow_right', 12, 20, arrow(12, 20, 'right', ARROW)),
        (8, 'iconlist_arrow_right_pressed', 12, 20, arrow(12, 20, 'right', PRESSED)),
        (9, 'iconlist_arrow_up', 20, 12, arrow(20, 12, 'up', ARROW)),
        (10, 'iconlist_arrow_up_first', 20, 12, arrow(20, 12, 'up', DIM)),
        (11, 'iconlist_arrow_down', 20, 12, arrow(20, 12, 'down', ARROW)),
        (12, 'iconlist_arrow_down_last', 20, 12, arrow(20, 12, 'down', DIM)),
    ],
    'WsRsrcCheck.rbm.txt': [
        (13, 'iconlist_check_off', 16, 16, box(False, BOX, TICK)),
        (14, 'iconlist_check_on', 16, 16, box(True, BOX, TICK)),
        (15, 'iconlist_check_disabled', 16, 16, box(False, DIM, DIM)),
    ],
    'WsRsrcRadio.rbm.txt': [
        (8, 'iconlist_radio_off', 16, 16, radio(False)),
        (9, 'iconlist_radio_on', 16, 16, radio(True)),
    ],
    'WsRsrcList.rbm.txt': [
        (31, 'iconlist_empty_bg', 240, 40, empty_bg),
    ],
}


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for source, pictures in FILES.items():
        own = {}
        for pid, name, w, h, pixel in pictures:
            write_png(os.path.join(folder, name + '.png'), w, h, pixel)
            own[pid] = source_line(pid, name, pid != 31 or source != 'WsRsrcList.rbm.txt')
        header = ['# Bitmap sources; drawn by the art modules of tools/rsrcc.',
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, source), header, own)
