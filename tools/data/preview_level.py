#!/usr/bin/python3
"""A representative frame of a level with its HUD, composed from the shipped images alone, for
looking the art over until the game can show a level itself (not shipped).

Draws a three-peak layout (covered cards show their backs, free cards their faces; a special card,
a covered special card, a joker, a bonus card and a selected card among them), the top bar with
score, multiplier, money and level, the stock and the action buttons, and one frame of the pair
effects (sparkles and points) over the white cards and the felt, once on each pack background.
Usage: preview_level.py [output folder]   (default build/), writes preview_level_<background>.png"""
import math
import os
import random
import sys
from PIL import Image
import common as C
import preview_common as P

BACKGROUNDS = ['bg_game_green', 'bg_game_blue', 'bg_game_purple']


def card(sheet, layers):
    out = Image.new('RGBA', (P.CELL_W, P.CELL_H), (0, 0, 0, 0))
    for i in layers:
        out.alpha_composite(P.cell(sheet, 13, 6, i))
    return out


def tint(img, argb):
    a, r, g, b = ((argb >> 24) & 255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255)
    ch = img.split()
    return Image.merge('RGBA', (ch[0].point(lambda v: v * r // 255), ch[1].point(lambda v: v * g // 255),
                                ch[2].point(lambda v: v * b // 255), ch[3].point(lambda v: v * a // 255)))


def sparkles(base, cx, cy, rng):
    """One frame of "pair_sprite" a quarter of a second in: sprites tinted towards the end colour."""
    sprite = P.image('data/share/fx particle_sparkle.png')
    for i in range(14):
        a = rng.uniform(0, 2 * math.pi)
        dist = rng.uniform(15, 60)
        size = int(rng.uniform(12, 26))
        t = rng.uniform(0, 0.6)
        col = (int(255 * (1 - t * 0.6)) << 24) | (255 << 16) | (int(0xD0 - (0xD0 - 0x80) * t) << 8) | int(0x40 - 0x20 * t)
        s = tint(sprite.resize((size, size), Image.LANCZOS), col).rotate(rng.uniform(0, 360), resample=Image.BICUBIC)
        P.paste_mid(base, s, cx + dist * math.cos(a), cy - dist * math.sin(a))


def frame(bg, sheet_key='data/share/image/cards cards_classic.png', back=52):
    base = P.image('data/share/image/title %s.png' % bg)
    sheet = P.image(sheet_key)
    rng = random.Random(5)
    values = [rng.randrange(52) for _ in range(40)]
    # three peaks: rows 0-2 are covered (backs), row 3 is free (faces)
    rows = [[212, 512, 812], [170, 254, 470, 554, 770, 854], [128 + 84 * i for i in range(9)],
            [86 + 84 * i for i in range(10)]]
    special_back = {(1, 3)}
    k = 0
    for r, xs in enumerate(rows):
        y = 190 + 62 * r
        for j, x in enumerate(xs):
            if r < 3:
                layers = [back] + ([67] if (r, j) in special_back else [])
            else:
                v = values[k]
                k += 1
                layers = [65, v]
                if j == 2:
                    layers = [66, v]            # a special card, face up
                elif j == 5:
                    layers = [65, 70]           # a joker
                elif j == 7:
                    layers = [65, v, 71]        # a bonus card
                elif j == 8:
                    layers = [68, 65, v]        # the selected card of a pair
            if (r, j) in ((2, 4),):
                continue                        # already taken
            P.paste_mid(base, card(sheet, layers), x, y)
    # stock, open card, empty reserve place
    for i in range(4):
        P.paste_mid(base, card(sheet, [back]), 120 + i * 3, 640 - i * 2)
    P.paste_mid(base, card(sheet, [65, values[-1]]), 250, 640)
    P.paste_mid(base, P.image('data/share/image/gui card_slot.png'), 360, 640)
    # the effects of the pair just taken: sparkles over the white cards, the points above them
    sparkles(base, 470, 384, rng)
    large = P.BMFont('font_large')
    large.draw(base, '+250', 470, 318, (255, 200, 60, 255))
    large.draw(base, '+120', 700, 520, (255, 200, 60, 255))   # over the felt
    # HUD: top bar, pause, score, multiplier, money, level; action buttons at the bottom
    base.alpha_composite(P.image('data/share/image/gui bar_top.png'), (0, 0))
    med = P.BMFont('font_medium')
    P.button(base, 'data/share/image/gui button_pause.png', 44, 36)
    med.draw(base, 'Score 12 450', 190, 36, (255, 255, 255, 255), align='center')
    med.draw(base, 'x3', 330, 36, (255, 214, 120, 255))
    P.paste_mid(base, P.image('data/share/image/gui icon_coin.png'), 760, 36)
    med.draw(base, '1 250', 825, 36, (255, 255, 255, 255))
    med.draw(base, 'Level 3', 950, 36, (255, 255, 255, 255))
    P.paste_mid(base, P.image('data/share/image/gui icon_star.png'), 470, 36)
    P.paste_mid(base, P.image('data/share/image/gui icon_star.png'), 520, 36)
    P.paste_mid(base, P.image('data/share/image/gui icon_star_empty.png'), 570, 36)
    for i, name in enumerate(('deal', 'joker', 'shuffle', 'undo')):
        P.button(base, 'data/share/image/gui button_%s.png' % name, 640 + i * 80, 700)
    small = P.BMFont('font_small')
    for i, n in enumerate(('', '2', '1', '3')):
        if n:
            small.draw(base, n, 640 + i * 80 + 24, 676, (255, 255, 255, 255))
    prog = P.cell(P.image('data/share/image/gui progress_green.png'), 2, 1, 0)
    base.alpha_composite(prog, (400, 690))
    return base.convert('RGB')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(C.ROOT, 'build')
    os.makedirs(out, exist_ok=True)
    backs = {'bg_game_green': 52, 'bg_game_blue': 53, 'bg_game_purple': 54}
    sheets = {'bg_game_green': 'cards_classic.png', 'bg_game_blue': 'cards_bright.png', 'bg_game_purple': 'cards_classic.png'}
    for bg in BACKGROUNDS:
        path = os.path.join(out, 'preview_level_%s.png' % bg)
        frame(bg, 'data/share/image/cards ' + sheets[bg], backs[bg]).save(path)
        print(path)


if __name__ == '__main__':
    main()
