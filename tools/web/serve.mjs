// Serves the browser build (build-web/site) on this machine with the headers
// the game needs (and single byte ranges, which the page asks for when it
// reads a file from a pack that has not arrived yet): cross-origin isolation (Cross-Origin-Opener-Policy:
// same-origin, Cross-Origin-Embedder-Policy: require-corp), which lets the
// page use shared memory for the game's threads, the right content types,
// validators (ETag) and the game and the page's texts gzip-compressed.
// Prints the address to open. Listens on localhost only, unless --host says
// otherwise (--host 0.0.0.0: reachable from a phone on the same network).
// Usage: node tools/web/serve.mjs SITE_DIR [--host H] [--port N] (port 0: any free one)
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.gz': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.script': 'text/plain; charset=utf-8',
};

const COMPRESSED = new Set(['.html', '.js', '.mjs', '.json', '.webmanifest', '.wasm']);

// Compressed once a file (again when it changes).
const zipped = new Map();
function gzipped(file, stat) {
  const known = zipped.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.body;
  const body = zlib.gzipSync(fs.readFileSync(file));
  zipped.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, body});
  return body;
}

export function startServer(root, {host = '127.0.0.1', port = 8080, extra = null} = {}) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
      'Cache-Control': 'no-cache',
    };
    if (extra && extra(req, res, name, headers)) return;
    // Nothing outside the site's folder.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403, headers).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, headers).end('not found');
        return;
      }
      headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
      headers['Accept-Ranges'] = 'bytes';
      // Validators, as any static server sends: a page asked again for what
      // it has (the offline copy is made from the browser's own cache) gets a
      // 304 instead of the bytes.
      // The game and the page's texts go gzip-compressed to a browser that
      // takes it (the wasm to about a third); the packs are compressed or
      // packed pictures already.
      const zip = COMPRESSED.has(path.extname(file)) && !req.headers.range &&
                  /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${zip ? '-gz' : ''}"`;
      headers['ETag'] = tag;
      headers['Last-Modified'] = stat.mtime.toUTCString();
      if (COMPRESSED.has(path.extname(file))) headers['Vary'] = 'Accept-Encoding';
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (zip) {
        const body = gzipped(file, stat);
        headers['Content-Encoding'] = 'gzip';
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
        return;
      }
      // One range (the page reads a single file from a pack that has not arrived).
      const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range || '');
      let start = 0, end = stat.size - 1, status = 200;
      if (range) {
        start = Number(range[1]);
        end = range[2] ? Math.min(Number(range[2]), stat.size - 1) : stat.size - 1;
        if (start > end || start >= stat.size) {
          res.writeHead(416, {...headers, 'Content-Range': `bytes */${stat.size}`}).end();
          return;
        }
        status = 206;
        headers['Content-Range'] = `bytes ${start}-${end}/${stat.size}`;
      }
      headers['Content-Length'] = end - start + 1;
      res.writeHead(status, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file, {start, end}).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const argv = process.argv.slice(2);
  const root = argv[0];
  let host = '127.0.0.1', port = 8080;
  for (let i = 1; i < argv.length; i++) {
    if (argv[i] === '--host') host = argv[++i];
    else if (argv[i] === '--port') port = Number(argv[++i]);
    else {
      console.error(`serve: unknown option ${argv[i]}`);
      process.exit(2);
    }
  }
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('serve: no site to serve (build it with ./run --web --build-only)');
    process.exit(2);
  }
  const server = await startServer(root, {host, port});
  const at = server.address().port;
  const names = host === '0.0.0.0' || host === '::'
    ? Object.values(os.networkInterfaces()).flat().filter((a) => a && a.family === 'IPv4').map((a) => a.address)
    : [host];
  for (const n of names) console.log(`Kestrelgate is served at http://${n === '127.0.0.1' ? 'localhost' : n}:${at}/`);
  if (host === '127.0.0.1') console.log('(this machine only; --host 0.0.0.0 to open it from a phone on the same network)');
}
