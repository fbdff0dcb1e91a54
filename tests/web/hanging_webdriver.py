#!/usr/bin/python3
"""A WebKitWebDriver that hangs: started under that name (webdriver_limit_test.py puts a link
to it first on PATH), it starts the real driver on a port of its own and passes every request
to it and every answer back, except one request that it takes and never answers, as a driver
stuck under load does.

    WebKitWebDriver -p PORT

Set by the environment:
  MUDATRON_REAL_WEBDRIVER  the real driver's path
  MUDATRON_HANG_STATE      a folder shared by every driver of one run: its log, where each
                           start writes "start N", "tree N PID:STARTTIME...", "hang N TIME
                           REQUEST" and, for what an earlier start left running, "leftover"
  MUDATRON_HANG_REQUEST    a regular expression over "METHOD PATH" (the session's id left out
                           of the path): the requests that count
  MUDATRON_HANG_AT         the one that hangs: the AT-th of the counted requests of a start
  MUDATRON_HANG_STARTS     how many starts hang (the first ones); later ones pass all
  MUDATRON_HANG_MODE       "hang" (the default): the request is never answered; "empty": it
                           is answered at once with an error that has no message, as
                           WebKitWebDriver under load now and then does ("empty N TIME ...")
"""

import http.client
import json
import http.server
import os
import re
import signal
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                                "scripts"))

from mudatron_web import process_tree  # noqa: E402


def write(line):
    # One write of one line in append mode: the starts' lines never mix.
    with open(os.path.join(os.environ["MUDATRON_HANG_STATE"], "log"), "a") as log:
        log.write(line + "\n")


def read_log(state):
    """The lines of the log in the folder STATE, each split in its words."""
    try:
        with open(os.path.join(state, "log")) as log:
            return [line.split() for line in log]
    except FileNotFoundError:
        return []


def start_time(pid):
    """The process's start time (/proc's clock ticks), or None when it is gone or a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return None if fields[0] in ("Z", "X") else fields[19]


def tree():
    """This process and all it started, as PID:STARTTIME."""
    return ["%d:%s" % (pid, start_time(pid)) for pid in process_tree(os.getpid())
            if start_time(pid)]


def still_running(entry):
    """Whether the process of a PID:STARTTIME of tree() still runs."""
    pid, started = entry.split(":")
    return start_time(int(pid)) == started


def main():
    pattern = re.compile(os.environ.get("MUDATRON_HANG_REQUEST", "^$"))
    hang_at = int(os.environ.get("MUDATRON_HANG_AT", "0"))
    hang_starts = int(os.environ.get("MUDATRON_HANG_STARTS", "0"))
    mode = os.environ.get("MUDATRON_HANG_MODE", "hang")
    port = int(sys.argv[sys.argv.index("-p") + 1])
    earlier = read_log(os.environ["MUDATRON_HANG_STATE"])
    number = 1 + sum(1 for fields in earlier if fields[0] == "start")
    write("start %d" % number)
    # Whatever an earlier start had running must be gone once a new one starts.
    for fields in earlier:
        if fields[0] == "tree":
            for entry in fields[2:]:
                if still_running(entry):
                    write("leftover %s %s" % (fields[1], entry))

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        real_port = probe.getsockname()[1]
    real = subprocess.Popen([os.environ["MUDATRON_REAL_WEBDRIVER"], "-p", str(real_port)])
    counted = [0]
    lock = threading.Lock()

    def stop(*_):
        real.terminate()
        try:
            real.wait(20)
        except subprocess.TimeoutExpired:
            real.kill()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)

    class Forward(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def forward(self):
            body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
            request = "%s %s" % (self.command, re.sub(r"/session/[^/]+", "/session/ID",
                                                      self.path))
            if pattern.search(request):
                with lock:
                    counted[0] += 1
                    hang = counted[0] == hang_at and number <= hang_starts
                if hang and mode == "empty":
                    write("tree %d %s" % (number, " ".join(tree())))
                    write("empty %d %f %s" % (number, time.time(), request))
                    data = json.dumps({"value": {"error": "unknown error", "message": "",
                                                 "stacktrace": ""}}).encode()
                    self.send_response(500)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    self.wfile.write(data)
                    return
                if hang:
                    write("tree %d %s" % (number, " ".join(tree())))
                    write("hang %d %f %s" % (number, time.time(), request))
                    while True:  # no answer, ever: only a kill ends it
                        time.sleep(60)
            for attempt in range(100):  # the real driver takes a moment to listen
                connection = http.client.HTTPConnection("127.0.0.1", real_port, timeout=600)
                try:
                    connection.request(self.command, self.path, body=body or None,
                                       headers={"Content-Type": "application/json"})
                    answer = connection.getresponse()
                    break
                except ConnectionRefusedError:
                    connection.close()
                    time.sleep(0.1)
            else:
                self.send_error(502)
                return
            data = answer.read()
            connection.close()
            self.send_response(answer.status)
            self.send_header("Content-Type", answer.getheader("Content-Type") or
                             "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            if request == "POST /session":
                write("tree %d %s" % (number, " ".join(tree())))

        do_GET = do_POST = do_DELETE = forward

        def log_message(self, *arguments):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Forward)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
