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
    // GTK offers it with the serial of the keyboard's arrival.
    window.connect('notify::is-active', () => {
        if (!window.is_active)
            return;
        entry.select_region(0, 0);
        entry.select_region(0, -1);
        print('active');
    });
    print('shown');
});
app.run([]);
