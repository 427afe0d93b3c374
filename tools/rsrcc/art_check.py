"""Placeholder art of the check marks of WsRsrcCheck.rbm: 20 x 20 boxes,
unchecked and checked, for the enabled, touched, disabled and theme-4
touched looks, and the part-on mark of check lists (8, and 29 in theme 4).
Drawn by tools/rsrcc/gen_art.py; the bitmap source is written beside the
pictures."""
import os
from rbm_sources import merge_sources

SIZE = 20
KEY = (255, 0, 255, 255)
# id: (file stem, rim, fill, tick colour or None, part-on)
MARKS = {
    0: ('check_off', (220, 220, 220), (40, 40, 40), None, False),
    1: ('check_on', (220, 220, 220), (40, 40, 40), (90, 230, 90), False),
    2: ('check_touch_off', (255, 190, 60), (80, 60, 20), None, False),
    3: ('check_touch_on', (255, 190, 60), (80, 60, 20), (90, 230, 90), False),
    4: ('check_disabled_off', (120, 120, 120), (60, 60, 60), None, False),
    5: ('check_disabled_on', (120, 120, 120), (60, 60, 60), (140, 140, 140), False),
    8: ('check_part_on', (220, 220, 220), (40, 40, 40), (90, 230, 90), True),
    27: ('check_theme4_touch_off', (80, 200, 255), (20, 60, 90), None, False),
    28: ('check_theme4_touch_on', (80, 200, 255), (20, 60, 90), (90, 230, 90), False),
    29: ('check_theme4_part_on', (80, 200, 255), (20, 60, 90), (90, 230, 90), True),
}


def on_tick(x, y):
    # A tick: a short stroke down to (8, 14), then a long one up to (15, 5),
    # two pixels thick.
    if 4 <= x <= 8 and abs((y - 10) - (x - 4)) <= 1:
        return True
    return 8 <= x <= 15 and abs((y - 14) + (x - 8) * 9 // 7) <= 1


def mark_pixel(x, y, rim, fill, tick, part):
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return KEY
    if x in (1, SIZE - 2) or y in (1, SIZE - 2):
        return rim + (255,)
    if tick is not None:
        if part and 5 <= x <= 14 and 5 <= y <= 14:
            return tick + (255,)
        if not part and on_tick(x, y):
            return tick + (255,)
    return fill + (255,)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = ['# Check marks (drawn by tools/rsrcc/art_check.py): 0/1 off/on, 2/3 touched,',
             '# 4/5 disabled, 8 part-on, 27/28 touched in theme 4, 29 part-on in theme 4.',
             '# <id> <picture> [16|32] [key RRGGBB]']
    for ident in sorted(MARKS):
        stem, rim, fill, tick, part = MARKS[ident]
        write_png(os.path.join(folder, stem + '.png'), SIZE, SIZE,
                  lambda x, y, a=rim, b=fill, c=tick, d=part: mark_pixel(x, y, a, b, c, d))
        lines.append('%d %s.png 16 key FF00FF' % (ident, stem))
    # Other families' art adds its own ids to this file: keep their lines.
    header = [line for line in lines if line.startswith('#')]
    own = {int(line.split()[0]): line for line in lines if not line.startswith('#')}
    merge_sources(os.path.join(folder, 'WsRsrcCheck.rbm.txt'), header, own)
