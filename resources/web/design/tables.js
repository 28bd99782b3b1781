// Velvane design view page script: table commands.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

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
