"""Placeholder pictures of the editors' overlay word completion window and
of the edit area's page counter, drawn deterministically into data/System/Rsrc/Bmp/Black/WinSet/ and named
in the edit-page bitmap sources WsRsrcEditPage.rbm (NV string item 238;
portrait and W_ landscape name the same pictures). Only these ids are
written; the other ids of the file stay as their families wrote them.

- 0 the page counter (12 x 14: a sheet with a folded corner), which the
  widget library loads as a system bitmap and the message composer's
  dashboard draws beside the page number,
- 29 overlay background (166 x 82: a dark panel, the list well on the
  left, the arrow column on the right),
- 30 / 31 up and down arrows (36 x 35), 32 / 33 pressed, 36 / 37 pressed
  in the youth theme,
- 34 add-word row (127 x 38), 35 focused, 38 focused in the youth theme,
- 43 add-word button (130 x 32), 44 pressed, 45 pressed in the youth theme,
- 46 / 47 add-word form background and title, horizontal (320 x 159,
  320 x 48), 50 / 51 the same vertical (240 x 89, 240 x 27).

Magenta (FF00FF) is the chroma key round the arrows."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
PANEL = (28, 36, 52)
WELL = (12, 16, 24)
RIM = (120, 150, 200)


def panel(w, h):
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return RIM + (255,)
        if 3 <= x < 130 and 3 <= y < 79:
            return WELL + (255,)
        return PANEL + (255,)
    return pixel


def page(w, h):
    fold, sheet, edge = 4, (236, 240, 248, 255), (120, 130, 150, 255)

    def pixel(x, y):
        # The folded corner at the top right, keyed above its diagonal.
        if x >= w - fold and y < fold:
            if x - (w - fold) > y:
                return KEY
            return edge if x - (w - fold) == y or x == w - fold or y == fold - 1 else sheet
        if x in (0, w - 1) or y in (0, h - 1):
            return edge
        if 3 <= x < w - 3 and y in (5, 8, 11) and not (y == 5 and x >= w - fold - 1):
            return edge
        return sheet
    return pixel


def arrow(up, cell, tri):
    w, h = 36, 35

    def pixel(x, y):
        if (x in (0, w - 1)) and (y in (0, h - 1)):
            return KEY
        cx = w // 2
        rel = (y - 10) if up else (24 - y)
        if 0 <= rel <= 12 and abs(x - cx + 0.5) <= rel:
            return tri + (255,)
        return cell + (255,)
    return pixel


def gradient(w, h, top, bottom, rim=None):
    def pixel(x, y):
        if rim is not None and (x in (0, w - 1) or y in (0, h - 1)):
            return rim + (255,)
        return tuple(int(a + (c - a) * y / max(1, h - 1)) for a, c in zip(top, bottom)) + (255,)
    return pixel


PICTURES = [
    (0, 'editpage_page_number', 12, 14, page(12, 14), True),
    (29, 'wordcomp_bg', 166, 82, panel(166, 82), False),
    (30, 'wordcomp_arrow_up', 36, 35, arrow(True, (50, 60, 84), (220, 230, 250)), True),
    (31, 'wordcomp_arrow_down', 36, 35, arrow(False, (50, 60, 84), (220, 230, 250)), True),
    (32, 'wordcomp_arrow_up_pressed', 36, 35, arrow(True, (70, 120, 200), (255, 255, 255)), True),
    (33, 'wordcomp_arrow_down_pressed', 36, 35, arrow(False, (70, 120, 200), (255, 255, 255)),
     True),
    (34, 'wordcomp_addword', 127, 38, gradient(127, 38, (40, 52, 76), (30, 38, 56)), False),
    (35, 'wordcomp_addword_focus', 127, 38, gradient(127, 38, (90, 140, 220), (50, 90, 170)),
     False),
    (36, 'wordcomp_arrow_up_pressed_youth', 36, 35, arrow(True, (230, 120, 40), (255, 255, 255)),
     True),
    (37, 'wordcomp_arrow_down_pressed_youth', 36, 35,
     arrow(False, (230, 120, 40), (255, 255, 255)), True),
    (38, 'wordcomp_addword_focus_youth', 127, 38,
     gradient(127, 38, (240, 150, 60), (200, 100, 30)), False),
    (43, 'wordcomp_button', 130, 32, gradient(130, 32, (70, 80, 100), (40, 46, 60), RIM), False),
    (44, 'wordcomp_button_pressed', 130, 32,
     gradient(130, 32, (90, 140, 220), (50, 90, 170), RIM), False),
    (45, 'wordcomp_button_pressed_youth', 130, 32,
     gradient(130, 32, (240, 150, 60), (200, 100, 30), RIM), False),
    (46, 'wordcomp_form_bg_h', 320, 159, gradient(320, 159, (36, 44, 62), (20, 24, 34), RIM),
     False),
    (47, 'wordcomp_form_title_h', 320, 48, gradient(320, 48, (70, 100, 160), (40, 60, 110)), False),
    (50, 'wordcomp_form_bg_v', 240, 89, gradient(240, 89, (36, 44, 62), (20, 24, 34), RIM), False),
    (51, 'wordcomp_form_title_v', 240, 27, gradient(240, 27, (70, 100, 160), (40, 60, 110)), False),
]


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    own = {}
    for pid, name, w, h, pixel, keyed in PICTURES:
        write_png(os.path.join(folder, name + '.png'), w, h, pixel)
        own[pid] = source_line(pid, name, keyed)
    for prefix in ('', 'W_'):
        header = ['# Edit-page pictures; drawn by the art modules of tools/rsrcc.',
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcEditPage.rbm.txt'), header, own)
