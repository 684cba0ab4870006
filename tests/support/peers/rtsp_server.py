"""Test peer: an RTSP server that serves an H.264 stream made by ffmpeg.

  rtsp_server.py <port> <user> <secret> [<lavfi source>]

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

Needs Debian's python3 with python3-gi, gir1.2-gst-rtsp-server-1.0, gstreamer1.0-rtsp and
gstreamer1.0-plugins-good and -bad (scripts/packages.txt).
"""
import os
import re
import signal
import subprocess
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402


def main():
    if len(sys.argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    port, user, secret = sys.argv[1], sys.argv[2], sys.argv[3]
    source = sys.argv[4] if len(sys.argv) == 5 else "testsrc2=size=320x240:rate=30"
    encoder = subprocess.Popen(
        ["/usr/bin/ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i", source,
         "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-pix_fmt", "yuv420p",
         "-x264-params", "keyint=30:repeat-headers=1:sliced-threads=0", "-f", "h264", "-"],
        stdout=subprocess.PIPE)
    stream_fd = encoder.stdout.fileno()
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
    if server.attach(None) == 0:
        sys.stderr.write("rtsp_server.py: cannot listen on 127.0.0.1:%s\n" % port)
        encoder.kill()
        return 1

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)
    print("READY %d" % server.get_bound_port(), flush=True)
    loop.run()
    encoder.kill()
    encoder.wait()
    os.close(stream_fd)
    return 0


if __name__ == "__main__":
    sys.exit(main())
