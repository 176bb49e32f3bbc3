#!/usr/bin/python3
"""Interface art: button and check-box strips (5 cells), the 13-cell slider, the switch, 2-cell
progress bars and page dots, nine-piece panels (one file per piece), whole panels, list and line
boxes, icons, the cursor and the letterbox tiles. All strips are cells side by side in one row."""
import math
from PIL import Image, ImageDraw, ImageEnhance, ImageFilter
import common as C

ARROW_L, ARROW_R = '\u25c0', '\u25b6'


def lighten(c, k):
    return tuple(min(255, int(v + (255 - v) * k)) for v in c)


def darken(c, k):
    return tuple(int(v * (1 - k)) for v in c)


def grey(img):
    """The disabled look: desaturated and a little transparent."""
    r, g, b, a = img.split()
    l = Image.merge('RGB', (r, g, b)).convert('L')
    l = l.point(lambda v: int(110 + v * 0.45))
    out = Image.merge('RGBA', (l, l, l, a.point(lambda v: int(v * 0.8))))
    return out


def pill(w, h, top, bottom, state, radius=None, icon=None, ring=None):
    """One button cell: a rounded body with a gloss and a soft shadow below.
    state 0 normal, 1 hovered (brighter, light ring), 2 pressed (darker, pushed down);
    ring, a colour for a ring round the pressed cell of a button that can be held down."""
    img = C.canvas(w, h)
    size = img.size
    r = radius if radius is not None else (h - 6) / 2
    push = 2 if state == 2 else 0
    box = (2, 1 + push, w - 2, h - 5 + push)
    m = Image.new('L', size, 0)
    ImageDraw.Draw(m).rounded_rectangle(C.s(box), C.s(r), fill=255)
    img = C.over(img, C.shadow(m, C.s(2 if state == 2 else 3), 0.45, offset=(0, C.s(3 - push))))
    if state == 1:
        top, bottom = lighten(top, 0.18), lighten(bottom, 0.12)
    elif state == 2:
        top, bottom = darken(bottom, 0.08), darken(top, 0.1)
    img = C.over(img, C.fill_mask(size, m, C.vgradient(size[0], size[1], top, bottom)))
    d = ImageDraw.Draw(img)
    # gloss over the upper half
    gl = Image.new('L', size, 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(gl).rounded_rectangle(C.s((x0 + 3, y0 + 2, x1 - 3, y0 + (y1 - y0) * 0.5)), C.s(max(1, r - 3)), fill=70 if state != 2 else 30)
    g = Image.new('RGBA', size, (255, 255, 255, 0))
    g.putalpha(gl)
    img = C.over(img, g)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(C.s(box), C.s(r), outline=darken(bottom, 0.35) + (255,), width=C.s(1.5))
    if state == 1:
        d.rounded_rectangle(C.s((x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5)), C.s(max(1, r - 1.5)), outline=(255, 255, 255, 170), width=C.s(1.5))
    if ring and state == 2:
        d.rounded_rectangle(C.s((x0 + 1, y0 + 1, x1 - 1, y1 - 1)), C.s(max(1, r - 1)), outline=ring + (255,), width=C.s(3))
    if icon:
        icon(d, (x0 + x1) / 2, (y0 + y1) / 2)
    return C.down(img)


def button_strip(w, h, top, bottom, radius=None, icon=None, ring=None):
    cells = [pill(w, h, top, bottom, st, radius, icon, ring) for st in (0, 1, 2)]
    cells.append(Image.new('RGBA', (w, h), (0, 0, 0, 0)))  # cell 3 is not used by buttons
    cells.append(grey(cells[0]))
    return C.strip(cells)


def glyph_icon(text, size, font=C.SANS_BOLD, dy=0):
    def draw(d, cx, cy):
        f = C.font(font, C.s(size))
        d.text(C.s((cx + 1, cy + dy + 1.5)), text, font=f, fill=(0, 0, 0, 80), anchor='mm')
        d.text(C.s((cx, cy + dy)), text, font=f, fill=(255, 255, 255, 255), anchor='mm')
    return draw


def pause_icon(d, cx, cy):
    for dx in (-6, 3):
        d.rounded_rectangle(C.s((cx + dx, cy - 9, cx + dx + 5, cy + 9)), C.s(1), fill=(255, 255, 255, 255))


ROUND_ICONS = {
    'button_close.png': glyph_icon('\u2715', 24, C.SANS_BOLD),
    'button_prev.png': glyph_icon(ARROW_L, 22, C.SANS, dy=0),
    'button_next.png': glyph_icon(ARROW_R, 22, C.SANS, dy=0),
    'button_pause.png': pause_icon,
    'button_undo.png': glyph_icon('\u21b6', 30, C.SANS_BOLD, dy=2),
    'button_joker.png': glyph_icon('\u2605', 30, C.SANS),
    'button_shuffle.png': glyph_icon('\u21c4', 28, C.SANS_BOLD),
    'button_menu.png': glyph_icon('\u2261', 30, C.SANS_BOLD),
    'button_help.png': glyph_icon('?', 28, C.SANS_BOLD),
    'button_plus.png': glyph_icon('+', 30, C.SANS_BOLD),
    'button_deal.png': glyph_icon('\u2660', 26, C.SANS),
}


def checkbox_strip(sz=44):
    cells = []
    for st in (0, 1, 2):
        img = C.canvas(sz, sz)
        d = ImageDraw.Draw(img)
        box = (4, 4 + (1 if st == 2 else 0), sz - 4, sz - 4 + (1 if st == 2 else 0))
        m = Image.new('L', img.size, 0)
        ImageDraw.Draw(m).rounded_rectangle(C.s(box), C.s(7), fill=255)
        img = C.over(img, C.shadow(m, C.s(2), 0.4, offset=(0, C.s(2))))
        fill = {0: C.CREAM, 1: (255, 252, 242), 2: C.CREAM_DARK}[st]
        img = C.over(img, C.fill_mask(img.size, m, fill + (255,)))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle(C.s(box), C.s(7), outline=(C.GOLD if st != 1 else C.ORANGE) + (255,), width=C.s(2.5 if st == 1 else 2))
        cells.append(C.down(img))
    mark = C.canvas(sz, sz)
    d = ImageDraw.Draw(mark)
    pts = [(12, 23), (19, 30), (33, 13)]
    d.line(C.s([(x + 1, y + 2) for x, y in pts]), fill=(0, 0, 0, 70), width=C.s(5), joint='curve')
    d.line(C.s(pts), fill=(40, 160, 70, 255), width=C.s(5), joint='curve')
    cells.append(C.down(mark))
    cells.append(Image.new('RGBA', (sz, sz), (0, 0, 0, 0)))
    return C.strip(cells)


def slider_strip(sz=36):
    """0-2 minus (idle, hovered, pressed), 3-5 plus, 6-8 knob, 9 track start cap, 10 track middle,
    11 track end cap, 12 fill."""
    cells = []
    for sign in ('\u2212', '+'):
        for st in (0, 1, 2):
            cells.append(pill(sz, sz + 4, C.TEAL, C.TEAL_DARK, st, radius=(sz - 2) / 2,
                              icon=glyph_icon(sign, 22, C.SANS_BOLD)).crop((0, 0, sz, sz)))
    for st in (0, 1, 2):
        img = C.canvas(sz, sz)
        m = Image.new('L', img.size, 0)
        ImageDraw.Draw(m).ellipse(C.s((6, 5, sz - 6, sz - 7)), fill=255)
        img = C.over(img, C.shadow(m, C.s(2), 0.5, offset=(0, C.s(2))))
        top = lighten(C.GOLD_LIGHT, 0.3 if st == 1 else 0)
        bot = darken(C.GOLD, 0.15 if st == 2 else 0)
        img = C.over(img, C.fill_mask(img.size, m, C.vgradient(img.size[0], img.size[1], top, bot)))
        d = ImageDraw.Draw(img)
        d.ellipse(C.s((6, 5, sz - 6, sz - 7)), outline=C.GOLD_DARK + (255,), width=C.s(1.5))
        d.ellipse(C.s((sz / 2 - 4, sz / 2 - 5, sz / 2 + 4, sz / 2 + 3)), fill=(255, 255, 255, 120))
        cells.append(C.down(img))
    th = 12  # track thickness
    y0, y1 = sz / 2 - th / 2, sz / 2 + th / 2
    track = (60, 54, 48)
    for part in ('start', 'mid', 'end', 'fill'):
        img = C.canvas(sz, sz)
        d = ImageDraw.Draw(img)
        col = track + (230,)
        if part == 'start':
            d.rounded_rectangle(C.s((sz / 2 - th / 2, y0, sz + th, y1)), C.s(th / 2), fill=col)
        elif part == 'end':
            d.rounded_rectangle(C.s((-th, y0, sz / 2 + th / 2, y1)), C.s(th / 2), fill=col)
        elif part == 'mid':
            d.rectangle(C.s((0, y0, sz, y1)), fill=col)
        else:
            g = C.vgradient(img.size[0], img.size[1], C.GOLD_LIGHT, C.ORANGE)
            m = Image.new('L', img.size, 0)
            ImageDraw.Draw(m).rectangle(C.s((0, y0 + 2, sz, y1 - 2)), fill=255)
            img = C.over(img, C.fill_mask(img.size, m, g))
        cells.append(C.down(img))
    return C.strip(cells)


def switch_images():
    w, h = 84, 36
    img = C.canvas(w, h)
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(C.s((1, 1, w - 1, h - 1)), C.s(h / 2 - 1), fill=255)
    left = Image.new('RGBA', img.size, (150, 150, 150, 255))
    right = Image.new('RGBA', img.size, (60, 170, 90, 255))
    both = left.copy()
    both.paste(right.crop((C.s(w // 2), 0, C.s(w), C.s(h))), (C.s(w // 2), 0))
    img = C.over(img, C.fill_mask(img.size, m, both))
    d = ImageDraw.Draw(img)
    f = C.font(C.SANS_BOLD, C.s(13))
    d.text(C.s((w * 0.25, h / 2)), 'OFF', font=f, fill=(255, 255, 255, 255), anchor='mm')
    d.text(C.s((w * 0.75, h / 2)), 'ON', font=f, fill=(255, 255, 255, 255), anchor='mm')
    d.rounded_rectangle(C.s((1, 1, w - 1, h - 1)), C.s(h / 2 - 1), outline=(0, 0, 0, 90), width=C.s(1))
    panel = C.down(img)
    k = 40
    knob = C.canvas(k, k)
    m = Image.new('L', knob.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((4, 3, k - 4, k - 5)), fill=255)
    knob = C.over(knob, C.shadow(m, C.s(2), 0.5, offset=(0, C.s(2))))
    knob = C.over(knob, C.fill_mask(knob.size, m, C.vgradient(knob.size[0], knob.size[1], (255, 255, 255), (222, 222, 222))))
    ImageDraw.Draw(knob).ellipse(C.s((4, 3, k - 4, k - 5)), outline=(120, 120, 120, 255), width=C.s(1))
    return panel, C.down(knob)


def progress_strip(w, h, bar_top, bar_bottom):
    back = C.canvas(w, h)
    m = Image.new('L', back.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(C.s((1, 1, w - 1, h - 1)), C.s(h / 2 - 1), fill=255)
    back = C.over(back, C.fill_mask(back.size, m, (30, 32, 40, 200)))
    ImageDraw.Draw(back).rounded_rectangle(C.s((1, 1, w - 1, h - 1)), C.s(h / 2 - 1), outline=C.GOLD + (255,), width=C.s(1.5))
    bar = C.canvas(w, h)
    m = Image.new('L', bar.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(C.s((3, 3, w - 3, h - 3)), C.s(h / 2 - 3), fill=255)
    bar = C.over(bar, C.fill_mask(bar.size, m, C.vgradient(bar.size[0], bar.size[1], bar_top, bar_bottom)))
    gl = Image.new('L', bar.size, 0)
    ImageDraw.Draw(gl).rounded_rectangle(C.s((6, 4, w - 6, h / 2)), C.s(3), fill=80)
    g = Image.new('RGBA', bar.size, (255, 255, 255, 0))
    g.putalpha(gl)
    bar = C.over(bar, g)
    return C.strip([C.down(back), C.down(bar)])


def gauge_strip(w, h, cells, bar_top, bar_bottom):
    """A bar gauge of `cells` frames: frame k filled k / (cells - 1), the first empty, the last full."""
    both = progress_strip(w, h, bar_top, bar_bottom)
    back = both.crop((0, 0, w, h))
    bar = both.crop((w, 0, 2 * w, h))
    frames = []
    for k in range(cells):
        cell = back.copy()
        shown = round(w * k / (cells - 1))
        if shown > 0:
            cell.alpha_composite(bar.crop((0, 0, shown, h)), (0, 0))
        frames.append(cell)
    return C.strip(frames)


def pins_strip(w=92, h=64):
    """The ten pins of a bowling frame, 4-3-2-1 from the back; frame k has the first k of them down
    (drawn as faded rings), so the frame shows the pins knocked down so far."""
    rows = [4, 3, 2, 1]
    spots = []
    for r, n in enumerate(rows):
        for i in range(n):
            spots.append((w / 2 + (i - (n - 1) / 2) * 19, 10 + r * 14.5))
    # the front pin falls first, then the rows behind it
    order = sorted(range(len(spots)), key=lambda k: (-spots[k][1], abs(spots[k][0] - w / 2)))
    frames = []
    for down in range(len(spots) + 1):
        img = C.canvas(w, h)
        d = ImageDraw.Draw(img)
        fallen = set(order[:down])
        for k, (x, y) in enumerate(spots):
            if k in fallen:
                d.ellipse(C.s((x - 6, y - 6, x + 6, y + 6)), outline=(255, 255, 255, 90), width=C.s(1.5))
            else:
                d.ellipse(C.s((x - 6.5, y - 6.5, x + 6.5, y + 6.5)), fill=(255, 255, 250, 255),
                          outline=C.GOLD_DARK + (255,), width=C.s(1.5))
                d.ellipse(C.s((x - 2.5, y - 2.5, x + 2.5, y + 2.5)), fill=(200, 40, 50, 255))
        frames.append(C.down(img))
    return C.strip(frames)


def page_dots(sz=22):
    cur = C.canvas(sz, sz)
    d = ImageDraw.Draw(cur)
    d.ellipse(C.s((4, 4, sz - 4, sz - 4)), fill=C.GOLD_LIGHT + (255,), outline=C.GOLD_DARK + (255,), width=C.s(1.5))
    other = C.canvas(sz, sz)
    ImageDraw.Draw(other).ellipse(C.s((6, 6, sz - 6, sz - 6)), fill=(255, 255, 255, 140))
    return C.strip([C.down(cur), C.down(other)])


def panel_image(w, h, style, radius=18):
    """A whole panel: 'light' is cream with a gold rim, 'dark' a navy glass with a gold rim."""
    img = C.canvas(w, h)
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(C.s((3, 3, w - 3, h - 3)), C.s(radius), fill=255)
    if style == 'light':
        img = C.over(img, C.shadow(m, C.s(3), 0.35, offset=(0, C.s(2))))
        img = C.over(img, C.fill_mask(img.size, m, C.CREAM + (255,)))
        rim, inner = C.GOLD, C.CREAM_DARK
    else:
        img = C.over(img, C.fill_mask(img.size, m, (20, 32, 58, 225)))
        rim, inner = C.GOLD, (70, 90, 130)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(C.s((3, 3, w - 3, h - 3)), C.s(radius), outline=rim + (255,), width=C.s(3))
    d.rounded_rectangle(C.s((8, 8, w - 8, h - 8)), C.s(radius - 5), outline=inner + (255,), width=C.s(1))
    return C.down(img)


def nine_pieces(style, corner=28, mid=8):
    full = panel_image(2 * corner + mid, 2 * corner + mid, style)
    xs = [(0, corner), (corner, corner + mid), (corner + mid, 2 * corner + mid)]
    pieces = {}
    for r, (y0, y1) in enumerate(xs):
        for c, (x0, x1) in enumerate(xs):
            pieces[(r + 1, c + 1)] = full.crop((x0, y0, x1, y1))
    return pieces


def icon(kind, sz=48):
    img = C.canvas(sz, sz)
    d = ImageDraw.Draw(img)
    c = sz / 2
    if kind == 'coin':
        d.ellipse(C.s((4, 4, sz - 4, sz - 4)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(2))
        d.ellipse(C.s((10, 10, sz - 10, sz - 10)), outline=C.GOLD_LIGHT + (255,), width=C.s(2))
        d.text(C.s((c, c)), '$', font=C.font(C.SANS_BOLD, C.s(22)), fill=C.GOLD_DARK + (255,), anchor='mm')
    elif kind == 'star':
        d.text(C.s((c, c + 1)), '\u2605', font=C.font(C.SANS, C.s(44)), fill=C.GOLD_LIGHT + (255,), anchor='mm',
               stroke_width=C.s(1.5), stroke_fill=C.GOLD_DARK + (255,))
    elif kind == 'star_empty':
        d.text(C.s((c, c + 1)), '\u2605', font=C.font(C.SANS, C.s(44)), fill=(80, 80, 90, 160), anchor='mm',
               stroke_width=C.s(1.5), stroke_fill=(40, 40, 50, 200))
    elif kind == 'lock':
        d.rounded_rectangle(C.s((c - 11, c - 18, c + 11, c + 4)), C.s(10), outline=(220, 220, 225, 255), width=C.s(4))
        d.rounded_rectangle(C.s((c - 15, c - 4, c + 15, c + 18)), C.s(4), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(1.5))
        d.ellipse(C.s((c - 3, c + 2, c + 3, c + 8)), fill=C.GOLD_DARK + (255,))
    elif kind == 'trophy':
        gold = C.GOLD + (255,)
        d.pieslice(C.s((c - 14, c - 26, c + 14, c + 6)), 0, 180, fill=gold)
        d.rectangle(C.s((c - 14, c - 18, c + 14, c - 10)), fill=gold)
        d.arc(C.s((c - 22, c - 16, c - 8, c - 2)), 90, 270, fill=gold, width=C.s(3))
        d.arc(C.s((c + 8, c - 16, c + 22, c - 2)), 270, 90, fill=gold, width=C.s(3))
        d.rectangle(C.s((c - 3, c + 5, c + 3, c + 12)), fill=gold)
        d.rounded_rectangle(C.s((c - 12, c + 12, c + 12, c + 19)), C.s(2), fill=C.GOLD_DARK + (255,))
    elif kind == 'trophy_closed':
        return grey(icon('trophy', sz))
    elif kind == 'slot':
        # one more place below the board: an empty card place with a plus, in the round of the other tools
        d.ellipse(C.s((3, 3, sz - 3, sz - 3)), fill=C.TEAL + (255,), outline=(255, 255, 255, 230), width=C.s(2))
        d.rounded_rectangle(C.s((c - 9, c - 13, c + 9, c + 13)), C.s(3), fill=(255, 255, 255, 60),
                            outline=(255, 255, 255, 255), width=C.s(2))
        d.rectangle(C.s((c - 1.5, c - 7, c + 1.5, c + 7)), fill=C.GOLD_LIGHT + (255,))
        d.rectangle(C.s((c - 7, c - 1.5, c + 7, c + 1.5)), fill=C.GOLD_LIGHT + (255,))
    elif kind in ('joker', 'shuffle', 'undo'):
        sym = {'joker': '\u2605', 'shuffle': '\u21c4', 'undo': '\u21b6'}[kind]
        d.ellipse(C.s((3, 3, sz - 3, sz - 3)), fill=C.TEAL + (255,), outline=(255, 255, 255, 230), width=C.s(2))
        d.text(C.s((c, c + (2 if kind == 'undo' else 0))), sym, font=C.font(C.SANS_BOLD, C.s(24)), fill=(255, 255, 255, 255), anchor='mm')
    return C.down(img)


def cursor():
    img = C.canvas(32, 32)
    d = ImageDraw.Draw(img)
    pts = [(1, 1), (1, 24), (7, 18.5), (11.5, 28), (15.5, 26), (11, 17), (19, 17)]
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).polygon(C.s(pts), fill=255)
    img = C.over(img, C.shadow(m, C.s(1.5), 0.5, offset=(C.s(1.5), C.s(2))))
    d = ImageDraw.Draw(img)
    d.polygon(C.s(pts), fill=(255, 255, 255, 255), outline=(20, 24, 36, 255), width=C.s(1.5))
    return C.down(img)


def ear_tile(sz=128):
    """A seamless tile for the bars beside the play area: dark felt with a faint lattice of suits."""
    img = Image.new('RGBA', (C.s(sz), C.s(sz)), C.FELT_DARK + (255,))
    d = ImageDraw.Draw(img)
    f = C.font(C.SANS, C.s(18))
    suits = ['\u2660', '\u2665', '\u2666', '\u2663']
    for i, (x, y) in enumerate([(32, 32), (96, 32), (32, 96), (96, 96)]):
        d.text(C.s((x, y)), suits[i], font=f, fill=(255, 255, 255, 16), anchor='mm')
    for i, (x, y) in enumerate([(0, 0), (64, 64), (128, 0), (0, 128), (128, 128), (64, 0), (0, 64), (128, 64), (64, 128)]):
        d.ellipse(C.s((x - 2, y - 2, x + 2, y + 2)), fill=(255, 255, 255, 14))
    return C.down(img)


def solid(w, h, color):
    return Image.new('RGBA', (w, h), color)


def main():
    g = C.DIR_GUI
    C.save_png(button_strip(220, 62, C.ORANGE, C.ORANGE_DARK), g, 'button_orange.png')
    C.save_png(button_strip(220, 62, C.TEAL, C.TEAL_DARK), g, 'button_teal.png')
    C.save_png(button_strip(150, 48, C.ORANGE, C.ORANGE_DARK), g, 'button_small.png')
    C.save_png(button_strip(150, 48, C.TEAL, C.TEAL_DARK), g, 'button_small_teal.png')
    C.save_png(button_strip(84, 88, (66, 140, 196), (34, 92, 150), radius=14), g, 'button_level.png')
    for name, ic in ROUND_ICONS.items():
        # The joker stays held down while it is armed: its pressed cell has a gold ring.
        ring = C.GOLD_LIGHT if name == 'button_joker.png' else None
        C.save_png(button_strip(64, 68, C.TEAL, C.TEAL_DARK, radius=29, icon=ic, ring=ring), g, name)
    C.save_png(checkbox_strip(), g, 'checkbox.png')
    C.save_png(slider_strip(), g, 'slider.png')
    panel, knob = switch_images()
    C.save_png(panel, g, 'switch_panel.png')
    C.save_png(knob, g, 'switch_knob.png')
    C.save_png(progress_strip(280, 26, C.GOLD_LIGHT, C.ORANGE), g, 'progress.png')
    C.save_png(progress_strip(200, 20, (120, 220, 130), (40, 150, 70)), g, 'progress_green.png')
    C.save_png(gauge_strip(200, 20, 10, (120, 220, 130), (40, 150, 70)), g, 'gauge_multiplier.png')
    C.save_png(pins_strip(), g, 'gauge_pins.png')
    C.save_png(page_dots(), g, 'page_dots.png')
    for style in ('light', 'dark'):
        for (r, c), img in nine_pieces(style).items():
            C.save_png(img, g, 'panel_%s_%d_%d.png' % (style, r, c))
    C.save_png(panel_image(560, 380, 'light'), g, 'panel_dialog.png')
    C.save_png(panel_image(720, 520, 'light'), g, 'panel_large.png')
    C.save_png(panel_image(1024, 72, 'dark', radius=10), g, 'bar_top.png')
    C.save_png(panel_image(360, 300, 'dark'), g, 'list_panel.png')
    row = C.canvas(340, 40)
    ImageDraw.Draw(row).line(C.s((10, 39, 330, 39)), fill=(255, 255, 255, 50), width=C.s(1))
    C.save_png(C.down(row), g, 'list_row.png')
    sel = C.canvas(340, 40)
    ImageDraw.Draw(sel).rounded_rectangle(C.s((4, 2, 336, 38)), C.s(8), fill=C.ORANGE + (210,))
    C.save_png(C.down(sel), g, 'list_select.png')
    lb = C.canvas(380, 48)
    ImageDraw.Draw(lb).rounded_rectangle(C.s((2, 2, 378, 46)), C.s(10), fill=(255, 255, 255, 255), outline=C.GOLD + (255,), width=C.s(2))
    C.save_png(C.down(lb), g, 'linebox.png')
    for kind in ('coin', 'star', 'star_empty', 'lock', 'trophy', 'trophy_closed', 'joker', 'shuffle', 'undo', 'slot'):
        C.save_png(icon(kind), g, 'icon_%s.png' % kind)
    C.save_png(cursor(), g, 'cursor.png')
    C.save_png(ear_tile(), g, 'ear_tile.png')
    C.save_png(solid(4, 4, C.GOLD_DARK + (255,)), g, 'ear_line.png')
    C.save_png(solid(8, 8, (0, 0, 0, 255)), g, 'black.png')


if __name__ == '__main__':
    main()
