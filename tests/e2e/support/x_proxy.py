#!/usr/bin/env python3
"""A TCP forwarder between X clients and an X server that counts the bytes it carries and can
slow them down like a thin client's network link.

    x_proxy.py TARGET_PORT [--rate BYTES_PER_SECOND] [--delay MS] [--requests FILE]

It listens on the first free display port (6000 + M, M from 40 up), prints "display M" on
standard output once it accepts connections, and forwards every connection to 127.0.0.1
TARGET_PORT. The K-th line read on standard input is answered with one line "bytes TOTAL #K",
TOTAL the bytes carried both ways since start-up; at the end of standard input it stops.

With --rate each direction is a link of that many bytes per second (a token bucket without
burst: a chunk leaves once the link has sent everything before it) and --delay adds a fixed
latency to every chunk, so a request and its reply take at least twice the delay.

With --requests every request a client sends is a line of FILE, as it passes: the connection's
number, the request's opcode and its first two 32-bit words after the header (for ChangeProperty
the window and the property's atom, for MapWindow the window), in decimal.
"""

import argparse
import asyncio
import socket
import sys


class Link:
    """One direction of one connection: the bytes it carried, sent on at a rate and delay."""

    def __init__(self, writer, counter, rate, delay):
        self.writer = writer
        self.counter = counter
        self.rate = rate
        self.delay = delay
        self.queue = asyncio.Queue()
        self.free_at = 0.0  # when the link has sent everything queued so far

    def push(self, chunk):
        loop = asyncio.get_running_loop()
        now = loop.time()
        if self.rate:
            self.free_at = max(self.free_at, now) + len(chunk) / self.rate
            due = self.free_at + self.delay
        else:
            due = now + self.delay
        self.queue.put_nowait((due, chunk))

    async def run(self):
        loop = asyncio.get_running_loop()
        while True:
            due, chunk = await self.queue.get()
            if chunk is None:
                break
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            self.writer.write(chunk)
            self.counter[0] += len(chunk)
            await self.writer.drain()
        self.writer.close()


class RequestLog:
    """Splits one client's byte stream into its requests and writes a line for each."""

    def __init__(self, out, number):
        self.out = out
        self.number = number
        self.pending = b""
        self.set_up = False
        self.order = "little"

    def feed(self, chunk):
        self.pending += chunk
        while self.take():
            pass
        self.out.flush()

    def take(self):
        data = self.pending
        if not self.set_up:
            if len(data) < 12:
                return False
            self.order = "big" if data[0:1] == b"B" else "little"
            name, auth = self.word16(data, 6), self.word16(data, 8)
            size = 12 + (name + 3) // 4 * 4 + (auth + 3) // 4 * 4
            self.set_up = True
        else:
            if len(data) < 4:
                return False
            size, header = self.word16(data, 2) * 4, 4
            if size == 0:  # BIG-REQUESTS: the length follows
                if len(data) < 8:
                    return False
                size, header = self.word32(data, 4) * 4, 8
            if len(data) < size:
                return False
            words = [self.word32(data, at) if at + 4 <= size else 0 for at in (header, header + 4)]
            print(self.number, data[0], *words, file=self.out)
        if len(data) < size:
            return False
        self.pending = data[size:]
        return True

    def word16(self, data, at):
        return int.from_bytes(data[at:at + 2], self.order)

    def word32(self, data, at):
        return int.from_bytes(data[at:at + 4], self.order)


async def pump(reader, link, log=None):
    try:
        while True:
            chunk = await reader.read(65536)
            if not chunk:
                break
            if log is not None:
                log.feed(chunk)
            link.push(chunk)
    except ConnectionError:
        pass
    link.queue.put_nowait((0.0, None))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target_port", type=int)
    parser.add_argument("--rate", type=float, default=0.0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--requests")
    options = parser.parse_args()
    counter = [0]
    requests = open(options.requests, "w", encoding="ascii") if options.requests else None
    connections = [0]
    delay = options.delay / 1000.0

    async def serve(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(
                "127.0.0.1", options.target_port)
        except OSError:
            client_writer.close()
            return
        for sock in (client_writer, server_writer):
            sock.get_extra_info("socket").setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        up = Link(server_writer, counter, options.rate, delay)
        down = Link(client_writer, counter, options.rate, delay)
        connections[0] += 1
        log = RequestLog(requests, connections[0]) if requests else None
        await asyncio.gather(pump(client_reader, up, log), pump(server_reader, down), up.run(),
                             down.run(), return_exceptions=True)

    async def run():
        server = None
        for number in range(40, 400):
            try:
                server = await asyncio.start_server(serve, "127.0.0.1", 6000 + number)
                break
            except OSError:
                continue
        if server is None:
            print("no free display port", file=sys.stderr)
            sys.exit(1)
        print(f"display {number}", flush=True)
        loop = asyncio.get_running_loop()
        stdin = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(stdin), sys.stdin)
        asked = 0
        while await stdin.readline():
            asked += 1
            print(f"bytes {counter[0]} #{asked}", flush=True)
        server.close()

    asyncio.run(run())


if __name__ == "__main__":
    main()
