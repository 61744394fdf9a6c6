// The page's figures, in Chromium headless (not a test: the figures depend
// on the machine). Prints the emulated MHz the 14K BASIC reaches in
// WebAssembly, unthrottled, and the CPU the page takes idle at the prompt at
// 1000 kHz: its main thread, and all of Chromium's processes against the
// same browser showing a blank page.
//   node tests/web/measure.mjs [seconds]
import { readFileSync, readdirSync } from 'node:fs';

import { Browser, delay, startServer } from './browser.mjs';

const seconds = Number(process.argv[2] || 10);

// CPU seconds of a process and its descendants, from /proc.
function cpuSeconds(rootPid) {
  const ticksPerSecond = 100;
  const children = new Map();
  const times = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      times.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) { /* ended meanwhile */ }
  }
  let total = 0;
  const walk = (pid) => {
    total += times.get(pid) || 0;
    for (const child of children.get(pid) || []) walk(child);
  };
  walk(rootPid);
  return total;
}

async function chromiumShare(browser) {
  const before = cpuSeconds(browser.child.pid);
  await delay(seconds * 1000);
  return (cpuSeconds(browser.child.pid) - before) / seconds;
}

const taskSeconds = async (page) => {
  const { metrics } = await page.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
};

const server = await startServer();
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  await page.send('Performance.enable');
  await page.open(server.url);
  await page.waitForScreen('READY');
  await page.evaluate("localStorage.clear()");
  await delay(1000);
  const startTask = await taskSeconds(page);
  const idle = await chromiumShare(browser);
  const mainThread = ((await taskSeconds(page)) - startTask) / seconds;

  const mhz = await page.evaluate('window.zanthorel.speedCheck(3)');
  await page.send('Page.navigate', { url: 'about:blank' });
  await delay(1000);
  const blank = await chromiumShare(browser);

  console.log(`emulated speed, 14K BASIC at work, WebAssembly: ${mhz.toFixed(1)} MHz`);
  console.log(`idle at the prompt, 1000 kHz, over ${seconds} s: page main thread ${(mainThread * 100).toFixed(1)} % ` +
    `of a core; all Chromium processes ${(idle * 100).toFixed(1)} % (${(blank * 100).toFixed(1)} % with a blank page)`);
} finally {
  await browser.close();
  server.stop();
}
