#!/usr/bin/python3
# A GTK 3 window whose accessible tree has the shape the first argument's JSON file describes
# (atspi_client.py's "shape" of a window: depth first, each node's depth, role, name, interfaces
# and number of children), as GTK's own bridge (libatk-adaptor) exports it: the peer a walk of our
# window is timed beside. Each node becomes a widget that offers the same interfaces (a scale for
# a value, an entry for editable text, a label for text, a button for an action, a box for
# children, else a drawing area), with the node's role and name on its accessible. GTK holds a
# window's content in one child of its own: a box, one object more at the top. The window is
# titled by the second argument; "READY" is printed once it is shown.
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Atk", "1.0")
from gi.repository import Atk, GLib, Gtk  # noqa: E402


def widget_for(node):
    interfaces = node["interfaces"]
    if node["children"] > 0:
        widget = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    elif "Value" in interfaces:
        widget = Gtk.Scale.new_with_range(Gtk.Orientation.HORIZONTAL, 0, 100, 1)
    elif "EditableText" in interfaces:
        widget = Gtk.Entry()
    elif "Text" in interfaces:
        widget = Gtk.Label(label=node["name"])
    elif "Action" in interfaces:
        widget = Gtk.Button()
    else:
        widget = Gtk.DrawingArea()
        widget.set_size_request(4, 4)
    accessible = widget.get_accessible()
    role = Atk.role_for_name(node["role"])
    accessible.set_role(role if role != Atk.Role.INVALID else Atk.Role.UNKNOWN)
    accessible.set_name(node["name"])
    return widget


def build(nodes):
    # nodes[0] is the window; the rest, depth first, go into boxes that mirror their parents.
    window = Gtk.Window(title=sys.argv[2])
    top = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    window.add(top)
    stack = [(nodes[0]["depth"], top)]
    for node in nodes[1:]:
        while stack and stack[-1][0] >= node["depth"]:
            stack.pop()
        widget = widget_for(node)
        stack[-1][1].pack_start(widget, False, False, 0)
        if node["children"] > 0:
            stack.append((node["depth"], widget))
    return window


def main():
    with open(sys.argv[1]) as f:
        nodes = json.load(f)
    window = build(nodes)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def ready():
        print("READY", flush=True)
        return False

    GLib.timeout_add(200, ready)
    # Ends when its input closes.
    GLib.io_add_watch(sys.stdin, GLib.IO_HUP | GLib.IO_IN, lambda *a: Gtk.main_quit() if not sys.stdin.read(1) else True)
    Gtk.main()


if __name__ == "__main__":
    main()
