"""Helpers of the preview pictures: shipped images by key, cells of strips and card sheets, and
text drawn from the shipped bitmap fonts the way the game draws it (pen, offsets, kerning, the
glyphs tinted by the text colour). The pictures are composed from the shipped files only."""
import os
import xml.etree.ElementTree as ET
from PIL import Image
import common as C

CELL_W, CELL_H = 84, 116


def image(key):
    """A shipped image by its resource key ("<group> <file>")."""
    group, name = key.split(' ')
    return Image.open(os.path.join(C.RES, group, name)).convert('RGBA')


def cell(img, cols, rows, i):
    w, h = img.width // cols, img.height // rows
    return img.crop(((i % cols) * w, (i // cols) * h, (i % cols + 1) * w, (i // cols + 1) * h))


def paste_mid(base, img, cx, cy):
    base.alpha_composite(img, (int(round(cx - img.width / 2)), int(round(cy - img.height / 2))))


class BMFont:
    def __init__(self, name):
        path = os.path.join(C.RES, C.DIR_FONT, name + '.xml')
        root = ET.parse(path).getroot()
        self.page = Image.open(os.path.join(os.path.dirname(path), root.find('pages')[0].get('file'))).convert('RGBA')
        self.line = int(root.find('common').get('lineHeight'))
        self.chars = {int(c.get('id')): {k: int(v) for k, v in c.attrib.items() if k != 'id'} for c in root.find('chars')}
        self.kern = {(int(k.get('first')), int(k.get('second'))): int(k.get('amount')) for k in root.find('kernings')}

    def width(self, text):
        w, prev = 0, 0
        for ch in text:
            g = self.chars.get(ord(ch))
            if g:
                w += g['xadvance'] + self.kern.get((prev, ord(ch)), 0)
                prev = ord(ch)
        return w

    def draw(self, base, text, x, y, color=(255, 255, 255, 255), align='center'):
        """Draws text with its line box centred on (x, y) ('center') or starting at x ('left')."""
        if align == 'center':
            x -= self.width(text) / 2
        y -= self.line / 2
        # multiply the glyph colours by the text colour, as the vertex colour does
        r, g, b, a = self.page.split()
        tr, tg, tb, ta = color
        page = Image.merge('RGBA', (r.point(lambda v: v * tr // 255), g.point(lambda v: v * tg // 255),
                                    b.point(lambda v: v * tb // 255), a.point(lambda v: v * ta // 255)))
        prev = 0
        pen = x
        for ch in text:
            g = self.chars.get(ord(ch))
            if not g:
                continue
            pen += self.kern.get((prev, ord(ch)), 0)
            if g['width'] and g['height']:
                glyph = page.crop((g['x'], g['y'], g['x'] + g['width'], g['y'] + g['height']))
                base.alpha_composite(glyph, (int(round(pen + g['xoffset'])), int(round(y + g['yoffset']))))
            pen += g['xadvance']
            prev = ord(ch)


def button(base, key, cx, cy, label=None, font=None, color=(255, 255, 255, 255)):
    """A 5-cell button strip in its normal state, with an optional label."""
    paste_mid(base, cell(image(key), 5, 1, 0), cx, cy)
    if label:
        font.draw(base, label, cx, cy - 2, color)
