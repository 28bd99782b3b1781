// Velvane design view page script: display aids and the functions the program calls.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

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
    document.addEventListener('selectionchange', function () {
        selectionMoved = true;
        stateChanged();
    }, true);
    selectionMoved = true;
    selectionSent = null;
    V.setAids(borders, details);
    V.setGrid(snap, gridX, gridY);
    return true;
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

// A null value removes the attribute.
V.setBodyAttr = function (name, value) {
    return edit(function () {
        if (value === null || value === undefined) document.body.removeAttribute(name);
        else document.body.setAttribute(name, String(value));
        return true;
    });
};

function hexColor(v) {
    const m = /^rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*1)?\)$/.exec(v);
    if (!m) return v;
    return '#' + [m[1], m[2], m[3]].map(function (x) {
        return (+x).toString(16).padStart(2, '0');
    }).join('').toUpperCase();
}
function camel(name) {
    return name.replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); });
}
// The body's attributes and inline style, as the program's dialogs read them.
function bodyState() {
    const b = document.body;
    const attrs = {};
    const style = {};
    if (!b) return { attrs: attrs, style: style };
    for (const a of Array.from(b.attributes)) attrs[a.name] = a.value;
    const names = Array.from(b.style).map(camel).concat(['background', 'margin']);
    for (const prop of names) {
        const v = b.style[prop];
        if (typeof v === 'string' && v !== '') style[prop] = /color$/i.test(prop) ? hexColor(v) : v;
    }
    return { attrs: attrs, style: style };
}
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
    return !!runCommand(cmd);
};
function runCommand(cmd) {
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
}

function statusOf(cmd) {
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

// Every command state the program shows, answered at once.
const STATE_COMMANDS = [
    'bold', 'italic', 'underline', 'copy', 'cut', 'delete', 'paste', 'selectAll', 'undo', 'redo',
    'mergeCells', 'splitCell', 'insertCell', 'insertColumn', 'insertRow', 'deleteCells', 'deleteColumns',
    'deleteRows', 'absolute', 'lock', 'backward', 'forward', 'toBack', 'toFront'
];
V.state = function () {
    const status = {};
    for (const name of STATE_COMMANDS) status[name] = statusOf(name);
    const state = { status: status, modified: dirty, serial: V.serial, body: bodyState() };
    // The selection's event comes after a change made by a script: where
    // the selection is tells as well.
    const s = getSelection();
    const at = s ? [s.anchorNode, s.anchorOffset, s.focusNode, s.focusOffset] : [];
    if (selectionMoved || !selectionSent || at.some(function (x, i) { return x !== selectionSent[i]; })) {
        selectionMoved = false;
        selectionSent = at;
        state.selection = s ? s.toString() : '';
    }
    return state;
};

// Nothing but an answer: it brings the page's state along.
V.ping = function () { return true; };

// Content too big for a data: URL is written into the page in pieces.
V.beginWrite = function () { document.open(); return true; };
V.write = function (text) { document.write(text); return true; };
V.endWrite = function () { document.close(); return true; };
