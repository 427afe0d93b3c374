#!/usr/bin/env python3
"""A blog gateway for the handset's blog client, to run on the host.

It speaks the client's gateway protocol over HTTPS: the site list
(GET /mblog/v4/sites?siteVer=N), the login check, the password login, the
logout, a site's blogs and albums, and the upload of a post as
multipart/form-data (POST /mblog/v1/upload), each answered with the XML
the client reads. It logs every request it receives on standard output
(passwords masked) and keeps every uploaded post in a folder of its own
under DIR/posts: post.json with the form's text fields and the files the
post carried.

Its certificate is signed by a root of its own, made with the openssl
command line in DIR on the first start (or with --setup): DIR/root.der is
the root to put in the board directory's trust/ folder, so that the phone
trusts the gateway without any check turned off. The certificate names
"localhost" and 127.0.0.1, the phone's way to the host.

    tools/blog-gateway.py [--dir DIR] [--listen HOST:PORT] [--user NAME:PASSWORD]
                          [--fail STATUS | --drop] [--only PATH] [--setup]

--listen  where to listen (default localhost:8443; port 0 picks a free one).
          Once it listens it prints "blog-gateway: listening on HOST:PORT".
--user    the account the login accepts (default demo:demo); repeatable.
--fail    answer every request (or those of --only) with this HTTP status
          and an XML error body; --drop closes the connection instead of
          answering. For trying the client's failures.
--setup   make the certificates in DIR (when missing) and end.

Python's standard library only, and the openssl program for the
certificates. The client speaks TLS 1.0 with RSA key exchange, which the
gateway allows for its own port only.
"""

import argparse
import datetime
import http.server
import json
import os
import shutil
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import urllib.parse
import warnings
from xml.sax.saxutils import escape, quoteattr

SITE_VERSION = "1"
# The sites the gateway serves: id, name and posting rules (m mandatory,
# o optional, f not offered).
SITES = [
    {
        "id": "hostblog",
        "name": "Host blog",
        "title": "o",
        "content": "o",
        "tag": "o",
        "privacy": "o",
        "album": "f",
        "photo": "o",
        "video": "f",
        "blog": "f",
    },
]


def log(text):
    sys.stdout.write("blog-gateway: %s\n" % text)
    sys.stdout.flush()


# ---- Certificates -------------------------------------------------------------------------


def run_openssl(args, cwd):
    subprocess.run(["openssl"] + args, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def setup(directory):
    """Makes the root and the gateway's certificate in directory when missing."""
    os.makedirs(directory, exist_ok=True)
    files = ["root.pem", "root.der", "gateway.pem", "gateway.key"]
    if all(os.path.exists(os.path.join(directory, f)) for f in files):
        return
    ext = os.path.join(directory, "gateway.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    run_openssl(["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "root.key",
                 "-out", "root.pem", "-days", "3650", "-subj", "/CN=Blog gateway root",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign"], directory)
    run_openssl(["x509", "-in", "root.pem", "-outform", "DER", "-out", "root.der"], directory)
    run_openssl(["req", "-newkey", "rsa:2048", "-nodes", "-keyout", "gateway.key", "-out",
                 "gateway.csr", "-subj", "/CN=localhost"], directory)
    run_openssl(["x509", "-req", "-in", "gateway.csr", "-CA", "root.pem", "-CAkey", "root.key",
                 "-CAcreateserial", "-days", "3650", "-extfile", "gateway.ext", "-out",
                 "gateway.pem"], directory)
    for f in ("gateway.csr", "gateway.ext", "root.srl"):
        path = os.path.join(directory, f)
        if os.path.exists(path):
            os.remove(path)
    os.chmod(os.path.join(directory, "root.key"), 0o600)
    os.chmod(os.path.join(directory, "gateway.key"), 0o600)


# ---- Answers -----------------------------------------------------------------------------


def response(inner, ok=True):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<response status="%s">%s</response>\n' %
            ("success" if ok else "failure", inner))


def error(code, message):
    return response('<error code="%d">%s</error>' % (code, escape(message)), ok=False)


def sites_xml():
    rows = []
    for s in SITES:
        rules = "".join(
            '<%s required="%s" maxlength="%d" minlength="0"/>' % (k, s[k], n)
            for k, n in (("title", 50), ("content", 100), ("tag", 50)))
        rules += '<blog required="%s" draft="f"/>' % s["blog"]
        rules += '<album required="%s" type="p" generatable="f"/>' % s["album"]
        rules += '<photo required="%s" maxlength="5000000"/>' % s["photo"]
        rules += '<video required="%s" maxlength="0"/>' % s["video"]
        rules += '<privacy required="%s"/>' % s["privacy"]
        rows.append('<site id=%s name=%s>%s<loginType>direct</loginType>'
                    '<viewer>https://localhost/%s</viewer></site>' %
                    (quoteattr(s["id"]), quoteattr(s["name"]), rules, escape(s["id"])))
    return response('<sites sitever="%s">%s</sites>' % (SITE_VERSION, "".join(rows)))


def parse_multipart(body, content_type):
    """The parts of a multipart/form-data body: (name, filename, type, bytes)."""
    boundary = None
    for piece in content_type.split(";"):
        key, _, value = piece.strip().partition("=")
        if key.lower() == "boundary":
            boundary = value.strip().strip('"')
    if not boundary:
        raise ValueError("no boundary")
    delimiter = b"--" + boundary.encode()
    parts = []
    chunks = body.split(delimiter)
    if len(chunks) < 2 or not chunks[-1].startswith(b"--"):
        raise ValueError("no closing delimiter")
    for chunk in chunks[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            raise ValueError("a part is not framed by line ends")
        head, sep, data = chunk[2:-2].partition(b"\r\n\r\n")
        if not sep:
            raise ValueError("a part has no header end")
        headers = {}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        disposition = {}
        for item in headers.get("content-disposition", "").split(";")[1:]:
            key, _, value = item.strip().partition("=")
            disposition[key.lower()] = value.strip().strip('"')
        parts.append((disposition.get("name", ""), disposition.get("filename"),
                      headers.get("content-type", ""), data))
    return parts


class Gateway:
    def __init__(self, directory, users, fail, drop, only):
        self.directory = directory
        self.users = users
        self.fail = fail
        self.drop = drop
        self.only = only
        self.sessions = set()  # (device, site) logged in
        self.lock = threading.Lock()
        os.makedirs(os.path.join(directory, "posts"), exist_ok=True)

    def next_post_folder(self):
        posts = os.path.join(self.directory, "posts")
        n = 1 + max([int(p) for p in os.listdir(posts) if p.isdigit()] or [0])
        folder = os.path.join(posts, "%04d" % n)
        os.makedirs(folder)
        return folder, n


class Handler(http.server.BaseHTTPRequestHandler):
    # One answer a connection; the connection closes after it.
    protocol_version = "HTTP/1.0"
    gateway = None

    def log_message(self, fmt, *args):
        pass

    def device(self):
        return self.headers.get("imeiNo", "") + "/" + self.headers.get("userNo", "")

    def answer(self, xml, status=200):
        data = xml.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-type", "text/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        log("answered %d: %s" % (status, xml.replace("\n", "")[:200]))

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        length = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(length) if length > 0 else b""

    def refused(self, path):
        g = self.gateway
        if g.only and not path.startswith(g.only):
            return False
        if g.drop:
            log("dropped the connection of %s" % path)
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return True
        if g.fail:
            self.answer(error(999, "The gateway is failing on purpose"), status=g.fail)
            return True
        return False

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        log("GET %s %s device=%s" % (url.path, json.dumps(query, sort_keys=True), self.device()))
        if self.refused(url.path):
            return
        g = self.gateway
        site = query.get("site", "")
        if url.path == "/mblog/v4/sites":
            self.answer(sites_xml())
        elif url.path == "/mblog/v1/auth/logincheck":
            with g.lock:
                ok = (self.device(), site) in g.sessions
            self.answer(response("<logincheck/>") if ok else error(901, "Log in first"))
        elif url.path == "/mblog/v1/auth/logout":
            with g.lock:
                g.sessions.discard((self.device(), site))
            self.answer(response('<logout id=%s/>' % quoteattr(site)))
        elif url.path == "/mblog/v1/blogs":
            self.answer(response('<blogs><blog id="main"><title>Main</title></blog></blogs>'))
        elif url.path == "/mblog/v1/albums":
            self.answer(response('<albums><album id="a1"><title>Photos</title>'
                                 '<photoCount>0</photoCount></album></albums>'))
        else:
            self.answer(error(999, "Unknown request"), status=404)

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.read_body()
        g = self.gateway
        if url.path == "/mblog/v1/auth/login":
            form = dict(urllib.parse.parse_qsl(body.decode("utf-8", "replace"),
                                               keep_blank_values=True))
            shown = dict(form)
            if "password" in shown:
                shown["password"] = "***"
            log("POST %s %s device=%s" % (url.path, json.dumps(shown, sort_keys=True),
                                          self.device()))
            if self.refused(url.path):
                return
            user, password = form.get("userId", ""), form.get("password", "")
            if g.users.get(user) == password:
                with g.lock:
                    g.sessions.add((self.device(), form.get("site", "")))
                self.answer(response("<user id=%s/>" % quoteattr(user)))
            else:
                self.answer(error(101, "Wrong user name or password"))
            return
        if url.path == "/mblog/v1/upload":
            try:
                parts = parse_multipart(body, self.headers.get("Content-type", ""))
            except ValueError as e:
                log("POST %s: not a multipart form (%s)" % (url.path, e))
                self.answer(error(999, "Not a multipart form"), status=400)
                return
            fields = {n: d.decode("utf-8", "replace") for n, f, t, d in parts if f is None}
            files = [(n, f, t, d) for n, f, t, d in parts if f is not None]
            log("POST %s fields=%s files=%s device=%s" %
                (url.path, json.dumps(fields, sort_keys=True, ensure_ascii=False),
                 json.dumps([[n, f, t, len(d)] for n, f, t, d in files]), self.device()))
            if self.refused(url.path):
                return
            site = fields.get("site", "")
            with g.lock:
                logged_in = (self.device(), site) in g.sessions
            if not logged_in:
                self.answer(error(901, "Log in first"))
                return
            with g.lock:
                folder, number = g.next_post_folder()
                with open(os.path.join(folder, "post.json"), "w", encoding="utf-8") as f:
                    json.dump({"fields": fields,
                               "files": [[n, fn, t] for n, fn, t, d in files],
                               "received": datetime.datetime.now().isoformat()},
                              f, sort_keys=True, ensure_ascii=False, indent=1)
                for n, fn, t, d in files:
                    with open(os.path.join(folder, os.path.basename(fn) or "file"), "wb") as f:
                        f.write(d)
            log("stored post %d in %s" % (number, folder))
            item = fields.get("groupItemNum", "1")
            self.answer(response('<action type="upload"><result status="success"/>'
                                 '<groupItemNum>%s</groupItemNum><post id="%d"/></action>' %
                                 (escape(item), number)))
            return
        log("POST %s (%d bytes)" % (url.path, len(body)))
        if not self.refused(url.path):
            self.answer(error(999, "Unknown request"), status=404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, context):
        super().__init__(address, Handler)
        self.context = context

    def get_request(self):
        sock, address = self.socket.accept()
        # The handshake runs in the connection's own thread, on its first read.
        return self.context.wrap_socket(sock, server_side=True,
                                        do_handshake_on_connect=False), address

    def shutdown_request(self, request):
        # The close notify first, so that the client sees the answer ended
        # by the gateway and not cut off.
        try:
            request.unwrap()
        except (OSError, ValueError):
            pass
        super().shutdown_request(request)

    def handle_error(self, request, client_address):
        log("a connection failed: %s" % (sys.exc_info()[1],))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--dir", default="var/blog-gateway")
    p.add_argument("--listen", default="localhost:8443")
    p.add_argument("--user", action="append", default=[])
    group = p.add_mutually_exclusive_group()
    group.add_argument("--fail", type=int)
    group.add_argument("--drop", action="store_true")
    p.add_argument("--only", default="")
    p.add_argument("--setup", action="store_true")
    a = p.parse_args()
    if shutil.which("openssl") is None:
        p.error("the openssl program is needed for the certificates (tools/deps.sh)")
    setup(a.dir)
    if a.setup:
        log("certificates in %s (the phone trusts %s)" % (a.dir, os.path.join(a.dir, "root.der")))
        return
    users = {}
    for u in a.user or ["demo:demo"]:
        name, sep, password = u.partition(":")
        if not sep or not name:
            p.error("--user takes NAME:PASSWORD")
        users[name] = password
    host, _, port = a.listen.rpartition(":")
    if not host or not port.isdigit():
        p.error("--listen takes HOST:PORT")
    with warnings.catch_warnings():
        # The client's protocol version, for this port only.
        warnings.simplefilter("ignore", DeprecationWarning)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1
    context.set_ciphers("AES128-SHA:DES-CBC3-SHA:@SECLEVEL=0")
    context.load_cert_chain(os.path.join(a.dir, "gateway.pem"), os.path.join(a.dir, "gateway.key"))
    Handler.gateway = Gateway(a.dir, users, a.fail, a.drop, a.only)
    server = Server((host, int(port)), context)
    log("listening on %s:%d" % (host, server.server_address[1]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
