// Velvane design view page script: selections, undo and runs of typing.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.
//
// Edits made through the DOM (our paste, the body's attributes) are not in
// the browser's undo stack, and the browser's own steps go stale once we
// change the DOM under them. So all undo is ours: before each of our edits,
// and before each run of typing, we keep a copy of the body; undo moves the
// current body content to the redo stack and puts the copy back. The
// browser's own undo is never run.

const MAX_UNDO = 100;
// Rough budget of what the undo copies may hold (elements weigh 40, text 1).
const UNDO_BUDGET = 100000000;
let undoStack = [];
let redoStack = [];
let burst = null;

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
