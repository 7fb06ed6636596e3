// What the page keeps in the browser's storage, tried as players would: two tabs of one profile
// ending their shifts, a store that is full, a browser that keeps nothing. The shifts run on the
// browser's emulated clock, a whole shift in a moment.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';
import { openBrowser, openGame, rowText, waitForRow } from './browser.mjs';

const stateFolder = '/.local/state/semator';
const dataFolder = '/.local/share/semator';

// The files the browser's storage keeps behind the game's folder that ends so: { path: text }.
function storedFiles(page, folder) {
  return page.evaluate(async (end) => {
    const database = (await indexedDB.databases()).find((d) => d.name.endsWith(end));
    if (!database) return {};
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(database.name);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const all = (what) =>
      new Promise((resolve, reject) => {
        const request = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0])[what]();
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    const [keys, values] = [await all('getAllKeys'), await all('getAll')];
    db.close();
    const decoder = new TextDecoder();
    return Object.fromEntries(keys.map((key, i) => [String(key), decoder.decode(values[i].contents ?? new Uint8Array())]));
  }, folder);
}

const headings = (text) => text.startsWith(' Przyjazdy');
const ended = (text) => text.startsWith('Gra skończona.');

// Plays the page's shift on to its end (at the fastest speed, on the emulated clock), to the
// summary: the game waits for a key to end.
async function playToTheEnd(browser, pages) {
  for (const page of pages) {
    await waitForRow(page, 1, headings);
    for (let i = 0; i < 4; ++i) await page.keyboard.press('+');
  }
  for (;;) {
    await browser.context.clock.runFor(5000);
    const bottoms = await Promise.all(pages.map((page) => rowText(page, 25)));
    if (bottoms.every((text) => text.startsWith('Twoja zmiana dobiegła końca'))) break;
  }
  for (const page of pages) {
    await page.keyboard.press('Q');
    await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'));
  }
}

// The key after the summary ends the game, which keeps the shift; then the next game begins.
async function endAndPlayAgain(page) {
  await page.keyboard.press('x');
  await waitForRow(page, 2, ended);
}

describe('two tabs of one profile', () => {
  let browser;
  before(async () => {
    browser = await openBrowser();
    await browser.context.clock.install({ time: new Date('2025-01-15T08:00:00') });
  });
  after(async () => {
    await browser?.close();
  });

  test('ending shifts in turn and at once keep every recording and every score line of both', async () => {
    const first = await openGame(browser, '?/SEED=TATRY');
    const second = await browser.context.newPage();
    await second.goto(`${browser.site.url}?/SEED=BIESZCZADY`);
    // In turn: one tab ends its shift, then the other, each from the copy it loaded with.
    await playToTheEnd(browser, [first, second]);
    await endAndPlayAgain(first);
    await endAndPlayAgain(second);
    // At once: the two shifts end in the same moment (the same second of the clock).
    for (const page of [first, second]) await page.keyboard.press('x');
    await playToTheEnd(browser, [first, second]);
    await Promise.all([first, second].map((page) => page.keyboard.press('x')));
    for (const page of [first, second]) await waitForRow(page, 2, ended);

    const recordings = Object.keys(await storedFiles(first, stateFolder)).filter((path) => path.endsWith('.rec'));
    assert.equal(recordings.length, 4, recordings.join(', '));
    const names = recordings.map((path) => path.slice(path.lastIndexOf('/') + 1));
    assert.ok(names.every((name) => /^shift-\d{8}-\d{6}-\d+\.rec$/.test(name)), names.join(', '));
    const scores = Object.entries(await storedFiles(first, dataFolder)).find(([path]) => path.endsWith('/scores'))?.[1] ?? '';
    const lines = scores.split('\n').filter((line) => line !== '');
    assert.equal(lines.length, 4, scores);
    // Each score line names a recording that is kept, a different one each.
    const named = lines.map((line) => names.find((name) => line.includes(name)));
    assert.equal(new Set(named.filter(Boolean)).size, 4, scores);
    assert.deepEqual(first.errors, []);
  });
});

describe('a store that cannot keep the shift', () => {
  let browser;
  afterEach(async () => {
    await browser?.close();
    browser = undefined;
  });

  // Each case: how the browser is set up, the line the page must show, and the most shifts
  // before it does (a store of 20 KB holds a shift or so of about 10 KB, as the browser counts).
  const cases = [
    {
      name: 'a quota of 1 byte',
      quota: 1,
      line: 'Nie zachowano zmiany: przeglądarka nie ma miejsca. Nagranie jest pod ekranem.',
    },
    {
      name: 'a quota of 20 KB',
      quota: 20000,
      shifts: 4,
      line: 'Nie zachowano zmiany: przeglądarka nie ma miejsca. Nagranie jest pod ekranem.',
      // The recording may fit where its score line no longer does.
      orLine: 'Nie zachowano wyniku zmiany: przeglądarka nie ma miejsca.',
    },
    {
      name: 'no IndexedDB at all',
      noIndexedDB: true,
      line: 'Nie zachowano zmiany: przeglądarka nic nie trzyma. Nagranie jest pod ekranem.',
    },
  ];
  for (const { name, quota, noIndexedDB, line, orLine, shifts = 1 } of cases) {
    test(`${name}: the line shown, the recording offered, the game goes on`, async () => {
      browser = await openBrowser();
      await browser.context.clock.install({ time: new Date('2025-01-15T08:00:00') });
      if (noIndexedDB) await browser.context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
      const page = await openGame(browser, '?/SEED=TATRY');
      if (quota !== undefined) {
        const cdp = await browser.context.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(browser.site.url).origin, quotaSize: quota });
      }
      // Shifts kept until the store is full: the game ends on row 2, or on row 3 under the line.
      let kept = 0;
      for (;;) {
        await playToTheEnd(browser, [page]);
        await page.keyboard.press('x');
        let rows;
        for (const deadline = Date.now() + 10000; ; ) {
          rows = await Promise.all([1, 2, 3].map((row) => rowText(page, row)));
          if (ended(rows[1]) || ended(rows[2])) break;
          assert.ok(Date.now() < deadline, rows.join('\n'));
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        if (ended(rows[2])) break;
        assert.ok(ended(rows[1]), rows.join('\n'));
        ++kept;
        assert.ok(kept < shifts, `${kept} shifts kept in a store of ${quota} bytes`);
        await page.keyboard.press('x');
      }
      // On the screen, where the game ended, and in the note; then the next game is offered.
      const shown = (await rowText(page, 1)).trimEnd();
      assert.ok(shown === line || (orLine !== undefined && shown === orLine), shown);
      assert.equal(await page.locator('#note').textContent(), shown);
      if (kept > 0) {
        const recordings = Object.keys(await storedFiles(page, stateFolder)).filter((path) => path.endsWith('.rec'));
        assert.ok(recordings.length >= kept, 'what was kept before the store was full stays');
      }
      await page.locator('#saved').waitFor();
      assert.match(await page.locator('#recording').getAttribute('download'), /^shift-\d{8}-\d{6}-\d+\.rec$/);
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#recording').click()]);
      assert.ok((await download.path()) !== null);
      await page.keyboard.press('x');
      await waitForRow(page, 1, headings);
      assert.deepEqual(page.errors, []);
    });
  }
});

describe('recordings kept by the page before', () => {
  let browser;
  after(async () => {
    await browser?.close();
  });

  test('are offered and counted among the newest 20, the oldest removed', async () => {
    browser = await openBrowser();
    const page = await openGame(browser);
    await waitForRow(page, 1, headings);
    // Twenty recordings as the page kept them before: one database per folder, keyed by path.
    await page.evaluate(async () => {
      const folder = '/home/web_user/.local/state/semator';
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(folder, 21);
        request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      const transaction = db.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      store.put({ timestamp: new Date(), mode: 0o40700 }, folder);
      for (let day = 1; day <= 20; ++day) {
        const name = `shift-202501${String(day).padStart(2, '0')}-080000-42.rec`;
        store.put({ timestamp: new Date(), mode: 0o100600, contents: new TextEncoder().encode(name) }, `${folder}/${name}`);
      }
      await new Promise((resolve) => (transaction.oncomplete = resolve));
      db.close();
    });
    await page.reload();
    await waitForRow(page, 1, headings);
    await page.locator('#saved').waitFor();
    assert.equal(await page.locator('#recording').getAttribute('download'), 'shift-20250120-080000-42.rec');
    await page.keyboard.type('Q');
    await waitForRow(page, 25, (text) => text.includes('Zakończyć grę?'));
    await page.keyboard.type('Y');
    await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'));
    await page.keyboard.press('x');
    await waitForRow(page, 2, ended);
    const names = Object.keys(await storedFiles(page, stateFolder))
      .filter((path) => path.endsWith('.rec'))
      .map((path) => path.slice(path.lastIndexOf('/') + 1))
      .sort();
    assert.equal(names.length, 20, names.join(', '));
    assert.equal(names[0], 'shift-20250102-080000-42.rec');
    assert.match(names[19], /^shift-\d{8}-\d{6}-1\.rec$/);
    assert.deepEqual(page.errors, []);
  });
});
