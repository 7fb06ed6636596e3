// The page of the game: a terminal widget of 80 x 25 cells and the bridge the game's web host
// talks through. The game writes escape sequences to the widget, takes the bytes the widget sends
// for the keys typed, and waits (handing the page back to the browser) until a key comes or the
// time is up.
import { Terminal } from './xterm.mjs';

const columns = 80;
const rows = 25;

const terminal = new Terminal({
  cols: columns,
  rows,
  // Text longer than the screen (the usage of --help) can be scrolled back to.
  scrollback: 200,
  cursorBlink: true,
  fontFamily: 'DejaVu Sans Mono, Liberation Mono, Menlo, Consolas, monospace',
  theme: { background: '#000000', foreground: '#aaaaaa' },
});
terminal.open(document.getElementById('screen'));
terminal.focus();
document.addEventListener('mousedown', () => setTimeout(() => terminal.focus()));

// The largest font whose 80 x 25 cells fit the window.
function fitFont() {
  const probe = 20;
  terminal.options.fontSize = probe;
  const box = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
  const scale = Math.min((window.innerWidth - 16) / box.width, (window.innerHeight - 68) / box.height);
  terminal.options.fontSize = Math.max(8, Math.min(40, Math.floor(probe * scale)));
}
fitFont();
window.addEventListener('resize', fitFont);

// What the widget sent, in the pieces it sent them (each key's sequence whole), oldest first.
const input = [];
let wake = null;
const encoder = new TextEncoder();
terminal.onData((data) => {
  input.push(encoder.encode(data));
  if (wake) wake();
});

// The latest recording, kept in the browser's storage by the game, as a file to download.
const saved = document.getElementById('saved');
const recordingLink = document.getElementById('recording');

const page = {
  offerDownload(name, bytes) {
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
  // Resolves when input is waiting or after that many milliseconds (never, when negative).
  wait(milliseconds) {
    return new Promise((resolve) => {
      if (input.length > 0) {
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

// Each part of the address after "?" is one argument of the game: "?/MONO&PL=NPL".
const gameArguments = location.search
  .slice(1)
  .split('&')
  .filter((part) => part !== '')
  .map((part) => decodeURIComponent(part.replace(/\+/g, ' ')));

const note = document.getElementById('note');
globalThis.Module = {
  arguments: gameArguments,
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onRuntimeInitialized() {
    note.textContent = 'Space, an operation code and Enter sets a route or moves a train; ? shows the codes; Q ends.';
  },
  onAbort(reason) {
    note.textContent = `The game has stopped: ${reason}`;
  },
};
// For the tests and the benchmarks: the widget and its screen.
globalThis.semator = { terminal };

const game = document.createElement('script');
game.src = 'semator.js';
game.onerror = () => {
  note.textContent = 'The game could not be loaded.';
};
document.body.append(game);
