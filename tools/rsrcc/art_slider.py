"""Placeholder pictures of the slider family, drawn deterministically into
data/System/Rsrc/Bmp/Black/WinSet/ beside their bitmap sources:

- WsRsrcSlide.rbm (NV item 231), by index: 0 the track of the normal and
  brightness looks (200 x 24); 1 / 7 the minus and plus icons (16 x 16);
  3 / 6 the minus and plus beside a touch-screen track; 4 / 5 the mute icon
  focused and not; 9 the thumb (10 x 24); 10 / 11 and 16 / 15 the volume
  cell frames for 10 and 14 cells (16 pixels a cell, unfocused / focused);
  12 / 13 / 14 the bordered look's muted, tone and vibration icons; 17 / 18
  the brightness thumb moving left / right; 19 / 24 the tone-volume icons;
  20 the tone-volume thumb and 21 / 22 while moving; 23 the tone-volume
  track; 25 / 26 the transparent track and thumb; 33 / 34 the horizontal
  scale-mark beam (11 tick marks) and tick, 35 / 36 its plus button and
  37 / 38 its minus button (normal, held); 39 / 40 the vertical beam and
  tick, 41 / 42 and 43 / 44 its plus and minus buttons; 45 / 46 / 47 the
  touch track's tile, left and right ends; 48 / 49 the touch thumb, still
  and dragged; 50 / 51 the fill tile and fill start.
- W_WsRsrcSlide.rbm: the landscape track (260 wide) and scale-mark beams
  and tick for the wider and shorter landscape shapes; the rest falls back
  to the portrait file.
- WsRsrcSetupWizardTab.rbm (NV item 253): the setting sliders: 0 the popup
  strip, 1 / 2 its arrows, 3 / 4 its markers; 5 the 60-hue strip (198 x 8);
  6 / 7 and 8 / 9 the left and right arrows (unfocused, focused); 10 / 11,
  12 / 13, 14 / 15 the colour, brightness and opacity markers; 16 / 17 the
  small and large font pictures, 20 / 21 and 22 / 23 their arrows, 24 / 25
  the font marker; 26 / 27 the indicator and indicator-background strips,
  28 / 29 and 30 / 31 their markers; 32 the focused frame around them.

Magenta (FF00FF) is the chroma key."""
import os

KEY = (255, 0, 255, 255)
HUES = [
    0x808080, 0xFF1D00, 0xFF3700, 0xFF4E00, 0xFF6600, 0xFF8300, 0xFF9C00, 0xFFB400, 0xFFCC00,
    0xFFEA00, 0xFFFF00, 0xE4FF00, 0xCCFF00, 0xAEFF00, 0x95FF00, 0x7EFF00, 0x66FF00, 0x48FF00,
    0x30FF00, 0x18FF00, 0x00FF00, 0x00FF1D, 0x00FF36, 0x00FF4E, 0x00FF66, 0x00FF84, 0x00FF9C,
    0x00FFB5, 0x00FFCC, 0x00FFEA, 0x00FCFF, 0x00E4FF, 0x00CCFF, 0x00AEFF, 0x0095FF, 0x007DFF,
    0x0066FF, 0x0048FF, 0x0030FF, 0x0017FF, 0x0000FF, 0x1D00FF, 0x3600FF, 0x4F00FF, 0x6600FF,
    0x8300FF, 0x9C00FF, 0xB400FF, 0xCC00FF, 0xEA00FF, 0xFF00FF, 0xFF00E3, 0xFF00CC, 0xFF00AF,
    0xFF0095, 0xFF007D, 0xFF0066, 0xFF0049, 0xFF002F, 0xFF0000,
]


def rgb(c):
    return ((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255)


def c4(t):
    return tuple(t) + (255,)


def track(w, h, edge, inner):
    """A bar with a one-pixel edge and a darker groove along its middle."""
    def pixel(x, y):
        if (x in (0, w - 1)) and (y in (0, h - 1)):
            return KEY
        if x in (0, w - 1) or y in (0, h - 1):
            return c4(edge)
        if h // 3 <= y < h - h // 3:
            return c4(inner)
        return c4(tuple(min(255, v + 30) for v in inner))
    return pixel


def box(w, h, fill, border, key_corners=True):
    def pixel(x, y):
        if key_corners and (x in (0, w - 1)) and (y in (0, h - 1)):
            return KEY
        if x in (0, w - 1) or y in (0, h - 1):
            return c4(border)
        return c4(fill)
    return pixel


def frame(w, h, border):
    """A hollow rectangle; the inside is the key."""
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return c4(border)
        return KEY
    return pixel


def sign(w, h, fill, mark, plus):
    """A square with a minus or plus sign."""
    def pixel(x, y):
        cx, cy = w // 2, h // 2
        horiz = abs(y - cy + 0.5) <= 1 and 3 <= x < w - 3
        vert = plus and abs(x - cx + 0.5) <= 1 and 3 <= y < h - 3
        if horiz or vert:
            return c4(mark)
        if (x in (0, w - 1)) and (y in (0, h - 1)):
            return KEY
        return c4(fill)
    return pixel


def speaker(w, h, fill, mark, crossed=False, waves=True):
    """A speaker icon: a body and a cone, waves or a cross on the right."""
    def pixel(x, y):
        cy = h / 2
        body = w // 5 <= x < 2 * w // 5 and abs(y - cy + 0.5) < h / 6
        cone = 2 * w // 5 <= x < 3 * w // 5 and abs(y - cy + 0.5) < (x - 2 * w // 5 + 2) * 0.8
        right = False
        if crossed:
            rx, ry = x - 3 * w // 5 - 1, y - h // 3
            right = 0 <= rx < h // 3 and (rx == ry or rx == h // 3 - 1 - ry)
        elif waves:
            right = x in (3 * w // 5 + 2, 3 * w // 5 + 5) and abs(y - cy + 0.5) < h / 4
        if body or cone or right:
            return c4(mark)
        return c4(fill)
    return pixel


def thumb(w, h, fill, edge, arrow=0):
    """A thumb; arrow -1 / 1 marks a move to the left or the right."""
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return c4(edge)
        if arrow != 0:
            rel = (x - 2) if arrow < 0 else (w - 3 - x)
            if 0 <= rel < w - 4 and abs(y - h / 2 + 0.5) <= rel:
                return (255, 255, 255, 255)
        return c4(fill)
    return pixel


def beam_h(w, h, ticks, start, pitch, tick_w):
    """A horizontal beam line with a short mark under every tick place."""
    def pixel(x, y):
        mid = h // 2
        if mid - 1 <= y <= mid:
            return (150, 156, 170, 255)
        for n in range(ticks):
            tx = start + n * pitch + tick_w // 2
            if tx - 1 <= x <= tx and mid + 3 <= y <= mid + 6:
                return (200, 204, 214, 255)
        return KEY
    return pixel


def beam_v(w, h, ticks, start, pitch, tick_h):
    def pixel(x, y):
        mid = w // 2
        if mid - 1 <= x <= mid:
            return (150, 156, 170, 255)
        for n in range(ticks):
            ty = start + n * pitch + tick_h // 2
            if ty - 1 <= y <= ty and mid + 3 <= x <= mid + 6:
                return (200, 204, 214, 255)
        return KEY
    return pixel


def arrow(w, h, colour, left):
    def pixel(x, y):
        cy = h / 2
        rel = (x - 1) if left else (w - 2 - x)
        if 0 <= rel and abs(y - cy + 0.5) <= rel * 1.2 and rel < w - 2:
            return c4(colour)
        return KEY
    return pixel


def letter_a(w, h, colour):
    """A plain capital A made of two slanted strokes and a bar."""
    def pixel(x, y):
        t = y / max(1, h - 1)
        half = t * (w - 2) / 2
        cx = (w - 1) / 2
        on_left = abs(x - (cx - half)) < 1.2
        on_right = abs(x - (cx + half)) < 1.2
        bar = abs(y - h * 0.62) < 1 and cx - half <= x <= cx + half
        if on_left or on_right or bar:
            return c4(colour)
        return KEY
    return pixel


def small_a(w, h, size, colour):
    """A small A standing on the bottom left of a wider keyed canvas."""
    a = letter_a(size, size, colour)

    def pixel(x, y):
        top = h - size
        if x < size and y >= top:
            return a(x, y - top)
        return KEY
    return pixel


def hue_strip(widths, colours, h):
    xs = []
    for i, wd in enumerate(widths):
        xs += [colours[i]] * wd
    return len(xs), lambda x, y: rgb(xs[x])


def draw(out_dir, write_png):
    folder = os.path.join(out_dir, 'WinSet')
    os.makedirs(folder, exist_ok=True)

    def put(name, w, h, pixel):
        write_png(os.path.join(folder, name), w, h, pixel)

    slide = []  # (id, file)
    grey = (70, 76, 90)

    def item(i, name, w, h, pixel):
        put(name, w, h, pixel)
        slide.append((i, name))

    item(0, 'slide_track.png', 200, 24, track(200, 24, (120, 128, 146), (40, 44, 54)))
    item(1, 'slide_minus_icon.png', 16, 16, sign(16, 16, grey, (240, 240, 240), False))
    item(3, 'slide_minus.png', 16, 16, sign(16, 16, (40, 110, 200), (255, 255, 255), False))
    item(4, 'slide_mute_focus.png', 16, 16, speaker(16, 16, (250, 200, 60), (40, 40, 40), True))
    item(5, 'slide_mute.png', 16, 16, speaker(16, 16, (110, 110, 120), (40, 40, 40), True))
    item(6, 'slide_plus.png', 16, 16, sign(16, 16, (40, 110, 200), (255, 255, 255), True))
    item(7, 'slide_plus_icon.png', 16, 16, sign(16, 16, grey, (240, 240, 240), True))
    item(9, 'slide_thumb.png', 10, 24, thumb(10, 24, (230, 140, 40), (250, 220, 180)))
    item(10, 'slide_cells.png', 161, 26, cells(10, (120, 128, 146)))
    item(11, 'slide_cells_focus.png', 161, 26, cells(10, (250, 210, 90)))
    item(12, 'slide_border_mute.png', 20, 20, speaker(20, 20, (60, 64, 76), (220, 80, 80), True))
    item(13, 'slide_border_tone.png', 20, 20, speaker(20, 20, (60, 64, 76), (220, 220, 230)))
    item(14, 'slide_border_vibe.png', 20, 20, vibe(20, 20))
    item(15, 'slide_cells14_focus.png', 225, 26, cells(14, (250, 210, 90)))
    item(16, 'slide_cells14.png', 225, 26, cells(14, (120, 128, 146)))
    item(17, 'slide_thumb_left.png', 10, 24, thumb(10, 24, (230, 140, 40), (250, 220, 180), -1))
    item(18, 'slide_thumb_right.png', 10, 24, thumb(10, 24, (230, 140, 40), (250, 220, 180), 1))
    item(19, 'slide_tone_icon.png', 20, 20, speaker(20, 20, (44, 48, 58), (120, 200, 250)))
    item(20, 'slide_tone_thumb.png', 10, 16, thumb(10, 16, (120, 200, 250), (230, 240, 250)))
    item(21, 'slide_tone_thumb_left.png', 10, 16,
         thumb(10, 16, (120, 200, 250), (230, 240, 250), -1))
    item(22, 'slide_tone_thumb_right.png', 10, 16,
         thumb(10, 16, (120, 200, 250), (230, 240, 250), 1))
    item(23, 'slide_tone_track.png', 160, 16, track(160, 16, (90, 120, 150), (30, 50, 70)))
    item(24, 'slide_vibe_icon.png', 20, 20, vibe(20, 20))
    item(25, 'slide_transparent_track.png', 180, 16,
         track(180, 16, (200, 200, 210), (80, 80, 90)))
    item(26, 'slide_transparent_thumb.png', 12, 12, box(12, 12, (250, 250, 250), (90, 90, 100)))
    # Scale mark, portrait shapes: beam 148 wide, ticks 8 wide at pitch 13
    # from x 2; vertical beam 148 high, ticks 8 high at pitch 13 from y 2.
    item(33, 'slide_scale_beam.png', 148, 32, beam_h(148, 32, 11, 2, 13, 8))
    item(34, 'slide_scale_tick.png', 8, 24, box(8, 24, (250, 210, 90), (180, 130, 40), False))
    item(35, 'slide_scale_plus.png', 32, 32, sign(32, 32, (60, 64, 76), (240, 240, 240), True))
    item(36, 'slide_scale_plus_held.png', 32, 32,
         sign(32, 32, (230, 140, 40), (255, 255, 255), True))
    item(37, 'slide_scale_minus.png', 32, 32, sign(32, 32, (60, 64, 76), (240, 240, 240), False))
    item(38, 'slide_scale_minus_held.png', 32, 32,
         sign(32, 32, (230, 140, 40), (255, 255, 255), False))
    item(39, 'slide_scale_vbeam.png', 32, 148, beam_v(32, 148, 11, 2, 13, 8))
    item(40, 'slide_scale_vtick.png', 32, 8, box(32, 8, (250, 210, 90), (180, 130, 40), False))
    item(41, 'slide_scale_vplus.png', 40, 32, sign(40, 32, (60, 64, 76), (240, 240, 240), True))
    item(42, 'slide_scale_vplus_held.png', 40, 32,
         sign(40, 32, (230, 140, 40), (255, 255, 255), True))
    item(43, 'slide_scale_vminus.png', 40, 32, sign(40, 32, (60, 64, 76), (240, 240, 240), False))
    item(44, 'slide_scale_vminus_held.png', 40, 32,
         sign(40, 32, (230, 140, 40), (255, 255, 255), False))
    item(45, 'slide_touch_tile.png', 1, 12,
         lambda x, y: (150, 156, 170, 255) if y in (0, 11) else (52, 56, 66, 255))
    item(46, 'slide_touch_left.png', 8, 12, end_cap(8, 12, True))
    item(47, 'slide_touch_right.png', 8, 12, end_cap(8, 12, False))
    item(48, 'slide_touch_thumb.png', 20, 20, disc(20, (240, 240, 245), (120, 128, 146)))
    item(49, 'slide_touch_thumb_moving.png', 20, 20, disc(20, (250, 210, 90), (180, 130, 40)))
    item(50, 'slide_touch_fill.png', 1, 10, lambda x, y: (60 + y * 8, 150 + y * 6, 230, 255))
    item(51, 'slide_touch_fill_start.png', 8, 10,
         lambda x, y: KEY if x < 2 and y in (0, 9) else (60 + y * 8, 150 + y * 6, 230, 255))
    with open(os.path.join(folder, 'WsRsrcSlide.rbm.txt'), 'w') as f:
        f.write('# Slider pictures (tools/rsrcc/art_slider.py). <id> <picture> [16|32] [key RRGGBB]\n')
        for i, name in slide:
            f.write('%d %s 16 key FF00FF\n' % (i, name))

    # Landscape: wider track, beams for the 300-wide and 160-high controls.
    land = []
    put('W_slide_track.png', 260, 24, track(260, 24, (120, 128, 146), (40, 44, 54)))
    land.append((0, 'W_slide_track.png'))
    put('W_slide_scale_beam.png', 228, 32, beam_h(228, 32, 11, 2, 21, 8))
    land.append((33, 'W_slide_scale_beam.png'))
    put('W_slide_scale_vbeam.png', 32, 88, beam_v(32, 88, 11, 2, 7, 6))
    land.append((39, 'W_slide_scale_vbeam.png'))
    put('W_slide_scale_vtick.png', 32, 6, box(32, 6, (250, 210, 90), (180, 130, 40), False))
    land.append((40, 'W_slide_scale_vtick.png'))
    with open(os.path.join(folder, 'W_WsRsrcSlide.rbm.txt'), 'w') as f:
        f.write('# Slider pictures for landscape (tools/rsrcc/art_slider.py); the others come\n'
                '# from WsRsrcSlide.rbm. <id> <picture> [16|32] [key RRGGBB]\n')
        for i, name in land:
            f.write('%d %s 16 key FF00FF\n' % (i, name))

    # Setting sliders.
    setting = []

    def sitem(i, name, w, h, pixel):
        put(name, w, h, pixel)
        setting.append((i, name))

    popup = [0xFFFFFF, 0x000000] + HUES[1:]
    pw, ppix = hue_strip([4, 4] + [4 if i < 9 or i >= 51 else 3 for i in range(1, 60)], popup, 12)
    sitem(0, 'setting_popup_strip.png', pw, 12, ppix)
    sitem(1, 'setting_popup_left.png', 12, 20, arrow(12, 20, (240, 240, 240), True))
    sitem(2, 'setting_popup_right.png', 12, 20, arrow(12, 20, (240, 240, 240), False))
    sitem(3, 'setting_popup_marker_bw.png', 4, 12, frame(4, 12, (230, 140, 40)))
    sitem(4, 'setting_popup_marker.png', 4, 12, frame(4, 12, (255, 255, 255)))
    hw, hpix = hue_strip([4 if i < 9 or i >= 51 else 3 for i in range(60)], HUES, 8)
    sitem(5, 'setting_hue_strip.png', hw, 8, hpix)
    sitem(6, 'setting_left.png', 10, 32, arrow(10, 32, (150, 156, 170), True))
    sitem(7, 'setting_left_focus.png', 10, 32, arrow(10, 32, (250, 210, 90), True))
    sitem(8, 'setting_right.png', 10, 32, arrow(10, 32, (150, 156, 170), False))
    sitem(9, 'setting_right_focus.png', 10, 32, arrow(10, 32, (250, 210, 90), False))
    for i, name, colour in ((10, 'colour', (255, 255, 255)), (12, 'brightness', (200, 220, 255)),
                            (14, 'opacity', (220, 255, 200))):
        sitem(i, 'setting_%s_marker.png' % name, 4, 32, frame(4, 32, colour))
        sitem(i + 1, 'setting_%s_marker_focus.png' % name, 4, 32, frame(4, 32, (250, 210, 90)))
    sitem(16, 'setting_font_small.png', 40, 32, small_a(40, 32, 20, (230, 230, 240)))
    sitem(17, 'setting_font_large.png', 32, 32, letter_a(32, 32, (230, 230, 240)))
    sitem(20, 'setting_font_left.png', 10, 24, arrow(10, 24, (150, 156, 170), True))
    sitem(21, 'setting_font_left_focus.png', 10, 24, arrow(10, 24, (250, 210, 90), True))
    sitem(22, 'setting_font_right.png', 10, 24, arrow(10, 24, (150, 156, 170), False))
    sitem(23, 'setting_font_right_focus.png', 10, 24, arrow(10, 24, (250, 210, 90), False))
    sitem(24, 'setting_font_marker.png', 24, 34, frame(24, 34, (150, 156, 170)))
    sitem(25, 'setting_font_marker_focus.png', 24, 34, frame(24, 34, (250, 210, 90)))
    iw, ipix = hue_strip([20, 20, 20], [0xFFFFFF, 0x828282, 0x000000], 8)
    sitem(26, 'setting_indicator_strip.png', iw, 8, ipix)
    bw, bpix = hue_strip([20, 20], [0xFFFFFF, 0x000000], 8)
    sitem(27, 'setting_indicator_bg_strip.png', bw, 8, bpix)
    sitem(28, 'setting_indicator_marker.png', 20, 32, frame(20, 32, (230, 140, 40)))
    sitem(29, 'setting_indicator_marker_focus.png', 20, 32, frame(20, 32, (250, 210, 90)))
    sitem(30, 'setting_indicator_bg_marker.png', 20, 32, frame(20, 32, (230, 140, 40)))
    sitem(31, 'setting_indicator_bg_marker_focus.png', 20, 32, frame(20, 32, (250, 210, 90)))
    sitem(32, 'setting_frame.png', 62, 10, frame(62, 10, (250, 210, 90)))
    with open(os.path.join(folder, 'WsRsrcSetupWizardTab.rbm.txt'), 'w') as f:
        f.write('# Setting-slider pictures (tools/rsrcc/art_slider.py). '
                '<id> <picture> [16|32] [key RRGGBB]\n'
                '# The colour strips hold magenta themselves: they have no key colour.\n')
        for i, name in setting:
            key = '' if 'strip' in name else ' key FF00FF'
            f.write('%d %s 16%s\n' % (i, name, key))


def cells(n, border):
    """The volume look's frame: n cells 16 pixels apart (10 x 24 inside)."""
    w, h = 16 * n + 1, 26

    def pixel(x, y):
        i, dx = divmod(x, 16)
        if i >= n and dx > 0:
            return KEY
        if dx in (0, 11) and y < h:
            return c4(border)
        if dx < 11 and y in (0, h - 1):
            return c4(border)
        return KEY
    return pixel


def vibe(w, h):
    """A phone outline with wavy marks on both sides."""
    def pixel(x, y):
        if w // 3 <= x < 2 * w // 3 and 2 <= y < h - 2:
            edge = x in (w // 3, 2 * w // 3 - 1) or y in (2, h - 3)
            return (220, 220, 230, 255) if edge else (44, 48, 58, 255)
        if x in (2, w - 3) and 6 <= y < h - 6 and y % 4 < 2:
            return (250, 200, 60, 255)
        return (44, 48, 58, 255)
    return pixel


def end_cap(w, h, left):
    def pixel(x, y):
        r = x if left else w - 1 - x
        if r == 0 and y in (0, h - 1):
            return KEY
        if r == 0 or y in (0, h - 1):
            return (150, 156, 170, 255)
        return (52, 56, 66, 255)
    return pixel


def disc(d, fill, edge):
    def pixel(x, y):
        c = (d - 1) / 2
        r2 = (x - c) ** 2 + (y - c) ** 2
        if r2 > (d / 2) ** 2:
            return KEY
        if r2 > (d / 2 - 1.5) ** 2:
            return c4(edge)
        return c4(fill)
    return pixel
