// The page's server passing /board/... on to a board: fake boards made here (node's http on
// 127.0.0.1), serve.mjs run as the command it is. Routes go through byte for byte, a path prefix of
// the board's address is kept, a target that could lead off the board is refused before anything
// is asked of anyone, and a board that fails after its headers cuts the browser's answer at once.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';
import { after, before, beforeEach, describe, test } from 'node:test';
import { serve } from '../serve.mjs';

const serveScript = path.join(path.dirname(url.fileURLToPath(import.meta.url)), '../serve.mjs');
// A safety net only: each case ends as soon as its answer does.
const patience = { timeout: 60000 };
// What the tests started, and the requests still open, ended after them all, even after a case
// that timed out.
const started = [];
const asking = new Set();
after(async () => {
  for (const request of asking) request.destroy();
  for (const stop of started.reverse()) await stop();
  fs.rmSync(home, { recursive: true, force: true });
});

// Every byte value, so that a pass-through that decodes or re-encodes shows.
const recording = Buffer.from(Array.from({ length: 512 }, (_, i) => i % 256));
const json = Buffer.from('{"day":"2025-01-15","entries":[{"name":"Zażółć","total":3}]}');

// A fake board that notes every target it is asked for. Its routes (under any prefix):
// .../recording a binary file; .../submissions echoes a POST's body and type with 201;
// .../drop-sized and .../drop-chunked send half an answer and close the connection;
// .../stall and .../silent never finish (after the headers and before them); anything else JSON.
async function fakeBoard() {
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    const route = request.url.replace(/\?.*/, '');
    if (route.endsWith('/submissions') && request.method === 'POST') {
      const parts = [];
      request.on('data', (part) => parts.push(part));
      request.on('end', () => response.writeHead(201, { 'Content-Type': request.headers['content-type'] }).end(Buffer.concat(parts)));
    } else if (route.endsWith('/recording')) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Disposition': 'attachment; filename="shift-7.rec"' });
      response.end(recording);
    } else if (route.endsWith('/drop-sized') || route.endsWith('/drop-chunked')) {
      const sized = route.endsWith('/drop-sized') ? { 'Content-Length': 2 * recording.length } : {};
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', ...sized });
      response.write(recording, () => response.socket.destroy());
    } else if (route.endsWith('/stall')) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 2 * recording.length });
      response.write(recording);
    } else if (!route.endsWith('/silent')) {
      response.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8' }).end(json);
    }
  });
  server.listen(0, '127.0.0.1');
  started.push(() => {
    server.closeAllConnections();
    server.close();
  });
  await once(server, 'listening');
  return { address: `http://127.0.0.1:${server.address().port}`, port: server.address().port, asked };
}

// The HOME and XDG folders of the commands run here, and a folder to serve in it: a page with
// the board's <meta>.
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'semator-serve-test-'));
const site = path.join(home, 'site');
fs.mkdirSync(site);
fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><meta name="semator-board" content="">\n');

// `node serve.mjs SITE --port 0 --board ADDRESS`; resolves to { url } once it listens.
async function serveCommand(board) {
  const environment = { ...process.env, HOME: home, XDG_STATE_HOME: home, XDG_DATA_HOME: home, XDG_CONFIG_HOME: home };
  const child = spawn(process.execPath, [serveScript, site, '--port', '0', '--board', board], { env: environment, stdio: ['ignore', 'pipe', 'pipe'] });
  started.push(() => child.kill());
  let printed = '';
  child.stdout.setEncoding('utf8');
  child.stderr.resume();
  const listening = new Promise((resolve, reject) => {
    child.stdout.on('data', (text) => {
      printed += text;
      if (printed.includes('\n')) resolve(printed.trim());
    });
    child.on('exit', (code) => reject(new Error(`serve.mjs ended (${code}) before it listened`)));
  });
  return { url: await listening };
}

// One request with the target exactly as given (no normalisation on the way): resolves to the
// answer's { status, headers, body }, rejects when the answer fails.
function ask(site, target, { method = 'GET', headers = {}, body } = {}) {
  const { hostname, port } = new URL(site);
  return new Promise((resolve, reject) => {
    const request = http.request({ hostname, port, path: target, method, headers, agent: false }, (answer) => {
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('error', reject);
      answer.on('aborted', () => reject(new Error('aborted')));
      answer.on('end', () => resolve({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(parts) }));
    });
    asking.add(request);
    request.on('close', () => asking.delete(request));
    request.on('error', reject);
    request.end(body);
  });
}

describe('the page server with a board', patience, () => {
  let board;
  let elsewhere;
  let served;
  before(async () => {
    board = await fakeBoard();
    elsewhere = await fakeBoard();
    served = await serveCommand(`${board.address}/`);
  });
  beforeEach(() => {
    board.asked.length = 0;
    elsewhere.asked.length = 0;
  });

  test('passes GETs and the POST of a submission through byte for byte, with their types', async () => {
    const got = await ask(served.url, '/board/days/2025-01-15?count=20');
    assert.equal(got.status, 200);
    assert.equal(got.headers['content-type'], 'application/json; charset=utf-8');
    assert.deepEqual(got.body, json);
    const file = await ask(served.url, '/board/submissions/7/recording');
    assert.equal(file.status, 200);
    assert.equal(file.headers['content-type'], 'application/octet-stream');
    assert.equal(file.headers['content-disposition'], 'attachment; filename="shift-7.rec"');
    assert.deepEqual(file.body, recording);
    const form = 'multipart/form-data; boundary=----x';
    const sent = await ask(served.url, '/board/submissions', { method: 'POST', headers: { 'Content-Type': form }, body: recording });
    assert.equal(sent.status, 201);
    assert.equal(sent.headers['content-type'], form);
    assert.deepEqual(sent.body, recording);
    assert.deepEqual(board.asked.splice(0), ['/days/2025-01-15?count=20', '/submissions/7/recording', '/submissions']);
  });

  test('refuses other methods, and a POST anywhere but /submissions', async () => {
    for (const [method, target] of [
      ['POST', '/board/days/today'],
      ['POST', '/board/submissions?x=1'],
      ['PUT', '/board/submissions'],
      ['DELETE', '/board/submissions/7'],
    ]) {
      assert.equal((await ask(served.url, target, { method })).status, 405, `${method} ${target}`);
    }
    assert.deepEqual(board.asked.splice(0), []);
  });

  test('refuses a target that could lead off the board, asking nothing of anyone', async () => {
    const other = `127.0.0.1:${elsewhere.port}`;
    for (const target of [
      `/board//${other}/days/today`,
      `/board//${other}/submissions/1/recording`,
      `/board/%2F%2F${other}/days/today`,
      `/board/%2f%2f${other}/days/today`,
      `/board/\\${other}/days/today`,
      `/board/\\\\${other}/days/today`,
      `/board/%5C%5C${other}/days/today`,
      `/board/days//${other}`,
      `//${other}/board/days/today`,
      `http://${other}/board/days/today`,
      '/board/../secret',
      '/board/..%2Fsecret',
      '/board/%2e%2e/secret',
      '/board/days/%2E%2E/%2E%2E/secret',
      '/board/days/./today',
      '/board/days/today#x',
    ]) {
      const got = await ask(served.url, target);
      assert.equal(got.status, 404, target);
      assert.equal(got.body.toString(), 'Not found\n', target);
      assert.deepEqual([board.asked.splice(0), elsewhere.asked.splice(0)], [[], []], target);
    }
  });

  test('cuts the answer when the board closes the connection half-way through its body', async () => {
    for (const route of ['/board/drop-sized', '/board/drop-chunked']) {
      await assert.rejects(ask(served.url, route), /aborted|ECONNRESET|socket hang up/, route);
    }
    // And goes on serving.
    assert.deepEqual((await ask(served.url, '/board/days/today')).body, json);
  });
});

describe("a board's address with a path prefix keeps it", patience, () => {
  let board;
  before(async () => {
    board = await fakeBoard();
  });

  for (const [address, expected] of [
    ['/prefix/', '/prefix/days/today?count=20'],
    ['/prefix', '/prefix/days/today?count=20'],
    ['/a/b/', '/a/b/days/today?count=20'],
    ['', '/days/today?count=20'],
  ]) {
    test(`${address || 'no prefix'}`, async () => {
      const served = await serveCommand(board.address + address);
      assert.deepEqual((await ask(served.url, '/board/days/today?count=20')).body, json);
      assert.equal((await ask(served.url, '/board/%2e%2e/days/today')).status, 404);
      assert.deepEqual(board.asked.splice(0), [expected]);
    });
  }
});

test('a board that goes silent: a 502 line before its headers, a cut answer after them', patience, async () => {
  const board = await fakeBoard();
  const served = await serve(site, 0, { board: board.address, boardTimeout: 100 });
  started.push(served.close);
  const silent = await ask(served.url, '/board/silent');
  assert.deepEqual([silent.status, silent.body.toString()], [502, 'The board cannot be reached.\n']);
  await assert.rejects(ask(served.url, '/board/stall'), /aborted|ECONNRESET|socket hang up/);
});

test('serve.mjs refuses a board it cannot speak to, with one line', patience, async () => {
  const child = spawn(process.execPath, [serveScript, site, '--port', '0', '--board', 'https://127.0.0.1:9/'], { stdio: ['ignore', 'pipe', 'pipe'] });
  started.push(() => child.kill());
  let said = '';
  child.stderr.on('data', (text) => (said += text));
  const [code] = await once(child, 'exit');
  assert.equal(code, 2);
  assert.match(said, /^serve\.mjs: the board's address must begin with http:\/\/ \(not https:\/\/127\.0\.0\.1:9\/\)\n$/);
});
