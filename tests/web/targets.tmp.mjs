import fs from 'node:fs';
import { launchChromium } from './harness.mjs';
import { serve } from './serve.mjs';
const srv = await serve('/tmp/qsite');
let hits = 0; const n = Number(process.argv[2] || 8);
for (let i = 0; i < n; i++) {
  const browser = await launchChromium();
  const w = await browser.createBrowserContext(); const wp = await w.newPage(); await wp.goto(srv.url + 'warm.html'); await w.close();
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 800, height: 400, deviceScaleFactor: 1 });
  await page.tracing.start({ path: '/tmp/t.json', categories: ['devtools.timeline', 'blink', 'loading', 'toplevel'] });
  await page.goto(srv.url + 'bare.html'); await new Promise((r) => setTimeout(r, 300));
  await page.tracing.stop();
  const ev = JSON.parse(fs.readFileSync('/tmp/t.json')).traceEvents;
  const pn = {}; for (const e of ev) if (e.ph === 'M' && e.name === 'process_name') pn[e.pid] = e.args.name;
  const webui = Object.values(pn).filter((nm) => /WebUI/.test(nm)).length;
  if (webui) hits++;
  process.stdout.write(String(webui));
  await browser.close();
}
console.log(`\n${hits} of ${n} launches with WebUI renderers`);
await srv.stop(); process.exit(0);
