// Benchmarks of the game in a browser (not tests): the real page in headless Chromium, served on
// 127.0.0.1, against its budgets. Prints each figure beside its budget; fails when one is missed.
//
//   node bench.mjs [SITE_FOLDER] [--loads N] [--keys N]
//
// - first screen: from the start of loading the page to the game's first screen on it
//   (row 1 showing the headings), over N fresh loads: at most 0.5 s.
// - first screen on a slow link: the same with nothing cached, on a link emulated at 1.6 Mbit/s
//   each way and 150 ms of latency, over 3 loads: at most 1.5 s.
// - a key on screen: from a key's keydown to the page drawing the operation-code entry with it,
//   over N keys (a letter, then Backspace, in turn): at most 30 ms at the 99th percentile.
// - the download: what a first visit transfers, headers and compressed bodies as served: at most
//   200 KB.
// - a reload: what a reload of a page visited before transfers: at most 5 KB.
import path from 'node:path';
import process from 'node:process';
import { openBrowser, siteFolder } from './tests/browser.mjs';

const options = process.argv.slice(2);
const valueOf = (name, fallback) => {
  const at = options.indexOf(name);
  return at >= 0 ? Number(options[at + 1]) : fallback;
};
const loads = valueOf('--loads', 10);
const keys = valueOf('--keys', 400);
if (options[0] !== undefined && !options[0].startsWith('--') && path.resolve(options[0]) !== siteFolder) {
  console.error(`bench.mjs: measures the site in ${siteFolder}`);
  process.exit(2);
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const headingsShown = () =>
  globalThis.semator?.terminal.buffer.active.getLine(0).translateToString().startsWith(' Przyjazdy');

// Counts what the page transfers from now on (headers and bodies, as the network carries them);
// total() waits for the requests in flight to end and gives the sum.
async function transferred(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Network.enable');
  const sizes = new Map();
  const open = new Set();
  session.on('Network.requestWillBeSent', ({ requestId }) => open.add(requestId));
  session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    sizes.set(requestId, encodedDataLength);
    open.delete(requestId);
  });
  session.on('Network.loadingFailed', ({ requestId }) => open.delete(requestId));
  return {
    async total() {
      for (let waited = 0; open.size > 0 && waited < 5000; waited += 50) await new Promise((resolve) => setTimeout(resolve, 50));
      return [...sizes.values()].reduce((sum, size) => sum + size, 0);
    },
  };
}

let failed = false;
function line(what, measured, budget, ok) {
  console.log(`  ${what.padEnd(28)} ${measured.padEnd(30)} ${budget.padEnd(12)} ${ok ? 'ok' : 'MISSED'}`);
  failed ||= !ok;
}

const browser = await openBrowser();
try {
  console.log(`  ${'measure'.padEnd(28)} ${'measured'.padEnd(30)} ${'budget'.padEnd(12)}`);

  // The first screen, on loads of the page (the first one to a browser that has seen nothing of
  // it: what it transfers is the download).
  const firstScreens = [];
  let downloaded = 0;
  for (let i = 0; i < loads; ++i) {
    const page = await browser.context.newPage();
    const transfer = i === 0 ? await transferred(page) : null;
    await page.goto(browser.site.url);
    const handle = await page.waitForFunction(
      () =>
        globalThis.semator?.terminal.buffer.active.getLine(0).translateToString().startsWith(' Przyjazdy') &&
        performance.now(),
      undefined,
      {
        polling: 'raf',
        timeout: 20000,
      },
    );
    firstScreens.push(await handle.jsonValue());
    if (transfer !== null) downloaded = await transfer.total();
    await page.close();
  }
  const worst = Math.max(...firstScreens);
  line(
    `first screen (${loads} loads)`,
    `${(percentile(firstScreens, 50) / 1000).toFixed(2)} s median, ${(worst / 1000).toFixed(2)} s at most`,
    '<= 0.5 s',
    worst <= 500,
  );

  // A reload of the page visited above: the page revalidated, the rest from the browser's cache.
  {
    const page = await browser.context.newPage();
    await page.goto(browser.site.url);
    await page.waitForFunction(headingsShown, undefined, { polling: 'raf', timeout: 20000 });
    const transfer = await transferred(page);
    await page.reload();
    await page.waitForFunction(headingsShown, undefined, { polling: 'raf', timeout: 20000 });
    const reloaded = await transfer.total();
    line('a reload, transferred', `${(reloaded / 1000).toFixed(2)} KB`, '<= 5 KB', reloaded <= 5000);
    await page.close();
  }

  // Fresh loads on a slow link: nothing cached, 1.6 Mbit/s each way, 150 ms of latency.
  {
    const slowScreens = [];
    for (let i = 0; i < 3; ++i) {
      const page = await browser.context.newPage();
      const session = await browser.context.newCDPSession(page);
      await session.send('Network.enable');
      await session.send('Network.setCacheDisabled', { cacheDisabled: true });
      await session.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 150,
        downloadThroughput: 1.6e6 / 8,
        uploadThroughput: 1.6e6 / 8,
      });
      await page.goto(browser.site.url);
      const handle = await page.waitForFunction(() => (globalThis.semator?.terminal.buffer.active.getLine(0).translateToString().startsWith(' Przyjazdy') && performance.now()), undefined, { polling: 'raf', timeout: 30000 });
      slowScreens.push(await handle.jsonValue());
      await page.close();
    }
    const worstSlow = Math.max(...slowScreens);
    line(
      'first screen, slow link (3)',
      `${(percentile(slowScreens, 50) / 1000).toFixed(2)} s median, ${(worstSlow / 1000).toFixed(2)} s at most`,
      '<= 1.5 s',
      worstSlow <= 1500,
    );
  }

  // Keys into the operation-code entry: each timed from its keydown to the frame that shows it.
  const page = await browser.context.newPage();
  await page.goto(browser.site.url);
  await page.waitForFunction(headingsShown, undefined, { polling: 'raf', timeout: 20000 });
  await page.evaluate(() => {
    const terminal = globalThis.semator.terminal;
    const bottom = () => terminal.buffer.active.getLine(24).translateToString();
    const probe = { times: [], pending: null };
    globalThis.keyProbe = probe;
    // On the window, in the capture phase: before the widget's own listener sends the key.
    window.addEventListener(
      'keydown',
      () => {
        probe.pending = { start: performance.now(), before: bottom() };
      },
      true,
    );
    terminal.onRender(() => {
      if (probe.pending !== null && bottom() !== probe.pending.before) {
        probe.times.push(performance.now() - probe.pending.start);
        probe.pending = null;
      }
    });
  });
  const typeAndWait = async (key) => {
    await page.keyboard.press(key);
    await page.waitForFunction(() => globalThis.keyProbe.pending === null, undefined, { polling: 'raf', timeout: 5000 });
  };
  await typeAndWait('Space');
  await page.evaluate(() => {
    globalThis.keyProbe.times = [];
  });
  for (let i = 0; i < keys; ++i) await typeAndWait(i % 2 === 0 ? 'L' : 'Backspace');
  const times = await page.evaluate(() => globalThis.keyProbe.times);
  const p99 = percentile(times, 99);
  line(
    `a key on screen (${times.length} keys)`,
    `${p99.toFixed(1)} ms at p99 (median ${percentile(times, 50).toFixed(1)})`,
    '<= 30 ms',
    p99 <= 30,
  );

  line('the download, transferred', `${(downloaded / 1000).toFixed(1)} KB`, '<= 200 KB', downloaded <= 200000);
  for (const [name, file] of [...browser.site.files].filter(([name]) => name !== '/')) {
    console.log(
      `    ${name.slice(1).padEnd(30)} ${(file.brotli.length / 1000).toFixed(1)} KB brotli, ${(file.gzipped.length / 1000).toFixed(1)} gzip, ${(file.body.length / 1000).toFixed(1)} as it is`,
    );
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
