// The browser's storage of the game's files. Each folder is one IndexedDB database named by the
// folder's path, in the layout the page has always kept there: a store "FILE_DATA" of records
// keyed by the file's path, each with its time, its mode and its bytes. Every change is one file
// changed in a transaction of its own, under a lock that every tab of the page shares (the Web
// Locks API), so that two tabs ending their shifts together both keep what they wrote; nothing
// is ever written back from a copy a tab holds.
//
// Every call resolves, never rejects: { fault } says what went wrong, as one of
//   'full'         the browser's quota for the page is used up
//   'unavailable'  the browser keeps nothing for the page (no IndexedDB, or it cannot be opened)
//   'failed'       anything else
// with the browser's own words in { reason } for the console.

const version = 21;
const storeName = 'FILE_DATA';
const lockName = 'semator-storage';
// A file mode of a plain file the owner alone reads and writes, as the program writes its files.
const fileMode = 0o100600;

class Fault extends Error {
  constructor(kind, reason) {
    super(reason);
    this.kind = kind;
  }
}

function faultOf(error, fallback = 'failed') {
  if (error instanceof Fault) return error;
  const name = error?.name ?? '';
  const reason = error?.message || name || String(error);
  if (name === 'QuotaExceededError') return new Fault('full', reason);
  return new Fault(fallback, reason);
}

// Resolves to the request's result; rejects with its error.
function settled(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function openFolder(folder) {
  return new Promise((resolve, reject) => {
    let request;
    try {
      if (typeof indexedDB === 'undefined' || indexedDB === null) throw new Fault('unavailable', 'no IndexedDB');
      request = indexedDB.open(folder, version);
    } catch (error) {
      reject(faultOf(error, 'unavailable'));
      return;
    }
    request.onupgradeneeded = () => {
      const store = request.result.objectStoreNames.contains(storeName)
        ? request.transaction.objectStore(storeName)
        : request.result.createObjectStore(storeName);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => {
      const database = request.result;
      // A newer page in another tab may need the database changed: let it.
      database.onversionchange = () => database.close();
      resolve(database);
    };
    request.onerror = () => reject(faultOf(request.error, 'unavailable'));
    request.onblocked = () => reject(new Fault('unavailable', 'another tab holds an older storage open'));
  });
}

// Runs work(store) in one transaction of the folder's database and resolves to what it returned
// once the transaction has completed (a change is kept only then).
async function inFolder(folder, mode, work) {
  const database = await openFolder(folder);
  try {
    const transaction = database.transaction(storeName, mode);
    const done = new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error ?? new Fault('failed', 'the change was abandoned'));
      transaction.onerror = (event) => event.preventDefault();
    });
    let result;
    try {
      result = await work(transaction.objectStore(storeName));
    } catch (error) {
      try {
        transaction.abort();
      } catch {
        // Already over.
      }
      await done.catch(() => {});
      throw error;
    }
    await done;
    return result;
  } finally {
    database.close();
  }
}

// Runs work under the lock the page's tabs share (a browser without Web Locks still has the
// transactions of IndexedDB, which two tabs never interleave).
function underLock(work) {
  if (globalThis.navigator?.locks?.request) return navigator.locks.request(lockName, { mode: 'exclusive' }, work);
  return work();
}

async function attempt(work) {
  try {
    return await work();
  } catch (error) {
    const fault = faultOf(error);
    console.warn(`semator: the browser's storage: ${fault.message}`);
    return { fault: fault.kind, reason: fault.message };
  }
}

// The names of the folder's own files that begin with prefix and end with suffix, sorted.
async function namesIn(store, folder, prefix, suffix) {
  const from = `${folder}/${prefix}`;
  const keys = await settled(store.getAllKeys(IDBKeyRange.bound(from, `${from}\uffff`)));
  return keys
    .map(String)
    .map((key) => key.slice(folder.length + 1))
    .filter((name) => name.endsWith(suffix) && !name.includes('/') && name.length > prefix.length + suffix.length)
    .sort();
}

const record = (contents) => ({ timestamp: new Date(), mode: fileMode, contents });

export const storage = {
  // Adds the file under a name no file of the folder has: stem, "-" and the least number from 1
  // not taken, then suffix; then removes the oldest files of the folder that begin with prefix
  // and end with suffix, so that the newest keep remain. Resolves to { name }.
  addFile(folder, prefix, stem, suffix, bytes, keep) {
    return attempt(() =>
      underLock(() =>
        inFolder(folder, 'readwrite', async (store) => {
          const taken = new Set(await namesIn(store, folder, stem, suffix));
          let number = 1;
          while (taken.has(`${stem}-${number}${suffix}`)) ++number;
          const name = `${stem}-${number}${suffix}`;
          await settled(store.add(record(bytes), `${folder}/${name}`));
          const names = await namesIn(store, folder, prefix, suffix);
          for (const old of names.slice(0, Math.max(0, names.length - keep))) {
            await settled(store.delete(`${folder}/${old}`));
          }
          return { name };
        }),
      ),
    );
  },

  // Adds a line (its bytes, a line feed included) at the end of the folder's file of that name.
  appendLine(folder, name, bytes) {
    return attempt(() =>
      underLock(() =>
        inFolder(folder, 'readwrite', async (store) => {
          const key = `${folder}/${name}`;
          const old = (await settled(store.get(key)))?.contents ?? new Uint8Array(0);
          const contents = new Uint8Array(old.length + bytes.length);
          contents.set(old, 0);
          contents.set(bytes, old.length);
          await settled(store.put(record(contents), key));
          return {};
        }),
      ),
    );
  },

  // The newest of the folder's files that begin with prefix and end with suffix, if it holds at
  // most largest bytes: { name, bytes }, or {} when there is none.
  newestFile(folder, prefix, suffix, largest) {
    return attempt(() =>
      inFolder(folder, 'readonly', async (store) => {
        const names = await namesIn(store, folder, prefix, suffix);
        if (names.length === 0) return {};
        const name = names[names.length - 1];
        const contents = (await settled(store.get(`${folder}/${name}`)))?.contents;
        if (!(contents instanceof Uint8Array) || contents.length > largest) return {};
        return { name, bytes: contents };
      }),
    );
  },
};
