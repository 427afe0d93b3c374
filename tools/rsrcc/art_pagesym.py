"""Placeholder pictures of the editors' page symbol popup, drawn
deterministically into data/System/Rsrc/Bmp/Black/WinSet/ and named in the
editor symbol bitmap sources WsRsrcEditSymbol.rbm (NV string item 236;
portrait keys 44 x 38, W_ landscape keys 60 x 38). Only these ids are
written; the other ids of the file stay as their families wrote them.

- 23 selected key, 34 selected key of the youth theme,
- 24 to 29 keys by position: 24 the first of the top row, 25 its middle
  keys, 26 its last; 27, 28, 29 the same of the bottom row,
- 31 / 33 page up and page down arrows (24 x 24), 30 / 32 pressed,
  35 / 36 pressed in the youth theme.

Magenta (FF00FF) is the chroma key round the arrows."""
import os

from rbm_sources import merge_sources, source_line

KEY = (255, 0, 255, 255)
RIM = (110, 130, 170)


def key(w, h, top, bottom, left_rim, right_rim):
    def pixel(x, y):
        if y == 0 or y == h - 1 or (left_rim and x == 0) or (right_rim and x == w - 1):
            return RIM + (255,)
        if x == w - 1 and not right_rim:
            return (60, 70, 90, 255)
        t = y / max(1, h - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def arrow(up, cell, tri):
    w, h = 24, 24

    def pixel(x, y):
        if (x - 11.5) ** 2 + (y - 11.5) ** 2 > 12 ** 2:
            return KEY
        rel = (y - 6) if up else (17 - y)
        if 0 <= rel <= 10 and abs(x - 11.5) <= rel * 0.8:
            return tri + (255,)
        return cell + (255,)
    return pixel


def pictures(kw, kh):
    normal = ((48, 56, 72), (30, 34, 46))
    selected = ((120, 180, 250), (60, 110, 200))
    youth = ((250, 170, 70), (210, 110, 30))
    out = [
        (23, 'pagesym_key_selected', kw, kh, key(kw, kh, *selected, True, True), False),
        (34, 'pagesym_key_selected_youth', kw, kh, key(kw, kh, *youth, True, True), False),
    ]
    for i, (name, lrim, rrim) in enumerate([('top_first', True, False), ('top_mid', False, False),
                                            ('top_last', False, True), ('bottom_first', True, False),
                                            ('bottom_mid', False, False),
                                            ('bottom_last', False, True)]):
        out.append((24 + i, 'pagesym_key_' + name, kw, kh, key(kw, kh, *normal, lrim, rrim), False))
    cell, tri = (60, 72, 96), (230, 235, 250)
    out += [
        (31, 'pagesym_page_up', 24, 24, arrow(True, cell, tri), True),
        (33, 'pagesym_page_down', 24, 24, arrow(False, cell, tri), True),
        (30, 'pagesym_page_up_pressed', 24, 24, arrow(True, (70, 120, 200), (255, 255, 255)), True),
        (32, 'pagesym_page_down_pressed', 24, 24, arrow(False, (70, 120, 200), (255, 255, 255)),
         True),
        (35, 'pagesym_page_up_pressed_youth', 24, 24, arrow(True, (230, 120, 40), (255, 255, 255)),
         True),
        (36, 'pagesym_page_down_pressed_youth', 24, 24,
         arrow(False, (230, 120, 40), (255, 255, 255)), True),
    ]
    return out


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for prefix, kw in (('', 44), ('W_', 60)):
        own = {}
        for pid, name, w, h, pixel, keyed in pictures(kw, 38):
            write_png(os.path.join(folder, prefix + name + '.png'), w, h, pixel)
            own[pid] = source_line(pid, prefix + name, keyed)
        header = ['# Editor symbol pictures; drawn by the art modules of tools/rsrcc.',
                  '# <id> <picture> [16|32] [key RRGGBB]']
        merge_sources(os.path.join(folder, prefix + 'WsRsrcEditSymbol.rbm.txt'), header, own)
