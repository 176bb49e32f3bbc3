#!/usr/bin/python3
"""Plays every shipped level by the game's rules over many seeded deals and reports its win rates.

  solve_levels.py [--res RESOURCES] [--deals N] [--write TABLE] [--check TABLE] [--verbose]

With --write the table of win rates is written (by default Resources/level_rates.txt); with --check
it is recomputed with the deal count and seed that the table records and compared, and the rules
below are enforced; the exit status is 1 when the table differs or a rule is broken. Without either
the table is printed.

The rules that are played (the game's own, without boosters):
  - Values. Every card of the level, the tableau in file order and then the stock cards, takes the
    next value of the value queue: in the pair variant 0, 13, 26, 39, 1, 14, ... (the four suits of
    each rank in a row, ranks ascending), in the chain variant 0, 1, 2, ..., 51; the queue starts
    full again when it runs empty. Then the values of all cards are shuffled and dealt to the cards
    again; a card whose level entry fixes its value ("assignedValue" other than -1, or a stock card
    named by the level's "deck") keeps its own value, so the value it drew is lost.
  - Covering. A card can be taken while no card lies over it (its "over" list, less the cards
    already removed). Removing a card uncovers the cards named in its "under" list. A covered card
    shows its back: the strategy never looks at its value before it is uncovered.
  - Stock. The first card of "deck" lies on top of the stock. A deal moves the top stock card into
    each slot in turn (pair: the template player's "player_slots_amount" in player.xml, which is
    2; chain: one slot); only the top card of a slot can be taken.
  - Pair. Two free cards (tableau or slot tops) of the same rank are removed together. When a deal
    is asked of an empty stock and a reserve pass is left (numberOfReservePiles, at least 1, counts
    the passes), the slots give their cards back to the stock (the first slot's cards from its top
    down, then the next slot's) and play goes on; with no pass left the level ends.
  - Chain. The first stock card is dealt into the slot at the start and is the current card. A free
    tableau card one rank above or below the current card (the highest and the lowest rank follow
    each other) is removed onto the slot and becomes current; a deal puts the next stock card on the
    slot. Reserve passes do not exist in the chain variant: when a deal is asked of an empty stock
    the level ends. (The last stock card can still be played on: the level ends at the deal that
    finds the stock empty, not at the deal that empties it.)
  - Win. A level is won when every special card is removed. A level without special cards is won.
No jokers, reshuffles, undos or bonuses are used.

The strategy is greedy and does not look ahead into covered cards:
  - pair: of the pairs that can be removed, the one with the most special cards, then the one that
    frees the most cards, then the one that uses slot cards (which a deal would bury); a deal only
    when no pair is left;
  - chain: of the cards that follow the current card, the one that starts the longest run through
    the cards that are face up now (a short search), counting special cards and freed cards first;
    a deal only when no card follows.

Each deal is seeded from the level's place (pack folder, file) and the deal's number with the
generator below, so the figures are the same on every machine and every run.

What the table must satisfy (checked by --check):
  1. every shipped level, in both variants, is won in at least one deal (rate > 0);
  2. in each pack the rates fall in both variants: the mean of the three last levels is at least
     FALL_MIN below the mean of the three first levels, and no level's rate exceeds the mean of the
     levels before it (all of them) by more than RISE_TOLERANCE.
  3. every level has exactly ten special cards and numberOfReservePiles >= 2, so that it is a
     bowling frame as well, keeps its cards in the card area of level_geometry.py (inside the frame,
     below the HUD band, above the stock row, clear of the HUD's tool buttons, bonus meter and
     bowling frame panel), and its "over"/"under" lists say exactly which cards
     of a higher layer overlap which cards of a lower one.
  4. the first level of the first pack, where a new player starts and the tutorial plays, has the
     highest mean of the pair and chain rates of all levels, and its card TUTORIAL_CARD (the one the
     tutorial has the player take after the first deal) lies free at the start, and none of its cards
     lies under a panel that the tutorial shows in it (level_geometry.tutorial_panels).
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_RES = os.path.normpath(os.path.join(HERE, '..', '..', 'Resources'))
TABLE_NAME = 'level_rates.txt'
DEALS = 400
SEED = 20261213
PAIR_SLOTS = 2  # when the template player does not say
FALL_MIN = 0.10
RISE_TOLERANCE = 0.05
FIRST_RATED_PACK = 1
TUTORIAL_CARD = 5
COLUMNS = 13
WORKERS = 4


class Rng:
    """splitmix64: small, fast and the same everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def text_seed(text):
    """FNV-1a of a text: a stable seed part (Python's hash() is salted per run)."""
    h = 0xCBF29CE484222325
    for byte in text.encode('utf-8'):
        h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


class Level:
    """The parts of a level file that the rules use."""

    def __init__(self, root, name=''):
        self.name = name

        def num(value, default=0):
            try:
                return int(float(value))
            except (TypeError, ValueError):
                return default
        self.number = num(root.get('levelNumber'))
        self.stock = num(root.get('numberOfCardsInStockPile'))
        self.passes = max(1, num(root.get('numberOfReservePiles')))
        self.deck = [int(w) for w in (root.get('deck') or '').split()]
        cards = [c for c in root if c.tag == 'card']
        self.ids = [num(c.get('id')) for c in cards]
        index = {}
        for i, card_id in enumerate(self.ids):
            index.setdefault(card_id, i)
        self.fixed = [num(c.get('assignedValue'), -1) for c in cards]
        self.special = [(c.get('isSpecial') or '').strip().lower() in ('true', '1') for c in cards]
        # Indices of the cards over and under each card; ids that name no card are ignored.
        self.over = [[index[num(o.text)] for o in c.findall('over') if num(o.text, None) in index] for c in cards]
        self.under = [[index[num(u.text)] for u in c.findall('under') if num(u.text, None) in index] for c in cards]
        self.zlayer = [num(c.get('zLayer')) for c in cards]

    @staticmethod
    def load(path, name=''):
        return Level(ET.parse(path).getroot(), name)


def queue_values(count, chain):
    """The first count values of the card set's value queue, in creation order."""
    key = (count, chain)
    if key not in _QUEUES:
        _QUEUES[key] = tuple(_queue_values(count, chain))
    return list(_QUEUES[key])


_QUEUES = {}


def _queue_values(count, chain):
    out = []
    queue = []
    stride = 13
    while len(out) < count:
        if not queue:
            queue = list(range(52))
            stride = 13
        if chain:
            out.append(queue.pop(0))
            continue
        n = len(queue)
        if n % 4 == 0:
            stride -= 1
            pos = 0
        else:
            pos = (4 - n % 4) * stride
        out.append(queue.pop(pos))
    return out


def deal(level, chain, rng):
    """Values of the tableau cards and of the stock cards (stock top first) of one deal."""
    n = len(level.ids)
    fixed = list(level.fixed) + [level.deck[k] if k < len(level.deck) else -1 for k in range(level.stock)]
    values = queue_values(n + level.stock, chain)
    # A card that fixes its value shows it from its creation, and that value takes part in the shuffle.
    values = [f if f != -1 else v for v, f in zip(values, fixed)]
    rng.shuffle(values)
    values = [f if f != -1 else v for v, f in zip(values, fixed)]
    return values[:n], values[n:]


class Table:
    """The tableau of one deal: values, covers and removals."""

    def __init__(self, level, values):
        self.level = level
        self.values = values
        self.over = [set(o) for o in level.over]
        self.removed = [False] * len(values)
        self.specials_left = sum(level.special)
        # The cards that can be taken now, kept as cards are removed.
        self.free = {i for i in range(len(values)) if not self.over[i]}

    def free_cards(self):
        return sorted(self.free)

    def freed_by(self, cards):
        """Cards that removing all of the given cards would free."""
        gone = set(cards)
        out = 0
        seen = set()
        for c in cards:
            for u in self.level.under[c]:
                if u in seen or self.removed[u] or u in gone:
                    continue
                if self.over[u] and self.over[u] <= gone:
                    seen.add(u)
                    out += 1
        return out

    def remove(self, c):
        self.removed[c] = True
        self.free.discard(c)
        if self.level.special[c]:
            self.specials_left -= 1
        for u in self.level.under[c]:
            self.over[u].discard(c)
            if not self.over[u] and not self.removed[u]:
                self.free.add(u)


def play_pair(level, tableau_values, stock_values, slots=PAIR_SLOTS):
    t = Table(level, tableau_values)
    if t.specials_left == 0:
        return True
    stock = list(reversed(stock_values))  # the top is the end of the list
    piles = [[] for _ in range(slots)]
    passes_left = level.passes - 1
    special = level.special
    while True:
        # Every card that can be taken: ('t', index) for the tableau, ('s', slot) for slot tops.
        free = t.free_cards()
        avail = [(t.values[c] % COLUMNS, 't', c) for c in free]
        avail += [(pile[-1] % COLUMNS, 's', k) for k, pile in enumerate(piles) if pile]
        best = None
        by_rank = {}
        for entry in avail:
            by_rank.setdefault(entry[0], []).append(entry)
        for group in by_rank.values():
            if len(group) < 2:
                continue
            for i in range(len(group)):
                for j in range(i + 1, len(group)):
                    a, b = group[i], group[j]
                    table_cards = [e[2] for e in (a, b) if e[1] == 't']
                    specials = sum(1 for c in table_cards if special[c])
                    slot_cards = 2 - len(table_cards)
                    score = (specials, t.freed_by(table_cards), slot_cards, -len(table_cards))
                    if best is None or score > best[0]:
                        best = (score, a, b)
        if best is not None:
            for _, where, what in (best[1], best[2]):
                if where == 't':
                    t.remove(what)
                else:
                    piles[what].pop()
            if t.specials_left == 0:
                return True
            continue
        if stock:
            for pile in piles:
                if not stock:
                    break
                pile.append(stock.pop())
            continue
        if passes_left > 0 and any(piles):
            passes_left -= 1
            # Each slot's cards leave from the top down onto the stock, first slot first.
            for pile in piles:
                while pile:
                    stock.append(pile.pop())
            continue
        return False


def longest_run(rank, faces, used, depth):
    """Longest run of face-up ranks (each used once) that follows rank: a bounded search."""
    if depth == 0:
        return 0
    best = 0
    for k, r in enumerate(faces):
        if k in used:
            continue
        d = (r - rank) % COLUMNS
        if d == 1 or d == COLUMNS - 1:
            used.add(k)
            best = max(best, 1 + longest_run(r, faces, used, depth - 1))
            used.discard(k)
            if best >= depth:
                break
    return best


def play_chain(level, tableau_values, stock_values):
    t = Table(level, tableau_values)
    if t.specials_left == 0:
        return True
    stock = list(stock_values)
    stock.reverse()
    if not stock:
        return False
    current = stock.pop() % COLUMNS
    special = level.special
    while True:
        free = t.free_cards()
        faces = [t.values[c] % COLUMNS for c in free]
        best = None
        for k, c in enumerate(free):
            d = (faces[k] - current) % COLUMNS
            if d != 1 and d != COLUMNS - 1:
                continue
            run = longest_run(faces[k], faces, {k}, 6)
            score = (special[c], t.freed_by([c]) + run, run)
            if best is None or score > best[0]:
                best = (score, c)
        if best is not None:
            c = best[1]
            t.remove(c)
            current = t.values[c] % COLUMNS
            if t.specials_left == 0:
                return True
            continue
        if stock:
            current = stock.pop() % COLUMNS
            continue
        return False


def template_slots(res):
    """The slots a new player has: "player_slots_amount" of the template player."""
    try:
        root = ET.parse(os.path.join(res, 'data', 'share', 'main', 'other', 'player.xml')).getroot()
    except (OSError, ET.ParseError):
        return PAIR_SLOTS
    entries = list(root.iter())
    for i, el in enumerate(entries[:-1]):
        if el.tag == 'key' and el.text == 'player_slots_amount':
            try:
                return max(1, int(entries[i + 1].text))
            except (TypeError, ValueError):
                break
    return PAIR_SLOTS


def rates(level, deals, seed, place, slots=PAIR_SLOTS):
    """(pair rate, chain rate) of a level over the given number of deals."""
    base = text_seed(place) ^ seed
    won = [0, 0]
    for d in range(deals):
        for chain in (0, 1):
            rng = Rng(base + d * 2 + chain)
            tableau, stock = deal(level, bool(chain), rng)
            if play_chain(level, tableau, stock) if chain else play_pair(level, tableau, stock, slots):
                won[chain] += 1
    return won[0] / deals, won[1] / deals


def shipped_levels(res):
    """(folder, file, path) of every level of every pack, in pack and level order."""
    out = []
    n = 1
    while os.path.isdir(os.path.join(res, 'Pack%02d' % n)):
        folder = 'Pack%02d' % n
        n += 1
        description = os.path.join(res, folder, 'Description.xml')
        levels = ET.parse(description).getroot().find('levels')
        for entry in (levels if levels is not None else []):
            out.append((folder, entry.get('file', ''), os.path.join(res, folder, entry.get('file', ''))))
    return out


def level_rates(job):
    folder, file, path, deals, seed, slots = job
    return rates(Level.load(path, folder + '/' + file), deals, seed, folder + '/' + file, slots)


def compute(res, deals, seed):
    """The table's rows. The levels are played side by side in worker processes where the machine
    allows it: each level's figures depend on the level alone, so the table is the same."""
    slots = template_slots(res)
    levels = shipped_levels(res)
    jobs = [(folder, file, path, deals, seed, slots) for folder, file, path in levels]
    try:
        import concurrent.futures
        with concurrent.futures.ProcessPoolExecutor(max_workers=min(WORKERS, os.cpu_count() or 1)) as pool:
            figures = list(pool.map(level_rates, jobs))
    except (ImportError, OSError, NotImplementedError):
        figures = [level_rates(job) for job in jobs]
    return [(folder, file, pair, chain) for (folder, file, _), (pair, chain) in zip(levels, figures)]


def format_table(rows, deals, seed):
    lines = ['# Win rates of the shipped levels: tools/data/solve_levels.py plays each level by the',
             '# rules, without boosters, over seeded deals (see its description). Written by',
             '# "solve_levels.py --write"; the data tests recompute it with "--check".',
             'deals %d' % deals,
             'seed %d' % seed,
             '# pack     level          pair    chain']
    for folder, file, pair, chain in rows:
        lines.append('%-10s %-14s %.4f  %.4f' % (folder, file, pair, chain))
    return '\n'.join(lines) + '\n'


def read_table(path):
    deals = seed = None
    rows = []
    with open(path, encoding='utf-8') as fh:
        for line in fh:
            words = line.split()
            if not words or words[0].startswith('#'):
                continue
            if words[0] == 'deals':
                deals = int(words[1])
            elif words[0] == 'seed':
                seed = int(words[1])
            else:
                rows.append((words[0], words[1], float(words[2]), float(words[3])))
    return deals, seed, rows


def rule_errors(rows):
    """The rules of the description, broken by these rows."""
    errors = []
    for folder, file, pair, chain in rows:
        for name, rate in (('pair', pair), ('chain', chain)):
            if rate <= 0:
                errors.append('%s/%s: never won in the %s variant' % (folder, file, name))
    packs = {}
    for folder, file, pair, chain in rows:
        packs.setdefault(folder, []).append((file, pair, chain))
    if rows:
        first = rows[0]
        easiest = max(rows, key=lambda r: r[2] + r[3])
        if first[2] + first[3] < easiest[2] + easiest[3]:
            errors.append('%s/%s: the first level of the game is harder than %s/%s (mean of the pair and chain '
                          'rates)' % (first[0], first[1], easiest[0], easiest[1]))
    for folder, levels in sorted(packs.items()):
        if int(folder[4:]) < FIRST_RATED_PACK:
            continue
        for column, name in ((1, 'pair'), (2, 'chain')):
            series = [level[column] for level in levels]
            if len(series) < 6:
                errors.append('%s: %d levels; a rated pack has at least six' % (folder, len(series)))
                break
            first, last = sum(series[:3]) / 3, sum(series[-3:]) / 3
            if first - last < FALL_MIN:
                errors.append('%s: %s rates fall from %.3f to %.3f (first and last three levels); '
                              'they must fall by %.2f' % (folder, name, first, last, FALL_MIN))
            for i in range(1, len(series)):
                before = sum(series[:i]) / i
                if series[i] > before + RISE_TOLERANCE:
                    errors.append('%s/%s: %s rate %.3f rises above the mean %.3f of the levels before it'
                                  % (folder, levels[i][0], name, series[i], before))
    return errors


def frame_errors(res):
    """Every level of the generated packs is also a bowling frame (ten pins, two passes at least),
    lies in the card area, and covers as it is drawn."""
    import level_geometry as geometry  # the card geometry the generator lays levels out with
    errors = []
    for n, (folder, file, path) in enumerate(shipped_levels(res)):
        if int(folder[4:]) < FIRST_RATED_PACK:
            continue
        where = '%s/%s' % (folder, file)
        level = Level.load(path)
        if n == 0 and (TUTORIAL_CARD not in level.ids or level.over[level.ids.index(TUTORIAL_CARD)]):
            errors.append('%s: the tutorial has the player take card %d, which is not free' % (where, TUTORIAL_CARD))
        panels = geometry.tutorial_panels(res) if n == 0 else []
        if sum(level.special) != 10:
            errors.append('%s: %d special cards; a bowling frame has ten' % (where, sum(level.special)))
        if level.passes < 2:
            errors.append('%s: fewer than two reserve passes' % where)
        cards = [{'x': float(c.get('x', '0')), 'y': float(c.get('y', '0')), 'angle': float(c.get('angle', '0'))}
                 for c in ET.parse(path).getroot().findall('card')]
        for i, card in enumerate(cards):
            xs, ys = zip(*geometry.corners(card))
            if (min(xs) < geometry.FRAME_LEFT or max(xs) > geometry.FRAME_RIGHT
                    or min(ys) < geometry.FRAME_TOP or max(ys) > geometry.FRAME_BOTTOM):
                errors.append('%s: card %d leaves the card area (HUD band, stock row or frame)' % (where, level.ids[i]))
            elif geometry.under_hud(card):
                errors.append('%s: card %d lies under the HUD (tool buttons, bonus meter or frame panel)'
                              % (where, level.ids[i]))
            elif geometry.under_rects(card, panels):
                errors.append('%s: card %d lies under a panel of the tutorial' % (where, level.ids[i]))
        for i in range(len(cards)):
            for j in range(len(cards)):
                if i == j or level.zlayer[i] <= level.zlayer[j]:
                    continue
                drawn = geometry.overlap(cards[i], cards[j])
                if drawn != (j in level.under[i]) or drawn != (i in level.over[j]):
                    errors.append('%s: card %d %s card %d, but the cover lists say otherwise'
                                  % (where, level.ids[i], 'lies on' if drawn else 'does not lie on', level.ids[j]))
    return errors


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--res', default=DEFAULT_RES)
    parser.add_argument('--deals', type=int, default=DEALS)
    parser.add_argument('--seed', type=int, default=SEED)
    parser.add_argument('--write', nargs='?', const='', default=None)
    parser.add_argument('--check', nargs='?', const='', default=None)
    args = parser.parse_args(argv[1:])
    if args.check is not None:
        path = args.check or os.path.join(args.res, TABLE_NAME)
        deals, seed, old = read_table(path)
        if deals is None or seed is None:
            print('%s: no "deals" or "seed" line' % path)
            return 1
        new = compute(args.res, deals, seed)
        errors = []
        if [(r[0], r[1]) for r in old] != [(r[0], r[1]) for r in new]:
            errors.append('%s lists other levels than the packs hold; run solve_levels.py --write' % path)
        else:
            for a, b in zip(old, new):
                if abs(a[2] - b[2]) > 1e-9 or abs(a[3] - b[3]) > 1e-9:
                    errors.append('%s/%s: table says pair %.4f chain %.4f, the solver %.4f %.4f; '
                                  'run solve_levels.py --write' % (a[0], a[1], a[2], a[3], b[2], b[3]))
        errors += rule_errors(new)
        errors += frame_errors(args.res)
        for e in errors:
            print(e)
        print('%s: %s' % (path, '%d error(s)' % len(errors) if errors else 'ok (%d levels)' % len(new)))
        return 1 if errors else 0
    rows = compute(args.res, args.deals, args.seed)
    text = format_table(rows, args.deals, args.seed)
    if args.write is not None:
        path = args.write or os.path.join(args.res, TABLE_NAME)
        with open(path, 'w', encoding='utf-8') as fh:
            fh.write(text)
    sys.stdout.write(text)
    for e in rule_errors(rows):
        print('rule: ' + e)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
