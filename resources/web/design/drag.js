// Velvane design view page script: dragging positioned elements.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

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
