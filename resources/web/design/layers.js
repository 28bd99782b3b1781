// Velvane design view page script: absolute positioning, locks and layers.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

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
