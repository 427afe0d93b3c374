"""Placeholder pictures of the wheel list, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap source
WsRsrcWheelList.rbm (NV string item 229; the W_ landscape source names the
same pictures):

- 0 / 1 folder, not current and current (28 x 36: a folder with a tab),
- 2 / 3 left arrow of the folder look, normal and pressed (20 x 28),
- 4 / 5 right arrow of the folder look, normal and pressed,
- 6 wheel background of the normal look and of the title area (240 x 120,
  a vertical gradient),
- 7 / 8 / 9 layered tab backgrounds with the first, second or third tab in
  front (240 x 40),
- 10 / 11 tab arrows, left and right (12 x 24),
- 12 - 25 tab backgrounds with the title above or below the tabs (240 x
  40, one light segment marking the current tab's position out of 2, 3, 4
  or 5),
- 26 - 31 the same with the title beside the tabs (240 x 40: 1, 2 or 3
  tabs on the right).

Magenta (FF00FF) is the chroma key around the arrows and folders."""
import os

from rbm_sources import source_line

KEY = (255, 0, 255, 255)


def gradient(top, bottom, h):
    def pixel(x, y):
        return tuple(int(a + (c - a) * y / max(1, h - 1)) for a, c in zip(top, bottom)) + (255,)
    return pixel


def folder(body, rim):
    """A folder 28 x 36: a tab on the upper left, the body below."""
    def pixel(x, y):
        if y < 6:
            if x < 2 or x > 13:
                return KEY
            return rim + (255,) if y == 0 or x in (2, 13) else body + (255,)
        if y >= 34 or x == 0 or x == 27 or y == 6:
            return rim + (255,)
        return body + (255,)
    return pixel


def arrow(w, h, cell, tri, left):
    """A cell with a triangle pointing left or right."""
    def pixel(x, y):
        if (x in (0, w - 1)) and (y in (0, h - 1)):
            return KEY
        cx, cy = w // 2, h // 2
        dy = abs(y - cy + 0.5)
        rel = (x - (cx - 3)) if left else ((cx + 2) - x)
        if 0 <= rel <= 5 and dy <= rel:
            return tri + (255,)
        return cell + (255,)
    return pixel


def segmented(w, h, count, current, left_x):
    """A tab strip: `count` segments from left_x to the right edge, the
    current one light, the rest of the strip dark."""
    seg = (w - left_x) // max(1, count)

    def pixel(x, y):
        if x < left_x:
            return (40 + y, 44 + y, 56 + y, 255)
        k = min(count - 1, (x - left_x) // seg)
        if (x - left_x) % seg == 0:
            return (20, 22, 30, 255)
        if k == current:
            return (90 + y * 2, 120 + y * 2, 180 + y, 255)
        return (56 + y, 60 + y, 74 + y, 255)
    return pixel


def layered(current):
    """Three overlapping tabs, the current one in front."""
    def pixel(x, y):
        tab = min(2, x // 80)
        base = (70, 76, 90) if tab != current else (120, 150, 210)
        if y < 6 and tab != current:
            return (30, 32, 40, 255)
        if x % 80 in (0, 79):
            return (20, 22, 30, 255)
        return tuple(min(255, c + y) for c in base) + (255,)
    return pixel


def draw(out_dir, write_png):
    folder_dir = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder_dir, exist_ok=True)

    pics = [
        (0, 'wheel_folder', 28, 36, folder((150, 130, 70), (90, 76, 40)), True),
        (1, 'wheel_folder_current', 28, 36, folder((250, 200, 80), (150, 110, 30)), True),
        (2, 'wheel_arrow_left', 20, 28, arrow(20, 28, (60, 64, 78), (230, 232, 240), True), True),
        (3, 'wheel_arrow_left_pressed', 20, 28,
         arrow(20, 28, (230, 140, 40), (255, 255, 255), True), True),
        (4, 'wheel_arrow_right', 20, 28, arrow(20, 28, (60, 64, 78), (230, 232, 240), False),
         True),
        (5, 'wheel_arrow_right_pressed', 20, 28,
         arrow(20, 28, (230, 140, 40), (255, 255, 255), False), True),
        (6, 'wheel_bg', 240, 120, gradient((64, 72, 96), (24, 28, 40), 120), False),
        (10, 'wheel_tab_arrow_left', 12, 24, arrow(12, 24, (50, 54, 66), (250, 210, 90), True),
         True),
        (11, 'wheel_tab_arrow_right', 12, 24, arrow(12, 24, (50, 54, 66), (250, 210, 90), False),
         True),
    ]
    for p in range(3):
        pics.append((7 + p, 'wheel_tab_layered_%d' % p, 240, 40, layered(p), False))
    # Title above or below: 2, 3, 4, 5 tabs across the strip between the
    # arrows (12 wide each side).
    pid = 12
    for count in (2, 3, 4, 5):
        for cur in range(count):
            pics.append((pid, 'wheel_tab_tb_%d_%d' % (count, cur), 240, 40,
                         segmented(240, 40, count, cur, 0), False))
            pid += 1
    # Title beside: 1, 2, 3 tabs of 34 on the right.
    pid = 26
    for count in (1, 2, 3):
        for cur in range(count):
            pics.append((pid, 'wheel_tab_lr_%d_%d' % (count, cur), 240, 40,
                         segmented(240, 40, count, cur, 240 - 34 * count), False))
            pid += 1
    assert pid == 32

    lines = []
    for pid, name, w, h, pixel, keyed in sorted(pics):
        write_png(os.path.join(folder_dir, name + '.png'), w, h, pixel)
        lines.append(source_line(pid, name, keyed))
    for prefix in ('', 'W_'):
        with open(os.path.join(folder_dir, prefix + 'WsRsrcWheelList.rbm.txt'), 'w') as f:
            orient = 'landscape (the portrait pictures)' if prefix else 'portrait'
            f.write('# Wheel list pictures (folders, arrows, wheel and tab backgrounds), %s;'
                    ' drawn by tools/rsrcc/art_wheel.py.\n' % orient)
            f.write('# <id> <picture> [16|32] [key RRGGBB]\n')
            f.write('\n'.join(lines) + '\n')
