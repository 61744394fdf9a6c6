// Chromium headless driven through its DevTools protocol over a pipe, and
// the page served by Python's http.server, for the page's tests. No package
// beyond Node.js itself: the protocol's messages are JSON ended by a zero byte
// on the browser's file descriptors 3 (in) and 4 (out).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(import.meta.url), '../../..');
export const site = process.env.ZAN_WEB_SITE || join(root, 'build-web', 'site');

// Chromium from the setting, or the first on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('Chromium not found on PATH (set CHROMIUM to its path)');
}

export function delay(ms) { return new Promise((done) => setTimeout(done, ms)); }

// The site on a free port of the loopback address.
export async function startServer() {
  if (!existsSync(join(site, 'zanthorel.wasm'))) throw new Error(`no page built in ${site}: run scripts/web --build-only`);
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((done, fail) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) done(Number(found[1]));
    });
    server.on('exit', (code) => fail(new Error(`http.server ended (${code})`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'zanthorel-chromium-'));
    const downloads = mkdtempSync(join(tmpdir(), 'zanthorel-downloads-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
      '--lang=en-US', '--window-size=1280,900'];
    // Chromium refuses to start as root with its sandbox on.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const child = spawn(chromiumPath(), args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile, downloads);
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    return browser;
  }

  constructor(child, profile, downloads) {
    this.child = child;
    this.profile = profile;
    this.downloads = downloads;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = '';
    child.stdio[4].on('data', (chunk) => {
      pending += chunk.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    child.on('exit', () => {
      for (const { fail } of this.waiting.values()) fail(new Error('Chromium ended'));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!call) return;
      if (message.error) call.fail(new Error(`${call.method}: ${message.error.message}`));
      else call.done(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((done, fail) => {
      this.waiting.set(id, { done, fail, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // The files downloaded so far (downloads in progress end in .crdownload).
  downloadedFiles() { return readdirSync(this.downloads).filter((name) => !name.endsWith('.crdownload')); }

  async close() {
    // The profile is removed once Chromium has ended and stopped writing it.
    const ended = this.child.exitCode !== null ? Promise.resolve() : new Promise((done) => this.child.once('exit', done));
    this.send('Browser.close').catch(() => {});
    await Promise.race([ended, delay(5000)]);
    this.child.kill('SIGKILL');
    await Promise.race([ended, delay(2000)]);
    for (const folder of [this.profile, this.downloads]) rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
  }
}

// US QWERTY positions of the characters the tests type.
const SHIFTED = { '"': 'Quote', '*': 'Digit8', '+': 'Equal', '(': 'Digit9', ')': 'Digit0', '$': 'Digit4', ':': 'Semicolon' };
const PLAIN = { ' ': 'Space', '=': 'Equal', ',': 'Comma', '.': 'Period', '/': 'Slash', ';': 'Semicolon', '-': 'Minus' };

function keyOf(character) {
  if (character === '\r' || character === '\n') return { key: 'Enter', code: 'Enter', text: '\r', keyCode: 13, shift: false };
  // Capitals with Shift, as a user types them.
  if (/[A-Za-z]/.test(character)) {
    return { key: character, code: `Key${character.toUpperCase()}`, text: character,
      keyCode: character.toUpperCase().charCodeAt(0), shift: character !== character.toLowerCase() };
  }
  if (/[0-9]/.test(character)) return { key: character, code: `Digit${character}`, text: character, keyCode: character.charCodeAt(0), shift: false };
  if (SHIFTED[character]) return { key: character, code: SHIFTED[character], text: character, keyCode: 0, shift: true };
  if (PLAIN[character]) return { key: character, code: PLAIN[character], text: character, keyCode: 0, shift: false };
  throw new Error(`no key for ${JSON.stringify(character)}`);
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.dialogs = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.exceptionThrown') this.errors.push(message.params.exceptionDetails);
      if (message.method === 'Page.javascriptDialogOpening') {
        this.dialogs.push(message.params.message);
        this.send('Page.handleJavaScriptDialog', { accept: this.acceptDialogs !== false }).catch(() => {});
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true; fails with what the screen last
  // showed. A page being replaced (a reload) cannot answer: that is waited out.
  async waitFor(expression, what, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let problem = null;
      try {
        if (await this.evaluate(expression)) return;
      } catch (e) {
        problem = e;
      }
      if (Date.now() > end) {
        const shown = await this.screenText().catch(() => '(no page)');
        throw new Error(`timed out waiting for ${what}${problem ? ` (${problem.message})` : ''}; the screen shows:\n${shown}`);
      }
      await delay(50);
    }
  }

  screenText() { return this.evaluate("document.getElementById('screen-text').textContent"); }

  async waitForScreen(text, timeoutMs = 15000) {
    await this.waitFor(`document.getElementById('screen-text').textContent.includes(${JSON.stringify(text)})`,
      JSON.stringify(text), timeoutMs);
  }

  async open(url) {
    await this.send('Page.navigate', { url });
    await this.waitFor("document.body && document.body.dataset.ready === 'true'", 'the page to start');
  }

  // The page before the reload is marked, so that only the new one counts as started.
  async reload() {
    await this.evaluate('window.zanthorelOldPage = true');
    await this.send('Page.reload', { ignoreCache: true });
    await this.waitFor("!window.zanthorelOldPage && document.body && document.body.dataset.ready === 'true'",
      'the page to start again');
  }

  // Types on a US QWERTY keyboard, key by key, as a user does.
  async typeKeys(text) {
    for (const character of text) {
      const k = keyOf(character);
      const base = { key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, modifiers: k.shift ? 8 : 0 };
      await this.send('Input.dispatchKeyEvent', { type: 'keyDown', text: k.text, ...base });
      await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    }
  }

  async pressKey(key, code, modifiers = 0) {
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code, modifiers });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers });
  }

  click(selector) { return this.evaluate(`document.querySelector(${JSON.stringify(selector)}).click()`); }

  async setFile(selector, path) {
    const { root: documentNode } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: documentNode.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files: [path] });
  }

  async close() { await this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}

