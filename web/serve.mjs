// Serves a folder of static files on 127.0.0.1 (gzip-compressed where the browser accepts it).
//
//   node serve.mjs FOLDER [--port N]     prints http://127.0.0.1:PORT/ and serves until stopped
//                                        (port 8080 unless given; 0 takes any free one)
//
// The files are read once at the start: serve the folder again after a new build.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import url from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Every file of the folder by the path it is asked for, with its type and its compressed form.
export function readSite(folder) {
  const files = new Map();
  for (const name of fs.readdirSync(folder)) {
    const type = types[path.extname(name)];
    const full = path.join(folder, name);
    if (type === undefined || !fs.statSync(full).isFile()) continue;
    const body = fs.readFileSync(full);
    files.set(`/${name}`, { type, body, gzipped: zlib.gzipSync(body, { level: 9 }) });
  }
  if (files.has('/index.html')) files.set('/', files.get('/index.html'));
  return files;
}

// Starts serving; resolves to { url, files, close() } once listening. Port 0 takes any free one.
export function serve(folder, port = 0) {
  const files = readSite(folder);
  const server = http.createServer((request, response) => {
    const file = files.get(new URL(request.url, 'http://127.0.0.1').pathname);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (file === undefined) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const body = gzip ? file.gzipped : file.body;
    const headers = { 'Content-Type': file.type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        files,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

if (process.argv[1] === url.fileURLToPath(import.meta.url)) {
  const [folder, ...options] = process.argv.slice(2);
  const at = options.indexOf('--port');
  const port = at >= 0 ? Number(options[at + 1]) : 8080;
  if (folder === undefined || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs FOLDER [--port N]');
    process.exit(2);
  }
  serve(folder, port).then(
    (site) => {
      console.log(site.url);
      console.error('Open that address in a browser to play; Ctrl-C stops the server.');
    },
    (error) => {
      console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
