"""FTP servers for the tests, on 127.0.0.1 and a free port.

Prints "READY <port>" once it listens, then serves until killed.

  ftp_server.py --home DIR --user U --password P [--throttle BYTES_PER_S]
      a real server (pyftpdlib) with one user whose home is DIR
  ftp_server.py --hostile [--mlsd] [--garbage]
      a scripted server whose listings hold names that must never become
      local paths, and one file that is shorter than listed; or, with
      --garbage, a listing in no known format
"""
import argparse
import socket
import socketserver
import sys
import threading

# libcurl turns a lone CR of a listing into a line break, so "cr\rname"
# arrives as a harmless "cr"; a NUL arrives as it is.
HOSTILE_NAMES = ["../evil", "a/b", "..", ".", "back\\slash", "cr\rname", "nul\x00name", "ok.txt", "short.txt"]
FILES = {"ok.txt": b"fine\n", "short.txt": b"12345", "../evil": b"owned\n", "a/b": b"owned\n",
         "back\\slash": b"owned\n"}
LISTED_SIZE = {"short.txt": 100}


def real_server(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "velvane test server"
    if args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        dtp.write_limit = args.throttle
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    print("READY %d" % server.address[1], flush=True)
    server.serve_forever()


class Hostile(socketserver.StreamRequestHandler):
    mlsd = False
    garbage = False

    def send(self, line):
        self.wfile.write(line.encode("latin-1") + b"\r\n")
        self.wfile.flush()

    def passive(self):
        self.data = socket.socket()
        self.data.bind(("127.0.0.1", 0))
        self.data.listen(1)
        return self.data.getsockname()[1]

    def with_data(self, payload):
        self.send("150 Here it comes")
        conn, _ = self.data.accept()
        conn.sendall(payload)
        conn.close()
        self.data.close()
        self.send("226 Done")

    def listing(self, mlsd):
        if self.garbage:
            return b"what is this\r\n"
        lines = []
        for name in HOSTILE_NAMES:
            size = LISTED_SIZE.get(name, len(FILES.get(name, b"")))
            if mlsd:
                kind = {"..": "pdir", ".": "cdir"}.get(name, "file")
                lines.append("type=%s;size=%d; %s" % (kind, size, name))
            else:
                kind = "d" if name in ("..", ".") else "-"
                lines.append("%srw-r--r--   1 owner    group    %8d Jan 01 12:00 %s" % (kind, size, name))
        return ("\r\n".join(lines) + "\r\n").encode("latin-1")

    def handle(self):
        self.send("220 hostile")
        while True:
            raw = self.rfile.readline()
            if not raw:
                return
            line = raw.decode("latin-1").rstrip("\r\n")
            cmd, _, arg = line.partition(" ")
            cmd = cmd.upper()
            if cmd == "USER":
                self.send("331 Password")
            elif cmd == "PASS":
                self.send("230 In")
            elif cmd == "PWD":
                self.send('257 "/"')
            elif cmd == "CWD":
                self.send("250 Ok")
            elif cmd == "TYPE":
                self.send("200 Ok")
            elif cmd == "FEAT":
                self.send("211-Features")
                if self.mlsd:
                    self.send(" MLST type*;size*;")
                self.send(" SIZE")
                self.send("211 End")
            elif cmd == "EPSV":
                self.send("229 Entering (|||%d|)" % self.passive())
            elif cmd == "PASV":
                port = self.passive()
                self.send("227 Entering (127,0,0,1,%d,%d)" % (port // 256, port % 256))
            elif cmd in ("LIST", "MLSD"):
                self.with_data(self.listing(cmd == "MLSD"))
            elif cmd == "SIZE":
                if arg in FILES:
                    self.send("213 %d" % len(FILES[arg]))
                else:
                    self.send("550 No")
            elif cmd == "REST":
                self.send("350 Ok")
            elif cmd == "RETR":
                if arg in FILES:
                    # The test looks for this mark to prove no request was made.
                    if arg not in ("ok.txt", "short.txt"):
                        sys.stderr.write("REQUESTED %s\n" % arg)
                    self.with_data(FILES[arg])
                else:
                    self.send("550 No")
            elif cmd == "QUIT":
                self.send("221 Bye")
                return
            else:
                self.send("502 No")


def hostile_server(args):
    Hostile.mlsd = args.mlsd
    Hostile.garbage = args.garbage
    socketserver.ThreadingTCPServer.daemon_threads = True
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Hostile)
    print("READY %d" % server.server_address[1], flush=True)
    server.serve_forever()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--home")
    p.add_argument("--user", default="user")
    p.add_argument("--password", default="secret")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--hostile", action="store_true")
    p.add_argument("--mlsd", action="store_true")
    p.add_argument("--garbage", action="store_true")
    args = p.parse_args()
    threading.current_thread().name = "ftp"
    if args.hostile:
        hostile_server(args)
    else:
        real_server(args)


if __name__ == "__main__":
    main()
