// The web module and page in Debian's Chromium, headless, driven by playwright-core:
// the module against the native tarnik-cli, byte for byte, on the command line's own
// cases and on generated counts in several zones; then the page as a person uses it,
// opened from disk, with screenshots at two widths in the light and the dark scheme.
//   node module_test.mjs BUILD_WEB_DIR NATIVE_TARNIK_CLI [SCREENSHOT_DIR]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, readFileSync, mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";

const [webDir, cli, shots] = process.argv.slice(2);
if (!webDir || !cli) {
  console.error("usage: node module_test.mjs BUILD_WEB_DIR NATIVE_TARNIK_CLI [SCREENSHOT_DIR]");
  process.exit(2);
}
if (!existsSync(cli)) {
  console.error(`${cli} is missing: the module is held to the native tarnik-cli; build it first (cmake -S . -B build && cmake --build build)`);
  process.exit(1);
}
const kZones = ["Asia/Shanghai", "UTC", "America/New_York", "Europe/London", "Australia/Lord_Howe", "+05:30"];
let failures = 0;
function check(what, got, expected) {
  if (got !== expected) {
    failures++;
    console.error(`FAIL ${what}\n  module:     ${JSON.stringify(got)}\n  tarnik-cli: ${JSON.stringify(expected)}`);
  }
}

// What tarnik-cli gives: {ok, out} with the line end taken off, or the reason alone.
function native(args, input) {
  try {
    const out = execFileSync(cli, args, { input, env: { TZ: "UTC", LC_ALL: "C" }, stdio: ["pipe", "pipe", "pipe"] });
    return { ok: true, out: out.toString("utf8").replace(/\n$/, "") };
  } catch (e) {
    return { ok: false, out: e.stdout.toString("utf8"), err: e.stderr.toString("utf8") };
  }
}

// The build's files over http, as a page that imports the module is served.
const server = createServer((req, res) => {
  const name = req.url === "/" ? "/index.html" : req.url.split("?")[0];
  if (name === "/index.html") {
    res.writeHead(200, { "content-type": "text/html" });
    res.end("<!DOCTYPE html><meta charset=utf-8><title>module</title>");
    return;
  }
  try {
    const body = readFileSync(join(webDir, name.slice(1)));
    res.writeHead(200, { "content-type": name.endsWith(".mjs") ? "text/javascript" : "application/octet-stream" });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
try {
  const page = await browser.newPage();
  await page.goto(base + "/");
  await page.evaluate(async () => {
    const { default: createTarnik } = await import("/tarnik.mjs");
    window.t = await createTarnik();
  });
  const call = (fn, ...args) => page.evaluate(([fn, args]) => window.t[fn](...args), [fn, args]);

  // millis: texts of every kind, read in UTF+8 or a zone, and refused.
  const texts = ["2013-05-20 13:14:15", "2013-05-20T13:14:15.250+08:00", "2013年5月20日 13时14分15秒",
    "Mon, 20 May 2013 13:14:15 GMT", "20130520131415", "2013-05-20 13:14:15 北美东部时间", "1970-01-01",
    "2013-02-30 00:00:00", "not a date", "2013-05-21 13:14:15 星期一", "9999-12-31 23:59:59.999"];
  for (const text of texts)
    for (const zone of [undefined, "America/New_York"]) {
      const r = await call("millis", text, zone ? { zone } : {});
      const n = native(["millis", ...(zone ? ["--zone", zone] : []), text]);
      check(`millis ${text} ${zone || ""}`, r.ok, n.ok);
      if (n.ok) check(`millis ${text} ${zone || ""}`, r.millis, n.out);
      else check(`millis ${text}: the reason`, "tarnik-cli: " + r.message, n.err.split("\n")[0].replace(/（命令行可用.*$/, ""));
    }
  const ambiguous = await call("millis", "05/06/2013", { dayFirst: true });
  check("millis --day-first", ambiguous.millis, native(["millis", "--day-first", "05/06/2013"]).out);

  // time: counts of every size and sign in several zones, units and layouts.
  let seed = 20130520;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const counts = ["1369026855000", "0", "-1", "-62135596800000", "253402300799999", "9223372036854775807", "abc",
    "1369026855", "1,369,026,855,000"];
  for (let k = 0; k < 40; ++k) counts.push(String(Math.floor((random() - 0.3) * 4e12)));
  for (const zone of kZones)
    for (const count of counts) {
      for (const [opts, args] of [[{}, []], [{ iso: true }, ["--iso"]], [{ unit: "s" }, ["--unit", "s"]],
                                  [{ format: "%A %F %T.%3N %:z %Z" }, ["--format", "%A %F %T.%3N %:z %Z"]]]) {
        const r = await call("time", count, { zone, ...opts });
        const n = native(["time", "--zone", zone, ...args, "--", count]);
        check(`time ${count} ${zone} ${args.join(" ")}`, r.ok ? r.text : null, n.ok ? n.out : null);
      }
    }

  // scan: the CLI's own log, in two zones, with and without --ids.
  const log = readFileSync(new URL("../../tests/cli/fixtures/app.log", import.meta.url), "utf8");
  for (const zone of ["Asia/Shanghai", "UTC"])
    for (const ids of [false, true]) {
      const got = await call("scan", log, { zone, ids });
      const n = execFileSync(cli, ["scan", "--zone", zone, ...(ids ? ["--ids"] : [])], { input: log, env: { TZ: "UTC" } });
      check(`scan ${zone} ids=${ids}`, got, n.toString("utf8"));
    }

  // The cost of one millis() call, and of loading the module.
  const cost = await page.evaluate(() => {
    const n = 20000, start = performance.now();
    for (let i = 0; i < n; ++i) window.t.millis("2013-05-20 13:14:15", {});
    return ((performance.now() - start) / n) * 1000;
  });
  console.log(`one millis() call: ${cost.toFixed(2)} µs`);

  // The page, opened from disk.
  const html = pathToFileURL(resolve(webDir, "tarnik.html")).href;
  for (const scheme of ["light", "dark"])
    for (const width of [1024, 390]) {
      const p = await browser.newPage({ viewport: { width, height: 900 }, colorScheme: scheme });
      const opened = Date.now();
      await p.goto(html);
      await p.waitForSelector("html[data-ready=true]");
      const ready = Date.now() - opened;
      await p.fill("#time-in", "2013-05-20 13:14:15");
      await p.click("#to-millis");
      assert.equal(await p.inputValue("#millis-out"), "1369026855000");
      await p.fill("#zone", "UTC");
      await p.fill("#millis-in", "1369026855000");
      await p.press("#millis-in", "Enter");
      assert.equal(await p.inputValue("#time-out"), "2013-05-20 05:14:15");
      assert.match(p.url(), /#ms=1369026855000&zone=UTC$/);
      await p.fill("#time-in", "2013-02-30 00:00:00");
      await p.press("#time-in", "Enter");
      assert.equal(await p.inputValue("#time-in"), "2013-02-30 00:00:00"); // what was typed is kept
      assert.notEqual(await p.textContent("#message"), "");
      await p.fill("#millis-in", "1369026855");
      await p.click("#to-time");
      assert.match(await p.textContent("#message"), /^1369026855 看起来是以秒计的时间戳：按秒是 2013-05-20 05:14:15/);
      await p.fill("#time-in", "1369026855000");
      await p.click("#to-millis");
      assert.match(await p.textContent("#message"), /：请用下方“从整型到时间”转换$/);
      await p.fill("#scan-in", '{"ts":1369026855000}');
      assert.equal(await p.textContent("#scan-out"), '{"ts":1369026855000 [2013-05-20 05:14:15]}');
      await p.fill("#zone", "Asia/Beijing"); // no such zone: no annotation, and why
      await p.dispatchEvent("#zone", "change");
      assert.equal(await p.textContent("#scan-out"), "");
      assert.match(await p.textContent("#message"), /^未知时区“Asia\/Beijing”/);
      if (scheme === "light" && width === 1024) console.log(`page ready ${ready} ms after navigation`);
      if (shots) {
        mkdirSync(shots, { recursive: true });
        await p.screenshot({ path: join(shots, `page-${scheme}-${width}.png`), fullPage: true });
      }
      await p.close();
    }
} finally {
  await browser.close();
  server.close();
}
if (failures) {
  console.error(`${failures} differences`);
  process.exit(1);
}
console.log("the module gives what tarnik-cli gives; the page converts");
