// Serves a folder of static files on 127.0.0.1, brotli- or gzip-compressed where the browser
// takes it. A file named with a hash of its content ("xterm.1a2b3c4d5e6f.mjs", see gather.mjs) is
// served as immutable, for a year; any other (the page) must be revalidated each time, which its
// validators (ETag, Last-Modified) answer with a bare 304 when it has not changed.
//
//   node serve.mjs FOLDER [--port N] [--board URL]
//                                        prints http://127.0.0.1:PORT/ and serves until stopped
//                                        (port 8080 unless given; 0 takes any free one)
//
// With --board, the board of the shift of the day at URL (semator-board, an http:// address, its
// path kept as a prefix) is served beside the page, under /board/ of the same origin: its GET
// routes and its POST /submissions are passed on as they are, and the page is told of it by its
// <meta name="semator-board">. Same origin, so the board needs no CORS and the player's secret
// goes only to where the page came from. Nothing is passed anywhere but to the board (see
// boardTarget), and a board that fails half-way through an answer cuts the browser's.
//
// The files are read once at the start: serve the folder again after a new build.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import stream from 'node:stream';
import url from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// Every file of the folder by the path it is asked for, with its type, its compressed forms and
// its validators.
export function readSite(folder, board = undefined) {
  const files = new Map();
  for (const name of fs.readdirSync(folder)) {
    const type = types[path.extname(name)];
    const full = path.join(folder, name);
    const info = fs.statSync(full);
    if (type === undefined || !info.isFile()) continue;
    let body = fs.readFileSync(full);
    if (board !== undefined && name === 'index.html') {
      body = Buffer.from(body.toString('utf8').replace('<meta name="semator-board" content="">', '<meta name="semator-board" content="board/">'));
    }
    files.set(`/${name}`, {
      type,
      body,
      gzipped: zlib.gzipSync(body, { level: 9 }),
      brotli: zlib.brotliCompressSync(body, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
      }),
      etag: `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 20)}"`,
      modified: new Date(Math.floor(info.mtimeMs / 1000) * 1000),
      cache: hashed.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
    });
  }
  if (files.has('/index.html')) files.set('/', files.get('/index.html'));
  return files;
}

// The encodings the request takes, by the names of Accept-Encoding (those of q=0 left out).
function accepted(header) {
  const taken = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    if (!parameters.some((parameter) => /^\s*q=0(\.0*)?\s*$/.test(parameter))) taken.add(name.trim());
  }
  return taken;
}

// Whether the browser's copy is the file as it is (If-None-Match wins over If-Modified-Since).
function unchanged(request, file) {
  const tags = request.headers['if-none-match'];
  if (tags !== undefined) return tags.split(',').some((tag) => tag.trim().replace(/^W\//, '') === file.etag || tag.trim() === '*');
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && file.modified.getTime() <= since;
}

// The board's address for a request's target under /board/ (such as "/board/days/today?count=20"):
// the board's own scheme, host and path prefix ("http://h:1/prefix/" keeps "/prefix"), then the
// target's path after /board and its query. Undefined for a target that could lead anywhere else:
// an empty segment ("//host" reads as another host), a dot segment, a backslash, or a slash, a
// backslash or a dot written in %-escapes (which the board or a proxy in front of it may decode).
// A browser sends none of these: its fetch resolves dot segments itself.
function boardTarget(board, target) {
  const match = /^\/board(\/[^?#]*)(\?[^#]*)?$/.exec(target);
  if (match === null) return undefined;
  const [, path, query = ''] = match;
  const segments = path.split('/').slice(1);
  const unsafe = (segment, at) => (segment === '' && at < segments.length - 1) || segment === '.' || segment === '..' || /\\|%(2f|5c|2e)/i.test(segment);
  if (segments.some(unsafe)) return undefined;
  const onward = new URL(board);
  const prefix = onward.pathname.replace(/\/+$/, '');
  onward.pathname = prefix + path;
  onward.search = query;
  onward.hash = '';
  // The path is taken as it was built, on the board's own origin, or not at all.
  return onward.origin === board.origin && onward.pathname === prefix + path ? onward : undefined;
}

// Passes a request under /board/ on to the board: GET anywhere, POST to /submissions only. A
// board that fails, stalls or drops its answer half-way ends the browser's answer at once (a 502
// line before the headers, a cut connection after them), so the page never waits on it for good.
function passToBoard(board, request, response, timeout) {
  const target = boardTarget(board, request.url);
  if (target === undefined) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  const allowed = request.method === 'GET' || (request.method === 'POST' && request.url === '/board/submissions');
  if (!allowed) {
    response.writeHead(405, { Allow: 'GET' }).end();
    return;
  }
  const headers = { accept: request.headers.accept ?? '*/*' };
  for (const name of ['content-type', 'content-length']) {
    if (request.headers[name] !== undefined) headers[name] = request.headers[name];
  }
  const failed = () => {
    if (response.headersSent) {
      response.destroy();
      return;
    }
    response.writeHead(502, { 'Content-Type': 'text/plain; charset=utf-8' }).end('The board cannot be reached.\n');
  };
  const onward = http.request(target, { method: request.method, headers, timeout }, (answer) => {
    const passed = { 'Cache-Control': 'no-store' };
    for (const name of ['content-type', 'content-length', 'content-disposition', 'retry-after']) {
      if (answer.headers[name] !== undefined) passed[name] = answer.headers[name];
    }
    response.writeHead(answer.statusCode ?? 502, passed);
    // A board's answer that fails or is cut short (or a timeout) destroys the browser's with it.
    stream.pipeline(answer, response, () => {});
  });
  // The socket's idle time, from the request until the answer's last byte.
  onward.on('timeout', () => onward.destroy(new Error('timeout')));
  onward.on('error', failed);
  stream.pipeline(request, onward, () => {});
}

// Starts serving; resolves to { url, files, close() } once listening. Port 0 takes any free one.
// With options.board (the board's address, http:), /board/ is the board's (see above), and
// options.boardTimeout the milliseconds the board may stay silent (10 s unless given).
export function serve(folder, port = 0, options = {}) {
  const board = options.board === undefined ? undefined : new URL(options.board);
  if (board !== undefined && board.protocol !== 'http:') throw new Error(`the board's address must begin with http:// (not ${board.protocol})`);
  const boardTimeout = options.boardTimeout ?? 10000;
  const files = readSite(folder, board);
  const server = http.createServer((request, response) => {
    const requested = new URL(request.url, 'http://127.0.0.1');
    // Judged on the target as sent, which the board's rules check whole (see boardTarget).
    if (board !== undefined && request.url.startsWith('/board/')) {
      passToBoard(board, request, response, boardTimeout);
      return;
    }
    const file = files.get(requested.pathname);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (file === undefined) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
      return;
    }
    const headers = {
      'Cache-Control': file.cache,
      ETag: file.etag,
      'Last-Modified': file.modified.toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (unchanged(request, file)) {
      response.writeHead(304, headers).end();
      return;
    }
    const encodings = accepted(request.headers['accept-encoding']);
    const [encoding, body] = encodings.has('br')
      ? ['br', file.brotli]
      : encodings.has('gzip')
        ? ['gzip', file.gzipped]
        : [undefined, file.body];
    headers['Content-Type'] = file.type;
    headers['Content-Length'] = body.length;
    if (encoding !== undefined) headers['Content-Encoding'] = encoding;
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
  const boardAt = options.indexOf('--board');
  const board = boardAt >= 0 ? options[boardAt + 1] : undefined;
  if (folder === undefined || !Number.isInteger(port) || port < 0 || port > 65535 || (boardAt >= 0 && !URL.canParse(board ?? ''))) {
    console.error('usage: node serve.mjs FOLDER [--port N] [--board URL]');
    process.exit(2);
  }
  if (board !== undefined && new URL(board).protocol !== 'http:') {
    console.error(`serve.mjs: the board's address must begin with http:// (not ${board})`);
    process.exit(2);
  }
  serve(folder, port, { board }).then(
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
