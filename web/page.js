// The page over the engine (createTarnik, the module built in): the dialog's two
// groups, the zone picker, paste anywhere, copy buttons, the last conversion in the
// address's # part, and the log box annotated as tarnik-cli scan annotates.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const browserZone = Intl.DateTimeFormat().resolvedOptions().timeZone;
  let engine = null;

  function say(text, bad) {
    const m = $("message");
    m.textContent = text || "";
    m.classList.toggle("bad", !!bad);
  }
  function zone() {
    return $("zone").value.trim() || browserZone;
  }
  function remember(kind, value) {
    const params = new URLSearchParams();
    params.set(kind, value);
    if (kind === "ms") params.set("zone", zone());
    history.replaceState(null, "", "#" + params.toString());
  }

  // The upper group: a text read in UTC+8 unless it names its zone; an empty field
  // takes the current moment.
  // A failure's message, and, as the dialog advises, the other group when it reads
  // the text.
  function failed(message, otherReads, other) {
    say(message + (otherReads ? "：请用" + other + "转换" : ""), true);
  }
  function toMillis() {
    const input = $("time-in");
    if (!input.value.trim()) input.value = engine.time("", { zone: "+08:00" }).text;
    const r = engine.millis(input.value, {});
    $("millis-out").value = r.ok ? r.millis : "";
    if (!r.ok) return failed(r.message, engine.time(input.value, { zone: zone() }).ok, "下方“从整型到时间”");
    say("", false);
    remember("t", input.value);
  }
  // The lower group: a count shown in the picked zone, with the 10-digit hint.
  function toTime() {
    const input = $("millis-in");
    if (!input.value.trim()) input.value = engine.millis("", {}).millis;
    const r = engine.time(input.value, { zone: zone() });
    $("time-out").value = r.ok ? r.text : "";
    if (!r.ok) return failed(r.message, engine.millis(input.value, {}).ok, "上方“从时间到整型”");
    say(r.hint || "", false);
    remember("ms", input.value);
  }
  function scanLog() {
    try {
      $("scan-out").textContent = engine.scan($("scan-in").value, { zone: zone() });
    } catch (e) {
      $("scan-out").textContent = ""; // no annotation is right in a zone the engine does not know
      say(e.message, true);
    }
  }

  async function copy(id) {
    const text = $(id).value;
    if (!text) return;
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      $(id).select();
      document.execCommand("copy");
    }
    say("已复制：" + text, false);
  }

  // Paste outside a field: where the dialog's paste key would put it.
  function pasted(event) {
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    const r = engine.paste(text);
    if (r.target === "count") {
      $("millis-in").value = r.text;
      toTime();
    } else if (r.target === "text") {
      $("time-in").value = r.text;
      toMillis();
    }
    if (r.hint) say(r.hint, r.target === "none");
  }

  function fromAddress() {
    const params = new URLSearchParams(location.hash.slice(1));
    if (params.get("zone")) $("zone").value = params.get("zone");
    if (params.has("t")) {
      $("time-in").value = params.get("t");
      toMillis();
    } else if (params.has("ms")) {
      $("millis-in").value = params.get("ms");
      toTime();
    }
  }

  function fillZones() {
    const list = $("zones");
    const names = typeof Intl.supportedValuesOf === "function" ? Intl.supportedValuesOf("timeZone") : [];
    for (const name of [browserZone, "UTC", ...names.filter((n) => n !== browserZone && n !== "UTC")]) {
      const option = document.createElement("option");
      option.value = name;
      list.appendChild(option);
    }
    $("zone").placeholder = browserZone;
  }

  function onEnter(id, action) {
    $(id).addEventListener("keydown", (e) => {
      if (e.key === "Enter") {
        e.preventDefault();
        action();
      }
    });
  }

  fillZones();
  createTarnik().then((m) => {
    engine = m;
    $("to-millis").addEventListener("click", toMillis);
    $("to-time").addEventListener("click", toTime);
    onEnter("time-in", toMillis);
    onEnter("millis-in", toTime);
    onEnter("zone", toTime);
    for (const b of document.querySelectorAll("button.copy")) b.addEventListener("click", () => copy(b.dataset.copy));
    $("scan-in").addEventListener("input", scanLog);
    $("zone").addEventListener("change", () => {
      if ($("time-out").value) toTime();
      scanLog();
    });
    document.addEventListener("paste", pasted);
    for (const b of document.querySelectorAll("button")) b.disabled = false;
    fromAddress();
    document.documentElement.dataset.ready = "true";
  });
})();
