// The web build in a real browser: Debian's Chromium driven by playwright-core, the site served
// on 127.0.0.1 by server.js.
//
//   node tests/web/browser_test.js SITE NATIVE_PROGRAM
//
// SITE is build-web/ (scripts/web.sh), NATIVE_PROGRAM the desktop build's quendal, whose headless
// screenshots the browser's frames must equal pixel for pixel. Prints "[figures] ..." lines (the
// first visit's bytes, the time to the first frame, the tab's memory) and saves screenshots at a
// phone's and a desktop's size in SITE/shots/ (phone-menu, phone-table, desktop-menu and
// desktop-table .png). Exit code 0 when every check passed.
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('./server.js');
const { decodePng, firstDifference } = require('./png.js');

const site = path.resolve(process.argv[2] || 'build-web');
const native = path.resolve(process.argv[3] || 'build/quendal');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quendal-web-'));
const chromiumPath = process.env.QUENDAL_CHROMIUM || '/usr/bin/chromium';

// Device pixels the game's own tests look at: focused items are blue.
const NEW_GAME = [120, 138], LOCAL_BAR = [120, 85], CONTINUE = [120, 100];
const BUTTON1 = [25, 306], BUTTON1_LOOK = [8, 306], MENU_LOOK = [20, 290];
const CONTINUE_LOOK = [40, 100], NEW_GAME_LOOK = [40, 131], OPTIONS_LOOK = [40, 167];
const INSTRUCTIONS = [120, 240], EXIT = [120, 275], OPTIONS = [120, 175];
const SOUND_ON = [78, 126], SOUND_OFF_LOOK = [150, 119], OPTIONS_OK = [82, 229];

// The table after a start at the Local Bar, in virtual time: the same script natively and in
// the page.
const TABLE_SCRIPT = 'tap 120 138\nwait 300\ntap 120 85\nwait 20000\nshot /tmp/table.png\n';

let failures = 0;
let siteUrl = '';
const errors = []; // console errors of every page
const figures = [];

// QUENDAL_WEB_ONLY=PATTERN runs only the checks whose names match (the phone's checks build on
// each other).
const only = process.env.QUENDAL_WEB_ONLY ? new RegExp(process.env.QUENDAL_WEB_ONLY) : null;

async function check(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (err) {
    ++failures;
    console.log(`FAIL ${name}: ${err && err.stack ? err.stack : err}`);
  }
}

// The native headless program's screenshot after `script` (each run in a new data folder unless
// one is given).
function nativeShot(script, name, dataDir) {
  const dir = dataDir || fs.mkdtempSync(path.join(work, 'native-'));
  const shot = path.join(work, name);
  const scriptFile = path.join(work, name + '.txt');
  fs.writeFileSync(scriptFile, script.replace(/\/tmp\/[^\n]*/g, shot));
  childProcess.execFileSync(native, ['--headless', '--script', scriptFile, '--data-dir', dir],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  return decodePng(fs.readFileSync(shot));
}

function watch(page, label) {
  // Nothing but the site itself: no other server is ever asked for anything.
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(siteUrl) && !url.startsWith('data:') && !url.startsWith('blob:')) {
      errors.push(`${label}: a request outside the site: ${url}`);
    }
  });
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${label}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`${label}: ${e.message}`));
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.quendal && Module.quendal.frames > 0,
    null, { timeout: 30000 });
}

// The canvas's pixels (its own 240 x 320, whatever it is shown at).
async function canvasPixels(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const pixels = Buffer.alloc((rgba.length / 4) * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    pixels[j] = rgba[i];
    pixels[j + 1] = rgba[i + 1];
    pixels[j + 2] = rgba[i + 2];
  }
  return { width: 240, height: 320, pixels };
}

function pixelAt(image, [x, y]) {
  const i = (y * image.width + x) * 3;
  return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
}
function isBlue([r, g, b]) {
  return b > 150 && b > r + 60 && b > g + 30;
}

// Where device pixel (x, y) lies on the page, in CSS pixels (its centre).
async function pagePoint(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + ((x + 0.5) * r.width) / 240, r.top + ((y + 0.5) * r.height) / 320];
}
async function touch(page, at) {
  const [x, y] = await pagePoint(page, at);
  await page.touchscreen.tap(x, y);
}
async function clickDevice(page, at) {
  const [x, y] = await pagePoint(page, at);
  await page.mouse.click(x, y);
}
async function waitForLook(page, at, blue, what, timeout = 60000) {
  const started = Date.now();
  for (;;) {
    if (isBlue(pixelAt(await canvasPixels(page), at)) === blue) return;
    if (Date.now() - started > timeout) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}
// Every write so far is in IndexedDB.
async function stored(page) {
  await page.waitForFunction(() => Module.quendal.idle(), null, { timeout: 30000 });
}
async function savedGame(page) {
  return page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile('/quendal/Quendal.sav'));
    } catch (err) {
      return null;
    }
  });
}

async function main() {
  const server = await serve(site);
  siteUrl = server.url;
  const browser = await chromium.launch({ executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-gpu'] });
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
    isMobile: true };
  try {
    await check('the first menu frame equals the native menu pixel for pixel', async () => {
      const expected = nativeShot('shot /tmp/menu.png\n', 'menu.png');
      const context = await browser.newContext({ viewport: { width: 240, height: 320 } });
      const page = await context.newPage();
      watch(page, 'menu');
      await page.goto(server.url);
      await firstFrame(page);
      const shown = decodePng(await page.screenshot());
      assert.strictEqual(firstDifference(shown, expected), '', 'the page as shown');
      assert.strictEqual(firstDifference(await canvasPixels(page), expected), '', 'the canvas');
      await context.close();
    });

    await check('a scripted game in virtual time gives the native table', async () => {
      const expected = nativeShot(TABLE_SCRIPT, 'table.png');
      const context = await browser.newContext({ viewport: { width: 240, height: 320 } });
      const page = await context.newPage();
      watch(page, 'script');
      await page.goto(server.url + 'test/?script=' + encodeURIComponent(TABLE_SCRIPT));
      await page.waitForFunction(() => {
        try {
          return Module.FS.stat('/tmp/table.png').size > 0;
        } catch (err) {
          return false;
        }
      }, null, { timeout: 30000, polling: 100 });
      const shot = decodePng(Buffer.from(await page.evaluate(
        () => Array.from(Module.FS.readFile('/tmp/table.png')))));
      assert.strictEqual(firstDifference(shot, expected), '', 'the script\'s screenshot');
      assert.strictEqual(firstDifference(await canvasPixels(page), expected), '', 'the canvas');
      await context.close();
    });

    // A fresh phone: the first visit's figures, a hand played with taps, reload, offline, a
    // second tab.
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    watch(page, 'phone');
    const visited = [];
    server.requests.length = 0;
    await check('a phone: the first visit', async () => {
      const started = Date.now();
      await page.goto(server.url);
      await firstFrame(page);
      const toFrame = await page.evaluate(() => Module.quendal.firstFrame);
      figures.push(`first drawn menu frame ${Math.round(toFrame)} ms after navigation ` +
        `(${Date.now() - started} ms seen by the test)`);
      // Every file the worker keeps, once it has them all.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
        { timeout: 30000 });
      visited.push(...server.requests);
      let gzipped = 0, plain = 0;
      for (const url of visited) {
        const file = path.join(site, url.endsWith('/') ? url + 'index.html' : url);
        const data = fs.readFileSync(file);
        plain += data.length;
        gzipped += zlib.gzipSync(data, { level: 6 }).length;
      }
      figures.push(`first visit: ${visited.length} requests, ${plain} bytes, ${gzipped} bytes ` +
        'gzip-compressed');
      assert.ok(gzipped <= 3 * 1024 * 1024, `the first visit transfers ${gzipped} bytes`);
      // Installable: the manifest as the browser reads it, with no installability errors.
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepStrictEqual(manifest.errors, [], 'the manifest\'s errors');
      const parsed = JSON.parse(manifest.data);
      assert.strictEqual(parsed.display, 'standalone');
      assert.strictEqual(parsed.orientation, 'portrait');
      for (const icon of parsed.icons) {
        const png = decodePng(fs.readFileSync(path.join(site, icon.src)));
        assert.strictEqual(`${png.width}x${png.height}`, icon.sizes, icon.src);
      }
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      // The tests' browser contexts are private windows, where nothing is installed.
      assert.deepStrictEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [],
        'installability');
      const factor = await page.evaluate(() => Module.quendal.factor);
      assert.strictEqual(factor, 4, 'the largest whole factor of 1170 x 2532 physical pixels');
      await page.screenshot({ path: path.join(site, 'shots', 'phone-menu.png') });
    });

    let left = null;
    await check('a phone: New Game, Local Bar and a hand played with taps', async () => {
      await touch(page, NEW_GAME);
      await waitForLook(page, [30, 80], true, 'Local Bar focused on the venue panel');
      await touch(page, LOCAL_BAR);
      await waitForLook(page, MENU_LOOK, true, 'the table');
      // The human's turn (or Deal): Fold, then wait for the hand's end and its Deal. Space held
      // down plays the opponents eight times faster, as on the desktop.
      await page.keyboard.down('Space');
      await waitForLook(page, MENU_LOOK, false, 'the human to act', 90000);
      await touch(page, BUTTON1);
      await waitForLook(page, MENU_LOOK, true, 'the buttons taken away after Fold');
      await waitForLook(page, BUTTON1_LOOK, true, 'Deal after the hand', 120000);
      await page.keyboard.up('Space');
      await stored(page);
      assert.ok(await page.evaluate(() => Module.quendal.syncs > 0), 'stored in IndexedDB');
      left = await canvasPixels(page);
      assert.ok(await savedGame(page), 'the game is saved');
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const { metrics } = await cdp.send('Performance.getMetrics');
      const metric = (name) => metrics.find((m) => m.name === name).value / 1048576;
      const wasm = (await page.evaluate(() => Module.HEAPU8.length)) / 1048576;
      figures.push(`memory at the table: JS heap ${metric('JSHeapUsedSize').toFixed(1)} MB used ` +
        `of ${metric('JSHeapTotalSize').toFixed(1)} MB, wasm memory ${wasm.toFixed(1)} MB`);
      await page.screenshot({ path: path.join(site, 'shots', 'phone-table.png') });
    });

    await check('a phone: reloaded, Continue Game is focused and goes back to the table', async () => {
      await page.reload();
      await firstFrame(page);
      assert.ok(isBlue(pixelAt(await canvasPixels(page), CONTINUE_LOOK)), 'Continue Game focused');
      await touch(page, CONTINUE);
      await waitForLook(page, BUTTON1_LOOK, true, 'the table again');
      await page.waitForTimeout(300);
      assert.strictEqual(firstDifference(await canvasPixels(page), left), '', 'the table left');
    });

    await check('a phone: with the network off the game still starts', async () => {
      server.offline = true;
      await context.setOffline(true);
      await page.reload();
      await firstFrame(page);
      assert.ok(isBlue(pixelAt(await canvasPixels(page), CONTINUE_LOOK)), 'Continue Game focused');
      await context.setOffline(false);
      server.offline = false;
    });

    await check('a second tab does not write over the first one\'s game', async () => {
      await stored(page);
      const before = await savedGame(page);
      const second = await context.newPage();
      watch(second, 'second tab');
      await second.goto(server.url);
      await second.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
      const text = await second.textContent('#notice');
      assert.ok(/open in another tab/.test(text), `the second tab says: ${text}`);
      assert.strictEqual(await second.evaluate(() => Module.quendal.frames), 0, 'nothing runs');
      await page.waitForTimeout(500);
      assert.deepStrictEqual(await savedGame(page), before, 'the first tab\'s game');
      // Taking over: the first tab stops, the second plays the same game.
      await second.click('#notice button');
      await firstFrame(second);
      await page.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
      assert.ok(/another tab/.test(await page.textContent('#notice')), 'the first tab stopped');
      assert.ok(isBlue(pixelAt(await canvasPixels(second), CONTINUE_LOOK)),
        'Continue Game in the tab that took over');
      await second.close();
    });
    await context.close();

    await check('a desktop: idle at the menu for 10 s, no timers, no frames; pen, keys, help, Exit',
      async () => {
      const idle = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      await idle.addInitScript(() => {
        window.__calls = { timeouts: 0, intervals: 0, frames: 0 };
        const count = (name, key) => {
          const original = window[name];
          window[name] = function () {
            window.__calls[key]++;
            return original.apply(this, arguments);
          };
        };
        count('setTimeout', 'timeouts');
        count('setInterval', 'intervals');
        count('requestAnimationFrame', 'frames');
      });
      const p = await idle.newPage();
      watch(p, 'idle');
      await p.goto(server.url);
      await firstFrame(p);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
        { timeout: 30000 });
      await p.screenshot({ path: path.join(site, 'shots', 'desktop-menu.png') });
      const start = await p.evaluate(() => ({ ...window.__calls, drawn: Module.quendal.frames }));
      await p.waitForTimeout(10000);
      const end = await p.evaluate(() => ({ ...window.__calls, drawn: Module.quendal.frames }));
      const used = { timeouts: end.timeouts - start.timeouts,
        intervals: end.intervals - start.intervals, frames: end.frames - start.frames,
        drawn: end.drawn - start.drawn };
      figures.push(`idle at the menu for 10 s: ${used.timeouts} timeouts, ${used.intervals} ` +
        `intervals, ${used.frames} animation frames, ${used.drawn} frames drawn`);
      assert.deepStrictEqual(used, { timeouts: 0, intervals: 0, frames: 0, drawn: 0 });

      // The pen: a press that leaves New Game before it is let go, and a press on the black
      // border, do nothing.
      const [nx, ny] = await pagePoint(p, NEW_GAME);
      await p.mouse.move(nx, ny);
      await p.mouse.down();
      await p.mouse.move(nx, ny + 200, { steps: 5 });
      await p.mouse.up();
      await p.mouse.click(5, 5);
      await p.waitForTimeout(300);
      const after = await canvasPixels(p);
      assert.ok(isBlue(pixelAt(after, NEW_GAME_LOOK)), 'the menu as it was, New Game focused');
      assert.ok(!isBlue(pixelAt(after, [30, 80])), 'no venue panel');

      // Keys, then the help page in a tab of its own, then Exit: the game ends, stored.
      await p.keyboard.press('ArrowDown');
      await waitForLook(p, OPTIONS_LOOK, true, 'Options focused after the down arrow');
      assert.ok(!isBlue(pixelAt(await canvasPixels(p), NEW_GAME_LOOK)), 'New Game unfocused');
      const [help] = await Promise.all([idle.waitForEvent('page'), clickDevice(p, INSTRUCTIONS)]);
      await help.waitForLoadState();
      assert.ok(help.url().endsWith('/qndl_hlp_home.html'), `the help page: ${help.url()}`);
      await help.close();
      await clickDevice(p, EXIT);
      await p.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
      assert.ok(/ended/.test(await p.textContent('#notice')), 'the page says the game ended');
      await stored(p);
      assert.ok(await p.evaluate(() => Module.FS.stat('/quendal/settings.reg').size > 0),
        'the settings stored at the end');
      await idle.close();
    });

    await check('a damaged saved game: the notice is a box in the page, answered with OK',
      async () => {
        const damaged = await browser.newContext({ viewport: { width: 480, height: 640 } });
        const p = await damaged.newPage();
        watch(p, 'damaged');
        await p.goto(server.url);
        await firstFrame(p);
        await p.evaluate(() => {
          Module.FS.writeFile('/quendal/Quendal.sav', new Uint8Array([1, 0, 0, 0, 7]));
          Module.quendal.sync();
        });
        await stored(p);
        await p.reload();
        await p.waitForSelector('#notice:not([hidden])', { timeout: 30000 });
        assert.ok(/could not be loaded/.test(await p.textContent('#notice')), 'the notice');
        // The menu is drawn behind the box, and the program waits for the answer.
        assert.ok(isBlue(pixelAt(await canvasPixels(p), NEW_GAME_LOOK)), 'the menu behind it');
        await p.keyboard.press('ArrowDown');
        await p.waitForTimeout(300);
        assert.ok(isBlue(pixelAt(await canvasPixels(p), NEW_GAME_LOOK)), 'no key reached the game');
        await p.click('#notice button');
        await p.keyboard.press('ArrowDown');
        await waitForLook(p, OPTIONS_LOOK, true, 'Options focused once the box is answered');
        await damaged.close();
      });

    await check('sound: switched on, the sounds play through Web Audio, each held to its end',
      async () => {
        const sound = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        await sound.addInitScript(() => {
          window.__sounds = [];
          const start = AudioBufferSourceNode.prototype.start;
          AudioBufferSourceNode.prototype.start = function () {
            window.__sounds.push({ at: performance.now(), length: this.buffer.duration });
            return start.apply(this, arguments);
          };
        });
        const p = await sound.newPage();
        watch(p, 'sound');
        await p.goto(server.url);
        await firstFrame(p);
        await clickDevice(p, OPTIONS);
        await waitForLook(p, SOUND_OFF_LOOK, true, 'the options panel, sound off');
        await clickDevice(p, SOUND_ON);
        await clickDevice(p, OPTIONS_OK);
        await waitForLook(p, NEW_GAME_LOOK, true, 'the menu after the options');
        await clickDevice(p, NEW_GAME);
        await waitForLook(p, [30, 80], true, 'Local Bar focused on the venue panel');
        await clickDevice(p, LOCAL_BAR);
        // At the Local Bar every sound of a hand's start plays in wait mode: the next one
        // starts only once the one before has been heard to its end.
        await p.waitForFunction(() => window.__sounds.length >= 3, null, { timeout: 30000 });
        assert.strictEqual(await p.evaluate(() => Module.quendal.audio.state), 'running');
        const heard = await p.evaluate(() => window.__sounds);
        for (let i = 0; i + 1 < heard.length; ++i) {
          const gap = heard[i + 1].at - heard[i].at, length = heard[i].length * 1000;
          assert.ok(gap >= length - 5, `sound ${i + 1} came ${gap} ms after a ${length} ms sound`);
        }
        await p.screenshot({ path: path.join(site, 'shots', 'desktop-table.png') });
        await sound.close();
      });

    await check('no errors in any page\'s console', async () => {
      assert.deepStrictEqual(errors, []);
    });
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  for (const f of figures) console.log(`[figures] ${f}`);
  return failures;
}

fs.mkdirSync(path.join(site, 'shots'), { recursive: true });
main().then((n) => {
  console.log(n === 0 ? 'All browser tests passed.' : `${n} browser test(s) failed.`);
  process.exit(n === 0 ? 0 : 1);
}, (err) => {
  console.log(err.stack || err);
  process.exit(1);
});
