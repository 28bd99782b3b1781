/*
 * Prepares an HTML page for previewing a revealTrans page transition. If the page mentions
 * revealTrans(, a script is inserted that reads Duration and Transition from the first meta
 * element with an http-equiv attribute and animates that transition over the page. The script lays
 * a full-window canvas on top and paints white wherever the old page is not yet uncovered. It
 * redraws the canvas each animation frame for progress t = elapsed / duration and removes it when
 * t reaches 1. Pages without the call are returned unchanged.
 */
#include "ui/dialogs/transition_preview.h"

namespace velvane {

namespace {

// Draws the part of the old (white) page that the new one has not yet
// covered, for progress t from 0 to 1; the canvas goes when t reaches 1.
const char kPlayer[] = R"JS(<script>
(function () {
  function play() {
    var meta = document.querySelector('meta[http-equiv]');
    var m = meta && /revealTrans\(\s*Duration=(.*),\s*Transition=(-?\d+)\s*\)/i.exec(meta.getAttribute('content') || '');
    if (!m) return;
    var duration = parseFloat(m[1].replace(',', '.')) * 1000, kind = parseInt(m[2], 10);
    if (kind === 23) kind = Math.floor(Math.random() * 23);
    if (!(duration > 0) || kind < 0 || kind > 22) return;
    var c = document.createElement('canvas');
    c.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:100%;z-index:2147483647;pointer-events:none';
    document.documentElement.appendChild(c);
    var W = c.width = Math.max(1, window.innerWidth), H = c.height = Math.max(1, window.innerHeight);
    var g = c.getContext('2d');
    var cell = 4, cols = Math.ceil(W / cell), rows = Math.ceil(H / cell);
    var blind = Math.max(4, Math.ceil(W / 12)), band = Math.max(4, Math.ceil(H / 12));
    var square = Math.max(4, Math.ceil(Math.min(W, H) / 8)), strip = Math.max(4, Math.ceil(Math.min(W, H) / 10));
    function shuffled(n) {
      var a = [], i, j, x;
      for (i = 0; i < n; i++) a.push(i);
      for (i = n - 1; i > 0; i--) { j = Math.floor(Math.random() * (i + 1)); x = a[i]; a[i] = a[j]; a[j] = x; }
      return a;
    }
    var order = kind === 12 ? shuffled(cols * rows) : kind === 21 ? shuffled(H) : kind === 22 ? shuffled(W) : null;
    function draw(t) {
      var cx = W / 2, cy = H / 2, R = Math.sqrt(cx * cx + cy * cy), s = 1 - t, i, j, n, q;
      g.globalCompositeOperation = 'source-over';
      g.clearRect(0, 0, W, H);
      g.fillStyle = '#FFFFFF';
      function uncover(shape) {
        g.fillRect(0, 0, W, H);
        g.globalCompositeOperation = 'destination-out';
        g.beginPath(); shape(); g.fill();
        g.globalCompositeOperation = 'source-over';
      }
      switch (kind) {
      case 0: g.fillRect(cx * t, cy * t, W * s, H * s); break;                       // box in
      case 1: uncover(function () { g.rect(cx * s, cy * s, W * t, H * t); }); break;  // box out
      case 2: g.beginPath(); g.arc(cx, cy, R * s, 0, 2 * Math.PI); g.fill(); break;  // circle in
      case 3: uncover(function () { g.arc(cx, cy, R * t, 0, 2 * Math.PI); }); break; // circle out
      case 4: g.fillRect(0, 0, W, H * s); break;                                     // wipe up
      case 5: g.fillRect(0, H * t, W, H * s); break;                                 // wipe down
      case 6: g.fillRect(W * t, 0, W * s, H); break;                                 // wipe right
      case 7: g.fillRect(0, 0, W * s, H); break;                                     // wipe left
      case 8: for (i = 0; i < W; i += blind) g.fillRect(i + blind * t, 0, blind * s, H); break;  // vertical blinds
      case 9: for (i = 0; i < H; i += band) g.fillRect(0, i + band * t, W, band * s); break;     // horizontal blinds
      case 10:                                                                                   // checkerboard across
        g.fillRect(0, 0, W, H);
        for (j = 0; j * square < H; j++)
          for (i = (j % 2 ? -square : 0); i < W; i += 2 * square) g.clearRect(i, j * square, 2 * square * t, square);
        break;
      case 11:                                                                                   // checkerboard down
        g.fillRect(0, 0, W, H);
        for (i = 0; i * square < W; i++)
          for (j = (i % 2 ? -square : 0); j < H; j += 2 * square) g.clearRect(i * square, j, square, 2 * square * t);
        break;
      case 12:                                                                                   // random dissolve
        g.fillRect(0, 0, W, H);
        for (n = Math.floor(order.length * t), i = 0; i < n; i++)
          g.clearRect((order[i] % cols) * cell, Math.floor(order[i] / cols) * cell, cell, cell);
        break;
      case 13: g.fillRect(cx - W * s / 2, 0, W * s, H); break;                                    // split vertical in
      case 14: g.fillRect(0, 0, W, H); g.clearRect(cx - W * t / 2, 0, W * t, H); break;           // split vertical out
      case 15: g.fillRect(0, cy - H * s / 2, W, H * s); break;                                    // split horizontal in
      case 16: g.fillRect(0, 0, W, H); g.clearRect(0, cy - H * t / 2, W, H * t); break;           // split horizontal out
      case 17: case 18: case 19: case 20: {                                                       // strips
        var sc = Math.ceil(W / strip), sr = Math.ceil(H / strip), steps = sc + sr - 1;
        g.fillRect(0, 0, W, H);
        for (i = 0; i < sc; i++)
          for (j = 0; j < sr; j++) {
            q = kind === 17 ? (sc - 1 - i) + j : kind === 18 ? (sc - 1 - i) + (sr - 1 - j)
              : kind === 19 ? i + j : i + (sr - 1 - j);
            if (q < steps * t) g.clearRect(i * strip, j * strip, strip, strip);
          }
        break;
      }
      case 21: g.fillRect(0, 0, W, H); for (n = Math.floor(H * t), i = 0; i < n; i++) g.clearRect(0, order[i], W, 1); break;
      case 22: g.fillRect(0, 0, W, H); for (n = Math.floor(W * t), i = 0; i < n; i++) g.clearRect(order[i], 0, 1, H); break;
      }
    }
    draw(0);
    var start = null;
    function frame(now) {
      if (start === null) start = now;
      var t = Math.min(1, (now - start) / duration);
      draw(t);
      if (t < 1) window.requestAnimationFrame(frame); else c.remove();
    }
    window.requestAnimationFrame(frame);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', play); else play();
})();
</script>)JS";

} // namespace

// In the player, Duration is in seconds and may use a comma, so Duration=1,5 gives 1500 ms.
// Transition 23 is replaced by a random kind from 0 to 22. Any other kind outside 0 to 22, or a
// duration not above zero, makes the player do nothing. The random kinds shuffle their order once
// before the first frame: 4-pixel cells for the dissolve, and single rows or columns for the two
// line dissolves.
QString transitionPreviewPage(const QString& page)
{
    // This is a plain text check. The player does the exact match on the meta's content itself and
    // quits if it fails.
    if (!page.contains(QLatin1String("revealTrans("), Qt::CaseInsensitive))
        return page;
    // Right after the meta tag, so that the player finds it when it runs.
    const int meta = page.indexOf(QLatin1String("<meta"), 0, Qt::CaseInsensitive);
    // The script goes after the first > that follows the first <meta, which may be a different
    // meta from the one the player reads. That still works while the page is loading, because the
    // player then waits for DOMContentLoaded before it looks.
    const int end = meta < 0 ? -1 : page.indexOf(QLatin1Char('>'), meta);
    QString result = page;
    // With no <meta, or no > after it, the script goes at the very start of the page, and
    // DOMContentLoaded again makes it wait for the rest.
    result.insert(end < 0 ? 0 : end + 1, QString::fromUtf8(kPlayer));
    // The input string is left untouched; the page with the script is returned as a copy.
    return result;
}

} // namespace velvane
