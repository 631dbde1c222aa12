// Packs the game's resources for the page: one gzip-compressed pack per
// folder of the resource tree (the files of the top level together), and
// res/index.json listing each pack's files (path, offset, length), its
// compressed size and whether the first screens need it before the game
// starts. Usage: node tools/web/bundle.mjs RES_DIR SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [resDir, siteDir] = process.argv.slice(2);
if (!resDir || !siteDir) {
  console.error('usage: bundle.mjs RES_DIR SITE_DIR');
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
const groups = new Map();
for (const f of files) {
  const slash = f.indexOf('/');
  const group = slash < 0 ? 'top' : f.substring(0, slash);
  if (!groups.has(group)) groups.set(group, []);
  groups.get(group).push(f);
}

const outDir = path.join(siteDir, 'res');
fs.rmSync(outDir, {recursive: true, force: true});
fs.mkdirSync(outDir, {recursive: true});
const packs = [];
for (const [group, names] of groups) {
  const parts = [];
  const list = [];
  let offset = 0;
  for (const n of names) {
    const data = fs.readFileSync(path.join(resDir, n));
    list.push([n, offset, data.length]);
    parts.push(data);
    offset += data.length;
  }
  const packed = zlib.gzipSync(Buffer.concat(parts), {level: 9});
  const file = group + '.pack.gz';
  fs.writeFileSync(path.join(outDir, file), packed);
  packs.push({name: group, file, bytes: packed.length, size: offset, first: true, files: list});
}
fs.writeFileSync(path.join(outDir, 'index.json'), JSON.stringify({packs}));
const total = packs.reduce((s, p) => s + p.bytes, 0);
console.error(`bundle: ${files.length} files in ${packs.length} packs, ${(total / 1e6).toFixed(1)} MB compressed`);
