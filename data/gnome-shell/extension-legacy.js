// GNOME Shell 43 and 44 load an extension as a script: the bridge does the work.
const {Gio, GLib, Meta, St} = imports.gi;
const Main = imports.ui.main;
const Me = imports.misc.extensionUtils.getCurrentExtension();

let bridge = null;

function init() {}

function enable() {
    bridge = new Me.imports.bridge.VerbaloomBridge({Gio, GLib, Meta, St}, global, Main,
        Me.metadata['verbaloom-executables']);
    bridge.enable();
}

function disable() {
    bridge.disable();
    bridge = null;
}
