// Velvane design view page script: the channel to the program and the page's change state.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

const V = {};
Object.defineProperty(window, '__velvane', { value: V });
// The number of the program's last call that may change the page; the state
// names the call it knows of.
V.serial = 0;

let editable = false;
let observer = null;
let aids = null;
// Whether the document changed since it was loaded. An unchanged document
// is written back as it was read, not as the browser would rewrite it
// (server code, spelling and layout of the source would be lost).
let dirty = false;
// Whether the selection moved since the state last went to the program: its
// text is sent only then (a large selection is costly to turn into text).
let selectionMoved = true;
let selectionSent = null;

// The functions the program may call, by name; nothing else in the page is
// reachable through the channel.
const CALLS = ['init', 'setAids', 'setGrid', 'html', 'paste', 'setBodyAttr', 'setBodyStyle', 'exec', 'find', 'ping',
    'beginWrite', 'write', 'endWrite'];

let bridge = null;
const queued = [];
function send(name) {
    if (bridge) bridge[name]();
    else if (queued.indexOf(name) < 0) queued.push(name);
}
// The program's calls arrive as signals and are answered by number, in the
// order they came; the program never waits for an answer.
function answer(id, serial, name, args) {
    if (serial > 0) V.serial = serial;
    let ok = false;
    let value = null;
    if (CALLS.indexOf(name) >= 0) {
        try {
            value = V[name].apply(null, Array.isArray(args) ? args : []);
            ok = true;
        } catch (e) {
            value = null;
        }
    }
    if (value === undefined) value = null;
    // A call that may have changed the page brings the state it leaves.
    let state = null;
    if (serial > 0 && document.body) {
        try {
            state = V.state();
        } catch (e) {
            state = null;
        }
    }
    bridge.reply(id, ok, value, state);
}
try {
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.velvaneBridge;
        bridge.call.connect(answer);
        queued.splice(0).forEach(function (name) { bridge[name](); });
        bridge.ready();
    });
} catch (e) {
}

function noteChange() {
    dirty = true;
    selectionMoved = true;
    send('changed');
    stateChanged();
}

// The page's state (command states, selection, the body, whether it changed)
// goes to the program whenever it may have changed, so that the program never
// has to ask. It is worked out before the next frame (it can take a layout of
// the whole page), once for a burst of changes, never delaying an answer to
// the program. Timers do not run in this world while the page's scripts are
// off; frames do.
let statePending = false;
function stateChanged() {
    if (statePending || !bridge) return;
    statePending = true;
    requestAnimationFrame(function () {
        statePending = false;
        if (document.body) bridge.state(V.state());
    });
}
function flush() {
    if (observer && observer.takeRecords().length && editable) noteChange();
}
