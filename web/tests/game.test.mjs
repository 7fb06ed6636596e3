// The game in a real browser: headless Chromium on the page served on 127.0.0.1.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { foregrounds, openBrowser, openGame, repository, rowText, waitForRow } from './browser.mjs';

// The bright yellow of a set track segment, as the adapter's palette gives it.
const setYellow = 0xffff55;
// Segment L2 - L3 of the diagram: row 19, columns 50 to 52.
const segmentL2L3 = [19, 50, 52];

describe('the game in a browser', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openBrowser();
    page = await openGame(browser);
  });
  after(async () => {
    await browser?.close();
  });

  test('the page loads and row 1 shows the headings', async () => {
    // The game time beside each heading comes at the first tick.
    const row = await waitForRow(page, 1, (text) => text.startsWith(' Przyjazdy'));
    assert.equal(row.slice(31, 38), 'Odjazdy');
    assert.deepEqual(page.errors, []);
  });

  test('space, L2L3 and Enter turn the segment L2 - L3 yellow', async () => {
    assert.ok((await foregrounds(page, ...segmentL2L3)).every((colour) => colour !== setYellow));
    await page.keyboard.type(' L2L3');
    await waitForRow(page, 25, (text) => text.includes('L2L3'));
    await page.keyboard.press('Enter');
    const deadline = Date.now() + 10000;
    while (!(await foregrounds(page, ...segmentL2L3)).every((colour) => colour === setYellow)) {
      assert.ok(Date.now() < deadline, 'the segment never turned yellow');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });

  test('a function key and a lone Esc arrive through the key decoder', async () => {
    await page.keyboard.press('F10');
    await waitForRow(page, 25, (text) => text.includes('Czas opóźnienia w minutach.'));
    await page.keyboard.type('x');
    await waitForRow(page, 25, (text) => !text.includes('Czas opóźnienia'));
    await page.keyboard.type(' L2');
    await waitForRow(page, 25, (text) => text.includes('L2'));
    await page.keyboard.press('Escape');
    await waitForRow(page, 25, (text) => !text.includes('Podaj kod operacji'));
  });

  test('Q and Y show the summary', async () => {
    await page.keyboard.type('Q');
    await waitForRow(page, 25, (text) => text.includes('Zakończyć grę?'));
    await page.keyboard.type('Y');
    const summary = await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'));
    assert.match(summary, /^Opóźnienie ogółem 0 minut\.\.\./);
    assert.match(await rowText(page, 25), /^Naciśnij dowolny klawisz\.\.\./);
  });

  test('a key after the summary ends the game, and another starts the next', async () => {
    await page.keyboard.type('x');
    await waitForRow(page, 2, (text) => text.startsWith('Gra skończona.'));
    await page.keyboard.type('x');
    await waitForRow(page, 1, (text) => text.startsWith(' Przyjazdy'));
    assert.deepEqual(page.errors, []);
  });
});

describe('the browser clock', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  test('runs through midnight: the time of day wraps and the game goes on', async () => {
    browser = await openBrowser({ timezoneId: 'Europe/Warsaw' });
    const clock = browser.context.clock;
    await clock.install({ time: new Date('2025-01-15T23:58:00+01:00') });
    const page = await openGame(browser);
    const timeOfDay = (text) => text.slice(65).trim();
    const gameTime = (text) => text.slice(22, 27);
    await waitForRow(page, 1, (text) => timeOfDay(text).startsWith('23:58:'));
    // A jump to two seconds before midnight, then time runs on by itself.
    await clock.pauseAt(new Date('2025-01-15T23:59:58+01:00'));
    await clock.resume();
    await waitForRow(page, 1, (text) => timeOfDay(text).startsWith('23:59:5'));
    const afterMidnight = await waitForRow(page, 1, (text) => /^0:00:0\d$/.test(timeOfDay(text)));
    await waitForRow(page, 1, (text) => gameTime(text) !== gameTime(afterMidnight) && timeOfDay(text).startsWith('0:00:'));
    assert.deepEqual(page.errors, []);
  });
});

// The paths of the files the browser's storage keeps behind the game's folder that ends so.
function storedFiles(page, folder) {
  return page.evaluate(async (end) => {
    const database = (await indexedDB.databases()).find((d) => d.name.endsWith(end));
    if (!database) return [];
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(database.name);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const keys = await new Promise((resolve, reject) => {
      const request = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0]).getAllKeys();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    return keys.map(String);
  }, folder);
}

describe("the browser's storage", () => {
  let browser;
  let page;
  let summary;
  before(async () => {
    browser = await openBrowser();
    page = await openGame(browser, '?/SEED=TATRY');
  });
  after(async () => {
    await browser?.close();
  });

  test('after Q and Y the recording is kept, and is still offered after a reload', async () => {
    await waitForRow(page, 1, (text) => text.startsWith(' Przyjazdy'));
    assert.ok(await page.locator('#saved').isHidden(), 'a fresh browser has no recording to offer');
    await page.keyboard.type('Q');
    await waitForRow(page, 25, (text) => text.includes('Zakończyć grę?'));
    await page.keyboard.type('Y');
    summary = await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'));
    await page.keyboard.type('x');
    // Kept without a fault to report.
    await waitForRow(page, 2, (text) => text.startsWith('Gra skończona.'));
    await page.locator('#saved').waitFor();
    assert.equal((await storedFiles(page, '/.local/state/semator')).filter((name) => /\/shift-[^/]*\.rec$/.test(name)).length, 1);
    await page.reload();
    await waitForRow(page, 1, (text) => text.startsWith(' Przyjazdy'));
    await page.locator('#saved').waitFor();
    assert.match(await page.locator('#recording').getAttribute('download'), /^shift-\d{8}-\d{6}-\d+\.rec$/);
    assert.deepEqual(page.errors, []);
  });

  test("the downloaded recording verifies with the native /VERIFY= to the page's total", async () => {
    const total = Number(/^Opóźnienie ogółem (\d+) minut/.exec(summary)[1]);
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#recording').click()]);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'semator-download-'));
    try {
      const file = path.join(folder, download.suggestedFilename());
      await download.saveAs(file);
      const report = execFileSync(path.join(repository, 'build/semator'), [`/VERIFY=${file}`], { encoding: 'utf8' });
      assert.match(report, /: in step to the end, the game ended at 05:14/);
      assert.match(report, /^Seed: TATRY$/m);
      assert.match(report, new RegExp(`^Total delay: ${total} minutes$`, 'm'));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
});
