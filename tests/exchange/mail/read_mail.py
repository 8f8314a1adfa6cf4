#!/usr/bin/python3
"""Reads one stored e-mail with Python's own e-mail parser and prints what a mail client would
show of it as JSON: the headers, the text body and every attachment (base64 of its bytes)."""

import base64
import json
import sys
from email import policy
from email.parser import BytesParser

with open(sys.argv[1], "rb") as f:
    message = BytesParser(policy=policy.default).parse(f)

attachments = []
body = None
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        attachments.append({"filename": part.get_filename(),
                            "type": part.get_content_type(),
                            "content": base64.b64encode(part.get_payload(decode=True)).decode()})
    elif part.get_content_type() == "text/plain" and body is None:
        body = part.get_content().replace("\r\n", "\n")

print(json.dumps({
    "subject": str(message["subject"]),
    "from": str(message["from"]),
    "to": str(message["to"]),
    "cc": str(message["cc"]) if message["cc"] is not None else None,
    "headers": [name.lower() for name in message.keys()],
    "body": body,
    "attachments": attachments,
}))
