// The page around the game, tried as its players would: any address, a phone, a screen reader,
// a tab left hidden, the page in English.
import assert from 'node:assert/strict';
import { after, afterEach, describe, test } from 'node:test';
import { foregrounds, openBrowser, openGame, rowText, waitForRow } from './browser.mjs';

const headings = (text) => text.startsWith(' Przyjazdy');
// The bright yellow of a set track segment, and segment L2 - L3 of the diagram.
const setYellow = 0xffff55;
const segmentL2L3 = [19, 50, 52];

async function waitForYellow(page, segment) {
  const deadline = Date.now() + 10000;
  while (!(await foregrounds(page, ...segment)).every((colour) => colour === setYellow)) {
    assert.ok(Date.now() < deadline, 'the segment never turned yellow');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe('any address loads', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  // Each address after the site's, and the line the page shows for it instead of the game.
  const cases = [
    ['?/SEED=%ZZ', 'Adres strony jest błędny: „/SEED=%ZZ” ma znak % bez dwóch cyfr szesnastkowych (%25 to sam %).'],
    ['?/EN&/SEED=%E0%A4%A', `The page's address is malformed: "/SEED=%E0%A4%A" has a % without two hexadecimal digits (%25 is a % itself).`],
    [`?/SEED=${'A'.repeat(3000)}`, 'Adres strony jest za długi: po „?” ma więcej niż 2048 znaków.'],
  ];
  for (const [query, line] of cases) {
    test(`${query.slice(0, 24)}: a clear line, no stuck load`, async () => {
      browser ??= await openBrowser();
      const page = await openGame(browser, query);
      await page.locator('#note', { hasText: line }).waitFor({ timeout: 10000 });
      assert.equal(await page.locator('#spoken').textContent(), line);
      assert.deepEqual(page.errors, []);
    });
  }

  test('escapes that decode are the arguments they spell', async () => {
    const page = await openGame(browser, '?%2FSEED%3DTATRY&/EN');
    await waitForRow(page, 1, (text) => text.startsWith(' Arrivals'));
    assert.equal(await page.locator('html').getAttribute('lang'), 'en');
  });
});

describe('the page in the game\'s language', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  // The language attribute, the note under the screen, and the line after a game.
  const cases = [
    ['', 'pl', 'Spacja, kod operacji i Enter', 'Gra skończona. Naciśnij dowolny klawisz, aby zagrać ponownie.'],
    ['?/en', 'en', 'Space, an operation code and Enter', 'Semator has ended. Press any key to play again.'],
  ];
  for (const [query, lang, help, ended] of cases) {
    test(`${query || 'no switch'}: lang="${lang}" and every text of the page in it`, async () => {
      browser ??= await openBrowser();
      const page = await openGame(browser, query);
      await waitForRow(page, 1, (text) => text.trim() !== '');
      assert.equal(await page.locator('html').getAttribute('lang'), lang);
      await page.locator('#note', { hasText: help }).waitFor();
      await page.keyboard.type('Q');
      await page.keyboard.type('Y');
      await waitForRow(page, 24, (text) => text.trim() !== '');
      await page.keyboard.type('x');
      await waitForRow(page, 2, (text) => text.trimEnd() === ended);
      const download = await page.locator('#saved').textContent();
      assert.match(download, lang === 'pl' ? /^Pobierz ostatnie nagranie, .* \/REPLAY=plik$/ : /^Download the latest recording, .* \/REPLAY=file$/);
      assert.deepEqual(page.errors, []);
    });
  }
});

describe('a screen reader', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  test('the live region holds each refusal the bottom line shows', async () => {
    browser = await openBrowser();
    const page = await openGame(browser, '?/SEED=TATRY');
    await waitForRow(page, 1, headings);
    assert.equal(await page.locator('#spoken').getAttribute('aria-live'), 'polite');
    // Codes refused at the start of the shift: the bottom line's text, each in the region.
    const seen = new Set();
    for (const code of ['ZZ', 'ZRP3', 'P1CC', 'CCP1', 'P2RL']) {
      await page.keyboard.type(` ${code}`);
      await page.keyboard.press('Enter');
      const refusal = (await waitForRow(page, 25, (text) => text.trim() !== '' && !text.startsWith('Podaj kod'), 5000)).trim();
      seen.add(refusal);
      // The newest line of the region.
      await page.waitForFunction((text) => document.querySelector('#spoken p:last-child')?.textContent === text, refusal);
      await waitForRow(page, 25, (text) => !text.includes(refusal));
    }
    assert.ok(seen.has('Nie ma takich zwrotnic.'), [...seen].join(' | '));
    assert.ok(seen.size >= 3, [...seen].join(' | '));
    // The question, then the summary's total and its bottom line.
    await page.keyboard.type('Q');
    await page.waitForFunction(() => document.querySelector('#spoken p:last-child')?.textContent === 'Zakończyć grę? [yn]');
    await page.keyboard.type('Y');
    const total = (await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'))).trim();
    await page.locator('#spoken p', { hasText: total }).waitFor({ state: 'attached' });
    await page.locator('#spoken p', { hasText: 'Naciśnij dowolny klawisz' }).waitFor({ state: 'attached' });
    assert.deepEqual(page.errors, []);
  });
});

describe('a tab left hidden', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  test('pauses as P does, and comes back paused at the game time it left', async () => {
    browser = await openBrowser();
    const clock = browser.context.clock;
    await clock.install({ time: new Date('2025-01-15T08:00:00') });
    const page = await openGame(browser, '?/SEED=TATRY');
    await waitForRow(page, 1, headings);
    const gameTime = async () => (await rowText(page, 1)).slice(22, 27);
    await clock.runFor(20000);
    await waitForRow(page, 1, (text) => text.slice(22, 27).trim() !== '');
    // The page's visibility, as the browser sets it when the tab goes to the background.
    const setHidden = (hidden) =>
      page.evaluate((value) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    await waitForRow(page, 25, (text) => text.startsWith('Pauza'));
    const left = await gameTime();
    await clock.runFor(60000);
    await setHidden(false);
    assert.equal(await gameTime(), left);
    assert.match(await rowText(page, 25), /^Pauza - dowolny klawisz wznawia grę\./);
    await page.locator('#note', { hasText: 'Gra stanęła, gdy karta była ukryta' }).waitFor();
    // Any key goes on, and the game time moves again.
    await page.keyboard.type('x');
    await waitForRow(page, 25, (text) => !text.startsWith('Pauza'));
    await clock.runFor(20000);
    await waitForRow(page, 1, (text) => text.slice(22, 27) !== left);
    assert.deepEqual(page.errors, []);
  });
});

describe('a phone', () => {
  let browser;
  afterEach(async () => {
    await browser?.close();
  });

  const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

  test('upright: every column visible, the hint to turn, a code typed with the on-screen keys', async () => {
    browser = await openBrowser(phone);
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    const box = await page.locator('.xterm-screen').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 390, `the screen spans ${box.x} to ${box.x + box.width}`);
    assert.ok(box.y >= 0 && box.y + box.height <= 844);
    // The last column is drawn inside the window: the time of day ends there.
    const last = await page.evaluate(() => {
      const spans = [...document.querySelectorAll('.xterm-rows > div:first-child span')];
      return Math.max(...spans.map((span) => span.getBoundingClientRect().right));
    });
    assert.ok(last <= 390, `row 1 ends at ${last}`);
    assert.ok(await page.locator('#turn').isVisible());
    // Every label of the page in the game's language.
    assert.deepEqual(await page.locator('[aria-label]').evaluateAll((all) => all.map((element) => element.ariaLabel)), [
      'Ekran gry',
      'Klawiatura gry',
      'Klawisze gry',
      'Cofnij znak',
      'Komunikaty gry',
    ]);
    for (const key of ['Kod', 'L', '2', 'L', '3', 'Enter']) await page.locator('#keys button', { hasText: key }).first().tap();
    await waitForYellow(page, segmentL2L3);
    assert.deepEqual(page.errors, []);
  });

  test('a tap on the screen opens the keyboard, unless the hook takes the cell', async () => {
    browser = await openBrowser(phone);
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    const focused = () => page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea') ?? false);
    await page.evaluate(() => document.activeElement.blur());
    await page.evaluate(() => {
      globalThis.taps = [];
      globalThis.semator.claimsTap = (column, row) => {
        globalThis.taps.push([column, row]);
        return row === 19;
      };
    });
    const box = await page.locator('.xterm-screen').boundingBox();
    const cell = (column, row) => ({ x: box.x + ((column - 0.5) * box.width) / 80, y: box.y + ((row - 0.5) * box.height) / 25 });
    await page.touchscreen.tap(cell(51, 19).x, cell(51, 19).y);
    assert.equal(await focused(), false);
    await page.touchscreen.tap(cell(10, 5).x, cell(10, 5).y);
    assert.equal(await focused(), true);
    assert.deepEqual(await page.evaluate(() => globalThis.taps), [[51, 19], [10, 5]]);
  });

  test('turned: no hint, the screen wider, the whole page in view with its note', async () => {
    browser = await openBrowser({ ...phone, viewport: { width: 844, height: 390 } });
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    assert.ok(await page.locator('#turn').isHidden());
    const box = await page.locator('.xterm-screen').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 844 && box.width > 390, `the screen spans ${box.x} to ${box.x + box.width}`);
    assert.ok(box.y + box.height <= 390, `the screen ends at ${box.y + box.height}`);
    // The help comes under the screen once the game is loaded: the screen makes room for it.
    await page.locator('#note', { hasText: 'Spacja, kod operacji' }).waitFor();
    await page.waitForFunction(() => document.documentElement.scrollHeight <= document.documentElement.clientHeight, undefined, { timeout: 2000 }).catch(() => {});
    const [pageHeight, windowHeight] = await page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.clientHeight]);
    assert.ok(pageHeight <= windowHeight, `the page is ${pageHeight} px high in a window of ${windowHeight}`);
  });
});

describe('a lighter, cached page', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  test('the scripts and the wasm are asked for at once, on a slow link too', async () => {
    browser = await openBrowser();
    const page = await browser.context.newPage();
    const session = await browser.context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 200000 });
    const asked = [];
    page.on('request', (request) => asked.push({ name: new URL(request.url()).pathname, at: Date.now() }));
    await page.goto(browser.site.url);
    await waitForRow(page, 1, headings);
    const files = asked.filter(({ name }) => name !== '/');
    assert.deepEqual(files.map(({ name }) => name.replace(/\.[0-9a-f]{12}\./, '.')).sort(), [
      '/page.js',
      '/semator.js',
      '/semator.wasm',
      '/storage.js',
      '/texts.js',
      '/xterm.css',
      '/xterm.mjs',
    ]);
    // Each asked for before any of them could have come (a chain waits a latency for each link).
    const spread = Math.max(...files.map(({ at }) => at)) - Math.min(...files.map(({ at }) => at));
    assert.ok(spread < 150, `the files were asked for over ${spread} ms`);
    await page.close();
  });

  test('brotli or gzip as taken, hashed names immutable, the page revalidated to a 304', async () => {
    const { url, files } = browser.site;
    const hashedNames = [...files.keys()].filter((name) => /\.[0-9a-f]{12}\.[a-z]+$/.test(name));
    // The seven the page asks for, the board's script, asked for only with a board, and the
    // watching program (its script and wasm), only to watch an entry of a board.
    assert.equal(hashedNames.length, 10);
    for (const [encoding, expected] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip', 'gzip'], ['identity', null]]) {
      const response = await fetch(new URL(hashedNames[0], url), { headers: { 'Accept-Encoding': encoding } });
      assert.equal(response.headers.get('content-encoding'), expected, encoding);
      assert.equal(response.headers.get('cache-control'), 'public, max-age=31536000, immutable');
      await response.arrayBuffer();
    }
    const first = await fetch(url);
    assert.equal(first.headers.get('cache-control'), 'no-cache');
    await first.arrayBuffer();
    const etag = first.headers.get('etag');
    const again = await fetch(url, { headers: { 'If-None-Match': etag } });
    assert.equal(again.status, 304);
    const since = await fetch(url, { headers: { 'If-Modified-Since': first.headers.get('last-modified') } });
    assert.equal(since.status, 304);
    const other = await fetch(url, { headers: { 'If-None-Match': '"another"' } });
    assert.equal(other.status, 200);
    await other.arrayBuffer();
  });
});
