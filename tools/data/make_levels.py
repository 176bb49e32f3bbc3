#!/usr/bin/python3
"""Makes the level packs Pack01 to Pack06 of the data tree: six packs of ten levels.

  make_levels.py [RESOURCES_FOLDER]     (default: Resources/ beside tools/)

Every level is laid out from a shape (peaks, pyramids, walls, spirals, diamonds, arches, columns,
rings) and has exactly ten special cards and at least two reserve passes, so that the one tree
serves the pair and chain editions and is a valid bowling frame (ten pins) as well. "levelNumber"
counts from 1 within each pack: the bowling edition scores a pack's tenth level as its tenth frame.

Cards lie inside the 1024 by 768 frame, clear of the top 80 pixels (the HUD) and with their lower
edge above y = 576 (the stock and slot row is centred on y = 640), and clear of the HUD's places in
the card area (the tool buttons on the left, the bonus meter and the bowling frame panel on the
right: level_geometry.HUD_ZONES); a layout is centred, or moved from the centre as little as that
takes. A card lies over every card of a
lower "zLayer" that its rectangle overlaps (84 by 116 pixels, turned by its angle); the "over" and
"under" lists are made from that, so they agree with what is drawn. Cards of one layer never overlap.

Difficulty rises within a pack through the layout, where the special cards lie (on top early, deep
under others later), the size of the stock, fixed values ("assignedValue" of special cards and the
first stock values of "deck"), and fewer reserve passes (never below two). The levels of a pack are
made in the order of their intended difficulty and then ordered by the win rates that
solve_levels.py measures (the mean of the pair and chain rates, highest first), so that the rates
fall within each pack; solve_levels.py --check keeps that true.

Pack01 and Pack02 open the game: small layouts with most special cards on top and large stocks,
so that they are the easiest levels of all. Pack01's first level is also the level of
the tutorial, which has the player take the card with the id TUTORIAL_CARD right after the first
deal: it stays the first level of its pack whatever its rate, and that card must lie free.

The output depends only on this script: the random choices come from fixed seeds (the opening packs
draw from a generator of their own, so adding to them leaves Pack03 to Pack06 as they are). Running
it rewrites the six pack folders and the table of win rates (Resources/level_rates.txt).
"""
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve_levels  # noqa: E402
from level_geometry import FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, corners, overlap, under_hud  # noqa: E402,F401

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_RES = os.path.normpath(os.path.join(HERE, '..', '..', 'Resources'))
SEED = 7001
OPENING_SEED = 7101
TUTORIAL_CARD = solve_levels.TUTORIAL_CARD
SPECIALS = 10
MIN_PASSES = 2
# Deals used to order the levels of a pack (the table itself uses solve_levels.py's own count).
MEASURE_DEALS = 200
MEASURE_SEED = 99


def fit(cards):
    """Places the layout in the card area: centred, or as near the centre as it lies clear of the
    HUD (it must fit as it is)."""
    pts = [p for c in cards for p in corners(c)]
    min_x, max_x = min(p[0] for p in pts), max(p[0] for p in pts)
    min_y, max_y = min(p[1] for p in pts), max(p[1] for p in pts)
    if max_x - min_x > FRAME_RIGHT - FRAME_LEFT or max_y - min_y > FRAME_BOTTOM - FRAME_TOP:
        raise ValueError('layout of %.0f x %.0f does not fit the card area' % (max_x - min_x, max_y - min_y))
    dx = (FRAME_LEFT + FRAME_RIGHT) / 2 - (min_x + max_x) / 2
    dy = (FRAME_TOP + FRAME_BOTTOM) / 2 - (min_y + max_y) / 2
    slack_x = int((FRAME_RIGHT - FRAME_LEFT - (max_x - min_x)) / 2)
    slack_y = int((FRAME_BOTTOM - FRAME_TOP - (max_y - min_y)) / 2)
    steps_x = [s for s in range(-slack_x, slack_x + 1) if s % 2 == 0]
    steps_y = [s for s in range(-slack_y, slack_y + 1) if s % 2 == 0]
    shifts = sorted(((sx, sy) for sx in steps_x for sy in steps_y), key=lambda s: (s[0] * s[0] + s[1] * s[1], s))
    for sx, sy in shifts:
        placed = [dict(c, x=round(c['x'] + dx + sx), y=round(c['y'] + dy + sy)) for c in cards]
        if not any(under_hud(c) for c in placed):
            return placed
    raise ValueError('layout of %.0f x %.0f does not fit beside the HUD' % (max_x - min_x, max_y - min_y))


def card(x, y, z, angle=0.0):
    return {'x': float(x), 'y': float(y), 'z': int(z), 'angle': round(float(angle), 1)}


# --- layouts: each gives cards with a position, a layer and an angle --------------------------
def peaks(count=3, rows=4, dx=88, dy=58):
    """Peaks side by side: the lowest row is on top and free, the tips lie under everything."""
    cards = []
    base = count * (rows - 1) + 1
    for r in range(rows):  # r = 0 is the tip row
        y = r * dy
        z = r
        if r == rows - 1:
            xs = [j * dx for j in range(base)]
        else:
            xs = []
            for p in range(count):
                start = p * (rows - 1) * dx + (rows - 1 - r) * dx / 2
                xs += [start + k * dx for k in range(r + 1)]
        cards += [card(x, y, z) for x in xs]
    return cards


def pyramid(width=6, depth=3, layers=3, dx=92, dy=120):
    """Layers of grids, each smaller one lying on the gaps of the one below; the top is free."""
    cards = []
    for k in range(layers):
        w, d = width - k, depth - k
        if w < 1 or d < 1:
            break
        for i in range(w):
            for j in range(d):
                cards.append(card(i * dx + k * dx / 2, j * dy + k * dy / 2, k))
    return cards


def wall(rows=4, bricks=8, dx=90, dy=56):
    """Rows of bricks, each row half a brick aside; a lower row lies on the row above it."""
    cards = []
    for r in range(rows):
        n = bricks if r % 2 == 0 else bricks - 1
        for i in range(n):
            cards.append(card(i * dx + (r % 2) * dx / 2, r * dy, r))
    return cards


def columns(count=7, height=5, dx=96, dy=34, stagger=0):
    """Columns of overlapping cards; the lowest card of each column is free."""
    cards = []
    for i in range(count):
        h = height + (stagger if i % 2 else 0)
        for k in range(h):
            cards.append(card(i * dx, k * dy, k))
    return cards


def diamond(widths=(1, 2, 3, 4, 3, 2, 1), dx=90, dy=60):
    """Rows of a rhombus, each lying on the rows farther from the middle: the middle row is free."""
    cards = []
    mid = (len(widths) - 1) / 2
    for r, w in enumerate(widths):
        z = int(mid - abs(r - mid))
        for i in range(w):
            cards.append(card((i - (w - 1) / 2) * dx, r * dy, z))
    return cards


def spiral(count=24, start=90.0, gap=70.0, step=130.0, outward_on_top=True):
    """Cards along a spiral, each turned along it; the turns overlap, so the outer turn lies on
    the inner one (or the inner on the outer)."""
    cards = []
    theta = 0.0
    for k in range(count):
        r = start + gap * theta / (2 * math.pi)
        angle = (math.degrees(theta) + 90) % 180 - 90
        z = k if outward_on_top else count - 1 - k
        cards.append(card(r * math.cos(theta) * 1.25, r * math.sin(theta) * 0.75, z, angle))
        theta += step / r
    return cards


def arches(counts=(9, 7, 5), radii=(330, 250, 170), span=150.0, squash=0.7):
    """Concentric arches of cards turned along them, each card lying on the one before; the inner
    arches lie on the outer ones."""
    cards = []
    for layer, (n, radius) in enumerate(zip(counts, radii)):
        for i in range(n):
            a = math.radians(270 - span / 2 + span * i / (n - 1))
            angle = (math.degrees(a) + 90 + 90) % 180 - 90
            cards.append(card(radius * math.cos(a), radius * math.sin(a) * squash, 2 * layer + i % 2, angle))
    return cards


def ring(count=12, radius=190.0, squash=0.85, inner=6, inner_radius=80.0):
    """A ring of cards turned along it, every other card lying on its neighbours, and a smaller
    ring inside, each card lying on the one before and on the outer ring; one card in the middle."""
    cards = []
    for i in range(count):
        a = 2 * math.pi * i / count
        cards.append(card(radius * math.cos(a), radius * math.sin(a) * squash, i % 2,
                          (math.degrees(a) + 90) % 180 - 90))
    for i in range(inner):
        a = 2 * math.pi * (i + 0.5) / inner
        cards.append(card(inner_radius * math.cos(a), inner_radius * math.sin(a) * squash, 2 + i,
                          (math.degrees(a) + 90) % 180 - 90))
    cards.append(card(0, 0, 2 + inner))
    return cards


def rows(counts=(5, 6), dx=88, dy=60):
    """Centred rows of cards, each lying on the row above it: the last row is free. A first row
    shorter than the second keeps the first card of the second row free at a small id."""
    cards = []
    for r, n in enumerate(counts):
        cards += [card((i - (n - 1) / 2) * dx, r * dy, r) for i in range(n)]
    return cards


def combine(*parts):
    """Several layouts side by side: (cards, x offset, y offset, layer offset) each."""
    out = []
    for cards, ox, oy, oz in parts:
        for c in cards:
            out.append(card(c['x'] + ox, c['y'] + oy, c['z'] + oz, c['angle']))
    return out


# --- a level ------------------------------------------------------------------------------------
class Built:
    def __init__(self, cards):
        # Ids follow the layers, then the rows, then left to right.
        cards = sorted(cards, key=lambda c: (c['z'], c['y'], c['x']))
        self.cards = cards
        n = len(cards)
        self.over = [[] for _ in range(n)]
        self.under = [[] for _ in range(n)]
        for i in range(n):
            for j in range(n):
                if i == j or not overlap(cards[i], cards[j]):
                    continue
                if cards[i]['z'] == cards[j]['z']:
                    raise ValueError('cards %d and %d of one layer overlap' % (i, j))
                if cards[i]['z'] > cards[j]['z']:
                    self.over[j].append(i)
                    self.under[i].append(j)
        # Depth: how many cards lie above a card, counting the cards above those as well.
        self.depth = []
        for i in range(n):
            seen, todo = set(), list(self.over[i])
            while todo:
                k = todo.pop()
                if k not in seen:
                    seen.add(k)
                    todo += self.over[k]
            self.depth.append(len(seen))


def choose_specials(built, t, rng):
    """Ten special cards: from the least covered cards at t = 0 to the most covered at t = 1."""
    n = len(built.cards)
    order = sorted(range(n), key=lambda i: (built.depth[i], rng.below(1000)))
    spare = n - SPECIALS
    start = int(round(t * spare))
    window = order[max(0, start - 3): min(n, start + SPECIALS + 3)]
    rng.shuffle(window)
    return set(window[:SPECIALS]) if len(window) >= SPECIALS else set(order[:SPECIALS])


def level_xml(number, built, specials, fixed, stock, passes, deck, bonus):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<level levelNumber="%d" numberOfBonusCards="%d" numberOfCardsInStockPile="%d" '
             'numberOfReservePiles="%d" deck="%s">' % (number, bonus, stock, passes, ' '.join(map(str, deck)))]
    for i, c in enumerate(built.cards):
        angle = ('%g' % c['angle']) if c['angle'] else '0'
        lines.append('\t<card id="%d" zLayer="%d" x="%d" y="%d" angle="%s" assignedValue="%d" isSpecial="%s">'
                     % (i, c['z'], c['x'], c['y'], angle, fixed.get(i, -1), 'true' if i in specials else 'false'))
        for u in built.under[i]:
            lines.append('\t\t<under>%d</under>' % u)
        for o in built.over[i]:
            lines.append('\t\t<over>%d</over>' % o)
        lines.append('\t</card>')
    lines.append('</level>')
    return '\n'.join(lines) + '\n'


def make_level(plan, rng):
    """plan: (layout cards, difficulty t in 0..1, stock, passes, fixed specials, fixed deck values)."""
    cards, t, stock, passes, fixed_specials, deck_count = plan
    built = Built(fit(cards))
    specials = choose_specials(built, t, rng)
    fixed = {}
    # Fixed special values of the highest rank, two of each in turn. In the pair variant the value
    # queue deals the ranks in ascending order, so a level of fewer than 49 cards is dealt no card
    # of that rank: such a special pairs only with another fixed one, or with a card that draws the
    # fixed value in the shuffle (fixed values take part in it). In the chain variant it needs the
    # highest rank but one or the lowest rank next to it.
    ordered = sorted(specials, key=lambda i: (-built.depth[i], i))
    for k, i in enumerate(ordered[:fixed_specials]):
        fixed[i] = 12 - (k // 2) + 13 * (k % 4)
    deck = [rng.below(52) for _ in range(deck_count)]
    bonus = max(0, 3 - int(t * 3))
    return built, specials, fixed, stock, max(MIN_PASSES, passes), deck, bonus


# --- the packs ----------------------------------------------------------------------------------
def opening(cards, t, stock, passes):
    """A level plan of the opening packs. Its stock is raised until the level and the stock hold a
    multiple of four cards: the value queue then deals every rank it reaches four times, so no
    special card is left the odd card of its rank in the pair variant."""
    return (cards, t, stock + (-(len(cards) + stock)) % 4, passes, 0, 0)


def opening_plans():
    """Pack01 and Pack02 as pack_plans gives the others, with their in-app keys and the note at the
    top of their description. The first plan of Pack01 is the tutorial's level."""
    P = []
    P.append(('Pack01', 'pack_01_name', 40, 40, 'bg_game_green.png', '', 'The first pack: open from the start.', [
        opening(rows((5, 6)), 0.0, 41, 3),
        opening(pyramid(4, 2, 2), 0.0, 28, 3),
        opening(columns(5, 2), 0.0, 28, 3),
        opening(peaks(2, 3), 0.05, 30, 3),
        opening(wall(2, 7), 0.05, 30, 3),
        opening(arches((7, 5), (300, 220)), 0.1, 30, 3),
        opening(diamond((2, 3, 4, 3, 2)), 0.15, 26, 3),
        opening(rows((4, 5, 6)), 0.25, 22, 3),
        opening(pyramid(5, 3, 2), 0.5, 18, 2),
        opening(columns(6, 3), 0.45, 18, 2),
    ]))
    P.append(('Pack02', 'pack_02_name', 45, 45, 'bg_game_blue.png', 'pack02_unlock all_packs_unlock',
              'The second pack: opens when the first reaches its score.', [
        opening(rows((5, 6, 7)), 0.1, 30, 3),
        opening(peaks(2, 4), 0.15, 28, 3),
        opening(wall(3, 7), 0.2, 28, 3),
        opening(spiral(14), 0.25, 26, 3),
        opening(diamond((1, 2, 3, 4, 3, 2, 1)), 0.3, 26, 3),
        opening(ring(10, 170, 0.85, 3, 70), 0.3, 26, 3),
        opening(pyramid(5, 3, 3), 0.35, 24, 3),
        opening(arches((7, 5, 3), (300, 220, 140)), 0.4, 24, 3),
        opening(combine((pyramid(3, 2, 2), -260, 0, 0), (pyramid(3, 2, 2), 260, 0, 0)), 0.45, 24, 2),
        opening(rows((6, 7, 8)), 0.5, 22, 2),
    ]))
    return P


def pack_plans():
    """Per pack: folder, text key of its name (the texts are in data/en/strings.xml: "Peaks and
    Pyramids", "Brick by Brick", "Spirals", "Grand Tour"), score_2_win,
    score_2_win_mobile, background, in-app keys, the note at the top of the description (None: the
    note that it is made here), and ten level plans in rising intended difficulty. A pack's
    total is the number of special cards removed in its levels (at most 100 outside bowling).

    The pack total that opens the next pack is 40 in Pack01 and five more in each pack after it.
    The game asks score_2_win_mobile of an edition that sells products (every shipped edition does)
    and score_2_win of one that sells none: both carry the same number, so every edition asks the
    same."""
    P = []
    P.append(('Pack03', 'pack_03_name', 50, 50, 'bg_game_purple.png', '', None, [
        (pyramid(5, 3, 3), 0.0, 24, 3, 0, 0),
        (peaks(2, 4), 0.05, 24, 3, 0, 0),
        (diamond((1, 2, 3, 4, 3, 2, 1)), 0.1, 24, 3, 0, 0),
        (peaks(3, 4), 0.2, 24, 3, 0, 0),
        (pyramid(6, 3, 3), 0.3, 22, 3, 0, 1),
        (peaks(3, 4), 0.4, 22, 2, 0, 1),
        (diamond((2, 3, 4, 5, 4, 3, 2)), 0.5, 22, 2, 1, 1),
        (pyramid(7, 3, 3), 0.55, 20, 2, 1, 2),
        (peaks(3, 4), 0.65, 20, 2, 2, 2),
        (pyramid(5, 4, 4), 0.7, 20, 2, 2, 2),
    ]))
    P.append(('Pack04', 'pack_04_name', 55, 55, 'bg_game_green.png', '', None, [
        (wall(3, 8), 0.0, 24, 3, 0, 0),
        (columns(7, 3), 0.05, 24, 3, 0, 0),
        (wall(4, 7), 0.15, 24, 3, 0, 0),
        (columns(8, 4), 0.25, 22, 3, 0, 1),
        (wall(4, 9), 0.35, 22, 2, 0, 1),
        (columns(7, 4, stagger=1), 0.45, 22, 2, 1, 1),
        (wall(5, 7), 0.5, 20, 2, 1, 2),
        (columns(9, 4, dx=92), 0.6, 20, 2, 1, 2),
        (wall(6, 7), 0.65, 20, 2, 2, 2),
        (columns(8, 5, stagger=1), 0.7, 18, 2, 2, 2),
    ]))
    P.append(('Pack05', 'pack_05_name', 60, 60, 'bg_game_blue.png', '', None, [
        (arches((7, 5, 3), (300, 220, 140)), 0.0, 24, 3, 0, 0),
        (spiral(18), 0.05, 24, 3, 0, 0),
        (ring(12, 180, 0.85, 6, 80), 0.1, 24, 3, 0, 0),
        (arches((9, 7, 5), (330, 250, 170)), 0.2, 24, 3, 0, 1),
        (spiral(22, outward_on_top=False), 0.3, 22, 2, 0, 1),
        (ring(14, 200, 0.9, 7, 90), 0.4, 22, 2, 1, 1),
        (arches((9, 7, 5, 3), (340, 260, 180, 100)), 0.45, 22, 2, 1, 2),
        (spiral(26), 0.5, 20, 2, 1, 2),
        (ring(16, 210, 0.95, 8, 95), 0.6, 20, 2, 2, 2),
        (spiral(26, outward_on_top=False), 0.65, 20, 2, 2, 2),
    ]))
    P.append(('Pack06', 'pack_06_name', 65, 65, 'bg_game_purple.png', '', None, [
        (combine((pyramid(3, 2, 2), -260, 0, 0), (pyramid(3, 2, 2), 260, 0, 0)), 0.05, 24, 3, 0, 0),
        (peaks(3, 4), 0.15, 24, 3, 0, 1),
        (combine((columns(3, 4), -300, 0, 0), (diamond((1, 2, 3, 2, 1)), 120, 40, 0)), 0.25, 22, 3, 0, 1),
        (wall(5, 7), 0.35, 22, 2, 1, 1),
        (combine((columns(2, 4), -250, 0, 0), (spiral(10), 150, 0, 0)), 0.45, 22, 2, 1, 2),
        (pyramid(7, 3, 3), 0.5, 20, 2, 1, 2),
        (diamond((3, 4, 5, 6, 5, 4, 3)), 0.6, 20, 2, 2, 2),
        (peaks(4, 3), 0.65, 20, 2, 2, 2),
        (wall(6, 7), 0.5, 20, 2, 1, 2),
        (pyramid(5, 4, 4), 0.7, 20, 2, 1, 3),
    ]))
    return P


PACK_GUI = """\t<GUI>
\t\t<IMAGE ID="1">
\t\t\t<FILE>data/share/image/gui panel_large.png</FILE>
\t\t\t<SIZE>200 150</SIZE>
\t\t\t<CONTEXT>
\t\t\t\t<WLABEL ID="2" FONT="data/share/font font_medium.xml" FONT_TEXTURE="data/share/font font_medium.png" TEXT="%s" HOT_SPOT="4" FONT_COLOR="FF233040">
\t\t\t\t\t<POSITION>0 -35</POSITION>
\t\t\t\t</WLABEL>
\t\t\t\t<IMAGE ID="4">
\t\t\t\t\t<FILE>data/share/image/gui icon_star.png</FILE>
\t\t\t\t\t<POSITION>-45 15</POSITION>
\t\t\t\t</IMAGE>
\t\t\t\t<WLABEL ID="3" FONT="data/share/font font_medium.xml" FONT_TEXTURE="data/share/font font_medium.png" TEXT="" HOT_SPOT="4" FONT_COLOR="FF233040">
\t\t\t\t\t<POSITION>20 15</POSITION>
\t\t\t\t</WLABEL>
\t\t\t\t<WLABEL ID="5" FONT="data/share/font font_small.xml" FONT_TEXTURE="data/share/font font_small.png" TEXT="pack_score_caption" HOT_SPOT="4" FONT_COLOR="FF233040">
\t\t\t\t\t<POSITION>0 55</POSITION>
\t\t\t\t</WLABEL>
\t\t\t</CONTEXT>
\t\t</IMAGE>
\t</GUI>"""

# One item of the level pages: the level's button with its number (2) and score (3).
LEVEL_ITEM = """\t\t<level file="%s" size="84 88" spaces="/">
\t\t\t<GUI>
\t\t\t\t<BUTTON5 ID="1" TEXTURE="data/share/image/gui button_level.png">
\t\t\t\t\t<CONTEXT>
\t\t\t\t\t\t<WLABEL ID="2" FONT="data/share/font font_large.xml" FONT_TEXTURE="data/share/font font_large.png" TEXT="" HOT_SPOT="4">
\t\t\t\t\t\t\t<POSITION>0 -14</POSITION>
\t\t\t\t\t\t</WLABEL>
\t\t\t\t\t\t<WLABEL ID="3" FONT="data/share/font font_small.xml" FONT_TEXTURE="data/share/font font_small.png" TEXT="" HOT_SPOT="4">
\t\t\t\t\t\t\t<POSITION>0 22</POSITION>
\t\t\t\t\t\t</WLABEL>
\t\t\t\t\t</CONTEXT>
\t\t\t\t</BUTTON5>
\t\t\t</GUI>
\t\t</level>"""


def description_xml(folder, key, score, mobile, background, inapp, note, files):
    made = 'Made by tools/data/make_levels.py; edit the script, not this file.'
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- %s -->' % (made if note is None else note + ' ' + made),
             '<pack name="%s" name_in_game="%s" score_2_win="%d" score_2_win_mobile="%d" '
             'background="data/share/image/title %s" size="200 150" show_lvl_number="true" '
             'inapp_key="%s">' % (folder, key, score, mobile, background, inapp),
             PACK_GUI % key,
             '\t<levels cols="5" rows="2" interval_x="24" interval_y="24" turn_type="SLIDE_HORIZONTAL" '
             'turn_speed="1500" turn_offset="1024 768" pos="-170 0">']
    lines += [LEVEL_ITEM % f for f in files]
    lines += ['\t</levels>', '\t<resource_list>', '\t\t<pack/>', '\t</resource_list>', '</pack>']
    return '\n'.join(lines) + '\n'


def build_pack(folder, levels, rng, deals, seed, slots, keep_first=False):
    """The levels of one pack, ordered by their measured rates (easiest first); with keep_first the
    first plan stays first (and must then measure as the easiest)."""
    made = []
    for k, plan in enumerate(levels):
        built, specials, fixed, stock, passes, deck, bonus = make_level(plan, rng)
        text = level_xml(0, built, specials, fixed, stock, passes, deck, bonus)
        level = solve_levels.Level(ET.fromstring(text))
        # Measured under a name of its own, so the order does not depend on the file it ends in.
        pair, chain = solve_levels.rates(level, deals, seed, '%s/candidate%02d' % (folder, k), slots)
        made.append(((pair + chain) / 2, k, built, specials, fixed, stock, passes, deck, bonus, pair, chain))
    made.sort(key=lambda m: (m[1] != 0 if keep_first else 0, -m[0], m[1]))
    return made


def tutorial_errors(made):
    """The tutorial's level: the card it has the player take lies free, and no level of the pack is
    easier."""
    errors = []
    built = made[0][2]
    if TUTORIAL_CARD >= len(built.cards) or built.over[TUTORIAL_CARD]:
        errors.append('the tutorial level has no free card %d' % TUTORIAL_CARD)
    if any(m[0] > made[0][0] for m in made[1:]):
        errors.append('a level of the first pack is easier than the tutorial level')
    return errors


def main(argv):
    res = argv[1] if len(argv) > 1 else DEFAULT_RES
    rng = solve_levels.Rng(SEED)
    # Everything is made before anything is written, so a layout that fails leaves the tree as it was.
    slots = solve_levels.template_slots(res)
    opening = solve_levels.Rng(OPENING_SEED)
    packs = [(plan, build_pack(plan[0], plan[7], opening, MEASURE_DEALS, MEASURE_SEED, slots, plan[0] == 'Pack01'))
             for plan in opening_plans()]
    packs += [(plan, build_pack(plan[0], plan[7], rng, MEASURE_DEALS, MEASURE_SEED, slots)) for plan in pack_plans()]
    errors = tutorial_errors(packs[0][1])
    for e in errors:
        print('tutorial: ' + e)
    if errors:
        return 1
    for (folder, key, score, mobile, background, inapp, note, _), made in packs:
        path = os.path.join(res, folder)
        os.makedirs(path, exist_ok=True)
        for old in os.listdir(path):
            os.remove(os.path.join(path, old))
        files = []
        for number, m in enumerate(made, 1):
            _, k, built, specials, fixed, stock, passes, deck, bonus, pair, chain = m
            file = 'level%02d.xml' % number
            files.append(file)
            with open(os.path.join(path, file), 'w', encoding='utf-8') as fh:
                fh.write(level_xml(number, built, specials, fixed, stock, passes, deck, bonus))
            print('%s/%s: %2d cards, stock %2d, passes %d, made as %2d: pair %.2f chain %.2f'
                  % (folder, file, len(built.cards), stock, passes, k + 1, pair, chain))
        with open(os.path.join(path, 'Description.xml'), 'w', encoding='utf-8') as fh:
            fh.write(description_xml(folder, key, score, mobile, background, inapp, note, files))
    # The committed table of win rates follows the levels.
    rows = solve_levels.compute(res, solve_levels.DEALS, solve_levels.SEED)
    with open(os.path.join(res, solve_levels.TABLE_NAME), 'w', encoding='utf-8') as fh:
        fh.write(solve_levels.format_table(rows, solve_levels.DEALS, solve_levels.SEED))
    errors = solve_levels.rule_errors(rows)
    for e in errors:
        print('rule: ' + e)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
