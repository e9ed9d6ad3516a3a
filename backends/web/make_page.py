#!/usr/bin/env python3
"""Writes the browser game's folder: the page, the game under names that carry its
content's hash, the asset pack in two parts, the web app manifest, icons and the
service worker.

  make_page.py --assets DIR --game DIR --icons DIR --sources DIR --out DIR [--note TEXT]

--game holds makeover.js and makeover.wasm as emcc wrote them, --icons the
icon-N.png files of the asset generator, --sources the folder of index.html and
sw.js (this one's). --note goes into the build's hash (a test makes a second build
of the same files with it).

The pack holds each file's bytes once, however many names the pack gives them, in
three parts fetched one after the other: what the splash shows (the game starts on
it), what the game needs up to the selection (fetched while the splash plays), and
the pictures and sounds that only the activities and mini-games show (fetched while
the first scenes play). A file of an older build is removed from --out.
"""

import argparse
import hashlib
import json
import os
import re
import sys

# Pictures and sounds only activities and mini-games use: names they write out and
# the front scenes do not, the mini-games' folder, and the activities' own prefixes
# (their names are also made up of numbers at run time).
SPLASH_SOURCES = ['scenes/front/Scene_Splash.cpp']
LATER_SOURCES = ['scenes/activities', 'scenes/minigames']
FRONT_SOURCES = ['scenes/front', 'app', 'helpers', 'engine', 'backends']
LATER_PREFIXES = ('sd_', 'sm_', 'sspa_', 'sp_', 'p3_', 'miniGames/')
LAZY_KINDS = ('.png', '.jpg', '.mp3', '.wav')


def digest(data):
    return hashlib.sha256(data).hexdigest()


def named(root, places):
    """The file names written out in double quotes in the C++ of these folders or files."""
    names = set()
    pattern = re.compile(r'"([A-Za-z0-9_ ./-]+\.(?:png|jpg|mp3|wav))"')
    sources = []
    for place in places:
        full = os.path.join(root, place)
        if os.path.isfile(full):
            sources.append(full)
        for base, _, files in os.walk(full):
            sources += [os.path.join(base, f) for f in files if f.endswith(('.cpp', '.h'))]
    for source in sources:
        with open(source, encoding='utf-8', errors='replace') as src:
            names.update(pattern.findall(src.read()))
    return names


def write(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as out:
        out.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    for option in ('--assets', '--game', '--icons', '--sources', '--out'):
        ap.add_argument(option, required=True)
    ap.add_argument('--root', default=os.path.normpath(os.path.join(os.path.dirname(__file__), '../..')))
    ap.add_argument('--note', default='')
    args = ap.parse_args()

    splash_named = named(args.root, SPLASH_SOURCES)
    front_named = named(args.root, FRONT_SOURCES)
    later_named = named(args.root, LATER_SOURCES) - front_named

    def later(name):
        if not name.endswith(LAZY_KINDS) or os.path.basename(name) in front_named:
            return False
        return os.path.basename(name) in later_named or name.startswith(LATER_PREFIXES)

    # Every file once, by content; a content goes in front if any of its names does.
    files = []
    for base, _, names in os.walk(args.assets):
        for f in names:
            if f.startswith('.') or f.endswith('.tmp'):
                continue
            full = os.path.join(base, f)
            files.append(os.path.relpath(full, args.assets).replace(os.sep, '/'))
    files.sort()
    contents = {}
    for name in files:
        with open(os.path.join(args.assets, name), 'rb') as f:
            data = f.read()
        entry = contents.setdefault(digest(data), {'data': data, 'names': [], 'later': True, 'splash': False})
        entry['names'].append(name)
        entry['later'] = entry['later'] and later(name)
        entry['splash'] = entry['splash'] or name in splash_named
    for entry in contents.values():
        entry['part'] = 'splash' if entry['splash'] else 'rest' if entry['later'] else 'front'

    packs = {}
    index = []
    for part in ('splash', 'front', 'rest'):
        blob = bytearray()
        for key in sorted(contents, key=lambda k: contents[k]['names'][0]):
            entry = contents[key]
            if entry['part'] != part:
                continue
            offset = len(blob)
            blob += entry['data']
            for name in entry['names']:
                index.append(['/assets/' + name, part, offset, len(entry['data'])])
        packs[part] = bytes(blob)

    out = args.out
    os.makedirs(out, exist_ok=True)
    produced = {}  # name in --out -> bytes

    def hashed(stem, ext, data):
        name = '%s.%s%s' % (stem, digest(data)[:12], ext)
        produced[name] = data
        return name

    with open(os.path.join(args.game, 'makeover.js'), 'rb') as f:
        game_js = hashed('makeover', '.js', f.read())
    with open(os.path.join(args.game, 'makeover.wasm'), 'rb') as f:
        game_wasm = hashed('makeover', '.wasm', f.read())
    pack_names = {part: hashed(part, '.pack', data) for part, data in packs.items()}
    for size in (16, 32, 180, 192, 512):
        with open(os.path.join(args.icons, 'icon-%d.png' % size), 'rb') as f:
            produced['icon-%d.png' % size] = f.read()
    manifest = {
        'name': 'Makeover Salon',
        'short_name': 'Makeover',
        'description': 'A one-finger makeover game: dress-up, make-up, spa and photo.',
        'start_url': './index.html',
        'scope': './',
        'display': 'standalone',
        'orientation': 'portrait',
        'background_color': '#2a1030',
        'theme_color': '#2a1030',
        'icons': [{'src': 'icon-%d.png' % s, 'sizes': '%dx%d' % (s, s), 'type': 'image/png', 'purpose': 'any'}
                  for s in (192, 512)],
    }
    produced['manifest.webmanifest'] = (json.dumps(manifest, indent=2) + '\n').encode()

    # The build: every file the page is made of (the page and worker are made of these).
    with open(os.path.join(args.sources, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    with open(os.path.join(args.sources, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    build = hashlib.sha256()
    for name in sorted(produced):
        build.update(name.encode() + b'\0' + produced[name])
    build.update(page.encode() + worker.encode() + args.note.encode())
    build_id = build.hexdigest()[:12]

    pack_info = {'build': build_id, 'packs': pack_names, 'sizes': {p: len(d) for p, d in packs.items()},
                 'files': index}
    page = (page.replace('{{BUILD}}', build_id).replace('{{JS}}', game_js).replace('{{WASM}}', game_wasm)
            .replace('{{PACK}}', json.dumps(pack_info, separators=(',', ':'))))
    produced['index.html'] = page.encode()
    offline = ['index.html'] + sorted(n for n in produced if n != 'index.html')
    worker = worker.replace('{{BUILD}}', build_id).replace('{{FILES}}', json.dumps(offline))
    produced['sw.js'] = worker.encode()

    for name, data in produced.items():
        target = os.path.join(out, name)
        try:
            with open(target, 'rb') as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        write(target, data)
    # What an older build left: its hashed files, and the single pack it had.
    for name in os.listdir(out):
        full = os.path.join(out, name)
        stale = re.match(r'^(makeover|splash|front|rest)\.[0-9a-f]{12}\.(js|wasm|pack)$', name) or \
            name in ('pack.data', 'pack.js', 'makeover.js', 'makeover.wasm')
        if stale and name not in produced and os.path.isfile(full):
            os.remove(full)
    total = sum(len(d) for d in packs.values())
    print('makeover page: build %s, pack %d B in %d files (%d contents): splash %d B, front %d B, rest %d B' %
          (build_id, total, len(files), len(contents), len(packs['splash']), len(packs['front']), len(packs['rest'])))
    return 0


if __name__ == '__main__':
    sys.exit(main())
