// The page served with a board of the shift of the day: a real semator-board (the native build's)
// with a verifier, on a scratch PostgreSQL cluster of its own (tools/scratch-postgres). The board
// beside the screen, the shift of the day played to its end on the emulated clock and sent, its
// place, a practice shift, a name held by another secret, and a board that does not answer.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openBrowser, openGame, repository, rowText, waitForRow } from './browser.mjs';

const boardProgram = path.join(repository, 'build/src/semator-board');
const scratch = path.join(repository, 'tools/scratch-postgres');
const morning = new Date('2025-01-15T08:00:00');

// The board: PostgreSQL, the server (its clock at the emulated morning) and one verifier;
// serverAt(instant) starts another server on the same database, its clock at that instant.
async function startBoard() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'semator-web-board-'));
  fs.chmodSync(folder, 0o711);
  const database = execFileSync(scratch, ['start', path.join(folder, 'postgres')], { encoding: 'utf8' }).trim();
  const children = [spawn(boardProgram, ['--verify', `--db=${database}`, '--name=web-test'], { stdio: 'ignore' })];
  const stop = () => {
    for (const child of children) child.kill();
    execFileSync(scratch, ['stop', path.join(folder, 'postgres')], { stdio: 'ignore' });
    fs.rmSync(folder, { recursive: true, force: true });
  };
  async function serverAt(instant) {
    const log = path.join(folder, `server-${children.length}.log`);
    children.push(
      spawn(boardProgram, [`--db=${database}`, '--listen=127.0.0.1:0', '--threads=4', `--now=${instant.toISOString().replace(/\.\d+Z$/, 'Z')}`], {
        stdio: ['ignore', fs.openSync(log, 'w'), fs.openSync(log, 'a')],
      }),
    );
    for (let i = 0; i < 600; ++i) {
      const address = /listening on (http:\/\/[^ \n]+)/.exec(fs.readFileSync(log, 'utf8'))?.[1];
      if (address !== undefined) return address;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`semator-board did not start: ${fs.readFileSync(log, 'utf8')}`);
  }
  try {
    return { address: await serverAt(morning), serverAt, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

const headings = (text) => text.startsWith(' Przyjazdy');

// Plays the page's shift on to its end at the fastest speed and ends the game, which keeps it;
// the end of the shift and its summary each stand dwell milliseconds first.
async function playToTheEnd(browser, page, dwell = 0) {
  await waitForRow(page, 1, headings);
  await page.locator('.xterm-helper-textarea').focus();
  for (let i = 0; i < 4; ++i) await page.keyboard.press('+');
  while (!(await rowText(page, 25)).startsWith('Twoja zmiana dobiegła końca')) await browser.context.clock.runFor(5000);
  await browser.context.clock.runFor(dwell);
  await page.keyboard.press('Q');
  await waitForRow(page, 24, (text) => text.startsWith('Opóźnienie ogółem'));
  await browser.context.clock.runFor(dwell);
  await page.keyboard.press('x');
  await waitForRow(page, 2, (text) => text.startsWith('Gra skończona.'));
}

// The answer line once it says more than that it is sending (the page polls on the emulated clock).
async function answerAfterSending(browser, page) {
  for (let i = 0; i < 400; ++i) {
    const text = await page.locator('#board-answer').textContent();
    if (text !== '' && !text.startsWith('Wysyłanie')) return text;
    await browser.context.clock.runFor(500);
  }
  throw new Error('the board never answered the page');
}

// A board and a browser served with it for the tests of a describe, the browser's clock at the
// emulated morning: { board, browser }, a test may put a browser of its own in its place.
function boardForTheTests() {
  const at = {};
  before(async () => {
    at.board = await startBoard();
    at.browser = await openBrowser({ board: at.board.address });
    await at.browser.context.clock.install({ time: morning });
  });
  after(async () => {
    await at.browser?.close();
    at.board?.stop();
  });
  return at;
}

// Whether two boxes of the page overlap.
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

describe('the page with a board', () => {
  const at = boardForTheTests();

  test("the day's board beside the screen, below it on a phone, in the page's language", async () => {
    const { browser } = at;
    const page = await openGame(browser, '?/SEED=TATRY');
    await waitForRow(page, 1, headings);
    await page.locator('#board h2', { hasText: '2025-01-15' }).waitFor();
    assert.equal(await page.locator('#board h2').textContent(), 'Tablica zmiany dnia 2025-01-15');
    assert.equal(await page.locator('#board p').first().textContent(), '0 wpisów; dzień trwa.');
    // Not the day's shift: nothing to send.
    assert.equal(await page.locator('#board form').isHidden(), true);
    const screen = await page.locator('.xterm-screen').boundingBox();
    const panel = await page.locator('#board').boundingBox();
    assert.ok(!overlap(screen, panel), 'the board covers the screen');
    assert.ok(panel.x >= screen.x + screen.width, 'the board is not beside the screen');
    assert.ok(screen.x >= 0 && panel.x + panel.width <= 1024, 'the page is wider than the window');

    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => document.getElementById('board').classList.contains('below'));
    await page.waitForTimeout(100);
    const small = await page.locator('.xterm-screen').boundingBox();
    const below = await page.locator('#board').boundingBox();
    assert.ok(!overlap(small, below), 'the board covers the screen on a phone');
    assert.ok(below.y >= small.y + small.height, 'the board is not below the screen on a phone');
    assert.ok(small.x + small.width <= 390, 'the screen is wider than the phone');
    await page.setViewportSize({ width: 1024, height: 720 });

    await page.goto(`${browser.site.url}?/EN`);
    await page.locator('#board h2', { hasText: '2025-01-15' }).waitFor();
    assert.equal(await page.locator('#board h2').textContent(), 'The board of 2025-01-15');
    assert.equal(await page.locator('#board p').first().textContent(), '0 entries; the day is open.');
    assert.deepEqual(page.errors, []);
  });

  test("a whole shift of the day sent: its place, then a practice shift, then a name held by another's secret", async () => {
    const { browser } = at;
    const page = await openGame(browser, '?/DAILY');
    await playToTheEnd(browser, page);
    const form = page.locator('#board form');
    await form.waitFor();
    // The screen reader hears of it.
    await page.locator('#spoken', { hasText: 'Wyślij zmianę na tablicę' }).waitFor();

    await page.locator('#board input').fill('a b');
    await page.locator('#board form button').click();
    assert.equal(await page.locator('#board-answer').textContent(), 'Nazwa gracza to od 1 do 16 liter łacińskich i cyfr.');

    await page.locator('#board input').fill('Dyzurny1');
    await page.locator('#board form button').click();
    const placed = await answerAfterSending(browser, page);
    assert.match(placed, /^Sprawdzona: opóźnienie ogółem \d+ min, miejsce 1 z 1\.$/);
    const total = /ogółem (\d+) min/.exec(placed)[1];
    await page.locator('#spoken', { hasText: placed }).waitFor();
    assert.deepEqual(await page.locator('#board td').allTextContents(), ['1', 'Dyzurny1', total]);
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('semator-board-player')));
    assert.equal(kept.name, 'Dyzurny1');
    assert.match(kept.secret, /^[A-Za-z0-9_-]{43}$/);

    // The same recording again is the player's second shift of the day.
    await page.locator('#board form button').click();
    assert.equal(await answerAfterSending(browser, page), `Sprawdzona: opóźnienie ogółem ${total} min; to nie pierwsza zmiana dnia, zapisana jako ćwiczenie.`);

    // Another browser's secret for the same name.
    await page.evaluate(() => localStorage.setItem('semator-board-player', JSON.stringify({ name: 'Dyzurny1', secret: 'x'.repeat(43) })));
    await page.reload();
    await playToTheEnd(browser, page);
    await page.locator('#board form').waitFor();
    assert.equal(await page.locator('#board input').inputValue(), 'Dyzurny1');
    await page.locator('#board form button').click();
    assert.equal(await answerAfterSending(browser, page), 'Odrzucona (name-held): the name Dyzurny1 is held by another secret');
    assert.deepEqual(page.errors, []);
  });
});

describe("an entry of the board watched in the page's own replay", () => {
  const at = boardForTheTests();

  test('not while its day is on; once it is over, from a link on its row, to the total the board verified', async () => {
    const { board } = at;
    let { browser } = at;
    // Another tab shows today's board, and keeps it up to date.
    const other = await browser.context.newPage();
    await other.goto(`${browser.site.url}?/EN`);
    await other.locator('#board p', { hasText: '0 entries; the day is open.' }).waitFor();
    const page = await openGame(browser, '?/DAILY');
    await playToTheEnd(browser, page, 60000);
    await page.locator('#board form').waitFor();
    await page.locator('#board input').fill('ObserwatorPociag');
    await page.locator('#board form button').click();
    const total = /ogółem (\d+) min/.exec(await answerAfterSending(browser, page))?.[1];
    assert.ok(total !== undefined);
    await browser.context.clock.runFor(60000);
    await other.locator('#board p', { hasText: '1 entry; the day is open.' }).waitFor();
    assert.deepEqual(await other.locator('#board td').allTextContents(), ['1', 'ObserwatorPociag', total]);
    await other.close();
    // An open day has no links, and its recordings are not given.
    assert.equal(await page.locator('#board a').count(), 0);
    const day = await (await fetch(`${board.address}days/2025-01-15`)).json();
    const id = day.rows[0].submission;
    await page.goto(`${browser.site.url}?/WATCH=${id}`);
    await page.locator('#note', { hasText: `Nie można obejrzeć zmiany ${id} z tablicy: jej dzień jeszcze trwa` }).waitFor();
    await page.goto(`${browser.site.url}?/EN&/WATCH=999999`);
    await page.locator('#note', { hasText: 'cannot be watched: the board has no verified shift of that number.' }).waitFor();
    assert.equal((await rowText(page, 1)).trim(), '');
    // A part the page cannot take is said, not taken for a game.
    for (const query of ['?/EN&/WATCH=abc', `?/EN&/WATCH=${id}&/WATCH=${id}`]) {
      await page.goto(`${browser.site.url}${query}`);
      await page.locator('#note', { hasText: 'is no number of a shift of the board' }).waitFor();
      assert.equal((await rowText(page, 1)).trim(), '');
    }
    await browser.close();

    // Two days on, the day is over: its board from the panel's days, a link on its row.
    const later = await board.serverAt(new Date('2025-01-17T12:00:00Z'));
    browser = at.browser = await openBrowser({ board: later });
    await browser.context.clock.install({ time: new Date('2025-01-17T08:00:00') });
    const watching = await openGame(browser, '?/EN&/MONO&/SEED=TATRY');
    await watching.locator('#board h2', { hasText: '2025-01-17' }).waitFor();
    assert.equal(await watching.locator('#keys button[data-send="T"]').count(), 0);
    assert.equal(await watching.locator('#board nav button', { hasText: 'later' }).isDisabled(), true);
    // From the game's keys: F6 to the panel, Tab to its buttons; a day stepped twice by the
    // keyboard before the first answer goes back two days, and is said; F6 back to the game.
    const focused = () => watching.evaluate(() => document.activeElement?.className || document.activeElement?.tagName);
    await watching.locator('.xterm-helper-textarea').focus();
    await watching.keyboard.press('F6');
    assert.equal(await focused(), 'H2');
    await watching.keyboard.press('Tab');
    await watching.keyboard.press('Enter');
    await watching.keyboard.press('Enter');
    await watching.locator('#board h2', { hasText: '2025-01-15' }).waitFor();
    await watching.locator('#spoken', { hasText: 'The board of 2025-01-15. 1 entry; the day is closed.' }).waitFor();
    assert.equal(await focused(), 'BUTTON');
    await watching.keyboard.press('F6');
    assert.equal(await focused(), 'xterm-helper-textarea');
    // A click on a day gives the keys back to the game.
    await watching.locator('#board nav button', { hasText: 'later' }).click();
    await watching.locator('#board h2', { hasText: '2025-01-16' }).waitFor();
    assert.equal(await focused(), 'xterm-helper-textarea');
    await watching.locator('#board nav button', { hasText: 'earlier' }).click();
    await watching.locator('#board h2', { hasText: '2025-01-15' }).waitFor();
    assert.equal(await watching.locator('#board p').first().textContent(), '1 entry; the day is closed.');
    // The panel holds its table, the page no wider than the window.
    await watching.waitForTimeout(200);
    const [tableRight, panelRight, pageWidth] = await watching.evaluate(() => [
      document.querySelector('#board table').getBoundingClientRect().right,
      document.getElementById('board').getBoundingClientRect().right,
      document.documentElement.scrollWidth,
    ]);
    assert.ok(tableRight <= panelRight + 1 && pageWidth <= 1024, `table to ${tableRight}, panel to ${panelRight}, page ${pageWidth} wide`);
    // In Polish too (longer words).
    const polish = await browser.context.newPage();
    await polish.goto(`${browser.site.url}?/SEED=TATRY`);
    await polish.locator('#board h2', { hasText: '2025-01-17' }).waitFor();
    for (const day of ['2025-01-16', '2025-01-15']) {
      await polish.locator('#board nav button').first().click();
      await polish.locator('#board h2', { hasText: day }).waitFor();
    }
    await polish.locator('#board td a', { hasText: 'Obejrzyj' }).waitFor();
    await polish.waitForTimeout(200);
    assert.ok(
      await polish.evaluate(
        () =>
          document.querySelector('#board table').getBoundingClientRect().right <= document.getElementById('board').getBoundingClientRect().right + 1 &&
          document.documentElement.scrollWidth <= 1024,
      ),
      'the Polish panel is wider than its table or the page than the window',
    );
    await polish.close();
    const link = watching.locator('#board td a');
    assert.equal(await link.textContent(), 'Watch');
    assert.equal(await link.getAttribute('aria-label'), 'Watch the shift of ObserwatorPociag (in a new tab)');
    assert.equal(await link.getAttribute('target'), '_blank');
    // The address keeps the page's language, not which game it plays.
    assert.equal(await link.getAttribute('href'), `?/EN&/WATCH=${id}`);

    const asked = [];
    watching.on('request', (request) => asked.push(new URL(request.url()).pathname.replace(/\.[0-9a-f]{12}\./, '.')));
    await watching.goto(new URL(await link.getAttribute('href'), watching.url()).href);
    await waitForRow(watching, 1, headings);
    assert.ok(asked.includes('/semator-watch.wasm') && asked.includes('/semator-watch.js'), asked.join(' '));
    await watching.locator('#note', { hasText: 'A shift of the board played back: + faster, - slower, T takes' }).waitFor();
    // A phone's keys have T for the replay; the game's own page has none.
    assert.equal(await watching.locator('#keys button[data-send="T"]').count(), 1);
    await watching.locator('.xterm-helper-textarea').focus();
    for (let i = 0; i < 4; ++i) await watching.keyboard.press('+');
    // The recording plays to its end in step: the summary of the shift sent, then the page's end
    // (the summary stood a minute as it was played, a few seconds at the fastest pace).
    let summary = '';
    while (!(await rowText(watching, 2)).startsWith('The replay has ended.')) {
      await browser.context.clock.runFor(1000);
      const row = await rowText(watching, 24);
      if (row.startsWith('Opóźnienie ogółem')) summary = row;
    }
    // The game writes thousands with a separator: "4,047".
    assert.equal(/^Opóźnienie ogółem ([\d,]+) minut/.exec(summary)?.[1].replace(/,/g, ''), total, summary);

    // Any key watches it again; T takes the game over, and the shift played on is kept and offered.
    assert.equal(await watching.locator('#saved').isHidden(), true);
    await watching.keyboard.press('x');
    await waitForRow(watching, 1, headings);
    await browser.context.clock.runFor(2000);
    await watching.keyboard.press('t');
    await browser.context.clock.runFor(2000);
    await watching.keyboard.press('Control+c');
    await waitForRow(watching, 24, (text) => text.startsWith('Opóźnienie ogółem'));
    await watching.keyboard.press('x');
    await waitForRow(watching, 2, (text) => text.startsWith('The replay has ended.'));
    await watching.locator('#saved').waitFor();
    assert.match(await watching.locator('#recording').getAttribute('download'), /^shift-[\d-]+\.rec$/);
    const shown = await watching.evaluate(() => {
      const buffer = globalThis.semator.terminal.buffer.active;
      return Array.from({ length: buffer.length }, (_, y) => buffer.getLine(y).translateToString(true)).join('\n');
    });
    assert.doesNotMatch(shown, /out of step|damaged|semator:/);
    assert.deepEqual(watching.errors, []);
  });
});

describe('the page with a board that does not answer', () => {
  test('says so in one line, and the game plays as ever', async () => {
    const browser = await openBrowser({ board: 'http://127.0.0.1:9/' });
    try {
      const page = await openGame(browser, '?/SEED=TATRY');
      await waitForRow(page, 1, headings);
      await page.locator('#board p', { hasText: 'Tablica nie odpowiada' }).waitFor();
      assert.equal(await page.locator('#board h2').textContent(), 'Tablica zmiany dnia');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  });
});

describe('the page without a board', () => {
  test('has no panel and asks for no board', async () => {
    const browser = await openBrowser();
    try {
      const page = await browser.context.newPage();
      const asked = [];
      page.on('request', (request) => asked.push(new URL(request.url()).pathname));
      await page.goto(browser.site.url);
      await waitForRow(page, 1, headings);
      assert.equal(await page.locator('#board').count(), 0);
      assert.equal(await page.locator('#beside').count(), 0);
      assert.ok(!asked.some((name) => name.startsWith('/board')), asked.join(' '));
      const answer = await fetch(new URL('board/days/today', browser.site.url));
      assert.equal(answer.status, 404);
    } finally {
      await browser.close();
    }
  });
});
