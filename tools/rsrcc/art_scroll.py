"""Placeholder pictures of the scroll bars, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap sources:

WsRsrcScroll.rbm.txt (NV item 216): 1 the tile of the inner track (drawn
downwards, the last tile cut), 2 / 3 / 4 the top, body and bottom of the
bitmap thumb of a plain vertical bar (the body repeats).

WsRsrcSubScroll.rbm.txt (NV item 234): 0 the track of the sub-display bar,
1 / 2 / 3 one segment at 30 %, 50 % and full strength (segments sit 11
pixels apart, 25 of them)."""
import os

WIDTH = 8          # the scroll bar's thumb width (shape 531)
SUB_WIDTH = 6
SEGMENT_H = 9
SEGMENTS = 25
SEGMENT_STEP = 11


def inner_tile(x, y):
    # A dark groove with a lighter centre line; 16 rows with a faint notch.
    if x in (0, WIDTH - 1):
        return (30, 34, 44, 255)
    if x == WIDTH // 2:
        return (70, 78, 96, 255) if y % 16 else (96, 104, 124, 255)
    return (44, 50, 64, 255)


def thumb_part(kind):
    def pixel(x, y):
        edge = x in (0, WIDTH - 3)
        if kind == 'top' and y == 0 or kind == 'bottom' and y == 2:
            return (120, 170, 230, 255) if 0 < x < WIDTH - 3 else (255, 0, 255, 255)
        if edge:
            return (90, 140, 210, 255)
        return (150, 196, 246, 255) if x < 3 else (110, 160, 226, 255)
    return pixel


def sub_track(x, y):
    if x in (0, SUB_WIDTH - 1):
        return (40, 40, 40, 255)
    return (16, 16, 16, 255) if (y % SEGMENT_STEP) < SEGMENT_H else (8, 8, 8, 255)


def segment(level):
    def pixel(x, y):
        if x in (0, SUB_WIDTH - 1) or y in (0, SEGMENT_H - 1):
            c = 60
        else:
            c = 255
        v = int(c * level / 100)
        return (v // 3, v, v // 2, 255)
    return pixel


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, 'scroll_inner_bg.png'), WIDTH, 16, inner_tile)
    write_png(os.path.join(folder, 'scroll_thumb_top.png'), WIDTH - 2, 3, thumb_part('top'))
    write_png(os.path.join(folder, 'scroll_thumb_body.png'), WIDTH - 2, 4, thumb_part('body'))
    write_png(os.path.join(folder, 'scroll_thumb_bottom.png'), WIDTH - 2, 3,
              thumb_part('bottom'))
    with open(os.path.join(folder, 'WsRsrcScroll.rbm.txt'), 'w') as f:
        f.write('# Scroll bar pictures (drawn by tools/rsrcc/art_scroll.py): 1 inner track tile,\n'
                '# 2-4 top, body and bottom of the bitmap thumb. <id> <picture> [16|32] [key RRGGBB]\n'
                '1 scroll_inner_bg.png 16\n'
                '2 scroll_thumb_top.png 16 key FF00FF\n'
                '3 scroll_thumb_body.png 16\n'
                '4 scroll_thumb_bottom.png 16 key FF00FF\n')
    write_png(os.path.join(folder, 'scroll_sub_bg.png'), SUB_WIDTH, SEGMENTS * SEGMENT_STEP,
              sub_track)
    for i, level in ((1, 30), (2, 50), (3, 100)):
        write_png(os.path.join(folder, 'scroll_sub_seg%d.png' % level), SUB_WIDTH, SEGMENT_H,
                  segment(level))
    with open(os.path.join(folder, 'WsRsrcSubScroll.rbm.txt'), 'w') as f:
        f.write('# Sub-display scroll bar pictures (drawn by tools/rsrcc/art_scroll.py): 0 track,\n'
                '# 1-3 a segment at 30 %, 50 % and full strength. <id> <picture> [16|32] [key RRGGBB]\n'
                '0 scroll_sub_bg.png 16\n'
                '1 scroll_sub_seg30.png 16\n'
                '2 scroll_sub_seg50.png 16\n'
                '3 scroll_sub_seg100.png 16\n')
