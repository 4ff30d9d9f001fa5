// The web build's page in headless Chromium, one case per run (node page_test.cjs CASE):
//   draws            the loading bar ran to its end; the fixed scene's picture matches the native
//                    build's picture of it
//   walks-and-jumps  D and Q walk round the planet, SPACE jumps (its trace line reaches the console)
//   frame-rate       the game draws 55 or more frames a second
//   resizes          a resized page resizes the stage
//   fatal-message    a missing picture shows the fatal message in the page and ends the loop
// The page is served on 127.0.0.1 from KESTRUNE_PAGE_DIR; KESTRUNE_NATIVE_DIR is the native
// build with the reference subject; CHROMIUM names the browser (default: chromium on PATH).
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const pageDir = process.env.KESTRUNE_PAGE_DIR;
const source = process.env.KESTRUNE_SOURCE;
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

async function launch(profile) {
  const args = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // WebGL on the CPU: ANGLE over SwiftShader, which newer Chromiums offer only when asked.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    // A page in the background would get fewer animation frames.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
  ];
  // Chromium's sandbox refuses to start as root; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium(), headless: true, args, protocolTimeout: 60000 });
}

// The console lines of a page, and a wait for one that matches.
function recordConsole(page) {
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters.slice()) {
      if (w.re.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
    }
  });
  page.on("pageerror", (e) => lines.push(`pageerror: ${e.message}`));
  lines.waitFor = (re, ms) => {
    const found = lines.find((l) => re.test(l));
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const w = { re, resolve: (line) => { clearTimeout(timer); resolve(line); } };
      waiters.push(w);
      const timer = setTimeout(() => {
        const i = waiters.indexOf(w);
        if (i >= 0) waiters.splice(i, 1);
        reject(new Error(`no console line like ${re} within ${ms} ms; the console had:\n${lines.join("\n")}`));
      }, ms);
    });
  };
  return lines;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Resolves once the game's loop has run n animation frames.
async function frames(page, n) {
  await page.waitForFunction((k) => window.animationFrames >= k, { timeout: 30000, polling: 50 }, n);
}

async function open(browser, base, file, size = { width: 640, height: 480 }) {
  const page = await browser.newPage();
  await page.setViewport(size);
  const lines = recordConsole(page);
  // Counts the animation frames that the page asks for: the game's loop asks for one a frame.
  await page.evaluateOnNewDocument(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.animationFrames = 0;
    window.requestAnimationFrame = (callback) => request((t) => {
      window.animationFrames++;
      callback(t);
    });
  });
  await page.goto(`${base}/${file}`, { waitUntil: "load", timeout: 30000 });
  return { page, lines };
}

// Two pictures of one scene from two GL implementations (Mesa natively, SwiftShader here): the
// share of pixels whose colour differs by more than a small tolerance in some channel (rounding,
// filtering and shader precision), decoded and counted by the browser.
async function comparePictures(browser, a, b) {
  const page = await browser.newPage();
  const url = (f) => `data:image/png;base64,${fs.readFileSync(f).toString("base64")}`;
  const result = await page.evaluate(async (ua, ub) => {
    const load = (src) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error("a picture does not decode"));
      image.src = src;
    });
    const [ia, ib] = await Promise.all([load(ua), load(ub)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { sizes: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (image) => {
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let different = 0;
    const colours = new Set();
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 24) different++;
      if (colours.size < 64) colours.add((pa[i] << 16) | (pa[i + 1] << 8) | pa[i + 2]);
    }
    return { pixels: pa.length / 4, different, colours: colours.size };
  }, url(a), url(b));
  await page.close();
  return result;
}

// The count of colours (up to 256) in a rectangle of a picture.
async function countColours(browser, file, rect) {
  const page = await browser.newPage();
  const n = await page.evaluate(async (src, r) => {
    const image = new Image();
    await new Promise((resolve, reject) => {
      image.onload = resolve;
      image.onerror = () => reject(new Error("the picture does not decode"));
      image.src = src;
    });
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const d = g.getImageData(r.x, r.y, r.width, r.height).data;
    const colours = new Set();
    for (let i = 0; i < d.length && colours.size < 256; i += 4) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return colours.size;
  }, `data:image/png;base64,${fs.readFileSync(file).toString("base64")}`, rect);
  await page.close();
  return n;
}

const cases = {
  async draws(browser, base, work) {
    const { page, lines } = await open(browser, base, "fixed_scene.html?arg=--freeze");
    await lines.waitFor(/scene fixed/, 30000);
    // The loading bar followed the run-time files to the end, then made way for the game.
    const [hidden, progress] = await page.$eval("#loading", (e) => [e.hidden, e.dataset.progress]);
    check(hidden && progress === "1.000", `the loading bar shows ${progress}, hidden: ${hidden}`);
    await sleep(500);  // frames of the fixed scene reach the canvas
    const shot = path.join(work, "page.png");
    await (await page.$("#canvas")).screenshot({ path: shot });
    const native = path.join(work, "native.png");
    execFileSync(path.join(source, "tests/web/native_picture.sh"), [native], { stdio: "inherit", timeout: 60000 });
    const r = await comparePictures(browser, native, shot);
    console.log(JSON.stringify(r));
    check(r.pixels === 640 * 480, `the pictures' sizes differ: ${JSON.stringify(r)} (pictures in ${work})`);
    check(r.colours >= 32, `the native picture is nearly empty (pictures in ${work})`);
    check(r.different <= 0.02 * r.pixels, `the page's picture differs from the native one (pictures in ${work})`);
  },

  async "walks-and-jumps"(browser, base) {
    // The fixed scene's player lands on a planet; it traces the direction of the planet's pull
    // while it stands there, and the game's jump traces the jump's vector.
    const { page, lines } = await open(browser, base, "fixed_scene.html");
    const standing = /standing (\S+)$/;
    await lines.waitFor(standing, 30000);
    const angles = () => lines.filter((l) => standing.test(l)).map((l) => Number(standing.exec(l)[1]));
    // How far the pull turns in a second with the key held (null: none).
    const turn = async (key) => {
      const from = angles().length;
      if (key) await page.keyboard.down(key);
      await sleep(1000);
      if (key) await page.keyboard.up(key);
      const a = angles().slice(from);
      check(a.length >= 3, `the player left the ground; the console had:\n${lines.join("\n")}`);
      let sum = 0;
      for (let i = 1; i < a.length; ++i) sum += Math.atan2(Math.sin(a[i] - a[i - 1]), Math.cos(a[i] - a[i - 1]));
      return sum;
    };
    const still = await turn(null);
    const d = await turn("KeyD");
    const q = await turn("KeyQ");
    console.log(`turned ${still.toFixed(3)} rad standing, ${d.toFixed(3)} with D, ${q.toFixed(3)} with Q`);
    check(Math.sign(d - still) === -Math.sign(q - still), "D and Q do not walk in opposite directions");
    check(Math.abs(d - still) > 0.05 && Math.abs(q - still) > 0.05, "D or Q does not walk");

    const jump = /^Player:88: \{ x: \S+ y: \S+ \}$/;
    await page.keyboard.down("Space");
    await lines.waitFor(jump, 10000);
    await page.keyboard.up("Space");
  },

  async "frame-rate"(browser, base) {
    const { lines } = await open(browser, base, "fixed_scene.html");
    const report = /^FixedScene.*frames 120 in ([\d.]+) ms$|frames 120 in ([\d.]+) ms$/;
    await lines.waitFor(report, 30000);  // the first report includes the start-up
    const counted = lines.filter((l) => report.test(l)).length;
    const start = Date.now();
    while (lines.filter((l) => report.test(l)).length < counted + 2) {
      check(Date.now() - start < 30000, `too few frames; the console had:\n${lines.join("\n")}`);
      await sleep(100);
    }
    const ms = lines.filter((l) => report.test(l)).slice(counted, counted + 2)
      .map((l) => Number(report.exec(l).slice(1).find((v) => v !== undefined)));
    const fps = (2 * 120 * 1000) / (ms[0] + ms[1]);
    console.log(`${fps.toFixed(1)} frames a second`);
    check(fps >= 55, `${fps.toFixed(1)} frames a second, fewer than 55`);
  },

  async resizes(browser, base, work) {
    const { page, lines } = await open(browser, base, "fixed_scene.html");
    await lines.waitFor(/stage 640 x 480$/, 30000);
    await page.setViewport({ width: 800, height: 520 });
    await lines.waitFor(/stage 800 x 520$/, 10000);
    const size = await page.$eval("#canvas", (c) => [c.width, c.height]);
    check(size[0] === 800 && size[1] === 520, `the canvas is ${size[0]} x ${size[1]}, not 800 x 520`);
    // The picture fills the new size, beyond the first window's 640 x 480 too.
    await sleep(500);
    const shot = path.join(work, "resized.png");
    await page.screenshot({ path: shot });
    const colours = await countColours(browser, shot, { x: 640, y: 0, width: 160, height: 520 });
    check(colours >= 16, `the part of the page beyond 640 x 480 shows ${colours} colour(s): the frame does not fill it`);
  },

  // Not a test: bench/web_frame_cpu.sh reads the figure it prints.
  async "frame-cpu"(browser, base) {
    const { lines } = await open(browser, base, "fixed_scene.html");
    const cpu = /frame cpu ([\d.e+-]+) ms$/;
    const start = Date.now();
    while (lines.filter((l) => cpu.test(l)).length < 4) {
      check(Date.now() - start < 60000, `too few frames; the console had:\n${lines.join("\n")}`);
      await sleep(200);
    }
    const figures = lines.filter((l) => cpu.test(l)).slice(1).map((l) => Number(cpu.exec(l)[1])).sort((a, b) => a - b);
    console.log(`page frame cpu ${figures[Math.floor(figures.length / 2)]} ms`);
  },

  async "fatal-message"(browser, base) {
    const { page, lines } = await open(browser, base, "gravelorn_missing_picture.html");
    const error = await lines.waitFor(/^Error: /, 30000);
    await page.waitForSelector("#fatal:not([hidden])", { timeout: 10000 });
    const shown = await page.$eval("#fatal-message", (e) => e.textContent);
    const title = await page.$eval("#fatal-title", (e) => e.textContent);
    check(title === "Error", `the box's title is ${title}`);
    check(shown === error.slice("Error: ".length), `the page shows "${shown}", the error was "${error}"`);
    check(shown.includes("graphics/player.png"), `the message does not name the missing picture: ${shown}`);
    // The loop has ended: the page runs no further frames.
    const frames = () => page.evaluate(() => window.animationFrames);
    const a = await frames();
    await sleep(500);
    check((await frames()) === a, "frames still run after the fatal error");
  },
};

async function main() {
  const name = process.argv[2];
  check(cases[name], `no case "${name}"; cases: ${Object.keys(cases).join(", ")}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kes-page-"));
  const server = await serve(path.resolve(pageDir));
  const browser = await launch(path.join(work, "profile"));
  try {
    await cases[name](browser, `http://127.0.0.1:${server.address().port}`, work);
    console.log(`PASSED ${name}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(path.join(work, "profile"), { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
