// Packs the game's resources for the page. The files the first screens open
// (FIRST_LIST: one resource name a line, what a fresh launch of the game
// asked for, from KESTRELGATE_RESOURCE_TRACE) go into gzip-compressed packs,
// one per folder, that the page fetches before the game starts; every other
// file goes into a pack of its folder, stored as it is (the pictures are
// compressed already), that the page fetches right after the start, and
// from which it can also read one file with a Range request when a screen
// asks for it before its pack has arrived. res/index.json lists every pack:
// its file, whether it is compressed and needed first, its size on the wire,
// and its files (path, offset, length).
// Usage: node tools/web/bundle.mjs RES_DIR SITE_DIR [FIRST_LIST]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [resDir, siteDir, firstList] = process.argv.slice(2);
if (!resDir || !siteDir) {
  console.error('usage: bundle.mjs RES_DIR SITE_DIR [FIRST_LIST]');
  process.exit(2);
}

function walk(dir, prefix, out) {
  for (const entry of fs.readdirSync(dir, {withFileTypes: true}).sort((a, b) => a.name < b.name ? -1 : 1)) {
    if (entry.name.startsWith('.')) continue;
    const full = path.join(dir, entry.name);
    const name = prefix ? prefix + '/' + entry.name : entry.name;
    if (entry.isDirectory()) walk(full, name, out);
    else if (entry.isFile() || entry.isSymbolicLink()) out.push(name);
  }
  return out;
}

const files = walk(fs.realpathSync(resDir), '', []);
const known = new Set(files);
// Without a list every file is needed first (the tests' paced runs load all).
const first = new Set(firstList ? fs.readFileSync(firstList, 'utf8').split('\n').filter((n) => known.has(n)) : files);
// The list of stored sizes is read before anything else.
if (known.has('pictures.txt')) first.add('pictures.txt');

const groups = new Map();
for (const f of files) {
  const slash = f.indexOf('/');
  const folder = slash < 0 ? 'top' : f.substring(0, slash);
  const key = (first.has(f) ? 'first-' : '') + folder;
  if (!groups.has(key)) groups.set(key, []);
  groups.get(key).push(f);
}

const outDir = path.join(siteDir, 'res');
fs.rmSync(outDir, {recursive: true, force: true});
fs.mkdirSync(outDir, {recursive: true});
const packs = [];
for (const [key, names] of groups) {
  const isFirst = key.startsWith('first-');
  const parts = [];
  const list = [];
  let offset = 0;
  for (const n of names) {
    const data = fs.readFileSync(path.join(resDir, n));
    list.push([n, offset, data.length]);
    parts.push(data);
    offset += data.length;
  }
  const raw = Buffer.concat(parts);
  const file = key + (isFirst ? '.pack.gz' : '.pack');
  const body = isFirst ? zlib.gzipSync(raw, {level: 9}) : raw;
  fs.writeFileSync(path.join(outDir, file), body);
  packs.push({name: key, file, first: isFirst, gzip: isFirst, bytes: body.length, size: offset, files: list});
}
// The first packs, then the rest smallest first: many screens' pictures arrive early.
packs.sort((a, b) => (a.first === b.first ? a.bytes - b.bytes : a.first ? -1 : 1));
fs.writeFileSync(path.join(outDir, 'index.json'), JSON.stringify({packs}));
const sum = (list) => list.reduce((s, p) => s + p.bytes, 0);
const firstPacks = packs.filter((p) => p.first);
console.error(`bundle: ${files.length} files in ${packs.length} packs, ${(sum(packs) / 1e6).toFixed(1)} MB; ` +
              `before the start ${first.size} files in ${firstPacks.length} packs, ${(sum(firstPacks) / 1e6).toFixed(1)} MB`);
