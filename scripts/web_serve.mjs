// A plain static server for build/web/: GET and HEAD of the files under ROOT, nothing else.
// Usage: node scripts/web_serve.mjs ROOT HOST PORT
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { join, normalize, extname, sep } from 'node:path';

const [root, host = '127.0.0.1', port = '8080'] = process.argv.slice(2);
if (!root) {
  console.error('usage: node scripts/web_serve.mjs ROOT HOST PORT');
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.css': 'text/css',
};
const base = normalize(root);

const server = createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end('bad request\n');
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(base, path));
  // Nothing outside ROOT, whatever the path says.
  if (file !== base && !file.startsWith(base + sep)) {
    res.writeHead(403).end('forbidden\n');
    return;
  }
  let st;
  try {
    st = statSync(file);
  } catch {
    res.writeHead(404).end('not found\n');
    return;
  }
  if (!st.isFile()) {
    res.writeHead(404).end('not found\n');
    return;
  }
  // The page is looked for again each time; the versioned files never change under their name.
  const cache = extname(file) === '.html' ? 'no-cache' : 'public, max-age=31536000, immutable';
  res.writeHead(200, {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': st.size,
    'Cache-Control': cache,
  });
  if (req.method === 'HEAD') res.end();
  else createReadStream(file).pipe(res);
});
server.on('error', (e) => {
  console.error(`web_serve: cannot serve on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(Number(port), host, () => {
  const a = server.address();
  console.log(`web_serve: http://${a.family === 'IPv6' ? `[${a.address}]` : a.address}:${a.port}/`);
});
