// A tiny static server for the browser tests: serves one folder on 127.0.0.1 (an ephemeral port
// unless one is given), as any static server would, and can be told to fail every request
// (the network "off") so that the service worker alone must serve the game.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
};

function serve(root, port = 0) {
  const state = { offline: false, requests: [] };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    state.requests.push(url.pathname);
    if (state.offline) {
      req.socket.destroy();
      return;
    }
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      state.url = `http://127.0.0.1:${server.address().port}/`;
      state.close = () => new Promise((r) => server.close(r));
      state.server = server;
      resolve(state);
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  serve(path.resolve(process.argv[2] || '.'), Number(process.argv[3] || 8000)).then((s) =>
    console.log(`serving on ${s.url}`));
}
