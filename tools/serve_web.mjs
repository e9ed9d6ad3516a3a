// Serves a built page folder on 127.0.0.1 only: node tools/serve_web.mjs DIR [PORT].
// Also imported by the browser tests, which ask for any free port (0).
//
// Files whose names carry their content's hash (makeover.0123456789ab.js and the
// like) are kept by browsers for a year; the rest (the page, the service worker, the
// manifest, the icons) are asked again each time, answered 304 while unchanged, so a
// new build is the one the next visit gets. Text, the game and the pack go gzip- or
// brotli-compressed when the browser takes it, compressed once per file version.
import {createServer} from 'node:http';
import {createHash} from 'node:crypto';
import {readFile, stat} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', // the browser compiles it while it downloads
  '.pack': 'application/octet-stream',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// Pictures are compressed already; everything else of the page shrinks.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.pack', '.data', '.json', '.webmanifest']);
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

function encodingFor(accept) {
  const offered = String(accept || '').toLowerCase().split(',').map((s) => s.trim().split(';')[0]);
  if (offered.includes('br')) return 'br';
  if (offered.includes('gzip')) return 'gzip';
  return null;
}

function compress(body, encoding) {
  return new Promise((resolve, reject) => {
    const done = (e, out) => (e ? reject(e) : resolve(out));
    if (encoding === 'br') {
      zlib.brotliCompress(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length}}, done);
    } else {
      zlib.gzip(body, {level: 9}, done);
    }
  });
}

export function serve(dir, port = 0) {
  let root = path.resolve(dir);
  const kept = new Map(); // file -> {key, body, etag, encoded: Map(encoding -> Promise of bytes)}
  const load = async (file) => {
    const s = await stat(file);
    const key = `${s.size}:${s.mtimeMs}`;
    let k = kept.get(file);
    if (!k || k.key !== key) {
      const body = await readFile(file);
      k = {key, body, etag: `"${createHash('sha256').update(body).digest('hex').slice(0, 20)}"`, encoded: new Map()};
      kept.set(file, k);
    }
    return k;
  };
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    try {
      file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    let k;
    try {
      k = await load(file);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain', 'Cache-Control': 'no-store'}).end('not found\n');
      return;
    }
    const ext = path.extname(file);
    const headers = {
      'Content-Type': types[ext] || 'application/octet-stream',
      'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'ETag': k.etag,
      'Vary': 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === k.etag) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = k.body;
    const encoding = compressible.has(ext) ? encodingFor(req.headers['accept-encoding']) : null;
    if (encoding) {
      if (!k.encoded.has(encoding)) k.encoded.set(encoding, compress(k.body, encoding));
      const packed = await k.encoded.get(encoding);
      if (packed.length < body.length) {
        body = packed;
        headers['Content-Encoding'] = encoding;
      }
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  // The tests serve one build after another from the same address.
  server.serveFrom = (other) => {
    root = path.resolve(other);
  };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir = 'build-web', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`The game: http://127.0.0.1:${server.address().port}/ (Ctrl-C stops the server)`);
}
