// The game in a real browser: headless Chromium on the page served on 127.0.0.1.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { foregrounds, openBrowser, openGame, rowText, waitForRow } from './browser.mjs';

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
    await waitForRow(page, 2, (text) => text.startsWith('Semator has ended.'));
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
