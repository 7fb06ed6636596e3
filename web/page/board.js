// The board of the shift of the day beside the game, for a page served with a board (its address
// in <meta name="semator-board">, "board/" under the page's own origin): the day's places, the
// days before, a link on each entry of a day that is over to watch it in the page, and, after a
// whole shift of the day, the sending of its recording with the player's name and secret.
// Loaded only when there is a board; imports nothing (the page hands it its texts).

const playerKey = 'semator-board-player';
const namePattern = /^[A-Za-z0-9]{1,16}$/;
const shownRows = 20;
const pollMillis = 500;
const pollsAtMost = 120;
// Today's board is asked for again this often while it is shown.
const refreshMillis = 60000;
// The largest recording the page takes to watch: four times what the board takes, and well within
// what the watching program holds in its memory beside its own copy.
const largestRecording = 2 << 20;
// A board that takes longer than this to answer is given up on.
const patienceMillis = 20000;
const dayPattern = /^\d{4}-\d{2}-\d{2}$/;

// The day that many days from day ("2025-03-07"), as the board names days.
function dayFrom(day, days) {
  const date = new Date(`${day}T00:00:00Z`);
  date.setUTCDate(date.getUTCDate() + days);
  return date.toISOString().slice(0, 10);
}

// The player's name and secret, kept in the browser's storage (the secret made once, at random:
// 32 bytes as 43 letters, digits, "-" and "_").
function keptPlayer() {
  try {
    const kept = JSON.parse(localStorage.getItem(playerKey) ?? 'null');
    if (typeof kept?.secret === 'string' && /^[\x21-\x7e]{16,128}$/.test(kept.secret)) return kept;
  } catch {
    // Not kept, or not readable: a new secret below.
  }
  const bytes = crypto.getRandomValues(new Uint8Array(32));
  const secret = btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return { name: '', secret };
}
function keepPlayer(player) {
  try {
    localStorage.setItem(playerKey, JSON.stringify(player));
    return true;
  } catch {
    return false;
  }
}

// The JSON of a board's route, or { fault } when the board cannot be reached or answered no JSON.
async function fetchJson(url, init) {
  let response;
  try {
    response = await fetch(url, { cache: 'no-store', signal: AbortSignal.timeout(patienceMillis), ...init });
  } catch {
    return { status: 0, fault: true };
  }
  try {
    return { status: response.status, body: await response.json() };
  } catch {
    return { status: response.status, fault: true };
  }
}

const element = (name, properties = {}) => Object.assign(document.createElement(name), properties);

// Puts the panel beside the screen (the page moves the screen into a row with it) and loads the
// day's board; watchAddress(id) is the page's address that watches submission id.
// backToGame() gives the keys back to the game (F6 and Esc in the panel do).
// Returns { panel, focus(), shiftScored(bytes), recordingOf(id) }.
export function startBoard({ address, texts, say, screen, daily, watchAddress, backToGame }) {
  const beside = element('div', { id: 'beside' });
  screen.replaceWith(beside);
  const panel = element('aside', { id: 'board' });
  panel.setAttribute('aria-label', texts.boardLabel);
  beside.append(screen, panel);

  const heading = element('h2', { textContent: texts.boardLoading, tabIndex: -1 });
  const days = element('nav', { hidden: true });
  days.setAttribute('aria-label', texts.boardDays);
  const earlier = element('button', { type: 'button', textContent: texts.boardEarlier });
  const later = element('button', { type: 'button', textContent: texts.boardLater });
  days.append(earlier, ' ', later);
  const status = element('p');
  const table = element('table');
  const sending = element('form', { hidden: true });
  const nameField = element('input', { name: 'name', maxLength: 16, autocomplete: 'nickname', spellcheck: false });
  nameField.setAttribute('aria-label', texts.boardName);
  const sendButton = element('button', { type: 'submit', textContent: texts.boardSend });
  sending.append(element('label', { textContent: `${texts.boardName}: ` }), nameField, ' ', sendButton);
  const answer = element('p', { id: 'board-answer' });
  answer.setAttribute('role', 'status');
  const keys = element('p', { className: 'hint', textContent: texts.boardKeys });
  panel.append(heading, days, status, table, sending, answer, keys);
  panel.addEventListener('keydown', (event) => {
    if (event.key !== 'F6' && event.key !== 'Escape') return;
    event.preventDefault();
    backToGame();
  });

  let player = keptPlayer();
  nameField.value = player.name;

  // The board's today, the day shown, and the day last asked for (days stepped through quickly
  // step from it).
  let today = null;
  let shown = null;
  let wanted = null;

  // Shows the board of the day (today's when none is given); the day's JSON, or null.
  // The latest load asked for (the answer to an earlier one is not shown), and what the panel
  // shows (a load that finds the same leaves it as it is, for whoever is reading it).
  let loads = 0;
  let drawn = '';
  async function load(day = today) {
    const asked = ++loads;
    wanted = day;
    const got = await fetchJson(`${address}days/${day ?? 'today'}?count=${shownRows}`);
    const fault = got.fault || got.status !== 200 || !Array.isArray(got.body?.rows) || !dayPattern.test(String(got.body.day));
    if (asked !== loads) return fault ? null : got.body;
    if (fault) {
      // Nothing of a board that no longer answers stays on show as if it did.
      heading.textContent = texts.boardTitle('');
      status.textContent = texts.boardSilent;
      table.replaceChildren();
      panel.classList.remove('watchable');
      drawn = '';
      wanted = shown;
      return null;
    }
    const board = got.body;
    // Asked for as today: the board's today, which moves on at midnight.
    if (day === null) today = board.day;
    shown = board.day;
    wanted = shown;
    // At most the rows asked for, whatever the board sent.
    const rows = board.rows.slice(0, shownRows);
    const entries = Number.isSafeInteger(board.entries) ? board.entries : rows.length;
    const seen = JSON.stringify([board.day, entries, board.closed, rows, today]);
    if (seen === drawn) return board;
    drawn = seen;
    days.hidden = false;
    later.disabled = shown >= today;
    // The date is not broken at its hyphens.
    const title = texts.boardTitle(shown);
    const at = title.lastIndexOf(shown);
    heading.replaceChildren(title.slice(0, at), element('span', { className: 'day', textContent: shown }), title.slice(at + shown.length));
    const closed = board.closed === true;
    status.textContent = texts.boardStatus(entries, closed);
    table.replaceChildren();
    // A day's recordings are given once it is over: the panel widens for their links.
    panel.classList.toggle('watchable', closed && rows.length > 0);
    if (rows.length > 0) {
      const head = element('tr');
      for (const title of [texts.boardPlace, texts.boardPlayer, texts.boardTotal]) head.append(element('th', { textContent: title }));
      // The recordings of a day are given once it is over; their links say what they are, the
      // column's name is for a screen reader only (the panel is narrow).
      if (closed) {
        const title = element('th');
        title.setAttribute('aria-label', texts.boardRecording);
        head.append(title);
      }
      table.append(head);
    }
    for (const row of rows) {
      const line = element('tr');
      line.append(
        element('td', { className: 'number', textContent: String(row.place) }),
        element('td', { textContent: String(row.player) }),
        element('td', { className: 'number', textContent: String(row.total) }),
      );
      if (closed && Number.isSafeInteger(row.submission) && row.submission > 0) {
        const watch = element('a', { href: watchAddress(row.submission), target: '_blank', rel: 'noopener', textContent: texts.boardWatch });
        watch.setAttribute('aria-label', texts.boardWatchLabel(String(row.player)));
        const cell = element('td');
        cell.append(watch);
        line.append(cell);
      }
      table.append(line);
    }
    return board;
  }
  // A day asked for by the player is said to a screen reader once shown.
  async function step(days) {
    const from = wanted ?? shown;
    if (from === null || (days > 0 && from >= today)) return;
    if ((await load(dayFrom(from, days))) !== null && wanted === shown) say(`${heading.textContent}. ${status.textContent}`);
  }
  earlier.addEventListener('click', () => step(-1));
  later.addEventListener('click', () => step(1));

  // The submission's verdict, asked for until it has one (or the board is given up on).
  async function verdictOf(id) {
    for (let poll = 0; poll < pollsAtMost; ++poll) {
      await new Promise((resolve) => setTimeout(resolve, pollMillis));
      const got = await fetchJson(`${address}submissions/${id}`);
      if (!got.fault && got.status === 200 && got.body?.state !== 'queued') return got.body;
    }
    return null;
  }

  function show(line) {
    answer.textContent = line;
    say(line);
  }

  let recording = null;
  sending.addEventListener('submit', async (event) => {
    event.preventDefault();
    const name = nameField.value.trim();
    if (!namePattern.test(name)) {
      show(texts.boardBadName);
      return;
    }
    if (recording === null) return;
    player = { name, secret: player.secret };
    if (!keepPlayer(player)) {
      show(texts.boardSecretNotKept);
      return;
    }
    sendButton.disabled = true;
    show(texts.boardSending);
    const form = new FormData();
    form.append('name', name);
    form.append('secret', player.secret);
    form.append('recording', new Blob([recording], { type: 'application/octet-stream' }), 'shift.rec');
    const sent = await fetchJson(`${address}submissions`, { method: 'POST', body: form });
    let line;
    if (sent.fault && sent.status === 0) {
      line = texts.boardUnreachable;
    } else if (sent.status === 202 && Number.isInteger(sent.body?.id)) {
      const verdict = await verdictOf(sent.body.id);
      if (verdict === null) {
        line = texts.boardNoVerdict;
      } else if (verdict.state === 'verified') {
        const day = await load(today);
        line = verdict.entry === true ? texts.boardPlaced(verdict.total, verdict.place, day?.entries) : texts.boardPractice(verdict.total);
      } else {
        line = texts.boardRefused(String(verdict.refusal ?? ''), String(verdict.why ?? ''));
      }
    } else if (typeof sent.body?.refusal === 'string') {
      line = texts.boardRefused(sent.body.refusal, String(sent.body.why ?? ''));
    } else {
      line = texts.boardRefused('', String(sent.body?.error ?? sent.status));
    }
    sendButton.disabled = recording === null;
    // One line, of printable characters only, whatever the board answered.
    show(line.replace(/[\x00-\x1f\x7f]+/g, ' ').slice(0, 300));
  });

  load();
  setInterval(() => {
    // Not over a day the player asked for and is waiting for.
    if (shown === today && wanted === today && !document.hidden) load(null);
  }, refreshMillis);
  return {
    panel,
    // The keys to the panel: its heading, read first, then Tab through its buttons and links.
    focus() {
      heading.focus();
    },
    // The recording of a submission, to watch: { bytes }, or { fault } with the line that says why
    // the board gave none.
    async recordingOf(id) {
      let response;
      try {
        response = await fetch(`${address}submissions/${id}/recording`, { cache: 'no-store', signal: AbortSignal.timeout(patienceMillis) });
      } catch {
        return { fault: texts.watchUnreachable };
      }
      if (response.status === 403) return { fault: texts.watchNotYet };
      if (response.status === 404) return { fault: texts.watchNone };
      if (!response.ok) return { fault: texts.watchUnreachable };
      if (Number(response.headers.get('content-length') ?? 0) > largestRecording) return { fault: texts.watchTooLarge };
      let bytes;
      try {
        bytes = new Uint8Array(await response.arrayBuffer());
      } catch {
        return { fault: texts.watchUnreachable };
      }
      if (bytes.length > largestRecording) return { fault: texts.watchTooLarge };
      return { bytes };
    },
    // The recording of a whole shift, just ended: offered to send when it is the day's.
    shiftScored(bytes) {
      if (!daily) return;
      recording = bytes;
      sending.hidden = false;
      sendButton.disabled = false;
      answer.textContent = '';
      say(texts.boardOffer);
    },
  };
}
