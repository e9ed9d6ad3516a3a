// Serves a built page folder on 127.0.0.1 only: node tools/serve_web.mjs DIR [PORT].
// Also imported by the browser test, which asks for any free port (0).
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', // the browser compiles it while it downloads
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store', // a rebuilt game is the one the page gets
      });
      res.end(body);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
    }
  });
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
