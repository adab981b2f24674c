"""A stand-in for the SMS gateway on loopback, for the SMS tests.

Prints "pronto" once it listens. Every request's path and decoded query go to
--registro. --credito is the body of the credit answer (\\n for new lines);
--codice NUMERO=CODICE sets the answer for a number (HANG: never answers in
time; NOTAG: an answer without <CODICE>); other numbers get HTTP_00.
--certificato serves HTTPS with that PEM (key and certificate).
"""
import argparse
import http.server
import ssl
import time
import urllib.parse

argomenti = argparse.ArgumentParser()
argomenti.add_argument("--porta", type=int, required=True)
argomenti.add_argument("--registro", required=True)
argomenti.add_argument("--credito", default="<CREDITO>10.00</CREDITO>")
argomenti.add_argument("--codice", action="append", default=[])
argomenti.add_argument("--certificato")
a = argomenti.parse_args()
codici = dict(c.split("=", 1) for c in a.codice)

STORICO = """<?xml version="1.0"?>
<OUTPUT_INFO_UTENTE>
<INTESTAZIONE>
<UTENTE>prova</UTENTE>
</INTESTAZIONE>
<SMS>
<DATA_INVIO>01.12.2026</DATA_INVIO>
<DESTINATARIO>393471234567</DESTINATARIO>
<TESTO>Ti aspettiamo</TESTO>
<STATO>NOSENT</STATO>
</SMS>
</OUTPUT_INFO_UTENTE>"""


class Gestore(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        valori = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(a.registro, "a", encoding="utf-8") as registro:
            registro.write(url.path + " " + repr(sorted((k, v[0]) for k, v in valori.items())) + "\n")
        if url.path.endswith("getInfoUtente.do"):
            corpo = a.credito.replace("\\n", "\n")
        elif url.path.endswith("statisticheUtente.do"):
            corpo = STORICO
        else:
            codice = codici.get(valori.get("numero", [""])[0], "HTTP_00")
            if codice == "HANG":
                time.sleep(30)
                return
            corpo = "<RISPOSTA>nessun codice</RISPOSTA>" if codice == "NOTAG" else (
                "<RISPOSTA>\n<CODICE>%s</CODICE>\n</RISPOSTA>" % codice)
        dati = corpo.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(dati)))
        self.end_headers()
        self.wfile.write(dati)


server = http.server.ThreadingHTTPServer(("127.0.0.1", a.porta), Gestore)
if a.certificato:
    contesto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contesto.load_cert_chain(a.certificato)
    server.socket = contesto.wrap_socket(server.socket, server_side=True)
print("pronto", flush=True)
server.serve_forever()
