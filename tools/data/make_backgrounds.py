#!/usr/bin/python3
"""Full-screen backgrounds (1024 by 768), the title logo, the loading animation strip and the
particle sprites. Particle sprites are white so that the effect colours tint them."""
import math
import random
from PIL import Image, ImageDraw, ImageFilter
import common as C

W, H = 1024, 768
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


def watermark(img, rng, count, alpha, sizes):
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for i in range(count):
        f = C.font(C.SANS, rng.choice(sizes))
        d.text((rng.randrange(0, img.width), rng.randrange(0, img.height)), SUITS[i % 4], font=f,
               fill=(255, 255, 255, alpha), anchor='mm')
    return C.over(img, layer.filter(ImageFilter.GaussianBlur(1)))


def lattice(img, step, alpha):
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for k in range(-img.height, img.width + img.height, step):
        d.line((k, 0, k + img.height, img.height), fill=(255, 255, 255, alpha), width=1)
        d.line((k, img.height, k + img.height, 0), fill=(255, 255, 255, alpha), width=1)
    return C.over(img, layer)


def background(inner, outer, seed, marks=True, grid=False):
    img = radial(W, H, inner, outer)
    if grid:
        img = lattice(img, 48, 10)
    if marks:
        img = watermark(img, random.Random(seed), 18, 16, [60, 90, 130])
    return img.convert('RGB')


def logo():
    w, h = 640, 250
    img = C.canvas(w, h)
    # a fan of three cards behind the title
    for i, ang in enumerate((-16, 0, 16)):
        card = C.canvas(70, 98)
        cd = ImageDraw.Draw(card)
        cd.rounded_rectangle(C.s((2, 2, 68, 96)), C.s(8), fill=(255, 255, 252, 255), outline=(160, 160, 160, 255), width=C.s(1))
        col = (200, 30, 45, 255) if i != 1 else (33, 33, 40, 255)
        cd.text(C.s((35, 52)), SUITS[(i + 1) % 4], font=C.font(C.SANS, C.s(44)), fill=col, anchor='mm')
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
        pts = []
        for i in range(8):
            r = 15 if i % 2 == 0 else 3.2
            a = math.pi / 4 * i - math.pi / 2
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        glow = Image.new('L', img.size, 0)
        ImageDraw.Draw(glow).ellipse(C.s((c - 6, c - 6, c + 6, c + 6)), fill=200)
        glow = glow.filter(ImageFilter.GaussianBlur(C.s(3)))
        layer = Image.new('RGBA', img.size, (255, 255, 255, 0))
        layer.putalpha(glow)
        img = C.over(img, layer)
        ImageDraw.Draw(img).polygon(C.s(pts), fill=(255, 255, 255, 255))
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
    C.save_png(background((30, 122, 108), (6, 40, 38), 1), t, 'bg_title.png')
    C.save_png(background((24, 110, 96), (8, 48, 44), 2, marks=False, grid=True), t, 'bg_game_green.png')
    C.save_png(background((40, 84, 140), (10, 24, 52), 3, marks=False, grid=True), t, 'bg_game_blue.png')
    C.save_png(background((70, 40, 96), (20, 10, 34), 4, marks=False, grid=True), t, 'bg_game_purple.png')
    C.save_png(background((18, 80, 72), (4, 24, 24), 5), t, 'bg_loading.png')
    C.save_png(logo(), t, 'logo.png')
    C.save_png(spinner(), t, 'loading_spinner.png')
    for kind in ('glow', 'star', 'sparkle', 'coin'):
        C.save_png(particle(kind), C.DIR_FX, 'particle_%s.png' % kind)
    C.save_png(confetti(), C.DIR_FX, 'particle_confetti.png')


if __name__ == '__main__':
    main()
