"""A real FTP server on loopback for the sending tests (pyftpdlib).

Prints "pronto" once it listens. --certificato offers explicit TLS with that
PEM (key and certificate); --sola-lettura gives a user who cannot upload;
--rifiuta-ok refuses uploads of ".OK" files, as a server that fails half-way;
--grezzo stores the data channel as received, also in ASCII mode, as servers
of other systems do (pyftpdlib on Linux turns CR LF back into LF); --lento
takes uploads at a few kilobytes a second.
"""
import argparse
import socket

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, PassiveDTP, ThrottledDTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

argomenti = argparse.ArgumentParser()
argomenti.add_argument("--porta", type=int, required=True)
argomenti.add_argument("--cartella", required=True)
argomenti.add_argument("--utente", required=True)
argomenti.add_argument("--password", required=True)
argomenti.add_argument("--certificato")
argomenti.add_argument("--sola-lettura", action="store_true")
argomenti.add_argument("--rifiuta-ok", action="store_true")
argomenti.add_argument("--grezzo", action="store_true")
argomenti.add_argument("--lento", action="store_true")
a = argomenti.parse_args()

autorizzazioni = DummyAuthorizer()
autorizzazioni.add_user(a.utente, a.password, a.cartella, perm="elr" if a.sola_lettura else "elradfmwMT")

base = TLS_FTPHandler if a.certificato else FTPHandler


class Gestore(base):
    def ftp_STOR(self, file, mode="w"):
        if a.rifiuta_ok and file.upper().endswith(".OK"):
            self.respond("550 Upload refused.")
            return
        return super().ftp_STOR(file, mode)


class DatiComeRicevuti(DTPHandler):
    def _posix_ascii_data_wrapper(self, chunk):
        return chunk


class DatiLenti(ThrottledDTPHandler):
    read_limit = 40 * 1024



class AscoltoPiccolo(PassiveDTP):
    # A small receive window from the first packet, so the client's count of
    # bytes sent follows what the server has really taken.
    def create_socket(self, family, type):
        super().create_socket(family, type)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)


Gestore.authorizer = autorizzazioni
if a.grezzo:
    Gestore.dtp_handler = DatiComeRicevuti
if a.lento:
    Gestore.dtp_handler = DatiLenti
    Gestore.passive_dtp = AscoltoPiccolo
Gestore.passive_ports = range(40000, 40100)
if a.certificato:
    from OpenSSL import SSL

    # A session id context lets clients such as libcurl resume the control
    # channel's TLS session on the data channel, as RFC 4217 servers allow.
    contesto = SSL.Context(SSL.TLS_SERVER_METHOD)
    contesto.use_certificate_chain_file(a.certificato)
    contesto.use_privatekey_file(a.certificato)
    contesto.set_session_id(b"luma-prova")
    Gestore.ssl_context = contesto
    Gestore.tls_control_required = False
    Gestore.tls_data_required = False

server = FTPServer(("127.0.0.1", a.porta), Gestore)
print("pronto", flush=True)
server.serve_forever()
