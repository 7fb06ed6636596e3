// The page of the game: a terminal widget of 80 x 25 cells and the bridge the game's web host
// talks through. The game writes escape sequences to the widget, takes the bytes the widget (or a
// key of the on-screen row) sends for the keys typed, and waits (handing the page back to the
// browser) until a key comes or the time is up.
import { storage } from './storage.js';
import { textsFor } from './texts.js';
import { Terminal } from './xterm.mjs';

const columns = 80;
const rows = 25;
// The longest address after "?" the page takes apart; a longer one is refused.
const longestQuery = 2048;

// Each part of the address after "?" is one argument of the game: "?/MONO&PL=NPL".
const parts = location.search
  .slice(1)
  .split('&')
  .filter((part) => part !== '');
const texts = textsFor(parts);
document.documentElement.lang = texts.lang;
for (const element of document.querySelectorAll('[data-text]')) element.textContent = texts[element.dataset.text];
for (const element of document.querySelectorAll('[data-label]')) element.setAttribute('aria-label', texts[element.dataset.label]);

const note = document.getElementById('note');
const spoken = document.getElementById('spoken');
const screenElement = document.getElementById('screen');

// A line for a screen reader (the live region keeps the last few).
function say(text) {
  const line = document.createElement('p');
  line.textContent = text;
  spoken.append(line);
  while (spoken.childElementCount > 6) spoken.firstElementChild.remove();
}
function tell(text) {
  note.textContent = text;
  say(text);
}

// The arguments of the game, or the line that says why the address gives none.
function gameArgumentsOf(search, list) {
  if (search.length > longestQuery + 1) return { fault: texts.tooLong(longestQuery) };
  const decoded = [];
  for (const part of list) {
    try {
      decoded.push(decodeURIComponent(part.replace(/\+/g, ' ')));
    } catch {
      return { fault: texts.badEscape(part.length > 40 ? `${part.slice(0, 40)}…` : part) };
    }
  }
  return { arguments: decoded };
}
const address = gameArgumentsOf(location.search, parts);

// The board of the shift of the day, when the page is served with one (see board.js).
const boardAddress = document.querySelector('meta[name="semator-board"]')?.content ?? '';
const board =
  boardAddress === '' || address.fault !== undefined
    ? null
    : (await import('./board.js')).startBoard({
        address: boardAddress,
        texts,
        say,
        screen: screenElement,
        daily: address.arguments.some((argument) => argument.toUpperCase() === '/DAILY'),
        watchAddress,
        backToGame: () => terminal.focus(),
      });

// The page's address that watches the board's submission id: "?/WATCH=17", in this page's language
// (the replay itself shows the game as it was played).
function watchAddress(id) {
  const language = parts.filter((part) => part.toUpperCase() === '/EN');
  return `?${[...language, `/WATCH=${id}`].join('&')}`;
}

// "/WATCH=17" in the address: the recording of the board's submission 17 in the page's own
// replay, as "/REPLAY=" watches a recording in a terminal. The page fetches it and hands it to the
// game as the recording "/REPLAY=" names; a board that gives none says why, and no game starts.
const watchPart = /^\/WATCH=(\d{1,18})$/i;
const recordings = new Map();
let watchFault;
const watchParts = board === null ? [] : address.arguments.filter((argument) => /^\/WATCH=/i.test(argument));
const watchAt = watchParts.length === 1 ? address.arguments.findIndex((argument) => watchPart.test(argument)) : -1;
// One part, of a number: anything else is said, not taken for a game.
if (watchParts.length > 0 && watchAt < 0) watchFault = texts.watchBad(watchParts.at(-1).slice(0, 40));
if (watchAt >= 0) {
  const id = watchPart.exec(address.arguments[watchAt])[1];
  const got = await board.recordingOf(id);
  if (got.fault !== undefined) {
    watchFault = texts.watchFailed(id, got.fault);
  } else {
    const name = `shift-${id}.rec`;
    recordings.set(name, got.bytes);
    address.arguments[watchAt] = `/REPLAY=${name}`;
  }
}
// The game's own program holds no replay (its download stays small): an entry is watched by the
// watching program, the game and its replay, loaded instead.
const watching = recordings.size > 0 ? { script: './semator-watch.js', wasm: './semator-watch.wasm' } : null;
// A phone's keys for a replay: T takes the game over.
if (watching !== null) {
  const takeOver = Object.assign(document.createElement('button'), { textContent: 'T' });
  takeOver.dataset.send = 'T';
  document.querySelector('#keys button[data-send="Q"]').before(takeOver);
}

const terminal = new Terminal({
  cols: columns,
  rows,
  // Text longer than the screen (the usage of --help) can be scrolled back to.
  scrollback: 200,
  cursorBlink: true,
  fontFamily: 'DejaVu Sans Mono, Liberation Mono, Menlo, Consolas, monospace',
  theme: { background: '#000000', foreground: '#aaaaaa' },
});
terminal.open(screenElement);
// F6 takes the keys to the board's panel (F6 or Esc there gives them back): the game has every
// other key, Tab among them.
terminal.attachCustomKeyEventHandler((event) => {
  if (board === null || event.key !== 'F6') return true;
  if (event.type === 'keydown') {
    event.preventDefault();
    board.focus();
  }
  return false;
});
// The widget names its input in English.
terminal.textarea?.setAttribute('aria-label', texts.input);
terminal.focus();

const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
const keysRow = document.getElementById('keys');
const turnHint = document.getElementById('turn');
keysRow.hidden = !touch;

// The largest font whose 80 x 25 cells fit the window's width, and its height beside the rest of
// the page; a phone held upright gets the hint to turn it.
function fitFont() {
  const probe = 20;
  terminal.options.fontSize = probe;
  const box = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
  // The window's own width and height (a phone's browser widens its window to a page too wide),
  // less what a phone's keyboard covers.
  let width = document.documentElement.clientWidth;
  const height = Math.min(document.documentElement.clientHeight, window.visualViewport?.height ?? Infinity);
  let rest = document.body.scrollHeight - screenElement.getBoundingClientRect().height;
  // The board stands beside the screen on a wide window and below it on a narrow one (a phone):
  // beside, it takes its width; below, it is scrolled to and takes none of the height.
  if (board !== null) {
    board.panel.classList.toggle('below', width < 900);
    if (width < 900) rest -= board.panel.getBoundingClientRect().height + 8;
    else width -= board.panel.getBoundingClientRect().width + 24;
  }
  const byWidth = (width - 12) / box.width;
  const byHeight = Math.max(0.2, (height - rest) / box.height);
  let size = Math.max(3, Math.min(40, Math.floor(probe * Math.min(byWidth, byHeight) * 4) / 4));
  terminal.options.fontSize = size;
  // Where the height sets the size, the cells' heights (whole pixels) can still make the page a
  // few pixels taller than the window: a quarter point less at a time until it fits.
  const below = board !== null && width < 900 ? board.panel.getBoundingClientRect().height + 8 : 0;
  for (let step = 0; byHeight < byWidth && step < 16 && size > 3; ++step) {
    if (document.documentElement.scrollHeight - below <= height) break;
    size -= 0.25;
    terminal.options.fontSize = size;
  }
  turnHint.hidden = !(touch && height > width && width < 700);
}
fitFont();
window.addEventListener('resize', fitFont);
// The lines under the screen change (the help once the game is loaded, what the game tells, the
// recording's link): the screen makes room for them.
const resized = new ResizeObserver(() => fitFont());
for (const line of [note, document.getElementById('saved')]) resized.observe(line);
if (board !== null) resized.observe(board.panel);
window.visualViewport?.addEventListener('resize', fitFont);

// What the widget or the on-screen keys sent, in the pieces they sent them (each key's sequence
// whole), oldest first.
const input = [];
let wake = null;
const encoder = new TextEncoder();
function send(data) {
  input.push(encoder.encode(data));
  if (wake) wake();
}
terminal.onData(send);

// The on-screen keys: each sends what the key of a keyboard would, and leaves the focus (and a
// phone's keyboard) where it was.
for (const button of keysRow.querySelectorAll('button')) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => send(button.dataset.send));
}

// The cell of the screen under a point of the window: { column, row }, 1-based, or null.
function cellAt(x, y) {
  const box = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
  const column = Math.floor(((x - box.left) / box.width) * columns) + 1;
  const row = Math.floor(((y - box.top) / box.height) * rows) + 1;
  if (column < 1 || column > columns || row < 1 || row > rows) return null;
  return { column, row };
}

// A tap or a click on the screen gives the widget the focus (a phone opens its keyboard), unless
// whoever set globalThis.semator.claimsTap(column, row, event) takes the cell for an element of
// the station and returns true.
// The widget would take the focus on the mouse event a touch makes: a touch decides on its click.
let lastPointer = 'mouse';
screenElement.addEventListener('pointerdown', (event) => (lastPointer = event.pointerType), true);
screenElement.addEventListener(
  'mousedown',
  (event) => {
    if (lastPointer === 'touch') event.stopPropagation();
  },
  true,
);
screenElement.addEventListener('click', (event) => {
  const cell = cellAt(event.clientX, event.clientY);
  if (cell !== null && globalThis.semator.claimsTap?.(cell.column, cell.row, event) === true) return;
  terminal.focus();
});
// A click anywhere else gives the keys back to the game too (a tap elsewhere leaves a phone's
// keyboard closed).
// In the board's panel only the name field keeps the focus a click gave it: after a click on a day
// or the sending, the keys go back to the game (a key pressed by the keyboard keeps its focus).
document.addEventListener('click', (event) => {
  if (board?.panel.contains(event.target)) {
    if (event.detail > 0 && event.target.closest('input') === null) terminal.focus();
    return;
  }
  if (event.pointerType !== 'touch' && !screenElement.contains(event.target)) terminal.focus();
});

// What the game says on its bottom line (refusals, questions, the pause), in its announcements
// (row 14, from column 20) and in the summary's total (row 24), read to a screen reader as it
// changes.
const watched = [
  { row: 25, from: 1, last: '' },
  { row: 14, from: 20, to: 57, last: '' },
  { row: 24, from: 1, last: '', only: /^(Opóźnienie ogółem|Your total delay)/ },
];
terminal.onRender(() => {
  const buffer = terminal.buffer.active;
  for (const watch of watched) {
    const line = buffer.getLine(buffer.viewportY + watch.row - 1);
    const text = (line?.translateToString(true, watch.from - 1, watch.to) ?? '').trim();
    if (text === watch.last) continue;
    watch.last = text;
    if (text !== '' && (watch.only === undefined || watch.only.test(text))) say(text);
  }
});

// A hidden tab asks the game to pause as P does, once each time it is hidden; coming back says so.
let pauseAsked = false;
let pausedWhileHidden = false;
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    pauseAsked = true;
    if (wake) wake();
  } else {
    pauseAsked = false;
    if (pausedWhileHidden) tell(texts.pausedWhileHidden);
    pausedWhileHidden = false;
  }
});

// The latest recording, kept in the browser's storage by the game, as a file to download.
const saved = document.getElementById('saved');
const recordingLink = document.getElementById('recording');
let lastOffered = null;

const page = {
  storage,
  tell,
  // The recording of that name the page was given to watch, or null.
  recording(name) {
    return recordings.get(name) ?? null;
  },
  // The recording offered last is of a shift played to its end and scored.
  shiftScored() {
    if (lastOffered !== null) board?.shiftScored(lastOffered);
  },
  offerDownload(name, bytes) {
    lastOffered = bytes;
    if (recordingLink.href.startsWith('blob:')) URL.revokeObjectURL(recordingLink.href);
    recordingLink.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    recordingLink.download = name;
    recordingLink.title = name;
    saved.hidden = false;
  },
  write(bytes) {
    terminal.write(bytes);
  },
  // Copies waiting input into view; how many bytes it copied.
  takeInput(view) {
    let copied = 0;
    while (input.length > 0 && copied < view.length) {
      const piece = input[0];
      const count = Math.min(piece.length, view.length - copied);
      view.set(piece.subarray(0, count), copied);
      copied += count;
      if (count === piece.length) input.shift();
      else input[0] = piece.subarray(count);
    }
    return copied;
  },
  // Whether the game should pause now: the tab went hidden and is hidden still (asked once).
  takePause() {
    const asked = pauseAsked && document.hidden;
    pauseAsked = false;
    if (asked) pausedWhileHidden = true;
    return asked;
  },
  // Resolves when input is waiting or after that many milliseconds (never, when negative).
  wait(milliseconds) {
    return new Promise((resolve) => {
      if (input.length > 0 || (pauseAsked && milliseconds >= 0)) {
        resolve();
        return;
      }
      let timer;
      wake = () => {
        wake = null;
        clearTimeout(timer);
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
    });
  },
};

// Pointing at the station: a click or a tap on one of its elements (the game says which cells
// are) goes to the game as a press of the mouse's left button on that cell, as a terminal would
// report it; a right click or a long press (half a second) as one of the right button, which
// names the element. A tap elsewhere still opens a phone's keyboard.
const longPressMillis = 500;
function pressReport(cell, naming) {
  return `\x1b[<${naming ? 2 : 0};${cell.column};${cell.row}M`;
}
function pointsAt(cell) {
  return cell !== null && globalThis.Module?._semator_points_at?.(cell.column, cell.row) === 1;
}
let longPress = null;
let named = false;  // the press under way has named its element: its click does nothing more
screenElement.addEventListener('pointerdown', (event) => {
  named = false;
  clearTimeout(longPress);
  if (event.pointerType !== 'touch') return;
  const cell = cellAt(event.clientX, event.clientY);
  if (!pointsAt(cell)) return;
  longPress = setTimeout(() => {
    named = true;
    send(pressReport(cell, true));
  }, longPressMillis);
});
for (const type of ['pointerup', 'pointercancel', 'pointermove']) {
  screenElement.addEventListener(type, (event) => {
    if (type !== 'pointermove' || event.pointerType === 'touch') clearTimeout(longPress);
  });
}
screenElement.addEventListener('contextmenu', (event) => {
  const cell = cellAt(event.clientX, event.clientY);
  if (!pointsAt(cell)) return;
  event.preventDefault();
  if (!named) send(pressReport(cell, true));
  named = true;
});

// For the tests, the benchmarks and whatever maps the screen's cells: the widget, the cell under
// a point, and the hook that may take a tap (see above): here, the station's.
globalThis.semator = {
  terminal,
  cellAt,
  claimsTap(column, row) {
    const cell = { column, row };
    if (!pointsAt(cell)) return false;
    if (!named) send(pressReport(cell, false));
    named = false;
    return true;
  },
};

if (address.fault !== undefined) {
  tell(address.fault);
} else if (watchFault !== undefined) {
  tell(watchFault);
} else {
  globalThis.Module = {
    arguments: address.arguments,
    page,
    // The wasm by the name the page preloads it under, or the watching program's.
    locateFile: (name) =>
      (name.endsWith('.wasm') ? (watching?.wasm ?? document.querySelector('link[rel=preload][as=fetch]')?.href) : null) ?? name,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized() {
      note.textContent = watching === null ? texts.help : texts.watchHelp;
    },
    onAbort(reason) {
      tell(texts.stopped(reason));
    },
  };
  const game = document.createElement('script');
  game.src = watching?.script ?? document.querySelector('link[rel=preload][as=script]')?.href ?? 'semator.js';
  game.onerror = () => tell(texts.notLoaded);
  document.body.append(game);
}
