// Loads the built module in Node with a page that records what it is asked,
// and plays: the reminder, a game started at 18, years to a win, No. Checks
// that the module imports only what quindor.js supplies and that the C++ game
// runs as WebAssembly. The page itself is tested in browsers (tests/web).
// Usage: node smoke-test.mjs quindor.wasm quindor.js
import { readFileSync } from 'node:fs';
import { webcrypto } from 'node:crypto';

const [wasmPath, scriptPath] = process.argv.slice(2);
const fail = (message) => {
  console.error(`smoke test: ${message}`);
  process.exit(1);
};

const compiled = new WebAssembly.Module(readFileSync(wasmPath));
const script = readFileSync(scriptPath, 'utf8');
for (const { module, name } of WebAssembly.Module.imports(compiled)) {
  if (!new RegExp(`\\b${name}\\b`).test(script)) fail(`quindor.js does not supply ${module}.${name}`);
}

let instance;
const decoder = new TextDecoder();
const text = (pointer, length) => decoder.decode(new Uint8Array(instance.exports.memory.buffer, pointer, length));
const texts = {};
const hidden = new Set(['mainFrame', 'ended']);
const dialogs = [];
let focus = null;
const news = [];
const page = {
  quindor: {
    set_text: (id, idLength, value, valueLength) => { texts[text(id, idLength)] = text(value, valueLength); },
    set_hidden: (id, idLength, hide) => { (hide ? hidden.add(text(id, idLength)) : hidden.delete(text(id, idLength))); },
    focus: (id, idLength) => { focus = text(id, idLength); },
    open_dialog: (id, idLength) => { dialogs.push(text(id, idLength)); },
    announce: (value, length) => { news.push(text(value, length)); },
    current_year: () => 2030,
  },
  wasi_snapshot_preview1: {
    clock_time_get: (clock, precision, result) => {
      new DataView(instance.exports.memory.buffer).setBigUint64(result, process.hrtime.bigint(), true);
      return 0;
    },
    random_get: (pointer, length) => {
      webcrypto.getRandomValues(new Uint8Array(instance.exports.memory.buffer, pointer, length));
      return 0;
    },
    fd_write: () => 0,
    fd_close: () => 0,
    fd_seek: () => 8,
  },
};
instance = new WebAssembly.Instance(compiled, page);
const game = instance.exports;
game._initialize();
game.start();
if (hidden.has('ageFrame') || !hidden.has('mainFrame') || focus !== 'ageCombo') fail('start is not the age panel');

game.set(-1);
if (dialogs.join() !== 'reminderDialog' || texts.reminderDialogText !== 'Please make your choice!') {
  fail(`Set with no age: ${dialogs}, ${texts.reminderDialogText}`);
}
game.set(0);
if (!hidden.has('ageFrame') || hidden.has('mainFrame') || focus !== 'play') fail('Set did not show the game');
if (texts.currentYearLabel !== '2030' || texts.statusLabel !== 'Please try to win USA Green Card.') {
  fail(`the new game shows ${texts.currentYearLabel} and ${texts.statusLabel}`);
}
const expectedNews = 'Please try to win USA Green Card. Now it is 2030: you are 18 years old and have spent $0.';
if (news.at(-1) !== expectedNews) fail(`announced ${news.at(-1)}`);

// Two reseeds in a row may read the same clock: the years must still be won
// about once in 90 to 181, neither always nor never.
let years = 0;
while (dialogs.at(-1) !== 'winDialog' && years < 100000) {
  game.play();
  years += 1;
}
if (dialogs.at(-1) !== 'winDialog') fail('no year won in 100000');
const won = 2030 + years - 1;
if (!texts.winDialogText.startsWith(`You win USA Green Card!\nNow is the year ${won}.\n`)) {
  fail(`win box says ${JSON.stringify(texts.winDialogText)} after ${years} years`);
}
game.play();
if (news.length !== years) fail(`${news.length} announcements for the start and ${years - 1} lost years`);
game.win_answered(0);
if (!hidden.has('MainFrm') || hidden.has('ended') || focus !== 'newGame') fail('No did not end the game');
console.log(`smoke test: a game at 18 from 2030 won in ${won} after ${years} years, answered No`);
