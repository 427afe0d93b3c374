#!/usr/bin/env python3
"""A blog gateway for the handset's blog client, to run on the host.

It speaks the client's gateway protocol over HTTPS: the site list
(GET /mblog/v4/sites?siteVer=N, each site with its title image and logo
from the blog-gateway folder beside this script), the login check, the password login, the
logout, a site's blogs and albums, and the upload of a post as
multipart/form-data (POST /mblog/v1/upload), each answered with the XML
the client reads. It logs every request it receives on standard output
(passwords masked) and keeps every uploaded post in a folder of its own
under DIR/posts: post.json with the form's text fields, and the files the
post carried under files/ beside it (so that no file of a post can take
the record's place). A post is stored whole or not at all: it is written
into a folder of its own first and takes its number only when complete.

Requests are checked before anything is kept: a body that is not a
well-formed form, a length or chunk size that cannot be read, or a file
name that is not a plain name gets 400; an unknown site 404; a text
longer than the site list allows, or a body larger than MAX_BODY, 413. A
connection that sends nothing for --timeout seconds, or takes longer than
ten times that for its whole request, is closed.

Its certificate is signed by a root of its own, made with the openssl
command line in DIR on the first start (or with --setup): DIR/root.der is
the root to put in the board directory's trust/ folder, so that the phone
trusts the gateway without any check turned off. The certificate names
"localhost" and 127.0.0.1, the phone's way to the host.

    tools/blog-gateway.py [--dir DIR] [--listen HOST:PORT] [--user NAME:PASSWORD]
                          [--fail STATUS | --drop] [--only PATH] [--timeout SECONDS]
                          [--site ID:NAME] [--setup]

--listen  where to listen (default localhost:8443; port 0 picks a free one).
          Once it listens it prints "blog-gateway: listening on HOST:PORT".
--user    the account the login accepts (default demo:demo); repeatable.
--fail    answer every request (or those of --only) with this HTTP status
          and an XML error body; --drop closes the connection instead of
          answering. For trying the client's failures.
--only    the one request path (as a whole, e.g. /mblog/v1/upload) that
          --fail or --drop applies to.
--timeout seconds a connection may stay silent (default 30).
--site    a site the gateway serves in place of "Host blog" (id hostblog),
          with the same posting rules and pictures; repeatable. The id may
          be any text, "blög" for one.
--setup   make the certificates in DIR (when missing) and end.

Python's standard library only, and the openssl program for the
certificates. The client speaks TLS 1.0 with RSA key exchange, which the
gateway allows for its own port only.
"""

import argparse
import base64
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
# The largest request body taken (a post with its photos).
MAX_BODY = 32 * 1024 * 1024
# The text fields the site list limits, and their longest length in
# characters (the maxlength the site list gives).
TEXT_LIMITS = (("title", 50), ("content", 100), ("tag", 50))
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
        # The site's pictures (files beside this script): the title image
        # the phone puts in its screens' title bands, and the logo of the
        # site's row in its lists.
        "title_image": "hostblog-title.png",
        "logo": "hostblog-logo.png",
    },
]

# Where the sites' pictures are kept.
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blog-gateway")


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


def picture_xml(site):
    """The site's pictures as the site list carries them: each file's name
    first, then its bytes in Base64 (the first is the title image, the
    second the logo)."""
    out = ""
    for tag, key in (("icon", "title_image"), ("icon2", "logo")):
        with open(os.path.join(PICTURES, site[key]), "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        out += "<%sname>%s</%sname><%sfile>%s</%sfile>" % (tag, escape(site[key]), tag, tag,
                                                           data, tag)
    return out


def sites_xml():
    rows = []
    for s in SITES:
        rules = "".join(
            '<%s required="%s" maxlength="%d" minlength="0"/>' % (k, s[k], n)
            for k, n in TEXT_LIMITS)
        rules += '<blog required="%s" draft="f"/>' % s["blog"]
        rules += '<album required="%s" type="p" generatable="f"/>' % s["album"]
        rules += '<photo required="%s" maxlength="5000000"/>' % s["photo"]
        rules += '<video required="%s" maxlength="0"/>' % s["video"]
        rules += '<privacy required="%s"/>' % s["privacy"]
        rows.append('<site id=%s name=%s>%s%s<loginType>direct</loginType>'
                    '<viewer>https://localhost/%s</viewer></site>' %
                    (quoteattr(s["id"]), quoteattr(s["name"]), picture_xml(s), rules,
                     escape(s["id"])))
    return response('<sites sitever="%s">%s</sites>' % (SITE_VERSION, "".join(rows)))


class BadRequest(Exception):
    """A request the gateway refuses with an HTTP status and an XML error."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def site_of(site_id):
    return next((s for s in SITES if s["id"] == site_id), None)


def plain_file_name(name):
    """Whether a part's file name can be stored as it stands: a plain name,
    no folder, no parent, no control characters."""
    return (bool(name) and name not in (".", "..") and "/" not in name and "\\" not in name and
            not any(ord(c) < 32 for c in name))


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

    def store_post(self, fields, files):
        """Writes a post into a folder of its own, then gives it its number
        by a rename, so that a post is there whole or not at all; its
        number."""
        posts = os.path.join(self.directory, "posts")
        incoming = os.path.join(posts, ".incoming-%d" % threading.get_ident())
        shutil.rmtree(incoming, ignore_errors=True)
        os.makedirs(os.path.join(incoming, "files"))
        with open(os.path.join(incoming, "post.json"), "w", encoding="utf-8") as f:
            json.dump({"fields": fields,
                       "files": [[n, fn, t] for n, fn, t, d in files],
                       "received": datetime.datetime.now().isoformat()},
                      f, sort_keys=True, ensure_ascii=False, indent=1)
        for n, fn, t, d in files:
            with open(os.path.join(incoming, "files", fn), "wb") as f:
                f.write(d)
        with self.lock:
            n = 1 + max([int(p) for p in os.listdir(posts) if p.isdigit()] or [0])
            os.rename(incoming, os.path.join(posts, "%04d" % n))
        return os.path.join(posts, "%04d" % n), n


class Handler(http.server.BaseHTTPRequestHandler):
    # One answer a connection; the connection closes after it.
    protocol_version = "HTTP/1.0"
    gateway = None

    def log_message(self, fmt, *args):
        pass

    def log_error(self, fmt, *args):
        # The one error the server's own request loop reports: a read that
        # timed out.
        if args and isinstance(args[0], TimeoutError):
            log("closed a connection that sent nothing for %g s" % self.timeout)
        else:
            log("a request failed: " + (fmt % args))

    def setup(self):
        super().setup()
        # The whole request must come within ten silences: a client that
        # sends a byte now and then is cut off when that time is up.
        self.expired = False
        self.watch = threading.Timer(10 * self.timeout, self.expire)
        self.watch.daemon = True
        self.watch.start()

    def expire(self):
        self.expired = True
        log("closed a connection that took longer than %g s" % (10 * self.timeout))
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def finish(self):
        self.watch.cancel()
        try:
            super().finish()
        except OSError:
            pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (OSError, ValueError):
            if not self.expired:
                raise
            self.close_connection = True
        except BadRequest as e:
            self.close_connection = True
            if self.expired:
                return
            log("refused %s: %s" % (getattr(self, "path", "a request"), e))
            self.answer(error(999, str(e)), status=e.status)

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

    def read_exactly(self, n):
        data = b""
        while len(data) < n:
            piece = self.rfile.read1(min(n - len(data), 65536))
            if not piece:
                raise BadRequest(400, "The body ended before its length")
            data += piece
        return data

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                line = self.rfile.readline(1024).split(b";")[0].strip()
                try:
                    size = int(line, 16)
                except ValueError:
                    raise BadRequest(400, "A chunk size that is not a number")
                if size < 0:
                    raise BadRequest(400, "A chunk size that is not a number")
                if len(body) + size > MAX_BODY:
                    raise BadRequest(413, "The body is larger than the gateway takes")
                if size == 0:
                    while self.rfile.readline(1024) not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.read_exactly(size)
                self.rfile.readline(1024)
        text = self.headers.get("Content-Length", "0") or "0"
        if not text.isdigit():
            raise BadRequest(400, "A Content-Length that is not a number")
        length = int(text)
        if length > MAX_BODY:
            raise BadRequest(413, "The body is larger than the gateway takes")
        return self.read_exactly(length) if length > 0 else b""

    def refused(self, path):
        g = self.gateway
        if g.only and path != g.only:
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
        if url.path in SITE_PATHS and site_of(site) is None:
            self.answer(error(902, "Unknown site"), status=404)
        elif url.path == "/mblog/v4/sites":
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
            if site_of(form.get("site", "")) is None:
                self.answer(error(902, "Unknown site"), status=404)
            elif g.users.get(user) == password:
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
            names = [fn for n, fn, t, d in files]
            unsafe = [fn for fn in names if not plain_file_name(fn)]
            if unsafe or len(set(names)) != len(names):
                log("refused the file names of %s: %s" % (url.path, json.dumps(unsafe or names)))
                self.answer(error(999, "A file name that is not a plain name, or given twice"),
                            status=400)
                return
            if site_of(site) is None:
                self.answer(error(902, "Unknown site"), status=404)
                return
            for key, limit in TEXT_LIMITS:
                if len(fields.get(key, "")) > limit:
                    self.answer(error(903, "The %s is longer than %d characters" % (key, limit)),
                                status=413)
                    return
            with g.lock:
                logged_in = (self.device(), site) in g.sessions
            if not logged_in:
                self.answer(error(901, "Log in first"))
                return
            folder, number = g.store_post(fields, files)
            log("stored post %d in %s" % (number, folder))
            item = fields.get("groupItemNum", "1")
            self.answer(response('<action type="upload"><result status="success"/>'
                                 '<groupItemNum>%s</groupItemNum><post id="%d"/></action>' %
                                 (escape(item), number)))
            return
        log("POST %s (%d bytes)" % (url.path, len(body)))
        if not self.refused(url.path):
            self.answer(error(999, "Unknown request"), status=404)


# The requests that name a site (?site=...).
SITE_PATHS = ("/mblog/v1/auth/logincheck", "/mblog/v1/auth/logout", "/mblog/v1/blogs",
              "/mblog/v1/albums")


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
    p.add_argument("--timeout", type=float, default=30.0)
    p.add_argument("--site", action="append", default=[])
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
    if a.site:
        sites = []
        for given in a.site:
            site_id, sep, name = given.partition(":")
            if not sep or not site_id or not name:
                p.error("--site takes ID:NAME")
            sites.append(dict(SITES[0], id=site_id, name=name))
        SITES[:] = sites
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
    if a.timeout <= 0:
        p.error("--timeout takes a number of seconds above 0")
    Handler.gateway = Gateway(a.dir, users, a.fail, a.drop, a.only)
    Handler.timeout = a.timeout
    try:
        server = Server((host, int(port)), context)
    except OSError as e:
        sys.stderr.write("blog-gateway: cannot listen on %s:%s: %s\n" % (host, port, e.strerror))
        sys.exit(1)
    log("listening on %s:%d" % (host, server.server_address[1]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
