"""Placeholder art of the blog client: its bitmap file MyBlog.rbm (0, 2, 4
and 6 the upload detail's file states: waiting, being sent, failed,
uploaded; 8 and 9 the preferred mark, normal and focused; 12 to 20 the
icons of the sites with a built-in icon, each a coloured tile with the
site's initial) and
the four frames of the upload progress animation, system bitmaps 136 to
139 (a ring of dots with one lit, turning a quarter each frame). Drawn by
tools/rsrcc/gen_art.py into data/System/Rsrc/Bmp/Black/MyBlog/; the
bitmap sources are written beside the theme's other files."""
import os

from rbm_sources import merge_sources

ICON = 32
KEY = (255, 0, 255, 255)

# 5 x 7 capitals of the site initials.
LETTERS = {
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'M': ['#...#', '##.##', '#.#.#', '#...#', '#...#', '#...#', '#...#'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
}
# id, initial, tile colour (facebook, friendster, flickr, myspace,
# photobucket, youtube, picasa, bebo, fotki).
SITES = [(12, 'F', (59, 89, 152)), (13, 'F', (0, 140, 200)), (14, 'F', (255, 0, 132)),
         (15, 'M', (30, 30, 30)), (16, 'P', (0, 100, 180)), (17, 'Y', (220, 20, 20)),
         (18, 'P', (120, 60, 200)), (19, 'B', (230, 90, 0)), (20, 'F', (20, 160, 60))]


def tile(letter, colour):
    glyph = LETTERS[letter]

    def pixel(x, y):
        if x in (0, ICON - 1) or y in (0, ICON - 1):
            return KEY
        gx, gy = (x - 6) // 4, (y - 2) // 4
        if 0 <= gx < 5 and 0 <= gy < 7 and glyph[gy][gx] == '#':
            return (255, 255, 255, 255)
        return colour + (255,)
    return pixel


def star(colour):
    # A five-cell star in a 16 x 16 picture, magenta around it.
    rows = ['................', '.......##.......', '.......##.......', '......####......',
            '.##############.', '..############..', '....########....', '....########....',
            '...####..####...', '...###....###...', '..##........##..', '................',
            '................', '................', '................', '................']
    return lambda x, y: colour if rows[y][x] == '#' else KEY


# The file states of the upload detail's list, 24 x 24 on a round badge:
# waiting (a clock), being sent (an arrow up), failed (a cross), uploaded
# (a tick).
STATE = 24
STATES = [(0, 'clock', (120, 120, 130)), (2, 'arrow', (40, 110, 210)),
          (4, 'cross', (210, 40, 40)), (6, 'tick', (30, 160, 60))]


def state_badge(mark, colour):
    white = (255, 255, 255, 255)

    def on_mark(x, y):
        if mark == 'clock':
            return (x == 12 and 5 <= y <= 12) or (y == 12 and 12 <= x <= 17)
        if mark == 'arrow':
            return (11 <= x <= 12 and 7 <= y <= 18) or (y >= 6 and abs(x - 11.5) <= y - 5.5 <= 5)
        if mark == 'cross':
            return 6 <= x <= 17 and 6 <= y <= 17 and (abs(x - y) <= 1 or abs(x + y - 23) <= 1)
        # tick: a short stroke down to (10, 16), a long one up to (18, 7)
        return (5 <= x <= 10 and abs(y - (x + 6)) <= 1) or (10 <= x <= 18 and
                                                            abs(y - (26 - x)) <= 1)

    def pixel(x, y):
        if (x - 11.5) ** 2 + (y - 11.5) ** 2 > 11.5 ** 2:
            return KEY
        return white if on_mark(x, y) else colour + (255,)
    return pixel


def spinner(lit):
    # Eight dots on a ring of a 40 x 40 picture; dots lit..lit+1 are bright.
    centres = [(20, 6), (30, 10), (34, 20), (30, 30), (20, 34), (10, 30), (6, 20), (10, 10)]

    def pixel(x, y):
        for i, (cx, cy) in enumerate(centres):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 9:
                on = (i - 2 * lit) % 8 in (0, 1)
                return (255, 200, 60, 255) if on else (90, 90, 110, 255)
        return KEY
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'MyBlog')
    os.makedirs(folder, exist_ok=True)
    lines = ['# The blog client\'s pictures (upload file states, preferred marks, site',
             '# icons), drawn by tools/rsrcc/art_myblog.py. <id> <picture> [16|32] [key RRGGBB]']
    for pid, mark, colour in STATES:
        png = 'myblog_state_%d.png' % pid
        write_png(os.path.join(folder, png), STATE, STATE, state_badge(mark, colour))
        lines.append('%d MyBlog/%s 16 key FF00FF' % (pid, png))
    for pid, colour in ((8, (250, 200, 40, 255)), (9, (255, 255, 255, 255))):
        png = 'myblog_preferred_%d.png' % pid
        write_png(os.path.join(folder, png), 16, 16, star(colour))
        lines.append('%d MyBlog/%s 16 key FF00FF' % (pid, png))
    for pid, letter, colour in SITES:
        png = 'myblog_site_%d.png' % pid
        write_png(os.path.join(folder, png), ICON, ICON, tile(letter, colour))
        lines.append('%d MyBlog/%s 16 key FF00FF' % (pid, png))
    with open(os.path.join(out_dir, 'MyBlog.rbm.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    own = {}
    for frame in range(4):
        png = 'myblog_progress_%d.png' % frame
        write_png(os.path.join(folder, png), 40, 40, spinner(frame))
        own[136 + frame] = '%d MyBlog/%s 16 key FF00FF' % (136 + frame, png)
    merge_sources(os.path.join(out_dir, 'System.rbm.txt'), [], own)
