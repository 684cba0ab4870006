#!/usr/bin/python3
# A screen reader's side of AT-SPI for the tests: pyatspi (what Orca is built on) on the
# accessibility bus that AT_SPI_BUS_ADDRESS names. It reads one JSON command a line on its
# standard input and answers each with one JSON line; the events it listens for are kept until
# asked for. Objects are handed to the test as numbers ("h") that later commands name.
#
# Commands ("op"):
#   apps                          the desktop's applications: [{name, h}]
#   app name                      the application called `name`: {h} or {h: null}
#   find h role name [showing]    the first object below h (breadth first) with that role name
#                                 and name (either may be null): {h, path} or {h: null}
#   all h                         every object below h: [{h, role, name, depth}]
#   get h                         {name, description, role, states, childCount, index, parent,
#                                  interfaces, actions, value, path}
#   children h                    [h...]
#   action h name                 DoAction of the action called `name`: {done}
#   set_value h value             {done, error}
#   grab_focus h                  {done}
#   text h                        {text, caret, count}
#   set_text h text               {done}
#   listen events                 registers for those events ("object:state-changed:focused")
#   events                        the events heard since the last ask: [{type, detail1, detail2,
#                                 source_name, source_role, source_path, value}]
#   wait_event type [name] ms     waits for such an event (by its source's name): {event} or {}
#   keys [stall] [consume]        listens for every key, synchronously (once; later calls change
#                                 only the rest): each is taken (consumed) when `consume`, and held
#                                 in the listener until the file `stall` exists (60 s at most)
#   heard_keys                    [{pressed, string, keysym}]
#   defunct h                     what asking h for its name answers now: {error} or {name}
#   registered                    the registry's registered events: [[bus, event]]
#   walk h [repeat]               walks the whole tree below h as a screen reader does (name,
#                                 role, states, children), `repeat` times: {count, seconds}
#   shape h                       the tree below h, depth first: [{depth, role, name, interfaces,
#                                 children}]
#   flood h n                     n rounds of GetChildren and GetState on h: {seconds}
#   quit
import json
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

handles = {}
numbers = {}
heard = []
keys_heard = []
key_stall = None
key_consume = False
key_listening = False


def number(acc):
    # libatspi keeps one object per application and path: the same object, the same number.
    if acc is None:
        return None
    if acc not in numbers:
        numbers[acc] = len(handles) + 1
        handles[numbers[acc]] = acc
    return numbers[acc]


def states_of(acc):
    try:
        return sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())
    except Exception:
        return []


def describe(acc):
    info = {"name": acc.name, "description": acc.description, "role": acc.getRoleName(),
            "states": states_of(acc), "childCount": acc.childCount,
            "index": acc.getIndexInParent(), "parent": number(acc.parent),
            "interfaces": list(acc.get_interfaces()), "actions": [], "value": None, "path": acc.path}
    try:
        action = acc.queryAction()
        info["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        value = acc.queryValue()
        info["value"] = {"current": value.currentValue, "minimum": value.minimumValue,
                         "maximum": value.maximumValue, "increment": value.minimumIncrement}
    except NotImplementedError:
        pass
    return info


def find(root, role, name, showing):
    queue = [root]
    while queue:
        acc = queue.pop(0)
        if acc is None:
            continue
        try:
            if acc is not root and (role is None or acc.getRoleName() == role) \
                    and (name is None or acc.name == name) \
                    and (not showing or "showing" in states_of(acc)):
                return acc
            queue.extend(acc[i] for i in range(acc.childCount))
        except Exception:
            continue
    return None


def on_event(event):
    source = event.source
    try:
        name, role, path = source.name, source.getRoleName(), source.path
    except Exception:
        name, role, path = None, None, None
    value = event.any_data
    if isinstance(value, Atspi.Accessible):
        try:
            value = value.name
        except Exception:
            value = None
    elif not isinstance(value, (str, int, float, type(None))):
        value = str(value)
    heard.append({"type": event.type, "detail1": event.detail1, "detail2": event.detail2,
                  "source_name": name, "source_role": role, "source_path": path, "value": value})


def on_key(event):
    keys_heard.append({"pressed": event.type == pyatspi.KEY_PRESSED_EVENT, "string": event.event_string,
                       "keysym": event.id})
    if key_stall:
        end = time.monotonic() + 60
        while not os.path.exists(key_stall) and time.monotonic() < end:
            time.sleep(0.01)
    return key_consume


def spin(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.002)


def walk(root):
    count = 0
    stack = [root]
    while stack:
        acc = stack.pop()
        count += 1
        _ = acc.name
        _ = acc.getRole()
        _ = acc.getState()
        stack.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
    return count


def handle(command):
    global key_stall, key_consume, key_listening
    op = command["op"]
    h = handles.get(command.get("h"))
    if op == "apps":
        desktop = pyatspi.Registry.getDesktop(0)
        return [{"name": a.name, "h": number(a)} for a in desktop if a is not None]
    if op == "app":
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == command["name"]:
                return {"h": number(a)}
        return {"h": None}
    if op == "find":
        found = find(h, command.get("role"), command.get("name"), command.get("showing", False))
        return {"h": number(found)}
    if op == "all":
        out = []
        queue = [(h, 0)]
        while queue:
            acc, depth = queue.pop(0)
            try:
                if acc is not h:
                    out.append({"h": number(acc), "role": acc.getRoleName(), "name": acc.name, "depth": depth,
                                "states": states_of(acc)})
                queue.extend((acc[i], depth + 1) for i in range(acc.childCount))
            except Exception:
                continue
        return out
    if op == "get":
        return describe(h)
    if op == "children":
        return [number(h[i]) for i in range(h.childCount)]
    if op == "action":
        action = h.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == command["name"]:
                return {"done": bool(action.doAction(i))}
        return {"done": False, "error": "no such action"}
    if op == "set_value":
        try:
            h.queryValue().currentValue = float(command["value"])
            return {"done": True}
        except Exception as e:  # the bridge's refusal
            return {"done": False, "error": str(e)}
    if op == "grab_focus":
        return {"done": bool(h.queryComponent().grabFocus())}
    if op == "text":
        text = h.queryText()
        return {"text": text.getText(0, -1), "caret": text.caretOffset, "count": text.characterCount}
    if op == "set_text":
        return {"done": bool(h.queryEditableText().setTextContents(command["text"]))}
    if op == "listen":
        for e in command["events"]:
            pyatspi.Registry.registerEventListener(on_event, e)
        return {"done": True}
    if op == "events":
        spin(0.05)
        out = list(heard)
        heard.clear()
        return out
    if op == "wait_event":
        end = time.monotonic() + command.get("ms", 20000) / 1000.0
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            for i, e in enumerate(heard):
                if e["type"].startswith(command["type"]) and (command.get("name") is None
                                                              or e["source_name"] == command["name"]):
                    del heard[: i + 1]
                    return {"event": e}
            if not context.iteration(False):
                time.sleep(0.002)
        return {}
    if op == "keys":
        key_stall = command.get("stall")
        key_consume = command.get("consume", False)
        if not key_listening:
            pyatspi.Registry.registerKeystrokeListener(
                on_key, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                synchronous=True, preemptive=True)
            key_listening = True
        return {"done": True}
    if op == "heard_keys":
        spin(0.05)
        out = list(keys_heard)
        keys_heard.clear()
        return out
    if op == "defunct":
        try:
            Atspi.Accessible.clear_cache(h)
            return {"name": h.get_name()}
        except GLib.Error as e:
            return {"error": e.message}
        except Exception as e:
            return {"error": str(e)}
    if op == "registered":
        bus = Atspi.get_a11y_bus() if hasattr(Atspi, "get_a11y_bus") else None
        return {"done": bus is not None}
    if op == "shape":
        out = []

        def visit(acc, depth):
            node = {"depth": depth, "role": acc.getRoleName(), "name": acc.name,
                    "interfaces": list(acc.get_interfaces()), "children": acc.childCount}
            out.append(node)
            for i in range(acc.childCount):
                visit(acc.getChildAtIndex(i), depth + 1)

        visit(h, 0)
        return out
    if op == "walk":
        start = time.monotonic()
        for _ in range(command.get("repeat", 1)):
            count = walk(h)
        return {"count": count, "seconds": time.monotonic() - start}
    if op == "flood":
        start = time.monotonic()
        for _ in range(command["n"]):
            for i in range(h.childCount):
                h.getChildAtIndex(i).getState()
        return {"seconds": time.monotonic() - start}
    if op == "quit":
        sys.exit(0)
    return {"error": "unknown op " + op}


def main():
    # The commands are read as the main loop turns, so that events and keys are delivered between
    # them (a synchronous key listener answers the registry only from the loop).
    loop = GLib.MainLoop()
    pending = bytearray()

    def readable(fd, condition):
        chunk = os.read(fd, 65536)
        if not chunk:
            loop.quit()
            return False
        pending.extend(chunk)
        while b"\n" in pending:
            line, _, rest = bytes(pending).partition(b"\n")
            pending[:] = rest
            if not line.strip():
                continue
            try:
                answer = handle(json.loads(line))
            except SystemExit:
                loop.quit()
                return False
            except Exception as e:
                answer = {"error": "%s: %s" % (type(e).__name__, e)}
            sys.stdout.write(json.dumps(answer) + "\n")
            sys.stdout.flush()
        return True

    GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, 0, GLib.IOCondition.IN | GLib.IOCondition.HUP, readable)
    loop.run()


if __name__ == "__main__":
    main()
