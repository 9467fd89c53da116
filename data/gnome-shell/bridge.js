// What the Verbaloom extension does inside GNOME Shell, for every Shell version: the two
// entry files (extension-legacy.js for GNOME 43 and 44, extension-module.js for 45 and
// later) only hand it the libraries and the Shell's objects. The build appends the one line
// that makes it a module where the Shell loads modules.
//
// GNOME lets no program watch the keyboard or read another program's selection; the Shell
// can. Mutter's "locate pointer" key is a bare-modifier tap detector (told by keycode, so
// left and right differ; cancelled by any other key; fired on release; the key still goes
// through), so the extension points it at the key the translator asks for and reports each
// tap to the translator, which keeps its own double-press timing. The selection and the
// clipboard are user data that Wayland keeps from other programs: only the running
// translator, started from an executable this extension was built to trust, is answered.

var BUS_NAME = 'app.verbaloom.GnomeShell';
var OBJECT_PATH = '/app/verbaloom/GnomeShell';
var INTERFACE_NAME = 'app.verbaloom.GnomeShell';
var PROGRAM_BUS_NAME = 'app.verbaloom.Verbaloom';
var PROGRAM_OBJECT_PATH = '/app/verbaloom/Verbaloom';
var PROGRAM_HOTKEY_INTERFACE = 'app.verbaloom.Hotkey';
var ACCESS_DENIED = 'app.verbaloom.GnomeShell.Error.AccessDenied';
var UNKNOWN_KEY = 'app.verbaloom.GnomeShell.Error.UnknownKey';

// The translator waits this long for a selection's owner; so does the extension.
var SELECTION_WAIT_MS = 500;
// Readings of a selection whose owner keeps changing while it is read, within that wait.
var SELECTION_ATTEMPTS = 4;
// How long an empty reading waits for the owner's next offer before it counts as empty.
var SELECTION_SETTLE_MS = 100;
// What is read of a selection: the text in each form the translator takes, and the marks
// that tell it the content is its own copy or a password.
var SELECTION_TYPES = [
    'text/plain;charset=utf-8', 'UTF8_STRING', 'text/plain', 'STRING',
    'application/x-verbaloom-copy', 'x-kde-passwordManagerHint',
];
// The keys the translator can ask for, all of which Mutter's tap detector takes.
var TAP_KEYS = ['Shift_L', 'Control_L', 'Super_L'];

var INTERFACE_XML = `<node>
  <interface name="${INTERFACE_NAME}">
    <method name="SetHotkey"><arg type="s" name="key" direction="in"/></method>
    <method name="Selection">
      <arg type="s" name="which" direction="in"/>
      <arg type="a{say}" name="pasteboard" direction="out"/>
    </method>
    <method name="Raise"/>
    <signal name="ClipboardChanged"/>
  </interface>
</node>`;

var VerbaloomBridge = class VerbaloomBridge {
    // gi: {Gio, GLib, Meta, St}; shellGlobal: the Shell's `global`; main: the Shell's ui/main
    // module; executables: the paths of the translator this copy of the extension answers
    // (from its metadata).
    constructor(gi, shellGlobal, main, executables) {
        this._gi = gi;
        this._global = shellGlobal;
        this._main = main;
        this._executables = Array.isArray(executables) ? executables.filter(p => typeof p === 'string') : [];
        this._owner = null;
        this._trusted = null;
        this._chosenKey = '';
        this._saved = null;
        this._ownerChanges = {primary: 0, clipboard: 0};
        this._ownerWaiters = [];
    }

    enable() {
        const {Gio, Meta} = this._gi;
        this._bus = Gio.DBus.session;
        this._mutter = new Gio.Settings({schema_id: 'org.gnome.mutter'});
        // A Shell that ended without disabling us (a crash, a kill) left our key in place.
        this._restoreKeptKeys();
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._exported.export(this._bus, OBJECT_PATH);
        this._ownerWatch = Gio.bus_watch_name_on_connection(this._bus, PROGRAM_BUS_NAME,
            Gio.BusNameWatcherFlags.NONE,
            (_connection, _name, owner) => this._programAppeared(owner),
            () => this._programAppeared(null));
        this._tapHandler = this._global.connect('locate-pointer', () => this._tap());
        this._selection = this._global.display.get_selection();
        this._ownerChangedHandler = this._selection.connect('owner-changed', (_selection, type, _source) => {
            if (type === Meta.SelectionType.SELECTION_PRIMARY)
                this._ownerChanged('primary');
            else if (type === Meta.SelectionType.SELECTION_CLIPBOARD)
                this._ownerChanged('clipboard');
        });
        // Last: the name tells the translator that everything above is in place.
        this._nameOwnership = Gio.bus_own_name_on_connection(this._bus, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        const {Gio} = this._gi;
        this._restoreKeys();
        Gio.bus_unown_name(this._nameOwnership);
        Gio.bus_unwatch_name(this._ownerWatch);
        this._global.disconnect(this._tapHandler);
        this._selection.disconnect(this._ownerChangedHandler);
        this._exported.unexport();
        this._exported = null;
        this._mutter = null;
        this._selection = null;
    }

    // A new translator (or none): nothing it was granted carries over, and a translator that
    // went away, however it ended, leaves the user's keys as they were.
    _programAppeared(owner) {
        this._owner = owner;
        this._trusted = null;
        if (owner === null)
            this._restoreKeys();
    }

    // --- the bus interface; every method answers the verified translator only ---

    SetHotkeyAsync([key], invocation) {
        this._verified(invocation, () => {
            if (key !== '' && !TAP_KEYS.includes(key)) {
                invocation.return_dbus_error(UNKNOWN_KEY, `no tap detector for ${key}`);
                return;
            }
            this._chooseKey(key);
            invocation.return_value(null);
        });
    }

    SelectionAsync([which], invocation) {
        this._verified(invocation, () => {
            const {GLib, St} = this._gi;
            const kind = which === 'clipboard' ? 'clipboard' : 'primary';
            this._readSelection(kind, found => {
                invocation.return_value(new GLib.Variant('(a{say})', [found]));
            });
        });
    }

    RaiseAsync(_parameters, invocation) {
        this._verified(invocation, pid => {
            const window = this._global.get_window_actors()
                .map(actor => actor.get_meta_window())
                .find(w => w && w.get_pid() === pid && !w.is_skip_taskbar());
            // As the Shell's own window list does: a bare activate() moves Mutter's focus on
            // GNOME 48 without giving the window the keyboard.
            if (window)
                this._main.activateWindow(window);
            invocation.return_value(null);
        });
    }

    // Runs `then(pid)` when the caller owns the translator's name and runs a trusted
    // executable; otherwise refuses the call. A connection once checked stays trusted until
    // the name changes hands: unique names are never given out twice.
    _verified(invocation, then) {
        const sender = invocation.get_sender();
        if (this._owner === null || sender !== this._owner) {
            invocation.return_dbus_error(ACCESS_DENIED, 'only the running translator is answered');
            return;
        }
        if (this._trusted !== null && this._trusted.sender === sender) {
            then(this._trusted.pid);
            return;
        }
        const {Gio, GLib} = this._gi;
        this._bus.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [sender]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
                let pid = null;
                try {
                    [pid] = connection.call_finish(result).deepUnpack();
                } catch (e) {
                    pid = null;
                }
                if (pid === null || sender !== this._owner || !this._runsTrustedExecutable(pid)) {
                    invocation.return_dbus_error(ACCESS_DENIED, 'only the installed translator is answered');
                    return;
                }
                this._trusted = {sender, pid};
                then(pid);
            });
    }

    _runsTrustedExecutable(pid) {
        try {
            const path = this._gi.GLib.file_read_link(`/proc/${pid}/exe`);
            return this._executables.includes(path);
        } catch (e) {
            return false;
        }
    }

    // --- the hotkey ---

    // Points Mutter's tap detector at `key` ('' for none), keeping the user's own values to
    // put back. Super_L first belongs to the overview key, which takes it and opens the
    // overview: it is switched off while Super_L is chosen.
    _chooseKey(key) {
        if (key === this._chosenKey)
            return;
        this._restoreKeys();
        if (key === '')
            return;
        this._saved = {
            locatePointerKey: this._mutter.get_string('locate-pointer-key'),
            overlayKey: this._mutter.get_string('overlay-key'),
            chosenKey: key,
        };
        // Kept on disk before the settings change: the Shell may end at any moment after.
        this._keepSavedKeys();
        this._mutter.set_string('locate-pointer-key', key);
        if (key === 'Super_L' && this._saved.overlayKey === 'Super_L')
            this._mutter.set_string('overlay-key', '');
        this._chosenKey = key;
    }

    // The user's values come back unless the user has changed them since.
    _restoreKeys() {
        if (this._saved !== null && this._mutter !== null) {
            this._putBack(this._saved);
            this._forgetSavedKeys();
        }
        this._saved = null;
        this._chosenKey = '';
    }

    _putBack(saved) {
        if (this._mutter.get_string('locate-pointer-key') === saved.chosenKey)
            this._mutter.set_string('locate-pointer-key', saved.locatePointerKey);
        if (saved.chosenKey === 'Super_L' && saved.overlayKey === 'Super_L' &&
            this._mutter.get_string('overlay-key') === '')
            this._mutter.set_string('overlay-key', saved.overlayKey);
    }

    // --- the user's values on disk, for as long as ours are in place ---

    _savedKeysFile() {
        const {GLib} = this._gi;
        return GLib.build_filenamev([GLib.get_user_state_dir(), 'verbaloom', 'gnome-shell-keys.json']);
    }

    _keepSavedKeys() {
        const {GLib} = this._gi;
        const path = this._savedKeysFile();
        try {
            GLib.mkdir_with_parents(GLib.path_get_dirname(path), 0o700);
            GLib.file_set_contents(path, JSON.stringify(this._saved));
        } catch (e) {
            logError(e, 'Verbaloom: the user\'s keys are kept in memory only');
        }
    }

    _forgetSavedKeys() {
        try {
            this._gi.Gio.File.new_for_path(this._savedKeysFile()).delete(null);
        } catch (e) {
            // Never written, or gone already.
        }
    }

    // Reads what the file holds as hostile (the user's own folder, but any program of the
    // user's may have written it): only key names Mutter knows of are set.
    _restoreKeptKeys() {
        let saved = null;
        try {
            const [, bytes] = this._gi.GLib.file_get_contents(this._savedKeysFile());
            saved = JSON.parse(new TextDecoder().decode(bytes));
        } catch (e) {
            return;
        }
        const isName = value => typeof value === 'string' && value.length <= 64 && /^[A-Za-z0-9_]*$/.test(value);
        if (saved !== null && typeof saved === 'object' && TAP_KEYS.includes(saved.chosenKey) &&
            isName(saved.locatePointerKey) && isName(saved.overlayKey))
            this._putBack(saved);
        this._forgetSavedKeys();
    }

    _tap() {
        if (this._chosenKey === '' || this._trusted === null || this._trusted.sender !== this._owner)
            return;
        const {Gio, GLib} = this._gi;
        this._bus.call(this._owner, PROGRAM_OBJECT_PATH, PROGRAM_HOTKEY_INTERFACE, 'Tap',
            new GLib.Variant('(s)', [this._chosenKey]), null, Gio.DBusCallFlags.NO_AUTO_START, -1, null,
            (connection, result) => {
                try {
                    connection.call_finish(result);
                } catch (e) {
                    // The translator went away between the tap and the call: nothing to count.
                }
            });
    }

    // --- the selections ---

    // Reads the text forms of a selection ('primary' or 'clipboard'); `done` gets what came
    // within the wait, as an object of MIME type to bytes, once. A program may offer its
    // selection anew while it is read (GTK 4 does so on a Shift key, the very key of the
    // hotkey): the replaced offer answers with nothing, and the new one comes in steps (no
    // owner, an owner without types, the offer). An empty reading, or none, waits a moment
    // for the owner's next offer and reads that.
    _readSelection(kind, done) {
        const {GLib, St} = this._gi;
        const clipboard = St.Clipboard.get_default();
        const type = kind === 'clipboard' ? St.ClipboardType.CLIPBOARD : St.ClipboardType.PRIMARY;
        let found = {};
        let finished = false;
        let attempts = 0;
        let timer = 0;
        const finish = () => {
            if (finished)
                return;
            finished = true;
            if (timer !== 0)
                GLib.source_remove(timer);
            done(found);
        };
        timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SELECTION_WAIT_MS, () => {
            timer = 0;
            finish();
            return GLib.SOURCE_REMOVE;
        });
        // Waits for the owner's next offer, or counts what there is as all there is.
        const settle = () => {
            this._whenOwnerChanges(kind, SELECTION_SETTLE_MS, changed => {
                if (finished)
                    return;
                if (changed)
                    attempt();
                else
                    finish();
            });
        };
        const attempt = () => {
            const wanted = clipboard.get_mimetypes(type).filter(t => SELECTION_TYPES.includes(t));
            // No owner, or one that has not offered its types yet (a new offer's first step).
            if (wanted.length === 0) {
                settle();
                return;
            }
            attempts += 1;
            const owner = this._ownerChanges[kind];
            // What came so far is what the wait's end hands over.
            const reading = {};
            found = reading;
            let pending = wanted.length;
            const answered = () => {
                if (Object.keys(reading).length > 0 || attempts >= SELECTION_ATTEMPTS)
                    finish();
                else if (this._ownerChanges[kind] !== owner)
                    attempt();
                else
                    // The replaced offer may have answered before its new one reached the Shell.
                    settle();
            };
            for (const mimeType of wanted) {
                clipboard.get_content(type, mimeType, (_clipboard, bytes) => {
                    if (finished)
                        return;
                    if (bytes !== null && bytes.get_size() > 0)
                        reading[mimeType] = bytes.get_data();
                    pending -= 1;
                    if (pending === 0)
                        answered();
                });
            }
        };
        attempt();
    }

    _ownerChanged(kind) {
        this._ownerChanges[kind] += 1;
        const waiters = this._ownerWaiters.filter(w => w.kind === kind);
        this._ownerWaiters = this._ownerWaiters.filter(w => w.kind !== kind);
        waiters.forEach(w => w.changed());
        if (kind === 'clipboard')
            this._clipboardChanged();
    }

    // Runs `then(true)` at the next change of the selection's owner, or `then(false)` after
    // `ms` without one.
    _whenOwnerChanges(kind, ms, then) {
        const {GLib} = this._gi;
        const waiter = {kind};
        const timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
            this._ownerWaiters = this._ownerWaiters.filter(w => w !== waiter);
            then(false);
            return GLib.SOURCE_REMOVE;
        });
        waiter.changed = () => {
            GLib.source_remove(timer);
            then(true);
        };
        this._ownerWaiters.push(waiter);
    }

    // Told to the translator alone, and only once it has been verified.
    _clipboardChanged() {
        if (this._trusted === null || this._trusted.sender !== this._owner)
            return;
        this._bus.emit_signal(this._owner, OBJECT_PATH, INTERFACE_NAME, 'ClipboardChanged', null);
    }
};
