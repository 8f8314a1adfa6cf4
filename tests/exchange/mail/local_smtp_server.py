#!/usr/bin/python3
"""A throw-away SMTP server for the mail tests (Debian's aiosmtpd, run by /usr/bin/python3).

It listens on 127.0.0.1 with STARTTLS, with TLS from the first byte or plain, asks for AUTH LOGIN
with one user when one is given (with STARTTLS only after it), and keeps every message it takes as N.eml with
N.json (envelope, login, TLS) in the folder given. It prints "READY <port>" once it listens and
runs until its standard input closes.
"""

import argparse
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        login = session.auth_data.login.decode() if isinstance(
            session.auth_data, LoginPassword) else None
        tls = server.transport.get_extra_info("ssl_object") is not None
        info = {"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login, "tls": tls}
        with open(base + ".part", "w") as f:
            json.dump(info, f)
        os.rename(base + ".part", base + ".json")
        return "250 2.0.0 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--mode", choices=["starttls", "tls", "none"], default="starttls")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--optional-auth", action="store_true",
                        help="offer AUTH LOGIN without requiring it")
    args = parser.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        good = (isinstance(auth_data, LoginPassword)
                and auth_data.login == args.user.encode()
                and auth_data.password == args.password.encode())
        return AuthResult(success=good, handled=False, auth_data=auth_data if good else None)

    context = None
    if args.mode != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    options = {"server_hostname": "localhost"}
    if args.user:
        # With TLS from the first byte aiosmtpd knows of no STARTTLS and would refuse AUTH.
        options.update(authenticator=authenticator, auth_required=not args.optional_auth,
                       auth_require_tls=args.mode == "starttls",
                       auth_exclude_mechanism=["PLAIN"])
    if args.mode == "starttls":
        options.update(tls_context=context, require_starttls=True)
    elif args.mode == "tls":
        options.update(ssl_context=context)
    port = free_port()
    controller = Controller(Keeper(args.dir), hostname="127.0.0.1", port=port, **options)
    controller.start()
    print("READY", port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
