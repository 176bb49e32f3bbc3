#!/usr/bin/python3
"""Card-face sheets: 13 columns by 6 rows of equal cells.

Cells 0..51 are the value faces (rank = value mod 13, ace first; one suit per row: spades, hearts,
diamonds, clubs), drawn as transparent overlays that lie on the face base. Cells 52..55 are the
card backs (back id 0..3), 64 repeats back 0, 65 is the ordinary face base, 66 the special face
base, 67 the special mark drawn over a covered special card, 68 the highlight glow drawn under a
selected card, 70 the joker overlay and 71 the bonus badge. Every other cell is empty.

Number cards carry the pip layout of their rank, aces one large centre suit, and the court cards
figures drawn here from simple shapes. The two sets differ in style: "classic" has serif indexes,
double-ended court portraits in a frame and an ornamented ace; "bright" has four suit colours,
bold sans indexes, flat full-length court figures on a round badge and a ringed ace.
"""
import math
from PIL import Image, ImageDraw, ImageFilter
import common as C

CELL_W, CELL_H = 84, 116
INSET = 5                       # transparent margin around the card body, room for the glow
BODY = (INSET, INSET, CELL_W - INSET, CELL_H - INSET)
RADIUS = 8
COLS, ROWS = 13, 6
RANKS = ['A', '2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K']
SUITS = ['\u2660', '\u2665', '\u2666', '\u2663']      # spades, hearts, diamonds, clubs
SKIN = (250, 218, 182)
HAIR = (120, 74, 36)

FACE_SETS = [
    dict(name='classic', file='cards_classic.png', rank_font=C.SERIF_BOLD, ten_font=C.COND_BOLD,
         colors=[C.INK, C.RED, C.RED, C.INK], base=(255, 255, 250), border=(150, 150, 140),
         court=(250, 240, 214), robe=[(40, 70, 150), (190, 30, 45), (40, 120, 70), (40, 70, 150)]),
    dict(name='bright', file='cards_bright.png', rank_font=C.SANS_BOLD, ten_font=C.COND_BOLD,
         colors=[(30, 30, 40), (220, 34, 52), (26, 110, 214), (18, 140, 70)], base=(255, 255, 255),
         border=(110, 130, 160), court=(226, 238, 250), robe=None),
]

# Pip positions of the number cards: (column 0..1, row 0..1); pips below the middle are turned.
PIPS = {
    2: [(.5, 0), (.5, 1)],
    3: [(.5, 0), (.5, .5), (.5, 1)],
    4: [(0, 0), (1, 0), (0, 1), (1, 1)],
    5: [(0, 0), (1, 0), (.5, .5), (0, 1), (1, 1)],
    6: [(0, 0), (1, 0), (0, .5), (1, .5), (0, 1), (1, 1)],
    7: [(0, 0), (1, 0), (.5, .25), (0, .5), (1, .5), (0, 1), (1, 1)],
    8: [(0, 0), (1, 0), (.5, .25), (0, .5), (1, .5), (.5, .75), (0, 1), (1, 1)],
    9: [(0, 0), (1, 0), (0, 1 / 3), (1, 1 / 3), (.5, .5), (0, 2 / 3), (1, 2 / 3), (0, 1), (1, 1)],
    10: [(0, 0), (1, 0), (.5, 1 / 6), (0, 1 / 3), (1, 1 / 3), (0, 2 / 3), (1, 2 / 3), (.5, 5 / 6), (0, 1), (1, 1)],
}


def body_mask(pad=0):
    m = Image.new('L', (C.s(CELL_W), C.s(CELL_H)), 0)
    x0, y0, x1, y1 = BODY
    ImageDraw.Draw(m).rounded_rectangle(C.s((x0 + pad, y0 + pad, x1 - pad, y1 - pad)), C.s(max(1, RADIUS - pad)), fill=255)
    return m


def empty_cell():
    return Image.new('RGBA', (CELL_W, CELL_H), (0, 0, 0, 0))


_glyphs = {}


def glyph(ch, fontfile, size, col):
    """A glyph cut to its own ink box (supersampled), so it can be centred exactly."""
    key = (ch, fontfile, size, col)
    if key not in _glyphs:
        f = C.font(fontfile, C.s(size))
        x0, y0, x1, y1 = f.getbbox(ch, anchor='ls')
        img = Image.new('RGBA', (x1 - x0 + 2, y1 - y0 + 2), (0, 0, 0, 0))
        ImageDraw.Draw(img).text((1 - x0, 1 - y0), ch, font=f, fill=col, anchor='ls')
        _glyphs[key] = img
    return _glyphs[key]


def put(img, g, cx, cy, turned=False):
    """Pastes glyph image g centred on (cx, cy) in card pixels."""
    if turned:
        g = g.rotate(180)
    img.alpha_composite(g, (int(round(C.s(cx) - g.width / 2)), int(round(C.s(cy) - g.height / 2))))


def face_base(fs, special=False):
    img = C.canvas(CELL_W, CELL_H)
    size = img.size
    x0, y0, x1, y1 = BODY
    if special:
        fill = C.vgradient(size[0], size[1], (255, 240, 190), (244, 206, 120))
        img = C.over(img, C.fill_mask(size, body_mask(), fill))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=C.GOLD_DARK + (255,), width=C.s(2.5))
        d.rounded_rectangle(C.s((x0 + 3, y0 + 3, x1 - 3, y1 - 3)), C.s(RADIUS - 2), outline=(255, 250, 225, 255), width=C.s(1))
        # a band of small stars along the bottom edge marks the goal card under any value overlay
        for i in range(5):
            put(img, glyph('\u2605', C.SANS, 7, C.GOLD_DARK + (255,)), x0 + 14 + i * 9, y1 - 6)
    else:
        img = C.over(img, C.fill_mask(size, body_mask(), fs['base'] + (255,)))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=fs['border'] + (255,), width=C.s(1))
    return C.down(img)


# --- court figures -----------------------------------------------------------------------------
def crown(d, cx, top, w, h, kind, gold=C.GOLD, dark=C.GOLD_DARK):
    """kind 'king': three spikes; 'queen': rounded tips with pearls; 'jack': a cap with a feather."""
    if kind == 'king':
        pts = [(cx - w / 2, top + h), (cx - w / 2, top + h * .2), (cx - w / 4, top + h * .55), (cx, top),
               (cx + w / 4, top + h * .55), (cx + w / 2, top + h * .2), (cx + w / 2, top + h)]
        d.polygon(C.s(pts), fill=gold + (255,), outline=dark + (255,), width=C.s(.8))
        for px in (cx - w / 2, cx, cx + w / 2):
            py = top + (h * .2 if px != cx else 0)
            d.ellipse(C.s((px - 1.3, py - 1.3, px + 1.3, py + 1.3)), fill=(200, 40, 50, 255))
    elif kind == 'queen':
        d.rectangle(C.s((cx - w / 2, top + h * .45, cx + w / 2, top + h)), fill=gold + (255,), outline=dark + (255,), width=C.s(.8))
        for i in range(4):
            px = cx - w / 2 + w * i / 3
            d.ellipse(C.s((px - 1.6, top + h * .15, px + 1.6, top + h * .15 + 3.2)), fill=(255, 250, 240, 255), outline=dark + (255,), width=C.s(.5))
    else:
        d.chord(C.s((cx - w / 2 - 1, top + h * .1, cx + w / 2 + 1, top + h * 1.6)), 180, 360, fill=(150, 40, 60, 255), outline=(60, 20, 30, 255), width=C.s(.8))
        d.rectangle(C.s((cx - w / 2 - 1, top + h * .8, cx + w / 2 + 1, top + h * 1.05)), fill=gold + (255,))
        d.line(C.s((cx + w / 2 - 2, top + h * .8, cx + w / 2 + 5, top - h * .3)), fill=(250, 250, 245, 255), width=C.s(1.6))


def portrait_half(fs, rank, suit, w, h):
    """The upper half of a double-ended court portrait (supersampled RGBA, w by h card pixels)."""
    img = C.canvas(w, h)
    d = ImageDraw.Draw(img)
    col = fs['colors'][suit]
    robe = fs['robe'][suit]
    trim = C.GOLD
    cx = w / 2
    kind = {10: 'jack', 11: 'queen', 12: 'king'}[rank]
    # robe: shoulders down to the middle line, with a gold collar and a stripe of the suit colour
    d.pieslice(C.s((cx - w * .48, h * .62, cx + w * .48, h * 1.9)), 180, 360, fill=robe + (255,), outline=(40, 30, 30, 255), width=C.s(.8))
    d.polygon(C.s([(cx - 6, h * .64), (cx + 6, h * .64), (cx, h * .95)]), fill=trim + (255,), outline=C.GOLD_DARK + (255,))
    d.line(C.s((cx - w * .3, h * .82, cx - w * .3, h)), fill=trim + (255,), width=C.s(1.5))
    d.line(C.s((cx + w * .3, h * .82, cx + w * .3, h)), fill=trim + (255,), width=C.s(1.5))
    # head
    hy, hr = h * .45, h * .2
    if kind == 'queen':  # long hair behind the face
        d.ellipse(C.s((cx - hr - 3, hy - hr - 2, cx + hr + 3, hy + hr * .8)), fill=HAIR + (255,))
    d.ellipse(C.s((cx - hr, hy - hr, cx + hr, hy + hr)), fill=SKIN + (255,), outline=(120, 80, 50, 255), width=C.s(.7))
    # eyes and mouth
    for ex in (cx - hr * .4, cx + hr * .4):
        d.ellipse(C.s((ex - .8, hy - 1.6, ex + .8, hy)), fill=(40, 30, 30, 255))
    d.line(C.s((cx - 1.5, hy + hr * .5, cx + 1.5, hy + hr * .5)), fill=(180, 60, 60, 255), width=C.s(.8))
    if kind == 'king':  # beard
        d.polygon(C.s([(cx - hr, hy + 1), (cx + hr, hy + 1), (cx, hy + hr + 6)]), fill=(236, 236, 230, 255), outline=(150, 150, 140, 255))
        d.line(C.s((cx - 2.5, hy + hr * .35, cx + 2.5, hy + hr * .35)), fill=(150, 150, 140, 255), width=C.s(1))
    crown(d, cx, hy - hr - h * .24, hr * 2.1, h * .26, kind)
    # what each holds: a sceptre, a flower, a halberd
    if kind == 'king':
        d.line(C.s((w * .12, h * .98, w * .12, h * .22)), fill=C.GOLD_DARK + (255,), width=C.s(1.6))
        d.ellipse(C.s((w * .12 - 2.4, h * .16, w * .12 + 2.4, h * .16 + 4.8)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,))
    elif kind == 'queen':
        d.line(C.s((w * .86, h * .98, w * .86, h * .4)), fill=(40, 120, 60, 255), width=C.s(1.2))
        for a in range(5):
            ang = a * 2 * math.pi / 5
            px, py = w * .86 + 2.3 * math.cos(ang), h * .34 + 2.3 * math.sin(ang)
            d.ellipse(C.s((px - 1.6, py - 1.6, px + 1.6, py + 1.6)), fill=col + (255,))
        d.ellipse(C.s((w * .86 - 1.1, h * .34 - 1.1, w * .86 + 1.1, h * .34 + 1.1)), fill=C.GOLD + (255,))
    else:
        d.line(C.s((w * .12, h * .98, w * .12, h * .12)), fill=(110, 80, 50, 255), width=C.s(1.4))
        d.polygon(C.s([(w * .12, h * .04), (w * .12 + 4, h * .2), (w * .12, h * .3), (w * .12 - 3, h * .2)]), fill=(200, 205, 215, 255), outline=(90, 90, 100, 255))
    # the suit in the free corner
    put(img, glyph(SUITS[suit], C.SANS, 8, col + (255,)), w * .88 if kind != 'queen' else w * .14, h * .14)
    return img


def court_classic(fs, rank, suit, img, mx, my):
    w, h = 44, 64
    x, y = mx - w / 2, my - h / 2
    d = ImageDraw.Draw(img)
    col = fs['colors'][suit]
    d.rectangle(C.s((x, y, x + w, y + h)), fill=fs['court'] + (255,))
    half = portrait_half(fs, rank, suit, w - 2, h // 2 - 1)
    img.alpha_composite(half, (C.s(x + 1), C.s(y + 1)))
    img.alpha_composite(half.rotate(180), (C.s(x + 1), C.s(y + h - 1) - half.height))
    d.line(C.s((x + 1, y + h / 2, x + w - 1, y + h / 2)), fill=col + (255,), width=C.s(.8))
    d.rectangle(C.s((x, y, x + w, y + h)), outline=col + (255,), width=C.s(1.2))
    d.rectangle(C.s((x + 2, y + 2, x + w - 2, y + h - 2)), outline=C.GOLD + (255,), width=C.s(.6))


def court_bright(fs, rank, suit, img, mx, my):
    """A flat full-length figure on a round badge of the suit's light tint."""
    d = ImageDraw.Draw(img)
    col = fs['colors'][suit]
    light = tuple(int(c + (255 - c) * .82) for c in col)
    r = 24
    d.ellipse(C.s((mx - r, my - r - 4, mx + r, my + r - 4)), fill=light + (255,), outline=col + (255,), width=C.s(1.5))
    kind = {10: 'jack', 11: 'queen', 12: 'king'}[rank]
    # body: a robe (queen: a wide gown), belt of gold, feet below the badge
    top = my - 6
    if kind == 'queen':
        body = [(mx - 8, top), (mx + 8, top), (mx + 16, my + 26), (mx - 16, my + 26)]
    else:
        body = [(mx - 10, top), (mx + 10, top), (mx + 12, my + 20), (mx - 12, my + 20)]
    hy, hr = my - 15, 7.5
    if kind == 'queen':  # hair falls behind the face to the shoulders
        d.ellipse(C.s((mx - hr - 2.5, hy - hr - 1.5, mx + hr + 2.5, hy + hr + 1)), fill=(70, 40, 20, 255))
    d.polygon(C.s(body), fill=col + (255,))
    if kind != 'queen':
        d.rectangle(C.s((mx - 9, my + 20, mx - 3, my + 27)), fill=(60, 60, 70, 255))
        d.rectangle(C.s((mx + 3, my + 20, mx + 9, my + 27)), fill=(60, 60, 70, 255))
    d.rectangle(C.s((mx - 11, my + 4, mx + 11, my + 7)), fill=C.GOLD + (255,))
    # arms
    d.line(C.s((mx - 10, top + 2, mx - 17, my + 8)), fill=col + (255,), width=C.s(4))
    d.line(C.s((mx + 10, top + 2, mx + 17, my + 8)), fill=col + (255,), width=C.s(4))
    # head and crown or cap
    d.ellipse(C.s((mx - hr, hy - hr, mx + hr, hy + hr)), fill=SKIN + (255,))
    for ex in (mx - 2.8, mx + 2.8):
        d.ellipse(C.s((ex - .9, hy - 1, ex + .9, hy + .8)), fill=(30, 30, 40, 255))
    d.arc(C.s((mx - 3, hy, mx + 3, hy + 4)), 20, 160, fill=(190, 60, 70, 255), width=C.s(.8))
    if kind == 'king':
        d.pieslice(C.s((mx - hr, hy - 2, mx + hr, hy + hr + 8)), 0, 180, fill=(120, 80, 50, 255))
        d.ellipse(C.s((mx - hr * .55, hy + 1, mx + hr * .55, hy + hr * .8)), fill=SKIN + (255,))
        d.ellipse(C.s((mx - 2.8 - .9, hy - 1, mx - 2.8 + .9, hy + .8)), fill=(30, 30, 40, 255))
        d.ellipse(C.s((mx + 2.8 - .9, hy - 1, mx + 2.8 + .9, hy + .8)), fill=(30, 30, 40, 255))
    crown(d, mx, hy - hr - 8, hr * 2, 9, kind)
    # held item: sceptre, a heart-shaped fan (the suit), a sword
    if kind == 'king':
        d.line(C.s((mx + 17, my + 10, mx + 17, my - 20)), fill=C.GOLD_DARK + (255,), width=C.s(1.6))
        d.ellipse(C.s((mx + 14, my - 25, mx + 20, my - 19)), fill=C.GOLD + (255,))
    elif kind == 'queen':
        put(img, glyph(SUITS[suit], C.SANS, 10, C.GOLD_DARK + (255,)), mx - 18, my + 6)
    else:
        d.line(C.s((mx - 17, my + 10, mx - 17, my - 20)), fill=(170, 175, 190, 255), width=C.s(2))
        d.line(C.s((mx - 21, my + 4, mx - 13, my + 4)), fill=C.GOLD_DARK + (255,), width=C.s(2))


# --- value faces -------------------------------------------------------------------------------
def index(fs, img, rank, suit, col):
    """Rank and suit in the top left corner, and turned in the bottom right."""
    x0, y0, x1, y1 = BODY
    text = RANKS[rank]
    if fs['name'] == 'classic':
        rf = (fs['ten_font'] if len(text) > 1 else fs['rank_font'], 15 if len(text) > 1 else 16)
        sz = 11
        ry, sy = 11, 25
    else:
        rf = (fs['ten_font'] if len(text) > 1 else fs['rank_font'], 17 if len(text) > 1 else 19)
        sz = 10
        ry, sy = 12, 27
    rg = glyph(text, rf[0], rf[1], col)
    sg = glyph(SUITS[suit], C.SANS, sz, col)
    cx = x0 + 10
    for turned in (False, True):
        if not turned:
            put(img, rg, cx, y0 + ry)
            put(img, sg, cx, y0 + sy)
        else:
            put(img, rg, x1 - (cx - x0), y1 - ry, True)
            put(img, sg, x1 - (cx - x0), y1 - sy, True)


def value_face(fs, value):
    rank, suit = value % 13, value // 13
    col = fs['colors'][suit] + (255,)
    img = C.canvas(CELL_W, CELL_H)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    index(fs, img, rank, suit, col)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    if rank == 0:
        if fs['name'] == 'classic':
            # an ornamented ace: a large suit in a fine double ring with four small leaves
            d.ellipse(C.s((mx - 25, my - 25, mx + 25, my + 25)), outline=C.GOLD + (255,), width=C.s(1))
            d.ellipse(C.s((mx - 28, my - 28, mx + 28, my + 28)), outline=col, width=C.s(.7))
            for k in range(4):
                a = math.pi / 4 + k * math.pi / 2
                put(img, glyph('\u2766', C.SANS, 7, C.GOLD_DARK + (255,)), mx + 26.5 * math.cos(a), my + 26.5 * math.sin(a))
            put(img, glyph(SUITS[suit], C.SANS, 38, col), mx, my)
        else:
            light = tuple(int(c + (255 - c) * .85) for c in col[:3])
            d.ellipse(C.s((mx - 27, my - 27, mx + 27, my + 27)), fill=light + (255,))
            d.ellipse(C.s((mx - 27, my - 27, mx + 27, my + 27)), outline=col, width=C.s(2))
            put(img, glyph(SUITS[suit], C.SANS, 40, col), mx, my)
    elif rank >= 10:
        if fs['name'] == 'classic':
            court_classic(fs, rank, suit, img, mx, my)
        else:
            court_bright(fs, rank, suit, img, mx, my)
    else:
        n = rank + 1
        # the pip field between the indexes
        left, right = x0 + 25, x1 - 25
        top, bottom = y0 + 17, y1 - 17
        if n <= 3:
            top, bottom = y0 + 20, y1 - 20
        size = 15 if fs['name'] == 'classic' else 14
        g = glyph(SUITS[suit], C.SANS, size, col)
        for u, v in PIPS[n]:
            px = left + (right - left) * u
            py = top + (bottom - top) * v
            put(img, g, px, py, turned=v > .5 + 1e-6)
    return C.down(img)


# --- backs -------------------------------------------------------------------------------------
def back_pattern(kind, size, dark, light, accent):
    """The inner picture of a back: each design has its own motif, not only its own colour."""
    w, h = size
    pat = C.vgradient(w, h, light, dark)
    d = ImageDraw.Draw(pat)
    if kind == 'lattice':
        step = C.s(7)
        for k in range(-h, w + h, step):
            d.line((k, 0, k + h, h), fill=accent + (150,), width=C.s(1))
            d.line((k, h, k + h, 0), fill=accent + (150,), width=C.s(1))
    elif kind == 'rings':
        cx, cy = w / 2, h / 2
        for r in range(C.s(4), C.s(90), C.s(6)):
            d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=accent + (170,), width=C.s(1.3))
    elif kind == 'diamonds':
        step = C.s(12)
        for j, y in enumerate(range(-step, h + step, step)):
            for i, x in enumerate(range(-step, w + step, step)):
                ox = step / 2 if j % 2 else 0
                px, py = x + ox, y
                q = step * .42
                d.polygon([(px, py - q), (px + q, py), (px, py + q), (px - q, py)], fill=accent + (120 if (i + j) % 2 else 200,))
    elif kind == 'rays':
        cx, cy = w / 2, h / 2
        for k in range(24):
            a0 = 2 * math.pi * k / 24
            a1 = a0 + math.pi / 24
            R = max(w, h)
            d.polygon([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))], fill=accent + (110,))
    return pat


BACKS = [  # design, dark, light, accent, centre emblem
    ('lattice', (24, 52, 130), (52, 98, 196), (150, 190, 255), 'suits'),
    ('rings', (150, 20, 36), (214, 60, 66), (255, 200, 190), 'star'),
    ('diamonds', (188, 112, 12), (240, 170, 40), (255, 236, 170), 'suits'),
    ('rays', (20, 20, 28), (60, 60, 72), (214, 168, 58), 'crown'),
]


def card_back(design):
    kind, dark, light, accent, emblem = design
    img = C.canvas(CELL_W, CELL_H)
    size = img.size
    img = C.over(img, C.fill_mask(size, body_mask(), (252, 252, 250, 255)))
    img = C.over(img, C.fill_mask(size, body_mask(4), back_pattern(kind, size, dark, light, accent)))
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    d.rounded_rectangle(C.s((x0 + 4, y0 + 4, x1 - 4, y1 - 4)), C.s(RADIUS - 3), outline=accent + (255,), width=C.s(1))
    d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=(120, 120, 120, 255), width=C.s(1))
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    d.ellipse(C.s((mx - 16, my - 16, mx + 16, my + 16)), fill=dark + (255,), outline=(255, 255, 255, 240), width=C.s(2))
    white = (255, 255, 255, 255)
    if emblem == 'suits':
        for i, sym in enumerate(SUITS):
            a = math.pi / 4 + i * math.pi / 2 - math.pi / 2
            put(img, glyph(sym, C.SANS, 9, white), mx + 7 * math.cos(a), my + 7 * math.sin(a))
    elif emblem == 'star':
        put(img, glyph('\u2605', C.SANS, 22, white), mx, my)
    else:
        crown(d, mx, my - 7, 20, 13, 'king', gold=accent, dark=(255, 240, 200))
    return C.down(img)


# --- marks -------------------------------------------------------------------------------------
def special_mark():
    """A gold medal with a star, drawn over the back of a covered special card."""
    img = C.canvas(CELL_W, CELL_H)
    mx, my = CELL_W / 2, CELL_H / 2
    r = 20
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((mx - r, my - r + 2, mx + r, my + r + 2)), fill=255)
    img = C.over(img, C.shadow(m, C.s(2), 0.5))
    d = ImageDraw.Draw(img)
    # ribbon tails under the medal
    d.polygon(C.s([(mx - 12, my + 8), (mx - 4, my + 10), (mx - 10, my + 30), (mx - 14, my + 25), (mx - 19, my + 27)]), fill=(200, 40, 50, 255))
    d.polygon(C.s([(mx + 12, my + 8), (mx + 4, my + 10), (mx + 10, my + 30), (mx + 14, my + 25), (mx + 19, my + 27)]), fill=(200, 40, 50, 255))
    d.ellipse(C.s((mx - r, my - r, mx + r, my + r)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(2))
    d.ellipse(C.s((mx - r + 4, my - r + 4, mx + r - 4, my + r - 4)), fill=C.GOLD_LIGHT + (255,))
    put(img, glyph('\u2605', C.SANS, 24, (196, 60, 30, 255)), mx, my)
    return C.down(img)


def highlight():
    """A warm glow filling the cell's margin; the card body is drawn over its middle."""
    m = Image.new('L', (C.s(CELL_W), C.s(CELL_H)), 0)
    x0, y0, x1, y1 = BODY
    ImageDraw.Draw(m).rounded_rectangle(C.s((x0 - 2, y0 - 2, x1 + 2, y1 + 2)), C.s(RADIUS + 2), fill=255)
    glow = m.filter(ImageFilter.GaussianBlur(C.s(2.2)))
    glow = Image.eval(glow, lambda v: min(255, int(v * 2.2)))
    layer = Image.new('RGBA', m.size, (255, 214, 64, 255))
    layer.putalpha(glow)
    return C.down(layer)


def joker_face():
    """A jester's head with a three-pointed belled cap: no suit, so it reads as the joker."""
    img = C.canvas(CELL_W, CELL_H)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    purple = (120, 40, 150)
    green = (30, 150, 80)
    # cap: three floppy points with bells
    hy = my + 2
    pts = [((mx - 14, hy - 8), (mx - 26, hy - 20), (mx - 20, hy - 30)),
           ((mx - 6, hy - 12), (mx, hy - 36), (mx + 6, hy - 12)),
           ((mx + 14, hy - 8), (mx + 26, hy - 20), (mx + 20, hy - 30))]
    cols = [purple, (220, 40, 60), green]
    tips = [(mx - 24, hy - 31), (mx, hy - 37), (mx + 24, hy - 31)]
    for (a, b, c), cc, (tx, ty) in zip(pts, cols, tips):
        d.polygon(C.s([(mx - 16, hy - 4), a, (tx, ty), c if cc != cols[1] else b, (mx + 16, hy - 4)]), fill=cc + (255,), outline=(40, 20, 40, 255), width=C.s(.8))
        d.ellipse(C.s((tx - 3, ty - 3, tx + 3, ty + 3)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(.8))
    d.rectangle(C.s((mx - 17, hy - 6, mx + 17, hy)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(.8))
    # face with a wide smile and a ruff collar
    fr = 12
    for k in range(7):
        a = math.pi * k / 6
        cx, cy = mx + 14 * math.cos(a), hy + 20 + 4 * math.sin(a)
        d.ellipse(C.s((cx - 5, cy - 4, cx + 5, cy + 4)), fill=(255, 255, 255, 255), outline=purple + (255,), width=C.s(.8))
    d.ellipse(C.s((mx - fr, hy, mx + fr, hy + 2 * fr)), fill=SKIN + (255,), outline=(120, 80, 50, 255), width=C.s(.8))
    for ex in (mx - 4.5, mx + 4.5):
        d.ellipse(C.s((ex - 1.3, hy + 7, ex + 1.3, hy + 10)), fill=(30, 30, 40, 255))
    d.ellipse(C.s((mx - 2, hy + 11, mx + 2, hy + 15)), fill=(220, 60, 70, 255))
    d.arc(C.s((mx - 7, hy + 10, mx + 7, hy + 20)), 15, 165, fill=(150, 30, 40, 255), width=C.s(1.2))
    f = C.SANS_BOLD
    put(img, glyph('JOKER', f, 10, purple + (255,)), mx, y1 - 11)
    put(img, glyph('\u2605', C.SANS, 12, purple + (255,)), x0 + 10, y0 + 11)
    put(img, glyph('\u2605', C.SANS, 12, purple + (255,)), x1 - 10, y0 + 11)
    return C.down(img)


def bonus_mark():
    img = C.canvas(CELL_W, CELL_H)
    x0, y0, x1, y1 = BODY
    cx, cy, r = x1 - 12, y0 + 36, 10
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((cx - r + 1, cy - r + 2, cx + r + 1, cy + r + 2)), fill=255)
    img = C.over(img, C.shadow(m, C.s(1.5), 0.55))
    d = ImageDraw.Draw(img)
    d.ellipse(C.s((cx - r, cy - r, cx + r, cy + r)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(1))
    d.ellipse(C.s((cx - r + 3, cy - r + 3, cx + r - 3, cy + r - 3)), outline=C.GOLD_LIGHT + (255,), width=C.s(1))
    put(img, glyph('$', C.SANS_BOLD, 11, C.GOLD_DARK + (255,)), cx, cy)
    return C.down(img)


def card_slot():
    """The outline of an empty pile place, one card in size."""
    img = C.canvas(CELL_W, CELL_H)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), fill=(255, 255, 255, 40), outline=(255, 255, 255, 150), width=C.s(2))
    return C.down(img)


def sheet(fs):
    cells = [empty_cell() for _ in range(COLS * ROWS)]
    for v in range(52):
        cells[v] = value_face(fs, v)
    for i, b in enumerate(BACKS):
        cells[52 + i] = card_back(b)
    cells[64] = cells[52]
    cells[65] = face_base(fs)
    cells[66] = face_base(fs, special=True)
    cells[67] = special_mark()
    cells[68] = highlight()
    cells[70] = joker_face()
    cells[71] = bonus_mark()
    out = Image.new('RGBA', (CELL_W * COLS, CELL_H * ROWS), (0, 0, 0, 0))
    for i, c in enumerate(cells):
        out.paste(c, ((i % COLS) * CELL_W, (i // COLS) * CELL_H))
    return out


def main():
    for fs in FACE_SETS:
        C.save_png(sheet(fs), C.DIR_CARDS, fs['file'])
    C.save_png(card_slot(), C.DIR_GUI, 'card_slot.png')


if __name__ == '__main__':
    main()
