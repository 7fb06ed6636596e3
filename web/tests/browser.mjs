// Headless Chromium (the system's own, never one that playwright would fetch) on the gathered
// page served on 127.0.0.1, and the reading of the page's terminal: its rows and its colours.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

export const repository = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '../..');
export const siteFolder = path.join(repository, 'build-web/site');

const chromiumFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The served site and a browser with a profile of its own; close() ends both. With board (an
// address), the site is served with that board (see serve.mjs).
export async function openBrowser({ board, ...options } = {}) {
  const site = await serve(siteFolder, 0, { board });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'semator-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.SEMATOR_CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      args: chromiumFlags,
      viewport: { width: 1024, height: 720 },
      ...options,
    });
  } catch (error) {
    await site.close();
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    site,
    context,
    async close() {
      await context.close();
      await site.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page with the game loaded (address after the site's, such as "?/MONO"); page errors fail.
export async function openGame(browser, query = '') {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(browser.site.url + query);
  page.errors = errors;
  return page;
}

// Row 1..25 of the page's terminal as text.
export function rowText(page, row) {
  return page.evaluate((y) => globalThis.semator?.terminal.buffer.active.getLine(y).translateToString() ?? '', row - 1);
}

// The foreground colour of each cell from column first to last (1-based) of a row, as 0xRRGGBB
// (-1 for the terminal's default).
export function foregrounds(page, row, first, last) {
  return page.evaluate(
    ([y, from, to]) => {
      const line = globalThis.semator.terminal.buffer.active.getLine(y);
      const colours = [];
      for (let x = from; x <= to; ++x) {
        const cell = line.getCell(x);
        colours.push(cell.isFgRGB() ? cell.getFgColor() : -1);
      }
      return colours;
    },
    [row - 1, first - 1, last - 1],
  );
}

// Waits until the row satisfies the test (text => boolean); returns the text.
export async function waitForRow(page, row, test, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const text = await rowText(page, row);
    if (test(text)) return text;
    if (Date.now() > deadline) throw new Error(`row ${row} never came to be as expected; it shows "${text}"`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
