#include "ui/web/web_design_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace velvane {

namespace {

constexpr int kScriptTimeoutMs = 10'000;
// Loading or serialising a page of tens of megabytes takes seconds.
constexpr int kLongTimeoutMs = 60'000;
// setContent() goes through a data: URL of at most 2 MB, base64-encoded.
constexpr qsizetype kMaxInlineBytes = 1'400'000;
constexpr qsizetype kWriteChunk = 1 << 20;

// Our page script. It runs in the application world, so it works while the
// page's own scripts are off and the page cannot reach it.
//
// Undo: edits made through the DOM (our paste, the body's attributes) are not
// in the browser's undo stack, and the browser's own steps go stale once we
// change the DOM under them. So all undo is ours: before each of our edits,
// and before each run of typing, we keep a copy of the body; undo moves the
// current body content to the redo stack and puts the copy back. The
// browser's own undo is never run.
const char kPageScript[] = R"JS(
(function () {
'use strict';
if (window.__velvane) return;
const V = {};
Object.defineProperty(window, '__velvane', { value: V });

const MAX_UNDO = 100;
// Rough budget of what the undo copies may hold (elements weigh 40, text 1).
const UNDO_BUDGET = 100000000;

let editable = false;
let undoStack = [];
let redoStack = [];
let burst = null;
let observer = null;
let aids = null;
// Whether the document changed since it was loaded. An unchanged document
// is written back as it was read, not as the browser would rewrite it
// (server code, spelling and layout of the source would be lost).
let dirty = false;

let bridge = null;
const queued = [];
function send(name) {
    if (bridge) bridge[name]();
    else if (queued.indexOf(name) < 0) queued.push(name);
}
try {
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.velvaneBridge;
        queued.splice(0).forEach(function (name) { bridge[name](); });
    });
} catch (e) {
}

const BORDERS_CSS = `
table, td, th, caption, div, form, fieldset, iframe, marquee {
    outline: 1px dashed #9a9a9a !important; outline-offset: -1px !important;
}`;
const DETAILS_CSS = `
p::after, h1::after, h2::after, h3::after, h4::after, h5::after, h6::after,
li::after, dt::after, dd::after, blockquote::after, pre::after {
    content: "¶"; color: #9a9a9a; font-weight: normal; font-style: normal;
    text-decoration: none; padding-left: 2px;
}
a[name]:not([href])::before, a[id]:not([href])::before {
    content: "⚓"; color: #3a6ea5; font-size: 11px; font-weight: normal;
}
body script, body style {
    display: inline-block !important; font-size: 0 !important; width: auto !important;
    height: auto !important; -webkit-user-modify: read-only !important;
    user-select: none !important; vertical-align: middle;
}
body script::before, body style::before {
    display: inline-block; font: 9px/12px sans-serif; color: #fff; background: #b35c00;
    padding: 0 3px; border-radius: 2px;
}
body script::before { content: "script"; }
body style::before { content: "style"; }`;

function noteChange() {
    dirty = true;
    send('changed');
}
function flush() {
    if (observer && observer.takeRecords().length && editable) noteChange();
}

// Selections are kept as child-index paths from the body, so that they can
// be put back into a restored copy.
function pathOf(node) {
    const b = document.body;
    const path = [];
    while (node && node !== b) {
        const parent = node.parentNode;
        if (!parent) return null;
        path.unshift(Array.prototype.indexOf.call(parent.childNodes, node));
        node = parent;
    }
    return node ? path : null;
}
function nodeAt(path) {
    let node = document.body;
    for (let i = 0; node && i < path.length; ++i) node = node.childNodes[path[i]];
    return node || null;
}
function nodeLength(n) {
    return typeof n.data === 'string' ? n.data.length : n.childNodes.length;
}
function saveSelection() {
    const s = getSelection();
    if (!s || !s.rangeCount) return null;
    const r = s.getRangeAt(0);
    const start = pathOf(r.startContainer);
    const end = pathOf(r.endContainer);
    return start && end ? { start: start, so: r.startOffset, end: end, eo: r.endOffset } : null;
}
function restoreSelection(saved) {
    const s = getSelection();
    if (!s) return;
    s.removeAllRanges();
    if (!saved) return;
    const a = nodeAt(saved.start);
    const b = nodeAt(saved.end);
    if (!a || !b) return;
    try {
        const r = document.createRange();
        r.setStart(a, Math.min(saved.so, nodeLength(a)));
        r.setEnd(b, Math.min(saved.eo, nodeLength(b)));
        s.addRange(r);
    } catch (e) {
    }
}

function weigh(body) {
    return body.getElementsByTagName('*').length * 40 + body.textContent.length;
}
function snapshot() {
    const b = document.body;
    if (!b) return null;
    const copy = b.cloneNode(true);
    return { body: copy, sel: saveSelection(), size: weigh(copy) };
}
// The current state, moved out rather than copied.
function takeLive() {
    const b = document.body;
    const sel = saveSelection();
    const holder = b.cloneNode(false);
    while (b.firstChild) holder.appendChild(b.firstChild);
    return { body: holder, sel: sel, size: weigh(holder) };
}
function restore(snap) {
    const b = document.body;
    for (const a of Array.from(b.attributes))
        if (!snap.body.hasAttribute(a.name)) b.removeAttribute(a.name);
    for (const a of Array.from(snap.body.attributes))
        if (b.getAttribute(a.name) !== a.value) {
            if (a.namespaceURI) b.setAttributeNS(a.namespaceURI, a.name, a.value);
            else b.setAttribute(a.name, a.value);
        }
    while (b.firstChild) b.removeChild(b.firstChild);
    while (snap.body.firstChild) b.appendChild(snap.body.firstChild);
    restoreSelection(snap.sel);
}
function trim(stack) {
    let total = 0;
    for (const s of stack) total += s.size;
    while (stack.length > 1 && (stack.length > MAX_UNDO || total > UNDO_BUDGET))
        total -= stack.shift().size;
}
function pushUndo() {
    const snap = snapshot();
    if (!snap) return;
    undoStack.push(snap);
    trim(undoStack);
    redoStack = [];
    burst = null;
}

// One edit of ours: one undo step, dropped again when nothing changed.
function edit(fn) {
    if (!editable || !document.body) return false;
    flush();
    const before = { undo: undoStack.slice(), redo: redoStack };
    pushUndo();
    let result = false;
    try {
        result = fn();
    } finally {
        if (!observer || observer.takeRecords().length) {
            noteChange();
        } else {
            undoStack = before.undo;
            redoStack = before.redo;
        }
    }
    return result;
}

function undo() {
    if (!editable || !undoStack.length || !document.body) return false;
    flush();
    const snap = undoStack.pop();
    redoStack.push(takeLive());
    restore(snap);
    burst = null;
    flush();
    return true;
}
function redo() {
    if (!editable || !redoStack.length || !document.body) return false;
    flush();
    const snap = redoStack.pop();
    undoStack.push(takeLive());
    trim(undoStack);
    restore(snap);
    burst = null;
    flush();
    return true;
}

// A run of typing (or of deleting) at a caret that has not moved meanwhile
// is one undo step.
function kindOf(type) {
    if (/^insert(Text|CompositionText|ReplacementText)$/.test(type)) return 'insert';
    if (/^delete(Content|Word|SoftLine|HardLine)(Backward|Forward)$/.test(type)) return 'delete';
    return '';
}
function onBeforeInput(e) {
    if (!editable) return;
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
        e.preventDefault();
        if (e.inputType === 'historyUndo') undo(); else redo();
        return;
    }
    const kind = kindOf(e.inputType);
    const s = getSelection();
    const joins = kind && burst && burst.kind === kind && s.isCollapsed
        && s.anchorNode === burst.node && s.anchorOffset === burst.offset;
    if (!joins) {
        flush();
        pushUndo();
    }
    burst = kind ? { kind: kind, node: null, offset: -1 } : null;
}
function onInput() {
    if (!burst) return;
    const s = getSelection();
    burst.node = s.anchorNode;
    burst.offset = s.anchorOffset;
}
function onKeyDown(e) {
    if (!editable || !(e.ctrlKey || e.metaKey) || e.altKey) return;
    const k = (e.key || '').toLowerCase();
    if (k === 'z' && !e.shiftKey) {
        e.preventDefault();
        undo();
    } else if ((k === 'z' && e.shiftKey) || k === 'y') {
        e.preventDefault();
        redo();
    }
}
function onClick() {
    send('clicked');
}

// ---- Tables -------------------------------------------------------------
// A table is edited through its grid: every slot (row, column) knows the cell
// covering it, so row and column spans are taken into account. A rowspan
// never reaches past the end of its row group, as browsers lay it out.

function isCell(n) {
    return !!n && n.nodeType === 1 && (n.localName === 'td' || n.localName === 'th');
}
function tableOf(cell) {
    const row = cell.parentElement;
    return row ? row.closest('table') : null;
}
function tableModel(table) {
    const rows = Array.from(table.rows);
    const grid = rows.map(function () { return []; });
    const cells = [];
    const info = new Map();
    let groupEnd = -1;
    for (let r = 0; r < rows.length; ++r) {
        if (r > groupEnd) {
            groupEnd = r;
            while (groupEnd + 1 < rows.length && rows[groupEnd + 1].parentNode === rows[r].parentNode) ++groupEnd;
        }
        let c = 0;
        for (const cell of Array.from(rows[r].cells)) {
            while (grid[r][c]) ++c;
            const cs = Math.max(1, cell.colSpan || 1);
            const rs = cell.rowSpan === 0 ? groupEnd - r + 1 : Math.max(1, Math.min(cell.rowSpan, groupEnd - r + 1));
            const x = { cell: cell, r: r, c: c, rs: rs, cs: cs };
            for (let i = r; i < r + rs; ++i)
                for (let j = c; j < c + cs; ++j) grid[i][j] = x;
            cells.push(x);
            info.set(cell, x);
            c += cs;
        }
    }
    let width = 0;
    for (const g of grid) width = Math.max(width, g.length);
    return { table: table, rows: rows, grid: grid, cells: cells, info: info, width: width };
}

// The cell of the given table that holds a node.
function cellIn(node, table) {
    for (let n = node; n && n !== table; n = n.parentNode)
        if (isCell(n) && tableOf(n) === table) return n;
    return null;
}
function boundaryNode(container, offset, atEnd) {
    if (container.nodeType === 1) {
        const child = container.childNodes[atEnd ? offset - 1 : offset];
        if (child) return child;
    }
    return container;
}
// The cells where the selection starts and ends, in the innermost table
// holding both; one cell for a caret.
function selectedCells() {
    const b = document.body;
    const s = getSelection();
    if (!b || !s || !s.rangeCount) return null;
    const r = s.getRangeAt(0);
    if (!b.contains(r.commonAncestorContainer)) return null;
    const start = boundaryNode(r.startContainer, r.startOffset, false);
    const end = r.collapsed ? start : boundaryNode(r.endContainer, r.endOffset, true);
    const common = r.commonAncestorContainer;
    let table = (common.nodeType === 1 ? common : common.parentElement).closest('table');
    if (!table) {
        const from = start.nodeType === 1 ? start : start.parentElement;
        table = from ? from.closest('table') : null;
    }
    if (!table || !b.contains(table)) return null;
    const first = cellIn(start, table) || cellIn(end, table);
    const last = cellIn(end, table) || first;
    return first ? { table: table, first: first, last: last } : null;
}

function rectOf(a, b) {
    return {
        r0: Math.min(a.r, b.r), c0: Math.min(a.c, b.c),
        r1: Math.max(a.r + a.rs, b.r + b.rs) - 1, c1: Math.max(a.c + a.cs, b.c + b.cs) - 1
    };
}
function overlaps(x, rect) {
    return x.r <= rect.r1 && x.r + x.rs - 1 >= rect.r0 && x.c <= rect.c1 && x.c + x.cs - 1 >= rect.c0;
}
function inside(x, rect) {
    return x.r >= rect.r0 && x.r + x.rs - 1 <= rect.r1 && x.c >= rect.c0 && x.c + x.cs - 1 <= rect.c1;
}
// Grows the rectangle until no cell sticks out of it.
function closeRect(m, rect) {
    for (let grown = true; grown;) {
        grown = false;
        for (const x of m.cells) {
            if (!overlaps(x, rect) || inside(x, rect)) continue;
            rect.r0 = Math.min(rect.r0, x.r);
            rect.c0 = Math.min(rect.c0, x.c);
            rect.r1 = Math.max(rect.r1, x.r + x.rs - 1);
            rect.c1 = Math.max(rect.c1, x.c + x.cs - 1);
            grown = true;
        }
    }
    return rect;
}

function setSpan(x, name, n) {
    const now = name === 'colspan' ? x.cs : x.rs;
    if (now === n) return;
    if (n > 1) x.cell.setAttribute(name, String(n));
    else x.cell.removeAttribute(name);
    if (name === 'colspan') x.cs = n; else x.rs = n;
}
function newCell(like) {
    const cell = document.createElement(like && like.localName === 'th' ? 'th' : 'td');
    cell.textContent = '\u00a0';
    return cell;
}
// The first cell starting in row r to the right of column c; new cells of
// that row that belong right after column c go before it.
function cellAfter(m, r, c) {
    for (const cell of Array.from(m.rows[r].cells)) {
        const x = m.info.get(cell);
        if (x && x.r === r && x.c > c) return cell;
    }
    return null;
}
function hasContent(cell) {
    return cell.textContent.replace(/[\s\u00a0]+/g, '') !== '' || !!cell.querySelector('*:not(br)');
}
function caretInto(node) {
    const s = getSelection();
    if (!node || !s) return;
    const r = document.createRange();
    if (node.localName === 'img') {
        r.selectNode(node);
    } else {
        r.selectNodeContents(node);
        r.collapse(true);
    }
    s.removeAllRanges();
    s.addRange(r);
}
function caretAtCell(table, r, c) {
    if (!table.isConnected) return;
    const m = tableModel(table);
    if (!m.rows.length) return;
    const row = m.grid[Math.max(0, Math.min(r, m.rows.length - 1))];
    const x = row[Math.max(0, Math.min(c, row.length - 1))] || row.find(function (y) { return !!y; });
    if (x) caretInto(x.cell);
}

// Row groups and tables our edits emptied go with their last row.
function dropEmpty(table, groups) {
    for (const g of groups)
        if (g !== table && g.isConnected && !g.querySelector('tr')) g.remove();
    if (!table.rows.length) {
        const r = document.createRange();
        r.setStartBefore(table);
        r.collapse(true);
        table.remove();
        const s = getSelection();
        s.removeAllRanges();
        s.addRange(r);
        return true;
    }
    return false;
}
// After a merge or a deletion: a row where no cell starts any more is dropped
// (the cells reaching into it get one row shorter), and so is a column where
// no cell starts (the cells across it get one column narrower).
function normalize(table, emptied) {
    for (let guard = 0; guard < 10000; ++guard) {
        const m = tableModel(table);
        const starts = m.rows.map(function () { return 0; });
        const colStarts = [];
        for (const x of m.cells) {
            starts[x.r]++;
            colStarts[x.c] = true;
        }
        let fixed = false;
        for (let r = 0; r < m.rows.length && !fixed; ++r) {
            if (starts[r]) continue;
            const g = m.grid[r];
            let covered = g.length === m.width && m.width > 0;
            for (let j = 0; covered && j < m.width; ++j) covered = !!g[j];
            if (!covered && !(emptied && emptied.has(m.rows[r]))) continue;
            for (const x of new Set(g.filter(function (y) { return !!y; }))) setSpan(x, 'rowspan', x.rs - 1);
            m.rows[r].remove();
            fixed = true;
        }
        for (let c = m.width - 1; c >= 0 && !fixed; --c) {
            if (colStarts[c]) continue;
            const across = new Set();
            for (const g of m.grid)
                if (g[c]) across.add(g[c]);
            if (!across.size) continue;
            for (const x of across) setSpan(x, 'colspan', x.cs - 1);
            fixed = true;
        }
        if (!fixed) return;
    }
}

function mergeCells() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const rect = closeRect(m, rectOf(m.info.get(sel.first), m.info.get(sel.last)));
    const merged = m.cells.filter(function (x) { return inside(x, rect); });
    if (merged.length < 2) return false;
    // The contents are joined in reading order, a space apart; empty cells
    // add nothing.
    const target = merged[0];
    const pieces = merged.filter(function (x) { return hasContent(x.cell); });
    if (pieces.length && pieces[0] !== target)
        while (target.cell.firstChild) target.cell.removeChild(target.cell.firstChild);
    let joined = pieces.length > 0 && pieces[0] === target;
    for (const x of pieces) {
        if (x === target) continue;
        if (joined) target.cell.appendChild(document.createTextNode(' '));
        joined = true;
        while (x.cell.firstChild) target.cell.appendChild(x.cell.firstChild);
    }
    for (const x of merged)
        if (x !== target) x.cell.remove();
    setSpan(target, 'colspan', rect.c1 - rect.c0 + 1);
    setSpan(target, 'rowspan', rect.r1 - rect.r0 + 1);
    normalize(sel.table);
    caretInto(target.cell);
    return true;
}

// A new row after row k - 1: cells reaching past row k - 1 grow one row
// taller; below each cell ending there the row gets a new cell, or, when
// only is given, only below that cell (the others grow instead).
function insertRowAt(m, k, only) {
    const above = m.rows[k - 1];
    const row = document.createElement('tr');
    const seen = new Set();
    let added = null;
    for (let j = 0; j < m.width; ++j) {
        const x = m.grid[k - 1][j];
        if (!x) continue;
        if (x.r + x.rs - 1 >= k || (only && x !== only)) {
            if (!seen.has(x)) setSpan(x, 'rowspan', x.rs + 1);
            seen.add(x);
            continue;
        }
        const cell = newCell(x.cell);
        row.appendChild(cell);
        if (!added) added = cell;
    }
    above.parentNode.insertBefore(row, above.nextSibling);
    return added;
}

function splitCell() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const x = m.info.get(sel.first);
    if (x.rs === 1 && x.cs === 1) {
        caretInto(insertRowAt(m, x.r + 1, x));
        return true;
    }
    for (let i = x.r; i < x.r + x.rs; ++i) {
        const before = cellAfter(m, i, x.c + x.cs - 1);
        for (let j = x.c; j < x.c + x.cs; ++j)
            if (i !== x.r || j !== x.c) m.rows[i].insertBefore(newCell(x.cell), before);
    }
    setSpan(x, 'colspan', 1);
    setSpan(x, 'rowspan', 1);
    caretInto(x.cell);
    return true;
}

function insertCell() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const x = m.info.get(sel.first);
    const last = x.c + x.cs - 1;
    const cell = newCell(x.cell);
    if (x.rs > 1) cell.setAttribute('rowspan', String(x.rs));
    m.rows[x.r].insertBefore(cell, cellAfter(m, x.r, last));
    const seen = new Set([x]);
    for (let i = 0; i < m.rows.length; ++i) {
        const y = m.grid[i][last];
        if (!y || seen.has(y)) continue;
        seen.add(y);
        setSpan(y, 'colspan', y.cs + 1);
    }
    caretInto(cell);
    return true;
}

function insertColumn() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const x = m.info.get(sel.first);
    const k = x.c + x.cs;
    const seen = new Set();
    let caret = null;
    for (let i = 0; i < m.rows.length; ++i) {
        const left = m.grid[i][k - 1];
        if (!left) continue;
        if (left === m.grid[i][k]) {
            if (!seen.has(left)) setSpan(left, 'colspan', left.cs + 1);
            seen.add(left);
            continue;
        }
        const cell = newCell(left.cell);
        m.rows[i].insertBefore(cell, cellAfter(m, i, k - 1));
        if (i === x.r) caret = cell;
    }
    caretInto(caret);
    return true;
}

function insertRow() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const x = m.info.get(sel.first);
    const added = insertRowAt(m, x.r + x.rs, null);
    const below = tableModel(sel.table).grid[x.r + x.rs];
    caretInto(below && below[x.c] ? below[x.c].cell : added);
    return true;
}

// Removes rows r0..r1: cells reaching into them get shorter, cells starting
// in them and reaching below move down into the first row left.
function removeRows(m, r0, r1) {
    const below = r1 + 1 < m.rows.length ? m.rows[r1 + 1] : null;
    const groups = new Set();
    const moved = [];
    for (const x of m.cells) {
        const top = Math.max(x.r, r0);
        const bottom = Math.min(x.r + x.rs - 1, r1);
        if (bottom < top) continue;
        const gone = bottom - top + 1;
        if (gone === x.rs) continue;
        if (x.r >= r0) moved.push(x);
        else setSpan(x, 'rowspan', x.rs - gone);
    }
    moved.sort(function (a, b) { return a.c - b.c; });
    for (const x of moved) {
        below.insertBefore(x.cell, cellAfter(m, r1 + 1, x.c));
        setSpan(x, 'rowspan', x.r + x.rs - 1 - r1);
    }
    for (let i = r0; i <= r1; ++i) {
        groups.add(m.rows[i].parentNode);
        m.rows[i].remove();
    }
    return dropEmpty(m.table, groups);
}
// Removes columns c0..c1: cells reaching into them get narrower.
function removeColumns(m, c0, c1) {
    const emptied = new Set();
    const groups = new Set();
    for (const x of m.cells) {
        const gone = Math.min(x.c + x.cs - 1, c1) - Math.max(x.c, c0) + 1;
        if (gone <= 0) continue;
        if (gone < x.cs) {
            setSpan(x, 'colspan', x.cs - gone);
            continue;
        }
        const row = x.cell.parentNode;
        x.cell.remove();
        if (!row.cells.length) {
            emptied.add(row);
            groups.add(row.parentNode);
        }
    }
    normalize(m.table, emptied);
    return dropEmpty(m.table, groups);
}

function deleteRows() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const rect = rectOf(m.info.get(sel.first), m.info.get(sel.last));
    if (!removeRows(m, rect.r0, rect.r1)) {
        normalize(m.table);
        caretAtCell(m.table, rect.r0, rect.c0);
    }
    return true;
}

function deleteColumns() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const rect = rectOf(m.info.get(sel.first), m.info.get(sel.last));
    if (!removeColumns(m, rect.c0, rect.c1)) caretAtCell(m.table, rect.r0, rect.c0);
    return true;
}

// The selected cells go and the cells right of them move left; each row
// gets new cells at its end, so the table keeps its width. The selection
// first grows until no cell sticks out of it and no cell right of it reaches
// beyond its rows. Whole rows or whole columns are deleted as such.
function deleteCells() {
    const sel = selectedCells();
    if (!sel) return false;
    const m = tableModel(sel.table);
    const rect = rectOf(m.info.get(sel.first), m.info.get(sel.last));
    for (let grown = true; grown;) {
        grown = false;
        closeRect(m, rect);
        for (const x of m.cells) {
            if (x.c <= rect.c1 || x.r > rect.r1 || x.r + x.rs - 1 < rect.r0) continue;
            if (x.r < rect.r0 || x.r + x.rs - 1 > rect.r1) {
                rect.r0 = Math.min(rect.r0, x.r);
                rect.r1 = Math.max(rect.r1, x.r + x.rs - 1);
                grown = true;
            }
        }
    }
    if (rect.c0 === 0 && rect.c1 >= m.width - 1) {
        if (!removeRows(m, rect.r0, rect.r1)) {
            normalize(m.table);
            caretAtCell(m.table, rect.r0, 0);
        }
        return true;
    }
    if (rect.r0 === 0 && rect.r1 >= m.rows.length - 1) {
        if (!removeColumns(m, rect.c0, rect.c1)) caretAtCell(m.table, 0, rect.c0);
        return true;
    }
    for (let i = rect.r0; i <= rect.r1; ++i) {
        let freed = 0;
        let like = null;
        for (let j = rect.c0; j <= rect.c1; ++j) {
            if (!m.grid[i][j]) continue;
            ++freed;
            like = like || m.grid[i][j].cell;
        }
        for (let n = 0; n < freed; ++n) m.rows[i].appendChild(newCell(like));
    }
    for (const x of m.cells)
        if (inside(x, rect)) x.cell.remove();
    normalize(m.table);
    caretAtCell(m.table, rect.r0, rect.c0);
    return true;
}

// ---- Positioned elements ------------------------------------------------
// "The element" of the positioning commands is the selected element, or the
// innermost element round the caret that is a div, a picture or a table, or
// that is absolutely positioned already. Absolute means an inline
// position: absolute. A lock is kept in the page as an attribute, so that it
// survives the trip through the document's text.

const LOCK = 'data-velvane-locked';
const EDGE = 6;
let grid = { on: false, x: 50, y: 50 };
let drag = null;
let dragSheet = null;
let moveCursor = false;

function isAbsolute(el) {
    return !!el && !!el.style && el.style.position === 'absolute';
}
function isPositionable(el) {
    return el.localName === 'div' || el.localName === 'img' || el.localName === 'table' || isAbsolute(el);
}
function targetElement() {
    const b = document.body;
    const s = getSelection();
    if (!b || !s || !s.rangeCount) return null;
    const r = s.getRangeAt(0);
    let n = r.startContainer;
    if (!b.contains(n)) return null;
    if (n.nodeType === 1 && r.endContainer === n && r.endOffset === r.startOffset + 1
        && n.childNodes[r.startOffset].nodeType === 1)
        n = n.childNodes[r.startOffset];
    for (; n && n !== b; n = n.parentNode)
        if (n.nodeType === 1 && isPositionable(n)) return n;
    return null;
}
function tidyStyle(el) {
    if (el.getAttribute('style') === '') el.removeAttribute('style');
}
// Where an element is now, as the left and top that keep it there once it
// is absolutely positioned.
function placeOf(el) {
    const box = el.getBoundingClientRect();
    const cs = getComputedStyle(el);
    let cb = el.parentElement;
    while (cb && cb !== document.documentElement && getComputedStyle(cb).position === 'static') cb = cb.parentElement;
    let ox = -window.scrollX;
    let oy = -window.scrollY;
    if (cb && cb !== document.documentElement) {
        const r = cb.getBoundingClientRect();
        ox = r.left + cb.clientLeft - cb.scrollLeft;
        oy = r.top + cb.clientTop - cb.scrollTop;
    }
    return {
        x: Math.round(box.left - ox - (parseFloat(cs.marginLeft) || 0)),
        y: Math.round(box.top - oy - (parseFloat(cs.marginTop) || 0))
    };
}
function toggleAbsolute() {
    const el = targetElement();
    if (!el) return false;
    if (isAbsolute(el)) {
        for (const p of ['position', 'left', 'top', 'z-index']) el.style.removeProperty(p);
        el.removeAttribute(LOCK);
    } else {
        const at = placeOf(el);
        el.style.position = 'absolute';
        el.style.left = at.x + 'px';
        el.style.top = at.y + 'px';
    }
    tidyStyle(el);
    return true;
}
function toggleLock() {
    const el = targetElement();
    if (!isAbsolute(el)) return false;
    if (el.hasAttribute(LOCK)) el.removeAttribute(LOCK);
    else el.setAttribute(LOCK, '');
    return true;
}

// Layers: the absolutely positioned elements that share the nearest
// absolutely positioned ancestor (or the body), painted by z-index, then in
// document order.
function layerParent(el) {
    for (let n = el.parentElement; n && n !== document.body; n = n.parentElement)
        if (isAbsolute(n)) return n;
    return document.body;
}
function zOf(el) {
    const z = parseInt(el.style.zIndex, 10);
    return isNaN(z) ? 0 : z;
}
// Moves the element in the painting order of its layers. Only its own
// z-index changes when a value fits between its new neighbours; otherwise
// the layers are numbered 1, 2, ... in their new order.
function restack(where) {
    const el = targetElement();
    if (!isAbsolute(el)) return false;
    const parent = layerParent(el);
    const layers = Array.from(parent.querySelectorAll('*')).filter(function (e) {
        return isAbsolute(e) && layerParent(e) === parent;
    });
    const index = new Map(layers.map(function (e, i) { return [e, i]; }));
    const order = layers.slice().sort(function (a, b) { return zOf(a) - zOf(b) || index.get(a) - index.get(b); });
    const at = order.indexOf(el);
    const to = where === 'toFront' ? order.length - 1 : where === 'toBack' ? 0
        : where === 'forward' ? Math.min(at + 1, order.length - 1) : Math.max(at - 1, 0);
    if (to === at) return false;
    order.splice(at, 1);
    order.splice(to, 0, el);
    const prev = order[to - 1];
    const next = order[to + 1];
    const i = index.get(el);
    const low = prev ? zOf(prev) + (i < index.get(prev) ? 1 : 0) : -Infinity;
    const high = next ? zOf(next) - (i > index.get(next) ? 1 : 0) : Infinity;
    const z = prev ? low : high;
    if (z >= 0 && low <= high) {
        el.style.zIndex = String(z);
    } else {
        order.forEach(function (e, n) {
            if (e.style.zIndex !== String(n + 1)) e.style.zIndex = String(n + 1);
        });
    }
    return true;
}

// ---- Dragging -----------------------------------------------------------
// An absolutely positioned element that is not locked moves with the mouse:
// a picture from anywhere on it, any other element by its edge (the text
// inside stays editable). One drag is one undo step.

V.setGrid = function (on, x, y) {
    grid = { on: !!on, x: Math.max(1, x | 0), y: Math.max(1, y | 0) };
    return true;
};
function nearEdge(el, x, y) {
    const r = el.getBoundingClientRect();
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
    return x - r.left < EDGE || r.right - x <= EDGE || y - r.top < EDGE || r.bottom - y <= EDGE;
}
function draggableAt(target, x, y) {
    if (!editable || !document.body) return null;
    let n = target && target.nodeType === 1 ? target : target && target.parentElement;
    for (; n && n !== document.body && n !== document.documentElement; n = n.parentElement) {
        if (!isAbsolute(n) || n.hasAttribute(LOCK)) continue;
        if (n.localName === 'img' || nearEdge(n, x, y)) return n;
    }
    return null;
}
function showMoveCursor(on) {
    if (on === moveCursor) return;
    moveCursor = on;
    try {
        if (!dragSheet) dragSheet = new CSSStyleSheet();
        dragSheet.replaceSync(on ? 'html, html * { cursor: move !important; }' : '');
        const sheets = document.adoptedStyleSheets;
        if (sheets.indexOf(dragSheet) < 0) document.adoptedStyleSheets = sheets.concat([dragSheet]);
    } catch (e) {
    }
}
function onMouseDown(e) {
    drag = null;
    if (e.button !== 0) return;
    const el = draggableAt(e.target, e.clientX, e.clientY);
    if (!el) return;
    e.preventDefault();
    caretInto(el);
    const cs = getComputedStyle(el);
    const left = parseFloat(cs.left);
    const top = parseFloat(cs.top);
    drag = {
        el: el, x: e.clientX, y: e.clientY, started: false,
        left: isNaN(left) ? el.offsetLeft : left, top: isNaN(top) ? el.offsetTop : top
    };
}
function dragTo(e) {
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (!drag.started && Math.abs(dx) + Math.abs(dy) < 3) return;
    let left = drag.left + dx;
    let top = drag.top + dy;
    if (grid.on) {
        left = Math.round(left / grid.x) * grid.x;
        top = Math.round(top / grid.y) * grid.y;
    }
    const l = Math.round(left) + 'px';
    const t = Math.round(top) + 'px';
    const el = drag.el;
    if (el.style.left === l && el.style.top === t) return;
    if (!drag.started) {
        if (!document.body.contains(el)) {
            drag = null;
            return;
        }
        flush();
        pushUndo();
        drag.started = true;
    }
    el.style.left = l;
    el.style.top = t;
}
function onMouseMove(e) {
    if (!drag) {
        showMoveCursor(!e.buttons && !!draggableAt(e.target, e.clientX, e.clientY));
        return;
    }
    if (!(e.buttons & 1)) {
        drag = null;
        return;
    }
    e.preventDefault();
    dragTo(e);
}
function onMouseUp(e) {
    if (!drag || e.button !== 0) return;
    e.preventDefault();
    dragTo(e);
    drag = null;
}
// Nor does a locked element move by the browser's own drag and drop.
function onDragStart(e) {
    let n = e.target && e.target.nodeType === 1 ? e.target : e.target && e.target.parentElement;
    while (n && !(isAbsolute(n) && n.hasAttribute(LOCK))) n = n.parentElement;
    if (drag || n) e.preventDefault();
}

const OWN_COMMANDS = new Map([
    ['mergeCells', mergeCells], ['splitCell', splitCell], ['insertCell', insertCell],
    ['insertColumn', insertColumn], ['insertRow', insertRow], ['deleteCells', deleteCells],
    ['deleteColumns', deleteColumns], ['deleteRows', deleteRows], ['absolute', toggleAbsolute],
    ['lock', toggleLock], ['backward', function () { return restack('backward'); }],
    ['forward', function () { return restack('forward'); }], ['toBack', function () { return restack('toBack'); }],
    ['toFront', function () { return restack('toFront'); }]
]);
function ownStatus(cmd) {
    if (!editable) return 0;
    switch (cmd) {
    case 'mergeCells': {
        const sel = selectedCells();
        if (!sel || sel.first === sel.last) return 0;
        const m = tableModel(sel.table);
        const rect = closeRect(m, rectOf(m.info.get(sel.first), m.info.get(sel.last)));
        return m.cells.filter(function (x) { return inside(x, rect); }).length > 1 ? 3 : 0;
    }
    case 'splitCell': case 'insertCell': case 'insertColumn': case 'insertRow':
    case 'deleteCells': case 'deleteColumns': case 'deleteRows':
        return selectedCells() ? 3 : 0;
    case 'absolute': {
        const el = targetElement();
        return el ? (isAbsolute(el) ? 7 : 3) : 0;
    }
    case 'lock': {
        const el = targetElement();
        return isAbsolute(el) ? (el.hasAttribute(LOCK) ? 7 : 3) : 0;
    }
    default:
        return isAbsolute(targetElement()) ? 3 : 0;
    }
}

V.init = function (edits, borders, details, snap, gridX, gridY) {
    editable = !!edits;
    undoStack = [];
    redoStack = [];
    burst = null;
    document.designMode = editable ? 'on' : 'off';
    if (!observer) {
        observer = new MutationObserver(function (records) {
            if (records.length && editable) noteChange();
        });
    }
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    observer.takeRecords();
    dirty = false;
    document.addEventListener('beforeinput', onBeforeInput, true);
    document.addEventListener('input', onInput, true);
    document.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('click', onClick, true);
    window.addEventListener('mousedown', onMouseDown, true);
    window.addEventListener('mousemove', onMouseMove, true);
    window.addEventListener('mouseup', onMouseUp, true);
    window.addEventListener('dragstart', onDragStart, true);
    V.setAids(borders, details);
    V.setGrid(snap, gridX, gridY);
    return document.characterSet;
};

V.setAids = function (borders, details) {
    try {
        if (!aids) aids = new CSSStyleSheet();
        aids.replaceSync((borders ? BORDERS_CSS : '') + (details ? DETAILS_CSS : ''));
        const sheets = document.adoptedStyleSheets;
        if (sheets.indexOf(aids) < 0) document.adoptedStyleSheets = sheets.concat([aids]);
        return true;
    } catch (e) {
        return false;
    }
};

function doctypeText(d) {
    let t = '<!DOCTYPE ' + d.name;
    if (d.publicId) t += ' PUBLIC "' + d.publicId + '"';
    if (d.systemId) t += (d.publicId ? '' : ' SYSTEM') + ' "' + d.systemId + '"';
    return t + '>';
}
V.html = function () {
    flush();
    const parts = [];
    for (const n of Array.from(document.childNodes)) {
        if (n.nodeType === Node.DOCUMENT_TYPE_NODE) parts.push(doctypeText(n));
        else if (n.nodeType === Node.COMMENT_NODE) parts.push('<!--' + n.data + '-->');
        else if (n.nodeType === Node.ELEMENT_NODE) parts.push(n.outerHTML);
    }
    // The parser keeps "<?...?>" (server code, an XML declaration) as a
    // comment; it goes back into the page as it was written.
    const html = parts.join('\n').replace(/<!--\?((?:(?!-->)[\s\S])*?)\?-->/g, '<?$1?>');
    return { html: html, charset: document.characterSet, changed: dirty };
};

// The page's own search selects the match it finds (and scrolls to it), so
// the next search goes on from there and typing replaces it; the browser's
// find-in-page only highlights, and does not reliably leave its match
// selected when it ends. When nothing is found the selection stays.
V.find = function (text, backwards, matchCase) {
    const kept = saveSelection();
    let found = false;
    try {
        found = window.find(String(text), !!matchCase, !!backwards, true, false, false, false);
    } catch (e) {
        found = false;
    }
    if (!found) restoreSelection(kept);
    return found;
};

V.selectionText = function () {
    const s = getSelection();
    return s ? s.toString() : '';
};

V.paste = function (html) {
    return edit(function () {
        const b = document.body;
        const s = getSelection();
        let r = s && s.rangeCount ? s.getRangeAt(0) : null;
        if (!r || !b.contains(r.commonAncestorContainer)) {
            r = document.createRange();
            r.selectNodeContents(b);
            r.collapse(true);
        }
        r.deleteContents();
        const fragment = r.createContextualFragment(String(html));
        const last = fragment.lastChild;
        r.insertNode(fragment);
        if (last && last.parentNode) {
            const caret = document.createRange();
            caret.setStartAfter(last);
            caret.collapse(true);
            s.removeAllRanges();
            s.addRange(caret);
        }
        return true;
    });
};

V.bodyAttr = function (name) {
    return document.body ? document.body.getAttribute(name) : null;
};
V.setBodyAttr = function (name, value) {
    return edit(function () { document.body.setAttribute(name, String(value)); return true; });
};
V.removeBodyAttr = function (name) {
    return edit(function () { document.body.removeAttribute(name); return true; });
};

function hexColor(v) {
    const m = /^rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*1)?\)$/.exec(v);
    if (!m) return v;
    return '#' + [m[1], m[2], m[3]].map(function (x) {
        return (+x).toString(16).padStart(2, '0');
    }).join('').toUpperCase();
}
V.bodyStyle = function (prop) {
    const b = document.body;
    if (!b) return null;
    const v = b.style[prop];
    if (typeof v !== 'string') return null;
    return /color$/i.test(prop) ? hexColor(v) : v;
};
V.setBodyStyle = function (prop, value) {
    return edit(function () {
        const b = document.body;
        let v = String(value).trim();
        if (/^margin/.test(prop) && /^-?\d+(\.\d+)?$/.test(v)) v += 'px';
        b.style[prop] = v;
        if (b.getAttribute('style') === '') b.removeAttribute('style');
        return true;
    });
};

V.exec = function (cmd) {
    if (OWN_COMMANDS.has(cmd)) return edit(OWN_COMMANDS.get(cmd));
    switch (cmd) {
    case 'undo': return undo();
    case 'redo': return redo();
    case 'selectAll': return document.execCommand('selectAll');
    case 'copy': return document.execCommand('copy');
    case 'delete':
        return edit(function () {
            return document.execCommand(getSelection().isCollapsed ? 'forwardDelete' : 'delete');
        });
    default:
        return edit(function () { return document.execCommand(cmd); });
    }
};

V.status = function (cmd) {
    if (OWN_COMMANDS.has(cmd)) return ownStatus(cmd);
    const b = document.body;
    const s = getSelection();
    const inBody = !!(b && s && s.rangeCount && b.contains(s.getRangeAt(0).commonAncestorContainer));
    const ranged = inBody && !s.isCollapsed;
    switch (cmd) {
    case 'undo': return editable && undoStack.length ? 3 : 0;
    case 'redo': return editable && redoStack.length ? 3 : 0;
    case 'selectAll': return b ? 3 : 0;
    case 'copy': return ranged ? 3 : 0;
    case 'cut': return editable && ranged ? 3 : 0;
    case 'delete': return editable && inBody ? 3 : 0;
    case 'paste': return editable && inBody ? 3 : 0;
    default:
        if (!editable) return 0;
        try {
            if (!document.queryCommandEnabled(cmd)) return 0;
            return document.queryCommandState(cmd) ? 7 : 3;
        } catch (e) {
            return 0;
        }
    }
};

// Content too big for a data: URL is written into the page in pieces.
V.beginWrite = function () { document.open(); return true; };
V.write = function (text) { document.write(text); return true; };
V.endWrite = function () { document.close(); return true; };
})();
)JS";

QString pageScriptSource()
{
    static const QString source = [] {
        QString channel;
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (file.open(QIODevice::ReadOnly))
            channel = QString::fromUtf8(file.readAll());
        return channel + QLatin1Char('\n') + QString::fromUtf8(kPageScript);
    }();
    return source;
}

bool isHtmlSuffix(const QString& suffix)
{
    const QString s = suffix.toLower();
    return s == QLatin1String("htm") || s == QLatin1String("html");
}

// The folder relative references of a page at baseUrl resolve against.
QString folderOfBase(const QUrl& baseUrl)
{
    if (!baseUrl.isLocalFile())
        return {};
    QString path = baseUrl.toLocalFile();
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1Char('/')) && !QFileInfo(path).isDir())
        path = QFileInfo(path).absolutePath();
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(path);
}

// A base URL that names an existing folder without a trailing slash is taken
// as that folder, not as a file inside its parent.
QUrl normalizedBase(const QUrl& baseUrl)
{
    if (baseUrl.isLocalFile()) {
        const QString path = baseUrl.toLocalFile();
        if (!path.endsWith(QLatin1Char('/')) && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path + QLatin1Char('/'));
    }
    return baseUrl;
}

QString declaredCharset(const QString& html)
{
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?\s*([-\w.:]+))"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype end = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (end < 0)
        end = qMin<qsizetype>(html.size(), 65536);
    const QRegularExpressionMatch m = meta.match(QStringView(html).left(end));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Encodes the page; characters the encoding cannot hold become numeric
// character references.
QByteArray encodeHtml(const QString& text, const QString& charset, bool bom)
{
    const QByteArray name = charset.toLatin1();
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray used = QByteArray(encoder.name()).toUpper();
    QByteArray prefix;
    if (bom && used == "UTF-8")
        prefix = "\xEF\xBB\xBF";
    else if (bom && (used == "UTF-16LE" || used == "UTF-16"))
        prefix = "\xFF\xFE";
    else if (bom && used == "UTF-16BE")
        prefix = "\xFE\xFF";
    QByteArray whole = encoder(text);
    if (!encoder.hasError())
        return prefix + whole;

    QByteArray out = prefix;
    out.reserve(text.size() + text.size() / 8);
    encoder.resetState();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        qsizetype len = 1;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            len = 2;
        }
        const QByteArray piece = encoder(QStringView(text).mid(i, len));
        if (encoder.hasError()) {
            encoder.resetState();
            out += "&#" + QByteArray::number(quint32(cp)) + ';';
        } else {
            out += piece;
        }
        i += len - 1;
    }
    return out;
}

// For pages we decode ourselves: a byte-order mark or a declaration, else
// UTF-8 when the bytes are valid UTF-8, else windows-1250.
QString decodeHtml(const QByteArray& bytes, QString* charset)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        QStringDecoder fallback("windows-1250");
        if (fallback.isValid()) {
            *charset = QStringLiteral("windows-1250");
            return fallback(bytes);
        }
    }
    *charset = QString::fromLatin1(decoder.name());
    return text;
}

// The document type line as the source wrote it, when it opens the source.
QString sourceDoctype(const QString& head)
{
    static const QRegularExpression doctype(QStringLiteral(R"(^\s*(<!DOCTYPE\b[^>]*>))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool usesCrLf(QByteArrayView head)
{
    const qsizetype lf = head.indexOf('\n');
    return lf > 0 && head.at(lf - 1) == '\r';
}

} // namespace

// Lets a page read only the files under its own folder, plus data:, blob:
// and qrc: URLs; everything else, the network above all, is blocked.
class DesignRequestInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setFolder(const QString& folder) { m_folder = folder; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("qrc")
            || scheme == QLatin1String("about"))
            return;
        if (scheme == QLatin1String("file") && insideFolder(url.toLocalFile()))
            return;
        info.block(true);
    }

private:
    bool insideFolder(const QString& path) const
    {
        if (m_folder.isEmpty() || path.isEmpty())
            return false;
        const QFileInfo info(QDir::cleanPath(path));
        const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        if (m_folder == QLatin1String("/"))
            return true;
        return real == m_folder || real.startsWith(m_folder + QLatin1Char('/'));
    }

    QString m_folder;
};

// The page: only the loads we start may navigate its main frame.
class DesignPage : public QWebEnginePage {
public:
    DesignPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

    void allowLoad(bool allow) { m_allowLoad = allow; }
    std::function<void(const QUrl&)> onBlocked;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && m_allowLoad && type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted
            && type != NavigationTypeBackForward) {
            m_allowLoad = false;
            return true;
        }
        // Frames inside the page load their own documents; the interceptor
        // keeps them in the page's folder.
        if (!isMainFrame && type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted)
            return true;
        if (onBlocked)
            onBlocked(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Also asked before a page is left; leaving must never be refused.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return true; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    bool m_allowLoad = false;
};

WebDesignView::WebDesignView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode), m_loadedMode(mode)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebDesignView::~WebDesignView()
{
    // The page must go before its profile.
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void WebDesignView::setMode(Mode mode)
{
    // Not applied to the page shown: turning scripts on under a loaded page
    // would let its handlers run in the design view.
    m_mode = mode;
}

void WebDesignView::showEvent(QShowEvent* event)
{
    ensurePage();
    QWidget::showEvent(event);
}

void WebDesignView::ensurePage()
{
    if (m_page)
        return;

    // A profile without a storage name keeps nothing on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_interceptor = new DesignRequestInterceptor(m_profile);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    m_page = new DesignPage(m_profile, this);
    m_page->onBlocked = [this](const QUrl& url) { Q_EMIT navigationBlocked(url); };
    // A page whose renderer died answers nothing; fail at once instead of
    // waiting for every answer.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    m_loaded = false;
                    Q_EMIT renderProcessDied();
                }
            });
    connect(m_page, &QWebEnginePage::featurePermissionRequested, m_page,
            [page = m_page](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(m_page, &QWebEnginePage::fileSystemAccessRequested, m_page,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::fullScreenRequested, m_page,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::registerProtocolHandlerRequested, m_page,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });

    QWebEngineScript script;
    script.setName(QStringLiteral("velvane"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageScriptSource());
    m_page->scripts().insert(script);

    m_bridge = new DesignBridge(m_page);
    connect(m_bridge, &DesignBridge::displayChanged, this, [this] {
        if (m_loadedMode == Mode::Design)
            Q_EMIT displayChanged();
    });
    connect(m_bridge, &DesignBridge::click, this, &WebDesignView::clicked);
    auto* channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("velvaneBridge"), m_bridge);
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Off, this also stops the page's own pictures; the interceptor keeps
    // file access inside the page's folder instead.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    applyMode();

    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Q_EMIT contextMenuRequested(m_view->mapToGlobal(pos)); });
    layout()->addWidget(m_view);
    setFocusProxy(m_view);
}

void WebDesignView::applyMode()
{
    const bool design = m_mode == Mode::Design;
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, !design);
    // Only our own script uses the clipboard, and only where page scripts
    // cannot run.
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, design);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, design);
}

WebDesignView::Reply WebDesignView::evaluate(const QString& script, int timeoutMs)
{
    Reply reply;
    if (!m_page)
        return reply;
    struct State {
        bool done = false;
        QVariant value;
    };
    auto state = std::make_shared<State>();
    QPointer<WebDesignView> self(this);
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard(&loop);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [state, loopGuard](const QVariant& value) {
        state->done = true;
        state->value = value;
        if (loopGuard)
            loopGuard->quit();
    });
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(m_page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        timer.start(timeoutMs > 0 ? timeoutMs : kScriptTimeoutMs);
        // Input waits until we have the answer, so no command can start
        // inside another.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!self || !state->done)
        return reply;
    reply.ok = true;
    reply.value = state->value;
    return reply;
}

WebDesignView::Reply WebDesignView::call(const QString& function, const QVariantList& args, int timeoutMs)
{
    if (!m_page || !m_loaded)
        return {};
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString list = QString::fromUtf8(json.mid(1, json.size() - 2));
    return evaluate(QStringLiteral("window.__velvane ? window.__velvane.%1(%2) : null").arg(function, list), timeoutMs);
}

QVariant WebDesignView::EvaluateScript(const QString& script)
{
    return evaluate(script, kScriptTimeoutMs).value;
}

bool WebDesignView::runLoad(const std::function<void()>& start)
{
    auto result = std::make_shared<std::optional<bool>>();
    QPointer<WebDesignView> self(this);
    QEventLoop loop;
    connect(m_page, &QWebEnginePage::loadFinished, &loop, [result, &loop](bool ok) {
        *result = ok;
        loop.quit();
    });
    connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kLongTimeoutMs);
    m_page->allowLoad(true);
    start();
    if (!result->has_value())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return false;
    m_page->allowLoad(false);
    if (!result->value_or(false)) {
        m_page->triggerAction(QWebEnginePage::Stop);
        return false;
    }
    return true;
}

bool WebDesignView::initDocument()
{
    m_loaded = true;
    const bool design = m_loadedMode == Mode::Design;
    const Reply reply = call(QStringLiteral("init"), {design, design && m_showBorders, design && m_showDetails,
                                                      m_snapToGrid, m_snapToGridX, m_snapToGridY});
    if (!reply.ok || !reply.value.isValid())
        return false;
    if (m_charset.isEmpty())
        m_charset = reply.value.toString();
    return true;
}

bool WebDesignView::writeLarge(const QString& html, const QUrl& base)
{
    if (!runLoad([this, &base] {
            m_page->setContent(QByteArray(), QStringLiteral("text/html;charset=UTF-8"), base);
        }))
        return false;
    m_loaded = true;
    if (!call(QStringLiteral("beginWrite"), {}, kLongTimeoutMs).value.toBool())
        return false;
    for (qsizetype at = 0; at < html.size();) {
        qsizetype len = qMin(kWriteChunk, html.size() - at);
        if (at + len < html.size() && html.at(at + len - 1).isHighSurrogate())
            --len;
        const Reply r = call(QStringLiteral("write"), {html.mid(at, len)}, kLongTimeoutMs);
        if (!r.ok)
            return false;
        at += len;
    }
    return call(QStringLiteral("endWrite"), {}, kLongTimeoutMs).value.toBool();
}

bool WebDesignView::loadSource(const Source& source)
{
    ensurePage();
    m_source = source;
    m_loaded = false;
    m_loadedMode = m_mode;
    m_charset.clear();
    applyMode();

    QPointer<WebDesignView> self(this);
    bool ok = false;
    if (source.fromFile) {
        const QFileInfo info(source.path);
        const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        m_interceptor->setFolder(info.absoluteDir().canonicalPath());
        m_crlf = usesCrLf(QByteArrayView(source.bytes.constData(), qMin<qsizetype>(source.bytes.size(), 65536)));
        m_bom = source.bytes.startsWith("\xEF\xBB\xBF") || source.bytes.startsWith("\xFF\xFE")
                || source.bytes.startsWith("\xFE\xFF");
        QByteArray head = source.bytes.left(4096);
        if (head.startsWith("\xEF\xBB\xBF"))
            head.remove(0, 3);
        m_doctype = sourceDoctype(QString::fromLatin1(head));
        // Only .htm and .html files are shown as HTML when loaded by URL; any
        // other document (.php, .asp, .txt) is handed over as HTML content.
        if (isHtmlSuffix(info.suffix())) {
            ok = runLoad([this, &url] { m_page->load(url); });
        } else if (source.bytes.size() <= kMaxInlineBytes) {
            ok = runLoad([this, &url, &source] { m_page->setContent(source.bytes, QStringLiteral("text/html"), url); });
        } else {
            QString charset;
            const QString text = decodeHtml(source.bytes, &charset);
            ok = writeLarge(text, url);
            if (self)
                m_charset = charset;
        }
    } else {
        const QUrl base = normalizedBase(source.base);
        m_interceptor->setFolder(folderOfBase(base));
        m_crlf = source.text.contains(QLatin1String("\r\n"));
        m_bom = false;
        m_doctype = sourceDoctype(source.text.left(4096));
        const QByteArray utf8 = source.text.toUtf8();
        if (utf8.size() <= kMaxInlineBytes)
            ok = runLoad([this, &utf8, &base] {
                m_page->setContent(utf8, QStringLiteral("text/html;charset=UTF-8"), base);
            });
        else
            ok = writeLarge(source.text, base);
    }
    if (!self)
        return false;
    ok = ok && initDocument();
    if (self && !ok)
        m_loaded = false;
    return ok;
}

bool WebDesignView::LoadDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Source source;
    source.given = true;
    source.fromFile = true;
    source.path = info.absoluteFilePath();
    source.bytes = file.readAll();
    return loadSource(source);
}

bool WebDesignView::SetDocumentHtml(const QString& html, const QUrl& baseUrl)
{
    Source source;
    source.given = true;
    source.text = html;
    source.base = baseUrl;
    return loadSource(source);
}

bool WebDesignView::Refresh()
{
    if (!m_page || !m_source.given)
        return false;
    const Source source = m_source;
    return loadSource(source);
}

QString WebDesignView::currentHtml(QString* charset)
{
    if (!m_loaded)
        return {};
    const bool crlf = m_crlf;
    // The preview cannot be edited: its document is what was loaded, not
    // what the page's scripts made of it.
    if (m_loadedMode == Mode::Preview)
        return sourceText(charset);
    const QString fallbackCharset = m_charset;
    const QString doctype = m_doctype;
    const Reply reply = call(QStringLiteral("html"), {}, kLongTimeoutMs);
    if (!reply.ok)
        return {};
    // Anything but our script's answer (no script, a page gone meanwhile) is
    // a failure, never an empty page.
    const QVariantMap map = reply.value.toMap();
    if (!map.contains(QStringLiteral("html")) || !map.contains(QStringLiteral("changed")))
        return {};
    if (!map.value(QStringLiteral("changed")).toBool() && m_source.given)
        return sourceText(charset);
    QString html = map.value(QStringLiteral("html")).toString();
    if (html.isNull())
        html = QLatin1String(""); // the script said so: the page is empty
    if (sourceHasAspBlocks())
        html = restoreAspBlocks(html);
    *charset = fallbackCharset.isEmpty() ? map.value(QStringLiteral("charset")).toString() : fallbackCharset;
    // The page keeps the spelling of its document type line when the line
    // still says the same.
    if (!doctype.isEmpty() && html.startsWith(QLatin1String("<!DOCTYPE"))) {
        const qsizetype end = html.indexOf(QLatin1Char('>')) + 1;
        if (QStringView(html).left(end).toString().simplified().compare(doctype.simplified(), Qt::CaseInsensitive) == 0)
            html.replace(0, end, doctype);
    }
    if (crlf) {
        html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    return html;
}

bool WebDesignView::sourceHasAspBlocks() const
{
    return m_source.fromFile ? m_source.bytes.contains("<%") : m_source.text.contains(QLatin1String("<%"));
}

// The parser reads "<% ... %>" as text, which is written out escaped. In a page
// that had such blocks they go back as code; elsewhere "&lt;%" is the page's
// own text and stays.
QString WebDesignView::restoreAspBlocks(const QString& html)
{
    static const QRegularExpression block(QStringLiteral("&lt;%(.*?)%&gt;"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = block.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString code = m.captured(1);
        code.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out += QStringView(html).mid(at, m.capturedStart() - at);
        out += QLatin1String("<%") + code + QLatin1String("%>");
        at = m.capturedEnd();
    }
    if (at == 0)
        return html;
    out += QStringView(html).mid(at);
    return out;
}

QString WebDesignView::sourceText(QString* charset) const
{
    if (!m_source.fromFile) {
        *charset = QStringLiteral("UTF-8");
        return m_source.text.isNull() ? QLatin1String("") : m_source.text;
    }
    *charset = m_charset;
    QStringDecoder decoder(m_charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    QString text = decoder(m_source.bytes);
    if (m_bom && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isNull())
        text = QLatin1String(""); // an empty document, not a failure
    return text;
}

QString WebDesignView::DocumentHtml()
{
    QString charset;
    return currentHtml(&charset);
}

bool WebDesignView::SaveDocument(const QString& path)
{
    if (!m_loaded || path.isEmpty())
        return false;
    QByteArray bytes;
    if (m_loadedMode == Mode::Preview && m_source.fromFile) {
        bytes = m_source.bytes;
    } else {
        const bool bom = m_bom;
        QString charset;
        const QString html = currentHtml(&charset);
        if (html.isNull())
            return false;
        // A declaration in the page wins over the encoding it was read in.
        const QString declared = declaredCharset(html);
        bytes = encodeHtml(html, declared.isEmpty() ? charset : declared, bom);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString WebDesignView::SelectionText()
{
    const Reply reply = call(QStringLiteral("selectionText"));
    return reply.ok ? reply.value.toString() : QString();
}

bool WebDesignView::PasteHtml(const QString& html)
{
    if (m_loadedMode != Mode::Design)
        return false;
    return call(QStringLiteral("paste"), {html}).value.toBool();
}

QString WebDesignView::BodyAttribute(const QString& name)
{
    const Reply reply = call(QStringLiteral("bodyAttr"), {name});
    return reply.ok && reply.value.isValid() ? reply.value.toString() : QString();
}

bool WebDesignView::SetBodyAttribute(const QString& name, const QString& value)
{
    return call(QStringLiteral("setBodyAttr"), {name, value}).value.toBool();
}

bool WebDesignView::RemoveBodyAttribute(const QString& name)
{
    return call(QStringLiteral("removeBodyAttr"), {name}).value.toBool();
}

QString WebDesignView::bodyStyle(const QString& property)
{
    const Reply reply = call(QStringLiteral("bodyStyle"), {property});
    return reply.ok && reply.value.isValid() ? reply.value.toString() : QString();
}

bool WebDesignView::setBodyStyle(const QString& property, const QString& value)
{
    return call(QStringLiteral("setBodyStyle"), {property, value}).value.toBool();
}

void WebDesignView::SetShowBorders(bool on)
{
    m_showBorders = on;
    pushDisplayAids();
}

void WebDesignView::SetShowDetails(bool on)
{
    m_showDetails = on;
    pushDisplayAids();
}

void WebDesignView::SetSnapToGrid(bool on)
{
    m_snapToGrid = on;
    pushGrid();
}

void WebDesignView::SetSnapToGridX(int step)
{
    m_snapToGridX = step;
    pushGrid();
}

void WebDesignView::SetSnapToGridY(int step)
{
    m_snapToGridY = step;
    pushGrid();
}

void WebDesignView::pushGrid()
{
    if (!m_page || !m_loaded)
        return;
    m_page->runJavaScript(QStringLiteral("window.__velvane && window.__velvane.setGrid(%1, %2, %3)")
                              .arg(m_snapToGrid ? QLatin1String("true") : QLatin1String("false"))
                              .arg(m_snapToGridX)
                              .arg(m_snapToGridY),
                          QWebEngineScript::ApplicationWorld);
}

void WebDesignView::pushDisplayAids()
{
    if (!m_page || !m_loaded)
        return;
    const bool design = m_loadedMode == Mode::Design;
    m_page->runJavaScript(QStringLiteral("window.__velvane && window.__velvane.setAids(%1, %2)")
                              .arg(design && m_showBorders ? QLatin1String("true") : QLatin1String("false"),
                                   design && m_showDetails ? QLatin1String("true") : QLatin1String("false")),
                          QWebEngineScript::ApplicationWorld);
}

namespace {

// The page's name for each command we handle. The table, positioning and
// layer commands are our own code in the page script, the others mostly the
// browser's editing commands.
QString commandName(int command)
{
    switch (command) {
    case 5000: return QStringLiteral("bold");
    case 5002: return QStringLiteral("copy");
    case 5003: return QStringLiteral("cut");
    case 5004: return QStringLiteral("delete");
    case 5005: return QStringLiteral("deleteCells");
    case 5006: return QStringLiteral("deleteColumns");
    case 5007: return QStringLiteral("deleteRows");
    case 5019: return QStringLiteral("insertCell");
    case 5020: return QStringLiteral("insertColumn");
    case 5021: return QStringLiteral("insertRow");
    case 5023: return QStringLiteral("italic");
    case 5027: return QStringLiteral("lock");
    case 5028: return QStringLiteral("absolute");
    case 5029: return QStringLiteral("mergeCells");
    case 5032: return QStringLiteral("paste");
    case 5033: return QStringLiteral("redo");
    case 5035: return QStringLiteral("selectAll");
    case 5036: return QStringLiteral("backward");
    case 5037: return QStringLiteral("forward");
    case 5040: return QStringLiteral("toBack");
    case 5041: return QStringLiteral("toFront");
    case 5047: return QStringLiteral("splitCell");
    case 5048: return QStringLiteral("underline");
    case 5049: return QStringLiteral("undo");
    default: return {};
    }
}

} // namespace

bool WebDesignView::ExecCommand(int command)
{
    if (command == 5008) {
        Q_EMIT findRequested();
        return true;
    }
    const QString name = commandName(command);
    if (name.isEmpty() || !m_page || !m_loaded)
        return false;
    if (m_loadedMode == Mode::Preview) {
        // Page scripts run here, so the page gets no clipboard access: copy
        // goes through the browser itself.
        if (command == 5002) {
            m_page->triggerAction(QWebEnginePage::Copy);
            return true;
        }
        if (command != 5035)
            return false;
    }
    return call(QStringLiteral("exec"), {name}).value.toBool();
}

int WebDesignView::QueryStatus(int command)
{
    if (command == 5008)
        return m_page && m_loaded ? 3 : 0;
    const QString name = commandName(command);
    if (name.isEmpty() || !m_page || !m_loaded)
        return 0;
    const Reply reply = call(QStringLiteral("status"), {name});
    if (!reply.ok)
        return 0;
    const int status = reply.value.toInt();
    if (command == 5032 && status != 0) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || (!data->hasText() && !data->hasHtml()))
            return 0;
    }
    return status;
}

} // namespace velvane


namespace velvane {

bool WebDesignView::FindText(const QString& text, bool backwards, bool matchCase)
{
    if (text.isEmpty())
        return false;
    return call(QStringLiteral("find"), {text, backwards, matchCase}).value.toBool();
}

} // namespace velvane
