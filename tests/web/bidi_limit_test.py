#!/usr/bin/python3
"""Firefox's commands (WebDriver BiDi, mudatron_browsers.Bidi) have the same limit as those of
Selenium's drivers: against a BiDi server of this test's own on 127.0.0.1 that answers every
command but one, the command it never answers raises CommandHung naming it once the limit is
over, the browser's stop (on_hang) is called once, and the answered commands, before and after,
come back as sent.

Without python3-websockets it says so and exits 77 (skipped), or fails under ./test
(MUDATRON_REQUIRE_ALL=1).
"""

import asyncio
import json
import os
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))

import mudatron_web  # noqa: E402

# Seconds, short: the test waits it out once per case.
LIMIT = 2
# Over the limit, what a report may take on a loaded machine.
MARGIN = 15
UNANSWERED = "script.callFunction"

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def serve():
    """A BiDi server that answers each command with its own method and parameters, except
    UNANSWERED; its address."""
    import websockets

    loop = asyncio.new_event_loop()
    ready = threading.Event()
    address = []

    async def session(socket, path=None):
        async for message in socket:
            command = json.loads(message)
            if command["method"] == UNANSWERED:
                continue
            # An event first, as a browser sends them between answers: no answer of its own.
            await socket.send(json.dumps({"method": "log.entryAdded", "params": {"text": "hi"}}))
            await socket.send(json.dumps({"id": command["id"], "type": "success", "result": {
                "method": command["method"], "params": command["params"]}}))

    async def start():
        server = await websockets.serve(session, "127.0.0.1", 0)
        address.append("ws://127.0.0.1:%d/session" % server.sockets[0].getsockname()[1])
        ready.set()
        await asyncio.Future()

    threading.Thread(target=lambda: loop.run_until_complete(start()), daemon=True).start()
    ready.wait(30)
    return address[0]


def main():
    try:
        import websockets  # noqa: F401
    except ImportError:
        from mudatron_outcome import missing

        return missing("python3-websockets (scripts/install-deps installs it)")
    import mudatron_browsers
    from mudatron_web import CommandHung

    address = serve()
    mudatron_web.COMMAND_LIMIT = LIMIT
    # The command's limit: the common one, or one of its own (a browser's start).
    for own in (None, 2 * LIMIT):
        limit = own or LIMIT
        stops = []
        bidi = mudatron_browsers.Bidi(address, on_hang=lambda: stops.append(time.monotonic()))
        before = bidi.call("session.status", {"n": 1})
        check(before == {"method": "session.status", "params": {"n": 1}},
              "limit %g: an answered command comes back: %s" % (limit, before))
        started = time.monotonic()
        try:
            bidi.call(UNANSWERED, {"functionDeclaration": "() => 1"}, timeout=own)
            hung = None
        except CommandHung as error:
            hung = error
        waited = time.monotonic() - started
        check(hung is not None and hung.command == UNANSWERED
              and "%s got no answer within %g s" % (UNANSWERED, limit) in str(hung),
              "limit %g: the unanswered command raises CommandHung naming it: %s"
              % (limit, hung))
        check(limit - 0.5 <= waited <= limit + MARGIN,
              "limit %g: given up after %.1f s" % (limit, waited))
        check(len(stops) == 1 and stops[0] - started >= limit - 0.5,
              "limit %g: the browser is stopped once, at the limit (%s)" % (limit, stops))
        after = bidi.call("session.status", {"n": 2})
        check(after == {"method": "session.status", "params": {"n": 2}},
              "limit %g: the next command gets its own answer: %s" % (limit, after))
        bidi.close()
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
