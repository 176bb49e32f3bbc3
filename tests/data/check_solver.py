#!/usr/bin/python3
"""Checks the level solver's rules on small hand-made levels: the value queue, fixed values, the pair
and chain matches, reserve passes, the chain's last stock card, and the rules its table must keep."""
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'data'))
import solve_levels as S  # noqa: E402

FAILED = []


def expect(name, got, want):
    if got != want:
        FAILED.append(name)
        print('FAIL %s: got %r, expected %r' % (name, got, want))
    else:
        print('ok   %s' % name)


def level(cards, stock=0, passes=0, deck=''):
    """cards: (id, special, assignedValue, [ids over it]); "under" lists follow from "over"."""
    under = {c[0]: [] for c in cards}
    for card_id, _, _, over in cards:
        for o in over:
            under[o].append(card_id)
    xml = ['<level levelNumber="1" numberOfCardsInStockPile="%d" numberOfReservePiles="%d" deck="%s">'
           % (stock, passes, deck)]
    for card_id, special, value, over in cards:
        xml.append('<card id="%d" zLayer="0" x="0" y="0" angle="0" assignedValue="%d" isSpecial="%s">%s%s</card>'
                   % (card_id, value, 'true' if special else 'false',
                      ''.join('<over>%d</over>' % o for o in over), ''.join('<under>%d</under>' % u for u in under[card_id])))
    xml.append('</level>')
    return S.Level(ET.fromstring(''.join(xml)))


def main():
    # The value queue: the four suits of each rank in a row in the pair variant, refilled after 52.
    pair = S.queue_values(53, False)
    expect('pair queue', pair[:9] + [pair[52]], [0, 13, 26, 39, 1, 14, 27, 40, 2, 0])
    expect('pair queue deals every value once', sorted(pair[:52]), list(range(52)))
    expect('chain queue', S.queue_values(53, True)[50:], [50, 51, 0])

    # Fixed values survive the shuffle; the first "deck" value is the top of the stock.
    lv = level([(0, True, 7, []), (1, False, -1, [])], stock=3, deck='5 17')
    seen = set()
    for seed in range(40):
        tableau, stock = S.deal(lv, False, S.Rng(seed))
        expect_ok = tableau[0] == 7 and stock[:2] == [5, 17]
        if not expect_ok:
            seen.add('bad')
        seen.add(tableau[1])
    expect('fixed values kept, deck on top', 'bad' in seen, False)
    expect('dealt values vary', len(seen) > 1, True)

    # Pair: same rank matches, the next rank does not; a slot card pairs with a tableau card.
    two = level([(0, True, -1, []), (1, True, -1, [])])
    expect('pair of one rank', S.play_pair(two, [0, 13], []), True)
    expect('no pair of two ranks', S.play_pair(two, [0, 1], []), False)
    one = level([(0, True, -1, [])], stock=1)
    expect('pair with a slot card', S.play_pair(one, [5], [18]), True)

    # Reserve passes: the special lies under a card; the card that frees it and the special's partner
    # are dealt into different slots and the partner is buried until the slots go back to the stock.
    covered = level([(0, True, -1, [1]), (1, False, -1, [])], stock=4, passes=1)
    expect('covered special, one pass', S.play_pair(covered, [0, 5], [13, 7, 8, 18]), False)
    covered2 = level([(0, True, -1, [1]), (1, False, -1, [])], stock=4, passes=2)
    expect('covered special, two passes', S.play_pair(covered2, [0, 5], [13, 7, 8, 18]), True)

    # Chain: one rank up or down, the highest and lowest ranks follow each other, same rank does not.
    single = level([(0, True, -1, [])], stock=1)
    for name, special, first, want in (('chain one up', 1, 0, True), ('chain one down', 4, 5, True),
                                       ('chain wraps', 12, 13, True), ('chain same rank', 13, 0, False),
                                       ('chain two apart', 5, 0, False)):
        expect(name, S.play_chain(single, [special], [first]), want)
    # The last stock card is still played on before the level ends.
    last = level([(0, True, -1, [])], stock=2)
    expect('chain plays the last stock card', S.play_chain(last, [1], [7, 0]), True)
    # A covered card is taken only once the card over it is gone.
    chained = level([(0, True, -1, [1]), (1, False, -1, [])], stock=1)
    expect('chain uncovers', S.play_chain(chained, [2, 1], [0]), True)
    expect('chain cannot take a covered card', S.play_chain(chained, [1, 5], [0]), False)

    # The table's rules.
    def pack(folder, pairs, chains):
        return [(folder, 'level%02d.xml' % (i + 1), p, c) for i, (p, c) in enumerate(zip(pairs, chains))]
    falling = [0.9, 0.85, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1]
    expect('falling rates pass', S.rule_errors(pack('Pack03', falling, falling)), [])
    never = list(falling)
    never[4] = 0.0
    expect('a level never won fails', len(S.rule_errors(pack('Pack01', never, falling))), 1)
    rising = list(falling)
    rising[6] = 0.9
    expect('a rise fails', len(S.rule_errors(pack('Pack03', falling, rising))), 1)
    flat = [0.5] * 10
    expect('flat rates fail', len(S.rule_errors(pack('Pack04', flat, falling))), 1)
    expect('opening packs are rated as well', len(S.rule_errors(pack('Pack02', flat, falling))), 1)
    harder_first = pack('Pack01', falling, falling) + pack('Pack02', [0.95] + falling[1:], falling)
    expect('the first level of the game is the easiest', len(S.rule_errors(harder_first)), 1)

    # The generated packs' levels as shipped pass the frame checks; a card moved into the HUD band
    # and a cover link dropped are found.
    res = os.path.join(HERE, '..', '..', 'Resources')
    expect('shipped frames', S.frame_errors(res), [])
    with tempfile.TemporaryDirectory() as tmp:
        for n in (1, 2, 3):
            shutil.copytree(os.path.join(res, 'Pack%02d' % n), os.path.join(tmp, 'Pack%02d' % n))
        path = os.path.join(tmp, 'Pack03', 'level05.xml')
        tree = ET.parse(path)
        cards = tree.getroot().findall('card')
        cards[-1].set('y', '90')
        cards[0].set('x', '60')
        cards[0].set('y', '260')
        victim = next(c for c in cards if c.find('over') is not None)
        victim.remove(victim.find('over'))
        tree.write(path)
        errors = S.frame_errors(tmp)
        expect('card in the HUD band found', any('leaves the card area' in e for e in errors), True)
        expect('dropped cover found', any('the cover lists say otherwise' in e for e in errors), True)
        expect('card under the tool buttons found', any('lies under the HUD' in e for e in errors), True)
        # The tutorial's card covered by a card laid over it.
        path = os.path.join(tmp, 'Pack01', 'level01.xml')
        tree = ET.parse(path)
        cards = tree.getroot().findall('card')
        tutorial = next(c for c in cards if c.get('id') == str(S.TUTORIAL_CARD))
        ET.SubElement(tutorial, 'over').text = cards[-1].get('id')
        tree.write(path)
        expect('covered tutorial card found', any('the tutorial has the player take card' in e for e in S.frame_errors(tmp)),
               True)
    return 1 if FAILED else 0


if __name__ == '__main__':
    sys.exit(main())
