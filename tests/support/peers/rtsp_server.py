"""Test peer: an RTSP server that serves an H.264 stream made by ffmpeg.

  rtsp_server.py [--late <status file>] <port> <user> <secret> [<lavfi source>]

Serves "/" on 127.0.0.1:<port>, over RTP (UDP or interleaved in the RTSP connection, as the
client asks), to a client that gives the basic account <user>:<secret>; any other client is
refused as unauthorised. The stream is the lavfi source (testsrc2=size=320x240:rate=30 unless
named) encoded by Debian's ffmpeg with libx264 (ultrafast, zero latency, one slice a picture), a
key picture with its parameter sets every 30 pictures, fed to the server on a pipe and shared by
every client. (With zero latency's sliced threads a key picture came in several slices, and the
payloader put the parameter sets again before each of them: a client's demuxer then took each
slice for a picture of its own, and showed the key picture as several, each mostly concealed.) The
server times the pictures from the source's rate (h264parse counts them), not from when it reads
them off the pipe: stamped on reading, the pipeline of a loaded machine now and then stopped
sending to a client over UDP and stopped reading the pipe.
Prints "READY <port>" once it listens, and stops (with its ffmpeg) on SIGTERM.

With --late the stream starts late, as a console's that answers a client at once and sends its
first pictures some time after: the server gets the stream's first picture, which a client of
the peer's own plays (the server describes a stream only once it has a picture), and no more
until the peer is sent SIGUSR1; from then on the stream goes on from the encoder's next key
picture (what the encoder made in between is dropped). A client of a test's meets the stream
described and nothing sent. The status file gets the line "ready" once the peer's own
client plays, "play" after each request to play of another client, "started" at the signal and
"sending" with the first picture after it, which a test's failure can tell.

Needs Debian's python3 with python3-gi, gir1.2-gst-rtsp-server-1.0, gstreamer1.0-rtsp and
gstreamer1.0-plugins-good and -bad (scripts/packages.txt).
"""
import base64
import os
import re
import signal
import socket
import subprocess
import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402


# Each picture of the encoder's stream begins with an access unit delimiter (x264's aud=1); a key
# picture's is followed by the parameter sets.
DELIMITER = b"\x00\x00\x00\x01\x09"
KEY_START = b"\x00\x00\x00\x01\x67"


def relay_late(source_fd, sink_fd, started, note):
    """Copies the stream from source_fd to sink_fd: its first picture at once, then (once
    `started` is set) everything from the next key picture on, which it notes as "sending"."""
    pending = b""
    pictures = 0
    held = False
    while True:
        chunk = os.read(source_fd, 1 << 16)
        if not chunk:
            break
        pending += chunk
        # A picture is whole once the next one's delimiter has come.
        while True:
            end = pending.find(DELIMITER, len(DELIMITER))
            if end < 0:
                break
            picture, pending = pending[:end], pending[end:]
            pictures += 1
            if pictures == 1:
                # The server's parser hands a picture on once the next one's units have begun:
                # a key picture's delimiter and the start of its parameter sets, with which the
                # held stream goes on.
                os.write(sink_fd, picture + DELIMITER + b"\x10" + KEY_START)
                held = True
            elif held:
                if started.is_set() and picture[:len(DELIMITER)] == DELIMITER and picture[6:11] == KEY_START:
                    os.write(sink_fd, picture[11:])
                    held = False
                    note("sending")
            else:
                os.write(sink_fd, picture)


def take_first_picture(port, user, secret):
    """Plays the stream as a client of the server's own, over TCP, which takes the first picture
    (the server describes a stream only once it has one), and reads what follows for as long as
    the server runs. Returns once the server has answered the request to play."""
    connection = socket.create_connection(("127.0.0.1", int(port)))
    account = base64.b64encode(("%s:%s" % (user, secret)).encode()).decode()
    received = [b""]

    def ask(sequence, method, url, headers=""):
        connection.sendall(("%s %s RTSP/1.0\r\nCSeq: %d\r\nAuthorization: Basic %s\r\n%s\r\n"
                            % (method, url, sequence, account, headers)).encode())
        while b"\r\n\r\n" not in received[0]:
            received[0] += connection.recv(1 << 16)
        head, rest = received[0].split(b"\r\n\r\n", 1)
        fields = {}
        for line in head.decode("latin-1").split("\r\n")[1:]:
            name, _, value = line.partition(":")
            fields[name.strip().lower()] = value.strip()
        length = int(fields.get("content-length", "0"))
        while len(rest) < length:
            rest += connection.recv(1 << 16)
        received[0] = rest[length:]
        if " 200 " not in head.decode("latin-1").split("\r\n")[0] + " ":
            raise RuntimeError("%s was answered %r" % (method, head[:80]))
        return fields, rest[:length].decode("latin-1")

    base = "rtsp://127.0.0.1:%s/" % port
    fields, description = ask(1, "DESCRIBE", base, "Accept: application/sdp\r\n")
    base = fields.get("content-base", base)
    control = re.search(r"^a=control:(\S+)", description.split("m=video", 1)[1], re.M).group(1)
    fields, _ = ask(2, "SETUP", control if "://" in control else base + control,
                    "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n")
    session = fields["session"].split(";")[0]
    ask(3, "PLAY", base, "Session: %s\r\n" % session)

    def drain():
        while connection.recv(1 << 16):
            pass

    threading.Thread(target=drain, daemon=True).start()


def main():
    args = sys.argv[1:]
    status_path = None
    if len(args) >= 2 and args[0] == "--late":
        status_path, args = args[1], args[2:]
    if len(args) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    port, user, secret = args[0], args[1], args[2]
    source = args[3] if len(args) == 4 else "testsrc2=size=320x240:rate=30"
    x264 = "keyint=30:repeat-headers=1:sliced-threads=0" + (":aud=1" if status_path else "")
    encoder = subprocess.Popen(
        ["/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i", source,
         "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-pix_fmt", "yuv420p",
         "-x264-params", x264, "-f", "h264", "-"],
        stdout=subprocess.PIPE)
    stream_fd = encoder.stdout.fileno()
    started = threading.Event()
    status_lock = threading.Lock()

    def note(line):
        with status_lock, open(status_path, "a") as status:
            status.write(line + "\n")

    if status_path:
        stream_fd, sink_fd = os.pipe()
        threading.Thread(target=relay_late, args=(encoder.stdout.fileno(), sink_fd, started, note),
                         daemon=True).start()

    rate = re.search(r"(?:^|:)(?:rate|r)=(\d+(?:/\d+)?)", source)
    rate = rate.group(1) if rate else "25"
    if "/" not in rate:
        rate += "/1"

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service(port)

    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch("( fdsrc fd=%d ! video/x-h264,stream-format=byte-stream,framerate=%s ! h264parse ! "
                       "rtph264pay name=pay0 pt=96 config-interval=1 )" % (stream_fd, rate))
    # One pipeline for every client: the pipe can be read only once.
    factory.set_shared(True)

    auth = GstRtspServer.RTSPAuth()
    token = GstRtspServer.RTSPToken()
    token.set_string(GstRtspServer.RTSP_TOKEN_MEDIA_FACTORY_ROLE, "viewer")
    auth.add_basic(GstRtspServer.RTSPAuth.make_basic(user, secret), token)
    server.set_auth(auth)

    permissions = GstRtspServer.RTSPPermissions()
    permissions.add_role("viewer")
    permissions.add_permission_for_role("viewer", GstRtspServer.RTSP_PERM_MEDIA_FACTORY_ACCESS, True)
    permissions.add_permission_for_role("viewer", GstRtspServer.RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, True)
    factory.set_permissions(permissions)

    server.get_mount_points().add_factory("/", factory)
    own_client_plays = threading.Event()
    if status_path:
        def played(*_):
            if own_client_plays.is_set():
                note("play")

        server.connect("client-connected", lambda _server, client: client.connect("play-request", played))
    if server.attach(None) == 0:
        sys.stderr.write("rtsp_server.py: cannot listen on 127.0.0.1:%s\n" % port)
        encoder.kill()
        return 1

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)

    def start():
        started.set()
        note("started")
        return GLib.SOURCE_CONTINUE

    if status_path:
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, start)

        def play_own():
            take_first_picture(server.get_bound_port(), user, secret)
            own_client_plays.set()
            note("ready")

        threading.Thread(target=play_own, daemon=True).start()
    print("READY %d" % server.get_bound_port(), flush=True)
    loop.run()
    encoder.kill()
    encoder.wait()
    os.close(stream_fd)
    return 0


if __name__ == "__main__":
    sys.exit(main())
