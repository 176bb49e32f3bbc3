#!/usr/bin/python3
"""Trophy pictures: for every trophy of trophies_bowling.xml (the other editions' lists are parts of
it) a medal, open (earned) as a 4-frame strip in which a gleam sweeps across it, and closed (not yet
earned) as one dimmed, locked frame.

The medal's face shows the kind of feat, its rim the tier (bronze, silver, gold) and its ribbon the
mode (teal easy, red hard, navy for the rest)."""
from PIL import Image, ImageDraw, ImageChops
import common as C

SIZE = 96      # one frame
FRAMES = 4     # frames of the open picture, side by side

BRONZE = ((236, 170, 110), (170, 96, 44), (112, 60, 24))
SILVER = ((246, 248, 252), (176, 184, 198), (104, 112, 128))
GOLD = (C.GOLD_LIGHT, C.GOLD, C.GOLD_DARK)
TIERS = {1: BRONZE, 2: SILVER, 3: GOLD}
RIBBONS = {'easy': (C.TEAL, C.TEAL_DARK), 'hard': ((190, 40, 52), (120, 20, 30)), 'any': ((60, 84, 140), C.NAVY)}

# (file stem, glyph on the face, tier 1-3, ribbon) in the order of trophies_bowling.xml.
TROPHIES = [
    ('reshuffle01', '\u21c4', 1, 'any'), ('reshuffle02', '\u21c4', 2, 'any'), ('reshuffle03', '\u21c4', 3, 'any'),
    ('joker01', '\u2605', 1, 'any'), ('joker02', '\u2605', 2, 'any'), ('joker03', '\u2605', 3, 'any'),
    ('slots', '\u25a6', 3, 'any'), ('mulligan', '\u21b6', 3, 'any'),
    ('score_max01', '\u2726', 1, 'any'), ('score_max02', '\u2726', 2, 'any'), ('score_max03', '\u2726', 3, 'any'),
    ('score01', '$', 1, 'any'), ('score02', '$', 2, 'any'), ('score03', '$', 3, 'any'),
    ('easy_all_levels', '\u2714', 3, 'easy'), ('hard_all_levels', '\u2714', 3, 'hard'),
    ('packs_normalmode_01', '\u2663', 1, 'easy'), ('packs_normalmode_02', '\u2663', 2, 'easy'),
    ('packs_normalmode_03', '\u2663', 3, 'easy'),
    ('packs_hardmode_01', '\u2660', 1, 'hard'), ('packs_hardmode_02', '\u2660', 2, 'hard'),
    ('packs_hardmode_03', '\u2660', 3, 'hard'),
    ('easy_score01', '\u2665', 1, 'easy'), ('easy_score02', '\u2665', 2, 'easy'), ('easy_score03', '\u2665', 3, 'easy'),
    ('hard_score01', '\u2666', 1, 'hard'), ('hard_score02', '\u2666', 2, 'hard'), ('hard_score03', '\u2666', 3, 'hard'),
]

CX, CY, R = 48, 54, 33  # the medal's centre and radius


def ribbon(img, colors):
    top, bottom = colors
    d = ImageDraw.Draw(img)
    for side in (-1, 1):
        x = CX + side * 12
        poly = [(x - 9, 2), (x + 9, 2), (x + 9 + side * 4, 30), (x - 9 + side * 4, 30)]
        d.polygon(C.s(poly), fill=(top if side < 0 else bottom) + (255,))
        d.line(C.s([(x, 4), (x + side * 4, 28)]), fill=(255, 255, 255, 60), width=C.s(2))


def medal(glyph, tier, mode):
    light, mid, dark = TIERS[tier]
    img = C.canvas(SIZE, SIZE)
    ribbon(img, RIBBONS[mode])
    m = Image.new('L', img.size, 0)
    ImageDraw.Draw(m).ellipse(C.s((CX - R, CY - R, CX + R, CY + R)), fill=255)
    img = C.over(img, C.shadow(m, C.s(3), 0.5, offset=(0, C.s(3))))
    img = C.over(img, C.fill_mask(img.size, m, C.vgradient(img.size[0], img.size[1], light, dark)))
    d = ImageDraw.Draw(img)
    d.ellipse(C.s((CX - R, CY - R, CX + R, CY + R)), outline=dark + (255,), width=C.s(2))
    inner = R - 7
    d.ellipse(C.s((CX - inner, CY - inner, CX + inner, CY + inner)), fill=mid + (255,), outline=light + (255,), width=C.s(1.5))
    f = C.font(C.SANS_BOLD, C.s(30))
    d.text(C.s((CX + 1, CY + 2)), glyph, font=f, fill=dark + (200,), anchor='mm')
    d.text(C.s((CX, CY)), glyph, font=f, fill=(255, 255, 255, 255), anchor='mm')
    # the upper half catches the light
    gl = Image.new('L', img.size, 0)
    ImageDraw.Draw(gl).ellipse(C.s((CX - R + 6, CY - R + 3, CX + R - 6, CY + 2)), fill=55)
    shine = Image.new('RGBA', img.size, (255, 255, 255, 0))
    shine.putalpha(ImageChops.multiply(gl, m))
    return C.down(C.over(img, shine)), m.resize((SIZE, SIZE), Image.LANCZOS)


def gleam(face, mask, frame):
    """The face with a bright diagonal band, at a place that moves with the frame."""
    band = Image.new('L', (SIZE * C.SS, SIZE * C.SS), 0)
    x = 25 + frame * 30
    ImageDraw.Draw(band).polygon(C.s([(x, 0), (x + 14, 0), (x - 26, SIZE), (x - 40, SIZE)]), fill=150)
    band = band.resize((SIZE, SIZE), Image.LANCZOS)
    layer = Image.new('RGBA', (SIZE, SIZE), (255, 255, 255, 0))
    layer.putalpha(ImageChops.multiply(band, mask))
    return C.over(face.copy(), layer)


def closed(face):
    """Not yet earned: grey, dim, with a small lock."""
    r, g, b, a = face.split()
    l = Image.merge('RGB', (r, g, b)).convert('L').point(lambda v: int(60 + v * 0.35))
    out = Image.merge('RGBA', (l, l, l, a.point(lambda v: int(v * 0.75))))
    img = C.canvas(SIZE, SIZE)
    d = ImageDraw.Draw(img)
    lx, ly = 70, 74
    d.rounded_rectangle(C.s((lx - 11, ly - 2, lx + 11, ly + 16)), C.s(3), fill=C.INK + (255,))
    d.arc(C.s((lx - 7, ly - 13, lx + 7, ly + 3)), 180, 360, fill=C.INK + (255,), width=C.s(3))
    d.ellipse(C.s((lx - 2.5, ly + 4, lx + 2.5, ly + 9)), fill=(200, 200, 200, 255))
    return C.over(out, C.down(img))


def main():
    folder = C.DIR_TROPHY
    for stem, glyph, tier, mode in TROPHIES:
        face, mask = medal(glyph, tier, mode)
        C.save_png(C.strip([gleam(face, mask, i) for i in range(FRAMES)]), folder, 'trophy_%s.png' % stem)
        C.save_png(closed(face), folder, 'trophy_%s_closed.png' % stem)


if __name__ == '__main__':
    main()
