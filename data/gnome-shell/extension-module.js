// GNOME Shell 45 and later load an extension as a module: the bridge does the work.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import St from 'gi://St';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {VerbaloomBridge} from './bridge.js';

export default class VerbaloomExtension extends Extension {
    enable() {
        this._bridge = new VerbaloomBridge({Gio, GLib, Meta, St}, global, Main,
            this.metadata['verbaloom-executables']);
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}
