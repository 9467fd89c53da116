"""Reading and driving the program's windows through AT-SPI, as a screen reader does.

AT-SPI binds to one session bus per process, so one test process drives one Session's
accessibility at a time; that is how the tests are laid out (one session per test file).
"""

import os
import warnings

from .wait import wait_until

_bound_to = None


def _atspi(env):
    global _bound_to
    if _bound_to is None:
        # The library reads the display and session bus from the environment when it starts.
        os.environ["DISPLAY"] = env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        warnings.filterwarnings("ignore", category=DeprecationWarning, module=__name__)
        warnings.filterwarnings("ignore", category=ImportWarning)
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi

        Atspi.init()
        _bound_to = env["DBUS_SESSION_BUS_ADDRESS"]
    elif _bound_to != env["DBUS_SESSION_BUS_ADDRESS"]:
        raise RuntimeError("AT-SPI is already bound to another session in this process")
    from gi.repository import Atspi

    return Atspi


class Node:
    """One accessible object: a window, a widget, a menu item."""

    def __init__(self, atspi, acc):
        self._atspi = atspi
        self.acc = acc

    def __repr__(self):
        return f"<{self.acc.get_role_name()} {self.name!r}>"

    @property
    def name(self):
        return self.acc.get_name() or ""

    @property
    def role(self):
        """The role as its number (an Atspi.Role): the names changed between releases (a
        push button is "push button" in at-spi2-core 2.46 and "button" in 2.56, in the
        display name and the enumeration's nick alike); the numbers did not."""
        return self.acc.get_role()

    def _role_number(self, role):
        """A role given as a name ("push button", "combo box") or as a number."""
        if isinstance(role, str):
            return getattr(self._atspi.Role, role.upper().replace(" ", "_"))
        return role

    def children(self):
        count = self.acc.get_child_count()
        kids = (self.acc.get_child_at_index(i) for i in range(max(count, 0)))
        return [Node(self._atspi, k) for k in kids if k is not None]

    def walk(self, limit=5000):
        stack, seen = [self], 0
        while stack and seen < limit:
            node = stack.pop()
            seen += 1
            yield node
            try:
                stack.extend(reversed(node.children()))
            except Exception:  # noqa: BLE001 - a widget may vanish while we look
                continue

    def labels(self):
        """Names of the labels that describe this object (how a screen reader introduces it)."""
        names = []
        for relation in self.acc.get_relation_set() or []:
            if relation.get_relation_type() == self._atspi.RelationType.LABELLED_BY:
                names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
        return names

    def find(self, name=None, role=None, contains=None, labelled=None, described=None):
        """The first descendant (or self) matching every criterion given, or None: an exact
        name, a role, a substring of its name or text, the name of a label describing it, its
        exact description (a drop-down's name is its current choice)."""
        role = self._role_number(role) if role is not None else None
        for node in self.walk():
            try:
                if name is not None and node.name != name:
                    continue
                if labelled is not None and labelled not in node.labels():
                    continue
                if described is not None and node.description() != described:
                    continue
                if contains is not None and contains not in node.name and contains not in node.text():
                    continue
                if role is not None and node.role != role:
                    continue
                return node
            except Exception:  # noqa: BLE001
                continue
        return None

    def description(self):
        return self.acc.get_description() or ""

    def states(self):
        return {s.value_nick for s in self.acc.get_state_set().get_states()}

    def text(self):
        """The text a screen reader reads for this object ("" when it has no text)."""
        iface = self.acc.get_text_iface()
        if iface is None:
            return ""
        return self._atspi.Text.get_text(iface, 0, self._atspi.Text.get_character_count(iface))

    def text_attributes(self, offset=0):
        """Attributes of the text run at offset (font family and size among them)."""
        iface = self.acc.get_text_iface()
        attrs = dict(self._atspi.Text.get_default_attributes(iface) or {})
        if self._atspi.Text.get_character_count(iface) > offset:
            run = self._atspi.Text.get_text_attributes(iface, offset)
            attrs.update(run[0] if isinstance(run, tuple) else run)
        return attrs

    def actions(self):
        iface = self.acc.get_action_iface()
        if iface is None:
            return []
        return [self._atspi.Action.get_action_name(iface, i) for i in range(self._atspi.Action.get_n_actions(iface))]

    def act(self, action=None):
        """Performs a named action (or the first one): press a button, toggle a check box."""
        iface = self.acc.get_action_iface()
        names = self.actions()
        if not names:
            raise RuntimeError(f"{self!r} offers no action")
        index = names.index(action) if action is not None else 0
        return self._atspi.Action.do_action(iface, index)

    def extents(self):
        """(x, y, width, height) on the screen."""
        rect = self._atspi.Component.get_extents(self.acc.get_component_iface(), self._atspi.CoordType.SCREEN)
        return rect.x, rect.y, rect.width, rect.height

    def focus(self):
        return self._atspi.Component.grab_focus(self.acc.get_component_iface())

    def value(self):
        return self._atspi.Value.get_current_value(self.acc.get_value_iface())

    def set_value(self, value):
        return self._atspi.Value.set_current_value(self.acc.get_value_iface(), float(value))


class Accessibility:
    def __init__(self, env):
        self.env = env

    def _desktop(self):
        atspi = _atspi(self.env)
        return atspi, atspi.get_desktop(0)

    def _application(self, pid):
        atspi, desktop = self._desktop()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                return Node(atspi, app)
        return None

    def application(self, pid, timeout=None):
        """The accessible application of process pid, once it has registered."""
        return wait_until(lambda: self._application(pid), f"process {pid} on the accessibility bus", timeout)

    def find(self, pid, **criteria):
        """The first object of process pid matching criteria (see Node.find), or None."""
        app = self._application(pid)
        return app.find(**criteria) if app is not None else None

    def wait_find(self, pid, timeout=None, **criteria):
        """Like find, waiting until such an object exists."""
        return wait_until(
            lambda: self.find(pid, **criteria),
            f"an accessible object {criteria} in process {pid}",
            timeout,
        )
