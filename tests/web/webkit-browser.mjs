// WebKit for the web tests: Debian's WebKitWebDriver (package
// webkit2gtk-driver) drives WebKitGTK's MiniBrowser, the same WebCore and
// JavaScriptCore as Safari, over W3C WebDriver, here from selenium-webdriver.
// Each browser has a driver of its own on a loopback port, under a session bus
// of its own (dbus-run-session: without one the browser starts a bus whose
// helpers outlive it), in a process group that is ended with the browser. The
// X display is the caller's: run-webkit.sh starts a private Xvfb.
//
// A WebKitPage runs functions in the page as puppeteer's page.evaluate does:
// the function's source and plain-data arguments in, plain data out, a
// promise awaited. So the harness's and the checks' in-page functions
// (snapshot, poll, checkLayout, the hand layout's checks) run unchanged.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import { Builder, By, Key } from 'selenium-webdriver';

import { fail, kDeadlineMs, poll, skip, sleep, track } from './harness.mjs';

export { Key };

export const kWebKitDriver = process.env.QUINDOR_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// A script that runs longer than this in the page has hung (the longest, a
// batch of years played until a win, takes well under a second).
const kScriptTimeoutMs = 5 * kDeadlineMs;

// WebKitGTK's MiniBrowser, in the multiarch folder of the library it comes with.
function miniBrowser() {
    if (process.env.QUINDOR_WEBKIT_BROWSER) {
        return process.env.QUINDOR_WEBKIT_BROWSER;
    }
    for (const entry of fs.readdirSync('/usr/lib')) {
        const file = path.join('/usr/lib', entry, 'webkit2gtk-4.1', 'MiniBrowser');
        if (fs.existsSync(file)) {
            return file;
        }
    }
    return null;
}

// A loopback port free now, for the driver to listen on.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Whether a WebDriver server on the port says it is ready for a session.
function driverReady(port) {
    return new Promise((resolve) => {
        const request = http.get(`http://127.0.0.1:${port}/status`, (response) => {
            let body = '';
            response.on('data', (chunk) => { body += chunk; });
            response.on('end', () => {
                try {
                    resolve(JSON.parse(body).value.ready === true);
                } catch {
                    resolve(false);
                }
            });
        });
        request.on('error', () => resolve(false));
    });
}

// Whether any process of the group `id` still runs (a zombie, ended but not
// yet reaped by its parent, does not).
function groupAlive(id) {
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) {
            continue;
        }
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue; // ended meanwhile
        }
        // pid (name) state ppid pgrp ...: the name may hold spaces and parentheses.
        const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        if (Number(group) === id && state !== 'Z') {
            return true;
        }
    }
    return false;
}

// The drivers' process groups still running: ended when Node exits, however
// it exits, so that no browser outlives its test.
const runningGroups = new Set();
process.on('exit', () => {
    for (const group of runningGroups) {
        try {
            process.kill(-group, 'SIGKILL');
        } catch {
            // already gone
        }
    }
});

// The driver and its browser: started by launchWebKit, ended by close().
class WebKitBrowser {
    constructor(child) {
        this.child = child;
        this.driver = null;
        this.page = null;
        // The driver's last words, for a failure to show.
        this.output = '';
    }

    async version() {
        const capabilities = await this.driver.getCapabilities();
        return `${capabilities.get('browserName')} ${capabilities.get('browserVersion')}`;
    }

    // Ends the session, then the driver's whole process group: SIGTERM, and
    // SIGKILL for what is still there after a while.
    async close() {
        if (this.driver) {
            const driver = this.driver;
            this.driver = null;
            await Promise.race([driver.quit().catch(() => {}), sleep(kDeadlineMs)]);
        }
        const group = this.child.pid;
        if (!group || !groupAlive(group)) {
            runningGroups.delete(group);
            return;
        }
        process.kill(-group, 'SIGTERM');
        for (const end = Date.now() + kDeadlineMs; groupAlive(group) && Date.now() < end;) {
            await sleep(50);
        }
        if (groupAlive(group)) {
            process.kill(-group, 'SIGKILL');
        }
        runningGroups.delete(group);
    }
}

// A fresh MiniBrowser under a fresh WebKitWebDriver, its window `width` x
// `height` (the whole window; the page gets less) and `scale` device pixels
// per CSS pixel (GDK_SCALE). Skips the group where WebKit is not installed.
export async function launchWebKit({ width = 800, height = 440, scale = 1 } = {}) {
    const binary = miniBrowser();
    if (!fs.existsSync(kWebKitDriver) || !binary) {
        skip(`WebKitWebDriver or MiniBrowser is not installed (${kWebKitDriver}; package webkit2gtk-driver)`);
    }
    if (!process.env.DISPLAY) {
        fail('WebKit needs an X display: run the WebKit tests through run-webkit.sh');
    }
    const port = await freePort();
    const child = spawn('dbus-run-session', ['--', kWebKitDriver, `--port=${port}`],
        { detached: true, env: { ...process.env, GDK_SCALE: String(scale) }, stdio: ['ignore', 'pipe', 'pipe'] });
    const browser = new WebKitBrowser(child);
    // Ended with the group whatever comes next.
    track(browser, null);
    if (child.pid) {
        runningGroups.add(child.pid);
    }
    const keep = (chunk) => { browser.output = (browser.output + chunk).slice(-4000); };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    let ended = null;
    child.on('exit', (code, signal) => { ended = signal || `status ${code}`; });
    child.on('error', (error) => { ended = error.message; });
    for (const end = Date.now() + kDeadlineMs; ;) {
        if (ended) {
            fail(`WebKitWebDriver ended (${ended}) before it answered: ${browser.output}`);
        }
        if (await driverReady(port)) {
            break;
        }
        if (Date.now() > end) {
            fail(`WebKitWebDriver on port ${port} was not ready in ${kDeadlineMs / 1000} s: ${browser.output}`);
        }
        await sleep(100);
    }
    browser.driver = await new Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary, args: ['--automation'] },
        })
        .build();
    browser.page = new WebKitPage(browser.driver);
    await browser.driver.manage().setTimeouts({ script: kScriptTimeoutMs });
    await browser.driver.manage().window().setRect({ x: 0, y: 0, width, height });
    return browser;
}

// The page in the browser's window, or in the frame switched to: what the
// harness's functions need of a page (evaluate), and a player's input over
// WebDriver: element clicks and key presses, never a script's click().
export class WebKitPage {
    constructor(driver) {
        this.driver = driver;
    }

    evaluate(fn, ...args) {
        return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
    }

    async goto(url) {
        await this.driver.get(url);
    }

    async reload() {
        await this.driver.navigate().refresh();
    }

    element(selector) {
        return this.driver.findElement(By.css(selector));
    }

    // A click on the element's centre, as WebDriver's element click makes it.
    async click(selector) {
        await (await this.element(selector)).click();
    }

    // The mouse moved over the element, and left there.
    async hover(selector) {
        await this.driver.actions().move({ origin: await this.element(selector) }).perform();
    }

    // Keys pressed and released one after the other, to whatever has the focus.
    async press(...keys) {
        await this.driver.actions().sendKeys(...keys).perform();
    }

    // A key pressed while Shift is held down.
    async pressShifted(key) {
        await this.driver.actions().keyDown(Key.SHIFT).sendKeys(key).keyUp(Key.SHIFT).perform();
    }

    // Clicks the button whose text is `label` in the open box `dialogId`,
    // and waits until the box has closed.
    async clickBoxButton(dialogId, label) {
        const buttons = await this.driver.findElements(By.css(`#${dialogId} button`));
        for (const button of buttons) {
            if ((await button.getText()).trim() === label) {
                await button.click();
                await poll(this, (id) => !document.getElementById(id).open, dialogId,
                    `the box ${dialogId} to close after ${label}`);
                return;
            }
        }
        fail(`the box ${dialogId} has no button ${label}`);
    }

    // The player's input for pressYears: clicks.
    get clicks() {
        return {
            press: (selector) => this.click(selector),
            pressBoxButton: (dialogId, label) => this.clickBoxButton(dialogId, label),
        };
    }

    // What the window shows now, as a PNG file.
    async screenshot(file) {
        fs.writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    }

    // Executes `body` with the page inside the frame `selector`, then comes
    // back to the top page.
    async inFrame(selector, body) {
        await this.driver.switchTo().frame(await this.element(selector));
        try {
            return await body();
        } finally {
            await this.driver.switchTo().defaultContent();
        }
    }
}
