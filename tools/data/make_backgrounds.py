#!/usr/bin/python3
"""Full-screen backgrounds (1024 by 768), the title logo, the loading animation strip and the
particle sprites. Each background has its own motif and mood; no motif is cut by the picture's edge
or by another, and the pack backgrounds keep their frames below the game's top bar. Particle
sprites are white so that the effect colours tint them; the sparkle has a dark rim of its own."""
import math
import random
from PIL import Image, ImageDraw, ImageFilter
import common as C

W, H = 1024, 768
HUD = 84   # the game's top bar covers this much of a pack background: its frames start below
SUITS = ['\u2660', '\u2665', '\u2666', '\u2663']


def radial(w, h, inner, outer, cx=0.5, cy=0.45, power=1.6):
    sw, sh = 128, 96
    img = Image.new('RGB', (sw, sh))
    px = img.load()
    for y in range(sh):
        for x in range(sw):
            dx, dy = (x / (sw - 1) - cx) * 1.25, (y / (sh - 1) - cy)
            t = min(1.0, (math.hypot(dx, dy) / 0.78) ** power)
            px[x, y] = tuple(int(round(inner[i] + (outer[i] - inner[i]) * t)) for i in range(3))
    return img.resize((w, h), Image.BICUBIC).convert('RGBA')


def vignette(img, strength):
    m = Image.new('L', (W // 4, H // 4), 0)
    ImageDraw.Draw(m).ellipse((-W // 16, -H // 16, W // 4 + W // 16, H // 4 + H // 16), fill=255)
    m = m.filter(ImageFilter.GaussianBlur(20)).resize(img.size, Image.BICUBIC)
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    layer.putalpha(m.point(lambda v: int((255 - v) * strength)))
    return C.over(img, layer)


def glyph_at(layer, ch, cx, cy, size, fill):
    ImageDraw.Draw(layer).text((cx, cy), ch, font=C.font(C.SANS, size), fill=fill, anchor='mm')


def title_bg():
    """Deep evening blue with a warm sunburst behind the logo and a row of suits along the bottom,
    kept clear of the corner buttons; the teal and orange buttons stand out on it."""
    img = radial(W, H, (44, 70, 140), (8, 12, 38), cy=0.38)
    rays = Image.new('L', (W, H), 0)
    d = ImageDraw.Draw(rays)
    cx, cy = W / 2, 300
    for k in range(36):
        a0 = 2 * math.pi * k / 36
        a1 = a0 + math.pi / 36
        d.polygon([(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)), (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))], fill=255)
    fade = Image.new('L', (W, H), 0)
    ImageDraw.Draw(fade).ellipse((cx - 200, cy - 200, cx + 200, cy + 200), fill=255)
    fade = fade.filter(ImageFilter.GaussianBlur(160))
    rays = Image.composite(rays, Image.new('L', (W, H), 0), fade).point(lambda v: v * 34 // 255)
    layer = Image.new('RGBA', (W, H), (255, 236, 170, 0))
    layer.putalpha(rays)
    img = C.over(img, layer)
    glow = Image.new('L', (W, H), 0)
    ImageDraw.Draw(glow).ellipse((cx - 260, cy - 150, cx + 260, cy + 150), fill=255)
    glow = glow.filter(ImageFilter.GaussianBlur(90)).point(lambda v: v * 60 // 255)
    layer = Image.new('RGBA', (W, H), (255, 220, 140, 0))
    layer.putalpha(glow)
    img = C.over(img, layer)
    suits = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    for i in range(8):  # evenly spaced, whole, none touching
        glyph_at(suits, SUITS[i % 4], 232 + i * 80, 728, 30, (255, 236, 170, 46))
    img = C.over(img, suits)
    return vignette(img, 0.45).convert('RGB')


def felt_bg():
    """Pack 1, the club: green baize with a stitched border and a suit in each corner."""
    img = radial(W, H, (30, 124, 84), (8, 52, 34))
    d = ImageDraw.Draw(img)
    m = 26
    d.rounded_rectangle((m, HUD, W - m, H - m), 26, outline=(230, 214, 150, 90), width=2)
    x0, y0, x1, y1 = m + 9, HUD + 9, W - m - 9, H - m - 9
    for x in range(x0 + 30, x1 - 30, 16):
        d.line((x, y0, x + 8, y0), fill=(240, 226, 170, 70), width=2)
        d.line((x, y1, x + 8, y1), fill=(240, 226, 170, 70), width=2)
    for y in range(y0 + 30, y1 - 30, 16):
        d.line((x0, y, x0, y + 8), fill=(240, 226, 170, 70), width=2)
        d.line((x1, y, x1, y + 8), fill=(240, 226, 170, 70), width=2)
    corners = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    for i, (cx, cy) in enumerate(((x0 + 8, y0 + 8), (x1 - 8, y0 + 8), (x0 + 8, y1 - 8), (x1 - 8, y1 - 8))):
        glyph_at(corners, SUITS[i], cx, cy, 22, (240, 226, 170, 110))
    img = C.over(img, corners)
    return vignette(img, 0.35).convert('RGB')


def night_bg():
    """Pack 2, the night crossing: a starry navy sky over the dark sea, a crescent moon."""
    img = Image.new('RGBA', (W, H))
    img.paste(C.vgradient(W, H, (10, 18, 48, 255), (36, 66, 120, 255)), (0, 0))
    rng = random.Random(22)
    stars = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(stars)
    for gy in range(0, 520, 52):   # one star per cell of a grid, jittered: none overlap
        for gx in range(0, W, 64):
            x, y = gx + rng.uniform(10, 54), gy + rng.uniform(10, 42)
            r = rng.choice((0.8, 1.0, 1.2, 1.6, 2.0))
            a = rng.randrange(90, 220)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 250, 230, a))
    img = C.over(img, stars.filter(ImageFilter.GaussianBlur(0.5)))
    # crescent moon: a disc with a second, sky-coloured disc cut out of it
    moon = Image.new('L', (W, H), 0)
    md = ImageDraw.Draw(moon)
    mx, my, r = 936, 160, 40
    md.ellipse((mx - r, my - r, mx + r, my + r), fill=255)
    md.ellipse((mx - r + 22, my - r - 10, mx + r + 22, my + r - 10), fill=0)
    halo = moon.filter(ImageFilter.GaussianBlur(18)).point(lambda v: v * 110 // 255)
    for m, col in ((halo, (255, 240, 200)), (moon, (252, 244, 214))):
        layer = Image.new('RGBA', (W, H), col + (0,))
        layer.putalpha(m)
        img = C.over(img, layer)
    # the sea: a few long soft swells below the horizon
    sea = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    sd = ImageDraw.Draw(sea)
    sd.rectangle((0, 600, W, H), fill=(8, 22, 52, 255))
    for k, y in enumerate(range(618, H, 30)):
        pts = [(x, y + 5 * math.sin(x / 70.0 + k)) for x in range(0, W + 8, 8)]
        sd.line(pts, fill=(120, 160, 220, 70 - k * 8), width=2)
    img = C.over(img, sea)
    return vignette(img, 0.3).convert('RGB')


def deco_bg():
    """Pack 3, the grand salon: plum velvet, a faint harlequin weave and a gold deco frame with
    fans in its corners."""
    img = radial(W, H, (104, 46, 110), (30, 10, 40))
    weave = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(weave)
    step = 48
    q = step * 0.42   # diamonds apart from each other, and only whole ones inside the frame
    for j in range(H // step + 2):
        for i in range(W // step + 2):
            cx, cy = i * step, j * step
            if (i + j) % 2 and cx - q > 40 and cx + q < W - 40 and cy - q > HUD + 12 and cy + q < H - 40:
                d.polygon([(cx, cy - q), (cx + q, cy), (cx, cy + q), (cx - q, cy)], fill=(255, 255, 255, 8))
    img = C.over(img, weave)
    gold = (226, 186, 96)
    frame = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(frame)
    m = 28
    d.rectangle((m, HUD, W - m, H - m), outline=gold + (150,), width=2)
    d.rectangle((m + 8, HUD + 8, W - m - 8, H - m - 8), outline=gold + (90,), width=1)
    for (cx, cy, start) in ((m + 8, HUD + 8, 0), (W - m - 8, HUD + 8, 90), (W - m - 8, H - m - 8, 180), (m + 8, H - m - 8, 270)):
        for r in (56, 42, 28):   # a quarter fan of rings and rays in each inner corner
            d.arc((cx - r, cy - r, cx + r, cy + r), start, start + 90, fill=gold + (120,), width=2)
        for k in range(1, 6):
            a = math.radians(start + k * 15)
            d.line((cx + 14 * math.cos(a), cy + 14 * math.sin(a), cx + 56 * math.cos(a), cy + 56 * math.sin(a)), fill=gold + (90,), width=1)
    img = C.over(img, frame)
    return vignette(img, 0.3).convert('RGB')


def loading_bg():
    """Quiet and dark, so the logo and the turning suits carry the screen."""
    img = radial(W, H, (22, 92, 86), (4, 22, 26), cy=0.42)
    return vignette(img, 0.5).convert('RGB')


def splash():
    """The studio's card, shown first over the loading screen and faded away."""
    img = radial(W, H, (30, 44, 74), (6, 10, 22), cy=0.5)
    d = ImageDraw.Draw(img)
    d.text((W / 2, H / 2 - 20), 'Tarnisk', font=C.font(C.SERIF_BOLD, 96), fill=C.CREAM + (255,), anchor='mm')
    d.text((W / 2, H / 2 + 60), 'G A M E S', font=C.font(C.SANS, 28), fill=C.GOLD_LIGHT + (255,), anchor='mm')
    return vignette(img, 0.4).convert('RGB')


def logo():
    w, h = 640, 250
    img = C.canvas(w, h)
    # a fan of three cards behind the title
    for i, ang in enumerate((-16, 0, 16)):
        card = C.canvas(70, 98)
        cd = ImageDraw.Draw(card)
        cd.rounded_rectangle(C.s((2, 2, 68, 96)), C.s(8), fill=(255, 255, 252, 255), outline=(160, 160, 160, 255), width=C.s(1))
        suit = SUITS[(i + 1) % 4]
        # hearts and diamonds red, spades and clubs black, as on the cards
        col = (200, 30, 45, 255) if suit in ('\u2665', '\u2666') else (33, 33, 40, 255)
        cd.text(C.s((35, 52)), suit, font=C.font(C.SANS, C.s(44)), fill=col, anchor='mm')
        card = card.rotate(-ang, resample=Image.BICUBIC, expand=True)
        img.alpha_composite(card, (C.s(w / 2) - card.width // 2 + C.s(ang * 3.2), C.s(2)))
    d = ImageDraw.Draw(img)
    title = C.font(C.SERIF_BOLD, C.s(78))
    d.text(C.s((w / 2 + 3, 150 + 4)), 'Tarnisk', font=title, fill=(0, 0, 0, 110), anchor='mm')
    d.text(C.s((w / 2, 150)), 'Tarnisk', font=title, fill=C.GOLD_LIGHT + (255,), anchor='mm',
           stroke_width=C.s(3), stroke_fill=C.GOLD_DARK + (255,))
    sub = C.font(C.SANS_BOLD, C.s(34))
    d.text(C.s((w / 2, 222)), 'S O L I T A I R E', font=sub, fill=C.CREAM + (255,), anchor='mm',
           stroke_width=C.s(2), stroke_fill=(20, 40, 50, 255))
    return C.down(img)


def spinner(frames=8, sz=64):
    cells = []
    for f in range(frames):
        img = C.canvas(sz, sz)
        d = ImageDraw.Draw(img)
        for i in range(frames):
            a = 2 * math.pi * i / frames - math.pi / 2
            age = (f - i) % frames
            alpha = int(255 * max(0.18, 1 - age / frames * 1.2))
            x, y = sz / 2 + 22 * math.cos(a), sz / 2 + 22 * math.sin(a)
            d.text(C.s((x, y)), SUITS[i % 4], font=C.font(C.SANS, C.s(15)), fill=C.GOLD_LIGHT + (alpha,), anchor='mm')
        cells.append(C.down(img))
    return C.strip(cells)


def particle(kind, sz=32):
    img = C.canvas(sz, sz)
    d = ImageDraw.Draw(img)
    c = sz / 2
    if kind == 'glow':
        m = Image.new('L', img.size, 0)
        ImageDraw.Draw(m).ellipse(C.s((6, 6, sz - 6, sz - 6)), fill=255)
        m = m.filter(ImageFilter.GaussianBlur(C.s(4)))
        img = Image.new('RGBA', img.size, (255, 255, 255, 0))
        img.putalpha(m)
    elif kind == 'star':
        d.text(C.s((c, c + 1)), '\u2605', font=C.font(C.SANS, C.s(30)), fill=(255, 255, 255, 255), anchor='mm')
    elif kind == 'sparkle':
        # a four-pointed star with a dark rim baked in: tinted by the particle colour the rim stays
        # dark, so the sparkle shows over a white card as well as over the felt (it is drawn with
        # ordinary blending, not added to what lies below)
        def star(r_out, r_in):
            pts = []
            for i in range(8):
                r = r_out if i % 2 == 0 else r_in
                a = math.pi / 4 * i - math.pi / 2
                pts.append((c + r * math.cos(a), c + r * math.sin(a)))
            return pts
        glow = Image.new('L', img.size, 0)
        ImageDraw.Draw(glow).ellipse(C.s((c - 7, c - 7, c + 7, c + 7)), fill=150)
        glow = glow.filter(ImageFilter.GaussianBlur(C.s(3)))
        layer = Image.new('RGBA', img.size, (255, 255, 255, 0))
        layer.putalpha(glow)
        img = C.over(img, layer)
        d = ImageDraw.Draw(img)
        d.polygon(C.s(star(15.5, 4.6)), fill=(70, 44, 10, 255))
        d.polygon(C.s(star(13, 3.2)), fill=(255, 255, 255, 255))
    elif kind == 'coin':
        d.ellipse(C.s((3, 3, sz - 3, sz - 3)), fill=C.GOLD + (255,), outline=C.GOLD_DARK + (255,), width=C.s(2))
        d.text(C.s((c, c)), '$', font=C.font(C.SANS_BOLD, C.s(16)), fill=C.GOLD_DARK + (255,), anchor='mm')
    return C.down(img)


def confetti(frames=4, sz=16):
    cells = []
    for f in range(frames):
        img = C.canvas(sz, sz)
        sq = math.cos(math.pi * f / frames)  # the piece turns over: its width shrinks and grows
        hw = max(0.8, 6 * abs(sq))
        ImageDraw.Draw(img).rectangle(C.s((sz / 2 - hw, sz / 2 - 4, sz / 2 + hw, sz / 2 + 4)), fill=(255, 255, 255, 255))
        cells.append(C.down(img))
    return C.strip(cells)


def main():
    t = C.DIR_TITLE
    C.save_png(title_bg(), t, 'bg_title.png')
    C.save_png(felt_bg(), t, 'bg_game_green.png')
    C.save_png(night_bg(), t, 'bg_game_blue.png')
    C.save_png(deco_bg(), t, 'bg_game_purple.png')
    C.save_png(loading_bg(), t, 'bg_loading.png')
    C.save_png(splash(), t, 'splash_studio.png')
    C.save_png(logo(), t, 'logo.png')
    C.save_png(spinner(), t, 'loading_spinner.png')
    for kind in ('glow', 'star', 'sparkle', 'coin'):
        C.save_png(particle(kind), C.DIR_FX, 'particle_%s.png' % kind)
    C.save_png(confetti(), C.DIR_FX, 'particle_confetti.png')


if __name__ == '__main__':
    main()
