// How the GNOME Shell extension reads a selection whose owner is another program, which it
// cannot trust to answer, to answer once, or to keep its offer while it is read. The Shell's
// clipboard is a fake that plays each owner; the extension's code is the built module.
//
//   gjs -m bridge_selection_test.js BUILT_MODULE_BRIDGE_JS
import GLib from 'gi://GLib';
import System from 'system';

const [bridgePath] = ARGV;
const {VerbaloomBridge} = await import(`file://${bridgePath}`);

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const TEXT_TYPES = ['text/plain;charset=utf-8', 'text/plain'];

// The Shell's clipboard as the extension sees it: the owner's types, and each read answered
// by `answer(mimeType, reads)`: bytes, null, or undefined for never.
class FakeClipboard {
    constructor(types, answer) {
        this.types = types;
        this.answer = answer;
        this.asked = [];
    }

    get_mimetypes(_type) {
        return this.types;
    }

    get_content(_type, mimeType, callback) {
        this.asked.push(mimeType);
        const reply = this.answer(mimeType, this.asked.length);
        if (reply === undefined)
            return;
        GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            callback(this, reply === null ? null : new GLib.Bytes(encoder.encode(reply)));
            return GLib.SOURCE_REMOVE;
        });
    }
}

function makeBridge(clipboard) {
    const St = {ClipboardType: {PRIMARY: 0, CLIPBOARD: 1}, Clipboard: {get_default: () => clipboard}};
    return new VerbaloomBridge({GLib, St}, null, null, []);
}

// Reads the primary selection; `during(bridge, clipboard)` plays the owner's moves. Returns
// what was read (text by type), how often the reply came and how long it took.
function read(clipboard, during = () => {}) {
    const bridge = makeBridge(clipboard);
    const loop = new GLib.MainLoop(null, false);
    const started = GLib.get_monotonic_time();
    let result = null;
    let replies = 0;
    let elapsedMs = 0;
    bridge._readSelection('primary', found => {
        replies += 1;
        result = Object.fromEntries(Object.entries(found).map(([k, v]) => [k, decoder.decode(v)]));
        elapsedMs = (GLib.get_monotonic_time() - started) / 1000;
        // A second reply would show within this time.
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, 150, () => {
            loop.quit();
            return GLib.SOURCE_REMOVE;
        });
    });
    during(bridge, clipboard);
    GLib.timeout_add(GLib.PRIORITY_DEFAULT, 3000, () => {
        loop.quit();
        return GLib.SOURCE_REMOVE;
    });
    loop.run();
    return {result, replies, elapsedMs, asked: clipboard.asked.length};
}

// An owner that replaces its offer in GTK 4's steps (no owner, an owner without types, the
// new offer) `afterMs` after the read began.
function replaceOffer(afterMs, text) {
    return (bridge, clipboard) => {
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, afterMs, () => {
            clipboard.types = [];
            bridge._ownerChanged('primary');
            bridge._ownerChanged('primary');
            clipboard.types = TEXT_TYPES;
            clipboard.answer = () => text;
            bridge._ownerChanged('primary');
            return GLib.SOURCE_REMOVE;
        });
    };
}

const cases = [
    {
        what: 'an owner that answers',
        clipboard: () => new FakeClipboard([...TEXT_TYPES, 'image/png'], () => 'kilo'),
        expect: {'text/plain;charset=utf-8': 'kilo', 'text/plain': 'kilo'},
        maxAsked: 2,
    },
    {
        what: 'an offer replaced after its empty answer',
        clipboard: () => new FakeClipboard(TEXT_TYPES, () => ''),
        during: replaceOffer(20, 'lima'),
        expect: {'text/plain;charset=utf-8': 'lima', 'text/plain': 'lima'},
    },
    {
        what: 'an offer replaced before it answers with nothing',
        clipboard: () => new FakeClipboard(TEXT_TYPES, (_type, n) => n <= 2 ? null : 'mike'),
        during: (bridge, clipboard) => {
            bridge._ownerChanged('primary');
            clipboard.answer = () => 'mike';
        },
        expect: {'text/plain;charset=utf-8': 'mike', 'text/plain': 'mike'},
    },
    {
        what: 'no owner, and none comes',
        clipboard: () => new FakeClipboard([], () => 'never asked'),
        expect: {},
        maxAsked: 0,
    },
    {
        what: 'an owner that never answers',
        clipboard: () => new FakeClipboard(TEXT_TYPES, () => undefined),
        expect: {},
        minMs: 450,
    },
    {
        what: 'an owner that answers one type only',
        clipboard: () => new FakeClipboard(TEXT_TYPES, type => type === 'text/plain' ? 'november' : undefined),
        expect: {'text/plain': 'november'},
        minMs: 450,
    },
    {
        what: 'an owner that keeps replacing an empty offer',
        clipboard: () => new FakeClipboard(TEXT_TYPES, () => ''),
        during: (bridge, _clipboard) => {
            GLib.timeout_add(GLib.PRIORITY_DEFAULT, 5, () => {
                bridge._ownerChanged('primary');
                return GLib.SOURCE_CONTINUE;
            });
        },
        expect: {},
        maxAsked: 8,
    },
];

let failures = 0;
for (const c of cases) {
    const clipboard = c.clipboard();
    const {result, replies, elapsedMs, asked} = read(clipboard, c.during);
    const problems = [];
    if (JSON.stringify(result) !== JSON.stringify(c.expect))
        problems.push(`read ${JSON.stringify(result)}, expected ${JSON.stringify(c.expect)}`);
    if (replies !== 1)
        problems.push(`${replies} replies`);
    // The translator gives up after its own wait: the extension answers within it.
    if (elapsedMs > 700)
        problems.push(`answered after ${elapsedMs} ms`);
    if (c.minMs !== undefined && elapsedMs < c.minMs)
        problems.push(`answered after ${elapsedMs} ms, before the wait was over`);
    if (c.maxAsked !== undefined && asked > c.maxAsked)
        problems.push(`asked the owner ${asked} times`);
    print(`${problems.length ? 'FAIL' : 'ok'}: ${c.what}${problems.length ? `: ${problems.join('; ')}` : ''}`);
    failures += problems.length ? 1 : 0;
}
System.exit(failures ? 1 : 0);
