#!/usr/bin/env python3
"""A display that goes away while a client is still opening its window: a TCP display in
front of a real X server that hands each client the server's answer to its connection
setup, then closes the connection at the client's next request. Xlib's connection opens,
and the first round trip after it finds the server gone.

usage: x_cut_proxy.py SERVER_DISPLAY READY_FILE
SERVER_DISPLAY is the X server's ":N"; the proxy listens on 127.0.0.1:6000+M and writes
":M" behind "127.0.0.1" to READY_FILE once it listens. It serves until killed."""
import os
import socket
import struct
import sys
import threading


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def serve(client, server_display):
    upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        upstream.connect("/tmp/.X11-unix/X" + server_display.lstrip(":"))
        # The client's setup request: 12 bytes, then its authorisation name and data, each
        # padded to 4 bytes; lengths in the client's byte order.
        head = recv_exact(client, 12)
        order = "<" if head[0:1] == b"l" else ">"
        name_len, data_len = struct.unpack(order + "HH", head[6:10])
        pad = lambda n: (n + 3) & ~3
        upstream.sendall(head + recv_exact(client, pad(name_len) + pad(data_len)))
        # The server's answer: 8 bytes, the last two its further length in 4-byte units.
        answer = recv_exact(upstream, 8)
        more = struct.unpack(order + "H", answer[6:8])[0] * 4
        client.sendall(answer + recv_exact(upstream, more))
        # The client's first request after the setup is its last.
        client.recv(1)
    except (OSError, EOFError):
        pass
    finally:
        upstream.close()
        client.shutdown(socket.SHUT_RDWR)
        client.close()


def main():
    server_display, ready = sys.argv[1], sys.argv[2]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    for number in range(40, 400):
        try:
            listener.bind(("127.0.0.1", 6000 + number))
            break
        except OSError:
            continue
    else:
        sys.exit("no free display number")
    listener.listen(8)
    with open(ready + ".tmp", "w") as f:
        f.write("127.0.0.1:%d\n" % number)
    os.rename(ready + ".tmp", ready)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, server_display), daemon=True).start()


if __name__ == "__main__":
    main()
