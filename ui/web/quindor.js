// Quindor's page script. The game - its rules, its state and every text it
// shows - is the WebAssembly module quindor.wasm, the same C++ as the desktop
// windows; the page's fixed texts are in index.html. This script only routes
// the player's events to the module and does to the page what the module asks.
//
// The page is drawn before this script runs. Its own inline script keeps
// each click on a button (with the age chosen at that moment) in
// quindorEarly, and holds back a key held down on a button; this script takes
// the kept clicks over, and every click waits, in order, for the game.
//
// What the first screen does not need - this script, the rest of the style
// (the game panel, the boxes, the ended page and the fonts) and the module -
// the inline script asks for together once the page has loaded and the
// browser reports its first paint shown, so that the first screen has the
// network, the processor and the page's thread to itself (a page out of sight
// paints nothing: it goes on at once). quindorLater gives the style's load and
// the module's response; quindorEnded shows the ended page of a game that
// never started. Each game this script starts it publishes as quindorReady,
// the promise of the game started (or of its fatal box shown).
//
// The page's ids come in from the site generator, which writes this script
// into the site: each '{{...Id}}' is the id the game's C++ gives the element.

const byId = (id) => document.getElementById(id);
const decoder = new TextDecoder();

// The window as the page first showed it: a new game starts from a fresh copy.
const firstWindow = byId('{{windowId}}').cloneNode(true);
const firstTitle = document.title;
// In WebKit the news is the page's title too: Orca reads no live region there,
// but the window's new title. Not in Blink (which reports the page loaded anew
// now and then, and Orca then reads the title again) nor in Gecko, where Orca
// reads the live region.
const newsInTitle = /AppleWebKit/.test(navigator.userAgent)
  && !/Chrome\/|Chromium\//.test(navigator.userAgent);

// The rest of the style applied and the page's fonts in: the game starts
// with them in what it shows. The layout the rules force asks for the fonts.
const styleAndFontsReady = window.quindorLater
  .then(({ styleLoaded }) => styleLoaded)
  .then(() => {
    void document.body.offsetWidth;
    return document.fonts.ready;
  });

// The module is fetched once, by the page alone, in every browser: WebKit
// does not hand a preloaded file to fetch(), and a compile that fails while
// streaming compiles from the same response's bytes.
function compiledFrom(response) {
  const fromBytes = (copy) => copy.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  if (!WebAssembly.compileStreaming) return fromBytes(response);
  const copy = response.clone();
  return WebAssembly.compileStreaming(response).catch(() => fromBytes(copy));
}
const moduleCompiled = window.quindorLater
  .then(({ moduleResponse }) => moduleResponse)
  .then(compiledFrom);

let game = null; // the running instance's exports

// The page's side of one instance of the module: its imports. They read the
// instance's memory through `memoryBuffer`, which gives the memory's buffer
// as it is at the call (a memory that grows has a new one).
function importsFor(memoryBuffer) {
  const text = (pointer, length) => decoder.decode(new Uint8Array(memoryBuffer(), pointer, length));
  const view = () => new DataView(memoryBuffer());
  const WASI_SUCCESS = 0;
  const WASI_ERRNO_BADF = 8;
  return {
    quindor: {
      set_text(id, idLength, value, valueLength) {
        byId(text(id, idLength)).textContent = text(value, valueLength);
      },
      set_hidden(id, idLength, hidden) {
        byId(text(id, idLength)).hidden = hidden !== 0;
      },
      focus(id, idLength) {
        byId(text(id, idLength)).focus();
      },
      open_dialog(id, idLength) {
        const dialog = byId(text(id, idLength));
        dialog.returnValue = '';
        if (!dialog.open) dialog.showModal();
      },
      announce(news, newsLength) {
        // A new paragraph each time: the same words twice are still said twice.
        const said = document.createElement('p');
        said.textContent = text(news, newsLength);
        byId('{{newsId}}').replaceChildren(said);
        if (newsInTitle) document.title = said.textContent;
      },
      current_year() {
        return new Date().getFullYear();
      },
    },
    // The few system calls the C++ runtime makes.
    wasi_snapshot_preview1: {
      clock_time_get(clock, precision, result) {
        const REALTIME = 0;
        const nanoseconds = clock === REALTIME
          ? BigInt(Date.now()) * 1000000n
          : BigInt(Math.round(performance.now() * 1e6));
        view().setBigUint64(result, nanoseconds, true);
        return WASI_SUCCESS;
      },
      random_get(buffer, length) {
        crypto.getRandomValues(new Uint8Array(memoryBuffer(), buffer, length));
        return WASI_SUCCESS;
      },
      // The fatal error's report goes to the console, as a desktop game's to stderr.
      fd_write(fd, iovs, iovsLength, written) {
        const data = view();
        let bytes = 0;
        let out = '';
        for (let i = 0; i < iovsLength; ++i) {
          const pointer = data.getUint32(iovs + 8 * i, true);
          const length = data.getUint32(iovs + 8 * i + 4, true);
          out += text(pointer, length);
          bytes += length;
        }
        if (out.trim()) (fd === 2 ? console.error : console.log)(out.trimEnd());
        data.setUint32(written, bytes, true);
        return WASI_SUCCESS;
      },
      fd_close: () => WASI_SUCCESS,
      fd_seek: () => WASI_ERRNO_BADF,
    },
  };
}

// A fresh instance of the module: a new game with the age panel first.
async function runGame() {
  const [compiled] = await Promise.all([moduleCompiled, styleAndFontsReady]);
  let instance = null;
  const memoryBuffer = () => instance.exports.memory.buffer;
  instance = await WebAssembly.instantiate(compiled, importsFor(memoryBuffer));
  instance.exports._initialize();
  game = instance.exports;
  game.start();
}

// A game that cannot start says so in the fatal box, drawn with its rules.
const failed = (error) => styleAndFontsReady.then(() => {
  console.error(error);
  byId('{{fatalDialogId}}').showModal();
});

// The game being started, and then started: calls into it wait for it.
let gameStarted = null;

// Starts a game, the one way the page does, and publishes it.
function startGame() {
  game = null;
  gameStarted = runGame().catch(failed);
  window.quindorReady = gameStarted;
}

startGame();

// Runs a call into the game now, or once the game is there.
function toGame(call) {
  if (game) call(game);
  else gameStarted.then(() => game && call(game));
}

// A press of a button: its id, and the position chosen in the age list then.
function pressed({ id, age }) {
  switch (id) {
    case '{{setId}}':
      toGame((g) => g.set(age));
      break;
    case '{{playId}}':
      toGame((g) => g.play());
      break;
    case '{{newGameId}}':
      newGame();
      break;
  }
}

document.addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (button) pressed({ id: button.id, age: byId('{{ageListId}}').selectedIndex });
});
const early = window.quindorEarly || [];
window.quindorEarly = null;
early.forEach(pressed);

// The win box is answered by Yes or No only: Escape is no answer, and a box
// the browser closes anyway opens again.
const winDialog = byId('{{winDialogId}}');
winDialog.addEventListener('cancel', (event) => event.preventDefault());
winDialog.addEventListener('close', () => {
  const answer = winDialog.returnValue;
  if (answer === 'yes' || answer === 'no') {
    toGame((g) => g.win_answered(answer === 'yes' ? 1 : 0));
  } else if (game) {
    winDialog.showModal();
  }
});

byId('{{fatalDialogId}}').addEventListener('close', () => {
  if (game) {
    game.fatal_closed();
  } else {
    window.quindorEnded();
  }
});

function newGame() {
  const fresh = firstWindow.cloneNode(true);
  const ages = fresh.querySelector('#{{ageListId}}');
  ages.selectedIndex = -1;
  byId('{{windowId}}').replaceWith(fresh);
  document.title = firstTitle;
  byId('{{endedId}}').hidden = true;
  startGame();
}

// Offline after the first visit: the service worker keeps the site, fetching
// it once the game is there. Of the pictures it keeps those this browser
// takes: the page writes down what it loaded for it first (in the cache
// sw.js calls WINDOWS).
function rememberLoads() {
  const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
  return caches.open('quindor.windows').then((record) => record.put('loaded', new Response(JSON.stringify(loaded))));
}
if ('serviceWorker' in navigator) {
  gameStarted.finally(() => rememberLoads().catch(() => {}).then(() => navigator.serviceWorker.register('sw.js')).catch(() => {}));
}
