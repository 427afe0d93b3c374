"""Placeholder art of the radio marks of WsRsrcRadio.rbm: 20 x 20 rings,
unselected and selected (a dot inside), for the enabled, touched and
disabled looks. Drawn by tools/rsrcc/gen_art.py; the bitmap source is
written beside the pictures."""
import os
from rbm_sources import merge_sources

SIZE = 20
KEY = (255, 0, 255, 255)
# id: (file stem, ring, inside, dot colour or None)
MARKS = {
    0: ('radio_off', (220, 220, 220), (40, 40, 40), None),
    1: ('radio_on', (220, 220, 220), (40, 40, 40), (90, 200, 255)),
    2: ('radio_touch_off', (255, 190, 60), (80, 60, 20), None),
    3: ('radio_touch_on', (255, 190, 60), (80, 60, 20), (90, 200, 255)),
    4: ('radio_disabled_off', (120, 120, 120), (60, 60, 60), None),
    5: ('radio_disabled_on', (120, 120, 120), (60, 60, 60), (140, 140, 140)),
}


def mark_pixel(x, y, ring, inside, dot):
    # Distances in doubled units so that the centre lies between pixels.
    d2 = (2 * x + 1 - SIZE) ** 2 + (2 * y + 1 - SIZE) ** 2
    if d2 > 18 * 18:
        return KEY
    if d2 > 14 * 14:
        return ring + (255,)
    if dot is not None and d2 <= 8 * 8:
        return dot + (255,)
    return inside + (255,)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    lines = ['# Radio marks (drawn by tools/rsrcc/art_radio.py): 0/1 off/on, 2/3 touched,',
             '# 4/5 disabled; 12/13 on and touched in the dark theme, 15/16 the marked row',
             '# of a touch list, enabled and disabled. <id> <picture> [16|32] [key RRGGBB]']
    for ident in sorted(MARKS):
        stem, ring, inside, dot = MARKS[ident]
        write_png(os.path.join(folder, stem + '.png'), SIZE, SIZE,
                  lambda x, y, a=ring, b=inside, c=dot: mark_pixel(x, y, a, b, c))
        lines.append('%d %s.png 16 key FF00FF' % (ident, stem))
    # The lists' own indexes show the same marks.
    for ident, same in ((12, 1), (13, 3), (15, 1), (16, 5)):
        lines.append('%d %s.png 16 key FF00FF' % (ident, MARKS[same][0]))
    # Other families' art adds its own ids to this file: keep their lines.
    header = [line for line in lines if line.startswith('#')]
    own = {int(line.split()[0]): line for line in lines if not line.startswith('#')}
    merge_sources(os.path.join(folder, 'WsRsrcRadio.rbm.txt'), header, own)
