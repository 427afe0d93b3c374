"""Placeholder pictures of the indicator bar, drawn deterministically into
data/System/Rsrc/Bmp/Black/:

- WinSet/WsRsrcIndicator.rbm.txt (NV item 235, portrait and landscape
  W_ twin): pictures 0..148. Signal 0..7 (30 wide: 0 no network, 1..6 one
  to six bars, 7 no service), broadcast-TV signal 8..14, battery 106..111
  (39 wide, 36 in landscape; 106 empty .. 111 full), clock digits 121..130,
  AM 131, colon 132, PM 133; every other picture is a 21 x 21 badge in a
  colour of its own that carries its index in small digits, so a picture
  on the panel names itself, except the pictures that say what they are:
  the packet service (91/92 G, 86/87 E, 96/97 3G, 81/82 H, brighter while
  a data context is up), the sound profiles (17 N normal, 16 M meeting, 19
  S silent, 15 D drive, 18 O outdoor, 20 F flight) and the new short
  message (68, an envelope).
- WinSet/WsRsrcInputMode.rbm.txt (NV item 246): input-mode pictures 2..35
  (badges), the clock-slot background 36 (63 wide) and the counter
  background 37 (30 wide); WsRsrcQwertyInputMode.rbm.txt (NV item 252):
  pictures 0 and 1.
- System.rbm.txt / W_System.rbm.txt lines for system bitmaps 47 (the bar
  background) and 644 (the white theme's), appended once.

Magenta (FF00FF) is the key colour of the icons."""
import os

KEY = (255, 0, 255, 255)
H = 21

# 3 x 5 digit and letter glyphs, rows top to bottom.
GLYPHS = {
    '0': ['111', '101', '101', '101', '111'], '1': ['010', '110', '010', '010', '111'],
    '2': ['111', '001', '111', '100', '111'], '3': ['111', '001', '111', '001', '111'],
    '4': ['101', '101', '111', '001', '001'], '5': ['111', '100', '111', '001', '111'],
    '6': ['111', '100', '111', '101', '111'], '7': ['111', '001', '010', '010', '010'],
    '8': ['111', '101', '111', '101', '111'], '9': ['111', '101', '111', '001', '111'],
    'A': ['010', '101', '111', '101', '101'], 'P': ['110', '101', '110', '100', '100'],
    'M': ['101', '111', '111', '101', '101'], 'X': ['101', '101', '010', '101', '101'],
    'G': ['111', '100', '101', '101', '111'], 'E': ['111', '100', '111', '100', '111'],
    'H': ['101', '101', '111', '101', '101'], 'N': ['110', '101', '101', '101', '101'],
    'D': ['110', '101', '101', '101', '110'], 'O': ['111', '101', '101', '101', '111'],
    'F': ['111', '100', '110', '100', '100'], 'S': ['011', '100', '010', '001', '110'],
}

# Pictures that say what they stand for instead of their index: the packet
# service of the registration (its base picture, and base + 1 while a data
# context is up or data flows) and the sound profiles.
LABELS = {
    91: 'G', 92: 'G',    # GPRS (2.5G); 92 also data over 2G
    86: 'E', 87: 'E',    # EDGE
    96: '3G', 97: '3G',  # 3G
    81: 'H', 82: 'H',    # HSDPA
    17: 'N',  # profile: normal
    16: 'M',  # meeting
    19: 'S',  # silent (manner)
    15: 'D',  # drive
    18: 'O',  # outdoor
    20: 'F',  # flight
}
# The new short-message picture: an envelope.
ENVELOPE = 68


def text_pixels(text, scale):
    """The set of lit pixels of a text in the 3 x 5 font at a scale, one
    column of space between glyphs."""
    lit = set()
    x0 = 0
    for ch in text:
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c == '1':
                    for sy in range(scale):
                        for sx in range(scale):
                            lit.add((x0 + gx * scale + sx, gy * scale + sy))
        x0 += 4 * scale
    return lit, x0 - scale, 5 * scale


def badge(index, w=21, h=H):
    """A rounded square in a colour of its own with the index in it."""
    r = (index * 67) % 200 + 40
    g = (index * 131) % 200 + 40
    b = (index * 29) % 200 + 40
    lit, tw, th = text_pixels(str(index), 1)
    ox, oy = (w - tw) // 2, (h - th) // 2

    def pixel(x, y):
        if (x in (1, w - 2) and y in (2, h - 3)) or x == 0 or x == w - 1 or y <= 1 or y >= h - 2:
            return KEY
        if x in (1, w - 2) or y in (2, h - 3):
            return (255, 255, 255, 255)
        if (x - ox, y - oy) in lit:
            return (255, 255, 255, 255)
        return (r // 2, g // 2, b // 2, 255)
    return w, h, pixel


def label_badge(index, text, w=21, h=H):
    """A badge with its meaning in large letters; base + 1 pictures of a
    packet service (a context up) on a brighter ground."""
    active = index in (92, 87, 97, 82)
    ground = (40, 140, 60) if active else (60, 70, 90)
    lit, tw, th = text_pixels(text, 2)
    ox, oy = (w - tw + 1) // 2, (h - th) // 2

    def pixel(x, y):
        if x == 0 or x == w - 1 or y <= 1 or y >= h - 2:
            return KEY
        if (x - ox, y - oy) in lit:
            return (255, 255, 255, 255)
        return ground + (255,)
    return w, h, pixel


def envelope(w=21, h=H):
    """A white envelope with its flap, for a new short message."""
    def pixel(x, y):
        if not (1 <= x <= w - 2 and 4 <= y <= h - 4):
            return KEY
        if x in (1, w - 2) or y in (4, h - 4):
            return (255, 255, 255, 255)
        flap = y - 4
        if flap == (x - 1) * 6 // 9 or flap == (w - 2 - x) * 6 // 9:
            return (255, 255, 255, 255)
        return (240, 170, 40, 255)
    return w, h, pixel


def signal(level, w=30, colour=(80, 230, 90)):
    """Bars rising left to right: level 0 a cross, 7 a cross over empty bars."""
    def pixel(x, y):
        bar = (x - 3) // 4
        if 0 <= bar < 6 and (x - 3) % 4 < 3 and y >= 17 - bar * 3 and y <= 18:
            if level in (0, 7):
                return (90, 90, 90, 255)
            return colour + (255,) if bar < level else (70, 70, 70, 255)
        if level in (0, 7) and 2 <= x <= 8 and 2 <= y <= 8 and (x - 2 == y - 2 or x - 2 == 8 - y):
            return (240, 60, 60, 255)
        return KEY
    return w, H, pixel


def battery(level, w):
    """A battery outline with level (0..5) of five cells filled."""
    def pixel(x, y):
        if x >= w - 4:
            return (230, 230, 230, 255) if 8 <= y <= 12 and x <= w - 2 else KEY
        if y < 4 or y > 16 or x < 1:
            return KEY
        if x == 1 or x == w - 5 or y == 4 or y == 16:
            return (230, 230, 230, 255)
        cell = (x - 3) * 5 // max(1, w - 10)
        if 3 <= x <= w - 7 and 6 <= y <= 14 and cell < level:
            return (250, 210, 40, 255) if level > 1 else (240, 60, 60, 255)
        return KEY
    return w, H, pixel


def glyph_picture(text, w):
    lit, tw, th = text_pixels(text, 2)
    ox, oy = (w - tw) // 2, (H - th) // 2
    return w, H, lambda x, y: (250, 250, 250, 255) if (x - ox, y - oy) in lit else KEY


def colon(w=5):
    return w, H, lambda x, y: (250, 250, 250, 255) if x in (1, 2) and y in (7, 8, 12, 13) else KEY


def gradient(w, top, bottom, h=H):
    def pixel(x, y):
        t = y / (h - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        return c + (255,) if y < h - 1 else tuple(v // 2 for v in bottom) + (255,)
    return w, h, pixel


def indicator_picture(index, landscape):
    if index <= 7:
        return signal(index)
    if index <= 14:
        return signal(index - 8, colour=(90, 170, 250))
    if 106 <= index <= 111:
        return battery(index - 106, 36 if landscape else 39)
    if 121 <= index <= 130:
        return glyph_picture(str(index - 121), 9)
    if index == 131:
        return glyph_picture('AM', 14)
    if index == 133:
        return glyph_picture('PM', 14)
    if index == 132:
        return colon()
    if index in LABELS:
        return label_badge(index, LABELS[index])
    if index == ENVELOPE:
        return envelope()
    return badge(index)


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)
    for landscape, source in ((False, 'WsRsrcIndicator.rbm.txt'),
                              (True, 'W_WsRsrcIndicator.rbm.txt')):
        prefix = 'W_' if landscape else ''
        lines = ['# Indicator pictures (NV item 235), %s, drawn by tools/rsrcc/art_indicator.py.'
                 % ('landscape' if landscape else 'portrait'),
                 '# <id> <picture> [16|32] [key RRGGBB]']
        for index in range(149):
            w, h, pixel = indicator_picture(index, landscape)
            # Only the battery differs in landscape; the rest is shared.
            name = ('%sindicator_%03d.png' % (prefix, index)) if 106 <= index <= 111 and landscape \
                else 'indicator_%03d.png' % index
            if not (landscape and not name.startswith('W_')):
                write_png(os.path.join(folder, name), w, h, pixel)
            lines.append('%d %s 16 key FF00FF' % (index, name))
        with open(os.path.join(folder, source), 'w') as f:
            f.write('\n'.join(lines) + '\n')

    # Input-mode pictures: badges, the clock-slot background and the counter's.
    for landscape in (False, True):
        prefix = 'W_' if landscape else ''
        lines = ['# Input-mode pictures (NV item 246), drawn by tools/rsrcc/art_indicator.py.',
                 '# <id> <picture> [16|32] [key RRGGBB]']
        for index in range(2, 36):
            name = 'inputmode_%02d.png' % index
            if not landscape:
                w, h, pixel = badge(index + 200, 19, 15)
                write_png(os.path.join(folder, name), w, h, pixel)
            lines.append('%d %s 16 key FF00FF' % (index, name))
        if not landscape:
            write_png(os.path.join(folder, 'inputmode_bg.png'),
                      *gradient(63, (70, 40, 110), (30, 14, 60)))
            write_png(os.path.join(folder, 'inputmode_remain.png'),
                      *gradient(30, (120, 60, 20), (60, 24, 8)))
        lines.append('36 inputmode_bg.png 16')
        lines.append('37 inputmode_remain.png 16')
        with open(os.path.join(folder, prefix + 'WsRsrcInputMode.rbm.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        lines = ['# Qwerty input-mode pictures (NV item 252), drawn by tools/rsrcc/art_indicator.py.',
                 '# <id> <picture> [16|32] [key RRGGBB]']
        for index in (0, 1):
            name = 'qwerty_inputmode_%d.png' % index
            if not landscape:
                w, h, pixel = badge(index + 240, 19, 15)
                write_png(os.path.join(folder, name), w, h, pixel)
            lines.append('%d %s 16 key FF00FF' % (index, name))
        with open(os.path.join(folder, prefix + 'WsRsrcQwertyInputMode.rbm.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')

    # The bar backgrounds (system bitmaps 47 and 644).
    for prefix, width in (('', 240), ('W_', 320)):
        write_png(os.path.join(out_dir, prefix + 'indicator_bg.png'),
                  *gradient(width, (34, 52, 92), (8, 14, 30)))
        write_png(os.path.join(out_dir, prefix + 'indicator_bg_white.png'),
                  *gradient(width, (250, 250, 252), (196, 202, 214)))
        source = os.path.join(out_dir, prefix + 'System.rbm.txt')
        with open(source) as f:
            text = f.read()
        if 'indicator_bg' not in text:
            with open(source, 'a') as f:
                f.write('# Indicator bar backgrounds (art_indicator.py).\n'
                        '47 %sindicator_bg.png 16\n644 %sindicator_bg_white.png 16\n'
                        % (prefix, prefix))
