// The page's own script, inline in index.html: it runs before the window is
// drawn, and the site generator minifies it into the page with the page's ids
// filled in ('{{...Id}}', see PageIds). It is a classic script, written for the
// generator's minifier: no regular expression, no division, no template string.
//
// What it leaves for the page script (quindor.js): quindorEarly, the presses
// kept until then; quindorLater, the promise of the rest of the style's load
// (done or failed: styleLoaded) and of the module's response
// (moduleResponse); quindorEnded, which shows the ended page of a game that
// never started.

// A press on a button before the page script runs is kept, with the age
// chosen at that moment; the page script takes the kept ones over and sets
// quindorEarly to null.
var quindorEarly = [];
addEventListener("click", function (event) {
  var button = event.target.closest("button");
  if (button && window.quindorEarly) {
    var ages = document.getElementById("{{ageListId}}");
    quindorEarly.push({ id: button.id, age: ages.selectedIndex });
  }
});

// A key held down on a button presses it once, not once a repeat.
addEventListener("keydown", function (event) {
  if (event.repeat && (event.key == "Enter" || event.key == " ") &&
      event.target instanceof HTMLButtonElement) {
    event.preventDefault();
  }
});

// A game that never started, its fatal box closed: nothing to end but the window.
function quindorEnded() {
  document.getElementById("{{windowId}}").hidden = true;
  document.getElementById("{{endedId}}").hidden = false;
  document.getElementById("{{newGameId}}").focus();
}

// The rest of the style, the page script and the module, together: once the
// page has loaded and the browser reports its first paint shown, which on a
// busy processor comes well after the frame is drawn (at once out of sight,
// where nothing is painted; after the next frame where paints are not
// reported; within a second in any case).
var quindorLater = new Promise(function (go) {
  addEventListener("load", function () {
    if (document.hidden) return go();
    addEventListener("visibilitychange", go, { once: true });
    setTimeout(go, 1000);
    if (window.PerformanceObserver &&
        (PerformanceObserver.supportedEntryTypes || []).indexOf("paint") >= 0)
      new PerformanceObserver(function (list, watch) {
        if (list.getEntriesByName("first-contentful-paint").length) watch.disconnect(), go();
      }).observe({ type: "paint", buffered: true });
    else requestAnimationFrame(function () { setTimeout(go); });
  }, { once: true });
}).then(function () {
  // The age list takes the focus now, not by autofocus while the page loads,
  // which a screen reader that reads the loaded page's summary does not say;
  // not where the player has put the focus already.
  if (document.activeElement == document.body) document.getElementById("{{ageListId}}").focus();
  var rules = document.createElement("link"), script = document.createElement("script"),
      styleLoaded = new Promise(function (done) { rules.onload = rules.onerror = done; });
  // Without the page script the game cannot start: the fatal box says so,
  // and New game loads the page again.
  script.onerror = function () {
    styleLoaded.then(function () {
      var box = document.getElementById("{{fatalDialogId}}");
      box.addEventListener("close", quindorEnded);
      document.getElementById("{{newGameId}}").addEventListener("click", function () {
        location.reload();
      });
      box.showModal();
    });
  };
  rules.rel = "stylesheet";
  rules.href = "quindor.css";
  script.type = "module";
  script.src = "quindor.js";
  document.head.append(rules, script);
  return { styleLoaded: styleLoaded, moduleResponse: fetch("quindor.wasm") };
});
