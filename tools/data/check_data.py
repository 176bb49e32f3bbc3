#!/usr/bin/python3
"""Checks a game data tree (the folder Resources/) before it is shipped.

  check_data.py [RESOURCES_FOLDER]     (default: Resources/ beside tools/)

What is checked:
  - no file or folder name has a blank (a resource key is "<group> <file>", one blank);
  - every XML file and property list parses;
  - the files the program names exist, and every resource key that a data file names resolves:
    a bare name to a file in the tree's own folder, "<group> <file>" to a file directly in a group
    that is a repository root, the language folder or a folder listed in resource_list.xml;
  - image strips divide into their cells: 5-cell buttons and check boxes, the 13-cell slider,
    2-cell progress bars and page dots, 13 by 6 card sheets, animation and particle grids;
  - bitmap fonts are BMFont XML with exactly one page, and that page exists; every font draws
    every character that a line box (which takes only what its own font draws) can take;
  - every text key a data file uses exists in strings.xml (labels, "word_" values, the HUD
    counters' "effect_text");
  - the level packs Pack01, Pack02, ... (up to the first gap) each have a Description.xml whose level
    files exist in the pack's folder and are level files, and whose "name" is unique; a level file
    holds only "card" elements, whose "assignedValue" is -1 or a card value 0..51 and whose
    "under" and "over" ids name cards of the level and agree (a card over another lists it under
    itself), and its "deck" lists card values 0..51; every level is also a bowling frame: exactly
    ten special cards and "numberOfReservePiles" of two at least;
  - the services' files: every trophy has exactly one condition with a known value type and
    operator and no statistic name, and both pictures; every in-app product is named as its
    product id; a store item's "InAppKey" names a product of each edition's in-app file; the
    leaderboard file maps "money" and "score";
  - every trophy of every edition can be earned there: the game feeds it a statistic (see
    TROPHY_STATISTICS), and the most that statistic can reach with the shipped packs (a pack's total
    is its special cards cleared, or in the bowling edition its bowling score) and the shop's
    steps meets the trophy's condition; each edition's trophy window shows its trophies, in order.
Errors are printed one a line; the exit status is 1 when there is any, else 0.
"""
import os
import plistlib
import re
import struct
import sys
import xml.etree.ElementTree as ET

ROOTS = ['data', 'data/share/main/other', 'data/share/image/gui', 'data/share/image/title']
OTHER = 'data/share/main/other'
# Files that the program itself names by key.
REQUIRED = ['game.plist', OTHER + ' editions.plist', 'data/share/font fonts.xml', OTHER + ' sound.xml',
            'data/share/fx fx.xml', OTHER + ' gCursor.xml', OTHER + ' cards_faces.xml', OTHER + ' ears.xml',
            OTHER + ' resource_list.xml', OTHER + ' shop_items.xml', OTHER + ' screen_loading.xml']
# Windows that the game's code opens by name, with the widget ids it handles, in every edition's
# "scenes" list. The title's free-coins button (8, the offer wall) is not shown on the desktop,
# where no advert network stands behind it.
SCENE_WINDOWS = {'window_background': [], 'window_black_screen': [], 'title_logo': [],
                 'title': [1, 2, 3, 4, 5, 6, 7], 'title_top': [1, 3], 'title_exit': [2, 3, 4],
                 'player_enter_name': [2, 3, 4, 5, 58], 'purchase_success': [], 'money_not_enough': [],
                 'purchase_fail': [],
                 'gameplay_pause': [1, 2, 3, 4, 5], 'gameplay_restart_confirm': [2, 3, 4, 5],
                 'gameplay_levels_confirm': [2, 3, 4, 5], 'gameplay_menu_confirm': [2, 3, 4, 5],
                 'gameplay_score': [1], 'gameplay_finish': [1, 2, 3, 4, 5, 6, 7, 8],
                 'options': [3, 4, 5, 6, 7, 8, 9, 10, 11], 'player_list': [4, 5, 6, 7, 8],
                 'player_confirm_delete': [2, 3, 4, 5], 'help': [2, 3, 4], 'credits': [1]}
# Every level is also a bowling frame: this many special cards (pins) and reserve passes at least.
FRAME_PINS = 10
FRAME_PASSES = 2
RES_EXT = ('.png', '.jpg', '.xml', '.ogg', '.plist', '.wav', '.tga', '.dds', '.bin')

# Attributes and child elements whose value is always a resource key (empty means none).
KEY_FIELDS = {'FILE', 'TEXTURE', 'FONT', 'FONT_TEXTURE', 'LIST_TEXTURE', 'PANEL_TEXTURE', 'SLIDER12_TEXTURE',
              'ROW_TEXTURE', 'PROGRESS', 'RUNNER', 'TX_PANEL', 'TX_BTN', 'path', 'file', 'texture', 'xml', 'image'}
KEY_FIELDS |= {'TX_%d_%d' % (r, c) for r in (1, 2, 3) for c in (1, 2, 3)}
KEY_FIELDS |= {'image_open', 'image_close'}  # trophy pictures named by attribute
# Edition keys whose values are resource keys of data files.
EDITION_FILE_KEYS = ['inapp', 'ad', 'trophies', 'leaderboard', 'tutorial', 'player', 'scenes', 'gameplay_windows',
                     'gameplay_settings']
# Cells side by side of the images that widgets cut into states, by widget node and field.
WIDGET_CELLS = {('BUTTON5', 'TEXTURE'): 5, ('CHECKBOX', 'TEXTURE'): 5, ('SLIDER13', 'TEXTURE'): 13,
                ('PROGRESS_BAR', 'FILE'): 2, ('PROGRESS_BAR', 'TEXTURE'): 2, ('PAGE_NUMBER', 'FILE'): 2,
                ('SIMPLESLIDER', 'PROGRESS'): 2}
# The same by file name, for images that no description uses yet.
NAME_CELLS = [(re.compile(r'^button_.*\.png$'), 5, 1), (re.compile(r'^checkbox.*\.png$'), 5, 1),
              (re.compile(r'^slider.*\.png$'), 13, 1), (re.compile(r'^progress.*\.png$'), 2, 1),
              (re.compile(r'^page_dots.*\.png$'), 2, 1), (re.compile(r'^cards_.*\.png$'), 13, 6)]
PACK_DESCRIPTION = re.compile(r'^Pack\d\d+/Description\.xml$')
TEXT_KEY = re.compile(r'^[A-Za-z][A-Za-z0-9_.]*$')
TROPHY_TYPES = ('bool', 'float', 'int', 'uint')
TROPHY_OPERATORS = ('>', '<', '==', '!=', '>=', '<=')
LEADERBOARDS = ('money', 'score')
UNBOUNDED = float('inf')
# The statistic the game reports to each trophy, by trophy name (the game's code names them: a
# trophy of another name is never reported, so never earned):
#   'count'         a counter that grows without bound while the player plays and buys;
#   'slots'         the deck panel's slots: 2, or the highest step of the shop's slot item;
#   'packs_at_300'  the packs of one difficulty whose total is at least PACK_TROPHY_SCORE;
#   'packs_done'    the packs of one difficulty whose total equals their special cards;
#   'all_won'       true when every pack's total reaches its score to open the next.
# Both difficulties give a pack the same totals, so one figure serves easy and hard.
PACK_TROPHY_SCORE = 300
TROPHY_STATISTICS = {
    'achievements_txt_reshuffle01_name': 'count', 'achievements_txt_reshuffle02_name': 'count',
    'achievements_txt_reshuffle03_name': 'count',
    'achievements_txt_joker01_name': 'count', 'achievements_txt_joker02_name': 'count',
    'achievements_txt_joker03_name': 'count',
    'trophy_slots': 'slots',
    'achievements_txt_mulligan_name': 'count',
    # the best run of levels ended with a strike (every special card with the first deck); a
    # level can be played again, so the run has no end
    'achievements_txt_score_max01_name': 'count', 'achievements_txt_score_max02_name': 'count',
    'achievements_txt_score_max03_name': 'count',
    'achievements_txt_score01_name': 'count', 'achievements_txt_score02_name': 'count',
    'achievements_txt_score03_name': 'count',
    'achievements_txt_easy_all_levels_name': 'all_won', 'achievements_txt_hard_all_levels_name': 'all_won',
    'trophy_packs_normalmode_01': 'packs_at_300', 'trophy_packs_normalmode_02': 'packs_at_300',
    'trophy_packs_normalmode_03': 'packs_at_300',
    'trophy_packs_hardmode_01': 'packs_at_300', 'trophy_packs_hardmode_02': 'packs_at_300',
    'trophy_packs_hardmode_03': 'packs_at_300',
    'achievements_txt_easy_score01_name': 'packs_done', 'achievements_txt_easy_score02_name': 'packs_done',
    'achievements_txt_easy_score03_name': 'packs_done',
    'achievements_txt_hard_score01_name': 'packs_done', 'achievements_txt_hard_score02_name': 'packs_done',
    'achievements_txt_hard_score03_name': 'packs_done',
}
PACK_SCORE_TROPHIES = [name for name, statistic in TROPHY_STATISTICS.items() if statistic == 'packs_at_300']
DEFAULT_SLOTS = 2
# A bowling frame: its pins, and the frame that throws a third time after a strike or a spare.
FRAME_STRIKE = 10
LAST_FRAME = 10


class Checker:
    def __init__(self, res):
        self.res = os.path.abspath(res)
        self.errors = []
        self.docs = {}       # relative path -> parsed XML root
        self.plists = {}     # relative path -> dict
        self.groups = set(ROOTS)
        self.strings = None
        self.text_uses = []  # (where, key)
        self.cells = {}      # key -> (columns, rows, where)
        self.fonts = set()   # keys of BMFont files
        self.edition_files = []  # (edition name, edition key, relative path) of the files editions name
        self.editions = {}       # edition name -> its dictionary
        self.pack_facts = []     # per pack: (name, special cards of each level, score_2_win, score_2_win_mobile)

    def error(self, where, msg):
        self.errors.append('%s: %s' % (where, msg))

    # --- the tree --------------------------------------------------------------------------
    def walk(self):
        for folder, dirs, files in os.walk(self.res):
            dirs.sort()
            for name in dirs + sorted(files):
                rel = os.path.relpath(os.path.join(folder, name), self.res)
                if ' ' in name:
                    self.error(rel, 'file name has a blank')
            for name in sorted(files):
                rel = os.path.relpath(os.path.join(folder, name), self.res).replace(os.sep, '/')
                if name.endswith('.xml'):
                    try:
                        self.docs[rel] = ET.parse(os.path.join(folder, name)).getroot()
                    except ET.ParseError as e:
                        self.error(rel, 'XML does not parse: %s' % e)
                elif name.endswith('.plist'):
                    try:
                        with open(os.path.join(folder, name), 'rb') as fh:
                            self.plists[rel] = plistlib.load(fh)
                    except Exception as e:  # plistlib raises several kinds
                        self.error(rel, 'property list does not parse: %s' % e)

    # --- edition copies --------------------------------------------------------------------
    # Some windows exist once per edition; each copy is its base with a few named differences,
    # and must not drift from it when the base changes.
    EDITION_COPIES = [
        # (copy, base, what the copy leaves out of the base, settings or attributes it changes)
        ('shop_chain.xml', 'shop.xml', [('item', 'type', 'player_slots_amount')], []),
        ('trophies_chain.xml', 'trophies.xml', [('trophy', 'name', 'trophy_slots')], []),
        ('pages_trophies_chain.xml', 'pages_trophies.xml', [('item', 'name_tr', 'trophy_slots')], []),
        ('trophy_chain.xml', 'trophy.xml', [], ['file']),
        # The bowling edition's trophies are the pair edition's, with the packs scored at 300 that
        # only a bowling total reaches, and with its own words for a strike.
        ('trophies_bowling.xml', 'trophies.xml', [('trophy', 'name', n) for n in PACK_SCORE_TROPHIES], ['desc']),
        ('pages_trophies_bowling.xml', 'pages_trophies.xml', [('item', 'name_tr', n) for n in PACK_SCORE_TROPHIES], []),
        ('trophy_bowling.xml', 'trophy.xml', [], ['file']),
        ('levels_bowling.xml', 'levels.xml', [], ['TEXT']),
        ('packs_bowling.xml', 'packs.xml', [], ['TEXT']),
        # Each edition's help tells its own rules and how its packs count; the bowling one also
        # how frames are scored (labels 12 to 16).
        ('help_chain.xml', 'help.xml', [], ['TEXT']),
        ('help_bowling.xml', 'help.xml', [('WLABEL', 'ID', str(i)) for i in range(12, 17)], ['TEXT']),
        ('gameplay_finish_bowling.xml', 'gameplay_finish.xml', [], ['value']),
        ('gameplay_score_bowling.xml', 'gameplay_score.xml', [], ['value', 'TEXT']),
        ('scenes_chain.xml', 'scenes.xml', [], ['file']),
        ('scenes_bowling.xml', 'scenes.xml', [], ['file']),
    ]

    def edition_copies(self):
        folder = 'data/share/main/other/'

        def shape(node, leave_out, changed):
            kept = []
            for child in node:
                if any(child.tag == tag and child.get(attr) == value for tag, attr, value in leave_out):
                    continue
                kept.append(shape(child, leave_out, changed))
            attrs = tuple(sorted((k, v) for k, v in node.attrib.items() if k not in changed))
            return (node.tag, attrs, (node.text or '').strip(), tuple(kept))

        for copy, base, leave_out, changed in self.EDITION_COPIES:
            a, b = self.docs.get(folder + copy), self.docs.get(folder + base)
            if a is None or b is None:
                continue
            if shape(a, leave_out, changed) != shape(b, leave_out, changed):
                self.error(folder + copy, 'differs from %s beyond what the edition changes: '
                           'make the same change in both' % base)

    # --- keys ------------------------------------------------------------------------------
    def key_path(self, key):
        """The file a key names, or None with the reason."""
        if key == '' or key != key.strip():
            return None, 'key "%s" is empty or has outer blanks' % key
        pieces = key.split(' ')
        if len(pieces) == 1:
            return key, None
        if len(pieces) > 2 or '' in pieces:
            return None, 'key "%s" has more than one blank' % key
        group, name = pieces
        if group not in self.groups:
            return None, 'key "%s": group "%s" is neither a root nor listed in resource_list.xml' % (key, group)
        return group + '/' + name, None

    def check_key(self, where, key):
        rel, why = self.key_path(key)
        if rel is None:
            self.error(where, why)
            return None
        if not os.path.isfile(os.path.join(self.res, rel)):
            self.error(where, 'key "%s": missing file %s' % (key, rel))
            return None
        return rel

    def looks_like_key(self, value):
        return value.lower().endswith(RES_EXT) and (' ' in value or '/' in value)

    # --- the configuration -----------------------------------------------------------------
    def settings(self):
        game = self.plists.get('game.plist')
        if game is None:
            self.error('game.plist', 'missing shipped settings')
            return
        for k in ('lang', 'edition', 'archive_password'):
            if not isinstance(game.get(k), str) or not game.get(k):
                self.error('game.plist', 'setting "%s" missing or empty' % k)
        lang = game.get('lang', '')
        if lang:
            self.groups.add('data/' + lang)
            rel = 'data/%s/strings.xml' % lang
            if rel not in self.docs:
                self.error(rel, 'missing strings table of the language "%s"' % lang)
            else:
                self.read_strings(rel)
        lst = self.docs.get(OTHER + '/resource_list.xml')
        if lst is not None:
            for child in lst:
                v = child.get('value', '')
                if not v or ' ' in v or not os.path.isdir(os.path.join(self.res, v)):
                    self.error(OTHER + '/resource_list.xml', 'repository "%s" is not a folder of the tree' % v)
                else:
                    self.groups.add(v)
        for key in REQUIRED:
            self.check_key('program', key)
        faces = self.docs.get(OTHER + '/cards_faces.xml')
        if faces is not None:
            for child in faces:
                if child.get('file'):
                    self.cells[child.get('file')] = (13, 6, 'card-face set %s' % child.get('id', '0'))
        eds = self.plists.get(OTHER + '/editions.plist')
        if eds is not None:
            if game.get('edition') not in eds:
                self.error(OTHER + '/editions.plist', 'no edition named "%s" (the setting "edition")' % game.get('edition'))
            for name, ed in sorted(eds.items()):
                where = '%s/editions.plist [%s]' % (OTHER, name)
                if not isinstance(ed, dict):
                    self.error(where, 'edition is not a dictionary')
                    continue
                self.editions[name] = ed
                for k in EDITION_FILE_KEYS:
                    if ed.get(k):
                        rel = self.check_key(where, ed[k])
                        if rel:
                            self.edition_files.append((name, k, rel))
                if ed.get('window_title'):
                    self.text_uses.append((where, ed['window_title']))

    def read_strings(self, rel):
        root = self.docs[rel]
        ns = ''
        m = re.match(r'\{.*\}', root.tag)
        if m:
            ns = m.group(0)
        if root.tag != ns + 'Workbook':
            self.error(rel, 'root element is not "Workbook"')
            return
        table = root.find(ns + 'Worksheet/' + ns + 'Table')
        if table is None:
            self.error(rel, 'no "Worksheet"/"Table"')
            return
        self.strings = set()
        for row in table.findall(ns + 'Row'):
            cells = list(row)
            if cells and len(cells[0]) and cells[0][0].text:
                self.strings.add(cells[0][0].text)

    # --- every XML description -------------------------------------------------------------
    def scan(self):
        for rel, root in sorted(self.docs.items()):
            if root.tag == 'font' or root.tag.endswith('Workbook'):
                continue  # BMFont files and the strings table hold no keys
            for el in root.iter():
                self.scan_element(rel, el)

    def scan_element(self, rel, el):
        where = '%s <%s>' % (rel, el.tag)
        if PACK_DESCRIPTION.match(rel) and el.tag == 'level':
            return  # a level file of the pack's own folder, checked by packs()
        for attr, value in sorted(el.attrib.items()):
            self.scan_value(where, el, attr, value)
        text = (el.text or '').strip()
        if len(el) == 0 and text:
            self.scan_value(where, el, el.tag, text, is_child=True)
        if el.tag == 'WLABEL' and TEXT_KEY.match(el.get('TEXT', '')):
            self.text_uses.append((where, el.get('TEXT')))
        if el.get('key', '').startswith('word_') and el.get('value'):
            self.text_uses.append((where, el.get('value')))
        if el.get('key') == 'effect_text' and el.get('value'):
            self.text_uses.append((where, el.get('value')))  # a HUD counter's floating text
        anim = el.find('ANIMATION')
        if anim is not None and anim.get('grid'):
            cols, rows = (int(v) for v in anim.get('grid').split()[:2])
            key = (el.findtext('FILE') or el.get('TEXTURE') or '').strip()
            if key:
                self.cells.setdefault(key, (cols, rows, where))

    def scan_value(self, where, el, field, value, is_child=False):
        value = value.strip() if is_child else value
        known = field in KEY_FIELDS
        if not known and not self.looks_like_key(value):
            return
        if not value:
            return
        rel = self.check_key(where, value)
        owner = el
        if is_child and el.tag == field:
            owner = self.parent_of(el)
        if owner is not None:
            n = WIDGET_CELLS.get((owner.tag, field))
            if n:
                self.cells.setdefault(value, (n, 1, where))
        if field in ('xml', 'FONT') and rel:
            self.fonts.add(rel)

    def parent_of(self, el):
        for root in self.docs.values():
            for p in root.iter():
                for c in p:
                    if c is el:
                        return p
        return None

    def gameplay_settings(self, rel, root):
        """The sections the board, the deck panel and the gameplay read, and a bonus table that a
        player still in the tutorial can draw from (a table of no "player_" type is drawn from for ever)."""
        needed = {'cards_deck': ('deck', 'slot', 'abyss'), 'cards_board': ('fly_pair', 'fly_all'),
                  'gameprocess': ('multipler', 'score', 'bonuses', 'shake_card', 'transform')}
        for section, children in needed.items():
            node = root.find(section)
            if node is None:
                self.error(rel, 'gameplay settings without "%s"' % section)
                continue
            for child in children:
                if node.find(child) is None:
                    self.error(rel, 'gameplay settings: "%s" without "%s"' % (section, child))
        transform = root.find('gameprocess/transform')
        if transform is not None and len((transform.text or '').split()) != 12:
            self.error(rel, 'gameplay settings: "transform" is not 12 numbers')
        bonuses = root.find('gameprocess/bonuses')
        if bonuses is not None:
            types = [b.get('type', '') for b in bonuses]
            if not any(t.startswith('player_') for t in types):
                self.error(rel, 'gameplay settings: the bonus table has no "player_" type')

    def fx_grids(self):
        fx = self.docs.get('data/share/fx/fx.xml')
        if fx is None:
            return
        for effect in fx:
            system, tex = effect.find('system'), effect.find('texture')
            if system is None:
                self.error('data/share/fx/fx.xml', 'effect "%s" has no "system"' % effect.get('name'))
                continue
            if tex is not None and tex.get('image'):
                cols, rows = int(system.get('col', '1') or 1), int(system.get('row', '1') or 1)
                self.cells.setdefault(tex.get('image'), (cols, rows, 'fx.xml effect "%s"' % effect.get('name')))

    # --- the services' files ----------------------------------------------------------------
    def services(self):
        shop = self.docs.get(OTHER + '/shop_items.xml')
        inapp_keys = []
        if shop is not None:
            for item in shop.iter('item'):
                where = '%s/shop_items.xml item "%s"' % (OTHER, item.get('name', ''))
                if not item.get('name'):
                    self.error(where, 'store item without a name')
                    continue
                self.text_uses.append((where, item.get('name')))
                # The game refuses the list: a price below zero pays the player for buying.
                if re.match(r'\s*-0*[1-9]', item.get('price', '')):
                    self.error(where, 'price %s is below zero' % item.get('price'))
                if item.get('annotation'):
                    self.text_uses.append((where, item.get('annotation')))
                if item.get('InAppKey'):
                    inapp_keys.append((where, item.get('InAppKey')))
        for edition, key, rel in self.edition_files:
            root = self.docs.get(rel)
            if root is None:
                continue
            if key == 'trophies':
                self.trophies(rel, root)
            elif key == 'inapp':
                names = set()
                for item in root.findall('item'):
                    if not item.get('name') or item.get('name') != item.get('product_id'):
                        self.error(rel, 'product "%s" is not named as its product id "%s"' %
                                   (item.get('name', ''), item.get('product_id', '')))
                    names.add(item.get('name'))
                for where, name in inapp_keys:
                    if name not in names:
                        self.error(where, 'in-app key "%s" names no product of %s (edition "%s")' % (name, rel, edition))
            elif key in ('scenes', 'gameplay_windows'):
                self.window_list(edition, key, rel, root)
            elif key == 'gameplay_settings':
                self.gameplay_settings(rel, root)
            elif key == 'leaderboard':
                ids = {b.get('name'): b.get('leaderboard_id') for b in root if b.get('name') and b.get('leaderboard_id')}
                for name in LEADERBOARDS:
                    if not ids.get(name):
                        self.error(rel, 'no leaderboard id for "%s"' % name)

    def window_list(self, edition, key, rel, root):
        """Every window description of a list has a type and a name, names are unique, and the
        windows the code opens are there with their widgets."""
        names = {}
        for child in root:
            if not child.get('file'):
                continue
            wrel, _ = self.key_path(child.get('file'))
            desc = self.docs.get(wrel) if wrel else None
            if desc is None:
                continue  # a missing file is reported by the key scan
            name, wtype = desc.get('_name'), desc.get('_type')
            if not name or not wtype:
                self.error(wrel, 'window description without "_type" or "_name"')
                continue
            if name in names:
                self.error(rel, 'window "%s" twice (%s and %s)' % (name, names[name][0], wrel))
            names[name] = (wrel, desc)
        if key != 'scenes':
            return
        for name, ids in sorted(SCENE_WINDOWS.items()):
            if name not in names:
                self.error(rel, 'edition "%s": no window "%s"' % (edition, name))
                continue
            wrel, desc = names[name]
            have = {el.get('ID') for el in desc.iter() if el.get('ID')}
            for wid in ids:
                if str(wid) not in have:
                    self.error(wrel, 'window "%s" has no widget %d' % (name, wid))

    def trophies(self, rel, root):
        for trophy in root:
            where = '%s trophy "%s"' % (rel, trophy.get('name', ''))
            if not trophy.get('name'):
                self.error(where, 'trophy without a name')
            else:
                self.text_uses.append((where, trophy.get('name')))
            if trophy.get('desc'):
                self.text_uses.append((where, trophy.get('desc')))
            conditions = [c for c in trophy if c.get('value_type') is not None and c.get('value') is not None
                          and c.get('operator') is not None]
            if len(conditions) != 1:
                self.error(where, 'has %d conditions; a trophy is earned by exactly one' % len(conditions))
            for c in conditions:
                if c.get('value_type') not in TROPHY_TYPES or c.get('operator') not in TROPHY_OPERATORS:
                    self.error(where, 'condition of unknown type "%s" or operator "%s"' %
                               (c.get('value_type'), c.get('operator')))
                if c.get('name') is not None:
                    self.error(where, 'condition names a statistic ("%s"); the game reports none by name' % c.get('name'))
            for picture in ('image_open', 'image_close'):
                child = trophy.find(picture)
                if not trophy.get(picture) and (child is None or not (child.findtext('FILE') or '').strip()):
                    self.error(where, 'no %s picture' % picture)

    # --- images and fonts ------------------------------------------------------------------
    def png_size(self, rel):
        with open(os.path.join(self.res, rel), 'rb') as fh:
            head = fh.read(24)
        if head[:8] != b'\x89PNG\r\n\x1a\n':
            return None
        return struct.unpack('>II', head[16:24])

    def strips(self):
        todo = dict(self.cells)
        for folder, _, files in os.walk(self.res):
            for name in files:
                for pattern, cols, rows in NAME_CELLS:
                    if pattern.match(name):
                        rel = os.path.relpath(os.path.join(folder, name), self.res).replace(os.sep, '/')
                        todo.setdefault(rel, (cols, rows, 'file name'))
        for key, (cols, rows, why) in sorted(todo.items()):
            rel, _ = self.key_path(key) if ' ' in key else (key, None)
            if rel is None or not os.path.isfile(os.path.join(self.res, rel)) or not rel.endswith('.png'):
                continue
            size = self.png_size(rel)
            if size is None:
                self.error(rel, 'not a PNG image')
                continue
            w, h = size
            if w % cols or h % rows:
                self.error(rel, 'image of %dx%d does not divide into %d by %d cells (%s)' % (w, h, cols, rows, why))

    def check_fonts(self):
        fl = self.docs.get('data/share/font/fonts.xml')
        if fl is not None:
            for entry in fl:
                for a in ('name', 'texture', 'xml'):
                    if not entry.get(a):
                        self.error('data/share/font/fonts.xml', 'font entry lacks "%s"' % a)
        for rel in sorted(self.fonts):
            root = self.docs.get(rel)
            if root is None:
                continue
            if root.tag != 'font':
                self.error(rel, 'not a BMFont XML file (root "%s")' % root.tag)
                continue
            common, pages, chars = root.find('common'), root.find('pages'), root.find('chars')
            if common is None or chars is None or pages is None or not len(chars):
                self.error(rel, 'BMFont file lacks "common", "pages" or "chars"')
                continue
            if len(pages) != 1 or common.get('pages', '1') != '1':
                self.error(rel, 'font has %d pages; the game draws one page per font' % len(pages))
                continue
            page = os.path.join(os.path.dirname(rel), pages[0].get('file', ''))
            if not os.path.isfile(os.path.join(self.res, page)):
                self.error(rel, 'missing page image %s' % page)
        self.check_typed_characters()

    def check_typed_characters(self):
        """What a line box takes is what its font has a glyph for; a name typed there is also shown
        by the other fonts (the players list, the title's greeting), so each must draw it too."""
        def chars(rel):
            root = self.docs.get(rel)
            found = root.find('chars') if root is not None and root.tag == 'font' else None
            return {int(c.get('id', '-1')) for c in found} if found is not None else set()
        typed = {}
        for root in self.docs.values():
            for box in root.iter('LINEBOX'):
                font = box.get('FONT', '')
                if ' ' in font:
                    rel = '/'.join(font.split(' ', 1))
                    typed[rel] = chars(rel)
        for source, accepted in sorted(typed.items()):
            for rel in sorted(self.fonts):
                lacking = sorted(accepted - chars(rel))
                if lacking and chars(rel):
                    self.error(rel, 'cannot draw %d character(s) that a line box of %s takes (%s)'
                               % (len(lacking), source, ' '.join('U+%04X' % c for c in lacking[:8])))

    def packs(self):
        names = set()
        n = 1
        while os.path.isdir(os.path.join(self.res, 'Pack%02d' % n)):
            folder = 'Pack%02d' % n
            rel = folder + '/Description.xml'
            n += 1
            root = self.docs.get(rel)
            if root is None:
                if not os.path.isfile(os.path.join(self.res, rel)):
                    self.error(rel, 'missing pack description')
                continue
            name = root.get('name', '')
            if not name or name in names:
                self.error(rel, 'pack name "%s" is empty or not unique' % name)
            names.add(name)
            if root.get('name_in_game'):
                self.text_uses.append((rel, root.get('name_in_game')))
            levels = root.find('levels')
            specials = []
            for level in (levels if levels is not None else []):
                file = level.get('file', '')
                level_rel = folder + '/' + file
                doc = self.docs.get(level_rel)
                if not file or not os.path.isfile(os.path.join(self.res, level_rel)):
                    self.error(rel, 'level file "%s" is missing' % file)
                elif doc is not None and doc.tag != 'level':
                    self.error(level_rel, 'a level file has the document element "level"')
                elif doc is not None:
                    specials.append(self.level_file(level_rel, doc))
            self.pack_facts.append((name, specials, self.number(root.get('score_2_win')),
                                    self.number(root.get('score_2_win_mobile'))))

    @staticmethod
    def number(text):
        try:
            return int(text)
        except (TypeError, ValueError):
            return 0

    def level_file(self, rel, root):
        def card_value(text):
            try:
                return int(text)
            except ValueError:
                return None
        for word in root.get('deck', '').split():
            value = card_value(word)
            if value is None or not 0 <= value <= 51:
                self.error(rel, '"deck" entry "%s" is not a card value 0..51' % word)
        cards = [child for child in root if child.tag == 'card']
        # One data tree serves every edition, and the bowling edition plays each level as a frame:
        # its throw and score rules count ten pins and it needs a second pass through the reserve.
        specials = sum(1 for card in cards if (card.get('isSpecial') or '').strip().lower() in ('true', '1'))
        if specials != FRAME_PINS:
            self.error(rel, '%d special cards; every level is also a bowling frame of %d' % (specials, FRAME_PINS))
        passes = card_value(root.get('numberOfReservePiles', '0'))
        if passes is None or passes < FRAME_PASSES:
            self.error(rel, '"numberOfReservePiles" is %s; every level is also a bowling frame, which needs %d '
                            'at least' % (root.get('numberOfReservePiles', 'missing'), FRAME_PASSES))
        for child in root:
            if child.tag != 'card':
                self.error(rel, 'unknown element "%s"; a level holds only "card" elements' % child.tag)
        ids = {card.get('id', '0') for card in cards}
        for card in cards:
            value = card_value(card.get('assignedValue', '0'))
            if value is None or not (value == -1 or 0 <= value <= 51):
                self.error(rel, 'card %s has "assignedValue" %s; the sheet draws -1 (dealt) or 0..51'
                           % (card.get('id'), card.get('assignedValue')))
            for link in card:
                if link.tag in ('under', 'over') and (link.text or '').strip() not in ids:
                    self.error(rel, 'card %s: "%s" id "%s" names no card' % (card.get('id'), link.tag, link.text))
        # Removing a card uncovers the cards of its "under" list, while a card is free by its own
        # "over" list: when the two disagree a card stays covered for ever or is free too soon.
        links = {(card.get('id', '0'), link.tag, (link.text or '').strip()) for card in cards for link in card
                 if link.tag in ('under', 'over')}
        for card_id, tag, other in sorted(links):
            back = 'over' if tag == 'under' else 'under'
            if other in ids and (other, back, card_id) not in links:
                self.error(rel, 'card %s lists %s in "%s", but card %s does not list it in "%s"'
                           % (card_id, other, tag, other, back))
        return specials

    # --- trophies within reach -------------------------------------------------------------
    @staticmethod
    def bowling_total(frames):
        """A pack's bowling total of the throws of each of its levels, strikes and spares counting
        the following throws, as the game adds it up."""
        total = 0
        for i, throws in enumerate(frames):
            s = sum(throws)
            if s == 0:
                continue
            total += s
            if i + 1 >= len(frames) or s != FRAME_STRIKE:
                continue
            after = frames[i + 1]
            if len(throws) == 2 and after:
                total += after[0]
            elif len(throws) == 1:
                if len(after) >= 2:
                    total += after[0] + after[1]
                else:
                    total += sum(after)
                    if i + 2 < len(frames) and frames[i + 2]:
                        total += frames[i + 2][0]
        return total

    def pack_most(self, specials, bowling):
        """The highest total a pack can have: every special card of every level cleared, or in the
        bowling edition a strike in every frame that has its full pins (the last frame then throws
        three times)."""
        if not bowling:
            return sum(specials)
        frames = []
        for i, pins in enumerate(specials):
            if pins == FRAME_STRIKE and i + 1 == LAST_FRAME:
                frames.append([pins] * 3)
            else:
                frames.append([pins] if pins else [])
        return self.bowling_total(frames)

    def shop_slots(self):
        shop = self.docs.get(OTHER + '/shop_items.xml')
        steps = [self.number(item.get('value')) for item in shop.iter('item')
                 if item.get('name') == 'player_slots_amount'] if shop is not None else []
        return max([DEFAULT_SLOTS] + steps)

    @staticmethod
    def condition_met(operator, value, low, high):
        """Whether some whole value from low to high (high may be unbounded) meets the condition."""
        if operator == '>=':
            return high >= value
        if operator == '>':
            return high > value
        if operator == '==':
            return low <= value <= high and float(value).is_integer()
        if operator == '<=':
            return low <= value
        if operator == '<':
            return low < value
        return not (low == high == value)  # '!='

    def trophy_reach(self):
        for edition, key, rel in self.edition_files:
            root = self.docs.get(rel)
            ed = self.editions.get(edition, {})
            if key != 'trophies' or root is None:
                continue
            bowling = bool(ed.get('bowling'))
            mobile = bool(ed.get('inapp'))
            most = [self.pack_most(specials, bowling) for _, specials, _, _ in self.pack_facts]
            reach = {
                'count': (0, UNBOUNDED, 'grows without end'),
                'slots': (DEFAULT_SLOTS, self.shop_slots(), 'slots the shop sells'),
                'packs_at_300': (0, sum(1 for m in most if m >= PACK_TROPHY_SCORE),
                                 'packs whose total can reach %d (their most: %s)'
                                 % (PACK_TROPHY_SCORE, ', '.join(str(m) for m in most) or 'no packs')),
                'packs_done': (0, sum(1 for m, facts in zip(most, self.pack_facts) if sum(facts[1]) <= m),
                               'packs whose total can equal their special cards'),
                'all_won': (0, int(all(m >= (mobile_score if mobile else score)
                                       for m, (_, _, score, mobile_score) in zip(most, self.pack_facts))),
                            'every pack reaching its score to open the next'),
            }
            for trophy in root:
                name = trophy.get('name', '')
                where = '%s trophy "%s" (edition "%s")' % (rel, name, edition)
                conditions = [c for c in trophy if c.get('value_type') in TROPHY_TYPES
                              and c.get('operator') in TROPHY_OPERATORS and c.get('value') is not None]
                if len(conditions) != 1 or not name:
                    continue  # reported by trophies()
                statistic = TROPHY_STATISTICS.get(name)
                if statistic is None:
                    self.error(where, 'the game reports no statistic to a trophy of this name: it can never be earned')
                    continue
                low, high, what = reach[statistic]
                c = conditions[0]
                text = c.get('value').strip()
                if c.get('value_type') == 'bool':
                    # The condition reads the statistic's truth: nonzero is true.
                    value = 1 if text[:1] in ('1', 't', 'T', 'y', 'Y') else 0
                    low, high = int(low > 0), int(high > 0)
                else:
                    try:
                        value = float(text)
                    except ValueError:
                        self.error(where, 'condition value "%s" is not a number' % text)
                        continue
                if not self.condition_met(c.get('operator'), value, low, high):
                    self.error(where, 'out of reach with the shipped packs: its condition asks %s %s, but its '
                                      'statistic (%s) reaches %s at most'
                               % (c.get('operator'), text, what, 'no end' if high == UNBOUNDED else '%g' % high))

    def trophy_pages(self):
        """The trophy window of each edition shows one item for each trophy of the edition's list:
        an item of a trophy the list lacks stays empty, a trophy without an item is never seen."""
        files = {(edition, key): rel for edition, key, rel in self.edition_files}
        for edition in sorted(self.editions):
            trophies, scenes = self.docs.get(files.get((edition, 'trophies'))), self.docs.get(files.get((edition, 'scenes')))
            if trophies is None or scenes is None:
                continue
            for child in scenes:
                wrel, _ = self.key_path(child.get('file', '')) if child.get('file') else (None, None)
                window = self.docs.get(wrel) if wrel else None
                if window is None or window.get('_type') != 'SG_WINDOW_TROPHY':
                    continue
                pages = window.find('gPages')
                prel, _ = self.key_path(pages.get('file', '')) if pages is not None and pages.get('file') else (None, None)
                layout = self.docs.get(prel) if prel else None
                if layout is None:
                    continue
                shown = [item.get('name_tr') for item in layout if item.get('name_tr')]
                listed = [trophy.get('name') for trophy in trophies if trophy.get('name')]
                if shown != listed:
                    self.error(prel, 'edition "%s": the trophy pages do not show the trophies of %s in order '
                                     '(items of no trophy: %s; trophies with no item: %s)'
                               % (edition, files[(edition, 'trophies')], sorted(set(shown) - set(listed)) or 'none',
                                  sorted(set(listed) - set(shown)) or 'none'))

    def texts(self):
        if self.strings is None:
            return
        for where, key in self.text_uses:
            if key not in self.strings:
                self.error(where, 'text key "%s" is not in strings.xml' % key)

    def run(self):
        if not os.path.isdir(self.res):
            self.error(self.res, 'no such folder')
            return self.errors
        self.walk()
        self.settings()
        self.scan()
        self.services()
        self.fx_grids()
        self.strips()
        self.check_fonts()
        self.packs()
        self.trophy_reach()
        self.trophy_pages()
        self.texts()
        self.edition_copies()
        return self.errors


def main(argv):
    res = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'Resources')
    errors = Checker(res).run()
    for e in errors:
        print(e)
    print('%s: %s' % (os.path.normpath(res), '%d error(s)' % len(errors) if errors else 'ok'))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
