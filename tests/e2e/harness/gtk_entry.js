// A GTK 4 window with one entry holding the text given, all of it selected: a native
// Wayland program whose selection the GNOME tests read. It prints "shown" once on screen.
imports.gi.versions.Gtk = '4.0';
const {Gtk} = imports.gi;

const text = ARGV[0] ?? 'selected words';
const app = new Gtk.Application({application_id: 'app.verbaloom.TestEntry'});
app.connect('activate', () => {
    const window = new Gtk.ApplicationWindow({application: app, title: 'entry fixture'});
    const entry = new Gtk.Entry({text});
    window.set_child(entry);
    window.present();
    entry.grab_focus();
    // The selection becomes the primary selection only once the window has the keyboard:
    // GTK offers it with the serial of an input event. GNOME 43 activates a new window, and
    // the activation is enough; GNOME 48 may not say so, and a key sent to the window is.
    const select = () => {
        entry.select_region(0, 0);
        entry.select_region(0, -1);
    };
    window.connect('notify::is-active', () => {
        if (window.is_active)
            select();
    });
    const keys = new Gtk.EventControllerKey();
    keys.connect('key-released', select);
    window.add_controller(keys);
    print('shown');
});
app.run([]);
