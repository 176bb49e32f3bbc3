#!/usr/bin/python3
"""Card-face sheets: 13 columns by 6 rows of equal cells.

Cells 0..51 are the value faces (rank = value mod 13, ace first; one suit per row: spades, hearts,
diamonds, clubs), drawn as transparent overlays that lie on the face base. Cells 52..55 are the
card backs (back id 0..3), 64 repeats back 0, 65 is the ordinary face base, 66 the special face
base, 67 the special mark drawn over a covered special card, 68 the highlight glow drawn under a
selected card, 70 the joker overlay and 71 the bonus badge. Every other cell is empty.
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
COURT = {10: '\u265e', 11: '\u265b', 12: '\u265a'}  # knight, queen, king chess figures

FACE_SETS = [
    # name, rank font, suit colours, base colour, border colour, court frame colour
    dict(file='cards_classic.png', rank_font=C.SERIF_BOLD, ten_font=C.COND_BOLD,
         colors=[C.INK, C.RED, C.RED, C.INK], base=(255, 255, 252), border=(170, 170, 165),
         court=(236, 226, 200)),
    dict(file='cards_bright.png', rank_font=C.SANS_BOLD, ten_font=C.COND_BOLD,
         colors=[(30, 30, 36), (214, 36, 48), (30, 110, 210), (20, 140, 70)], base=(255, 255, 255),
         border=(120, 140, 160), court=(222, 236, 246)),
]

BACKS = [((36, 78, 160), (70, 120, 210)), ((168, 34, 44), (214, 74, 80)),
         ((22, 118, 80), (54, 168, 118)), ((96, 48, 140), (146, 96, 196))]


def body_mask(pad=0):
    m = Image.new('L', (C.s(CELL_W), C.s(CELL_H)), 0)
    x0, y0, x1, y1 = BODY
    ImageDraw.Draw(m).rounded_rectangle(C.s((x0 + pad, y0 + pad, x1 - pad, y1 - pad)), C.s(max(1, RADIUS - pad)), fill=255)
    return m


def empty_cell():
    return Image.new('RGBA', (CELL_W, CELL_H), (0, 0, 0, 0))


def face_base(fs, special=False):
    img = C.canvas(CELL_W, CELL_H)
    size = img.size
    if special:
        fill = C.vgradient(size[0], size[1], (255, 244, 205), (246, 220, 150))
        img = C.over(img, C.fill_mask(size, body_mask(), fill))
        d = ImageDraw.Draw(img)
        x0, y0, x1, y1 = BODY
        d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=C.GOLD_DARK + (255,), width=C.s(2))
        d.rounded_rectangle(C.s((x0 + 4, y0 + 4, x1 - 4, y1 - 4)), C.s(RADIUS - 3), outline=C.GOLD + (255,), width=C.s(1))
        # faint stars in the corners mark the goal card even under the value overlay
        f = C.font(C.SANS, C.s(9))
        for (x, y) in ((x1 - 10, y0 + 11), (x0 + 10, y1 - 11)):
            d.text(C.s((x, y)), '\u2605', font=f, fill=C.GOLD + (200,), anchor='mm')
    else:
        img = C.over(img, C.fill_mask(size, body_mask(), fs['base'] + (255,)))
        d = ImageDraw.Draw(img)
        x0, y0, x1, y1 = BODY
        d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=fs['border'] + (255,), width=C.s(1))
    return C.down(img)


def value_face(fs, value):
    rank, suit = value % 13, value // 13
    col = fs['colors'][suit] + (255,)
    img = C.canvas(CELL_W, CELL_H)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    text = RANKS[rank]
    rf = C.font(fs['ten_font'] if len(text) > 1 else fs['rank_font'], C.s(19))
    sf = C.font(C.SANS, C.s(14))
    cx = x0 + 11
    d.text(C.s((cx, y0 + 13)), text, font=rf, fill=col, anchor='mm')
    d.text(C.s((cx, y0 + 29)), SUITS[suit], font=sf, fill=col, anchor='mm')
    # the same index turned upside down in the opposite corner
    corner = C.canvas(22, 40)
    cd = ImageDraw.Draw(corner)
    cd.text(C.s((11, 13)), text, font=rf, fill=col, anchor='mm')
    cd.text(C.s((11, 29)), SUITS[suit], font=sf, fill=col, anchor='mm')
    corner = corner.rotate(180)
    img.alpha_composite(corner, C.s((x1 - 22, y1 - 40)))
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + 2
    if rank in COURT:
        fw, fh = 34, 50
        box = (mx - fw / 2, my - fh / 2, mx + fw / 2, my + fh / 2)
        d.rounded_rectangle(C.s(box), C.s(5), fill=fs['court'] + (255,), outline=col, width=C.s(1))
        d.text(C.s((mx, my - 6)), COURT[rank], font=C.font(C.SANS, C.s(27)), fill=col, anchor='mm')
        d.text(C.s((mx, my + 16)), SUITS[suit], font=C.font(C.SANS, C.s(14)), fill=col, anchor='mm')
    else:
        size = 46 if rank == 0 else 36
        d.text(C.s((mx + 2, my)), SUITS[suit], font=C.font(C.SANS, C.s(size)), fill=col, anchor='mm')
    return C.down(img)


def card_back(colors):
    dark, light = colors
    img = C.canvas(CELL_W, CELL_H)
    size = img.size
    img = C.over(img, C.fill_mask(size, body_mask(), (250, 250, 250, 255)))
    inner = body_mask(4)
    pat = C.vgradient(size[0], size[1], light, dark)
    d = ImageDraw.Draw(pat)
    step = C.s(8)
    for k in range(-size[1], size[0] + size[1], step):   # diagonal lattice
        d.line((k, 0, k + size[1], size[1]), fill=light + (120,), width=C.s(1))
        d.line((k, size[1], k + size[1], 0), fill=light + (120,), width=C.s(1))
    img = C.over(img, C.fill_mask(size, inner, pat))
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    d.rounded_rectangle(C.s((x0 + 4, y0 + 4, x1 - 4, y1 - 4)), C.s(RADIUS - 3), outline=(255, 255, 255, 220), width=C.s(1))
    d.rounded_rectangle(C.s((x0, y0, x1, y1)), C.s(RADIUS), outline=(150, 150, 150, 255), width=C.s(1))
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    d.ellipse(C.s((mx - 17, my - 17, mx + 17, my + 17)), fill=dark + (255,), outline=(255, 255, 255, 235), width=C.s(2))
    f = C.font(C.SANS, C.s(11))
    for i, sym in enumerate(SUITS):
        a = math.pi / 4 + i * math.pi / 2
        d.text(C.s((mx + 8 * math.cos(a), my + 8 * math.sin(a))), sym, font=f, fill=(255, 255, 255, 255), anchor='mm')
    return C.down(img)


def special_mark():
    """A gold medal with a star, drawn over the back of a covered special card."""
    img = C.canvas(CELL_W, CELL_H)
    mx, my = CELL_W / 2, CELL_H / 2
    r = 19
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((mx - r, my - r + 2, mx + r, my + r + 2)), fill=255)
    img = C.over(img, C.shadow(m, C.s(2), 0.5))
    d = ImageDraw.Draw(img)
    d.ellipse(C.s((mx - r, my - r, mx + r, my + r)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(2))
    d.ellipse(C.s((mx - r + 4, my - r + 4, mx + r - 4, my + r - 4)), fill=C.GOLD_LIGHT + (255,))
    d.text(C.s((mx, my + 1)), '\u2605', font=C.font(C.SANS, C.s(26)), fill=(196, 60, 30, 255), anchor='mm')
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
    img = C.canvas(CELL_W, CELL_H)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = BODY
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    purple = (120, 40, 150, 255)
    d.text(C.s((mx, my - 8)), '\u2605', font=C.font(C.SANS, C.s(50)), fill=C.GOLD + (255,), anchor='mm',
           stroke_width=C.s(1), stroke_fill=(196, 60, 30, 255))
    d.text(C.s((mx, my + 26)), 'JOKER', font=C.font(C.SANS_BOLD, C.s(12)), fill=purple, anchor='mm')
    sf = C.font(C.SANS, C.s(15))
    d.text(C.s((x0 + 11, y0 + 13)), '\u2605', font=sf, fill=purple, anchor='mm')
    d.text(C.s((x1 - 11, y1 - 13)), '\u2605', font=sf, fill=purple, anchor='mm')
    return C.down(img)


def bonus_mark():
    img = C.canvas(CELL_W, CELL_H)
    x0, y0, x1, y1 = BODY
    cx, cy, r = x1 - 12, y0 + 13, 10
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((cx - r + 1, cy - r + 2, cx + r + 1, cy + r + 2)), fill=255)
    img = C.over(img, C.shadow(m, C.s(1.5), 0.55))
    d = ImageDraw.Draw(img)
    d.ellipse(C.s((cx - r, cy - r, cx + r, cy + r)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(1))
    d.ellipse(C.s((cx - r + 3, cy - r + 3, cx + r - 3, cy + r - 3)), outline=C.GOLD_LIGHT + (255,), width=C.s(1))
    d.text(C.s((cx, cy)), '$', font=C.font(C.SANS_BOLD, C.s(12)), fill=C.GOLD_DARK + (255,), anchor='mm')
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
