"""Test peer: an HTTPS file server, or a server that accepts and never answers.

  https_server.py serve <folder> <certificate> <key> [<log> [<together>]]
                                                       serves <folder> over TLS, appending the
                                                       path of each request to <log> as it
                                                       arrives; with <together>, answers none
                                                       before that many requests have arrived;
                                                       /short/<path> announces the file's whole
                                                       length and sends half of it
  https_server.py silent                               accepts connections and says nothing
  https_server.py silent-tls <certificate> <key> <log> completes the TLS handshake of every
                                                       connection, appends "handshake" to <log>
                                                       for each, and says nothing more

Binds 127.0.0.1 on a free port and prints "READY <port>" once it listens. Stops when its
standard input closes, so it never outlives the test that started it.
"""
import http.server
import socket
import ssl
import sys
import threading


def stop_when_stdin_closes(stop):
    sys.stdin.read()
    stop()


# How long held requests wait for the others before they are answered with 503.
HOLD_LIMIT_S = 120


def serve(folder, certificate, key, log=None, together=0):
    arrived = [0]
    gate = threading.Condition()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def do_GET(self):
            if log:
                with open(log, "a") as f:
                    f.write(self.path + "\n")
            if together:
                with gate:
                    arrived[0] += 1
                    gate.notify_all()
                    if not gate.wait_for(lambda: arrived[0] >= together, timeout=HOLD_LIMIT_S):
                        self.send_error(503, "the requests never came together")
                        return
            if self.path.startswith("/short/"):
                self.send_half(self.path[len("/short"):])
                return
            super().do_GET()

        def send_half(self, path):
            with open(self.translate_path(path), "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True

        def log_message(self, *args):
            pass

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    print("READY", httpd.server_address[1], flush=True)
    threading.Thread(target=stop_when_stdin_closes, args=(httpd.shutdown,), daemon=True).start()
    httpd.serve_forever()


def hold_connections(on_connection):
    """Listens on 127.0.0.1, prints READY, hands every connection to on_connection on a thread
    of its own, and returns when standard input closes."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("READY", listener.getsockname()[1], flush=True)

    def accept():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=on_connection, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()


def silent():
    held = []
    hold_connections(held.append)  # keep each open, answer nothing


def silent_tls(certificate, key, log):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    held = []
    written = threading.Lock()

    def handshake(connection):
        try:
            held.append(context.wrap_socket(connection, server_side=True))  # keep it open, answer nothing
        except (OSError, ssl.SSLError):
            return
        with written, open(log, "a") as f:
            f.write("handshake\n")

    hold_connections(handshake)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else None,
              int(sys.argv[6]) if len(sys.argv) > 6 else 0)
    elif sys.argv[1] == "silent-tls":
        silent_tls(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        silent()
