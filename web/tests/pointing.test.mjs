// Pointing at the station on the page: a click or a tap on an element is a press the game
// answers as it would the typed code, a right click or a long press names the element, and a tap
// elsewhere still opens a phone's keyboard.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { foregrounds, openBrowser, openGame, rowText, waitForRow } from './browser.mjs';

const headings = (text) => text.startsWith(' Przyjazdy');
const setYellow = 0xffff55;

async function waitFor(what, check, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!(await check())) {
    assert.ok(Date.now() < deadline, what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The middle of a cell of the screen, in the page's coordinates.
async function cellOf(page) {
  const box = await page.locator('.xterm-screen').boundingBox();
  return (column, row) => ({ x: box.x + ((column - 0.5) * box.width) / 80, y: box.y + ((row - 0.5) * box.height) / 25 });
}

const yellow = (page, row, first, last) => async () =>
  (await foregrounds(page, row, first, last)).every((colour) => colour === setYellow);

describe('pointing with a mouse', () => {
  let browser;
  afterEach(async () => {
    await browser?.close();
  });

  test('a click toggles a segment, a right click names a square, entrance then exit sends a train', async () => {
    browser = await openBrowser();
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    const cell = await cellOf(page);
    // L2 - L3, unset at the start.
    assert.equal(await yellow(page, 19, 50, 52)(), false);
    await page.mouse.click(cell(51, 19).x, cell(51, 19).y);
    await waitFor('L2 - L3 never turned yellow', yellow(page, 19, 50, 52));
    // The name of ZRP3's square over the bottom line; nothing else changes.
    const before = await rowText(page, 19);
    await page.mouse.click(cell(1, 22).x, cell(1, 22).y, { button: 'right' });
    await waitForRow(page, 25, (text) => text.startsWith(' ZRP3: jazda pociągu'));
    assert.equal(await rowText(page, 19), before);
    // 3264 comes up to CC (at 05:40, sooner at the fastest speed): its holding line, then P2.
    await page.keyboard.type('++++');
    await waitForRow(page, 9, (text) => text.slice(0, 32).includes('3264'), 60000);
    await page.mouse.click(cell(10, 9).x, cell(10, 9).y);
    await waitForRow(page, 25, (text) => text.startsWith(' CC: początek drogi'));
    await page.mouse.click(cell(19, 20).x, cell(19, 20).y);
    await waitForRow(page, 20, (text) => text.slice(20, 44).includes('3264'), 20000);
    assert.deepEqual(page.errors, []);
  });
});

describe('pointing on a phone', () => {
  let browser;
  afterEach(async () => {
    await browser?.close();
  });

  const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

  test('a tap on an element presses it and leaves the keyboard closed, a long press names it', async () => {
    browser = await openBrowser(phone);
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    const focused = () => page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea') ?? false);
    await page.evaluate(() => document.activeElement.blur());
    const cell = await cellOf(page);
    // R3 - P3, a leg of R3.
    await page.touchscreen.tap(cell(15, 22).x, cell(15, 22).y);
    await waitFor('R3 - P3 never turned yellow', yellow(page, 22, 13, 20));
    assert.equal(await focused(), false);
    // A long press on the name of switch L4.
    const cdp = await page.context().newCDPSession(page);
    const at = cell(58, 16);
    const point = [{ x: at.x, y: at.y }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await new Promise((resolve) => setTimeout(resolve, 800));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitForRow(page, 25, (text) => text.startsWith(' L4: zwrotnica'));
    // The switch was named, not thrown: L4's legs as they were (P1 - L4 unset).
    assert.equal(await yellow(page, 16, 48, 55)(), false);
    // Elsewhere a tap opens the keyboard.
    await page.touchscreen.tap(cell(10, 5).x, cell(10, 5).y);
    assert.equal(await focused(), true);
    assert.deepEqual(page.errors, []);
  });
});
