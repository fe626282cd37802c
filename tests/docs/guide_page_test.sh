#!/bin/bash
# The guide's HTML page in a real browser, as a user opens it from the Plugins folder: copied
# alone into an empty folder (so that nothing beside it can stand in for what it should hold),
# loaded in headless Chromium, and looked at from a second page that holds it in a frame:
# it renders (the title, its headings, its tables as tables), every picture loads from inside
# the page, and every link leads to a place in the page. A screenshot is left in WORKDIR.
#
#   guide_page_test.sh PAGE WORKDIR [CHROMIUM]    CHROMIUM: the browser, else chromium on PATH
set -u
page=$1 work=$2 browser=${3:-$(command -v chromium || true)}

fail() {
    echo "FAIL: $*"
    exit 1
}
[ -n "$browser" ] && [ -x "$browser" ] || fail "no chromium (install the chromium package)"
[ -s "$page" ] || fail "no page $page"

rm -rf "$work" && mkdir -p "$work/alone" "$work/profile" || fail "cannot make $work"
cp "$page" "$work/alone/guide.html"

# The checker reads the framed page once it has loaded and writes what it found into its own
# body, which the browser prints. A picture counts as loaded when it has pixels, and as inside
# the page when its address is a data: address; a link resolves when it names an element of
# the page (an address on the web is named, not followed: there is no network here); anything
# else is named as a problem.
cat >"$work/check.html" <<'HTML'
<!DOCTYPE html>
<html><body>
<iframe id="guide" src="alone/guide.html" style="width:1200px;height:900px"></iframe>
<pre id="result">not run</pre>
<script>
window.addEventListener("load", () => {
  const problems = [];
  const doc = document.getElementById("guide").contentDocument;
  if (!doc || !doc.body) {
    document.getElementById("result").textContent = "RESULT: the page cannot be read";
    return;
  }
  const h1 = doc.querySelector("h1");
  if (!h1 || h1.textContent !== "The Dotmarquee INI Guide") problems.push("no title heading");
  if (doc.title !== "The Dotmarquee INI Guide") problems.push("title " + doc.title);
  const headings = doc.querySelectorAll("h2").length;
  const tables = doc.querySelectorAll("table").length;
  for (const p of doc.querySelectorAll("p")) {
    if (p.textContent.trim().startsWith("|")) problems.push("a table left as text: " +
        p.textContent.slice(0, 40));
  }
  const images = doc.querySelectorAll("img");
  for (const img of images) {
    const name = img.getAttribute("alt") || img.src.slice(0, 40);
    if (!img.src.startsWith("data:image/")) problems.push("picture from outside: " + img.src);
    if (!img.complete || img.naturalWidth === 0) problems.push("picture not loaded: " + name);
  }
  for (const el of doc.querySelectorAll("link[href], script[src]")) {
    problems.push("fetches " + (el.getAttribute("href") || el.getAttribute("src")));
  }
  const links = doc.querySelectorAll("a[href]");
  const web = [];
  for (const a of links) {
    const href = a.getAttribute("href");
    if (/^https?:[/][/]/.test(href)) {
      web.push(href);
    } else if (!href.startsWith("#")) {
      problems.push("link out of the page: " + href);
    } else if (!doc.getElementById(decodeURIComponent(href.slice(1)))) {
      problems.push("link to nothing: " + href);
    }
  }
  const height = doc.documentElement.scrollHeight;
  if (height < 2000) problems.push("the page is only " + height + " pixels high");
  document.getElementById("result").textContent =
      "SEEN: " + headings + " sections, " + tables + " tables, " + images.length +
      " pictures, " + links.length + " links, " + height + " pixels high\n" +
      (web.length ? "WEB: " + web.join(" ") + "\n" : "") +
      (problems.length ? "PROBLEM: " + problems.join("\nPROBLEM: ") : "RESULT: ok");
});
</script>
</body></html>
HTML

# Without the background services a closed network makes Chromium retry connections; as root
# it starts only without its sandbox.
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --user-data-dir="$work/profile"
    --allow-file-access-from-files --virtual-time-budget=10000)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)

"$browser" "${flags[@]}" --dump-dom "file://$work/check.html" >"$work/dom.html" \
    2>"$work/chromium.log" || fail "chromium failed: $(tail -3 "$work/chromium.log")"
"$browser" "${flags[@]}" --window-size=1200,3000 --screenshot="$work/guide.png" \
    "file://$work/alone/guide.html" >/dev/null 2>>"$work/chromium.log" ||
    fail "chromium took no screenshot: $(tail -3 "$work/chromium.log")"

result=$(sed -n '/<pre id="result">/,/<\/pre>/p' "$work/dom.html" | sed 's/<[^>]*>//g')
echo "$result"
grep -q '^RESULT: ok' <<<"$result" || fail "the page in the browser (screenshot $work/guide.png)"
[ -s "$work/guide.png" ] || fail "no screenshot"
echo "PASSED"
