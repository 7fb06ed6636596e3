// The native and the WebAssembly builds play the same game: whole scripted shifts, each with its
// own start time (the seed of the late running) and speed, give the same lines under node.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { repository } from './browser.mjs';

const shifts = 100;

function run(program, ...args) {
  return execFileSync(program, [...args, String(shifts)], { encoding: 'utf8', maxBuffer: 1 << 24 }).trimEnd().split('\n');
}

test(`native and WebAssembly give the same ${shifts} scripted shifts`, () => {
  const native = run(path.join(repository, 'build/tests/shifts/shift_totals'));
  const wasm = run(process.execPath, path.join(repository, 'build-web/tests/shifts/shift_totals.js'));
  assert.equal(native.length, shifts);
  // Distinct shifts, each played to its summary, some of them with a delay to add up.
  assert.equal(new Set(native.map((line) => line.replace(/^\d+ /, ''))).size, shifts);
  assert.ok(native.every((line) => / exit 0 /.test(line)));
  assert.ok(native.some((line) => !/ delay 0 /.test(line)));
  assert.deepEqual(wasm, native);
});
