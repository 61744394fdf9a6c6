// The web page in Chromium headless: it boots, takes keys, pastes, follows
// links, keeps its settings and takes a tape there and back.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { Browser, delay, startServer } from './browser.mjs';

let browser;
let server;

before(async () => {
  server = await startServer();
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function openPage(hash = '') {
  const page = await browser.newPage();
  await page.open(server.url + hash);
  return page;
}

async function closePage(page) {
  assert.deepEqual(page.errors, [], 'the page threw');
  await page.close();
}

const ready = (page) => page.waitForScreen('READY');

test('the page boots to the banner, shown crisp at the machine\'s aspect ratio', async () => {
  const page = await openPage();
  await page.waitForScreen('PROTEUS III BASIC 14K');
  await ready(page);
  const size = await page.evaluate(`(() => {
    const c = document.getElementById('screen');
    return { width: c.getBoundingClientRect().width, height: c.getBoundingClientRect().height,
             rendering: getComputedStyle(c).imageRendering, live: document.getElementById('screen-text').getAttribute('aria-live') };
  })()`);
  // Whole device pixels per machine pixel, each machine row twice as high.
  assert.equal(size.width % 560, 0, `width ${size.width}`);
  assert.equal(size.width / 560, size.height / 432);
  assert.equal(size.rendering, 'pixelated');
  assert.equal(size.live, 'polite');
  // The browser speaks English here: the page does too, at first.
  assert.equal(await page.evaluate("document.getElementById('tape-open-label').textContent"), 'Load .k7');
  await closePage(page);
});

test('typed BASIC runs, and BREAK stops a program', async () => {
  const page = await openPage();
  await ready(page);
  // Signs by the character the layout types: Shift+8 is "*", Shift+' is '"'.
  await page.typeKeys('PRINT 6*7;"A"+"B"\r');
  await page.waitForScreen('42 AB');
  await page.typeKeys('10 GOTO 10\rRUN\r');
  await page.waitForScreen('RUN\n');
  await delay(300);
  await page.click('#break');
  await page.waitForScreen('BREAK IN 10');
  // Backspace is BREAK too.
  await page.typeKeys('RUN\r');
  await page.waitFor(`document.getElementById('screen-text').textContent.split('RUN\\n').length === 3`, 'RUN again');
  await delay(300);
  await page.pressKey('Backspace', 'Backspace');
  await page.waitFor(`document.getElementById('screen-text').textContent.split('BREAK IN 10').length === 3`,
    'a second BREAK');
  await closePage(page);
});

test('a pasted program runs, and a link types its text once the firmware waits for keys', async () => {
  const page = await openPage();
  await ready(page);
  const program = '10 FOR I=1 TO 3\n20 PRINT I*11\r\n30 NEXT I\nRUN\n';
  await page.evaluate(`(() => {
    const data = new DataTransfer();
    data.setData('text/plain', ${JSON.stringify(program)});
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  })()`);
  await page.waitForScreen(' 11\n 22\n 33\n');
  await closePage(page);

  const linked = await openPage('#type=PRINT%20%22LINK%22%3B40%2B2%0D');
  await linked.waitForScreen('LINK 42');
  await closePage(linked);
});

test('the settings are kept in the browser', async () => {
  const page = await openPage();
  await ready(page);
  const choose = (id, value) => page.evaluate(`(() => {
    const box = document.getElementById('${id}');
    box.value = '${value}';
    box.dispatchEvent(new Event('change'));
  })()`);
  await choose('basic', '0');
  assert.equal(page.dialogs.length, 1, 'a restart is asked for');
  await page.waitForScreen('PROTEUS III BASIC 8K');
  await choose('language', '0');
  await choose('clock', '2500');
  await page.reload();
  await page.waitForScreen('PROTEUS III BASIC 8K');
  assert.equal(await page.evaluate("document.getElementById('clock').value"), '2500');
  assert.equal(await page.evaluate("document.getElementById('tape-open-label').textContent"), 'Charger .k7');
  // A stored value out of range is brought back into it.
  await page.evaluate(`localStorage.setItem('zanthorel.settings', '{"basic":1,"ram":1,"clock":99999,"language":1}')`);
  await page.reload();
  await page.waitForScreen('PROTEUS III BASIC 14K');
  assert.equal(await page.evaluate("document.getElementById('clock').value"), '9999');
  await page.evaluate("localStorage.clear()");
  await closePage(page);
});

test('a program saved on tape comes back after a reload', async () => {
  const page = await openPage();
  await ready(page);
  await page.click('#tape-new');
  assert.equal(await page.evaluate("document.getElementById('tape-protected').checked"), false);
  await page.typeKeys('10 PRINT "FROM TAPE"\rSAVE "DEMO"\r');
  await page.waitFor("!document.getElementById('tape-download').hidden", 'the tape to be recorded on');
  await page.waitFor("document.getElementById('tape-listing').textContent.includes('DEMO')", 'the listing');
  const before = browser.downloadedFiles().length;
  await page.click('#tape-download');
  await page.waitFor("document.getElementById('tape-download').hidden", 'the download button to go');
  const end = Date.now() + 10000;
  while (browser.downloadedFiles().length === before && Date.now() < end) await delay(50);
  const files = browser.downloadedFiles();
  assert.ok(files.includes('zanthorel.k7'), `downloaded: ${files}`);

  await page.reload();
  await ready(page);
  assert.equal(await page.evaluate("document.getElementById('tape-listing').children.length"), 0);
  await page.setFile('#tape-file', join(browser.downloads, 'zanthorel.k7'));
  await page.waitFor("document.getElementById('tape-listing').textContent.includes('DEMO')", 'the opened tape');
  // Keys typed ahead during the load would go to the loader, as on the machine.
  await page.typeKeys('LOAD "DEMO"\r');
  await page.waitForScreen('LOADING DEMO\nREADY\n');
  await page.typeKeys('RUN\r');
  await page.waitForScreen('RUN\nFROM TAPE\n');
  await closePage(page);
});
